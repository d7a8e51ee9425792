// The memo pages: append line, search, the lazily built document, the code-page mend, the look.

#include "base/diary_error.h"
#include "memo/code_page_input.h"
#include "memo/memo_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

namespace {

void select(MemoEdit &memo, int anchor, int position)
{
    QTextCursor cursor(memo.document());
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);
}

QPair<int, int> selection(const MemoEdit &memo)
{
    return {memo.textCursor().selectionStart(), memo.textCursor().selectionEnd()};
}

void typeText(QWidget *widget, const QString &text)
{
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text, Qt::NoModifier);
}

// A drag that enters, moves and drops its text at a point near the widget's top left.
void dropText(QWidget *widget, const QString &text)
{
    QMimeData data;
    data.setText(text);
    const QPointF at(4, 4);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
}

void commitText(QWidget *widget, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

// What the document holds, in memo-text form.
QString documentText(const MemoEdit &memo)
{
    return memo.document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// Replays the memo's reported edits onto the text it had when watching began.
class EditReplay {
public:
    explicit EditReplay(MemoEdit &memo) : memo_(memo), text_(memo.memoText())
    {
        QObject::connect(&memo, &MemoEdit::memoEdited, &memo,
                         [this](qsizetype position, qsizetype removed, const QString &added) {
                             if (position < 0 || removed < 0 || position + removed > text_.size())
                                 ++faults;
                             else
                                 text_.replace(position, removed, added);
                             ++edits;
                         });
    }

    // The memo text, the document and the replayed edits all agree.
    bool agrees() const
    {
        if (memo_.memoText() == documentText(memo_) && memo_.memoText() == text_ && faults == 0) return true;
        qWarning("memo text %s / document %s / replayed %s (faults %d)", qPrintable(memo_.memoText().left(80)),
                 qPrintable(documentText(memo_).left(80)), qPrintable(text_.left(80)), faults);
        return false;
    }

    int edits = 0;
    int faults = 0;

private:
    MemoEdit &memo_;
    QString text_;
};

} // namespace

class MemoEditTest : public QObject {
    Q_OBJECT

private slots:
    void appendLine_data();
    void appendLine();
    void appendLineOnUnbuiltMemo();
    void unbuiltMemoKeepsItsText();
    void textSetOnShownMemoGoesInAtOnce();
    void largeTextGoesInWhileIdle();
    void typingDuringTheBuildFinishesIt();
    void textFollowsEdits();
    void textFollowsRandomEdits();
    void settingTextReportsNoEdit();
    void findNext_data();
    void findNext();
    void findStepsThroughOccurrences();
    void typedCharacter_data();
    void typedCharacter();
    void typedIntoField_data() { typedCharacter_data(); }
    void typedIntoField();
    void composedCharacter_data() { typedCharacter_data(); }
    void composedCharacter();
    void pastedText();
    void shiftEnterStartsALine();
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
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("after");

    QTest::newRow("empty memo") << "" << QStringList{"06.00"} << "06.00\n";
    QTest::newRow("no break at end") << "abc" << QStringList{"phrase"} << "abc\nphrase";
    QTest::newRow("break at end") << "abc\n" << QStringList{"phrase"} << "abc\nphrase\n";
    QTest::newRow("empty text on empty memo") << "" << QStringList{""} << "\n";
    QTest::newRow("empty text after a line") << "abc" << QStringList{""} << "abc\n";
    QTest::newRow("jotter's empty line") << "\n" << QStringList{"x"} << "\nx\n";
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
    select(memo, 0, 0);
    for (const QString &line : lines)
        memo.appendLine(line);
    QCOMPARE(memo.memoText(), after);
    // The caret stands directly behind what went in: at the very end.
    QCOMPARE(memo.textCursor().position(), int(after.size()));
    QVERIFY(!memo.textCursor().hasSelection());
}

void MemoEditTest::appendLineOnUnbuiltMemo()
{
    MemoEdit memo(QStringLiteral("busmemo"), nullptr);
    memo.setMemoText(QStringLiteral("abc"));
    memo.appendLine(QStringLiteral("x"));
    QCOMPARE(memo.memoText(), QStringLiteral("abc\nx"));
    QCOMPARE(memo.textCursor().position(), 5);
}

void MemoEditTest::unbuiltMemoKeepsItsText()
{
    // A no-break space is a character of its own in the files; plain-text export would make it a space.
    const QString text = QStringLiteral("one\ntwo\u00A0three\n\nlast");
    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.setMemoText(QStringLiteral("first"));
    memo.setMemoText(text);
    QCOMPARE(memo.memoText(), text);
    QVERIFY2(memo.document()->isEmpty(), "an unseen memo builds no document");

    memo.show();
    QCOMPARE(memo.document()->blockCount(), 4);
    QCOMPARE(memo.memoText(), text);
    QCOMPARE(memo.textCursor().position(), 0);
}

void MemoEditTest::textSetOnShownMemoGoesInAtOnce()
{
    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.show();
    memo.setMemoText(QStringLiteral("a\nb"));
    QCOMPARE(memo.document()->blockCount(), 2);
    QCOMPARE(memo.memoText(), QStringLiteral("a\nb"));
}

void MemoEditTest::textFollowsEdits()
{
    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.setMemoText(QString());
    memo.show();
    EditReplay replay(memo);
    // Each step is reported as an edit, and the texts agree after it.
    const auto step = [&](auto action) {
        const int before = replay.edits;
        action();
        return replay.edits > before && replay.agrees();
    };

    // Qt reports the first insertion into an empty document with its closing separator counted in.
    QVERIFY2(step([&] { commitText(&memo, QStringLiteral("a")); }), "first character");
    QVERIFY2(step([&] { typeText(&memo, QStringLiteral("bc\u00A0d")); }), "typing");
    QVERIFY2(step([&] { QTest::keyClick(&memo, Qt::Key_Return); }), "enter");
    QVERIFY2(step([&] { memo.appendLine(QStringLiteral("05/03/2010")); }), "append line");
    QVERIFY2(step([&] { memo.appendLine(QStringLiteral("Friday")); }), "append onto a break");
    QVERIFY2(step([&] {
                 select(memo, 5, 5);
                 QTest::keyClick(&memo, Qt::Key_Backspace);
             }),
             "backspace over a break");
    QVERIFY2(step([&] {
                 QGuiApplication::clipboard()->setText(QStringLiteral("x\ny\r\nz"));
                 select(memo, 1, 8);
                 QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
             }),
             "paste over a selection");
    QVERIFY2(step([&] { commitText(&memo, QStringLiteral("\u00E9")); }), "composed character");
    QVERIFY2(step([&] {
                 QInputMethodEvent event;
                 event.setCommitString(QStringLiteral("\u00FC\u00FC"), -1, 1);
                 QApplication::sendEvent(&memo, &event);
             }),
             "composition replacing the last character");
    QVERIFY2(step([&] { memo.undo(); }), "undo");
    QVERIFY2(step([&] { memo.redo(); }), "redo");
    QVERIFY2(step([&] {
                 select(memo, 1, 1);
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
    QVERIFY2(step([&] { memo.appendLine(QString()); }), "append line after undo");

    // A change of format alone changes no text and reports no edit.
    const int edits = replay.edits;
    QTextCursor all(memo.document());
    all.select(QTextCursor::Document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    all.mergeCharFormat(bold);
    QCOMPARE(replay.edits, edits);
    QVERIFY(replay.agrees());
}

void MemoEditTest::textFollowsRandomEdits()
{
    MemoEdit memo(QStringLiteral("busmemo"), nullptr);
    memo.setMemoText(QStringLiteral("one\ntwo\n\nthree"));
    memo.show();
    EditReplay replay(memo);
    QRandomGenerator random(20261221);
    static const QString pieces[] = {QStringLiteral("a"), QStringLiteral("\n"), QStringLiteral("word "),
                                     QStringLiteral("\u00A0\u20AC"), QStringLiteral("x\ny\n")};
    for (int i = 0; i < 400; ++i) {
        const int length = int(memo.memoText().size());
        const int anchor = int(random.bounded(length + 1));
        const int position = int(random.bounded(length + 1));
        switch (random.bounded(6)) {
        case 0:
        case 1: {
            QTextCursor cursor(memo.document());
            cursor.setPosition(anchor);
            cursor.setPosition(position, QTextCursor::KeepAnchor);
            cursor.insertText(pieces[random.bounded(int(std::size(pieces)))]);
            break;
        }
        case 2: {
            QTextCursor cursor(memo.document());
            cursor.setPosition(anchor);
            cursor.setPosition(position, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            break;
        }
        case 3:
            memo.undo();
            break;
        case 4:
            memo.redo();
            break;
        default:
            memo.appendLine(pieces[random.bounded(int(std::size(pieces)))]);
            break;
        }
        if (!replay.agrees()) QFAIL(qPrintable(QStringLiteral("after edit %1").arg(i)));
    }
    QVERIFY(replay.edits > 300);
}

void MemoEditTest::settingTextReportsNoEdit()
{
    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    QSignalSpy edits(&memo, &MemoEdit::memoEdited);
    memo.setMemoText(QStringLiteral("hidden\ntext"));
    memo.show();
    QCOMPARE(documentText(memo), QStringLiteral("hidden\ntext"));
    memo.setMemoText(QStringLiteral("shown"));
    QCOMPARE(documentText(memo), QStringLiteral("shown"));
    memo.hide();
    memo.setMemoText(QString());
    memo.show();
    QCOMPARE(edits.count(), 0);
    QVERIFY(memo.memoText().isEmpty());
    memo.appendLine(QStringLiteral("x"));
    QCOMPARE(edits.count(), 1);
    QCOMPARE(edits.at(0), (QVariantList{qsizetype(0), qsizetype(0), QStringLiteral("x\n")}));
}

namespace {

// Enough text for the document to be built in many slices.
QString largeText()
{
    QString text;
    for (int i = 0; text.size() < 400'000; ++i)
        text += QStringLiteral("%1/3/2010 met Anna for lunch\n").arg(i);
    return text;
}

} // namespace

void MemoEditTest::largeTextGoesInWhileIdle()
{
    const QString text = largeText();
    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.resize(300, 200);
    memo.setMemoText(text);
    memo.buildWhenIdle();
    QVERIFY(!memo.documentBuilt());
    EditReplay replay(memo);

    // Shown and appended to before the document is ready: both answer without waiting for it.
    memo.show();
    memo.appendLine(QStringLiteral("05/03/2010"));
    QVERIFY(!memo.documentBuilt());
    QCOMPARE(memo.memoText(), text + QStringLiteral("05/03/2010\n"));
    QTextCursor top(memo.document());
    top.insertText(QStringLiteral("top "));
    QCOMPARE(replay.edits, 2);

    QTRY_VERIFY_WITH_TIMEOUT(memo.documentBuilt(), 20000);
    QVERIFY(replay.agrees());
    QCOMPARE(memo.memoText(), QStringLiteral("top ") + text + QStringLiteral("05/03/2010\n"));
    // The caret stands behind the appended line, as if the document had held the text all along.
    QCOMPARE(memo.textCursor().position(), int(memo.memoText().size()));
    QCOMPARE(replay.edits, 2);
}

void MemoEditTest::typingDuringTheBuildFinishesIt()
{
    const QString text = largeText();
    MemoEdit memo(QStringLiteral("busmemo"), nullptr);
    memo.setMemoText(text);
    memo.show();
    QVERIFY(!memo.documentBuilt());
    EditReplay replay(memo);
    typeText(&memo, QStringLiteral("x"));
    QVERIFY(memo.documentBuilt());
    QCOMPARE(memo.memoText(), QStringLiteral("x") + text);
    QVERIFY(replay.agrees());
}

void MemoEditTest::findNext_data()
{
    QTest::addColumn<QString>("text");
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
    QTest::newRow("behind the selection") << "aaaa" << 0 << 2 << "aa" << true << 2 << 4;
    QTest::newRow("selection made backwards") << "aaaa" << 2 << 0 << "aa" << true << 2 << 4;
    QTest::newRow("not inside the selection") << "abab" << 0 << 3 << "ab" << false << 0 << 3;
    QTest::newRow("on a later line") << "one\ntwo\nthree" << 0 << 0 << "two" << true << 4 << 7;
    QTest::newRow("across a line break") << "ab\ncd" << 0 << 0 << "b\nc" << true << 1 << 4;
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
    memo.ensureDocument();
    select(memo, anchor, position);
    QCOMPARE(memo.findNext(wanted), found);
    QCOMPARE(selection(memo), qMakePair(start, end));
    if (found) QCOMPARE(memo.textCursor().position(), end);
}

void MemoEditTest::findStepsThroughOccurrences()
{
    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.resize(200, 100);
    memo.show();
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    memo.setMemoText(text + QStringLiteral("abc\nabc"));
    QVERIFY(memo.findNext(QStringLiteral("abc")));
    const int first = memo.textCursor().selectionStart();
    // The match far down is scrolled into view.
    QVERIFY(memo.verticalScrollBar()->value() > 0);
    QVERIFY(memo.findNext(QStringLiteral("abc")));
    QCOMPARE(memo.textCursor().selectionStart(), first + 4);
    QVERIFY(!memo.findNext(QStringLiteral("abc")));
    QCOMPARE(memo.textCursor().selectionStart(), first + 4);
    QCOMPARE(memo.textCursor().selectedText(), QStringLiteral("abc"));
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
    QTest::newRow("C1 control the code page lacks") << "\u0080"
                                                    << "?";
    QTest::newRow("beyond the basic plane: one") << "\U0001F600"
                                                 << "?";
    QTest::newRow("plain ASCII") << "a"
                                 << "a";
    QTest::newRow("NUL") << QString(QChar(0)) << "";
}

void MemoEditTest::typedCharacter()
{
    QFETCH(QString, typed);
    QFETCH(QString, held);

    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.show();
    typeText(&memo, QStringLiteral("x") + typed);
    QCOMPARE(memo.memoText(), QStringLiteral("x") + held);
}

void MemoEditTest::typedIntoField()
{
    QFETCH(QString, typed);
    QFETCH(QString, held);

    QLineEdit field;
    keepToCodePage(&field);
    field.show();
    typeText(&field, QStringLiteral("x") + typed);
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
    const QString copied = QStringLiteral("a\u0151b\u20ACc\r\nd\u2028e\U0001F600");
    const QString kept = QStringLiteral("a?b\u20ACc\nd?e?");
    QGuiApplication::clipboard()->setText(copied);

    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.show();
    QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(memo.memoText(), kept);

    QGuiApplication::clipboard()->setText(QStringLiteral("a\u0151b\u20ACc\U0001F600"));
    QLineEdit field;
    keepToCodePage(&field);
    field.show();
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field.text(), QStringLiteral("a?b\u20ACc?"));
}

void MemoEditTest::shiftEnterStartsALine()
{
    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    memo.show();
    typeText(&memo, QStringLiteral("a"));
    QTest::keyClick(&memo, Qt::Key_Return, Qt::ShiftModifier);
    typeText(&memo, QStringLiteral("b"));
    QCOMPARE(memo.memoText(), QStringLiteral("a\nb"));
    QCOMPARE(memo.document()->blockCount(), 2);
}

// Pasted or dropped: a memo keeps the lines and drops the NUL; a one-line field makes each break a space.
void MemoEditTest::noNulAndNoBreakComesIn_data()
{
    QTest::addColumn<bool>("drop");
    QTest::addColumn<QString>("brought");
    QTest::addColumn<QString>("inMemo");
    QTest::addColumn<QString>("inField");
    const QString nul(QChar(0));
    for (const bool drop : {false, true}) {
        const char *way = drop ? "dropped" : "pasted";
        QTest::addRow("%s NUL", way) << drop << "A" + nul + "B"
                                     << "AB"
                                     << "AB";
        QTest::addRow("%s lines", way) << drop << "first part\nsecond part\r\nthird\rend"
                                       << "first part\nsecond part\nthird\nend"
                                       << "first part second part third end";
        QTest::addRow("%s emoji", way) << drop << "x\U0001F600y"
                                       << "x?y"
                                       << "x?y";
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
    const QString stored = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    QLineEdit field;
    keepToCodePage(&field);
    field.show();
    field.setText(stored);
    QCOMPARE(field.text(), stored);
    field.setCursorPosition(1);
    typeText(&field, QStringLiteral("x"));
    QTest::keyClick(&field, Qt::Key_End);
    QGuiApplication::clipboard()->setText(QStringLiteral("\n") + QChar(0));
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field.text(), QStringLiteral("ax") + QChar(0) + QStringLiteral("b "));
}

// A memo never holds more than its capacity, so the store reads back whatever it wrote.
void MemoEditTest::fullMemoRefusesMore_data()
{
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
    select(memo, overSelection ? 9 : 10, 10);
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    if (way == "type") typeText(&memo, QStringLiteral("x"));
    if (way == "enter") QTest::keyClick(&memo, Qt::Key_Return);
    if (way == "compose") commitText(&memo, QStringLiteral("x"));
    if (way == "paste") QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
    if (way == "drop") dropText(memo.viewport(), QStringLiteral("x"));
    QCOMPARE(memo.memoText(), after);
    QCOMPARE(refused.count(), overSelection ? 0 : 1);
    // Deleting makes room again.
    memo.moveCursor(QTextCursor::End);
    QTest::keyClick(&memo, Qt::Key_Backspace);
    typeText(&memo, QStringLiteral("y"));
    QCOMPARE(memo.memoText().size(), 10);
    QVERIFY(memo.memoText().endsWith(QLatin1Char('y')));

    MemoEdit nearlyFull(QStringLiteral("busmemo"), nullptr, 10);
    nearlyFull.setMemoText(QStringLiteral("01234567"));
    nearlyFull.appendLine(QStringLiteral("8"));
    QVERIFY_THROWS_EXCEPTION(DiaryError, nearlyFull.appendLine(QString()));
    QCOMPARE(nearlyFull.memoText(), QStringLiteral("01234567\n8"));
}

void MemoEditTest::colourValuesHeldExactly_data()
{
    QTest::addColumn<int>("value");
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
    const QColor shown = resolveColour(value, QApplication::palette(&memo));
    QCOMPARE(memo.palette().color(QPalette::Base), shown);
    QCOMPARE(memo.palette().color(QPalette::Text), shown);
}

void MemoEditTest::systemColourFollowsScheme()
{
    const QPalette original = QApplication::palette();
    QWidget page;
    MemoEdit memo(QStringLiteral("persmemo"), &page);
    memo.setTextColour(plainColour(255, 0, 0));

    QPalette scheme = original;
    scheme.setColor(QPalette::Base, QColor(10, 20, 30));
    QApplication::setPalette(scheme);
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
    QCOMPARE(memo.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(memo.tabChangesFocus());
    QVERIFY(!memo.isReadOnly());
    QCOMPARE(memo.font().pixelSize(), 19);
    QVERIFY(memo.font().families().contains(QStringLiteral("Arial Black")));
}

QTEST_MAIN(MemoEditTest)
#include "tst_memo_edit.moc"
