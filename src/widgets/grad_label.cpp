#include "widgets/grad_label.h"

#include "widgets/accessible_widgets.h"
#include "widgets/caption_fit.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

GradLabel::GradLabel(QWidget *parent) : QWidget(parent)
{
    installWidgetAccessibility();
    setAttribute(Qt::WA_TranslucentBackground);
}

void GradLabel::setCaption(const QString &caption, bool alert)
{
    caption_ = caption;
    letters_.reset();
    alert_ = alert;
    announced_ = false;
    setAccessibleName(caption);
    update();
    announceWhenSeen();
}

void GradLabel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    announceWhenSeen();
}

// The window passes its activation down to its children as this event.
bool GradLabel::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate) announceWhenSeen();
    return handled;
}

// An alert is announced once, when the label is on show in the active window: a program's window is
// shown before its link to the accessibility bus is made, and activated after. Screen readers on that
// bus speak a notification as it comes into view; others take the alert.
void GradLabel::announceWhenSeen()
{
    if (!alert_ || announced_ || !isVisible() || !isActiveWindow()) return;
    announced_ = true;
    for (const QAccessible::Event type : {QAccessible::ObjectShow, QAccessible::Alert}) {
        QAccessibleEvent event(this, type);
        QAccessible::updateAccessibility(&event);
    }
}

void GradLabel::setTexture(const QImage &texture)
{
    texture_ = texture;
    update();
}

// The part of the label its parent does not cut off: the title strip is lower than the label.
QSizeF GradLabel::areaOnShow() const
{
    const QRect shown = parentWidget() ? rect() & parentWidget()->rect().translated(-pos()) : rect();
    return QSizeF(shown.width(), shown.bottom() + 1);
}

// Fitting the caption lays it out at size after size, so the outline is kept until the caption, the
// font or the part on show changes.
const QPainterPath &GradLabel::letters()
{
    const QSizeF area = areaOnShow();
    if (letters_ && lettersArea_ == area && lettersFont_ == font()) return *letters_;
    const CaptionSetting set = fitCaption(caption_, font(), area);
    const QFontMetricsF metrics(set.font);
    QPainterPath path;
    for (qsizetype i = 0; i < set.lines.size(); ++i)
        path.addText(QPointF(0, metrics.ascent() + i * metrics.lineSpacing()), set.font, set.lines[i]);
    letters_ = std::move(path);
    lettersArea_ = area;
    lettersFont_ = font();
    return *letters_;
}

void GradLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QBrush fill = texture_.isNull() ? QBrush(QColor(218, 165, 32)) : QBrush(texture_);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(fill);
    painter.drawPath(letters());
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
