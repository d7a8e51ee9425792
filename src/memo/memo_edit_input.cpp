// What the user does to a memo: keys, the mouse, input methods, the clipboard, drag and drop, the menu.

#include "memo/code_page_input.h"
#include "memo/memo_accessible.h"
#include "memo/memo_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStyleHints>

namespace {

// One row of the key table in keyPressEvent. Move is private to MemoEdit and can't be named out
// here, so the row holds it as an int, which is cast back when a key matches.
struct KeyMove {
    QKeySequence::StandardKey key;
    int move; // MemoEdit::Move
    bool select;
};

// Whether text typed on a key goes into the memo: printable characters, never a tab (Tab moves on).
bool typable(const QString &text)
{
    // Some keys, such as Shift alone, carry no text, so emptiness is tested before front() reads a
    // character.
    return !text.isEmpty() && text.front().isPrint() && text.front() != u'\t';
}

// The punctuation a double-click takes as a word of its own.
bool wordSeparator(QChar c)
{
    return QLatin1String(".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\").contains(c);
}

} // namespace

qsizetype MemoEdit::stepBack(qsizetype position, QTextLayout::CursorMode mode)
{
    Block block = wrap_.blockAt(position);
    if (position == block.start) {
        // At the very start of the text there is nothing before, and the position comes back
        // unchanged.
        if (!wrap_.previous(block)) return position;
        // Into the paragraph before, onto the end of its last line; within a long paragraph, from the
        // end of the part before.
        if (block.endsParagraph) return block.end;
        position = block.end;
    }
    const QTextLayout &layout = wrap_.layout(block);
    // Within a block the layout decides, so characters that form one cursor position are stepped
    // over together.
    return fromLayout(block, layout.previousCursorPosition(toLayout(block, position), mode));
}

qsizetype MemoEdit::wordEndAfter(qsizetype position)
{
    Block block = wrap_.blockAt(position);
    // The line break is a step of its own: in "ab\ncd", position 2 leads to 3, not on to the end
    // of "cd".
    if (position == block.end && wrap_.next(block)) return block.start;
    const QTextLayout &layout = wrap_.layout(block);
    // Skipping a word also skips the spaces behind it, so in "one two" position 0 leads to 4.
    return fromLayout(block, layout.nextCursorPosition(toLayout(block, position), QTextLayout::SkipWords));
}

qsizetype MemoEdit::target(Move move)
{
    // Works out where a move would lead without moving the caret, so that moveCaret can go there
    // and deleteBy can delete up to there. The one piece of caret state it may set is wantedX_, on
    // vertical moves.
    const qsizetype at = caret_;
    switch (move) {
    case Move::NextCharacter: {
        const Block block = wrap_.blockAt(at);
        // Behind a paragraph's last character the next step crosses the line break, into another
        // block than this layout covers. In "ab\ncd" 2 becomes 3, and at the text's end qMin holds
        // the caret at 5.
        if (at >= block.end) return qMin(at + 1, text_.size());
        return fromLayout(block, wrap_.layout(block).nextCursorPosition(toLayout(block, at)));
    }
    case Move::PreviousCharacter:
        return stepBack(at, QTextLayout::SkipCharacters);
    case Move::NextWord:
        return wordEndAfter(at);
    case Move::PreviousWord:
        return stepBack(at, QTextLayout::SkipWords);
    case Move::NextLine:
    case Move::PreviousLine:
    case Move::NextPage:
    case Move::PreviousPage: {
        // A negative value means no aim is set. It is taken from the caret once and then kept, so
        // passing through a short line does not lose the column.
        if (wantedX_ < 0) wantedX_ = caretX(at);
        Line line = lineOf(at);
        const bool down = move == Move::NextLine || move == Move::NextPage;
        const int steps = move == Move::NextLine || move == Move::PreviousLine ? 1 : linesOnPage();
        int moved = 0;
        // The condition does the work: nextLine and previousLine move line itself and say whether
        // there was one. With a page of 20 lines and 3 left below, the loop stops after 3 and the
        // caret goes to the last.
        for (; moved < steps && (down ? nextLine(line) : previousLine(line)); ++moved) {
        }
        // When no line lies that way, a page move goes to the very end or start of the text, while
        // Up and Down stay put.
        if (moved == 0) return move == Move::NextPage ? text_.size() : move == Move::PreviousPage ? 0 : at;
        return positionInLine(line, wantedX_);
    }
    case Move::StartOfLine:
        return lineStart(lineOf(at));
    case Move::EndOfLine:
        return lineEnd(lineOf(at));
    case Move::StartOfParagraph:
        return index_.start(index_.paragraphAt(at));
    case Move::EndOfParagraph:
        // The end lies before the paragraph's line break, so deleting or selecting up to it leaves
        // the break alone.
        return index_.end(index_.paragraphAt(at));
    case Move::Start:
        return 0;
    case Move::End:
        return text_.size();
    }
    return at;
}

void MemoEdit::moveCaret(Move move, bool select)
{
    const bool vertical =
        move == Move::NextLine || move == Move::PreviousLine || move == Move::NextPage || move == Move::PreviousPage;
    // Cleared before target() runs, because any move other than up or down gives the next vertical
    // one a new column to aim for.
    if (!vertical) wantedX_ = -1;
    qsizetype to = 0;
    // Left and Right without Shift first close a selection at its near end.
    if (!select && hasSelection() && move == Move::PreviousCharacter)
        to = selectionStart();
    else if (!select && hasSelection() && move == Move::NextCharacter)
        to = selectionEnd();
    // Shift+Up on the first line and Shift+Down on the last select to the text's end, as a text field's do.
    else if (select && move == Move::PreviousLine && lineStart(lineOf(caret_)) == 0)
        to = 0;
    else if (select && move == Move::NextLine && lineEnd(lineOf(caret_)) == text_.size())
        to = text_.size();
    else
        to = target(move);
    // The place target() gave stands if the view can't scroll any further; if it did scroll, the
    // caret is placed by its height in the view instead.
    if (move == Move::NextPage || move == Move::PreviousPage) {
        // The caret keeps the height in the view it had at the first of a run of page moves, as the text
        // field's did: down on the first line whose top is at or below it, up on the last at or above it.
        if (caret_ != pageCaret_) {
            const QRect shown = caretRect();
            pageY_ = shown.isNull() ? topMargin() : shown.top();
        }
        const qsizetype topBefore = top_;
        scrollLines(move == Move::NextPage ? linesOnPage() : -linesOnPage());
        if (top_ != topBefore) {
            Line line = lineOf(top_);
            qreal y = topMargin();
            if (move == Move::NextPage) {
                for (qreal height = lineHeight(line); y < pageY_ && nextLine(line); height = lineHeight(line))
                    y += height;
            } else {
                // Here the line before that one is wanted: with the same numbers it stops at 40,
                // because 40 + 20 is beyond 44. The copy, below, tries the next line first, so
                // line itself stays on the last one that exists.
                for (Line below = line; y + lineHeight(line) <= pageY_ && nextLine(below); line = below)
                    y += lineHeight(line);
            }
            to = positionInLine(line, wantedX_);
        }
        // Remembered even when the view did not scroll, so the next page move still belongs to
        // this run.
        pageCaret_ = to;
    }
    // Put back after caretMoved for vertical moves, so the following Up or Down aims for the same
    // column whatever happens in between.
    const qreal wanted = wantedX_;
    caret_ = to;
    // Without Shift the anchor joins the caret, which leaves nothing selected.
    if (!select) anchor_ = caret_;
    history_.close();
    caretMoved();
    wantedX_ = vertical ? wanted : -1;
}

void MemoEdit::caretMoved(bool scroll)
{
    // The common ending of caret moves; callers set anchor_ and caret_ first. Scrolling comes
    // before the announcement and the input method update, so both find the caret where it will be
    // seen.
    if (scroll) ensureCaretVisible();
    restartBlink();
    viewport()->update();
    // The selection a middle click pastes follows once the selecting pauses: a selection of a large
    // memo grown key by key is copied once, not at every key.
    if (hasSelection() && QGuiApplication::clipboard()->supportsSelection()) primarySoon_.start(100, this);
    announceMemoCaret(this);
    // The input method follows the caret it composes at.
    if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
}

void MemoEdit::restartBlink()
{
    // The caret is shown at once after a move, so it stays visible while it travels instead of
    // vanishing in a dark phase.
    caretOn_ = true;
    // The flash time covers a whole cycle, on and off, so each phase lasts half of it: 1000 ms
    // gives 500. A time of 0 asks for a caret that does not blink, and the timer stays off.
    const int period = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    if (hasFocus() && period > 0)
        blink_.start(period, this);
    else
        blink_.stop();
}

void MemoEdit::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == blink_.timerId()) {
        caretOn_ = !caretOn_;
        // Just the caret's rectangle is painted again, one pixel wider on each side, rather than
        // the whole page at each blink.
        viewport()->update(caretRect().adjusted(-1, 0, 1, 0));
    } else if (event->timerId() == primarySoon_.timerId()) {
        // A QBasicTimer repeats until stopped, so the ones meant to fire once are stopped as they
        // arrive.
        primarySoon_.stop();
        // The selection may have gone since the timer was started; the middle-click clipboard then
        // keeps what it had.
        if (hasSelection()) QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
    } else if (event->timerId() == indexWhenIdle_.timerId()) {
        indexWhenIdle_.stop();
        index_.prepare();
    } else if (event->timerId() == tripleClick_.timerId()) {
        // Once this has run out, another press is an ordinary click again and no longer takes the
        // paragraph.
        tripleClick_.stop();
    } else if (event->timerId() == dragScroll_.timerId()) {
        // While a drag selection is held outside the view, the view follows it.
        if (dragAt_.y() < 0)
            scrollLines(-1);
        else if (dragAt_.y() > viewport()->height())
            scrollLines(1);
        else
            return dragScroll_.stop();
        // As a move there would: by whole words after a double-click, and the pasting selection follows.
        selectTo(dragAt_);
        // The view has just moved by one line, so the caret is not scrolled into view as well.
        caretMoved(false);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

bool MemoEdit::event(QEvent *event)
{
    // Keys the memo itself works are not taken by a shortcut first, as in a text field.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Shift and the number pad don't change whose key it is: Shift+A and a keypad Enter still
        // belong to the memo.
        const Qt::KeyboardModifiers plain = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        static const QKeySequence::StandardKey edits[] = {
            QKeySequence::Copy,
            QKeySequence::Paste,
            QKeySequence::Cut,
            QKeySequence::Undo,
            QKeySequence::Redo,
            QKeySequence::SelectAll,
            QKeySequence::MoveToNextWord,
            QKeySequence::MoveToPreviousWord,
            QKeySequence::MoveToStartOfDocument,
            QKeySequence::MoveToEndOfDocument,
            QKeySequence::SelectNextWord,
            QKeySequence::SelectPreviousWord,
            QKeySequence::SelectStartOfDocument,
            QKeySequence::SelectEndOfDocument,
            QKeySequence::DeleteStartOfWord,
            QKeySequence::DeleteEndOfWord,
        };
        // Key codes below Key_Escape are those of characters; the function and movement keys lie
        // from there up, so the ones the memo works are named one by one. Ctrl+S fails this test
        // and matches none of the edits, and is left to the window's shortcuts.
        bool ours = plain == Qt::NoModifier &&
                    (key->key() < Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                     key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Home ||
                     key->key() == Qt::Key_End || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                     key->key() == Qt::Key_Up || key->key() == Qt::Key_Down);
        for (const QKeySequence::StandardKey standard : edits)
            ours = ours || key->matches(standard);
        if (ours) {
            // Accepting the override makes Qt deliver the key to keyPressEvent as a normal press
            // instead of running a shortcut.
            key->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void MemoEdit::keyPressEvent(QKeyEvent *event)
{
    static const KeyMove moves[] = {
        {QKeySequence::MoveToNextChar, int(Move::NextCharacter), false},
        {QKeySequence::MoveToPreviousChar, int(Move::PreviousCharacter), false},
        {QKeySequence::MoveToNextWord, int(Move::NextWord), false},
        {QKeySequence::MoveToPreviousWord, int(Move::PreviousWord), false},
        {QKeySequence::MoveToNextLine, int(Move::NextLine), false},
        {QKeySequence::MoveToPreviousLine, int(Move::PreviousLine), false},
        {QKeySequence::MoveToNextPage, int(Move::NextPage), false},
        {QKeySequence::MoveToPreviousPage, int(Move::PreviousPage), false},
        {QKeySequence::MoveToStartOfLine, int(Move::StartOfLine), false},
        {QKeySequence::MoveToEndOfLine, int(Move::EndOfLine), false},
        {QKeySequence::MoveToStartOfBlock, int(Move::StartOfParagraph), false},
        {QKeySequence::MoveToEndOfBlock, int(Move::EndOfParagraph), false},
        {QKeySequence::MoveToStartOfDocument, int(Move::Start), false},
        {QKeySequence::MoveToEndOfDocument, int(Move::End), false},
        {QKeySequence::SelectNextChar, int(Move::NextCharacter), true},
        {QKeySequence::SelectPreviousChar, int(Move::PreviousCharacter), true},
        {QKeySequence::SelectNextWord, int(Move::NextWord), true},
        {QKeySequence::SelectPreviousWord, int(Move::PreviousWord), true},
        {QKeySequence::SelectNextLine, int(Move::NextLine), true},
        {QKeySequence::SelectPreviousLine, int(Move::PreviousLine), true},
        {QKeySequence::SelectNextPage, int(Move::NextPage), true},
        {QKeySequence::SelectPreviousPage, int(Move::PreviousPage), true},
        {QKeySequence::SelectStartOfLine, int(Move::StartOfLine), true},
        {QKeySequence::SelectEndOfLine, int(Move::EndOfLine), true},
        {QKeySequence::SelectStartOfBlock, int(Move::StartOfParagraph), true},
        {QKeySequence::SelectEndOfBlock, int(Move::EndOfParagraph), true},
        {QKeySequence::SelectStartOfDocument, int(Move::Start), true},
        {QKeySequence::SelectEndOfDocument, int(Move::End), true},
    };
    // The first matching row wins, and the moves are tried before the edits and before typing.
    for (const KeyMove &move : moves)
        if (event->matches(move.key)) {
            moveCaret(Move(move.move), move.select);
            return;
        }
    if (event->matches(QKeySequence::Undo)) return undo();
    if (event->matches(QKeySequence::Redo)) return redo();
    if (event->matches(QKeySequence::Copy)) return copy();
    if (event->matches(QKeySequence::Cut)) return cut();
    if (event->matches(QKeySequence::Paste)) return paste();
    if (event->matches(QKeySequence::SelectAll)) return selectAll();
    if (event->matches(QKeySequence::DeleteStartOfWord)) return deleteBy(Move::PreviousWord, true);
    if (event->matches(QKeySequence::DeleteEndOfWord)) return deleteBy(Move::NextWord, false);
    if (event->matches(QKeySequence::DeleteEndOfLine)) return deleteBy(Move::EndOfLine, false);
    // Shift is taken off so that Shift+Backspace deletes like Backspace.
    const Qt::KeyboardModifiers plain = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (event->key() == Qt::Key_Backspace && plain == Qt::NoModifier) return deleteBy(Move::PreviousCharacter, true);
    if (event->matches(QKeySequence::Delete)) return deleteBy(Move::NextCharacter, false);
    // Enter and Shift+Enter both start a new line: a line separator inside a line could not be told
    // from a line break in the file.
    if (event->matches(QKeySequence::InsertParagraphSeparator) || event->matches(QKeySequence::InsertLineSeparator) ||
        ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain == Qt::NoModifier)) {
        insertByUser(QStringLiteral("\n"), EditHistory::Kind::Other);
        return;
    }
    // AltGr arrives as a group switch or as Ctrl+Alt, depending on the platform, and on many
    // keyboards it types characters such as "@". Ctrl or Alt alone never types.
    if (plain == Qt::NoModifier || plain == Qt::GroupSwitchModifier ||
        plain == (Qt::ControlModifier | Qt::AltModifier)) {
        if (typable(event->text())) {
            insertByUser(enteredText(event->text()), EditHistory::Kind::Typing);
            return;
        }
    }
    // A key the memo has no use for is passed on to the parent widget.
    event->ignore();
}

void MemoEdit::inputMethodEvent(QInputMethodEvent *event)
{
    QString held = enteredText(event->commitString(), u'\n');
    const qsizetype replaced = event->replacementLength();
    // takes() already counts a selection as freed. Without one, the range the event replaces is
    // freed instead: a full memo still accepts 3 characters in place of 3.
    if (!held.isEmpty() && !takes(held.size() - (hasSelection() ? 0 : replaced))) {
        emit refused();
        held.clear();
    }
    if (!held.isEmpty() || replaced > 0) {
        // What is committed first takes the place of the selection, then of the range it names.
        bool join = false;
        if (hasSelection()) {
            replaceByProgram(selectionStart(), selectionEnd(), QString(), EditHistory::Kind::Other, false);
            // The text that follows joins the removal of the selection, so the two are undone
            // together.
            join = true;
        }
        // The range is given relative to the caret, which by now stands where the selection was:
        // caret 10, start -3 and length 3 replace 7 to 10.
        const qsizetype from = snapped(caret_ + event->replacementStart());
        const qsizetype to = snapped(from + replaced);
        // A commit counts as typing just when it purely inserts; one that replaced a selection or
        // a range is recorded as Other.
        const bool typing = !join && from == to;
        replaceByProgram(from, to, held, typing ? EditHistory::Kind::Typing : EditHistory::Kind::Other, join);
    }
    // Text still being composed is kept apart from text_, so it reaches neither the undo history
    // nor memoEdited until it is committed.
    preedit_ = event->preeditString();
    preeditCaret_ = int(preedit_.size());
    QList<QTextLayout::FormatRange> formats;
    bool caretShown = true;
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            preeditCaret_ = attribute.start;
            // The event asks for a hidden caret by giving the cursor attribute a length of 0.
            caretShown = attribute.length != 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            // Attributes count from the start of the composed text, but the layout counts from the
            // start of the block. With the block at 100 and the caret at 105, an attribute at 2
            // goes to 7.
            if (format.isValid())
                formats.append({int(caret_ - wrap_.blockAt(caret_).start) + attribute.start, attribute.length, format});
        }
    }
    if (preedit_.isEmpty()) preeditCaret_ = 0;
    // An input method that sends no formats still gets its text underlined, so the user can tell
    // it from what the memo holds.
    if (!preedit_.isEmpty() && formats.isEmpty()) {
        QTextCharFormat underline;
        underline.setFontUnderline(true);
        formats.append({int(caret_ - wrap_.blockAt(caret_).start), int(preedit_.size()), underline});
    }
    // Called for an empty text too, which takes the previous composition off the page.
    wrap_.setPreedit(caret_, preedit_, formats);
    caretOn_ = caretShown;
    viewport()->update();
    event->accept();
}

QVariant MemoEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The query is const in Qt, but finding a rectangle may have to lay out text, so those methods
    // are not.
    auto *self = const_cast<MemoEdit *>(this);
    // The surrounding text is the caret's paragraph, or a stretch of it around the caret in a long one.
    constexpr qsizetype kAround = 1024;
    const qsizetype paragraph = index_.paragraphAt(caret_);
    // In a paragraph from 100 to 5000 with the caret at 3000, the stretch runs from 1976 to 4024.
    // The surrounding text and both positions in it must use this same start, or the input method
    // would edit in the wrong place.
    const qsizetype from = qMax(index_.start(paragraph), caret_ - kAround);
    const qsizetype to = qMin(index_.end(paragraph), caret_ + kAround);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        // Rectangles are worked out on the viewport but answered in the coordinates of the memo
        // widget, hence the shift.
        return QRectF(self->caretRect().translated(viewport()->pos()));
    case Qt::ImAnchorRectangle:
        return QRectF(self->characterRect(anchor_).translated(viewport()->pos()));
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(caret_ - from);
    case Qt::ImAnchorPosition:
        // An anchor outside the stretch is reported at its nearer end, so it still points into the
        // text handed over.
        return int(std::clamp(anchor_, from, to) - from);
    case Qt::ImSurroundingText:
        return text_.sliced(from, to - from);
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImAbsolutePosition:
        return qlonglong(caret_);
    case Qt::ImTextBeforeCursor:
        return text_.sliced(from, caret_ - from);
    case Qt::ImTextAfterCursor:
        return text_.sliced(caret_, to - caret_);
    case Qt::ImHints:
        return int(inputMethodHints());
    case Qt::ImReadOnly:
        return false;
    case Qt::ImMaximumTextLength:
        // No limit is given here; inputMethodEvent checks the room when text is committed.
        return QVariant();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

std::pair<qsizetype, qsizetype> MemoEdit::wordAround(qsizetype position)
{
    // As a text field finds the word under the mouse: back to the word's start, then on over a run of
    // letters or a run of punctuation.
    const Block block = wrap_.blockAt(snapped(position));
    const QTextLayout &layout = wrap_.layout(block);
    const QString &line = layout.text();
    const int length = int(line.size());
    const int at = toLayout(block, snapped(position));
    int start = at;
    // Searching back from one behind the character finds the start of the word it belongs to, even
    // from its first letter: in "one two" 4 stays 4. On the space at 3 it finds "one". At the end
    // of a line behind a space or punctuation, start stays there and the range is empty.
    if (at > 0 && !(at == length && (line.at(at - 1).isSpace() || wordSeparator(line.at(at - 1)))))
        start = layout.previousCursorPosition(at < length ? at + 1 : at, QTextLayout::SkipWords);
    int end = start;
    // The first character decides which kind of run is taken: in "a->b" a double-click on "-"
    // takes "->".
    if (end < length && wordSeparator(line.at(end))) {
        while (end < length && wordSeparator(line.at(end)))
            ++end;
    } else {
        while (end < length && !line.at(end).isSpace() && !wordSeparator(line.at(end)))
            ++end;
    }
    return {fromLayout(block, start), fromLayout(block, end)};
}

void MemoEdit::selectWordAt(qsizetype position)
{
    // The word is remembered so that selectTo can keep it selected whichever way the drag goes.
    std::tie(wordAnchorStart_, wordAnchorEnd_) = wordAround(position);
    anchor_ = wordAnchorStart_;
    caret_ = wordAnchorEnd_;
    history_.close();
    caretMoved();
}

void MemoEdit::mousePressEvent(QMouseEvent *event)
{
    const qsizetype at = positionAt(event->position().toPoint());
    pressAt_ = event->position().toPoint();
    wantedX_ = -1;
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // The selection is closed at the click first, so the pasted text goes in there and
        // replaces nothing.
        setSelection(at, at);
        if (const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Selection)) insertMime(data);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    // A click ends the composing: what the input method holds goes in first.
    if (!preedit_.isEmpty()) QGuiApplication::inputMethod()->commit();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (tripleClick_.isActive() &&
        (event->position().toPoint() - doubleClickAt_).manhattanLength() < QApplication::startDragDistance()) {
        tripleClick_.stop();
        // The paragraph with its line break, so a line can be cut or dragged whole.
        const qsizetype paragraph = index_.paragraphAt(at);
        // The 1 takes in the line break, which the last paragraph may lack: in "ab\ncd" the first
        // gives 0 to 3 and the second 3 to 5, held to the text's end.
        setSelection(index_.start(paragraph), qMin(index_.end(paragraph) + 1, text_.size()));
        return;
    }
    // A press on selected text may begin a drag, so the selection is left as it is. mouseMoveEvent
    // starts the drag once the mouse has gone far enough; otherwise mouseReleaseEvent puts the
    // caret there. With Shift the press extends the selection instead.
    if (!shift && hasSelection() && at >= selectionStart() && at < selectionEnd()) {
        mayDrag_ = true;
        return;
    }
    byWords_ = false;
    selecting_ = true;
    caret_ = at;
    // With Shift the anchor stays, so the selection reaches from it to the click.
    if (!shift) anchor_ = at;
    history_.close();
    caretMoved();
}

void MemoEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPoint at = event->position().toPoint();
    if (mayDrag_) {
        if ((at - pressAt_).manhattanLength() < QApplication::startDragDistance()) return;
        // Cleared before exec, which does not return until the drag has ended.
        mayDrag_ = false;
        auto *data = new QMimeData;
        data->setText(selectedText());
        auto *drag = new QDrag(this);
        // The drag owns the data from here on, and Qt deletes the drag itself when it is done.
        drag->setMimeData(data);
        // The range and its text are noted beforehand, because a drop within this memo changes
        // both the selection and the text while exec runs.
        const qsizetype from = selectionStart();
        const qsizetype to = selectionEnd();
        const QString dragged = selectedText();
        // A move to another control or another program (which has no target here) takes the text out of
        // this memo; a move within it was done on the drop.
        const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        const auto *target = qobject_cast<QWidget *>(drag->target());
        const bool within = target && (target == viewport() || viewport()->isAncestorOf(target));
        if (done == Qt::MoveAction && !within && text_.sliced(from, to - from) == dragged)
            replaceByProgram(from, to, QString(), EditHistory::Kind::Other, false);
        return;
    }
    if (!selecting_) return;
    dragAt_ = at;
    selectTo(at);
    if (at.y() < 0 || at.y() > viewport()->height()) {
        // Each tick scrolls one line, so about 20 a second. A running timer is not started again,
        // or steady mouse movement would keep putting off its next tick.
        if (!dragScroll_.isActive()) dragScroll_.start(50, this);
    }
    caretMoved();
}

void MemoEdit::selectTo(QPoint at)
{
    // Sets the caret, and after a double-click the anchor as well; the callers follow up with
    // caretMoved.
    qsizetype position = positionAt(at);
    if (byWords_) {
        // A double-click and drag selects whole words from the word first picked.
        if (position < wordAnchorStart_) {
            // Dragging back past the word moves the anchor to its far end, so the word stays
            // selected.
            anchor_ = wordAnchorEnd_;
            // The 1 keeps a position at a word's first letter with that word. In "one two three"
            // with "three" picked, the mouse at 4 steps back from 5 to 4 and selects 4 to 13.
            position = stepBack(qMin(position + 1, text_.size()), QTextLayout::SkipWords);
        } else {
            anchor_ = wordAnchorStart_;
            // Looking from the character before the mouse finds the end of the word being passed:
            // with "one" picked, the mouse at 5 gives 8, behind "two" and its space. The picked
            // word's own end is the least it can be.
            position = qMax(wordEndAfter(position > 0 ? position - 1 : 0), wordAnchorEnd_);
        }
    }
    caret_ = position;
}

void MemoEdit::mouseReleaseEvent(QMouseEvent *event)
{
    dragScroll_.stop();
    if (mayDrag_ && event->button() == Qt::LeftButton) {
        mayDrag_ = false;
        // The press on the selection never became a drag, so it was a plain click, and the
        // selection closes at the mouse.
        setSelection(positionAt(event->position().toPoint()), positionAt(event->position().toPoint()));
    }
    selecting_ = false;
}

void MemoEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return;
    selectWordAt(positionAt(event->position().toPoint()));
    // Qt sends the double-click in place of the second press, so mousePressEvent has not set up
    // the drag selection and it is done here.
    byWords_ = true;
    selecting_ = true;
    doubleClickAt_ = event->position().toPoint();
    tripleClick_.start(QApplication::doubleClickInterval(), this);
}

void MemoEdit::wheelEvent(QWheelEvent *event)
{
    // Each notch scrolls the lines the system asks for, whatever the bar's own steps are.
    wheelDelta_ += event->angleDelta().y();
    // One notch is 120 units, and finer wheels send less at a time: three events of 40 make one
    // notch. Division rounds towards zero, so -150 scrolls one notch and keeps -30 for the next
    // event.
    const int notches = wheelDelta_ / 120;
    if (notches != 0) {
        wheelDelta_ -= notches * 120;
        // A positive turn, away from the user, moves towards the start of the text, hence the
        // minus sign.
        scrollLines(-notches * QApplication::wheelScrollLines());
    }
    event->accept();
}

QMenu *MemoEdit::createStandardContextMenu()
{
    // The menu belongs to the memo as its child and lives until the memo goes, unless the caller
    // deletes it sooner.
    auto *menu = new QMenu(this);
    const auto add = [&](const QString &caption, QKeySequence::StandardKey key, const char *name, bool enabled,
                         auto slot) {
        QString text = caption;
        const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
        // The shortcut is just text behind a tab, which the menu shows in a column of its own. No
        // shortcut is set on the action, so the keys keep going through keyPressEvent.
        if (key != QKeySequence::UnknownKey && !shortcut.isEmpty()) text += QLatin1Char('\t') + shortcut;
        QAction *action = menu->addAction(QIcon::fromTheme(QLatin1String(name)), text, this, slot);
        action->setObjectName(QLatin1String(name));
        action->setEnabled(enabled);
    };
    // Like the other states, this is read once, as the menu is built.
    const bool canPaste =
        QGuiApplication::clipboard()->mimeData() && QGuiApplication::clipboard()->mimeData()->hasText();
    add(tr("&Undo"), QKeySequence::Undo, "edit-undo", canUndo(), &MemoEdit::undo);
    add(tr("&Redo"), QKeySequence::Redo, "edit-redo", canRedo(), &MemoEdit::redo);
    menu->addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, "edit-cut", hasSelection(), &MemoEdit::cut);
    add(tr("&Copy"), QKeySequence::Copy, "edit-copy", hasSelection(), &MemoEdit::copy);
    add(tr("&Paste"), QKeySequence::Paste, "edit-paste", canPaste, &MemoEdit::paste);
    add(tr("Delete"), QKeySequence::UnknownKey, "edit-delete", hasSelection(), &MemoEdit::deleteSelection);
    menu->addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, "select-all", !text_.isEmpty(), &MemoEdit::selectAll);
    return menu;
}

void MemoEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // popup returns while the menu is still open, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // From the keyboard the menu opens at the caret, as a text field's does.
    const QRect caret = caretRect();
    // A caret scrolled out of view has no rectangle, and the menu then opens where the event says.
    const bool atCaret = event->reason() == QContextMenuEvent::Keyboard && !caret.isNull();
    menu->popup(atCaret ? viewport()->mapToGlobal(caret.bottomLeft()) : event->globalPos());
}

void MemoEdit::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    viewport()->update();
}

void MemoEdit::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    blink_.stop();
    viewport()->update();
}

void MemoEdit::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // setPointSize does no more than set the font, and its effect on the wrapped lines starts from
    // this event.
    if (event->type() == QEvent::FontChange) relayOut();
}

void MemoEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasText()) return event->ignore();
    dropHere_ = true;
    event->acceptProposedAction();
}

void MemoEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (!event->mimeData()->hasText()) return event->ignore();
    dropAt_ = positionAt(event->position().toPoint());
    dropHere_ = true;
    viewport()->update();
    event->acceptProposedAction();
}

void MemoEdit::dragLeaveEvent(QDragLeaveEvent *)
{
    dropHere_ = false;
    viewport()->update();
}

void MemoEdit::dropEvent(QDropEvent *event)
{
    dropHere_ = false;
    viewport()->update();
    if (!event->mimeData()->hasText()) return event->ignore();
    // Worked out afresh from the drop itself rather than taken from the last dragMoveEvent.
    const qsizetype at = positionAt(event->position().toPoint());
    const QString held = enteredText(event->mimeData()->text(), u'\n');
    const bool within = event->source() == this && event->dropAction() == Qt::MoveAction;
    if (within) {
        // Moved within the memo: out of its place and in at the drop, one step to undo.
        if (at >= selectionStart() && at <= selectionEnd()) return event->acceptProposedAction();
        const qsizetype from = selectionStart();
        const qsizetype to = selectionEnd();
        const QString moved = text_.sliced(from, to - from);
        replaceByProgram(from, to, QString(), EditHistory::Kind::Other, false);
        // Taking the text out shifts what lies behind it. Moving "bc" in "abcdef" to 5 first
        // leaves "adef", so it goes in at 5 - 2 = 3 and gives "adebcf". The length ends as it
        // began, so the capacity needs no check.
        const qsizetype into = at > to ? at - (to - from) : at;
        replaceByProgram(into, into, moved, EditHistory::Kind::Other, true);
        event->acceptProposedAction();
        return;
    }
    // A drop from outside, or a copy within the memo, goes in at the mouse and leaves the selected
    // text in place, so takes(), which counts that as freed, would be wrong here.
    if (text_.size() + held.size() > capacity_) {
        emit refused();
        // Ignoring the drop tells the source that nothing was moved.
        return event->ignore();
    }
    replaceByProgram(at, at, held, EditHistory::Kind::Other, false);
    setFocus(Qt::MouseFocusReason);
    event->acceptProposedAction();
}
