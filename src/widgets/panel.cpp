/*
 * Draws up to two nested bevels along a panel's edges, over a background that Qt fills beforehand.
 * Both bevels share one width and take their colours from the panel's palette.
 */
#include "widgets/panel.h"

#include <QPainter>

namespace {

void drawBevel(QPainter &painter, QRect rect, Panel::Bevel bevel, int width, const QPalette &palette)
{
    if (bevel == Panel::Bevel::None) return;
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    // Light on the top and left makes the panel stand out; the swapped colours make it look
    // sunken.
    const QColor topLeft = bevel == Panel::Bevel::Raised ? light : dark;
    const QColor bottomRight = bevel == Panel::Bevel::Raised ? dark : light;
    for (int i = 0; i < width; ++i) {
        const QRect r = rect.adjusted(i, i, -i, -i);
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
}

} // namespace

Panel::Panel(const QString &name, QWidget *parent, const QColor &colour, Bevel outer, Bevel inner, int bevelWidth)
    : QFrame(parent), outer_(outer), inner_(inner), bevelWidth_(bevelWidth)
{
    setObjectName(name);
    // An invalid colour leaves the inherited background in place.
    if (colour.isValid()) {
        QPalette p = palette();
        p.setColor(QPalette::Window, colour);
        setPalette(p);
    }
    setAutoFillBackground(true);
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect outerRect = rect();
    drawBevel(painter, outerRect, outer_, bevelWidth_, palette());
    // The inner bevel starts where the outer one ends: 2 pixels in for a width of 2, or at the
    // very edge without an outer bevel.
    const int shift = outer_ == Bevel::None ? 0 : bevelWidth_;
    drawBevel(painter, outerRect.adjusted(shift, shift, -shift, -shift), inner_, bevelWidth_, palette());
}
