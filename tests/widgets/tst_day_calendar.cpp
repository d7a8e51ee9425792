// The day calendar: its grid and moves, writing its date, and the events of the user's actions.

#include "widgets/day_calendar.h"

#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using Part = DayCalendar::Part;
// One of the model's moves, as a column of a data table.
using Move = QDate (DayCalendarModel::*)(int) const;
// Lets a pointer to a member function travel in a QVariant, which is how the data table stores its
// columns. It has to stand at global scope and before the first use of the type there.
Q_DECLARE_METATYPE(Move)

namespace {

// The calendar's events in the order they came.
struct EventLog {
    // Holds "day", "month" and "year" in the order of emission, so tests can check the sequence
    // and not just the counts.
    QStringList events;
    explicit EventLog(DayCalendar &calendar)
    {
        QObject::connect(&calendar, &DayCalendar::daySelected, [this] { events << "day"; });
        QObject::connect(&calendar, &DayCalendar::monthChanged, [this] { events << "month"; });
        QObject::connect(&calendar, &DayCalendar::yearChanged, [this] { events << "year"; });
    }
};

// A calendar on screen with its events and refusals recorded. The calendar is declared before the
// log, which connects to it during initialisation; the handler keeps the address of this struct,
// so it must not be copied either.
struct ShownCalendar {
    DayCalendar calendar;
    EventLog log{calendar};
    int refusals = 0;

    explicit ShownCalendar(const QDate &today) : calendar(today)
    {
        calendar.setInvalidDateHandler([this] { ++refusals; });
        // A fixed size gives the cells room for the clicks and pixel samples, which are taken from
        // dayRect() and partRect() and not from fixed coordinates.
        calendar.resize(678, 496);
        calendar.show();
        calendar.setFocus();
    }
    // For the test to check, since a check in the constructor could not stop the test.
    bool exposed() { return QTest::qWaitForWindowExposed(&calendar); }
    // Put together from the three properties, so one comparison covers day, month and year.
    QDate date() const { return QDate(calendar.year(), calendar.month(), calendar.day()); }
    void click(Part part) { QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.partRect(part).center()); }
    // Clicks the part of the title, then finds the menu by its object name. Null stands for a menu
    // that is missing or did not open, which lets the caller stop with QVERIFY.
    QMenu *openList(Part part, const char *name)
    {
        click(part);
        auto *list = calendar.findChild<QMenu *>(name);
        return list && list->isVisible() ? list : nullptr;
    }
};

QStringList entries(const QMenu *list)
{
    QStringList texts;
    for (const QAction *entry : list->actions())
        texts << entry->text();
    return texts;
}

// Picks by a real click on the entry's place in the menu. A text that is not in the list clicks
// nothing, and the caller's checks on date and events then show it.
void choose(QMenu *list, const QString &text)
{
    for (QAction *entry : list->actions())
        if (entry->text() == text) QTest::mouseClick(list, Qt::LeftButton, {}, list->actionGeometry(entry).center());
}

} // namespace

// The model tests work on DayCalendarModel values without a window; the rest send mouse and key
// events to a ShownCalendar. Each passes in its own today, so no result depends on the real date.
class TestDayCalendar : public QObject {
    Q_OBJECT

private slots:
    void gridFromSunday_data();
    void gridFromSunday();
    void moves_data();
    void moves();
    void yearChoices_data();
    void yearChoices();

    void writeCombinesLastWrittenParts_data();
    void writeCombinesLastWrittenParts();
    void writeIgnoresTheMonthOnShow();
    void writingFiresNothing();

    void dayClickSelectsOnRelease_data();
    void dayClickSelectsOnRelease();
    void neighbouringDayTurnsTheMonthOnPress_data();
    void neighbouringDayTurnsTheMonthOnPress();
    void arrows_data();
    void arrows();
    void keys_data();
    void keys();
    void monthList_data();
    void monthList();
    void yearList_data();
    void yearList();
    void yearListStaysInRange();
    void inertParts_data();
    void inertParts();
    void gridOutsideTheRangeIsBlank();

    void selectedDayIsDrawnBlackWithAqua();
    void backgroundIsStretchedUnderEverything();
};

// ---- the grid and its moves, without a widget ----

void TestDayCalendar::gridFromSunday_data()
{
    QTest::addColumn<QDate>("month");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QDate>("expected");

    // The grid has six rows of seven days. 1 March 2010 is a Monday, so column 0 holds 28
    // February, and the last cell, 41 days later, is 10 April.
    QTest::newRow("Mar 2010 opens with 28 Feb") << QDate(2010, 3, 5) << 0 << 0 << QDate(2010, 2, 28);
    QTest::newRow("Mar 2010's 1st on Monday") << QDate(2010, 3, 5) << 0 << 1 << QDate(2010, 3, 1);
    QTest::newRow("Mar 2010 ends in April") << QDate(2010, 3, 5) << 5 << 6 << QDate(2010, 4, 10);
    // A month that starts on Sunday has no days of the month before in front of it. These 28 days
    // fill four rows, and the last two hold 1 to 14 March.
    QTest::newRow("Feb 2015 starts on Sunday") << QDate(2015, 2, 9) << 0 << 0 << QDate(2015, 2, 1);
    QTest::newRow("Feb 2015 fills with March") << QDate(2015, 2, 9) << 5 << 6 << QDate(2015, 3, 14);
    // 1 January of year 1 is a Monday. The Sunday cell before it has no date and gives a null
    // QDate, as do the cells after 31 December 9999.
    QTest::newRow("Jan 1: nothing before") << QDate(1, 1, 9) << 0 << 0 << QDate();
    QTest::newRow("Jan 1: Monday the 1st") << QDate(1, 1, 9) << 0 << 1 << QDate(1, 1, 1);
    QTest::newRow("Dec 9999: last day Friday") << QDate(9999, 12, 9) << 4 << 5 << QDate(9999, 12, 31);
    QTest::newRow("Dec 9999: nothing after") << QDate(9999, 12, 9) << 4 << 6 << QDate();
}

void TestDayCalendar::gridFromSunday()
{
    QFETCH(QDate, month);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QDate, expected);
    const DayCalendarModel model(month);
    // Row and column count from 0; the cell number used for the way back is row x 7 + column, so
    // 10 April above is 5 x 7 + 6 = 41.
    QCOMPARE(model.dateAt(row, column), expected);
    // And back from the date to its cell; a day two months on is never on show.
    QCOMPARE(model.cellOf(expected), expected.isNull() ? -1 : row * DayCalendarModel::Columns + column);
    // From December 9999 this asks for a day in the year 10000, which QDate can represent, so the
    // model itself has to answer -1.
    QCOMPARE(model.cellOf(month.addMonths(2)), -1);
}

void TestDayCalendar::moves_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<Move>("move");
    // An offset for the three moved functions, but the target itself for the other two: a year for
    // inYear, a month number for inMonth.
    QTest::addColumn<int>("amount");
    QTest::addColumn<QDate>("expected");
    const Move days = &DayCalendarModel::movedByDays, months = &DayCalendarModel::movedByMonths,
               years = &DayCalendarModel::movedByYears, inYear = &DayCalendarModel::inYear,
               inMonth = &DayCalendarModel::inMonth;

    // A day the target month lacks becomes that month's last day, so 31 January plus a month is 28
    // February.
    QTest::newRow("month limited to Feb") << QDate(2010, 1, 31) << months << 1 << QDate(2010, 2, 28);
    QTest::newRow("month back to leap Feb") << QDate(2012, 3, 31) << months << -1 << QDate(2012, 2, 29);
    QTest::newRow("year from 29 Feb") << QDate(2012, 2, 29) << years << -1 << QDate(2011, 2, 28);
    // Unlike a move by years, which needs the 28th here because 2011 is a common year, inYear
    // turns 29 February into the 28th even for a leap year or the year it is already in.
    QTest::newRow("year list: leap to leap") << QDate(2012, 2, 29) << inYear << 2016 << QDate(2016, 2, 28);
    QTest::newRow("year list: same year") << QDate(2012, 2, 29) << inYear << 2012 << QDate(2012, 2, 28);
    QTest::newRow("month list: the 1st") << QDate(2010, 3, 5) << inMonth << 6 << QDate(2010, 6, 1);
    // A move past either end gives a null date and is not cut back to the last day in range.
    QTest::newRow("before 1 Jan 1") << QDate(1, 1, 1) << days << -1 << QDate();
    QTest::newRow("after 31 Dec 9999") << QDate(9999, 12, 31) << days << 1 << QDate();
    QTest::newRow("month past 9999") << QDate(9999, 12, 15) << months << 1 << QDate();
    QTest::newRow("month before year 1") << QDate(1, 1, 15) << months << -1 << QDate();
    QTest::newRow("year before year 1") << QDate(1, 6, 15) << years << -1 << QDate();
    QTest::newRow("year past 9999") << QDate(9999, 1, 15) << years << 1 << QDate();
    QTest::newRow("into year 1") << QDate(2, 1, 1) << days << -1 << QDate(1, 12, 31);
}

void TestDayCalendar::moves()
{
    QFETCH(QDate, from);
    QFETCH(Move, move);
    QFETCH(int, amount);
    QFETCH(QDate, expected);
    const DayCalendarModel model(from);
    // Calls the move through its member pointer, so one body serves the five functions.
    QCOMPARE((model.*move)(amount), expected);
}

void TestDayCalendar::yearChoices_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");

    // The choices run from four years before to five years after, cut to 1 to 9999. Year 2 would
    // start at -2 and so starts at 1; 9998 would end at 10003 and so ends at 9999.
    QTest::newRow("2010") << 2010 << 2006 << 2015;
    QTest::newRow("year 2") << 2 << 1 << 7;
    QTest::newRow("9998") << 9998 << 9994 << 9999;
}

void TestDayCalendar::yearChoices()
{
    QFETCH(int, year);
    QFETCH(int, first);
    QFETCH(int, last);
    QList<int> expected;
    for (int y = first; y <= last; ++y)
        expected << y;
    // 5 May exists in every year, so the day plays no part in the outcome.
    QCOMPARE(DayCalendarModel(QDate(year, 5, 5)).yearChoices(), expected);
}

// ---- writing the date ----

void TestDayCalendar::writeCombinesLastWrittenParts_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("value");
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<bool>("refused");

    // A written part that makes no real date is refused and the old date stays. Nothing is
    // shortened to fit here, though the arrows and Page keys do turn 29 February into the 28th.
    QTest::newRow("year onto 29 Feb, common") << QDate(2012, 2, 29) << "year" << 2013 << QDate(2012, 2, 29) << true;
    QTest::newRow("year onto 29 Feb, leap") << QDate(2012, 2, 29) << "year" << 2016 << QDate(2016, 2, 29) << false;
    QTest::newRow("year 0") << QDate(2010, 3, 5) << "year" << 0 << QDate(2010, 3, 5) << true;
    // A small year is taken as it stands, with no century added.
    QTest::newRow("year 7") << QDate(2010, 6, 15) << "year" << 7 << QDate(7, 6, 15) << false;
    QTest::newRow("year 9999") << QDate(2010, 6, 15) << "year" << 9999 << QDate(9999, 6, 15) << false;
    QTest::newRow("year 10000") << QDate(2010, 6, 15) << "year" << 10000 << QDate(2010, 6, 15) << true;
    QTest::newRow("31 Feb") << QDate(2010, 3, 31) << "month" << 2 << QDate(2010, 3, 31) << true;
    QTest::newRow("month 13") << QDate(2010, 3, 5) << "month" << 13 << QDate(2010, 3, 5) << true;
    QTest::newRow("day 32") << QDate(2010, 3, 5) << "day" << 32 << QDate(2010, 3, 5) << true;
    QTest::newRow("day 0") << QDate(2010, 3, 5) << "day" << 0 << QDate(2010, 3, 5) << true;
    QTest::newRow("day 31 of March") << QDate(2010, 3, 5) << "day" << 31 << QDate(2010, 3, 31) << false;
}

void TestDayCalendar::writeCombinesLastWrittenParts()
{
    QFETCH(QDate, today);
    QFETCH(QString, part);
    QFETCH(int, value);
    QFETCH(QDate, expected);
    QFETCH(bool, refused);
    ShownCalendar shown(today);
    QVERIFY(shown.exposed());
    // The largest value in the table, 10000, fits in 16 bits, so the cast does not wrap and the
    // calendar itself must refuse it.
    if (part == "year") shown.calendar.setYear(quint16(value));
    if (part == "month") shown.calendar.setMonth(quint16(value));
    if (part == "day") shown.calendar.setDay(quint16(value));
    QCOMPARE(shown.date(), expected);
    // The handler runs once for a refused write and not at all for an accepted one.
    QCOMPARE(shown.refusals, refused ? 1 : 0);
}

// Writes combine with the parts last written, neither with the month browsed to nor with a refused part.
void TestDayCalendar::writeIgnoresTheMonthOnShow()
{
    ShownCalendar shown(QDate(2010, 3, 31));
    QVERIFY(shown.exposed());
    // Browsing shows 28 February, but the last written parts are still 31 March 2010. Writing day
    // 31 therefore gives 31 March and is not refused as 31 February.
    QTest::keyClick(&shown.calendar, Qt::Key_PageUp);
    QCOMPARE(shown.date(), QDate(2010, 2, 28));
    shown.calendar.setDay(31);
    QCOMPARE(shown.date(), QDate(2010, 3, 31));

    shown.calendar.setMonth(4); // 31 April: refused, March stays the last written month
    QCOMPARE(shown.refusals, 1);
    // Had the refused April been kept, this would give 30 April. Once the day is 30, the same
    // write of month 4 goes through.
    shown.calendar.setDay(30);
    QCOMPARE(shown.date(), QDate(2010, 3, 30));
    shown.calendar.setMonth(4);
    QCOMPARE(shown.date(), QDate(2010, 4, 30));
}

void TestDayCalendar::writingFiresNothing()
{
    ShownCalendar shown(QDate(2010, 12, 31));
    QVERIFY(shown.exposed());
    QSignalSpy days(&shown.calendar, &DayCalendar::daySelected);
    QSignalSpy months(&shown.calendar, &DayCalendar::monthChanged);
    QSignalSpy years(&shown.calendar, &DayCalendar::yearChanged);
    // The order passes through 1 December 2010 and 1 January 2010 to 1 January 2011. These are
    // real dates, so no write is refused, and month and year do change without their signals.
    shown.calendar.setDay(1);
    shown.calendar.setMonth(1);
    shown.calendar.setYear(2011);
    QCOMPARE(shown.date(), QDate(2011, 1, 1));
    QCOMPARE(days.count() + months.count() + years.count(), 0);
}

// ---- the user's actions ----

void TestDayCalendar::dayClickSelectsOnRelease_data()
{
    QTest::addColumn<QPoint>("drift");
    QTest::addColumn<bool>("selects");

    // The button may come up as much as 3 pixels away on each axis. The diagonal rows pass with a
    // sum of 6, so the axes are measured separately; 4 pixels on one axis are too many.
    QTest::newRow("still") << QPoint(0, 0) << true;
    QTest::newRow("3 px right and down") << QPoint(3, 3) << true;
    QTest::newRow("3 px left and up") << QPoint(-3, -3) << true;
    QTest::newRow("4 px right") << QPoint(4, 0) << false;
    QTest::newRow("4 px up") << QPoint(0, -4) << false;
}

void TestDayCalendar::dayClickSelectsOnRelease()
{
    QFETCH(QPoint, drift);
    QFETCH(bool, selects);
    ShownCalendar shown(QDate(2010, 3, 5));
    QVERIFY(shown.exposed());
    const QPoint at = shown.calendar.dayRect(QDate(2010, 3, 17)).center();
    QTest::mousePress(&shown.calendar, Qt::LeftButton, {}, at);
    // Pressing already moves the date to the 17th, while the "day" event waits for the release.
    QCOMPARE(shown.date(), QDate(2010, 3, 17));
    QVERIFY(shown.log.events.isEmpty());
    QTest::mouseRelease(&shown.calendar, Qt::LeftButton, {}, at + drift);
    QCOMPARE(shown.log.events, selects ? QStringList{"day"} : QStringList{});
}

void TestDayCalendar::neighbouringDayTurnsTheMonthOnPress_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("clicked");
    QTest::addColumn<QStringList>("onPress");

    // A day from the neighbouring month turns the calendar at the press. When the year changes as
    // well, "month" comes before "year".
    QTest::newRow("next month") << QDate(2010, 3, 5) << QDate(2010, 4, 2) << QStringList{"month"};
    QTest::newRow("previous month") << QDate(2010, 3, 5) << QDate(2010, 2, 28) << QStringList{"month"};
    QTest::newRow("previous year") << QDate(2010, 1, 5) << QDate(2009, 12, 31) << QStringList{"month", "year"};
    QTest::newRow("next year") << QDate(2010, 12, 5) << QDate(2011, 1, 1) << QStringList{"month", "year"};
}

void TestDayCalendar::neighbouringDayTurnsTheMonthOnPress()
{
    QFETCH(QDate, today);
    QFETCH(QDate, clicked);
    QFETCH(QStringList, onPress);
    ShownCalendar shown(today);
    QVERIFY(shown.exposed());
    // Taken before the press, as turning the month gives the days other cells.
    const QPoint at = shown.calendar.dayRect(clicked).center();
    QTest::mousePress(&shown.calendar, Qt::LeftButton, {}, at);
    QCOMPARE(shown.log.events, onPress);
    QCOMPARE(shown.date(), clicked);
    // The 15th tells which month is on show, because it never appears as a fill-in day: at most 14
    // days of the next month fit, as in February 2015, and days of the previous month come from
    // its end.
    QVERIFY(shown.calendar.dayRect(QDate(clicked.year(), clicked.month(), 15)).isValid()); // its month on show
    // A different day may now lie under the pointer, yet the release still completes the selection
    // of the day that was pressed.
    QTest::mouseRelease(&shown.calendar, Qt::LeftButton, {}, at);
    QCOMPARE(shown.log.events, onPress + QStringList{"day"});
}

void TestDayCalendar::arrows_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<Part>("arrow");
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<QStringList>("events");

    // The arrows raise "month" or "year" but no "day": they turn the calendar without selecting.
    QTest::newRow("next month") << QDate(2010, 3, 5) << Part::NextMonth << QDate(2010, 4, 5) << QStringList{"month"};
    QTest::newRow("next month, 31 Jan") << QDate(2010, 1, 31) << Part::NextMonth << QDate(2010, 2, 28)
                                        << QStringList{"month"};
    QTest::newRow("next month, December")
        << QDate(2010, 12, 5) << Part::NextMonth << QDate(2011, 1, 5) << QStringList{"month", "year"};
    QTest::newRow("previous month, January")
        << QDate(2010, 1, 5) << Part::PreviousMonth << QDate(2009, 12, 5) << QStringList{"month", "year"};
    QTest::newRow("previous year, 29 Feb")
        << QDate(2012, 2, 29) << Part::PreviousYear << QDate(2011, 2, 28) << QStringList{"year"};
    QTest::newRow("next year") << QDate(2010, 3, 5) << Part::NextYear << QDate(2011, 3, 5) << QStringList{"year"};
    // At the ends of the range an arrow does nothing: the date stays and no event is raised.
    QTest::newRow("previous month, year 1") << QDate(1, 1, 5) << Part::PreviousMonth << QDate(1, 1, 5) << QStringList{};
    QTest::newRow("previous year, year 1") << QDate(1, 6, 5) << Part::PreviousYear << QDate(1, 6, 5) << QStringList{};
    QTest::newRow("next month, Dec 9999")
        << QDate(9999, 12, 5) << Part::NextMonth << QDate(9999, 12, 5) << QStringList{};
    QTest::newRow("next year, 9999") << QDate(9999, 1, 5) << Part::NextYear << QDate(9999, 1, 5) << QStringList{};
}

void TestDayCalendar::arrows()
{
    QFETCH(QDate, today);
    QFETCH(Part, arrow);
    QFETCH(QDate, expected);
    QFETCH(QStringList, events);
    ShownCalendar shown(today);
    QVERIFY(shown.exposed());
    shown.click(arrow);
    QCOMPARE(shown.date(), expected);
    QCOMPARE(shown.log.events, events);
}

void TestDayCalendar::keys_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("key");
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<QStringList>("events");

    const QDate march5(2010, 3, 5);
    // Moving by key inside a month raises no event. Crossing into another month raises "month",
    // and into another year "year" after it.
    QTest::newRow("Right") << march5 << int(Qt::Key_Right) << QDate(2010, 3, 6) << QStringList{};
    QTest::newRow("Left into February") << QDate(2010, 3, 1) << int(Qt::Key_Left) << QDate(2010, 2, 28)
                                        << QStringList{"month"};
    QTest::newRow("Right into the new year")
        << QDate(2010, 12, 31) << int(Qt::Key_Right) << QDate(2011, 1, 1) << QStringList{"month", "year"};
    // A week back from 5 March is 26 February, which turns the month.
    QTest::newRow("Up") << march5 << int(Qt::Key_Up) << QDate(2010, 2, 26) << QStringList{"month"};
    QTest::newRow("Down") << march5 << int(Qt::Key_Down) << QDate(2010, 3, 12) << QStringList{};
    QTest::newRow("Page Up, 31 Mar") << QDate(2010, 3, 31) << int(Qt::Key_PageUp) << QDate(2010, 2, 28)
                                     << QStringList{"month"};
    QTest::newRow("Page Down, December") << QDate(2010, 12, 5) << int(Qt::Key_PageDown) << QDate(2011, 1, 5)
                                         << QStringList{"month", "year"};
    QTest::newRow("Left on 1 Jan 1") << QDate(1, 1, 1) << int(Qt::Key_Left) << QDate(1, 1, 1) << QStringList{};
    // A week on from 30 December 9999 is out of range, so the date stays on the 30th and does not
    // stop at the 31st.
    QTest::newRow("Down at the end") << QDate(9999, 12, 30) << int(Qt::Key_Down) << QDate(9999, 12, 30)
                                     << QStringList{};
    // Neither key raises the "day" event, which a mouse release on a day does.
    QTest::newRow("Return selects nothing") << march5 << int(Qt::Key_Return) << march5 << QStringList{};
    QTest::newRow("Space selects nothing") << march5 << int(Qt::Key_Space) << march5 << QStringList{};
}

void TestDayCalendar::keys()
{
    QFETCH(QDate, today);
    QFETCH(int, key);
    QFETCH(QDate, expected);
    QFETCH(QStringList, events);
    ShownCalendar shown(today);
    QVERIFY(shown.exposed());
    QTest::keyClick(&shown.calendar, Qt::Key(key));
    QCOMPARE(shown.date(), expected);
    QCOMPARE(shown.log.events, events);
}

void TestDayCalendar::monthList_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QDate>("expected");

    // Choosing the month already shown is still a choice: the date goes to the 1st and "month" is
    // raised.
    QTest::newRow("the month on show") << "Mar" << QDate(2010, 3, 1);
    QTest::newRow("June") << "Jun" << QDate(2010, 6, 1);
}

void TestDayCalendar::monthList()
{
    QFETCH(QString, chosen);
    QFETCH(QDate, expected);
    ShownCalendar shown(QDate(2010, 3, 5));
    QVERIFY(shown.exposed());
    QMenu *list = shown.openList(Part::MonthName, "monthList");
    QVERIFY(list);
    // The twelve months are listed whichever one is on show, always from January.
    QCOMPARE(entries(list),
             (QStringList{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}));
    choose(list, chosen);
    QCOMPARE(shown.date(), expected);
    QCOMPARE(shown.log.events, QStringList{"month"});
}

void TestDayCalendar::yearList_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QDate>("expected");

    QTest::newRow("the year on show") << QDate(2010, 3, 5) << "2010" << QDate(2010, 3, 5);
    // Choosing the same year still raises "year", and 29 February becomes the 28th even though
    // 2012 has a 29th.
    QTest::newRow("29 Feb, the year on show") << QDate(2012, 2, 29) << "2012" << QDate(2012, 2, 28);
    QTest::newRow("29 Feb, a leap year") << QDate(2012, 2, 29) << "2016" << QDate(2016, 2, 28);
    QTest::newRow("four years back") << QDate(2010, 3, 5) << "2006" << QDate(2006, 3, 5);
}

void TestDayCalendar::yearList()
{
    QFETCH(QDate, today);
    QFETCH(QString, chosen);
    QFETCH(QDate, expected);
    ShownCalendar shown(today);
    QVERIFY(shown.exposed());
    QMenu *list = shown.openList(Part::YearName, "yearList");
    QVERIFY(list);
    // Four years before today's, that year and five after make ten; the table's years are far
    // enough from both ends for none to be cut.
    QCOMPARE(entries(list).size(), 10);
    QCOMPARE(entries(list).first(), QString::number(today.year() - 4));
    choose(list, chosen);
    QCOMPARE(shown.date(), expected);
    QCOMPARE(shown.log.events, QStringList{"year"});
}

void TestDayCalendar::yearListStaysInRange()
{
    // Four years back is 9993, but five years on would be 10002. The list ends at 9999 and so has
    // seven entries.
    ShownCalendar shown(QDate(9997, 3, 5));
    QVERIFY(shown.exposed());
    QMenu *list = shown.openList(Part::YearName, "yearList");
    QVERIFY(list);
    QCOMPARE(entries(list), (QStringList{"9993", "9994", "9995", "9996", "9997", "9998", "9999"}));
}

void TestDayCalendar::inertParts_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("day-name bar") << "bar";
    QTest::newRow("title between arrow and month") << "title";
}

void TestDayCalendar::inertParts()
{
    QFETCH(QString, where);
    ShownCalendar shown(QDate(2010, 3, 5));
    QVERIFY(shown.exposed());
    const DayCalendar &calendar = shown.calendar;
    // The title point lies midway between the right edge of the arrow and the left edge of the
    // month name, at the title's mid height, where neither is hit.
    const QPoint at =
        where == "bar"
            ? calendar.partRect(Part::DayBar).center()
            : QPoint((calendar.partRect(Part::PreviousMonth).right() + calendar.partRect(Part::MonthName).left()) / 2,
                     calendar.partRect(Part::Title).center().y());
    QTest::mouseClick(&shown.calendar, Qt::LeftButton, {}, at);
    QCOMPARE(shown.date(), QDate(2010, 3, 5));
    QVERIFY(shown.log.events.isEmpty());
    // Both menus are looked up although neither was opened, so the calendar must create them
    // beforehand; otherwise this would use a null pointer.
    QVERIFY(!calendar.findChild<QMenu *>("monthList")->isVisible());
    QVERIFY(!calendar.findChild<QMenu *>("yearList")->isVisible());
}

void TestDayCalendar::gridOutsideTheRangeIsBlank()
{
    ShownCalendar shown(QDate(1, 1, 5));
    QVERIFY(shown.exposed());
    // The blank cell has no date to ask dayRect() for. 1 January of year 1 is a Monday in column
    // 1, so one cell width to its left is the centre of the empty Sunday cell.
    const QRect firstCell = shown.calendar.dayRect(QDate(1, 1, 1));
    QTest::mouseClick(&shown.calendar, Qt::LeftButton, {}, firstCell.center() - QPoint(firstCell.width(), 0));
    QCOMPARE(shown.date(), QDate(1, 1, 5));
    QVERIFY(shown.log.events.isEmpty());
}

// ---- the look ----

void TestDayCalendar::selectedDayIsDrawnBlackWithAqua()
{
    ShownCalendar shown(QDate(2010, 3, 17));
    QVERIFY(shown.exposed());
    const QImage image = shown.calendar.grab().toImage();
    // Collects the colours inside a day's cell. The rectangle is drawn in by 3 pixels to leave out
    // what is painted along its edges, and the mask drops the alpha byte so that the values
    // compare as plain red, green and blue.
    const auto colours = [&](const QDate &date) {
        QSet<QRgb> seen;
        const QRect cell = shown.calendar.dayRect(date).adjusted(3, 3, -3, -3);
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                seen.insert(image.pixel(x, y) & 0xffffff);
        return seen;
    };
    // Membership is tested, not equality, because soft letter edges add blended colours to the
    // set.
    const QSet<QRgb> selected = colours(QDate(2010, 3, 17));
    QVERIFY(selected.contains(0x000000));
    QVERIFY(selected.contains(0x00ffff));
    QVERIFY(colours(QDate(2010, 3, 14)).contains(0x0000ff));  // Sunday: blue number
    QVERIFY(colours(QDate(2010, 4, 1)).contains(0x00ffff));   // next month: aqua number
    QVERIFY(!colours(QDate(2010, 3, 16)).contains(0x00ffff)); // weekday: black number
}

void TestDayCalendar::backgroundIsStretchedUnderEverything()
{
    ShownCalendar shown(QDate(2010, 3, 5));
    QVERIFY(shown.exposed());
    // One flat colour stays the same under any scaling, so the samples can be compared exactly.
    // The picture is much smaller than the 678 x 496 calendar; drawn once at its own size from the
    // corner, it would not reach the last day.
    QImage picture(142, 91, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 40));
    shown.calendar.setBackground(picture);
    const QImage image = shown.calendar.grab().toImage();
    const QRect cell = shown.calendar.dayRect(QDate(2010, 3, 16));
    // The samples lie a few pixels in from a cell's corner and near the title's top edge, away
    // from the cell lines and the text.
    QCOMPARE(QColor(image.pixel(cell.left() + 4, cell.top() + 4)), QColor(200, 30, 40));
    const QRect title = shown.calendar.partRect(Part::Title);
    QCOMPARE(QColor(image.pixel(title.center().x(), title.top() + 2)), QColor(200, 30, 40));
    const QRect lastDay = shown.calendar.dayRect(QDate(2010, 3, 31));
    QCOMPARE(QColor(image.pixel(lastDay.right() - 4, lastDay.bottom() - 4)), QColor(200, 30, 40));
}

// QTEST_MAIN provides the QApplication that widgets need. The .moc file is included below because
// the test class, with its Q_OBJECT, is declared in a .cpp file.
QTEST_MAIN(TestDayCalendar)
#include "tst_day_calendar.moc"
