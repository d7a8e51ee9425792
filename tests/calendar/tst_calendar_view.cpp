// The calendar view: today on first showing, Today, Goto, Easter, the guarded year box, and the sounds
// of the calendar's month and year changes, driven by real mouse and key events.

#include "base/app_title.h"
#include "calendar/calendar_view.h"
#include "context/app_context.h"
#include "fixed_clock.h"
#include "recording_platform.h"
#include "widgets/day_calendar.h"
#include "widgets/speed_button.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

#include <functional>

using Part = DayCalendar::Part;
using Action = std::function<void(DayCalendar &)>;
// Lets an action be a column of a test table. The macro has to stand outside any namespace, which
// is why the two aliases are declared out here as well.
Q_DECLARE_METATYPE(Action)

namespace {

// Changes the date picture alone and leaves the other settings at their defaults. The default
// picture puts the day first and writes a four-digit year.
RegionalSettings region(const QString &shortDatePicture = QStringLiteral("dd/MM/yyyy"))
{
    RegionalSettings settings;
    settings.shortDatePicture = shortDatePicture;
    return settings;
}

// A shown calendar view with its own platform, clock and context. Each test builds a fresh one, so
// recorded sounds, boxes and beeps start empty and a date set in one test cannot reach the next.
class CalendarFixture {
public:
    explicit CalendarFixture(const QDate &today, const RegionalSettings &settings = region())
        : clock(QDateTime(today, QTime(9, 30))), regional(settings)
    {
        view.show();
        // Without an exposed window the mouse and key events that follow would prove nothing, so
        // the whole run is stopped here instead of failing check by check.
        if (!QTest::qWaitForWindowExposed(&view)) qFatal("the calendar view never showed");
        view.formShow();
    }

    // The order of these members matters: the context refers to the platform, clock and regional
    // settings, the view to the context, and the pointers below are looked up in the view. Members
    // are destroyed in reverse, so the view goes before what it uses.
    RecordingPlatform platform;
    FixedClock clock;
    Regional regional;
    AppContext ctx{platform, clock, regional};
    CalendarView view{ctx, nullptr};
    // The view's controls, found by their names.
    QAction *NoPaste1 = view.findChild<QAction *>(QStringLiteral("NoPaste1"));
    QLabel *cache = view.findChild<QLabel *>(QStringLiteral("cache"));
    SpeedButton *easter = view.findChild<SpeedButton *>(QStringLiteral("easter"));
    SpeedButton *goer = view.findChild<SpeedButton *>(QStringLiteral("goer"));
    QLineEdit *gotoyear = view.findChild<QLineEdit *>(QStringLiteral("gotoyear"));
    QMenu *mw = view.findChild<QMenu *>(QStringLiteral("mw"));
    // The pointers belong to the view and are null if no child has both the name and the type, so
    // a control renamed in the layout makes the tests crash rather than fail neatly.
    DayCalendar *mwf = view.findChild<DayCalendar *>(QStringLiteral("mwf"));
    QRadioButton *rbb = view.findChild<QRadioButton *>(QStringLiteral("rbb"));
    QRadioButton *rbp = view.findChild<QRadioButton *>(QStringLiteral("rbp"));
    SpeedButton *todayButton = view.findChild<SpeedButton *>(QStringLiteral("today"));

    DayCalendar &calendar() { return *mwf; }
    QDate date() const { return QDate(mwf->year(), mwf->month(), mwf->day()); }
    // The date the view remembers, as opposed to date(), which reads what the calendar shows.
    // Browsing with the arrows moves the two apart.
    QDate recorded() const
    {
        const CalendarDate date = view.recordedDate();
        return QDate(date.year, date.month, date.day);
    }

    // Sends one key event per character, so the year box's key guard and length limit both apply.
    // Use setText() for text the guard would refuse.
    void typeYear(const QString &text) { QTest::keyClicks(gotoyear, text); }
    void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    void gotoYear(const QString &text)
    {
        typeYear(text);
        click(goer);
    }

    // Names the played sounds by comparing their bytes, in the order played. Anything unknown
    // becomes "other", so an unexpected sound still spoils the comparison instead of being
    // dropped.
    QStringList sounds() const
    {
        QStringList names;
        for (const QByteArray &wave : platform.played)
            names << (wave == ctx.sounds.image(Sound::Click)  ? "click"
                      : wave == ctx.sounds.image(Sound::Year) ? "year"
                                                              : "other");
        return names;
    }
    // Joins title and text, because the title differs with the kind of error: a date that does not
    // exist is headed "Error", a text that is no number carries the application's title.
    QStringList boxes() const
    {
        QStringList texts;
        for (const auto &box : platform.boxes)
            texts << box.title + ": " + box.text;
        return texts;
    }
};

void clickPart(DayCalendar &calendar, Part part)
{
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.partRect(part).center());
}

// The part is captured by value, since the action runs long after the table function that made it
// has returned.
Action pressing(Part part)
{
    return [part](DayCalendar &calendar) { clickPart(calendar, part); };
}

Action typing(Qt::Key key)
{
    return [key](DayCalendar &calendar) { QTest::keyClick(&calendar, key); };
}

// Sends a press without a release, so the row using it shows that a day is chosen as soon as the
// button goes down.
Action pressingDay(const QDate &day)
{
    return [day](DayCalendar &calendar) {
        QTest::mousePress(&calendar, Qt::LeftButton, {}, calendar.dayRect(day).center());
    };
}

// Clicks the title to open its list, then clicks the matching entry. Entries are not widgets, so
// the click goes to the menu at the entry's rectangle. If no entry matches nothing is chosen, and
// the caller's date check fails. The list name is kept as a bare pointer, so pass a string
// literal.
Action choosingFrom(Part title, const char *listName, const QString &entry)
{
    return [=](DayCalendar &calendar) {
        clickPart(calendar, title);
        auto *list = calendar.findChild<QMenu *>(listName);
        for (QAction *action : list->actions())
            if (action->text() == entry)
                QTest::mouseClick(list, Qt::LeftButton, {}, list->actionGeometry(action).center());
    };
}

const QString invalidDate = QStringLiteral("Error: Invalid date");

} // namespace

// initTestCase() is run first by Qt Test, and if it fails the other tests are not run.
class TestCalendar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void showingPutsTheCalendarOnToday();
    void everyControlCarriesItsLayoutName();

    void gotoYear_data();
    void gotoYear();
    void gotoAfterBrowsingKeepsTheRecordedDayAndMonth();
    void todayReturnsToTheRecordedDate_data();
    void todayReturnsToTheRecordedDate();
    void easter_data();
    void easter();
    void monthAndYearSounds_data();
    void monthAndYearSounds();

    void yearBoxLetsOnlyDigitsThrough_data();
    void yearBoxLetsOnlyDigitsThrough();
    void yearBoxRefusesCtrlV_data();
    void yearBoxRefusesCtrlV();
    void yearBoxHoldsFourCharacters();
    void clickEmptiesTheYearBox();
    void yearBoxMenuOffersOnlyNoPaste();
};

void TestCalendar::initTestCase()
{
    // The sound checks below tell the sounds apart by their images.
    CalendarFixture fixture(QDate(2010, 3, 5));
    // sounds() tests for the click first, so with two equal images a year sound would be reported
    // as a click and wrong sounds could go unnoticed.
    QVERIFY(!fixture.ctx.sounds.image(Sound::Click).isEmpty());
    QVERIFY(fixture.ctx.sounds.image(Sound::Click) != fixture.ctx.sounds.image(Sound::Year));
}

// A leap day shows that day, month and year arrive together. Moving to today at start-up must be
// silent, so tests may check sounds without clearing the platform first.
void TestCalendar::showingPutsTheCalendarOnToday()
{
    CalendarFixture fixture(QDate(2012, 2, 29));
    QCOMPARE(fixture.date(), QDate(2012, 2, 29));
    QCOMPARE(fixture.recorded(), QDate(2012, 2, 29));
    QCOMPARE(fixture.view.focusWidget(), fixture.gotoyear);
    QVERIFY(fixture.platform.played.isEmpty());
    QVERIFY(fixture.platform.boxes.isEmpty());
    QVERIFY(fixture.rbp->isChecked());
    QVERIFY(!fixture.rbb->isChecked());
}

void TestCalendar::everyControlCarriesItsLayoutName()
{
    CalendarFixture fixture(QDate(2010, 3, 5));
    QCOMPARE(fixture.view.objectName(), QStringLiteral("facade"));
    for (const char *name : {"fbottom", "exiter", "gotoyear", "goer", "easter", "rbb", "ShapeControl1", "rbp", "viewer",
                             "today", "ftop", "Grad", "mwf", "cache", "mw", "NoPaste1"})
        QVERIFY2(fixture.view.findChild<QObject *>(name), name);
    // isHidden() is true only for a widget hidden in its own right, not for one that is merely
    // inside a hidden parent.
    QVERIFY(fixture.cache->isHidden());
    QCOMPARE(fixture.cache->parentWidget(), fixture.mwf);
}

// The sounds column also fixes the order of work in Goto: the text becomes a number first, then
// the click sounds, then the date is checked. So "1x" gives a box and no click, while "0000" gives
// a click and a box.
void TestCalendar::gotoYear_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("typed"); // otherwise it came by a route the guard does not cover
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("sounds");

    const QDate leapDay(2012, 2, 29);
    const QDate june15(2010, 6, 15);
    const QStringList click{"click"};
    // 29 February 2013 does not exist, so the calendar stays where it was.
    QTest::newRow("29 Feb to a common year")
        << leapDay << "2013" << true << leapDay << QStringList{invalidDate} << click;
    QTest::newRow("29 Feb to a leap year") << leapDay << "2016" << true << QDate(2016, 2, 29) << QStringList{} << click;
    // A single digit is ignored without a sound or a box, unlike two digits, which are taken
    // literally: "07" in the next row is the year 7, not 2007.
    QTest::newRow("one digit") << june15 << "7" << true << june15 << QStringList{} << QStringList{};
    QTest::newRow("two digits") << june15 << "07" << true << QDate(7, 6, 15) << QStringList{} << click;
    QTest::newRow("four zeros") << june15 << "0000" << true << june15 << QStringList{invalidDate} << click;
    QTest::newRow("two zeros") << june15 << "00" << true << june15 << QStringList{invalidDate} << click;
    QTest::newRow("9999") << june15 << "9999" << true << QDate(9999, 6, 15) << QStringList{} << click;
    // $7D0 is 7 * 256 + 13 * 16 = 2000. It is set directly because the key guard would not let the
    // dollar sign through.
    QTest::newRow("hexadecimal") << june15 << "$7D0" << false << QDate(2000, 6, 15) << QStringList{} << click;
    QTest::newRow("negative") << june15 << "-5" << false << june15 << QStringList{invalidDate} << click;
    QTest::newRow("no number") << june15 << "1x" << false << june15
                               << QStringList{applicationTitle() + ": '1x' is not a valid integer value."}
                               << QStringList{};
}

void TestCalendar::gotoYear()
{
    QFETCH(QDate, today);
    QFETCH(QString, text);
    QFETCH(bool, typed);
    QFETCH(QDate, expected);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, sounds);
    CalendarFixture fixture(today);
    // Typing passes through the key guard, setText() goes around it. Either way no beep is
    // expected, since the typed rows hold nothing but digits.
    if (typed)
        fixture.typeYear(text);
    else
        fixture.gotoyear->setText(text);
    fixture.click(fixture.goer);
    QCOMPARE(fixture.date(), expected);
    QCOMPARE(fixture.boxes(), boxes);
    QCOMPARE(fixture.sounds(), sounds);
    QCOMPARE(fixture.platform.beeps, 0);
}

void TestCalendar::gotoAfterBrowsingKeepsTheRecordedDayAndMonth()
{
    CalendarFixture fixture(QDate(2010, 6, 15));
    // Five years back from June 2010 is June 2005, and three months back from there is March 2005.
    for (int i = 0; i < 5; ++i)
        clickPart(fixture.calendar(), Part::PreviousYear);
    for (int i = 0; i < 3; ++i)
        clickPart(fixture.calendar(), Part::PreviousMonth);
    QCOMPARE(fixture.date(), QDate(2005, 3, 15));
    // Forgets the sounds of the eight arrow clicks, so that the list below holds those of Goto
    // alone.
    fixture.platform.clear();
    fixture.gotoYear("1943");
    // The day and month come from the recorded 15 June, not from the 15 March on show.
    QCOMPARE(fixture.date(), QDate(1943, 6, 15));
    QCOMPARE(fixture.date().dayOfWeek(), int(Qt::Tuesday));
    QCOMPARE(fixture.sounds(), QStringList{"click"}); // Goto writes the year: no year sound
}

void TestCalendar::todayReturnsToTheRecordedDate_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("gotoText");
    QTest::addColumn<int>("pageUps");

    QTest::newRow("29 Feb 2012 after Goto 2016") << QDate(2012, 2, 29) << "2016" << 0;
    // February has no 31st, so Today cannot simply change the month or the day by itself: it must
    // arrive at 31 March although the month on show is too short for that day.
    QTest::newRow("31 Mar after browsing to February") << QDate(2010, 3, 31) << "" << 1;
    // Thirteen months back from March 2010 is February 2009, so here the year has to be restored
    // too.
    QTest::newRow("31 Mar after browsing a year back") << QDate(2010, 3, 31) << "" << 13;
}

void TestCalendar::todayReturnsToTheRecordedDate()
{
    QFETCH(QDate, today);
    QFETCH(QString, gotoText);
    QFETCH(int, pageUps);
    CalendarFixture fixture(today);
    if (!gotoText.isEmpty()) fixture.gotoYear(gotoText);
    for (int i = 0; i < pageUps; ++i)
        QTest::keyClick(&fixture.calendar(), Qt::Key_PageUp);
    // Makes sure the steps above really left today. Otherwise the test would pass with a Today
    // button that does nothing.
    QVERIFY(fixture.date() != today);
    fixture.platform.clear();
    fixture.click(fixture.todayButton);
    QCOMPARE(fixture.date(), today);
    QVERIFY(fixture.platform.boxes.isEmpty());
    // Month and year may both change on the way back, yet a single click is expected and no year
    // sound.
    QCOMPARE(fixture.sounds(), QStringList{"click"});
}

void TestCalendar::easter_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("caption");

    QTest::newRow("2010") << "2010"
                          << "dd/MM/yyyy"
                          << "Easterday Falls on 04/04/2010";
    QTest::newRow("2000") << "2000"
                          << "dd/MM/yyyy"
                          << "Easterday Falls on 23/04/2000";
    // The order, separators and missing leading zeros follow the picture, but the year is written
    // in full: 4/4/2010 rather than 4/4/10.
    QTest::newRow("2010, M/d/yy region") << "2010"
                                         << "M/d/yy"
                                         << "Easterday Falls on 4/4/2010";
    // Two-digit years would give 4/7/01 for both.
    QTest::newRow("1901, M/d/yy region") << "1901"
                                         << "M/d/yy"
                                         << "Easterday Falls on 4/7/1901";
    QTest::newRow("3101, M/d/yy region") << "3101"
                                         << "M/d/yy"
                                         << "Easterday Falls on 4/7/3101";
}

void TestCalendar::easter()
{
    QFETCH(QString, year);
    QFETCH(QString, picture);
    QFETCH(QString, caption);
    CalendarFixture fixture(QDate(2010, 3, 5), region(picture));
    // Goto plays a click of its own, so the platform is cleared before the Easter button is
    // pressed and the one click left is that button's.
    fixture.gotoYear(year);
    fixture.platform.clear();
    fixture.click(fixture.easter);
    QCOMPARE(fixture.ctx.caption.text(), caption);
    QCOMPARE(fixture.sounds(), QStringList{"click"});
}

void TestCalendar::monthAndYearSounds_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<QStringList>("sounds");

    const QDate december(2010, 12, 5);
    // A month change plays the click and a year change the year sound. Passing from December to
    // January does both, the click first.
    QTest::newRow("next month arrow in December")
        << december << pressing(Part::NextMonth) << QDate(2011, 1, 5) << QStringList{"click", "year"};
    // 2011 has no 29 February, so the day drops to the 28th. The month stays the same, so no click
    // is heard.
    QTest::newRow("previous year arrow on 29 Feb 2012")
        << QDate(2012, 2, 29) << pressing(Part::PreviousYear) << QDate(2011, 2, 28) << QStringList{"year"};
    QTest::newRow("Page Down in December")
        << december << typing(Qt::Key_PageDown) << QDate(2011, 1, 5) << QStringList{"click", "year"};
    QTest::newRow("press on a day of next month")
        << QDate(2010, 3, 5) << pressingDay(QDate(2010, 4, 2)) << QDate(2010, 4, 2) << QStringList{"click"};
    // Choosing the month already shown is not ignored: the day goes to the 1st, here from 5 to 1
    // March, and the click sounds.
    QTest::newRow("month list, the month on show")
        << QDate(2010, 3, 5) << choosingFrom(Part::MonthName, "monthList", "Mar") << QDate(2010, 3, 1)
        << QStringList{"click"};
    // The day falls from 29 to 28 even though 2012 is a leap year, so choosing from the year list
    // limits the day to 28 in February regardless of the year.
    QTest::newRow("year list, the year on show")
        << QDate(2012, 2, 29) << choosingFrom(Part::YearName, "yearList", "2012") << QDate(2012, 2, 28)
        << QStringList{"year"};
    // There is no month before January of year 1, so the date stays and nothing is played.
    QTest::newRow("previous month arrow on 1 Jan 1")
        << QDate(1, 1, 1) << pressing(Part::PreviousMonth) << QDate(1, 1, 1) << QStringList{};
}

void TestCalendar::monthAndYearSounds()
{
    QFETCH(QDate, today);
    QFETCH(Action, action);
    QFETCH(QDate, expected);
    QFETCH(QStringList, sounds);
    CalendarFixture fixture(today);
    // No clear() is needed before the action, because building the fixture plays nothing.
    action(fixture.calendar());
    QCOMPARE(fixture.date(), expected);
    QCOMPARE(fixture.sounds(), sounds);
}

// Each row starts with "19" in the box. A refused key leaves the text alone and beeps once;
// editing keys such as Backspace, Delete and the arrows pass silently. Ctrl+A and Ctrl+X are
// refused like letters.
void TestCalendar::yearBoxLetsOnlyDigitsThrough_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("beeps");

    const Qt::KeyboardModifiers none;
    QTest::newRow("digit") << int(Qt::Key_4) << none << "194" << 0;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << none << "1" << 0;
    QTest::newRow("letter") << int(Qt::Key_A) << none << "19" << 1;
    QTest::newRow("space") << int(Qt::Key_Space) << none << "19" << 1;
    QTest::newRow("minus") << int(Qt::Key_Minus) << none << "19" << 1;
    QTest::newRow("Return") << int(Qt::Key_Return) << none << "19" << 1;
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ControlModifier) << "19" << 1;
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << Qt::KeyboardModifiers(Qt::ControlModifier) << "19" << 1;
    QTest::newRow("Left arrow") << int(Qt::Key_Left) << none << "19" << 0;
    QTest::newRow("Delete before the 9") << int(Qt::Key_Delete) << none << "1" << 0;
}

void TestCalendar::yearBoxLetsOnlyDigitsThrough()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, expected);
    QFETCH(int, beeps);
    CalendarFixture fixture(QDate(2010, 3, 5));
    fixture.typeYear("19");
    // Typing leaves the cursor at the end, where Delete has nothing to remove. One step left puts
    // it before the 9, so "19" becomes "1".
    if (key == Qt::Key_Delete) QTest::keyClick(fixture.gotoyear, Qt::Key_Left);
    QTest::keyClick(fixture.gotoyear, Qt::Key(key), modifiers);
    QCOMPARE(fixture.gotoyear->text(), expected);
    QCOMPARE(fixture.platform.beeps, beeps);
}

// The box is emptied and one beep given in each row. The clipboard is cleared only if the platform
// reports text on it, and holding Shift as well makes no difference.
void TestCalendar::yearBoxRefusesCtrlV_data()
{
    QTest::addColumn<bool>("clipboardText");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("clears");

    QTest::newRow("text on the clipboard") << true << Qt::KeyboardModifiers(Qt::ControlModifier) << 1;
    QTest::newRow("no text on the clipboard") << false << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
    QTest::newRow("Ctrl+Shift+V") << true << (Qt::ControlModifier | Qt::ShiftModifier) << 1;
}

void TestCalendar::yearBoxRefusesCtrlV()
{
    QFETCH(bool, clipboardText);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, clears);
    CalendarFixture fixture(QDate(2010, 3, 5));
    // The real clipboard holds text in every row, so a paste that got through would show up in the
    // box. Whether there is text to clear is decided by the recording platform's flag, set
    // separately on the next line.
    QGuiApplication::clipboard()->setText(QStringLiteral("2010")); // what a paste would bring
    fixture.platform.clipboardText = clipboardText;
    fixture.typeYear("19");
    QTest::keyClick(fixture.gotoyear, Qt::Key_V, modifiers);
    // The "19" typed before goes too: refusing the paste empties the box rather than keeping its
    // text.
    QCOMPARE(fixture.gotoyear->text(), QString());
    QCOMPARE(fixture.platform.clipboardClears, clears);
    QCOMPARE(fixture.platform.beeps, 1);
}

// The fifth digit is dropped, so the box keeps 1943 and does not shift to 9435.
void TestCalendar::yearBoxHoldsFourCharacters()
{
    CalendarFixture fixture(QDate(2010, 3, 5));
    fixture.typeYear("19435");
    QCOMPARE(fixture.gotoyear->text(), QStringLiteral("1943"));
}

void TestCalendar::clickEmptiesTheYearBox()
{
    CalendarFixture fixture(QDate(2010, 3, 5));
    fixture.typeYear("1943");
    fixture.click(fixture.gotoyear);
    QCOMPARE(fixture.gotoyear->text(), QString());
    // With the box empty Goto does nothing, not even click, just as with a single digit in
    // gotoYear_data().
    fixture.click(fixture.goer);
    QCOMPARE(fixture.date(), QDate(2010, 3, 5));
    QVERIFY(fixture.platform.played.isEmpty());
}

void TestCalendar::yearBoxMenuOffersOnlyNoPaste()
{
    CalendarFixture fixture(QDate(2010, 3, 5));
    QGuiApplication::clipboard()->setText(QStringLiteral("2010"));
    fixture.typeYear("19");
    QLineEdit *box = fixture.gotoyear;
    const QPoint at = box->rect().center();
    // A left click would empty the box; the check for "19" at the end shows that a right click
    // does not.
    QTest::mouseClick(box, Qt::RightButton, {}, at);
    // What the window system sends after a right click; the offscreen platform sends none.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QCoreApplication::sendEvent(box, &request);
    QMenu *menu = fixture.mw;
    // The event has been handled and the menu is still open, so it must be shown without waiting
    // for a choice. A menu that blocked would hang the test in sendEvent().
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("No Paste"));
    // Choosing the entry just closes the menu: the text stays, nothing is played and there is no
    // beep.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(fixture.NoPaste1).center());
    QVERIFY(!menu->isVisible());
    QCOMPARE(box->text(), QStringLiteral("19"));
    QVERIFY(fixture.platform.played.isEmpty());
    QCOMPARE(fixture.platform.beeps, 0);
}

// Creates a full QApplication, which widgets, menus and the clipboard need.
QTEST_MAIN(TestCalendar)
#include "tst_calendar_view.moc"
