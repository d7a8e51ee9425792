#include "widgets/grad_label.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

GradLabel::GradLabel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void GradLabel::setCaption(const QString &caption)
{
    caption_ = caption;
    update();
}

void GradLabel::setTexture(const QImage &texture)
{
    texture_ = texture;
    update();
}

void GradLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath letters;
    letters.addText(QPointF(0, QFontMetricsF(font()).ascent()), font(), caption_);
    const QBrush fill = texture_.isNull() ? QBrush(QColor(218, 165, 32)) : QBrush(texture_);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(fill);
    painter.drawPath(letters);
}

void GradLabel::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void GradLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) emit clicked();
}
