// The day calendar as a screen reader meets it: a table of named days with the title and the arrows,
// whose press actions do what clicks do.

#include "widgets/day_calendar.h"

#include <QAccessible>
#include <QTest>

namespace {

// Qt keeps one interface per object and owns it, so callers neither delete the result nor store it
// beyond the calendar's life. Repeated calls for the same calendar give the same pointer, which
// lets tests compare tables by address.
QAccessibleInterface *tableOf(DayCalendar &calendar)
{
    return QAccessible::queryAccessibleInterface(&calendar);
}

// Walks the children in index order and returns the first whose name matches exactly, or null when
// none does, so callers check the result before using it.
QAccessibleInterface *childNamed(QAccessibleInterface *table, const QString &name)
{
    for (int i = 0; i < table->childCount(); ++i)
        if (table->child(i)->text(QAccessible::Name) == name) return table->child(i);
    return nullptr;
}

// Acts through the action interface alone, with no mouse event. A failed check returns from this
// helper only; the calling test then goes on to its own comparisons.
void press(QAccessibleInterface *part)
{
    QVERIFY(part);
    QVERIFY(part->actionInterface());
    part->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Fixture with a calendar set to 5 March 2010 and a log of its signals in the order they fire. The
// lambdas capture this, so the object has to stay where it was built.
struct Calendar {
    DayCalendar calendar{QDate(2010, 3, 5)};
    QStringList events;
    Calendar()
    {
        // Day names and date order come from the locale; fixing it keeps names such as "Friday, 5
        // March 2010" the same on any machine.
        calendar.setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // Nothing here shows the widget, so it gets an explicit size before the rectangles of its
        // parts are read.
        calendar.resize(678, 496);
        QObject::connect(&calendar, &DayCalendar::daySelected, [this] { events << "day"; });
        QObject::connect(&calendar, &DayCalendar::monthChanged, [this] { events << "month"; });
        QObject::connect(&calendar, &DayCalendar::yearChanged, [this] { events << "year"; });
    }
    QDate date() const { return QDate(calendar.year(), calendar.month(), calendar.day()); }
};

} // namespace

// Each test builds its own Calendar, reaches the parts through the accessible table, and checks
// the calendar's date and signal log after a press.
class TestDayCalendarAccessible : public QObject {
    Q_OBJECT

private slots:
    void tableOfDaysUnderTheTitle();
    void cellsAreNamedByTheirDate_data();
    void cellsAreNamedByTheirDate();
    void selectedAndToday();
    void pressingADayIsAClick_data();
    void pressingADayIsAClick();
    void arrowsAreButtons_data();
    void arrowsAreButtons();
};

void TestDayCalendarAccessible::tableOfDaysUnderTheTitle()
{
    Calendar c;
    QAccessibleInterface *table = tableOf(c.calendar);
    QCOMPARE(table->role(), QAccessible::Table);
    QAccessibleTableInterface *grid = table->tableInterface();
    QVERIFY(grid);
    QCOMPARE(grid->rowCount(), 6);
    QCOMPARE(grid->columnCount(), 7);
    QCOMPARE(grid->caption()->text(QAccessible::Name), QString("March 2010"));
    QCOMPARE(grid->caption()->role(), QAccessible::StaticText);
    // The week starts on Sunday here even though the British locale set above starts it on Monday.
    QCOMPARE(grid->columnDescription(0), QString("Sunday"));
    QCOMPARE(grid->columnDescription(6), QString("Saturday"));
    // One title, four arrows and 6 x 7 = 42 day cells.
    QCOMPARE(table->childCount(), 1 + 4 + 42);
    // Every part knows its place among its siblings, and the reader finds it at its place on screen.
    for (int i = 0; i < table->childCount(); ++i) {
        QAccessibleInterface *part = table->child(i);
        QCOMPARE(part->parent(), table);
        QCOMPARE(table->indexOfChild(part), i);
        // The rectangle and the hit test both use screen coordinates. A part whose centre were
        // covered by a sibling would fail here.
        QCOMPARE(table->childAt(part->rect().center().x(), part->rect().center().y()), part);
    }
    // The interface was fetched before the change, so the title has to be read from the calendar
    // at each query rather than kept from the first one.
    c.calendar.setYear(2011);
    QCOMPARE(grid->caption()->text(QAccessible::Name), QString("March 2011"));
}

void TestDayCalendarAccessible::cellsAreNamedByTheirDate_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    // 1 March 2010 is a Monday, so the Sunday before it fills the first cell.
    QTest::newRow("previous month first") << 0 << 0 << "Sunday, 28 February 2010";
    QTest::newRow("the 1st") << 0 << 1 << "Monday, 1 March 2010";
    QTest::newRow("the date") << 0 << 5 << "Friday, 5 March 2010";
    // Cell 5 x 7 + 6 = 41 lies 41 days after 28 February: 31 March is day 31, which leaves ten
    // days of April.
    QTest::newRow("next month last") << 5 << 6 << "Saturday, 10 April 2010";
}

void TestDayCalendarAccessible::cellsAreNamedByTheirDate()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, name);
    Calendar c;
    QAccessibleInterface *cell = tableOf(c.calendar)->tableInterface()->cellAt(row, column);
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->text(QAccessible::Name), name);
    QAccessibleTableCellInterface *place = cell->tableCellInterface();
    QVERIFY(place);
    QCOMPARE(place->rowIndex(), row);
    QCOMPARE(place->columnIndex(), column);
    // Compares addresses: the cell must lead back to the very interface that the calendar itself
    // hands out.
    QCOMPARE(place->table(), tableOf(c.calendar));
}

void TestDayCalendarAccessible::selectedAndToday()
{
    Calendar c;
    QAccessibleTableInterface *grid = tableOf(c.calendar)->tableInterface();
    const auto selected = grid->selectedCells();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first()->text(QAccessible::Name), QString("Friday, 5 March 2010"));
    QVERIFY(selected.first()->state().selected);
    // The date given to the constructor counts as today as well as the first selection, so the
    // result does not hang on the system clock.
    QCOMPARE(selected.first()->text(QAccessible::Description), QString("Today"));
    c.calendar.setDay(9);
    // 9 March is nine days after 28 February, and 9 = 1 x 7 + 2 gives row 1, column 2.
    QAccessibleInterface *ninth = grid->cellAt(1, 2);
    QVERIFY(ninth->state().selected);
    QVERIFY(ninth->text(QAccessible::Description).isEmpty());
    // Selection moves away from the 5th while the "Today" description stays with it: the two marks
    // are independent.
    QVERIFY(!grid->cellAt(0, 5)->state().selected);
    QCOMPARE(grid->cellAt(0, 5)->text(QAccessible::Description), QString("Today"));
}

void TestDayCalendarAccessible::pressingADayIsAClick_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("this month") << 2 << 3 << QDate(2010, 3, 17) << QStringList{"day"};
    // Pressing the selected day changes no date but still reports the day, as a click does.
    QTest::newRow("the day already selected") << 0 << 5 << QDate(2010, 3, 5) << QStringList{"day"};
    // Cell 35 is 4 April. The month signal comes before the day signal, and the list comparison
    // checks that order.
    QTest::newRow("next month") << 5 << 0 << QDate(2010, 4, 4) << QStringList{"month", "day"};
    QTest::newRow("previous month") << 0 << 0 << QDate(2010, 2, 28) << QStringList{"month", "day"};
}

void TestDayCalendarAccessible::pressingADayIsAClick()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QDate, date);
    QFETCH(QStringList, events);
    Calendar c;
    QAccessibleInterface *cell = tableOf(c.calendar)->tableInterface()->cellAt(row, column);
    press(cell);
    QCOMPARE(c.date(), date);
    QCOMPARE(c.events, events);
}

void TestDayCalendarAccessible::arrowsAreButtons_data()
{
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("events");
    // An arrow keeps the day of the month and reports just the unit it changes, with no day
    // signal.
    QTest::newRow("previous year") << "Previous year" << QDate(2009, 3, 5) << QStringList{"year"};
    QTest::newRow("previous month") << "Previous month" << QDate(2010, 2, 5) << QStringList{"month"};
    QTest::newRow("next month") << "Next month" << QDate(2010, 4, 5) << QStringList{"month"};
    QTest::newRow("next year") << "Next year" << QDate(2011, 3, 5) << QStringList{"year"};
}

void TestDayCalendarAccessible::arrowsAreButtons()
{
    QFETCH(QString, arrow);
    QFETCH(QDate, date);
    QFETCH(QStringList, events);
    Calendar c;
    QAccessibleInterface *button = childNamed(tableOf(c.calendar), arrow);
    QVERIFY(button);
    QCOMPARE(button->role(), QAccessible::Button);
    press(button);
    QCOMPARE(c.date(), date);
    QCOMPARE(c.events, events);
}

QTEST_MAIN(TestDayCalendarAccessible)
#include "tst_day_calendar_accessible.moc"
