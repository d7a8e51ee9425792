#include "widgets/fonts.h"

#include <QFontDatabase>
#include <QSet>
#include <QStringList>

#include <cmath>

namespace {

bool isInstalled(const QString &family)
{
    static const QSet<QString> installed = [] {
        QSet<QString> names;
        for (QString name : QFontDatabase::families()) {
            // A family that several foundries make is listed once for each, as "Family [Foundry]".
            const qsizetype foundry = name.indexOf(QLatin1String(" ["));
            if (foundry > 0) name.truncate(foundry);
            names.insert(name.toCaseFolded());
        }
        return names;
    }();
    return installed.contains(family.toCaseFolded());
}

// The first family the system has, so the font matcher looks no name up that it lacks: each such look-up
// searches its substitution rules and sorts every font as fallbacks, for every font that asks, and most of
// the window's first fonts ask. A second family named would have every font sorted as its fallbacks at
// once; unnamed, they are sorted only when a character the first family lacks comes to be shown. None
// installed, the matcher's own substitutes decide.
QStringList firstInstalled(const QStringList &families)
{
    for (const QString &family : families)
        if (isInstalled(family)) return {family};
    return families;
}

} // namespace

QStringList faceAndStandIns(const QString &face)
{
    // Arial Black has no metric twin; Lato Black has its weight and width.
    if (face == QLatin1String("Arial Black")) return {face, QStringLiteral("Lato"), QStringLiteral("Liberation Sans")};
    // A Windows bitmap face, and its scalable successor.
    if (face == QLatin1String("MS Sans Serif"))
        return {face, QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                QStringLiteral("DejaVu Sans")};
    if (face == QLatin1String("Times New Roman")) return {face, QStringLiteral("Liberation Serif")};
    if (face == QLatin1String("Arial")) return {face, QStringLiteral("Liberation Sans")};
    return {face};
}

QFont layoutFont(const QString &face, int pixelHeight, int style)
{
    const QStringList families = firstInstalled(faceAndStandIns(face));
    QFont font(families.first());
    font.setFamilies(families);
    font.setPixelSize(pixelHeight);
    if (face == QLatin1String("Arial Black"))
        font.setWeight(QFont::Black); // bold or not
    else if (style & Bold)
        font.setWeight(QFont::Bold);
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
