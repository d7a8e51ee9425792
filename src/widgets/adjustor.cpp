#include "widgets/adjustor.h"

#include "base/text_to_integer.h"
#include "widgets/accessible_widgets.h"

#include <QEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {

constexpr int kArrowWidth = 15;

} // namespace

Adjustor::Adjustor(QWidget *parent) : QWidget(parent)
{
    // The number box, which has the focus, goes by the adjustor's name and hint.
    installWidgetAccessibility();
    number_ = new QLineEdit(this);
    number_->setObjectName(QStringLiteral("number"));
    number_->setMaxLength(3);
    number_->setAlignment(Qt::AlignCenter);
    number_->installEventFilter(this);
    const QString fine = QStringLiteral("Fine Adjustment");
    const QString coarse = QStringLiteral("Coarse Adjustment");
    fineUp_ = arrow(QStringLiteral("fineUp"), Qt::UpArrow, fine, &Adjustor::small_, +1);
    fineDown_ = arrow(QStringLiteral("fineDown"), Qt::DownArrow, fine, &Adjustor::small_, -1);
    coarseUp_ = arrow(QStringLiteral("coarseUp"), Qt::UpArrow, coarse, &Adjustor::big_, +1);
    coarseDown_ = arrow(QStringLiteral("coarseDown"), Qt::DownArrow, coarse, &Adjustor::big_, -1);
    setFocusProxy(number_);
    updateArrows();
}

QToolButton *Adjustor::arrow(const QString &name, Qt::ArrowType direction, const QString &hint, int Adjustor::*step,
                             int sign)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setArrowType(direction);
    button->setToolTip(hint);
    button->setAccessibleName(hint + (direction == Qt::UpArrow ? tr(" up") : tr(" down")));
    button->setFocusPolicy(Qt::NoFocus);
    // QToolButton acts on the release of the press it saw, which is when the arrow is to act.
    connect(button, &QToolButton::clicked, this, [this, step, sign] {
        setPosition(position_ + sign * (this->*step));
        number_->setFocus(Qt::OtherFocusReason);
    });
    return button;
}

void Adjustor::setRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    updateArrows();
}

void Adjustor::setSteps(int small, int big)
{
    small_ = small;
    big_ = big;
    updateArrows();
}

void Adjustor::setPosition(int position)
{
    if (position < minimum_ || position > maximum_) return;
    position_ = position;
    // Writing the same text again would drop a selection made with the keyboard (Ctrl+A, Shift+Home),
    // whose modifier's release offers the text unchanged.
    const QString shown = QString::number(position);
    if (number_->text() != shown) number_->setText(shown);
    updateArrows();
    emit adjusted(position);
}

void Adjustor::offerTypedText()
{
    const QString text = number_->text();
    if (text.isEmpty()) return;
    const int value = tryTextToInteger(text).value_or(minimum_);
    setPosition(value > maximum_ ? maximum_ : value);
}

void Adjustor::updateArrows()
{
    const auto within = [this](qint64 value) { return value >= minimum_ && value <= maximum_; };
    fineUp_->setEnabled(within(qint64(position_) + small_));
    fineDown_->setEnabled(within(qint64(position_) - small_));
    coarseUp_->setEnabled(within(qint64(position_) + big_));
    coarseDown_->setEnabled(within(qint64(position_) - big_));
}

bool Adjustor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == number_ && event->type() == QEvent::KeyRelease) offerTypedText();
    return QWidget::eventFilter(watched, event);
}

// Fine pair at the left, coarse pair at the right, each an up arrow over a down arrow.
void Adjustor::resizeEvent(QResizeEvent *)
{
    const int upper = height() / 2;
    const int lower = height() - upper;
    const int right = width() - kArrowWidth;
    fineUp_->setGeometry(0, 0, kArrowWidth, upper);
    fineDown_->setGeometry(0, upper, kArrowWidth, lower);
    coarseUp_->setGeometry(right, 0, kArrowWidth, upper);
    coarseDown_->setGeometry(right, upper, kArrowWidth, lower);
    number_->setGeometry(kArrowWidth, 0, right - kArrowWidth, height());
}
