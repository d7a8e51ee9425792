/*
 * Holds a memo's text and carries out the edits to it, along with undo, colours and the clipboard
 * commands. User edits enter by insertByUser or replaceRange, which answer a full memo with the
 * refused signal, while appendLine throws. They pass to replaceByProgram, which applies the
 * change, puts the caret behind the new text and records the step; undo and redo replay recorded
 * changes by applyStep. Both routes meet in apply, which alters the text first, then the index and
 * the layouts, and last reports the edit. setMemoText stands apart: it starts over with a new text
 * and emits no memoEdited.
 */
#include "memo/memo_edit.h"

#include "base/diary_error.h"
#include "base/large_text.h"
#include "memo/code_page_input.h"
#include "memo/memo_accessible.h"
#include "widgets/fonts.h"
#include "widgets/scheme_change.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>

namespace {

// The Jotter is a scratch pad in fixed black on white without scroll bars; the diaries follow the
// user's window colours and always show their vertical bar.
bool isJotter(const QString &name)
{
    return name == QLatin1String("jot");
}

} // namespace

MemoEdit::MemoEdit(const QString &name, QWidget *parent, qsizetype capacity)
    : QAbstractScrollArea(parent), background_(isJotter(name) ? plainColour(255, 255, 255) : SystemColour::Window),
      textColour_(isJotter(name) ? plainColour(0, 0, 0) : SystemColour::WindowText), capacity_(capacity)
{
    installMemoAccessibility();
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression);
    setInputMethodHints(Qt::ImhMultiLine);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setFont(layoutFont(QStringLiteral("Arial Black"), 19));
    wrap_.setFont(font());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(isJotter(name) ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    // Arrows and page clicks on the bar step by wrapped lines, not by the characters its value counts.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            scrollLines(1);
            break;
        case QAbstractSlider::SliderSingleStepSub:
            scrollLines(-1);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            scrollLines(linesOnPage());
            break;
        case QAbstractSlider::SliderPageStepSub:
            scrollLines(-linesOnPage());
            break;
        default:
            // Dragging the slider or jumping to an end keeps the position the bar itself chose.
            return;
        }
        // The signal arrives after the bar has moved its slider but before its value changes, so
        // setting the slider here replaces the bar's own step with the one scrollLines made.
        verticalScrollBar()->setSliderPosition(int(top_));
    });
    applyColours();
    // The memo's colours are its own, so a new scheme must reach them by hand.
    onSchemeChange(this, [this] { applyColours(); });
}

MemoEdit::~MemoEdit() = default;

void MemoEdit::setMemoText(const QString &text)
{
    // Taken before the assignment because the announcement at the end needs the old text. QString
    // shares its data, so no characters are copied here.
    const QString before = memoAccessibilityActive() ? text_ : QString();
    text_ = text;
    // The index is dropped at once but prepared by timerEvent, when the zero timer fires after the
    // pending events.
    index_.reset();
    indexWhenIdle_.start(0, this);
    wrap_.clear();
    history_.clear();
    // The old positions may lie beyond the end of the new text, so they go back to the top before
    // anything reads them.
    anchor_ = caret_ = 0;
    top_ = 0;
    wantedX_ = -1;
    updateScrollBar();
    viewport()->update();
    announceMemoReset(this, before);
}

void MemoEdit::appendLine(const QString &text)
{
    // The 1 is the line break. With a capacity of 10 and 4 characters held, a line of 5 still fits
    // and one of 6 throws, before anything has changed.
    if (text_.size() + text.size() + 1 > capacity_) throw DiaryError(QStringLiteral("Text exceeds memo capacity"));
    // The last line is empty exactly when the text is empty or ends in a line break.
    const bool onEmptyLine = text_.isEmpty() || text_.back() == u'\n';
    // Appending "b" to "a\n" gives "a\nb\n", and appending it to "a" gives "a\nb", so neither case
    // leaves a blank line between the two.
    const QString line = onEmptyLine ? text + QLatin1Char('\n') : QLatin1Char('\n') + text;
    replaceByProgram(text_.size(), text_.size(), line, EditHistory::Kind::Other, false);
}

bool MemoEdit::findNext(const QString &findText)
{
    if (findText.isEmpty()) return false;
    // Starting at the selection's end carries a repeated search past the match it has just
    // selected: "aa" in "aaaa" is found at 0, then at 2.
    const qsizetype at = text_.indexOf(findText, selectionEnd());
    if (at < 0) return false;
    setSelection(at, at + findText.size());
    return true;
}

void MemoEdit::setSelection(qsizetype anchor, qsizetype position)
{
    anchor_ = snapped(anchor);
    caret_ = snapped(position);
    history_.close();
    wantedX_ = -1;
    caretMoved();
}

qsizetype MemoEdit::snapped(qsizetype position) const
{
    // With "a" followed by a surrogate pair, the text has 3 units: position 2 would split the pair
    // and becomes 1, and position 9 becomes 3.
    position = std::clamp<qsizetype>(position, 0, text_.size());
    if (position > 0 && position < text_.size() && text_.at(position).isLowSurrogate() &&
        text_.at(position - 1).isHighSurrogate())
        --position;
    return position;
}

bool MemoEdit::takes(qsizetype size) const
{
    // The selection counts as freed, since the new text takes its place. A memo full at 100 with 5
    // characters selected takes 5 more but not 6.
    return text_.size() - (selectionEnd() - selectionStart()) + size <= capacity_;
}

bool MemoEdit::insertByUser(const QString &text, EditHistory::Kind kind)
{
    if (!takes(text.size())) {
        emit refused();
        return false;
    }
    // Nothing to insert and nothing to remove counts as success, without an empty undo step or a
    // memoEdited signal.
    if (text.isEmpty() && !hasSelection()) return true;
    replaceByProgram(selectionStart(), selectionEnd(), text, kind, false);
    return true;
}

bool MemoEdit::replaceRange(qsizetype from, qsizetype to, const QString &text)
{
    from = snapped(from);
    // A range given backwards becomes an empty one at from, so from 8 to 3 inserts at 8 and
    // removes nothing.
    to = snapped(std::max(from, to));
    const QString held = enteredText(text, u'\n');
    if (text_.size() - (to - from) + held.size() > capacity_) {
        emit refused();
        return false;
    }
    replaceByProgram(from, to, held, EditHistory::Kind::Other, false);
    return true;
}

void MemoEdit::replaceByProgram(qsizetype from, qsizetype to, const QString &text, EditHistory::Kind kind, bool join)
{
    // Checks no capacity; callers that add text do so first. The removed characters must be copied
    // before apply takes them out. Because apply emits memoEdited, listeners run before the caret
    // is put behind the new text and before the step is recorded.
    TextChange change{from, text_.sliced(from, to - from), text};
    apply(from, to - from, text);
    anchor_ = caret_ = from + text.size();
    history_.record(change, kind, join);
    wantedX_ = -1;
    caretMoved();
}

void MemoEdit::apply(qsizetype position, qsizetype removed, const QString &added)
{
    const QString gone = memoAccessibilityActive() ? text_.sliced(position, removed) : QString();
    makeRoom(text_, text_.size() - removed + added.size());
    text_.replace(position, removed, added);
    // The index and the layouts get the same position and lengths as the text, and get them before
    // any line is looked up below; otherwise lineOf would answer for the old text.
    index_.replace(position, removed, added);
    wrap_.changed(position, removed, added.size());
    // Positions behind the change move with the text; those inside it go to its end.
    const auto follow = [&](qsizetype &at) {
        // With 3 characters at 10 replaced by 5, position 13 becomes 15, 11 also becomes 15, and
        // 10 stays. For a pure insertion, a position exactly at the change moves behind the new
        // text.
        if (at >= position + removed)
            at += added.size() - removed;
        else if (at > position)
            at = position + added.size();
    };
    follow(anchor_);
    follow(caret_);
    // A change at the first character on show leaves top_ alone, so the new text appears at the
    // top. Otherwise top_ may have landed inside a wrapped line and is taken back to that line's
    // start.
    if (top_ > position) {
        follow(top_);
        if (isVisible()) top_ = lineStart(lineOf(top_));
    }
    updateScrollBar();
    viewport()->update();
    emit memoEdited(position, removed, added);
    announceMemoChange(this, position, gone, added);
}

void MemoEdit::applyStep(const EditStep &step, bool back)
{
    // Each change's position holds for the text as it was when that change was made, so undoing
    // runs from last to first and redoing from first to last. For a move that took "ab" from 0 and
    // put it in at 5, undo first removes it at 5, then restores it at 0 and leaves the caret at 2.
    if (back) {
        // As in a text field, the caret goes behind the text that came back, with nothing selected.
        for (auto change = step.changes.crbegin(); change != step.changes.crend(); ++change)
            apply(change->position, change->added.size(), change->removed);
        const TextChange &first = step.changes.front();
        anchor_ = caret_ = snapped(first.position + first.removed.size());
    } else {
        for (const TextChange &change : step.changes)
            apply(change.position, change.removed.size(), change.added);
        const TextChange &last = step.changes.back();
        anchor_ = caret_ = snapped(last.position + last.added.size());
    }
    wantedX_ = -1;
    caretMoved();
}

void MemoEdit::undo()
{
    if (canUndo()) applyStep(history_.undo(), true);
}

void MemoEdit::redo()
{
    if (canRedo()) applyStep(history_.redo(), false);
}

void MemoEdit::cut()
{
    if (!hasSelection()) return;
    copy();
    deleteSelection();
}

void MemoEdit::copy() const
{
    if (hasSelection()) QGuiApplication::clipboard()->setText(selectedText());
}

void MemoEdit::paste()
{
    if (const QMimeData *data = QGuiApplication::clipboard()->mimeData()) insertMime(data);
}

void MemoEdit::insertMime(const QMimeData *source)
{
    // Only the plain text is taken, as a plain-text memo does anyway.
    if (source && source->hasText()) insertByUser(enteredText(source->text(), u'\n'), EditHistory::Kind::Other);
}

void MemoEdit::selectAll()
{
    // The caret goes to the end of the text, but the view stays where the user was reading.
    anchor_ = 0;
    caret_ = text_.size();
    history_.close();
    caretMoved(false);
}

void MemoEdit::deleteSelection()
{
    if (hasSelection()) replaceByProgram(selectionStart(), selectionEnd(), QString(), EditHistory::Kind::Other, false);
}

void MemoEdit::deleteBy(Move move, bool back)
{
    if (hasSelection()) {
        deleteSelection();
        return;
    }
    // Without a selection, the text between the caret and where the move would lead is deleted.
    qsizetype to = target(move);
    // Backspace takes back one character, the last half of a surrogate pair with its first.
    if (move == Move::PreviousCharacter && caret_ > 0) {
        // This goes by characters, where target() would go by cursor positions and could take a
        // letter together with its combining marks.
        to = caret_ - 1;
        if (to > 0 && text_.at(to).isLowSurrogate() && text_.at(to - 1).isHighSurrogate()) --to;
    }
    // At the start or end of the text there may be nothing to delete, and then no step is
    // recorded.
    if (to == caret_) return;
    // The direction counts for single characters alone; deleting by words or to the line's end is
    // recorded as Other.
    const EditHistory::Kind kind = move == Move::PreviousCharacter || move == Move::NextCharacter
                                       ? (back ? EditHistory::Kind::DeleteBack : EditHistory::Kind::DeleteForward)
                                       : EditHistory::Kind::Other;
    replaceByProgram(qMin(to, caret_), qMax(to, caret_), QString(), kind, false);
}

void MemoEdit::setBackgroundColour(ColourValue colour)
{
    background_ = colour;
    applyColours();
}

void MemoEdit::setTextColour(ColourValue colour)
{
    textColour_ = colour;
    applyColours();
}

void MemoEdit::setPointSize(int points)
{
    QFont face = font();
    face.setPointSize(points);
    setFont(face);
}

int MemoEdit::pointSize() const
{
    const QFont face = font();
    // A font sized in pixels reports a point size of -1, so the points are then worked out from
    // its pixel size and the screen's resolution.
    return face.pointSize() > 0 ? face.pointSize() : pointsFromPixels(face.pixelSize(), logicalDpiY());
}

void MemoEdit::applyColours()
{
    // System colours come from the user's scheme, not from this memo's own palette.
    const QPalette scheme = QApplication::palette(this);
    // Just the two roles the memo owns are replaced. They are resolved anew from the kept values
    // at each call, which lets a system colour follow a new scheme.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, resolveColour(background_, scheme));
    colours.setColor(QPalette::Text, resolveColour(textColour_, scheme));
    setPalette(colours);
}
