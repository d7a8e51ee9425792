// The memo pages: append line, search, edits and their reports, the code-page mend, capacity, the look.

#include "base/diary_error.h"
#include "memo/code_page_input.h"
#include "memo/memo_edit.h"
#include "widgets/fonts.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Gives the ends in text order whichever way the selection was made; tests that care where the
// caret stands ask for it separately.
QPair<qsizetype, qsizetype> selection(const MemoEdit &memo)
{
    return {memo.selectionStart(), memo.selectionEnd()};
}

// Sends the string as the text of a single key press and release. Key_unknown keeps it from
// matching a shortcut, and the text may hold what no single key gives, such as an emoji or several
// letters at once.
void typeText(QWidget *widget, const QString &text)
{
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text, Qt::NoModifier);
}

// A drag that enters, moves and drops its text at a point near the widget's top left.
void dropText(QWidget *widget, const QString &text)
{
    // The events carry only a pointer to the data, so it has to outlive all three of them.
    QMimeData data;
    data.setText(text);
    const QPointF at(4, 4);
    // Enter and move come first, as in a real drag, so a widget that decides there whether it
    // takes the data has done so by the drop.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
}

// Gives the memo a paragraph of at least length characters, in short words, and shows it.
QString showOneParagraph(MemoEdit &memo, qsizetype length)
{
    // Each piece is 16 characters with its trailing blank, so the text may run up to 15 over the
    // length asked for: 40,000 is met exactly by 2,500 pieces. It holds no line break and ends
    // with a blank.
    QString text;
    while (text.size() < length)
        text += QStringLiteral("lunch with Anna ");
    memo.resize(300, 200);
    memo.setMemoText(text);
    memo.show();
    return text;
}

void commitText(QWidget *widget, const QString &text)
{
    // The event has no preedit text, only a commit string, as when an input method delivers a
    // finished character. It goes straight to the widget, so the widget needs no focus.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

// Replays the memo's reported edits onto the text it had when watching began.
class EditReplay {
public:
    // The starting text is copied before the signal is connected, so set the memo's text first:
    // setMemoText() reports no edit, and a later call would leave the copy behind. The connection
    // captures this object and is never undone here, so the replay has to live as long as the memo
    // is being edited.
    explicit EditReplay(MemoEdit &memo) : memo_(memo), text_(memo.memoText())
    {
        QObject::connect(&memo, &MemoEdit::memoEdited, &memo,
                         [this](qsizetype position, qsizetype removed, const QString &added) {
                             // An edit that does not fit the replayed text is counted and not
                             // applied. With "abc" held, (1, 1, "x") gives "axc", while (2, 2, "")
                             // reaches past the end and is a fault.
                             if (position < 0 || removed < 0 || position + removed > text_.size())
                                 ++faults;
                             else
                                 text_.replace(position, removed, added);
                             // Counts faulty edits too, because callers use it to tell whether
                             // anything was reported at all.
                             ++edits;
                         });
    }

    // The memo text and the replayed edits agree, and the memo finds each line where the text has it.
    bool agrees() const
    {
        const QString &text = memo_.memoText();
        bool linesFound = true;
        // Takes at most seven places spread over the text, so the check stays cheap when it runs
        // after every edit. A text of 25 steps by 4, through 0, 4 and on to 24; an empty text is
        // still asked about position 0.
        for (qsizetype at = 0; at <= text.size(); at += 1 + text.size() / 7) {
            const auto [from, to] = memo_.lineAround(at);
            // Position 0 needs its own case: a start of -1 makes lastIndexOf() search from the
            // last character, which would find a break far behind. In "ab\ncd", position 4
            // searches back from 3, finds the break at 2 and gives 3.
            const qsizetype paragraphStart = at == 0 ? 0 : text.lastIndexOf(u'\n', at - 1) + 1;
            // A position on a break belongs to the line that break ends, and the last paragraph
            // ends with the text.
            const qsizetype paragraphEnd = text.indexOf(u'\n', at) < 0 ? text.size() : text.indexOf(u'\n', at);
            // Only containment is asked for, since a wrapped line may begin after its paragraph
            // does and end before it. Its exact ends depend on the font and the width.
            linesFound = linesFound && from >= paragraphStart && from <= at && to <= paragraphEnd;
        }
        if (text == text_ && faults == 0 && linesFound) return true;
        // The texts are cut to 80 characters, as some tests here hold millions.
        qWarning("memo text %s / replayed %s (faults %d, lines found %d)", qPrintable(text.left(80)),
                 qPrintable(text_.left(80)), faults, linesFound);
        return false;
    }

    int edits = 0;
    // Never reset: one edit that did not fit makes every later agrees() fail.
    int faults = 0;

private:
    MemoEdit &memo_;
    QString text_;
};

} // namespace

// Qt Test runs each slot as a test. A slot ending in _data fills a table first, and the slot of
// the same name without that ending runs once for each row, with memos of its own. The clipboard
// and the application's palette are shared by all of them, so a test sets the clipboard before it
// relies on it and puts the palette back.
class MemoEditTest : public QObject {
    Q_OBJECT

private slots:
    void appendLine_data();
    void appendLine();
    void textFollowsEdits();
    void textFollowsRandomEdits();
    void settingTextReportsNoEdit();
    void editingKeys_data();
    void editingKeys();
    void tabMovesTheFocus();
    void navigation_data();
    void navigation();
    void mouseSelects();
    void wordDragFollowsTheViewAsItScrolls();
    void undoRedo_data();
    void undoRedo();
    void inputMethod();
    void editMenu_data();
    void editMenu();
    void editMenuWorks();
    void scrollsThroughLongText_data();
    void scrollsThroughLongText();
    void wheelOnTheBarScrolls();
    void longParagraphStepsEvenly();
    void longEntryWrapsEvenly();
    void dropGoesWhereLetGo();
    void findNext_data();
    void findNext();
    void findStepsThroughOccurrences();
    void typedCharacter_data();
    void typedCharacter();
    // One table serves typing into a memo, typing into a plain field and composing into both, so
    // the ways in are held to the same result.
    void typedIntoField_data() { typedCharacter_data(); }
    void typedIntoField();
    void composedCharacter_data() { typedCharacter_data(); }
    void composedCharacter();
    void pastedText();
    void noNulAndNoBreakComesIn_data();
    void noNulAndNoBreakComesIn();
    void fieldKeepsTheNulItWasGiven();
    void fullMemoRefusesMore_data();
    void fullMemoRefusesMore();
    void colourValuesHeldExactly_data();
    void colourValuesHeldExactly();
    void systemColourFollowsScheme();
    void pointSizeKeepsFace();
    void designLook_data();
    void designLook();
};

void MemoEditTest::appendLine_data()
{
    // The rows pin down one rule: the line starts on a line of its own, and the text afterwards
    // ends in a break only if it was empty or ended in one before. So "abc" gains a break in front
    // and none behind, while "abc\n" gains one behind and none in front.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("after");

    QTest::newRow("empty memo") << "" << QStringList{"06.00"} << "06.00\n";
    QTest::newRow("no break at end") << "abc" << QStringList{"phrase"} << "abc\nphrase";
    QTest::newRow("break at end") << "abc\n" << QStringList{"phrase"} << "abc\nphrase\n";
    // An empty line on an empty memo still leaves a break, so it counts as an edit and is not
    // skipped.
    QTest::newRow("empty text on empty memo") << "" << QStringList{""} << "\n";
    QTest::newRow("empty text after a line") << "abc" << QStringList{""} << "abc\n";
    QTest::newRow("jotter's empty line") << "\n" << QStringList{"x"} << "\nx\n";
    // The second append meets the break left by the first, so the two stand on neighbouring lines
    // with no empty one between.
    QTest::newRow("date stamp and day name") << "persmemo\n"
                                             << QStringList{"05/03/2010", "Friday"} << "persmemo\n05/03/2010\nFriday\n";
    QTest::newRow("two lines onto open text") << "abc" << QStringList{"x", "y"} << "abc\nx\ny";
}

void MemoEditTest::appendLine()
{
    QFETCH(QString, before);
    QFETCH(QStringList, lines);
    QFETCH(QString, after);

    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.setMemoText(before);
    // The caret starts at the top, so a text put in at the caret, or a caret left where it was,
    // would fail the checks below.
    memo.setCaretPosition(0);
    for (const QString &line : lines)
        memo.appendLine(line);
    QCOMPARE(memo.memoText(), after);
    // The caret stands directly behind what went in: at the very end.
    QCOMPARE(memo.caretPosition(), after.size());
    QVERIFY(!memo.hasSelection());
}

void MemoEditTest::findNext_data()
{
    QTest::addColumn<QString>("text");
    // Anchor and caret are given apart so that a selection can be made backwards. The search sets
    // out from the later end of the selection in either case. When nothing is found, start and end
    // are simply the selection as it was.
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    QTest::newRow("from the start") << "abcabc" << 0 << 0 << "abc" << true << 0 << 3;
    QTest::newRow("caret at the end") << "abc" << 3 << 3 << "abc" << false << 3 << 3;
    QTest::newRow("letter case counts") << "abc" << 0 << 0 << "Abc" << false << 0 << 0;
    QTest::newRow("empty never matches") << "abc" << 0 << 0 << "" << false << 0 << 0;
    QTest::newRow("no wrap to the top") << "abc xyz" << 4 << 4 << "abc" << false << 4 << 4;
    // The search goes on behind the selected text: with [0, 2) selected in "aaaa" the next match
    // is 2 to 4, not the overlapping one at 1.
    QTest::newRow("behind the selection") << "aaaa" << 0 << 2 << "aa" << true << 2 << 4;
    QTest::newRow("selection made backwards") << "aaaa" << 2 << 0 << "aa" << true << 2 << 4;
    // The second "ab" begins at 2, inside the selection [0, 3), so it does not count although it
    // ends behind it.
    QTest::newRow("not inside the selection") << "abab" << 0 << 3 << "ab" << false << 0 << 3;
    QTest::newRow("on a later line") << "one\ntwo\nthree" << 0 << 0 << "two" << true << 4 << 7;
    QTest::newRow("across a line break") << "ab\ncd" << 0 << 0 << "b\nc" << true << 1 << 4;
    // The unaccented word at 0 is passed over: letters match by their codes alone, with no folding
    // of accents.
    QTest::newRow("exact codes") << "cafe caf\u00E9" << 0 << 0 << "caf\u00E9" << true << 5 << 9;
}

void MemoEditTest::findNext()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, wanted);
    QFETCH(bool, found);
    QFETCH(int, start);
    QFETCH(int, end);

    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.setMemoText(text);
    memo.setSelection(anchor, position);
    QCOMPARE(memo.findNext(wanted), found);
    QCOMPARE(selection(memo), qMakePair(qsizetype(start), qsizetype(end)));
    // The caret stands behind the match, at the end from which the next search sets out.
    if (found) QCOMPARE(memo.caretPosition(), end);
}

void MemoEditTest::findStepsThroughOccurrences()
{
    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    // The view is far too low for 200 lines, so the matches at the end of the text lie out of
    // sight until the search scrolls.
    memo.resize(200, 100);
    memo.show();
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    memo.setMemoText(text + QStringLiteral("abc\nabc"));
    QVERIFY(memo.findNext(QStringLiteral("abc")));
    const qsizetype first = memo.selectionStart();
    // The match far down is scrolled into view.
    QVERIFY(memo.verticalScrollBar()->value() > 0);
    QVERIFY(memo.findNext(QStringLiteral("abc")));
    // The second match begins three letters and a break further on.
    QCOMPARE(memo.selectionStart(), first + 4);
    // With no match left the call fails and the last one stays selected; it neither wraps round to
    // the first nor clears the selection.
    QVERIFY(!memo.findNext(QStringLiteral("abc")));
    QCOMPARE(memo.selectionStart(), first + 4);
    QCOMPARE(memo.selectedText(), QStringLiteral("abc"));
}

void MemoEditTest::typedCharacter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("held");

    QTest::newRow("outside the code page") << "\u0151"
                                           << "?";
    QTest::newRow("Latin-1 letter") << "\u00E9"
                                    << "\u00E9";
    QTest::newRow("euro sign of the code page") << "\u20AC"
                                                << "\u20AC";
    // The euro sign above stays itself, but the control code U+0080 is not a character of the code
    // page and is replaced.
    QTest::newRow("C1 control the code page lacks") << "\u0080"
                                                    << "?";
    // An emoji is two UTF-16 units. It has to come out as one question mark, so replacing unit by
    // unit would fail here.
    QTest::newRow("beyond the basic plane: one") << "\U0001F600"
                                                 << "?";
    QTest::newRow("plain ASCII") << "a"
                                 << "a";
    // A NUL is dropped without a question mark in its place. It is built from a QChar, as a C
    // string literal would end at it.
    QTest::newRow("NUL") << QString(QChar(0)) << "";
}

void MemoEditTest::typedCharacter()
{
    QFETCH(QString, typed);
    QFETCH(QString, held);

    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.show();
    // The x travels in the same key event, so the NUL row also shows that the rest of the text is
    // kept when one character is dropped.
    typeText(&memo, QStringLiteral("x") + typed);
    QCOMPARE(memo.memoText(), QStringLiteral("x") + held);
}

void MemoEditTest::typedIntoField()
{
    QFETCH(QString, typed);
    QFETCH(QString, held);

    QLineEdit field;
    // A plain line edit follows the memo's rules for characters only after this call.
    keepToCodePage(&field);
    field.show();
    typeText(&field, QStringLiteral("x") + typed);
    // The second key event shows where the caret was left. With an emoji the field has to read
    // "x?y"; a caret counted in the two units that were typed would not fit the one that is held.
    typeText(&field, QStringLiteral("y"));
    QCOMPARE(field.text(), QStringLiteral("x") + held + QStringLiteral("y"));
}

void MemoEditTest::composedCharacter()
{
    QFETCH(QString, typed);
    QFETCH(QString, held);

    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    QLineEdit field;
    keepToCodePage(&field);
    memo.show();
    field.show();
    commitText(&memo, typed);
    commitText(&field, typed);
    QCOMPARE(memo.memoText(), held);
    QCOMPARE(field.text(), held);
}

void MemoEditTest::pastedText()
{
    // The pair \r\n becomes one line break, but the line separator U+2028 is merely a character
    // outside the code page and becomes a question mark. Nine characters are kept from the eleven
    // UTF-16 units copied.
    const QString copied = QStringLiteral("a\u0151b\u20ACc\r\nd\u2028e\U0001F600");
    const QString kept = QStringLiteral("a?b\u20ACc\nd?e?");
    QGuiApplication::clipboard()->setText(copied);

    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.show();
    QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(memo.memoText(), kept);

    // The field gets a copy without breaks, since a line edit holds one line; what becomes of
    // breaks there is tested separately.
    QGuiApplication::clipboard()->setText(QStringLiteral("a\u0151b\u20ACc\U0001F600"));
    QLineEdit field;
    keepToCodePage(&field);
    field.show();
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field.text(), QStringLiteral("a?b\u20ACc?"));
}

void MemoEditTest::noNulAndNoBreakComesIn_data()
{
    QTest::addColumn<bool>("drop");
    QTest::addColumn<QString>("brought");
    QTest::addColumn<QString>("inMemo");
    QTest::addColumn<QString>("inField");
    // Joined in as a string of length one, because a NUL written inside a literal would cut the
    // text short.
    const QString nul(QChar(0));
    for (const bool drop : {false, true}) {
        const char *way = drop ? "dropped" : "pasted";
        QTest::addRow("%s NUL", way) << drop << "A" + nul + "B"
                                     << "AB"
                                     << "AB";
        // Each of the three kinds of break becomes \n in the memo and one blank in the field. The
        // pair \r\n counts once, so no double blank appears.
        QTest::addRow("%s lines", way) << drop << "first part\nsecond part\r\nthird\rend"
                                       << "first part\nsecond part\nthird\nend"
                                       << "first part second part third end";
        QTest::addRow("%s emoji", way) << drop << "x\U0001F600y"
                                       << "x?y"
                                       << "x?y";
        // There are three breaks here: \r\n, \n and \r. The NUL between the last two vanishes
        // without joining or adding one, so three line breaks or three blanks are left.
        QTest::addRow("%s breaks only", way) << drop << "\r\n\n" + nul + "\r"
                                             << "\n\n\n"
                                             << "   ";
    }
}

void MemoEditTest::noNulAndNoBreakComesIn()
{
    QFETCH(bool, drop);
    QFETCH(QString, brought);
    QFETCH(QString, inMemo);
    QFETCH(QString, inField);

    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    QLineEdit field;
    keepToCodePage(&field);
    memo.show();
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    if (drop) {
        // The memo takes drops on its viewport, the child that covers the text; the line edit
        // takes them itself.
        dropText(memo.viewport(), brought);
        dropText(&field, brought);
    } else {
        QGuiApplication::clipboard()->setText(brought);
        QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(memo.memoText(), inMemo);
    QCOMPARE(field.text(), inField);
}

// A NUL the store held came in by program and is no user's input: editing around it keeps it.

void MemoEditTest::fieldKeepsTheNulItWasGiven()
{
    // Three UTF-16 units: a, NUL, b. The string is put together in pieces so that the NUL is
    // really inside it.
    const QString stored = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    QLineEdit field;
    keepToCodePage(&field);
    field.show();
    // Text set by program passes unchanged, unlike the paste further down.
    field.setText(stored);
    QCOMPARE(field.text(), stored);
    field.setCursorPosition(1);
    typeText(&field, QStringLiteral("x"));
    QTest::keyClick(&field, Qt::Key_End);
    // This paste holds a break and a NUL of its own. The break becomes the blank at the end and
    // the NUL is dropped, while the stored one in the middle stays.
    QGuiApplication::clipboard()->setText(QStringLiteral("\n") + QChar(0));
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field.text(), QStringLiteral("ax") + QChar(0) + QStringLiteral("b "));
}

// A memo never holds more than its capacity, so the store reads back whatever it wrote.

void MemoEditTest::fullMemoRefusesMore_data()
{
    // Refusal is tested for every way in. With the last character selected, one goes as one comes,
    // so the length stays at 10 and the edit has to be let through.
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("overSelection");
    QTest::addColumn<QString>("after");
    for (const char *way : {"type", "enter", "compose", "paste", "drop"})
        QTest::addRow("%s, refused", way) << QString::fromLatin1(way) << false << "0123456789";
    QTest::newRow("type over a selection") << "type" << true << "012345678x";
    QTest::newRow("enter over a selection") << "enter" << true << "012345678\n";
    QTest::newRow("compose over a selection") << "compose" << true << "012345678x";
    QTest::newRow("paste over a selection") << "paste" << true << "012345678x";
}

void MemoEditTest::fullMemoRefusesMore()
{
    QFETCH(QString, way);
    QFETCH(bool, overSelection);
    QFETCH(QString, after);

    MemoEdit memo(QStringLiteral("persmemo"), nullptr, 10);
    memo.setMemoText(QStringLiteral("0123456789"));
    memo.show();
    QSignalSpy refused(&memo, &MemoEdit::refused);
    // Either the caret alone at the end of the full text, or the character at 9 selected.
    memo.setSelection(overSelection ? 9 : 10, 10);
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    if (way == "type") typeText(&memo, QStringLiteral("x"));
    if (way == "enter") QTest::keyClick(&memo, Qt::Key_Return);
    if (way == "compose") commitText(&memo, QStringLiteral("x"));
    if (way == "paste") QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
    if (way == "drop") dropText(memo.viewport(), QStringLiteral("x"));
    QCOMPARE(memo.memoText(), after);
    // A refusal is reported exactly once, and an edit that fits is not reported as one.
    QCOMPARE(refused.count(), overSelection ? 0 : 1);
    // Deleting makes room again.
    QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
    // Works after every row, since each leaves ten characters: Backspace makes it nine and the y
    // ten again. In the Enter row it is the new line break that goes.
    QTest::keyClick(&memo, Qt::Key_Backspace);
    typeText(&memo, QStringLiteral("y"));
    QCOMPARE(memo.memoText().size(), 10);
    QVERIFY(memo.memoText().endsWith(QLatin1Char('y')));

    MemoEdit nearlyFull(QStringLiteral("busmemo"), nullptr, 10);
    // Eight characters: appending "8" adds a break and the digit, exactly filling the ten. Even an
    // empty line then needs an eleventh character, so the call throws and leaves the text as it
    // was.
    nearlyFull.setMemoText(QStringLiteral("01234567"));
    nearlyFull.appendLine(QStringLiteral("8"));
    QVERIFY_THROWS_EXCEPTION(DiaryError, nearlyFull.appendLine(QString()));
    QCOMPARE(nearlyFull.memoText(), QStringLiteral("01234567\n8"));
}

void MemoEditTest::colourValuesHeldExactly_data()
{
    QTest::addColumn<int>("value");
    // System colours and plain colours travel as the same kind of number, and both kinds have to
    // come back unaltered.
    QTest::newRow("window colour") << int(SystemColour::Window);
    QTest::newRow("button face") << int(SystemColour::BtnFace);
    QTest::newRow("plain navy") << int(plainColour(0, 0, 128));
}

void MemoEditTest::colourValuesHeldExactly()
{
    QFETCH(int, value);

    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.setBackgroundColour(value);
    memo.setTextColour(value);
    QCOMPARE(memo.backgroundColour(), value);
    QCOMPARE(memo.textColour(), value);
    // The memo hands back the number it was given, while its palette holds the colour that number
    // stands for under the application's present palette. A system colour read back as a plain one
    // would no longer follow the scheme.
    const QColor shown = resolveColour(value, QApplication::palette(&memo));
    QCOMPARE(memo.palette().color(QPalette::Base), shown);
    QCOMPARE(memo.palette().color(QPalette::Text), shown);
}

void MemoEditTest::systemColourFollowsScheme()
{
    // The application's palette is shared by all tests. It is put back before the first QCOMPARE,
    // because a failing comparison returns at once and would leave the changed scheme to the tests
    // that follow.
    const QPalette original = QApplication::palette();
    QWidget page;
    MemoEdit memo(QStringLiteral("persmemo"), &page);
    // Only the text gets a colour of its own; the background stays a system colour, so one memo
    // shows both behaviours.
    memo.setTextColour(plainColour(255, 0, 0));

    QPalette scheme = original;
    scheme.setColor(QPalette::Base, QColor(10, 20, 30));
    QApplication::setPalette(scheme);
    // The colours are copied while the changed scheme is in force, as putting the palette back
    // changes the memo's again.
    const QColor base = memo.palette().color(QPalette::Base);
    const QColor text = memo.palette().color(QPalette::Text);
    QApplication::setPalette(original);

    QCOMPARE(base, QColor(10, 20, 30));
    QCOMPARE(text, QColor(255, 0, 0));
    QCOMPARE(memo.backgroundColour(), SystemColour::Window);
}

void MemoEditTest::pointSizeKeepsFace()
{
    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    // The family is taken before the size changes: setting the size must leave family and weight
    // alone.
    const QString face = memo.font().family();
    memo.setPointSize(20);
    QCOMPARE(memo.pointSize(), 20);
    QCOMPARE(memo.font().family(), face);
    QCOMPARE(memo.font().weight(), QFont::Black);
}

void MemoEditTest::designLook_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("background");
    QTest::addColumn<int>("text");
    QTest::addColumn<Qt::ScrollBarPolicy>("vertical");

    QTest::newRow("persmemo") << "persmemo" << int(SystemColour::Window) << int(SystemColour::WindowText)
                              << Qt::ScrollBarAlwaysOn;
    QTest::newRow("busmemo") << "busmemo" << int(SystemColour::Window) << int(SystemColour::WindowText)
                             << Qt::ScrollBarAlwaysOn;
    // The look hangs on the name given to the constructor: this one has fixed white and black in
    // place of system colours, and no vertical bar.
    QTest::newRow("jot") << "jot" << int(plainColour(255, 255, 255)) << int(plainColour(0, 0, 0))
                         << Qt::ScrollBarAlwaysOff;
}

void MemoEditTest::designLook()
{
    QFETCH(QString, name);
    QFETCH(int, background);
    QFETCH(int, text);
    QFETCH(Qt::ScrollBarPolicy, vertical);

    MemoEdit memo(name, nullptr);
    QCOMPARE(memo.objectName(), name);
    QCOMPARE(memo.backgroundColour(), background);
    QCOMPARE(memo.textColour(), text);
    QCOMPARE(memo.verticalScrollBarPolicy(), vertical);
    QCOMPARE(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo.focusPolicy(), Qt::StrongFocus);
    QVERIFY(memo.testAttribute(Qt::WA_InputMethodEnabled));
    // The size is held in pixels, so it does not change with the screen's resolution.
    QCOMPARE(memo.font().pixelSize(), 19);
    QCOMPARE(memo.font().families(), layoutFont(QStringLiteral("Arial Black"), 19).families());
}

void MemoEditTest::settingTextReportsNoEdit()
{
    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    // Watches from the start, so that text set while the memo is hidden, shown and hidden again is
    // all covered by the one count further down.
    QSignalSpy edits(&memo, &MemoEdit::memoEdited);
    memo.setMemoText(QStringLiteral("hidden\ntext"));
    memo.show();
    QCOMPARE(memo.memoText(), QStringLiteral("hidden\ntext"));
    memo.setMemoText(QStringLiteral("shown"));
    QCOMPARE(memo.memoText(), QStringLiteral("shown"));
    memo.hide();
    memo.setMemoText(QString());
    memo.show();
    QCOMPARE(edits.count(), 0);
    QVERIFY(memo.memoText().isEmpty());
    memo.appendLine(QStringLiteral("x"));
    QCOMPARE(edits.count(), 1);
    // A report gives position, number of characters removed and text added. The break that
    // appendLine() puts in belongs to the same edit as the line and does not come as a second one.
    QCOMPARE(edits.at(0), (QVariantList{qsizetype(0), qsizetype(0), QStringLiteral("x\n")}));
}

void MemoEditTest::textFollowsEdits()
{
    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.setMemoText(QString());
    memo.show();
    EditReplay replay(memo);
    // Each step is reported as an edit, and the texts agree after it.
    const auto step = [&](auto action) {
        // Remembers the count so that an action which silently did nothing fails, even though the
        // texts would still agree.
        const int before = replay.edits;
        action();
        return replay.edits > before && replay.agrees();
    };

    QVERIFY2(step([&] { commitText(&memo, QStringLiteral("a")); }), "first character");
    // The no-break space has to arrive as itself: one turned into a plain blank in only one of the
    // two texts would part them.
    QVERIFY2(step([&] { typeText(&memo, QStringLiteral("bc\u00A0d")); }), "typing");
    QVERIFY2(step([&] { QTest::keyClick(&memo, Qt::Key_Return); }), "enter");
    QVERIFY2(step([&] { memo.appendLine(QStringLiteral("05/03/2010")); }), "append line");
    QVERIFY2(step([&] { memo.appendLine(QStringLiteral("Friday")); }), "append onto a break");
    QVERIFY2(step([&] {
                 memo.setCaretPosition(5);
                 QTest::keyClick(&memo, Qt::Key_Backspace);
             }),
             "backspace over a break");
    QVERIFY2(step([&] {
                 QGuiApplication::clipboard()->setText(QStringLiteral("x\ny\r\nz"));
                 // The selection covers seven characters, and the text pasted over it has breaks
                 // of both kinds, so removal, insertion and the changing of breaks all fall into
                 // one action.
                 memo.setSelection(1, 8);
                 QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
             }),
             "paste over a selection");
    QVERIFY2(step([&] { commitText(&memo, QStringLiteral("\u00E9")); }), "composed character");
    QVERIFY2(step([&] {
                 QInputMethodEvent event;
                 // The commit replaces one character, starting one before the caret: the é just
                 // composed goes and two letters come. The report has to count the removed
                 // character as well.
                 event.setCommitString(QStringLiteral("\u00FC\u00FC"), -1, 1);
                 QApplication::sendEvent(&memo, &event);
             }),
             "composition replacing the last character");
    QVERIFY2(step([&] { memo.undo(); }), "undo");
    QVERIFY2(step([&] { memo.redo(); }), "redo");
    QVERIFY2(step([&] {
                 memo.setCaretPosition(1);
                 QTest::keyClick(&memo, Qt::Key_Delete);
             }),
             "delete forwards");
    QVERIFY2(step([&] {
                 QTest::keyClick(&memo, Qt::Key_A, Qt::ControlModifier);
                 QTest::keyClick(&memo, Qt::Key_Delete);
             }),
             "select all and delete");
    QVERIFY(memo.memoText().isEmpty());
    QVERIFY2(step([&] { memo.undo(); }), "undo of the whole");
    // The appended line follows an undo, so text and line positions brought back from the history
    // are edited further, not only compared.
    QVERIFY2(step([&] { memo.appendLine(QString()); }), "append line after undo");
    QVERIFY2(step([&] { dropText(memo.viewport(), QStringLiteral("dropped\n")); }), "drop");
    QVERIFY2(step([&] {
                 memo.setSelection(0, 3);
                 QTest::keyClick(&memo, Qt::Key_X, Qt::ControlModifier);
             }),
             "cut");
}

void MemoEditTest::textFollowsRandomEdits()
{
    MemoEdit memo(QStringLiteral("busmemo"), nullptr);
    // Narrow, so that the 300-letter word wraps over many lines and edits fall within wrapped
    // lines as well as at breaks.
    memo.resize(160, 120);
    memo.setMemoText(QStringLiteral("one\ntwo\n\nthree"));
    memo.show();
    EditReplay replay(memo);
    // A fixed seed gives the same sequence in each run, so the edit number in a failure message
    // leads back to the same step.
    QRandomGenerator random(20261221);
    static const QString pieces[] = {QStringLiteral("a"),      QStringLiteral("\n"),
                                     QStringLiteral("word "),  QStringLiteral("\u00A0\u20AC"),
                                     QStringLiteral("x\ny\n"), QString(300, QLatin1Char('w'))};
    for (int i = 0; i < 400; ++i) {
        const int length = int(memo.memoText().size());
        // The upper bound of bounded() is left out, so length + 1 allows every position from 0 to
        // the very end, and works for an empty text.
        const int anchor = int(random.bounded(length + 1));
        const int position = int(random.bounded(length + 1));
        const QString &piece = pieces[random.bounded(int(std::size(pieces)))];
        switch (random.bounded(7)) {
        case 0:
            // The range is passed in text order, while the selections in the other cases may run
            // either way.
            memo.replaceRange(qMin(anchor, position), qMax(anchor, position), piece);
            break;
        case 1:
            memo.setSelection(anchor, position);
            // A lone break is typed as b, since Enter has a case of its own below. Longer pieces
            // are cut to three characters.
            typeText(&memo, piece.left(1) == QStringLiteral("\n") ? QStringLiteral("b") : piece.left(3));
            break;
        case 2:
            memo.setSelection(anchor, position);
            QTest::keyClick(&memo, random.bounded(2) ? Qt::Key_Backspace : Qt::Key_Delete);
            break;
        case 3:
            // May find nothing to take back; the replay has to agree all the same.
            memo.undo();
            break;
        case 4:
            memo.redo();
            break;
        case 5:
            memo.setCaretPosition(position);
            QTest::keyClick(&memo, Qt::Key_Return);
            break;
        default:
            memo.appendLine(piece);
            break;
        }
        // Compared after every step, so a failure names the edit that parted the texts and not a
        // later one.
        if (!replay.agrees()) QFAIL(qPrintable(QStringLiteral("after edit %1").arg(i)));
    }
    // Many turns may change nothing, such as Backspace at the start. This makes sure that the run
    // as a whole really edited the text.
    QVERIFY(replay.edits > 300);
    // Undoing everything comes back to the text the memo was given.
    while (memo.canUndo())
        memo.undo();
    // The text set at the start is the floor of the history: setMemoText() is no step that could
    // be undone. The undos were reported as edits too, so the replay has followed them all the way
    // back.
    QCOMPARE(memo.memoText(), QStringLiteral("one\ntwo\n\nthree"));
    QVERIFY(replay.agrees());
}

// Keys that change the text, from a text with the selection anchor..caret.
void MemoEditTest::editingKeys_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caretAfter");

    // The emoji takes positions 1 and 2, so b stands at 3. It stays as it is because the text is
    // set by program and not typed.
    const QString pair = QStringLiteral("a\U0001F600b");
    QTest::newRow("backspace") << "abc" << 2 << 2 << QKeyCombination(Qt::Key_Backspace) << "ac" << 1;
    QTest::newRow("backspace at the start") << "abc" << 0 << 0 << QKeyCombination(Qt::Key_Backspace) << "abc" << 0;
    QTest::newRow("backspace joins lines") << "ab\ncd" << 3 << 3 << QKeyCombination(Qt::Key_Backspace) << "abcd" << 2;
    // Anchor 4 and caret 1: the selection runs backwards, and the caret has to end at its start
    // whichever end it was on.
    QTest::newRow("backspace over a selection")
        << "abcdef" << 4 << 1 << QKeyCombination(Qt::Key_Backspace) << "aef" << 1;
    // One key removes both halves; taking only the second would leave half a character at 1.
    QTest::newRow("backspace behind a surrogate pair")
        << pair << 3 << 3 << QKeyCombination(Qt::Key_Backspace) << "ab" << 1;
    QTest::newRow("delete") << "abc" << 1 << 1 << QKeyCombination(Qt::Key_Delete) << "ac" << 1;
    QTest::newRow("delete at the end") << "abc" << 3 << 3 << QKeyCombination(Qt::Key_Delete) << "abc" << 3;
    QTest::newRow("delete joins lines") << "ab\ncd" << 2 << 2 << QKeyCombination(Qt::Key_Delete) << "abcd" << 2;
    QTest::newRow("delete over a selection") << "abcdef" << 1 << 4 << QKeyCombination(Qt::Key_Delete) << "aef" << 1;
    QTest::newRow("delete before a surrogate pair") << pair << 1 << 1 << QKeyCombination(Qt::Key_Delete) << "ab" << 1;
    // The two directions treat the blank differently: backwards only "two" goes and the blank
    // stays, forwards "one" goes together with the blank behind it.
    QTest::newRow("ctrl+backspace, a word")
        << "one two" << 7 << 7 << QKeyCombination(Qt::ControlModifier, Qt::Key_Backspace) << "one " << 4;
    QTest::newRow("ctrl+delete, a word") << "one two" << 0 << 0 << QKeyCombination(Qt::ControlModifier, Qt::Key_Delete)
                                         << "two" << 0;
    QTest::newRow("enter") << "ab" << 1 << 1 << QKeyCombination(Qt::Key_Return) << "a\nb" << 2;
    QTest::newRow("keypad enter") << "ab" << 1 << 1 << QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter) << "a\nb"
                                  << 2;
    QTest::newRow("shift+enter, a line break too")
        << "ab" << 1 << 1 << QKeyCombination(Qt::ShiftModifier, Qt::Key_Return) << "a\nb" << 2;
    QTest::newRow("enter over a selection") << "abc" << 0 << 2 << QKeyCombination(Qt::Key_Return) << "\nc" << 1;
    QTest::newRow("letter over a selection") << "abc" << 0 << 2 << QKeyCombination(Qt::Key_X) << "xc" << 1;
    QTest::newRow("ctrl+tab types nothing")
        << "ab" << 1 << 1 << QKeyCombination(Qt::ControlModifier, Qt::Key_Tab) << "ab" << 1;
    QTest::newRow("escape types nothing") << "ab" << 1 << 1 << QKeyCombination(Qt::Key_Escape) << "ab" << 1;
}

void MemoEditTest::editingKeys()
{
    QFETCH(QString, before);
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(QKeyCombination, key);
    QFETCH(QString, after);
    QFETCH(int, caretAfter);

    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.setMemoText(before);
    memo.show();
    EditReplay replay(memo);
    memo.setSelection(anchor, caret);
    // Tab and Escape carry the control character a keyboard would send with them, so the memo has
    // to refuse it. Sent without a text, those rows would pass whatever the memo did.
    const QString typed = key.key() == Qt::Key_X        ? QStringLiteral("x")
                          : key.key() == Qt::Key_Tab    ? QStringLiteral("\t")
                          : key.key() == Qt::Key_Escape ? QStringLiteral("\x1b")
                                                        : QString();
    QTest::sendKeyEvent(QTest::Click, &memo, key.key(), typed, key.keyboardModifiers());
    QCOMPARE(memo.memoText(), after);
    QCOMPARE(memo.caretPosition(), caretAfter);
    QVERIFY(!memo.hasSelection());
    // Holds for the rows that change nothing as well: an edit reported without a change of text
    // would show up here.
    QVERIFY(replay.agrees());
}

// Tab and Shift+Tab move the focus on and are never typed.
void MemoEditTest::tabMovesTheFocus()
{
    QWidget window;
    // The window owns both children. Tab order follows their creation, so the memo has to be made
    // before the field.
    auto *memo = new MemoEdit(QStringLiteral("persmemo"), &window);
    auto *next = new QLineEdit(&window);
    next->move(0, 200);
    memo->setMemoText(QStringLiteral("ab"));
    window.show();
    // Keyboard focus can be given and asked for only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
    // Qt delivers Shift+Tab as Key_Backtab, not as Key_Tab with a modifier.
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), memo);
    QCOMPARE(memo->memoText(), QStringLiteral("ab"));
}

namespace {

// Words of one length on a memo a few words wide: every wrapped line holds the same words at the same
// places, so a column found on one line is found on the next.
struct WrappedMemo {
    WrappedMemo() : memo(QStringLiteral("persmemo"), nullptr)
    {
        QString text;
        for (int i = 0; i < 60; ++i)
            text += QStringLiteral("word ");
        // Sixty words of five characters make 300, so the first break is at 300 and the second
        // paragraph begins at 301.
        text += QStringLiteral("\nnext paragraph\n\nlast");
        memo.resize(200, 150);
        memo.setMemoText(text);
        memo.show();
        // Measured and not assumed, as the number of words on a line depends on the font at hand.
        // The size has to be set before this.
        firstLineEnd = memo.lineAround(0).second;
        // The end position still belongs to the first line, so the question is put one further on
        // to reach the second.
        secondLineStart = memo.lineAround(firstLineEnd + 1).first;
    }
    MemoEdit memo;
    qsizetype firstLineEnd = 0;
    qsizetype secondLineStart = 0;
};

} // namespace

void MemoEditTest::navigation_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<QString>("caret");
    QTest::addColumn<QString>("anchor");

    using Keys = QList<QKeyCombination>;
    const auto shift = [](Qt::Key key) { return QKeyCombination(Qt::ShiftModifier, key); };
    const auto ctrl = [](Qt::Key key) { return QKeyCombination(Qt::ControlModifier, key); };
    // Positions are named: "2" a number, "line end" the first wrapped line's end, "second" the second
    // line's start, "paragraph" where the second paragraph begins, "end" the end of the text.
    QTest::newRow("right") << "0" << Keys{Qt::Key_Right, Qt::Key_Right} << "2"
                           << "2";
    QTest::newRow("left at the start") << "0" << Keys{Qt::Key_Left} << "0"
                                       << "0";
    QTest::newRow("end of a wrapped line") << "1" << Keys{Qt::Key_End} << "line end"
                                           << "line end";
    QTest::newRow("home of the second line") << "second+2" << Keys{Qt::Key_Home} << "second"
                                             << "second";
    QTest::newRow("down keeps the column") << "2" << Keys{Qt::Key_Down} << "second+2"
                                           << "second+2";
    QTest::newRow("down and up again") << "2" << Keys{Qt::Key_Down, Qt::Key_Up} << "2"
                                       << "2";
    QTest::newRow("up on the first line") << "2" << Keys{Qt::Key_Up} << "2"
                                          << "2";
    QTest::newRow("shift+down selects a line") << "0" << Keys{shift(Qt::Key_Down)} << "second"
                                               << "0";
    QTest::newRow("ctrl+right, a word") << "0" << Keys{ctrl(Qt::Key_Right)} << "5"
                                        << "5";
    // From 7, inside the second word, the caret goes to that word's start at 5 and not to the word
    // before.
    QTest::newRow("ctrl+left from inside a word") << "7" << Keys{ctrl(Qt::Key_Left)} << "5"
                                                  << "5";
    QTest::newRow("ctrl+end") << "0" << Keys{ctrl(Qt::Key_End)} << "end"
                              << "end";
    QTest::newRow("ctrl+home") << "end" << Keys{ctrl(Qt::Key_Home)} << "0"
                               << "0";
    QTest::newRow("ctrl+shift+home selects back")
        << "7" << Keys{QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Home)} << "0"
        << "7";
    QTest::newRow("right over a line break") << "paragraph-1" << Keys{Qt::Key_Right} << "paragraph"
                                             << "paragraph";
    // The selection is 2 to 4 with the caret at 4. Left puts the caret at 2, the start of the
    // selection, and not one back from where it stood, at 3.
    QTest::newRow("left closes a selection at its start")
        << "2" << Keys{shift(Qt::Key_Right), shift(Qt::Key_Right), Qt::Key_Left} << "2"
        << "2";
    // The mirror case: the selection is 3 to 4 with the caret at 3, and Right goes to its end at
    // 4.
    QTest::newRow("right closes a selection at its end") << "4" << Keys{shift(Qt::Key_Left), Qt::Key_Right} << "4"
                                                         << "4";
    QTest::newRow("page down goes further than down") << "0" << Keys{Qt::Key_PageDown} << ">second"
                                                      << ">second";
    QTest::newRow("page down and up again") << "2" << Keys{Qt::Key_PageDown, Qt::Key_PageUp} << "2"
                                            << "2";
}

void MemoEditTest::navigation()
{
    QFETCH(QString, start);
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(QString, caret);
    QFETCH(QString, anchor);

    WrappedMemo w;
    // The rows need at least two wrapped lines; with a font so narrow or a view so wide that
    // nothing wrapped, they would say nothing.
    QVERIFY2(w.firstLineEnd > 0 && w.firstLineEnd < 60, "the first paragraph wraps");
    const qsizetype paragraph = w.memo.memoText().indexOf(u'\n') + 1;
    const auto place = [&](const QString &name) -> qsizetype {
        if (name == "line end") return w.firstLineEnd;
        // The name has six letters, so mid(7) skips the plus sign: "second+2" gives 2, and plain
        // "second" gives an empty string, which toInt() turns into 0.
        if (name.startsWith("second")) return w.secondLineStart + name.mid(7).toInt();
        // Here mid(9) keeps the sign, so "paragraph-1" gives -1: the position of the break itself.
        if (name.startsWith("paragraph")) return paragraph + name.mid(9).toInt();
        if (name == "end") return w.memo.memoText().size();
        return name.toInt();
    };
    w.memo.setCaretPosition(place(start));
    for (const QKeyCombination key : keys)
        QTest::keyClick(&w.memo, key.key(), key.keyboardModifiers());
    if (caret.startsWith('>')) {
        // How far a page goes depends on the font, so these rows ask only that the caret passed
        // the second line and that the view scrolled with it.
        QVERIFY(w.memo.caretPosition() > place(caret.mid(1)));
        QVERIFY(w.memo.firstVisiblePosition() > 0);
    } else {
        QCOMPARE(w.memo.caretPosition(), place(caret));
        QCOMPARE(w.memo.anchorPosition(), place(anchor));
    }
}

// The mouse: a click puts the caret, a drag or a shift-click selects, a double-click takes a word and
// a third click the paragraph.
void MemoEditTest::mouseSelects()
{
    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.resize(300, 200);
    memo.setMemoText(QStringLiteral("alpha beta gamma\nsecond line"));
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    // Mouse positions and character rectangles are both in the viewport's coordinates, so the
    // events go there and not to the memo.
    QWidget *view = memo.viewport();
    // Just inside a character's left edge is the position before it.
    const auto before = [&](qsizetype position) {
        const QRect rect = memo.characterRect(position);
        return QPoint(rect.left() + 1, rect.center().y());
    };
    // Position 7 lies within "beta", which runs from 6 to 10, and 19 within "second" on the next
    // line, which begins at 17.
    const QPoint beta = before(7);
    const QPoint second = before(19);
    QCOMPARE(memo.positionAt(beta), 7);

    QTest::mouseClick(view, Qt::LeftButton, {}, beta);
    QCOMPARE(memo.caretPosition(), 7);
    QVERIFY(!memo.hasSelection());
    // Shift extends from the caret set by the click before, so the selection runs from 7 across
    // the break to 19.
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, second);
    QCOMPARE(selection(memo), qMakePair(qsizetype(7), qsizetype(19)));

    QTest::mousePress(view, Qt::LeftButton, {}, before(1));
    QTest::mouseMove(view, beta);
    // A move that names the left button as held is sent as well, so the drag does not rest on
    // which buttons QTest::mouseMove() reports.
    QMouseEvent drag(QEvent::MouseMove, beta, view->mapToGlobal(beta), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(view, &drag);
    QTest::mouseRelease(view, Qt::LeftButton, {}, beta);
    QCOMPARE(selection(memo), qMakePair(qsizetype(1), qsizetype(7)));

    QTest::mouseDClick(view, Qt::LeftButton, {}, beta);
    QCOMPARE(memo.selectedText(), QStringLiteral("beta"));
    // Has to follow the double-click at once and at the same spot, since that is what makes it the
    // third click. The paragraph is taken together with its break.
    QTest::mouseClick(view, Qt::LeftButton, {}, beta);
    QCOMPARE(memo.selectedText(), QStringLiteral("alpha beta gamma\n"));
}

// A double-click and drag held below the view scrolls it, and still selects whole words.
void MemoEditTest::wordDragFollowsTheViewAsItScrolls()
{
    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.resize(300, 120);
    // Each line is 17 characters with its break, and there are far more of them than the view can
    // show, so a drag below it has somewhere to scroll.
    memo.setMemoText(QStringLiteral("alpha beta gamma\n").repeated(200));
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    QWidget *view = memo.viewport();
    const QPoint beta = memo.characterRect(8).center();
    const auto send = [view](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, held, {});
        QApplication::sendEvent(view, &event);
    };
    // Press, release, press and double-click, but no second release: the button stays down, so the
    // move that follows drags by words.
    send(QEvent::MouseButtonPress, beta, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, beta, Qt::NoButton);
    send(QEvent::MouseButtonPress, beta, Qt::LeftButton);
    send(QEvent::MouseButtonDblClick, beta, Qt::LeftButton);
    QCOMPARE(memo.selectedText(), QStringLiteral("beta"));
    // Below the view, over the middle of a word.
    const QPoint below(memo.characterRect(2).center().x(), view->height() + 10);
    // Sent once only. Everything the selection gains after it has to come from the memo scrolling
    // on by itself while the pointer rests.
    QMouseEvent move(QEvent::MouseMove, below, view->mapToGlobal(below), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(view, &move);
    const qsizetype firstEnd = memo.selectionEnd();
    // Waits, with the event loop running, until the selection has grown by more than three lines
    // of 17 characters.
    QTRY_VERIFY(memo.selectionEnd() > firstEnd + 3 * 17);

    const QString text = memo.memoText();
    const qsizetype end = memo.selectionEnd();
    // At a word's edge, not inside the word under the pointer.
    QVERIFY2(end == text.size() || text.at(end).isSpace() || text.at(end - 1).isSpace(),
             qPrintable(text.mid(end - 5, 10)));
    // The first word stays whole: the selection still begins at the b of the first "beta", however
    // far the drag has gone.
    QCOMPARE(memo.selectionStart(), 6);
    send(QEvent::MouseButtonRelease, below, Qt::NoButton);
}

// Undo takes back a run of typing or of deleting as one step, and an edit after a caret move alone.
void MemoEditTest::undoRedo_data()
{
    QTest::addColumn<QString>("actions");
    // Holds the text expected after each undo in turn, the last entry being the state in which
    // nothing is left to undo.
    QTest::addColumn<QStringList>("undone");

    // Letters are typed; < is Backspace, > Delete, { Left, | Enter.
    QTest::newRow("typing is one step") << "abc" << QStringList{""};
    QTest::newRow("enter parts the steps") << "ab|cd" << QStringList{"ab\n", "ab", ""};
    QTest::newRow("backspaces are one step") << "abcd<<<" << QStringList{"abcd", ""};
    // Three times Left puts the caret behind the a; two Deletes take b and c. One undo brings both
    // back, and the next takes the typed word.
    QTest::newRow("deletes are one step") << "abcd{{{>>" << QStringList{"abcd", ""};
    QTest::newRow("a caret move parts the steps") << "ab{x" << QStringList{"ab", ""};
    // Typing and deleting are runs of different kinds, so the change between them begins a new
    // step each time.
    QTest::newRow("typing after deleting") << "ab<c" << QStringList{"a", "ab", ""};
}

void MemoEditTest::undoRedo()
{
    QFETCH(QString, actions);
    QFETCH(QStringList, undone);

    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.show();
    QVERIFY(!memo.canUndo());
    for (const QChar action : actions) {
        if (action == u'<')
            QTest::keyClick(&memo, Qt::Key_Backspace);
        else if (action == u'>')
            QTest::keyClick(&memo, Qt::Key_Delete);
        else if (action == u'{')
            QTest::keyClick(&memo, Qt::Key_Left);
        else if (action == u'|')
            QTest::keyClick(&memo, Qt::Key_Return);
        else
            typeText(&memo, QString(action));
    }
    // The final text is kept because the list holds only the states before it; the last redo has
    // to come back to it.
    const QString done = memo.memoText();
    QSignalSpy edits(&memo, &MemoEdit::memoEdited);
    for (const QString &text : undone) {
        QVERIFY(memo.canUndo());
        QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(memo.memoText(), text);
    }
    QVERIFY(!memo.canUndo());
    // Undo reports its changes as edits too, at least one for each step, or whoever follows the
    // signal would lose the text.
    QVERIFY(edits.count() >= undone.size());
    // Redo walks the list backwards from its last but one entry and ends at -1, which means the
    // final text. For "ab|cd" that is "ab", then "ab\n", then "ab\ncd".
    for (qsizetype i = undone.size() - 2; i >= -1; --i) {
        QVERIFY(memo.canRedo());
        QTest::keyClick(&memo, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(memo.memoText(), i >= 0 ? undone.at(i) : done);
    }
    QVERIFY(!memo.canRedo());
    // Each Left leaves one more character behind the caret and each Delete takes one away. For
    // "abcd{{{>>" the text is "ad", and 2 - (3 - 2) gives 1.
    QCOMPARE(memo.caretPosition(), done.size() - (actions.count(u'{') - actions.count(u'>')));
}

// Text being composed shows at the caret and is no part of the text until it is committed.
void MemoEditTest::inputMethod()
{
    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.setMemoText(QStringLiteral("first\nab cd"));
    memo.show();
    // The second line begins at 6, so the selected blank is at 8 and the caret at 9. The input
    // method is told of the caret's paragraph only: cursor 9 - 6 = 3 and anchor 2. The absolute
    // position alone counts from the start of the text.
    memo.setSelection(8, 9);
    QCOMPARE(memo.inputMethodQuery(Qt::ImEnabled).toBool(), true);
    QCOMPARE(memo.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("ab cd"));
    QCOMPARE(memo.inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);
    QCOMPARE(memo.inputMethodQuery(Qt::ImAnchorPosition).toInt(), 2);
    QCOMPARE(memo.inputMethodQuery(Qt::ImCurrentSelection).toString(), QStringLiteral(" "));
    QCOMPARE(memo.inputMethodQuery(Qt::ImTextBeforeCursor).toString(), QStringLiteral("ab "));
    QCOMPARE(memo.inputMethodQuery(Qt::ImAbsolutePosition).toLongLong(), 9);
    QVERIFY(memo.rect().contains(memo.inputMethodQuery(Qt::ImCursorRectangle).toRect()));
    QCOMPARE(memo.inputMethodQuery(Qt::ImFont).value<QFont>().family(), memo.font().family());

    memo.setCaretPosition(8);
    const QRect before = memo.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QSignalSpy edits(&memo, &MemoEdit::memoEdited);
    // The cursor attribute puts the caret at 2, behind both composed letters; its length of 1 asks
    // for the caret to be visible.
    QInputMethodEvent composing(QStringLiteral("\u00E8t"), {{QInputMethodEvent::Cursor, 2, 1, {}}});
    QApplication::sendEvent(&memo, &composing);
    QCOMPARE(memo.memoText(), QStringLiteral("first\nab cd"));
    QCOMPARE(edits.count(), 0);
    QVERIFY2(memo.inputMethodQuery(Qt::ImCursorRectangle).toRect().x() > before.x(),
             "the caret stands behind the composed text");

    QInputMethodEvent commit;
    // A commit without preedit text ends the composition. The two letters go in at 8, the second
    // as a question mark, which puts the caret at 10.
    commit.setCommitString(QStringLiteral("\u00E8\u0151"));
    QApplication::sendEvent(&memo, &commit);
    QCOMPARE(memo.memoText(), QStringLiteral("first\nab\u00E8? cd"));
    QCOMPARE(memo.caretPosition(), 10);
    // Composing and committing together make one edit, with none for the preedit text that came
    // and went.
    QCOMPARE(edits.count(), 1);
    QCOMPARE(memo.inputMethodQuery(Qt::ImCursorRectangle).toRect().x() > before.x(), true);
}

// The right-click menu is a text field's: its entries and which of them can be used.
void MemoEditTest::editMenu_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("clipboardText");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QStringList>("enabled");

    QTest::newRow("empty memo") << "" << false << false << false << QStringList{};
    QTest::newRow("text, nothing selected") << "abc" << false << false << false << QStringList{"select-all"};
    QTest::newRow("a selection") << "abc" << true << false << false
                                 << QStringList{"edit-cut", "edit-copy", "edit-delete", "select-all"};
    QTest::newRow("text to paste") << "abc" << false << true << false << QStringList{"edit-paste", "select-all"};
    QTest::newRow("after an edit") << "abc" << false << false << true << QStringList{"edit-undo", "select-all"};
}

void MemoEditTest::editMenu()
{
    QFETCH(QString, text);
    QFETCH(bool, select);
    QFETCH(bool, clipboardText);
    QFETCH(bool, edited);
    QFETCH(QStringList, enabled);

    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.setMemoText(text);
    memo.show();
    if (clipboardText)
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    else
        QGuiApplication::clipboard()->clear();
    // An empty line is enough of an edit to give Undo something to take back.
    if (edited) memo.appendLine(QString());
    if (select) memo.setSelection(0, 2);
    // The caller owns the menu, and it is made last because its entries are to show the state set
    // up above.
    std::unique_ptr<QMenu> menu(memo.createStandardContextMenu());
    QStringList names;
    QStringList on;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) continue;
        // Every entry is listed in order whether usable or not: entries are greyed and not left
        // out, so the menu keeps its shape.
        names << action->objectName();
        if (action->isEnabled()) on << action->objectName();
    }
    QCOMPARE(names, (QStringList{"edit-undo", "edit-redo", "edit-cut", "edit-copy", "edit-paste", "edit-delete",
                                 "select-all"}));
    QCOMPARE(on, enabled);
    QVERIFY(menu->actions().first()->text().startsWith(QStringLiteral("&Undo")));
}

void MemoEditTest::editMenuWorks()
{
    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.setMemoText(QStringLiteral("one two"));
    memo.show();
    const auto run = [&](const char *name) {
        // A new menu for each action, since the one before showed what was possible before the
        // text and selection changed.
        std::unique_ptr<QMenu> menu(memo.createStandardContextMenu());
        menu->findChild<QAction *>(QLatin1String(name))->trigger();
    };
    run("select-all");
    QCOMPARE(memo.selectedText(), QStringLiteral("one two"));
    // Takes the word with its blank, so the paste behind "two" gives "twoone " with no gap between
    // the words.
    memo.setSelection(0, 4);
    run("edit-cut");
    QCOMPARE(memo.memoText(), QStringLiteral("two"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one "));
    memo.setCaretPosition(3);
    run("edit-paste");
    QCOMPARE(memo.memoText(), QStringLiteral("twoone "));
    memo.setSelection(0, 3);
    run("edit-copy");
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("two"));
    // Copying leaves the selection standing, so Delete still has "two" to remove.
    run("edit-delete");
    QCOMPARE(memo.memoText(), QStringLiteral("one "));
    run("edit-undo");
    QCOMPARE(memo.memoText(), QStringLiteral("twoone "));
    run("edit-redo");
    QCOMPARE(memo.memoText(), QStringLiteral("one "));
}

// A page of a large memo, or a line longer than many pages, scrolls and follows the caret.
void MemoEditTest::scrollsThroughLongText_data()
{
    // Three shapes strain different things: very many paragraphs, one paragraph wrapped at blanks,
    // and one word that has no blank to wrap at and has to be broken inside.
    QTest::addColumn<QString>("text");
    QString lines;
    for (int i = 0; lines.size() < 2'000'000; ++i)
        lines += QStringLiteral("%1/3/2010 met Anna for lunch\n").arg(i);
    QString oneLine;
    while (oneLine.size() < 300'000)
        oneLine += QStringLiteral("lunch with Anna ");
    QTest::newRow("many lines") << lines;
    QTest::newRow("one long line") << oneLine;
    QTest::newRow("one long word") << QString(300'000, QLatin1Char('w'));
}

void MemoEditTest::scrollsThroughLongText()
{
    QFETCH(QString, text);

    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.resize(300, 200);
    memo.setMemoText(text);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    QCOMPARE(memo.firstVisiblePosition(), 0);

    QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(memo.caretPosition(), text.size());
    // The top of the view lies within the last 2,000 characters: the caret has not merely moved,
    // the view has followed it to the end.
    QVERIFY(memo.firstVisiblePosition() > text.size() - 2000);
    QVERIFY(memo.viewport()->rect().contains(memo.caretRect()));
    QCOMPARE(memo.verticalScrollBar()->value(), memo.verticalScrollBar()->maximum());
    // Typing at the end of a long text must keep the caret in view too, not only moving there.
    typeText(&memo, QStringLiteral("x"));
    QVERIFY(memo.viewport()->rect().contains(memo.caretRect()));

    // The wheel and the bar's arrows scroll by lines; the bar's handle anywhere.
    const qsizetype bottom = memo.firstVisiblePosition();
    // An angle of 120 is one notch of a common wheel, and a positive one turns the view towards
    // the start.
    QWheelEvent up(QPointF(10, 10), memo.mapToGlobal(QPointF(10, 10)), {}, QPoint(0, 120), Qt::NoButton, {},
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(memo.viewport(), &up);
    QVERIFY(memo.firstVisiblePosition() < bottom);
    QVERIFY(memo.firstVisiblePosition() > bottom - 3000);
    memo.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    const qsizetype stepped = memo.firstVisiblePosition();
    QVERIFY(stepped < bottom);
    // The bar's range counts characters, so half the length lands near the middle of the text. The
    // view then begins at a line start nearby, hence the margin.
    memo.verticalScrollBar()->setValue(int(text.size() / 2));
    QVERIFY(qAbs(memo.firstVisiblePosition() - text.size() / 2) < 5000);
    // Scrolling by every means has left the text alone; only the x typed at the end was added.
    QCOMPARE(memo.memoText(), text + QStringLiteral("x"));

    // The view begins at the start of a wrapped line.
    const qsizetype top = memo.firstVisiblePosition();
    QCOMPARE(memo.lineAround(top).first, top);

    QTest::keyClick(&memo, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(memo.firstVisiblePosition(), 0);
    typeText(&memo, QStringLiteral("y"));
    QVERIFY(memo.memoText().startsWith(QStringLiteral("y")));
}

// The bar counts characters: a step of it that ends within a long top line still scrolls on.
void MemoEditTest::wheelOnTheBarScrolls()
{
    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.resize(300, 200);
    QString text = QStringLiteral("abcdefghijklmnop");
    // A first line of sixteen letters is followed by lines of one letter, so paragraphs begin at
    // 0, 17, 19 and so on. A small step in characters ends inside the first.
    for (int i = 0; i < 500; ++i)
        text += QStringLiteral("\na");
    memo.setMemoText(text);
    memo.show();
    QScrollBar *bar = memo.verticalScrollBar();
    // Goes to the bar itself and not to the text, so the scroll bar's own wheel handling sets the
    // value.
    QWheelEvent down(QPointF(2, 20), bar->mapToGlobal(QPointF(2, 20)), {}, QPoint(0, -120), Qt::NoButton, {},
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &down);
    QVERIFY(memo.firstVisiblePosition() > 0);
    // The view settles on the start of a line, and the bar is brought to that same position;
    // otherwise the next step would count from a place the view is not at.
    QCOMPARE(memo.lineAround(memo.firstVisiblePosition()).first, memo.firstVisiblePosition());
    QCOMPARE(bar->value(), memo.firstVisiblePosition());
}

// A paragraph too long to lay out whole is laid out in parts; the caret steps over their joins (the
// first near 16,000 characters) as anywhere else, and each wrapped line's End stays on that line.
void MemoEditTest::longParagraphStepsEvenly()
{
    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    const QString text = showOneParagraph(memo, 40'000);
    // The walk from 13,000 to 19,000 goes well past the first join on both sides.
    memo.setCaretPosition(13000);
    for (qsizetype at = 13001; at <= 19000; ++at) {
        QTest::keyClick(&memo, Qt::Key_Right);
        // Compared by hand, so that 6,000 steps each way leave one message, and only on failure.
        if (memo.caretPosition() != at) QFAIL(qPrintable(QStringLiteral("right to %1").arg(memo.caretPosition())));
    }
    for (qsizetype at = 18999; at >= 13000; --at) {
        QTest::keyClick(&memo, Qt::Key_Left);
        if (memo.caretPosition() != at) QFAIL(qPrintable(QStringLiteral("left to %1").arg(memo.caretPosition())));
    }
    // Going by words has to move on every time, or the loop would never end; the check in it turns
    // a caret stuck at a join into a failure. Each stop has a blank in front of it, so it is the
    // start of a word and not a cut made by the layout.
    for (qsizetype before = memo.caretPosition(); memo.caretPosition() < 19000; before = memo.caretPosition()) {
        QTest::keyClick(&memo, Qt::Key_Right, Qt::ControlModifier);
        QVERIFY(memo.caretPosition() > before);
        QCOMPARE(text.at(memo.caretPosition() - 1), u' ');
    }
    for (qsizetype before = memo.caretPosition(); memo.caretPosition() > 13000; before = memo.caretPosition()) {
        QTest::keyClick(&memo, Qt::Key_Left, Qt::ControlModifier);
        QVERIFY(memo.caretPosition() < before);
        QCOMPARE(text.at(memo.caretPosition() - 1), u' ');
    }
    for (qsizetype at = 13000; at < 19000;) {
        const auto line = memo.lineAround(at);
        memo.setCaretPosition(at);
        QTest::keyClick(&memo, Qt::Key_End);
        // The position at a line's end could also be taken for the start of the next one. After
        // End the caret has to be found on the line it came from.
        QCOMPARE(memo.lineAround(memo.caretPosition()), line);
        QTest::keyClick(&memo, Qt::Key_Down);
        QVERIFY(memo.caretPosition() > line.second);
        // Down has gone beyond the line's end, so each turn begins at least one line further on
        // and the loop comes to its end.
        at = memo.lineAround(memo.caretPosition()).first;
    }
}

// A long entry typed as one paragraph wraps as one: no line but its last is cut short.
void MemoEditTest::longEntryWrapsEvenly()
{
    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    // 12,000 characters stay below the first join, so the paragraph is expected to wrap without a
    // short line anywhere inside it.
    const QString text = showOneParagraph(memo, 12'000);
    QList<qsizetype> lengths;
    for (qsizetype at = 0; at < text.size();) {
        const auto line = memo.lineAround(at);
        lengths << line.second - line.first;
        // The position at a line's end still belongs to that line, so the next one is found from
        // one further on.
        at = line.second + 1;
        if (line.second >= text.size()) break;
    }
    // The last line holds whatever is left over and says nothing about the wrapping.
    lengths.removeLast();
    QVERIFY(lengths.size() > 100);
    // The longest word is five letters and a blank, so two full lines can differ by six characters
    // at most.
    const qsizetype shortest = *std::min_element(lengths.begin(), lengths.end());
    const qsizetype longest = *std::max_element(lengths.begin(), lengths.end());
    // Lines differ by the words that fit, never by more than a word.
    QVERIFY2(longest - shortest <= 6, qPrintable(QStringLiteral("%1 to %2").arg(shortest).arg(longest)));
}

// Clipboard and drops take only plain text; a drop goes where it is let go.
void MemoEditTest::dropGoesWhereLetGo()
{
    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.resize(300, 200);
    memo.setMemoText(QStringLiteral("abc\ndef"));
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    QMimeData data;
    // The data offers the same drop as HTML and as plain text with different contents, so the
    // result shows which of them was taken.
    data.setHtml(QStringLiteral("<b>bold</b>"));
    data.setText(QStringLiteral("X"));
    // The left edge of the e at position 5, two pixels down so that the point is inside the line:
    // the X has to go between d and e.
    const QPointF at = memo.characterRect(5).topLeft() + QPointF(0, 2);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo.viewport(), &drop);
    QCOMPARE(memo.memoText(), QStringLiteral("abc\ndXef"));
    QCOMPARE(memo.caretPosition(), 6);

    QMimeData picture;
    // Holds no text at all, so the memo has to turn the drag away as it enters.
    picture.setImageData(QImage(2, 2, QImage::Format_RGB32));
    QDragEnterEvent noText(at.toPoint(), Qt::CopyAction, &picture, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo.viewport(), &noText);
    QVERIFY(!noText.isAccepted());
}

QTEST_MAIN(MemoEditTest)
#include "tst_memo_edit.moc"
