// The window's views, caption and clock, the notebook click, the ways to end, keys and day selection.

#include "window_fixture.h"

#include "app/memo_view.h"
#include "calendar/calendar_view.h"
#include "memo/memo_edit.h"
#include "memo/pick_list.h"
#include "memo/stat_panel.h"
#include "settings/configure_page.h"
#include "settings/typed_limit_edit.h"
#include "widgets/adjustor.h"
#include "widgets/day_calendar.h"
#include "widgets/notebook.h"
#include "widgets/scrolling_credits.h"
#include "widgets/speed_button.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QtTest>

// Drives the whole window with mouse clicks, key presses and some direct calls, then checks what
// it shows, plays and emits. Each test starts on the calendar view with a new fixture and form;
// the viewer button leads to the memo view and the closer button leads back. The fixture supplies
// the clock whose time the caption shows and the platform that counts the sounds played. Those
// counts add up within a test, so a test that counts later clicks clears the platform after
// entering the memo view.
class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captionSurvivesAVisitToTheMemoView();
    void longCaptionComesBackCut();
    void clockWritesTimeAndPage();
    void tabClickRewritesCaptionAndPlays();
    void arrowKeysChangePageAndClick_data();
    void arrowKeysChangePageAndClick();
    void choosingAPageByProgramIsNoClick();
    void jotterTakesTextSizeAtNotebookClick();
    void waysToEnd_data();
    void waysToEnd();
    void speedButtonLetters();
    void focusFollowsTheView();
    void hiddenViewTakesNoFocus();
    void daySelection_data();
    void daySelection();
    void resizeKeepsHelpScrollerOnMemoView();

private:
    std::unique_ptr<WindowFixture> fx;
    // Borrowed from fx: good from init() until cleanup() drops the fixture.
    TMemform *form = nullptr;
    // Sends a real click, so it plays the click sound and moves the focus as it would for the
    // user.
    void clickViewer() { QTest::mouseClick(control<SpeedButton>(form, "viewer"), Qt::LeftButton); }
};

// Runs before each test function and again before each data row, so no row sees what another left
// behind. If the QVERIFY fails, Qt Test skips the test function itself.
void TestWindow::init()
{
    fx = std::make_unique<WindowFixture>(ordinaryStore());
    form = &fx->build();
    QVERIFY(fx->showActive());
}

void TestWindow::cleanup()
{
    form = nullptr;
    fx.reset();
}

void TestWindow::captionSurvivesAVisitToTheMemoView()
{
    QCOMPARE(form->caption(), QString("EasterDay Falls on"));
    clickViewer();
    QVERIFY(form->memoViewShown());
    // The time stands alone on entry; the page name joins it later. This and the 5 ms interval are
    // compared at once, without QTRY, because waiting would let the timer fire and change both.
    QCOMPARE(form->caption(), QString("09:30:00"));
    QCOMPARE(fx->timesPlayed(Sound::Click), 1);
    QVERIFY(form->findChild<QTimer *>("clock")->isActive());
    QCOMPARE(form->findChild<QTimer *>("clock")->interval(), 5);
    QTest::mouseClick(form->findChild<SpeedButton *>("closer"), Qt::LeftButton);
    QVERIFY(!form->memoViewShown());
    // A clock still running here would write the time over the caption that has just come back.
    QVERIFY(!form->findChild<QTimer *>("clock")->isActive());
    QCOMPARE(form->caption(), QString("EasterDay Falls on"));
    QCOMPARE(fx->timesPlayed(Sound::Click), 2);
}

void TestWindow::longCaptionComesBackCut()
{
    // Puts 45 characters in and expects 40 back. Only the round trip is checked, so it makes no
    // difference whether the cut comes on leaving the calendar view or on returning to it.
    fx->ctx->caption.setText(QString(45, 'x'));
    clickViewer();
    QTest::mouseClick(form->findChild<SpeedButton *>("closer"), Qt::LeftButton);
    QCOMPARE(form->caption(), QString(40, 'x'));
}

void TestWindow::clockWritesTimeAndPage()
{
    clickViewer();
    // One second past the time shown on entry, so the expected caption can only come from a later
    // tick. That tick also slows the timer from 5 ms to 1000 ms.
    fx->clock.set(QDateTime(QDate(2010, 3, 5), QTime(9, 30, 1)));
    QTRY_COMPARE(form->caption(), QString("09:30:01 <Personal>"));
    QCOMPARE(form->findChild<QTimer *>("clock")->interval(), 1000);
}

void TestWindow::tabClickRewritesCaptionAndPlays()
{
    clickViewer();
    // Forgets the viewer button's click, so the count of 2 at the end is made up of the two tab
    // clicks alone.
    fx->platform.clear();
    QTabBar *tabs = control<Notebook>(form, "tab")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center());
    // Compared without waiting: the tab click itself must write the page name, not the next tick
    // of the clock.
    QCOMPARE(form->caption(), QString("09:30:00 <Jotter>"));
    QCOMPARE(form->findChild<QTimer *>("clock")->interval(), 1000);
    // The page already on show still counts.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center());
    QCOMPARE(fx->timesPlayed(Sound::Click), 2);
}

// The pages run from 0 (Personal) to 5 (Help). Left and Up go back one and Right and Down go on
// one, wrapping at both ends: Left from 0 gives 5, Down from 5 gives 0.
void TestWindow::arrowKeysChangePageAndClick_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("page");
    QTest::newRow("left wraps to the last") << 0 << int(Qt::Key_Left) << 5 << "Help";
    QTest::newRow("up goes back") << 2 << int(Qt::Key_Up) << 1 << "Business";
    QTest::newRow("right goes on") << 0 << int(Qt::Key_Right) << 1 << "Business";
    QTest::newRow("down wraps to the first") << 5 << int(Qt::Key_Down) << 0 << "Personal";
}

void TestWindow::arrowKeysChangePageAndClick()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    QFETCH(QString, page);
    clickViewer();
    // The starting page is set before the platform is cleared, so the one click counted below
    // belongs to the key press.
    control<Notebook>(form, "tab")->setCurrentIndex(from);
    fx->platform.clear();
    QTabBar *tabs = control<Notebook>(form, "tab")->tabBar();
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key(key));
    QCOMPARE(control<Notebook>(form, "tab")->currentIndex(), to);
    QCOMPARE(form->caption(), "09:30:00 <" + page + ">");
    QCOMPARE(fx->timesPlayed(Sound::Click), 1);
}

// The counterpart of the tab and arrow key tests: a page chosen through the shared context moves
// the notebook too, but without the sound.
void TestWindow::choosingAPageByProgramIsNoClick()
{
    clickViewer();
    fx->platform.clear();
    fx->ctx->activePage.choose("Business");
    QCOMPARE(control<Notebook>(form, "tab")->currentIndex(), 1);
    QCOMPARE(fx->timesPlayed(Sound::Click), 0);
}

void TestWindow::jotterTakesTextSizeAtNotebookClick()
{
    MemoEdit *jot = control<MemoEdit>(form, "jot");
    // Read before the adjustor moves. The check that the Jotter keeps this size proves something
    // only while it differs from 25.
    const int design = jot->pointSize();
    form->findChild<Adjustor *>("udder")->setPosition(25);
    QCOMPARE(control<MemoEdit>(form, "persmemo")->pointSize(), 25);
    QCOMPARE(jot->pointSize(), design);
    clickViewer();
    QTabBar *tabs = control<Notebook>(form, "tab")->tabBar();
    // The Personal memo took size 25 as soon as the adjustor moved; the Jotter takes it with this
    // click on the notebook.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center());
    QCOMPARE(jot->pointSize(), 25);
}

void TestWindow::waysToEnd_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Exit") << "exit";
    QTest::newRow("Escape in the year box") << "escape-year";
    QTest::newRow("Escape in a memo") << "escape-memo";
    QTest::newRow("closing the window") << "close";
}

// Each way must emit endRequested exactly once, so a path that asks twice, say once for the key
// and once for the closing window, fails as well. No message box may come up on the way.
void TestWindow::waysToEnd()
{
    QFETCH(QString, how);
    QSignalSpy ended(form, &TMemform::endRequested);
    if (how == "exit") QTest::mouseClick(control<SpeedButton>(form, "exiter"), Qt::LeftButton);
    if (how == "escape-year") QTest::keyClick(control<QLineEdit>(form, "gotoyear"), Qt::Key_Escape);
    // The memo has to be on show first, since a control on the hidden view does not get the focus.
    if (how == "escape-memo") {
        clickViewer();
        control<MemoEdit>(form, "persmemo")->setFocus();
        QTest::keyClick(control<MemoEdit>(form, "persmemo"), Qt::Key_Escape);
    }
    if (how == "close") form->close();
    QCOMPARE(ended.count(), 1);
    QVERIFY(fx->platform.boxes.isEmpty());
}

void TestWindow::speedButtonLetters()
{
    QSignalSpy ended(form, &TMemform::endRequested);
    clickViewer();
    // X is the letter of Exit, which is on the calendar view and so hidden now; the window must
    // neither end nor change view.
    QTest::keyClick(form, Qt::Key_X, Qt::AltModifier);
    QTest::qWait(300); // longer than a mnemonic's visible press
    QCOMPARE(ended.count(), 0);
    QVERIFY(form->memoViewShown());
    QTest::keyClick(form, Qt::Key_C, Qt::AltModifier);
    // A mnemonic presses its button visibly, so the click comes a moment later.
    QTRY_VERIFY(!form->memoViewShown());
    // A plain letter works a button when the focus is on a control that takes no characters.
    control<QRadioButton>(form, "rbb")->setFocus();
    QTest::keyClick(control<QRadioButton>(form, "rbb"), Qt::Key_V);
    QVERIFY(form->memoViewShown());
}

void TestWindow::focusFollowsTheView()
{
    control<QLineEdit>(form, "gotoyear")->setFocus();
    clickViewer();
    QCOMPARE(QApplication::focusWidget(), control<MemoEdit>(form, "persmemo"));
    // Plain letters go into the memo, not to the buttons they name.
    QTest::keyClicks(control<MemoEdit>(form, "persmemo"), "Sc");
    // The stored memo begins with 5/3/2010, so the typed letters in front of it show that the
    // caret starts at the top of the text.
    QVERIFY(control<MemoEdit>(form, "persmemo")->memoText().startsWith("Sc5/3/2010"));
    QTest::mouseClick(form->findChild<SpeedButton *>("closer"), Qt::LeftButton);
    // The focus goes back to the control that had it before the visit, here the year box.
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(form, "gotoyear"));
}

// Tried in both directions: a memo while the calendar view is up, then the year box while the memo
// view is up.
void TestWindow::hiddenViewTakesNoFocus()
{
    control<MemoEdit>(form, "persmemo")->setFocus();
    QVERIFY(!control<MemoEdit>(form, "persmemo")->hasFocus());
    clickViewer();
    control<QLineEdit>(form, "gotoyear")->setFocus();
    QVERIFY(!control<QLineEdit>(form, "gotoyear")->hasFocus());
}

void TestWindow::daySelection_data()
{
    QTest::addColumn<bool>("business");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("text");
    // The Personal memo ends without a line break, the Business memo with one.
    QTest::newRow("P") << false << "Personal"
                       << "5/3/2010\nFriday\nA good day\n5/3/2010\nFriday";
    QTest::newRow("B") << true << "Business"
                       << "Meeting\n5/3/2010\nFriday\n";
}

void TestWindow::daySelection()
{
    QFETCH(bool, business);
    QFETCH(QString, page);
    QFETCH(QString, text);
    // The Personal row leaves the radio buttons alone and so relies on Personal being the choice
    // at the start.
    if (business) control<QRadioButton>(form, "rbb")->setChecked(true);
    DayCalendar *mwf = control<DayCalendar>(form, "mwf");
    mwf->setFocus();
    // Day 5 exists in every month, so the date stays valid while the month and year are still to
    // be set.
    mwf->setDay(5);
    mwf->setMonth(3);
    mwf->setYear(2010);
    // Raised by the test in place of a user's choice. The change of view, the page, the added
    // lines and the single click sound are all checked after this one signal.
    emit mwf->daySelected();
    MemoEdit *memo = business ? control<MemoEdit>(form, "busmemo") : control<MemoEdit>(form, "persmemo");
    QVERIFY(form->memoViewShown());
    QCOMPARE(fx->ctx->activePage.caption(), page);
    QCOMPARE(memo->memoText(), text);
    QCOMPARE(fx->timesPlayed(Sound::Click), 1);
    // Ready for typing: the memo that took the lines has the focus.
    QCOMPARE(QApplication::focusWidget(), memo);
    // Waits, because on entering the memo view the page name reaches the caption only with a tick
    // of the clock.
    QTRY_COMPARE(form->caption(), "09:30:00 <" + page + ">");
}

void TestWindow::resizeKeepsHelpScrollerOnMemoView()
{
    QCOMPARE(control<ScrollingCredits>(form, "Scroll")->size(), QSize(680, 580));
    form->toggleFold();
    QVERIFY(form->isFolded());
    // Compared with the panel rather than with fixed numbers, so the check holds whatever size
    // folding gives the panel.
    QCOMPARE(control<ScrollingCredits>(form, "Scroll")->size(), control<MemoView>(form, "Mountpanel")->size());
    form->toggleFold();
    QCOMPARE(form->height(), form->heightBeforeFolding());
}

// The Q_OBJECT class is declared in this source file, so the moc output has to be included after
// it or the program will not link.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
