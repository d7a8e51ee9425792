#include "settings/typed_limit_edit.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <algorithm>
#include <limits>

namespace {

// The events through which the user changes the text.
bool isUserEdit(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::MouseButtonRelease: // pasting the selection with the middle button
        return true;
    default:
        return false;
    }
}

} // namespace

TypedLimitEdit::TypedLimitEdit(int typedLimit, QWidget *parent) : QLineEdit(parent), typedLimit_(typedLimit)
{
    // Qt's own limit would cut a longer stored text when it is set.
    setMaxLength(std::numeric_limits<int>::max());
}

// Checked after the edit as a whole, so a validator that mends the characters has had its say.
bool TypedLimitEdit::event(QEvent *event)
{
    if (!isUserEdit(event)) return QLineEdit::event(event);
    const QString before = text();
    const bool handled = QLineEdit::event(event);
    keepToLimit(before);
    return handled;
}

// The menu's actions run after this handler has returned, so each is checked when it is chosen.
void TypedLimitEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction *action : menu->actions())
        connect(action, &QAction::triggered, this, [this, before = text()] { keepToLimit(before); });
    menu->popup(event->globalPos());
}

// An edit that grows the text past the limit keeps only as much of what it inserted as fits,
// as a length limit does with a paste.
void TypedLimitEdit::keepToLimit(const QString &before)
{
    const QString edited = text();
    const qsizetype excess = edited.size() - std::max<qsizetype>(typedLimit_, before.size());
    if (excess <= 0) return;
    const qsizetype shorter = std::min(edited.size(), before.size());
    qsizetype head = 0;
    while (head < shorter && edited[head] == before[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && edited[edited.size() - 1 - tail] == before[before.size() - 1 - tail])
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
