#include "widgets/fonts.h"

#include <QStringList>

#include <cmath>

QFont layoutFont(const QString &face, int pixelHeight, int style)
{
    QFont font(face);
    font.setPixelSize(pixelHeight);
    if (face == QLatin1String("Arial Black")) {
        // Where Arial Black is missing, Lato Black has its weight and width.
        font.setFamilies(QStringList() << QStringLiteral("Arial Black") << QStringLiteral("Lato")
                                       << QStringLiteral("Liberation Sans"));
        font.setWeight(QFont::Black);
    }
    if (style & Bold) font.setWeight(face == QLatin1String("Arial Black") ? QFont::Black : QFont::Bold);
    font.setItalic(style & Italic);
    font.setUnderline(style & Underline);
    return font;
}

int pointsFromPixels(int pixels, double dpi)
{
    return int(std::lround(pixels * 72.0 / dpi));
}

int pixelsFromPoints(int points, double dpi)
{
    return int(std::lround(points * dpi / 72.0));
}
