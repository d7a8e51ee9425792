/*
 * Paints a diamond and, over it, a caption turned about its own centre. The setters store a value
 * and ask for a repaint; paintEvent then reads them all, with captionBox measuring the caption
 * afresh each time. Measuring and drawing must use the same font and textFlags, or the box would
 * not fit the text.
 */
#include "widgets/shape_control.h"

#include <QPainter>

namespace {

int textFlags(bool multiLine)
{
    return Qt::AlignCenter | (multiLine ? Qt::TextWordWrap : Qt::TextSingleLine);
}

} // namespace

ShapeControl::ShapeControl(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Copied once: a later change of the widget's own font does not reach the caption.
    captionFont_ = font();
}

void ShapeControl::setBrushColor(const QColor &colour)
{
    brush_ = colour;
    update();
}

void ShapeControl::setCaption(const QString &caption)
{
    caption_ = caption;
    setAccessibleName(caption.trimmed());
    update();
}

void ShapeControl::setCaptionFont(const QFont &font)
{
    captionFont_ = font;
    update();
}

void ShapeControl::setCaptionColor(const QColor &colour)
{
    captionColour_ = colour;
    update();
}

void ShapeControl::setCaptionAngle(int degrees)
{
    angle_ = degrees;
    update();
}

void ShapeControl::setCaptionPosY(int y)
{
    posY_ = y;
    update();
}

void ShapeControl::setMultiLine(bool multiLine)
{
    multiLine_ = multiLine;
    update();
}

// Several lines wrap within the diamond's inscribed rectangle, half the shape's width; one line may
// use the full width across the middle.
QRectF ShapeControl::captionBox() const
{
    const qreal boxWidth = multiLine_ ? width() / 2.0 : width();
    const QRectF bounds =
        QFontMetricsF(captionFont_).boundingRect(QRectF(0, 0, boxWidth, height()), textFlags(multiLine_), caption_);
    // Zero counts as set, since posY_ is an optional. When unset, a text 30 high in a shape of 100
    // gets top 35.
    const qreal top = posY_ ? *posY_ : (height() - bounds.height()) / 2;
    return {(width() - boxWidth) / 2, top, boxWidth, bounds.height()};
}

void ShapeControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on its path, so the half pixel makes room for the outline's outer half.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPolygonF diamond{QPointF(area.center().x(), area.top()), QPointF(area.right(), area.center().y()),
                            QPointF(area.center().x(), area.bottom()), QPointF(area.left(), area.center().y())};
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(brush_);
    painter.drawPolygon(diamond);

    const QRectF box = captionBox();
    painter.translate(box.center());
    // Positive angles turn clockwise in Qt, hence the minus. The origin must already be at the
    // box's centre, or the caption would swing away from its place.
    painter.rotate(-angle_);
    painter.setFont(captionFont_);
    painter.setPen(captionColour_);
    painter.drawText(box.translated(-box.center()), textFlags(multiLine_), caption_);
}
