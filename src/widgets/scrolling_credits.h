#pragma once
// A column of centred lines that moves upwards by one pixel each step, without end: when the whole
// text has passed above the top edge it starts again just below the lower edge. Each step draws the
// picture off-screen and puts it on the screen in one piece.

#include <QImage>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class ScrollingCredits : public QWidget {
    Q_OBJECT
public:
    // The text starts below the lower edge of the given geometry, by the height of "A" in the default font.
    ScrollingCredits(const QString &name, const QRect &geometry, QWidget *parent);

    void setLines(const QStringList &lines);
    const QStringList &lines() const { return lines_; }
    void setTextColour(const QColor &colour);
    void setBackgroundColour(const QColor &colour);
    // A one-pixel frame along the edge, in the given colour.
    void setBorder(bool shown, const QColor &colour);
    void setMoving(bool moving);
    bool isMoving() const { return timer_.isActive(); }
    void setStepInterval(int milliseconds) { timer_.setInterval(milliseconds); }
    int stepInterval() const { return timer_.interval(); }

    // Pixels from the top edge down to the top of the first line; negative once it has moved above.
    int position() const { return position_; }
    // Every line takes the height of "A" in the widget's font.
    int lineHeight() const;
    void step();
    QImage picture() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList lines_;
    QColor textColour_ = Qt::black;
    QColor backgroundColour_ = Qt::white;
    bool borderShown_ = false;
    QColor borderColour_ = Qt::black;
    int position_;
    QTimer timer_;
};
