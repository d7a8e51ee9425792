/*
 * Scrolls text by changing one number, position_, the top of the first line. The timer calls step,
 * which moves position_ and asks for a repaint; paintEvent then has picture draw the whole frame
 * from the current state. Setting the lines, colours or border leaves position_ alone, so the text
 * does not jump.
 */
#include "widgets/scrolling_credits.h"

#include "widgets/accessible_widgets.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

// The first round starts lower than the later ones, which step starts at height() exactly.
ScrollingCredits::ScrollingCredits(const QString &name, const QRect &geometry, QWidget *parent)
    : QWidget(parent), position_(geometry.height() + QFontMetrics(QApplication::font()).height())
{
    setObjectName(name);
    setGeometry(geometry);
    installWidgetAccessibility();
    // The whole picture is put on screen each step; nothing behind it needs drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&timer_, &QTimer::timeout, this, &ScrollingCredits::step);
}

void ScrollingCredits::setLines(const QStringList &lines)
{
    lines_ = lines;
    // A reader cannot wait for the lines to pass: it is given the whole text at once.
    setAccessibleDescription(lines.join(QLatin1Char('\n')));
    update();
}

void ScrollingCredits::setTextColour(const QColor &colour)
{
    textColour_ = colour;
    update();
}

void ScrollingCredits::setBackgroundColour(const QColor &colour)
{
    backgroundColour_ = colour;
    update();
}

void ScrollingCredits::setBorder(bool shown, const QColor &colour)
{
    borderShown_ = shown;
    borderColour_ = colour;
    update();
}

void ScrollingCredits::setMoving(bool moving)
{
    if (moving)
        timer_.start();
    else
        timer_.stop();
}

int ScrollingCredits::lineHeight() const
{
    return fontMetrics().height();
}

void ScrollingCredits::step()
{
    // With three lines of 15 pixels, the text is just out of sight at -45; one more step goes to
    // -46, and the next one wraps.
    if (position_ < -(int(lines_.size()) * lineHeight()))
        position_ = height();
    else
        --position_;
    update();
}

QImage ScrollingCredits::picture() const
{
    QImage image(size(), QImage::Format_RGB32);
    image.fill(backgroundColour_);
    QPainter painter(&image);
    painter.setFont(font());
    painter.setPen(textColour_);
    const QFontMetrics metrics = fontMetrics();
    const int h = lineHeight();
    for (int i = 0; i < int(lines_.size()); ++i) {
        const int top = position_ + i * h;
        if (top + h > 0) {
            const int left = width() / 2 - metrics.horizontalAdvance(lines_[i]) / 2;
            // drawText takes the baseline, not the top, hence the ascent.
            painter.drawText(left, top + metrics.ascent(), lines_[i]);
        }
        // The next line would start at or below the lower edge.
        if (top + h >= height()) break;
    }
    if (borderShown_) {
        painter.setPen(borderColour_);
        // The outline covers one pixel more than the rectangle's size, so without the -1 its right
        // and lower sides would be cut off.
        painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    }
    return image;
}

void ScrollingCredits::paintEvent(QPaintEvent *)
{
    QPainter(this).drawImage(0, 0, picture());
}
