#pragma once
// A small number box between two pairs of arrow buttons: the left pair steps the position by the
// small step, the right pair by the big step. A position is accepted only within Minimum..Maximum;
// each accepted one is shown, sets which arrows may still step, and raises adjusted(), even when it
// equals the old one. Anything outside the range is ignored without a sign.

#include <QWidget>

class QLineEdit;
class QToolButton;

class Adjustor : public QWidget {
    Q_OBJECT
public:
    explicit Adjustor(QWidget *parent = nullptr);

    void setRange(int minimum, int maximum);
    void setSteps(int small, int big);
    // Offers a position: accepted within the range, otherwise ignored.
    void setPosition(int position);
    int position() const { return position_; }

signals:
    void adjusted(int position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *arrow(const QString &name, Qt::ArrowType direction, const QString &hint, int Adjustor::*step,
                       int sign);
    void offerTypedText();
    void updateArrows();

    QLineEdit *number_;
    QToolButton *fineUp_;
    QToolButton *fineDown_;
    QToolButton *coarseUp_;
    QToolButton *coarseDown_;
    int minimum_ = 0;
    int maximum_ = 100;
    int small_ = 1;
    int big_ = 1;
    int position_ = 0;
};
