#include "memo/memo_accessible.h"

#include "memo/memo_edit.h"

#include <QAccessibleWidget>
#include <QTextBoundaryFinder>

namespace {

class MemoAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit MemoAccessible(MemoEdit *memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.multiLine = true;
        state.selectableText = true;
        state.focusable = true;
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return memo()->memoText();
        return QAccessibleWidget::text(t);
    }

    // Text.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !memo()->hasSelection()) return;
        *startOffset = int(memo()->selectionStart());
        *endOffset = int(memo()->selectionEnd());
    }
    int selectionCount() const override { return memo()->hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0) memo()->setCaretPosition(memo()->caretPosition());
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0) memo()->setSelection(startOffset, endOffset);
    }
    int cursorPosition() const override { return int(memo()->caretPosition()); }
    void setCursorPosition(int position) override { memo()->setCaretPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        const QString &all = memo()->memoText();
        const qsizetype from = std::clamp<qsizetype>(startOffset, 0, all.size());
        const qsizetype to = endOffset < 0 ? all.size() : qBound<qsizetype>(from, endOffset, all.size());
        return all.sliced(from, to - from);
    }
    int characterCount() const override { return int(memo()->memoText().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect rect = memo()->characterRect(offset);
        if (rect.isNull()) return QRect();
        return rect.translated(memo()->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint at = memo()->viewport()->mapFromGlobal(point);
        if (!memo()->viewport()->rect().contains(at)) return -1;
        return int(memo()->positionAt(at));
    }
    void scrollToSubstring(int startIndex, int endIndex) override { memo()->setSelection(startIndex, endIndex); }
    // The text has no attributes: one run over all of it. A run that ended where it began would leave the
    // last character of every line Orca reads unsaid.
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                             int *endOffset) const override
    {
        int start = 0;
        int end = 0;
        span(offset, type, &start, &end);
        if (start <= 0) return found(0, 0, startOffset, endOffset);
        span(start - 1, type, &start, &end);
        return found(start, end, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                            int *endOffset) const override
    {
        int start = 0;
        int end = 0;
        span(offset, type, &start, &end);
        // Pieces leave out the spaces and breaks between them, so the next one may begin further on; an
        // empty line is a line, an empty word no word.
        const int last = end;
        const bool mayBeEmpty = type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary;
        for (int next = last; next < characterCount(); ++next) {
            span(next, type, &start, &end);
            if (start >= last && (end > start || (mayBeEmpty && start > last)))
                return found(start, end, startOffset, endOffset);
        }
        return found(characterCount(), characterCount(), startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                         int *endOffset) const override
    {
        int start = 0;
        int end = 0;
        span(offset, type, &start, &end);
        return found(start, end, startOffset, endOffset);
    }

    // Editable text: what a reader puts in comes in as typing would, through the code page and capacity.
    void deleteText(int startOffset, int endOffset) override { memo()->replaceRange(startOffset, endOffset, {}); }
    void insertText(int offset, const QString &text) override { memo()->replaceRange(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        memo()->replaceRange(startOffset, endOffset, text);
    }

private:
    MemoEdit *memo() const { return static_cast<MemoEdit *>(widget()); }

    QString found(int start, int end, int *startOffset, int *endOffset) const
    {
        *startOffset = start;
        *endOffset = end;
        return text(start, end);
    }

    // The piece of text of the given kind around offset. Lines are the wrapped lines on the screen; the
    // other kinds are looked for within the offset's paragraph, so a large memo is never read whole.
    void span(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const
    {
        const QString &all = memo()->memoText();
        const qsizetype at = std::clamp<qsizetype>(offset, 0, all.size());
        if (type == QAccessible::NoBoundary) {
            *start = 0;
            *end = int(all.size());
            return;
        }
        // Lines, paragraphs and words read as a text field's did: a line or a paragraph without its
        // break or the space it wraps at, a word as a double-click takes it.
        if (type == QAccessible::LineBoundary || type == QAccessible::WordBoundary) {
            const auto [from, to] = type == QAccessible::LineBoundary ? memo()->lineAround(at) : memo()->wordAround(at);
            *start = int(from);
            *end = int(to);
            return;
        }
        const qsizetype from = at == 0 ? 0 : all.lastIndexOf(u'\n', at - 1) + 1;
        qsizetype to = all.indexOf(u'\n', at);
        to = to < 0 ? all.size() : to;
        if (type == QAccessible::ParagraphBoundary) {
            *start = int(from);
            *end = int(to);
            return;
        }
        const QTextBoundaryFinder::BoundaryType kind =
            type == QAccessible::CharBoundary ? QTextBoundaryFinder::Grapheme : QTextBoundaryFinder::Sentence;
        const QString paragraph = all.sliced(from, to - from);
        QTextBoundaryFinder finder(kind, paragraph);
        const qsizetype inside = at - from;
        if (inside >= paragraph.size()) {
            // On the line break itself: it is a piece of its own.
            *start = int(at);
            *end = int(qMin(at + 1, all.size()));
            return;
        }
        finder.setPosition(inside);
        const qsizetype begin = finder.isAtBoundary() ? inside : finder.toPreviousBoundary();
        finder.setPosition(inside);
        qsizetype stop = finder.toNextBoundary();
        if (stop < 0) stop = paragraph.size();
        *start = int(from + qMax<qsizetype>(begin, 0));
        *end = int(from + stop);
    }
};

QAccessibleInterface *memoAccessibleFor(const QString &className, QObject *object)
{
    if (className == QLatin1String("MemoEdit") && object && object->isWidgetType())
        return new MemoAccessible(static_cast<MemoEdit *>(object));
    return nullptr;
}

const char *const kSelectionShown = "memoAccessibleSelection";
const char *const kCaretTold = "memoAccessibleCaret";

} // namespace

void installMemoAccessibility()
{
    static const bool installed = (QAccessible::installFactory(memoAccessibleFor), true);
    Q_UNUSED(installed);
}

bool memoAccessibilityActive()
{
    return QAccessible::isActive();
}

void announceMemoReset(MemoEdit *memo, const QString &before)
{
    if (!QAccessible::isActive()) return;
    QAccessibleTextUpdateEvent event(memo, 0, before, memo->memoText());
    QAccessible::updateAccessibility(&event);
}

void announceMemoChange(MemoEdit *memo, qsizetype position, const QString &removed, const QString &added)
{
    if (!QAccessible::isActive()) return;
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(memo, int(position), added);
        QAccessible::updateAccessibility(&event);
    } else if (added.isEmpty()) {
        QAccessibleTextRemoveEvent event(memo, int(position), removed);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(memo, int(position), removed, added);
        QAccessible::updateAccessibility(&event);
    }
}

void announceMemoCaret(MemoEdit *memo)
{
    if (!QAccessible::isActive()) return;
    // Only a caret that moved is told, as a text field tells it: a reader speaks the character there again.
    const QVariant told = memo->property(kCaretTold);
    if (!told.isValid() || told.toLongLong() != memo->caretPosition()) {
        QAccessibleTextCursorEvent caret(memo, int(memo->caretPosition()));
        QAccessible::updateAccessibility(&caret);
        memo->setProperty(kCaretTold, qlonglong(memo->caretPosition()));
    }
    // A selection is told when there is one and once more when it is gone.
    const bool shown = memo->property(kSelectionShown).toBool();
    if (memo->hasSelection() || shown) {
        QAccessibleTextSelectionEvent selection(memo, int(memo->selectionStart()), int(memo->selectionEnd()));
        selection.setCursorPosition(int(memo->caretPosition()));
        QAccessible::updateAccessibility(&selection);
        memo->setProperty(kSelectionShown, memo->hasSelection());
    }
}
