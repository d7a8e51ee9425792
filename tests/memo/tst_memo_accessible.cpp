// A memo as a screen reader meets it: its role, name and states, its text read by pieces, the caret and
// selections set through it, and text put in through it as typing would be. (Without a platform reader
// Qt drops every accessibility event, so what the reader is told is seen in the end-to-end run.)

#include "memo/memo_edit.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

// The view is shown and resized before its interface is asked for. face and text are borrowed
// pointers: Qt keeps the interface and drops it with the widget, so nothing here deletes them.
struct Shown {
    Shown()
    {
        memo.setAccessibleName(QStringLiteral("Personal"));
        memo.resize(300, 200);
        // The offsets used below follow from this text: 13 characters, the break at 13, the second
        // line from 14 to 25. "two" is [4, 7).
        memo.setMemoText(QStringLiteral("one two three\nsecond line"));
        memo.show();
        face = QAccessible::queryAccessibleInterface(&memo);
        text = face ? face->textInterface() : nullptr;
    }
    MemoEdit memo{QStringLiteral("persmemo"), nullptr};
    QAccessibleInterface *face = nullptr;
    QAccessibleTextInterface *text = nullptr;
};

} // namespace

class MemoAccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void roleNameAndStates();
    void textByPieces_data();
    void textByPieces();
    void caretAndSelectionBothWays();
    void readerPutsTextInAsTyping();
    void pointsAndRectangles();
};

void MemoAccessibleTest::roleNameAndStates()
{
    Shown s;
    // Stops the test here if an interface is lacking, as the lines below call through these
    // pointers.
    QVERIFY(s.face && s.text && s.face->editableTextInterface());
    QCOMPARE(s.face->role(), QAccessible::EditableText);
    QCOMPARE(s.face->text(QAccessible::Name), QStringLiteral("Personal"));
    QAccessible::State state = s.face->state();
    QVERIFY(state.editable && state.multiLine && state.focusable);
    QVERIFY(!state.focused);
    s.memo.activateWindow();
    // Focus is reported only in an active window, so activation has to be complete before
    // setFocus() can show in the state.
    QVERIFY(QTest::qWaitForWindowActive(&s.memo));
    s.memo.setFocus();
    QTRY_VERIFY(s.face->state().focused);
}

void MemoAccessibleTest::textByPieces_data()
{
    // Boundary types travel as int and are cast back in the test.
    QTest::addColumn<int>("boundary");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("character") << int(QAccessible::CharBoundary) << 4 << "t"
                               << " "
                               << "w";
    QTest::newRow("word") << int(QAccessible::WordBoundary) << 5 << "two"
                          << "one"
                          << "three";
    // Offset 9 is the h of "three", the last word before the break, so the word after it has to
    // come from the next line.
    QTest::newRow("word across a line break") << int(QAccessible::WordBoundary) << 9 << "three"
                                              << "two"
                                              << "second";
    QTest::newRow("line") << int(QAccessible::LineBoundary) << 16 << "second line"
                          << "one two three"
                          << "";
    QTest::newRow("paragraph") << int(QAccessible::ParagraphBoundary) << 2 << "one two three"
                               << ""
                               << "second line";
}

void MemoAccessibleTest::textByPieces()
{
    QFETCH(int, boundary);
    QFETCH(int, offset);
    QFETCH(QString, at);
    QFETCH(QString, before);
    QFETCH(QString, after);

    Shown s;
    const auto type = QAccessible::TextBoundaryType(boundary);
    int start = -1;
    int end = -1;
    QCOMPARE(s.text->characterCount(), 25);
    QCOMPARE(s.text->text(4, 7), QStringLiteral("two"));
    const QString found = s.text->textAtOffset(offset, type, &start, &end);
    QCOMPARE(found, at);
    QCOMPARE(s.text->text(start, end), at);
    // An empty piece has end equal to start; start + 1 then still lets the offset count as inside
    // it.
    QVERIFY(start <= offset && offset < qMax(end, start + 1));
    QCOMPARE(s.text->textBeforeOffset(offset, type, &start, &end), before);
    QCOMPARE(s.text->textAfterOffset(offset, type, &start, &end), after);
}

void MemoAccessibleTest::caretAndSelectionBothWays()
{
    Shown s;
    // The second argument is the caret's end, hence the cursor at 6 and not at 2.
    s.memo.setSelection(2, 6);
    QCOMPARE(s.text->cursorPosition(), 6);
    QCOMPARE(s.text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    s.text->selection(0, &start, &end);
    QCOMPARE(qMakePair(start, end), qMakePair(2, 6));

    s.text->setCursorPosition(9);
    QCOMPARE(s.memo.caretPosition(), 9);
    QCOMPARE(s.text->selectionCount(), 0);
    s.text->setSelection(0, 4, 7);
    QCOMPARE(s.memo.selectedText(), QStringLiteral("two"));
    s.text->removeSelection(0);
    QVERIFY(!s.memo.hasSelection());
    s.text->addSelection(0, 3);
    QCOMPARE(s.memo.selectedText(), QStringLiteral("one"));
}

void MemoAccessibleTest::readerPutsTextInAsTyping()
{
    // The third argument is the capacity, 20 characters here, which the long insertion below runs
    // into.
    MemoEdit memo(QStringLiteral("busmemo"), nullptr, 20);
    memo.setMemoText(QStringLiteral("abc"));
    memo.show();
    QAccessibleEditableTextInterface *edit = QAccessible::queryAccessibleInterface(&memo)->editableTextInterface();
    QSignalSpy edits(&memo, &MemoEdit::memoEdited);
    QSignalSpy refused(&memo, &MemoEdit::refused);
    // The Windows break becomes one \n and the letter outside the code page a question mark, so
    // four characters come in as three.
    edit->insertText(3, QStringLiteral("\r\nd\u0151"));
    QCOMPARE(memo.memoText(), QStringLiteral("abc\nd?"));
    // "abc\nd?" becomes "Abc\nd?", and deleting [1, 3) leaves "A\nd?". With the insertion that
    // makes the three reported edits.
    edit->replaceText(0, 1, QStringLiteral("A"));
    edit->deleteText(1, 3);
    QCOMPARE(memo.memoText(), QStringLiteral("A\nd?"));
    QCOMPARE(edits.count(), 3);
    // Four characters held and 30 more would make 34, over 20: the whole insertion is refused, not
    // cut to what fits.
    edit->insertText(0, QString(30, QLatin1Char('x')));
    QCOMPARE(memo.memoText(), QStringLiteral("A\nd?"));
    QCOMPARE(refused.count(), 1);
    // Undo takes back the deletion, so the refused insertion has left no step of its own in the
    // history.
    memo.undo();
    QCOMPARE(memo.memoText(), QStringLiteral("Abc\nd?"));
}

void MemoAccessibleTest::pointsAndRectangles()
{
    Shown s;
    const QRect rect = s.text->characterRect(5);
    QVERIFY(rect.isValid());
    // Rectangle and point are both in screen coordinates. One pixel inside the left edge is nearer
    // to offset 5 than to 6.
    QCOMPARE(s.text->offsetAtPoint(QPoint(rect.left() + 1, rect.center().y())), 5);
    QVERIFY(s.text->characterRect(16).top() > rect.top());
    // A point outside the view belongs to no character, even though a nearest one could be found.
    QCOMPARE(s.text->offsetAtPoint(s.memo.viewport()->mapToGlobal(QPoint(-50, -50))), -1);
}

QTEST_MAIN(MemoAccessibleTest)
#include "tst_memo_accessible.moc"
