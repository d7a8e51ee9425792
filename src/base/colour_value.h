#pragma once
// A colour as the settings file keeps it: 0x00BBGGRR for a plain colour, or 0x80000000 + n for
// system colour n, which follows the user's colour scheme.

#include <QColor>
#include <QPalette>

using ColourValue = qint32;

constexpr ColourValue systemColour(int n)
{
    return ColourValue(quint32(0x80000000u) + quint32(n));
}

namespace SystemColour {
constexpr ColourValue Window = systemColour(5);
constexpr ColourValue WindowText = systemColour(8);
constexpr ColourValue BtnFace = systemColour(15);
constexpr ColourValue InfoBk = systemColour(24);
} // namespace SystemColour

constexpr ColourValue plainColour(int red, int green, int blue)
{
    return blue * 65536 + green * 256 + red;
}

// The colour a value stands for in the given palette (the user's scheme for system colours).
QColor resolveColour(ColourValue value, const QPalette &palette);
