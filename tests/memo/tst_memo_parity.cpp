// The memo under the keys and the mouse, side by side with the plain-text field it replaced: the same
// start, the same presses and clicks, and after each one the same text, caret and selection.

#include "memo/memo_edit.h"
#include "widgets/fonts.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

namespace {

// The field as the memo was: Tab moves on, lines wrap at its width, no horizontal bar, and Shift+Enter
// starts a new line as Enter does.
class OldMemo : public QPlainTextEdit {
public:
    // The vertical bar is shown even for short text, so the width left for wrapping stays the same
    // when a row types or pastes past the bottom of the field.
    OldMemo()
    {
        setTabChangesFocus(true);
        setFont(layoutFont(QStringLiteral("Arial Black"), 19));
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Left alone, QPlainTextEdit would answer this key with a line separator, U+2028, inside
        // the same paragraph. A plain Return is sent in its place, so a real new paragraph begins,
        // and the original event goes no further.
        if (event->matches(QKeySequence::InsertLineSeparator)) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QPlainTextEdit::keyPressEvent(&enter);
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

// What is compared after a step. Offsets count UTF-16 units, so an emoji takes two. The range runs
// from the lower to the higher offset, and the caret sits at one of its ends, which is how a
// selection made backwards differs from the same one made forwards.
struct State {
    QString text;
    qsizetype caret = 0;
    qsizetype start = 0;
    qsizetype end = 0;
    QString selected;
    // Compares every field, the selected string included, so a widget whose range is right but
    // whose selected text is wrong still fails.
    bool operator==(const State &) const = default;
};

// Puts a state on one line of a failure message. A newline is written as a backslash and an n, so
// "ab", newline, "c" with the caret at 3 reads: "ab\nc" caret 3 sel 3-3.
QString show(const State &s)
{
    QString text = s.text;
    text.replace(u'\n', QLatin1String("\\n"));
    return QStringLiteral("\"%1\" caret %2 sel %3-%4").arg(text).arg(s.caret).arg(s.start).arg(s.end);
}

// QTextDocument parts its paragraphs with U+2029 where the memo is expected to give a line feed.
// One character replaces one character, so the offsets taken next to the text still fit it.
QString lineFeeds(QString text)
{
    return text.replace(QChar::ParagraphSeparator, u'\n');
}

State stateOf(const QPlainTextEdit &edit)
{
    const QTextCursor c = edit.textCursor();
    // The raw text is used because toPlainText would also turn no-break spaces into plain ones and
    // line separators into line feeds, and a difference there would be hidden. The selected text
    // comes with U+2029 too, so it gets the same treatment.
    return {lineFeeds(edit.document()->toRawText()), c.position(), c.selectionStart(), c.selectionEnd(),
            lineFeeds(c.selectedText())};
}

State stateOf(const MemoEdit &memo)
{
    // Nothing is converted here: a paragraph separator coming out of the memo would count as a
    // difference.
    return {memo.memoText(), memo.caretPosition(), memo.selectionStart(), memo.selectionEnd(), memo.selectedText()};
}

// The two widgets side by side in one shown window. Each test builds a new one for each row, so no
// text, undo history or scroll position carries over from the row before.
struct Pair {
    Pair()
    {
        auto *row = new QHBoxLayout(&window);
        row->addWidget(&old);
        row->addWidget(&memo);
        // Equal sizes are what make the two comparable: wrapping depends on the width, and how far
        // PgUp and PgDown go depends on the height.
        old.setFixedSize(300, 200);
        memo.setFixedSize(300, 200);
        window.show();
        window.activateWindow();
        // Click points are read from the field's layout, so the window has to be on screen with
        // its final geometry before a row begins.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Both hold text, with the selection from anchor to caret.
    void start(const QString &text, int anchor, int caret)
    {
        // Setting the text also clears the field's undo history, so the first Ctrl+Z of a row can
        // reach only what that row did.
        old.setPlainText(text);
        QTextCursor selection(old.document());
        // The first call moves anchor and caret together, the second moves the caret alone. With
        // anchor 5 and caret 1 the range is 1 to 5 and the caret stays at its left end.
        selection.setPosition(anchor);
        selection.setPosition(caret, QTextCursor::KeepAnchor);
        old.setTextCursor(selection);
        memo.setMemoText(text);
        // Comes after the text, as the offsets refer to the new text.
        memo.setSelection(anchor, caret);
    }

    // Declared before the two widgets so that it is destroyed after them. The layout makes them
    // its children, and a window destroyed first would try to delete members that were never
    // allocated on their own.
    QWidget window;
    OldMemo old;
    MemoEdit memo{QStringLiteral("persmemo"), nullptr};
};

// Where a click at a character lands: just inside its left edge, halfway down its line, as the field
// lays it out. Both get the same point, so where it lands is compared too.
QPoint pointAt(QPlainTextEdit &old, int position)
{
    // A cursor of its own on the same document, so measuring doesn't move the field's caret or
    // drop its selection.
    QTextCursor at(old.document());
    at.setPosition(position);
    // The rectangle is in viewport coordinates, which is why the clicks are sent to the viewport
    // and not to the widget.
    const QRect caret = old.cursorRect(at);
    return {caret.left() + 2, caret.center().y()};
}

// Plays one step: "'text" types text; "@click N", "@shift N", "@double N", "@triple N", "@press N",
// "@move N", "@release N" work the mouse at the point found for character N before the row began;
// anything else is a key sequence pressed once.
void play(QWidget *target, QWidget *viewport, const QString &step, const QHash<QString, QPoint> &points)
{
    // The whole text is typed before the caller looks at the state, so "'hello there" is eleven
    // key clicks and one comparison.
    if (step.startsWith(u'\'')) return QTest::keyClicks(target, step.mid(1));
    if (step.startsWith(u'@')) {
        const QStringList parts = step.mid(1).split(u' ');
        // The key is the entire step, such as "@click 5", number included. A step that isn't in
        // the table gets a default point, 0,0, and no error.
        const QPoint at = points.value(step);
        if (parts.at(0) == QLatin1String("click")) QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        if (parts.at(0) == QLatin1String("shift")) QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, at);
        // A triple click passes this test and the one after it: first the double click, then one
        // more click at the same point.
        if (parts.at(0) == QLatin1String("double") || parts.at(0) == QLatin1String("triple"))
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        if (parts.at(0) == QLatin1String("triple")) QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        // Press, move and release are separate steps, so the selection is compared in the middle
        // of a drag as well as at its end.
        if (parts.at(0) == QLatin1String("press")) QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        if (parts.at(0) == QLatin1String("move")) QTest::mouseMove(viewport, at);
        if (parts.at(0) == QLatin1String("release")) QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        return;
    }
    // The names are read in the portable form, the same in any language. Only the first
    // combination is used, so a step must be a single chord; "Num+Home" carries the keypad
    // modifier with it.
    const QKeyCombination key = QKeySequence::fromString(step)[0];
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
}

// Gives the same text on each run, going round the eight words: words(24) is three rounds, 137
// characters with no newline. The comma and the full stop add word boundaries that aren't at a
// space.
QString words(int count)
{
    static const char *const some[] = {"alpha", "be", "gamma,", "delta", "epsilon", "zeta.", "eta", "theta"};
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString::fromLatin1(some[i % 8]);
    return list.join(u' ');
}

QString lines(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("line %1").arg(i);
    return list.join(u'\n');
}

} // namespace

// Qt Test runs each test slot once for every row made by the slot of the same name ending in
// _data.
class MemoParityTest : public QObject {
    Q_OBJECT

private slots:
    void sameAsTheOldField_data();
    void sameAsTheOldField();
    void readerHearsTheSamePieces_data();
    void readerHearsTheSamePieces();
    void sameEditMenu_data();
    void sameEditMenu();
};

void MemoParityTest::sameAsTheOldField_data()
{
    // Each row must fill the columns in this order and with these exact types, and QFETCH later
    // asks for them by these names.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QStringList>("steps");

    // Four units long: the letter a at 0, the emoji at 1 and 2, the letter b at 3. Offsets 1 and 3
    // are the two sides of the emoji, and 2 would split it.
    const QString pair = QStringLiteral("a\U0001F600b");
    // One paragraph too long for the 300 pixel width, so the line ends met in these rows come from
    // wrapping and not from a newline.
    const QString wrapped = words(24);
    // Offsets used below: the comma is at 3, the full stops at 8 to 10, two spaces at 11 and 12,
    // the first line ends at 18, "four" starts at 19, the empty line is at 24, and the text ends
    // at 31.
    const QString mixed = QStringLiteral("one, two...  three\nfour\n\nfive  ");
    // Lines of 17, 2, 0 and 20 characters, starting at 0, 18, 21 and 22. The short ones in the
    // middle test whether the column is remembered on the way through.
    const QString ragged = QStringLiteral("a long first line\nab\n\nthe last line of all");

    // Typing and new lines.
    QTest::newRow("type") << QString() << 0 << 0 << QStringList{"'hello there", "Return", "'x"};
    QTest::newRow("type inside") << QStringLiteral("abcd") << 2 << 2 << QStringList{"'XY", "Left", "'z"};
    QTest::newRow("enter at ends") << QStringLiteral("ab") << 0 << 0 << QStringList{"Return", "End", "Return"};
    QTest::newRow("shift enter") << QStringLiteral("ab") << 1 << 1 << QStringList{"Shift+Return", "'c"};
    // Offsets 1 to 5 cover "ne t", so typing X should leave "oXwo". The next row replaces the same
    // range with the caret at its left end.
    QTest::newRow("type over selection") << QStringLiteral("one two") << 1 << 5 << QStringList{"'X"};
    QTest::newRow("enter over selection") << QStringLiteral("one two") << 5 << 1 << QStringList{"Return"};

    QTest::newRow("other keys") << QStringLiteral("one two\nthree") << 4 << 4
                                << QStringList{"Insert",   "'x",      "Ctrl+Return", "Shift+Backspace",
                                               "Ctrl+K",   "Escape",  "Tab",         "Ctrl+Shift+Backspace",
                                               "Alt+Left", "Ctrl+Up", "Ctrl+Down"};
    QTest::newRow("keypad") << QStringLiteral("one two\nthree") << 4 << 4
                            << QStringList{"Enter", "Num+Home", "Num+End", "Num+Left"};

    // Deleting.
    QTest::newRow("backspace") << QStringLiteral("abc\ndef") << 4 << 4
                               << QStringList{"Backspace", "Backspace", "Home", "Backspace"};
    // Takes the c, then the newline, which joins the lines into "abdef". End moves to 5, where the
    // last Delete has nothing in front of it.
    QTest::newRow("delete") << QStringLiteral("abc\ndef") << 2 << 2 << QStringList{"Delete", "Delete", "End", "Delete"};
    QTest::newRow("backspace selection") << QStringLiteral("one two") << 1 << 5 << QStringList{"Backspace"};
    QTest::newRow("delete selection") << QStringLiteral("one\ntwo") << 6 << 2 << QStringList{"Delete"};
    QTest::newRow("backspace pair") << pair << 3 << 3 << QStringList{"Backspace", "Backspace"};
    QTest::newRow("delete pair") << pair << 1 << 1 << QStringList{"Delete", "Delete"};
    QTest::newRow("arrows over pair") << pair << 0 << 0
                                      << QStringList{"Right", "Right", "Right", "Left", "Shift+Left", "Shift+Left"};
    QTest::newRow("ctrl backspace") << mixed << 18 << 18
                                    << QStringList{"Ctrl+Backspace", "Ctrl+Backspace", "Ctrl+Backspace"};
    QTest::newRow("ctrl backspace line start") << mixed << 19 << 19 << QStringList{"Ctrl+Backspace", "Ctrl+Backspace"};
    QTest::newRow("ctrl delete") << mixed << 0 << 0 << QStringList{"Ctrl+Delete", "Ctrl+Delete", "Ctrl+Delete"};
    QTest::newRow("ctrl delete line end") << mixed << 18 << 18 << QStringList{"Ctrl+Delete", "Ctrl+Delete"};
    QTest::newRow("ctrl delete selection") << mixed << 0 << 3 << QStringList{"Ctrl+Delete"};

    // Moving by characters, words and lines.
    QTest::newRow("left right close selection")
        << QStringLiteral("abcdef") << 1 << 4 << QStringList{"Left", "Shift+Right", "Shift+Right", "Right"};
    QTest::newRow("ctrl right") << mixed << 0 << 0
                                << QStringList{"Ctrl+Right", "Ctrl+Right", "Ctrl+Right", "Ctrl+Right", "Ctrl+Right",
                                               "Ctrl+Right", "Ctrl+Right", "Ctrl+Right", "Ctrl+Right"};
    // The cast is needed because the columns are int and size() returns qsizetype.
    QTest::newRow("ctrl left") << mixed << int(mixed.size()) << int(mixed.size())
                               << QStringList{"Ctrl+Left", "Ctrl+Left", "Ctrl+Left", "Ctrl+Left", "Ctrl+Left",
                                              "Ctrl+Left", "Ctrl+Left", "Ctrl+Left", "Ctrl+Left"};
    QTest::newRow("ctrl shift right") << mixed << 0 << 0
                                      << QStringList{"Ctrl+Shift+Right", "Ctrl+Shift+Right", "Ctrl+Shift+Left"};
    // Where a line wraps, one offset is both the end of a line and the start of the next. The
    // second End shows whether the caret stays on its line or slips to the one below.
    QTest::newRow("home end wrapped") << wrapped << 60 << 60 << QStringList{"Home", "End", "End", "Right", "End"};
    QTest::newRow("shift home end wrapped")
        << wrapped << 60 << 60 << QStringList{"Shift+Home", "Shift+End", "Shift+End"};
    QTest::newRow("ctrl home end") << ragged << 5 << 5 << QStringList{"Ctrl+End", "Ctrl+Home", "Ctrl+Shift+End"};
    // Starts at column 14, passes lines of two and no characters, and reaches a line long enough
    // for that column again. The fourth Up is one more than there are lines above.
    QTest::newRow("up down column short lines")
        << ragged << 14 << 14 << QStringList{"Down", "Down", "Down", "Up", "Up", "Up", "Up"};
    QTest::newRow("up down column wrapped")
        << wrapped << 30 << 30 << QStringList{"Down", "Down", "Down", "Up", "Left", "Up", "Down"};
    QTest::newRow("down at last line") << ragged << 40 << 40 << QStringList{"Down", "Up", "Up"};
    QTest::newRow("up at first line") << ragged << 4 << 4 << QStringList{"Up", "Down"};
    QTest::newRow("page down up") << lines(40) << 163 << 163
                                  << QStringList{"PgDown", "PgDown", "PgUp", "Shift+PgDown", "PgUp", "Shift+PgUp"};
    QTest::newRow("page down from the top") << lines(60) << 0 << 0 << QStringList{"PgDown", "PgDown", "PgUp", "PgUp"};
    QTest::newRow("page down from the top wrapped")
        << words(400) << 0 << 0 << QStringList{"PgDown", "PgDown", "PgUp", "PgUp"};
    QTest::newRow("shift selection grows and shrinks")
        << ragged << 5 << 5 << QStringList{"Shift+Right", "Shift+Right", "Shift+Down", "Shift+Up",
                                           "Shift+Left",  "Shift+Left",  "Shift+Left", "Shift+Up"};
    QTest::newRow("ctrl arrows wrapped") << wrapped << 0 << 0
                                         << QStringList{"End",  "Ctrl+Right", "Ctrl+Left", "Ctrl+Left",
                                                        "Down", "Home",       "Ctrl+Left", "Ctrl+Right"};
    QTest::newRow("end then type wrapped") << wrapped << 0 << 0 << QStringList{"End", "'X", "Down", "End", "Up"};
    QTest::newRow("shift end down wrapped")
        << wrapped << 3 << 3 << QStringList{"Shift+End", "Shift+Down", "Shift+Down", "Shift+Home", "Shift+Up"};
    QTest::newRow("up down from line end")
        << ragged << 17 << 17 << QStringList{"Down", "Down", "Down", "Up", "Up", "Up"};
    QTest::newRow("ctrl arrows pair") << QStringLiteral("ab \U0001F600\U0001F600 cd") << 0 << 0
                                      << QStringList{"Ctrl+Right", "Ctrl+Right",     "Ctrl+Right",
                                                     "Ctrl+Left",  "Ctrl+Backspace", "Ctrl+Delete"};
    QTest::newRow("select all type") << ragged << 3 << 3 << QStringList{"Ctrl+A", "'new"};

    // Undo and redo.
    QTest::newRow("undo typed words") << QString() << 0 << 0
                                      << QStringList{"'one two", "Return",       "'three", "Ctrl+Z", "Ctrl+Z",
                                                     "Ctrl+Z",   "Ctrl+Shift+Z", "Ctrl+Y", "Ctrl+Y"};
    QTest::newRow("undo after caret move")
        << QStringLiteral("abc") << 3 << 3 << QStringList{"'de", "Left", "'f", "Ctrl+Z", "Ctrl+Z", "Ctrl+Y"};
    QTest::newRow("undo backspaces") << QStringLiteral("abcdef") << 6 << 6
                                     << QStringList{"Backspace", "Backspace", "Backspace", "Ctrl+Z", "Ctrl+Y"};
    QTest::newRow("undo deletes") << QStringLiteral("abcdef") << 0 << 0
                                  << QStringList{"Delete", "Delete", "Ctrl+Z", "Ctrl+Shift+Z"};
    QTest::newRow("undo mixed deletes") << QStringLiteral("abcdef") << 3 << 3
                                        << QStringList{"Backspace", "Delete", "Ctrl+Z", "Ctrl+Z"};
    QTest::newRow("undo type over selection")
        << QStringLiteral("one two") << 0 << 3 << QStringList{"'xy", "Ctrl+Z", "Ctrl+Z", "Ctrl+Y"};
    QTest::newRow("undo paste") << QStringLiteral("one two") << 0 << 3
                                << QStringList{"Ctrl+C", "End",    "'x",     "Ctrl+V", "Ctrl+V",
                                               "Ctrl+Z", "Ctrl+Z", "Ctrl+Z", "Ctrl+Y"};
    QTest::newRow("undo paste lines") << QStringLiteral("one\ntwo") << 0 << 7
                                      << QStringList{"Ctrl+C", "Ctrl+End", "Return", "Ctrl+V",
                                                     "Ctrl+Z", "Ctrl+Z",   "Ctrl+Y", "Ctrl+Y"};
    // Typing e after the undo drops what could be redone, so Ctrl+Y is expected to change nothing.
    QTest::newRow("typing ends redo") << QStringLiteral("ab") << 2 << 2
                                      << QStringList{"'cd", "Ctrl+Z", "'e", "Ctrl+Y", "Ctrl+Z", "Ctrl+Z"};
    QTest::newRow("undo cut") << QStringLiteral("one two") << 3 << 7 << QStringList{"Ctrl+X", "Ctrl+Z", "Ctrl+Y"};
    QTest::newRow("undo enter") << QStringLiteral("ab") << 1 << 1
                                << QStringList{"'x", "Return", "'y", "Ctrl+Z", "Ctrl+Z", "Ctrl+Z"};
    QTest::newRow("undo ctrl backspace") << mixed << 18 << 18
                                         << QStringList{"Ctrl+Backspace", "Ctrl+Backspace", "Ctrl+Z", "Ctrl+Z"};

    // The clipboard.
    QTest::newRow("cut paste") << QStringLiteral("one two\nthree") << 4 << 10
                               << QStringList{"Ctrl+X", "Ctrl+Home", "Ctrl+V", "Ctrl+V"};
    QTest::newRow("copy paste over selection")
        << QStringLiteral("one two") << 0 << 3 << QStringList{"Ctrl+C", "Ctrl+Right", "Shift+End", "Ctrl+V"};
    QTest::newRow("shift delete insert") << QStringLiteral("one two") << 0 << 3
                                         << QStringList{"Shift+Del", "End", "Shift+Ins"};

    // The mouse.
    QTest::newRow("click") << QStringLiteral("one two\nthree") << 0 << 0 << QStringList{"@click 5", "@click 10"};
    QTest::newRow("click shift click") << QStringLiteral("one two\nthree") << 0 << 0
                                       << QStringList{"@click 5", "@shift 10", "@shift 2"};
    QTest::newRow("shift click from caret") << QStringLiteral("one two\nthree") << 2 << 2 << QStringList{"@shift 11"};
    QTest::newRow("double click word") << mixed << 0 << 0 << QStringList{"@double 6", "@double 1", "@double 13"};
    QTest::newRow("double click punctuation") << mixed << 0 << 0 << QStringList{"@double 3", "@double 10"};
    QTest::newRow("double click then type") << mixed << 0 << 0 << QStringList{"@double 6", "'X"};
    QTest::newRow("triple click") << ragged << 0 << 0 << QStringList{"@triple 3", "@triple 20"};
    QTest::newRow("double click space") << mixed << 0 << 0 << QStringList{"@double 12", "@double 4"};
    QTest::newRow("double click line end") << mixed << 0 << 0 << QStringList{"@double 18", "@double 24"};
    QTest::newRow("shift click back") << ragged << 30 << 30 << QStringList{"@shift 3", "Shift+Right", "@click 20"};
    QTest::newRow("triple click last line") << ragged << 0 << 0 << QStringList{"@triple 25"};
    QTest::newRow("drag") << ragged << 0 << 0 << QStringList{"@press 3", "@move 10", "@move 20", "@release 20"};
    QTest::newRow("drag back") << ragged << 0 << 0 << QStringList{"@press 20", "@move 8", "@release 8", "'x"};
    // The clicked paragraph spans several wrapped lines, so this tells selecting a paragraph from
    // selecting one visible line.
    QTest::newRow("triple click wrapped") << wrapped << 0 << 0 << QStringList{"@triple 40"};
}

void MemoParityTest::sameAsTheOldField()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(QStringList, steps);

    Pair pair;
    pair.start(text, anchor, caret);
    // Checked before any step, so that a difference in the starting state isn't blamed on the
    // first key.
    QCOMPARE(stateOf(pair.memo), stateOf(pair.old));
    QHash<QString, QPoint> points;
    // Measured before any step plays, as later typing moves the characters. "@move 20" and
    // "@release 20" are separate keys and each gets its own entry, with the same point.
    for (const QString &step : steps)
        if (step.startsWith(u'@')) points.insert(step, pointAt(pair.old, step.section(u' ', 1).toInt()));

    // Each plays the whole row in turn, the clipboard emptied before, so neither sees the other's copy.
    QList<State> old;
    QApplication::clipboard()->clear();
    pair.old.setFocus();
    for (const QString &step : steps) {
        play(&pair.old, pair.old.viewport(), step, points);
        // One state for each step, so the index of a step is also the index of its expected state
        // below.
        old << stateOf(pair.old);
    }
    QApplication::clipboard()->clear();
    pair.memo.setFocus();
    for (qsizetype i = 0; i < steps.size(); ++i) {
        play(&pair.memo, pair.memo.viewport(), steps.at(i), points);
        const State now = stateOf(pair.memo);
        // Stops at the first difference, since the later steps would start from unequal states.
        // The message lists the steps up to and including this one, enough to replay it by hand.
        if (!(now == old.at(i)))
            QFAIL(qPrintable(QStringLiteral("after %1: memo %2, field %3")
                                 .arg(steps.mid(0, i + 1).join(QLatin1String(", ")), show(now), show(old.at(i)))));
    }
}

void MemoParityTest::readerHearsTheSamePieces_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("lines") << QStringLiteral("one, two...  three\nfour\n\nfive  ");
    // The wrapped paragraph is followed by a second one, so pieces by line and pieces by paragraph
    // come out different.
    QTest::newRow("wrapped") << words(24) + QStringLiteral("\nend");
    // Ends in a newline, so the last offset lies in an empty paragraph.
    QTest::newRow("pairs") << QStringLiteral("a \U0001F600\U0001F600 b\n");
}

// What a screen reader reads at each offset, by characters, words, lines and paragraphs, is what it
// read from the field.
void MemoParityTest::readerHearsTheSamePieces()
{
    QFETCH(QString, text);
    Pair pair;
    pair.start(text, 0, 0);
    // Qt keeps ownership of the accessible interfaces, so they aren't deleted here.
    QAccessibleTextInterface *old = QAccessible::queryAccessibleInterface(&pair.old)->textInterface();
    QAccessibleTextInterface *memo = QAccessible::queryAccessibleInterface(&pair.memo)->textInterface();
    QVERIFY(old && memo);
    // Only the pieces at an offset: the field's pieces before and after one were off (the character
    // before the first was the first), and readers ask for the piece at the caret.
    QStringList differ;
    // The offset runs up to the size itself, one past the last character, because the caret can
    // stand there too.
    for (const QAccessible::TextBoundaryType type : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                                     QAccessible::LineBoundary, QAccessible::ParagraphBoundary})
        for (int offset = 0; offset <= int(text.size()); ++offset) {
            // The field read half a surrogate pair there.
            if (offset < text.size() && text.at(offset).isLowSurrogate()) continue;
            // Starting at -1 makes a bound that was never written show up as -1 in the message
            // instead of as a random number.
            int oldStart = -1, oldEnd = -1, start = -1, end = -1;
            const QString heard = lineFeeds(old->textAtOffset(offset, type, &oldStart, &oldEnd));
            const QString now = memo->textAtOffset(offset, type, &start, &end);
            // Differences are gathered rather than failing at once, so one run shows every offset
            // and boundary type that disagrees.
            if (heard != now || oldStart != start || oldEnd != end)
                differ << QStringLiteral("%1 at %2: memo %3-%4 \"%5\", field %6-%7 \"%8\"")
                              .arg(type)
                              .arg(offset)
                              .arg(start)
                              .arg(end)
                              .arg(now)
                              .arg(oldStart)
                              .arg(oldEnd)
                              .arg(heard);
        }
    if (!differ.isEmpty()) QFAIL(qPrintable(differ.join(u'\n')));
}

void MemoParityTest::sameEditMenu_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("empty") << QString() << 0 << 0 << QString() << QStringList{};
    QTest::newRow("selection") << QStringLiteral("one two") << 0 << 3 << QStringLiteral("x") << QStringList{};
    // Typing gives both sides something to undo; the next row takes it back, so there is something
    // to redo.
    QTest::newRow("typed") << QStringLiteral("one") << 3 << 3 << QString() << QStringList{"'ab"};
    QTest::newRow("undone") << QStringLiteral("one") << 3 << 3 << QString() << QStringList{"'ab", "Ctrl+Z"};
}

// The right-click menu offers the same commands, in the same order, with the same shortcuts, each
// enabled when the field's was.
void MemoParityTest::sameEditMenu()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(QString, clipboard);
    QFETCH(QStringList, steps);
    Pair pair;
    pair.start(text, anchor, caret);
    for (const QString &step : steps) {
        // No points are passed, so these rows may hold only typed text and keys. Both widgets take
        // each step in turn and share one clipboard.
        play(&pair.old, pair.old.viewport(), step, {});
        play(&pair.memo, pair.memo.viewport(), step, {});
    }
    // Set after the steps, so that none of them can replace it, and before the menus are made,
    // because the field decides whether Paste is enabled while it builds its menu.
    if (clipboard.isEmpty())
        QApplication::clipboard()->clear();
    else
        QApplication::clipboard()->setText(clipboard);
    // Turns a menu into one string for each entry: "--" for a separator, otherwise the label,
    // where the shortcut follows a tab, with " (off)" added when disabled. It also deletes the
    // menu, which belongs to the caller, so the pointer mustn't be used afterwards.
    const auto entries = [](QMenu *menu) {
        QStringList list;
        for (const QAction *action : menu->actions())
            list << (action->isSeparator()
                         ? QStringLiteral("--")
                         : action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)")));
        delete menu;
        return list;
    };
    const QStringList field = entries(pair.old.createStandardContextMenu());
    // Makes sure the field's labels really carry their shortcuts here. Without it, two menus that
    // both lacked them would compare equal and say nothing about shortcuts.
    QVERIFY(field.contains(QStringLiteral("&Paste\tCtrl+V")) || field.contains(QStringLiteral("&Paste\tCtrl+V (off)")));
    QCOMPARE(entries(pair.memo.createStandardContextMenu()), field);
}

// Makes the QApplication the widgets need and runs the slots. The .moc file is included after it
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(MemoParityTest)
#include "tst_memo_parity.moc"
