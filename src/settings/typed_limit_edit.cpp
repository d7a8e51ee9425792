#include "settings/typed_limit_edit.h"

#include <QMouseEvent>

#include <algorithm>

TypedLimitEdit::TypedLimitEdit(int typedLimit, QWidget *parent) : QLineEdit(parent), typedLimit_(typedLimit)
{
    // textEdited comes before textChanged, so previous_ still holds the text before the edit.
    connect(this, &QLineEdit::textEdited, this, &TypedLimitEdit::keepToLimit);
    connect(this, &QLineEdit::textChanged, this, [this] { previous_ = text(); });
}

// An edit that grows the text past the limit keeps only as much of what it inserted as fits,
// as a length limit does with a paste.
void TypedLimitEdit::keepToLimit(const QString &edited)
{
    const qsizetype allowed = std::max<qsizetype>(typedLimit_, previous_.size());
    const qsizetype excess = edited.size() - allowed;
    if (excess <= 0) return;
    const qsizetype shorter = std::min(edited.size(), previous_.size());
    qsizetype head = 0;
    while (head < shorter && edited[head] == previous_[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && edited[edited.size() - 1 - tail] == previous_[previous_.size() - 1 - tail])
        ++tail;
    const qsizetype kept = edited.size() - head - tail - excess;
    setText(edited.left(head + kept) + edited.right(tail));
    setCursorPosition(int(head + kept));
}

void TypedLimitEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}
