// The keys the window takes before its controls: Escape, speed-button letters and Alt combinations,
// with and without a pop-up open. Controls are found by their layout names.

#include "window_fixture.h"

#include "memo/memo_edit.h"
#include "widgets/colour_combo_box.h"
#include "widgets/day_calendar.h"
#include "widgets/shape_control.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

// Checks who gets a key: the window, the focused control or an open pop-up. Each test starts on
// the calendar view with a new fixture, uses toMemoView() or openPopUp() where it needs another
// view or a pop-up, and then sends its keys. Keys meant for a pop-up go to its QWindow, the others
// straight to a widget. The effect is read from the controls' texts and colours, from the
// endRequested signal and from what the platform recorded, such as beeps.
class TestWindowKeys : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void escapeClosesOnlyTheOpenPopUp_data();
    void escapeClosesOnlyTheOpenPopUp();
    void yearBoxTakesOnlyDigits_data();
    void yearBoxTakesOnlyDigits();
    void altLetterTypesNothing_data();
    void altLetterTypesNothing();
    void arrowStepsInTheOpenColourListRecolourAtOnce();
    void lettersTypedIntoAnOpenListPressNoButton();
    void altSpaceOpensTheSystemMenu_data();
    void altSpaceOpensTheSystemMenu();

private:
    // Finds a child by object name and type. A wrong name or type ends the whole test program
    // through qFatal, which names the control, so callers need no null check.
    template <typename W = QWidget> W *control(const char *name) const
    {
        W *found = form->findChild<W *>(QLatin1String(name));
        if (!found) qFatal("no control %s", name);
        return found;
    }
    void toMemoView(int page);
    void openPopUp(const QString &which);

    std::unique_ptr<WindowFixture> fx;
    TMemform *form = nullptr;
};

void TestWindowKeys::init()
{
    fx = std::make_unique<WindowFixture>(ordinaryStore());
    form = &fx->build();
    QVERIFY(fx->showActive());
}

void TestWindowKeys::cleanup()
{
    form = nullptr;
    fx.reset();
}

// Call it from the calendar view, where the viewer button is. The page is then set by program: 0
// is Personal, 2 holds the colour controls and 4 is the Jotter.
void TestWindowKeys::toMemoView(int page)
{
    QTest::mouseClick(control("viewer"), Qt::LeftButton);
    control<QTabWidget>("tab")->setCurrentIndex(page);
}

// Each as the user opens it; the window system would send the context menu events after a right click.
void TestWindowKeys::openPopUp(const QString &which)
{
    // The event carries the same point twice, in the target's own coordinates and in screen
    // coordinates, since a handler may use either to place its menu.
    const auto contextMenu = [](QWidget *target) {
        const QPoint at = target->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QCoreApplication::sendEvent(target, &request);
    };
    if (which == "No Paste") {
        contextMenu(control("gotoyear"));
    } else if (which == "memo menu") {
        toMemoView(0);
        // Sent to the viewport, the child widget that a scrolling editor receives its mouse and
        // context menu events through.
        contextMenu(control<MemoEdit>("persmemo")->viewport());
    } else if (which == "month list") {
        auto *mwf = control<DayCalendar>("mwf");
        QTest::mouseClick(mwf, Qt::LeftButton, {}, mwf->partRect(DayCalendar::Part::MonthName).center());
    } else if (which == "system menu") {
        QTest::mouseClick(control("captionIcon"), Qt::LeftButton);
    } else {
        // Any other value is taken as the object name of a combo box. "colours" is on page 2; the
        // times and phrase lists are on page 0. An unknown name ends the run in control().
        toMemoView(which == "colours" ? 2 : 0);
        auto *list = control<QComboBox>(which.toLatin1().constData());
        list->setFocus();
        list->showPopup();
    }
}

void TestWindowKeys::escapeClosesOnlyTheOpenPopUp_data()
{
    QTest::addColumn<QString>("popUp");
    QTest::newRow("year box menu") << "No Paste";
    QTest::newRow("memo edit menu") << "memo menu";
    QTest::newRow("calendar month list") << "month list";
    QTest::newRow("caption bar system menu") << "system menu";
    QTest::newRow("colour list") << "colours";
    QTest::newRow("times list") << "timescbo";
    QTest::newRow("phrase list") << "phrasecbo";
}

// Two presses of Escape are told apart: the first may only close the pop-up, the second must end
// the program.
void TestWindowKeys::escapeClosesOnlyTheOpenPopUp()
{
    QFETCH(QString, popUp);
    QSignalSpy ended(form, &TMemform::endRequested);
    openPopUp(popUp);
    QPointer<QWidget> open = QApplication::activePopupWidget(); // an edit menu goes when it closes
    QVERIFY(open);
    // A key sent to a QWindow needs a window that is really on screen, so wait until it is
    // exposed.
    QVERIFY(QTest::qWaitForWindowExposed(open));

    // Through the window system's path, so a shortcut override is tried first as for a real key.
    QTest::keyClick(open->windowHandle(), Qt::Key_Escape);

    // Passes for a pop-up that was deleted, which clears the QPointer, and for one that was merely
    // hidden and is kept for the next time.
    QTRY_VERIFY(!open || !open->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QVERIFY(form->isVisible());
    QCOMPARE(ended.count(), 0);
    // With the pop-up gone, Escape ends the program as ever.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(ended.count(), 1);
}

// The box holds "19" before each key. An accepted digit gives "197" and a refused key leaves "19"
// with one beep. Alt+T also leaves "19" but makes no beep, because it works a button.
void TestWindowKeys::yearBoxTakesOnlyDigits_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");
    // A data row must supply exactly the column's type. Qt::AltModifier alone is the single-flag
    // enum, not Qt::KeyboardModifiers, hence this constant and the conversions in the rows.
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    QTest::newRow("7") << int(Qt::Key_7) << Qt::KeyboardModifiers() << "197" << 0;
    QTest::newRow("q") << int(Qt::Key_Q) << Qt::KeyboardModifiers() << "19" << 1;
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::ControlModifier) << "19" << 1;
    QTest::newRow("Alt+Q") << int(Qt::Key_Q) << alt << "19" << 1;
    QTest::newRow("Alt+W") << int(Qt::Key_W) << alt << "19" << 1;
    // A digit is refused as well once Alt is held, though the same key alone would be accepted.
    QTest::newRow("Alt+1") << int(Qt::Key_1) << alt << "19" << 1;
    QTest::newRow("Alt+Shift+Q") << int(Qt::Key_Q) << (alt | Qt::ShiftModifier) << "19" << 1;
    QTest::newRow("Ctrl+Alt+Q") << int(Qt::Key_Q) << (alt | Qt::ControlModifier) << "19" << 1;
    // The memo view's letters: its buttons are hidden here.
    QTest::newRow("Alt+C") << int(Qt::Key_C) << alt << "19" << 1;
    QTest::newRow("Alt+S") << int(Qt::Key_S) << alt << "19" << 1;
    QTest::newRow("Alt+P") << int(Qt::Key_P) << alt << "19" << 1;
    QTest::newRow("Alt+K") << int(Qt::Key_K) << alt << "19" << 1;
    QTest::newRow("Alt+T works Today") << int(Qt::Key_T) << alt << "19" << 0;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << Qt::KeyboardModifiers() << "1" << 0;
}

void TestWindowKeys::yearBoxTakesOnlyDigits()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    auto *box = control<QLineEdit>("gotoyear");
    box->setFocus();
    QTest::keyClicks(box, "19");

    QTest::keyClick(box, Qt::Key(key), modifiers);

    QCOMPARE(box->text(), text);
    // Counts from the start of the test, so typing "19" must not have beeped either.
    QCOMPARE(fx->platform.beeps, beeps);
}

void TestWindowKeys::altLetterTypesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("page");
    QTest::newRow("Personal memo") << "persmemo" << 0;
    QTest::newRow("Jotter") << "jot" << 4;
    QTest::newRow("phrase entry") << "additems" << 0;
    QTest::newRow("phrase list field") << "phrasecbo" << 0;
    QTest::newRow("reminder message") << "Reminder" << 2;
}

// No Alt letter that works nothing reaches a text; those of the buttons on show still work them.
void TestWindowKeys::altLetterTypesNothing()
{
    QFETCH(QString, name);
    QFETCH(int, page);
    toMemoView(page);
    QWidget *field = control(name.toLatin1().constData());
    // An editable combo box keeps its text in an inner line edit, which is also the widget that
    // takes the keys.
    if (auto *list = qobject_cast<QComboBox *>(field)) field = list->lineEdit();
    field->setFocus();
    QVERIFY(field->hasFocus());
    // Handles just the two kinds of field the rows lead to, a line edit or a MemoEdit. A row with
    // another kind of widget would call memoText() on a null pointer.
    const auto text = [field] {
        if (auto *edit = qobject_cast<QLineEdit *>(field)) return edit->text();
        return qobject_cast<MemoEdit *>(field)->memoText();
    };
    const QString before = text();
    QSignalSpy ended(form, &TMemform::endRequested);

    // Four keys that work nothing on this view, so four beeps are expected below, one for each.
    for (Qt::Key key : {Qt::Key_X, Qt::Key_Q, Qt::Key_Z, Qt::Key_1})
        QTest::keyClick(field, key, Qt::AltModifier);

    QCOMPARE(text(), before);
    QCOMPARE(fx->platform.beeps, 4);
    QCOMPARE(ended.count(), 0); // Exit is on the hidden calendar view
    // C belongs to the closer button, which is on show. The view changes a moment after the key,
    // hence the wait.
    QTest::keyClick(field, Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(!form->memoViewShown());
}

void TestWindowKeys::arrowStepsInTheOpenColourListRecolourAtOnce()
{
    toMemoView(2);
    // Clicked before any colour is picked; the checks below then read the background of both memos
    // and the preview's brush.
    QTest::mouseClick(control("Backcolor"), Qt::LeftButton);
    auto *colours = control<ColourComboBox>("colours");
    colours->setFocus();
    colours->setCurrentIndex(8); // Silver, by program: nothing applied
    // Made after the selection by program, so the count covers the arrow keys alone.
    QSignalSpy clicks(colours, &ColourComboBox::clicked);
    colours->showPopup();
    QWindow *open = colours->view()->window()->windowHandle();
    QVERIFY(QTest::qWaitForWindowExposed(open));
    auto *pers = control<MemoEdit>("persmemo");
    auto *bus = control<MemoEdit>("busmemo");
    auto *preview = control<ShapeControl>("showme");

    // Red is held in the low byte: 255 is 0x0000FF and 65280, which is 0x00FF00, is pure green.
    // Down from entry 8 gives the first, a second Down the next.
    for (const ColourValue colour : {ColourValue(255), ColourValue(65280)}) { // Red, then Lime
        QTest::keyClick(open, Qt::Key_Down);
        // No Enter is sent: each step must recolour both memos while the list is still open.
        QCOMPARE(pers->backgroundColour(), colour);
        QCOMPARE(bus->backgroundColour(), colour);
        QCOMPARE(preview->brushColor(), resolveColour(colour, QApplication::palette()));
    }
    // One signal for each step, so neither a missed nor a doubled one gets through.
    QCOMPARE(clicks.count(), 2);
    QVERIFY(colours->view()->isVisible());
}

// "a" and "k" mark Add and Kboard on the memo view; typed into the open phrase list, they go to its field.
void TestWindowKeys::lettersTypedIntoAnOpenListPressNoButton()
{
    openPopUp(QStringLiteral("phrasecbo"));
    auto *phrases = control<QComboBox>("phrasecbo");
    QWindow *open = phrases->view()->window()->windowHandle();
    QVERIFY(QTest::qWaitForWindowExposed(open));
    const int items = phrases->count();
    // Emptied so that the field must end up holding exactly the two typed letters.
    phrases->lineEdit()->clear();

    for (char letter : {'a', 'k'})
        QTest::keyClick(open, letter);

    QCOMPARE(phrases->lineEdit()->text(), QStringLiteral("ak"));
    // An unchanged item count shows that Add was not pressed, and an empty list of starts shows
    // the same for Kboard.
    QCOMPARE(phrases->count(), items);
    QCOMPARE(fx->platform.started.size(), 0);
    QVERIFY(phrases->view()->isVisible());
}

void TestWindowKeys::altSpaceOpensTheSystemMenu_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("page"); // -1: the calendar view
    QTest::newRow("year box") << "gotoyear" << -1;
    QTest::newRow("Personal memo") << "persmemo" << 0;
}

// The keyboard's way to the menu the caption bar's icon opens, with its Close.
void TestWindowKeys::altSpaceOpensTheSystemMenu()
{
    QFETCH(QString, name);
    QFETCH(int, page);
    if (page >= 0) toMemoView(page);
    QWidget *field = control(name.toLatin1().constData());
    field->setFocus();
    // The menu must open without running an event loop of its own, or this call would not return
    // while the menu is up and the checks below could not run.
    QTest::keyClick(field, Qt::Key_Space, Qt::AltModifier);
    QWidget *open = QApplication::activePopupWidget();
    QVERIFY(open);
    QCOMPARE(open->objectName(), QStringLiteral("systemMenu"));
    // A beep would mean that the field had refused the key, as it does with Alt letters that work
    // nothing.
    QCOMPARE(fx->platform.beeps, 0);
    // An open pop-up takes the keyboard and mouse, so it is closed before the fixture goes and the
    // next row starts.
    open->close();
}

// Creates a full QApplication, which the widgets, the focus and the pop-ups used here depend on.
QTEST_MAIN(TestWindowKeys)
#include "tst_window_keys.moc"
