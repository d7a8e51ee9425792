/*
 * Reads and changes the items of a combo box while its field stays as the user left it. Each
 * changing function sets up a FieldKeeper before touching the list, and the keeper's destructor
 * puts selection, text and caret back on return or on an exception.
 */
#include "memo/list_items.h"

#include "base/diary_error.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

[[noreturn]] void listFull()
{
    throw DiaryError(QStringLiteral("Unable to insert a line"));
}

// Qt's own list moves the selection and the field's text whenever items come and go; the diary's
// lists keep both. Changes made by program announce nothing.
class FieldKeeper {
public:
    explicit FieldKeeper(QComboBox *list) : list_(list), blocker_(list), selected_(list->currentIndex())
    {
        if (QLineEdit *field = list->lineEdit()) {
            text_ = field->text();
            cursor_ = field->cursorPosition();
            selectionStart_ = field->selectionStart();
            selectionLength_ = field->selectedText().size();
        }
    }
    ~FieldKeeper()
    {
        // Must come before setText(), since choosing an index rewrites an editable list's field.
        // Signals are still blocked, as blocker_ goes only after this body.
        list_->setCurrentIndex(selected_);
        QLineEdit *field = list_->lineEdit();
        if (!field) return;
        field->setText(text_);
        // A caret at the selection's start means it was made backwards: start 2, length 3 is
        // restored as setSelection(5, -3), leaving the caret at 2.
        if (selectionStart_ >= 0 && selectionStart_ == cursor_)
            field->setSelection(selectionStart_ + int(selectionLength_), -int(selectionLength_));
        else if (selectionStart_ >= 0)
            field->setSelection(selectionStart_, int(selectionLength_));
        else
            field->setCursorPosition(cursor_);
    }
    FieldKeeper(const FieldKeeper &) = delete;
    FieldKeeper &operator=(const FieldKeeper &) = delete;

    void selectNone() { selected_ = -1; }

private:
    QComboBox *list_;
    QSignalBlocker blocker_;
    int selected_;
    QString text_;
    int cursor_ = 0;
    int selectionStart_ = -1;
    qsizetype selectionLength_ = 0;
};

} // namespace

QStringList items(const QComboBox *list)
{
    QStringList texts;
    texts.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->itemText(i));
    return texts;
}

// With room for 3 and 5 texts given, the first 3 are in the list when the error is raised.
void replaceItems(QComboBox *list, const QStringList &texts)
{
    FieldKeeper keeper(list);
    keeper.selectNone();
    list->clear();
    const qsizetype room = list->maxCount();
    list->addItems(texts.mid(0, room));
    if (texts.size() > room) listFull();
}

void appendItem(QComboBox *list, const QString &item)
{
    // Checked first, so a full list is left untouched.
    if (list->count() >= list->maxCount()) listFull();
    FieldKeeper keeper(list);
    list->addItem(item);
}

void removeSelectedItem(QComboBox *list)
{
    const int selected = list->currentIndex();
    if (selected < 0) return;
    FieldKeeper keeper(list);
    // Otherwise the old index would select the item that moved up into the gap.
    keeper.selectNone();
    list->removeItem(selected);
}
