/*
 * Turns a stored colour into one that can be painted. The top bit decides whether the value names
 * a system colour, looked up in a table and then in the given palette, or carries its own red,
 * green and blue.
 */
#include "base/colour_value.h"

#include <array>

namespace {

// The group is kept beside the role because some colours are the inactive or disabled look of a
// role: GrayText is Text in the Disabled group.
struct RoleOf {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The nearest palette role for each of the 25 system colours, in their numbering.
constexpr std::array<RoleOf, 25> systemRoles{{
    {QPalette::Active, QPalette::Button},          // ScrollBar
    {QPalette::Active, QPalette::Dark},            // Background (the desktop)
    {QPalette::Active, QPalette::Highlight},       // ActiveCaption
    {QPalette::Inactive, QPalette::Mid},           // InactiveCaption
    {QPalette::Active, QPalette::Window},          // Menu
    {QPalette::Active, QPalette::Base},            // Window
    {QPalette::Active, QPalette::Shadow},          // WindowFrame
    {QPalette::Active, QPalette::WindowText},      // MenuText
    {QPalette::Active, QPalette::Text},            // WindowText
    {QPalette::Active, QPalette::HighlightedText}, // CaptionText
    {QPalette::Active, QPalette::Window},          // ActiveBorder
    {QPalette::Inactive, QPalette::Window},        // InactiveBorder
    {QPalette::Active, QPalette::Dark},            // AppWorkSpace
    {QPalette::Active, QPalette::Highlight},       // Highlight
    {QPalette::Active, QPalette::HighlightedText}, // HighlightText
    {QPalette::Active, QPalette::Button},          // BtnFace
    {QPalette::Active, QPalette::Dark},            // BtnShadow
    {QPalette::Disabled, QPalette::Text},          // GrayText
    {QPalette::Active, QPalette::ButtonText},      // BtnText
    {QPalette::Disabled, QPalette::WindowText},    // InactiveCaptionText
    {QPalette::Active, QPalette::Light},           // BtnHighlight
    {QPalette::Active, QPalette::Shadow},          // 3DDkShadow
    {QPalette::Active, QPalette::Midlight},        // 3DLight
    {QPalette::Active, QPalette::ToolTipText},     // InfoText
    {QPalette::Active, QPalette::ToolTipBase},     // InfoBk
}};

} // namespace

QColor resolveColour(ColourValue value, const QPalette &palette)
{
    // System values are negative as ColourValue, so the bits are taken unsigned. For -2147483643
    // they are 0x80000005, n is 5, and the result is the palette's Active Base colour.
    const quint32 bits = quint32(value);
    if (bits & 0x80000000u) {
        const quint32 n = bits & 0x00FFFFFFu;
        // The last index is 24, so an n of 25 or more gives black instead of reading past the
        // table.
        if (n >= systemRoles.size()) return Qt::black;
        return palette.color(systemRoles[n].group, systemRoles[n].role);
    }
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}
