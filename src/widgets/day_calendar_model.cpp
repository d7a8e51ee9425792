/*
 * Works out which dates the 42 cells hold and where each move from the held date lands. Lookups in
 * both directions, cell to date and date to cell, count from gridStart, which depends only on the
 * held year and month. A move leaves the held date alone, so the grid changes only when a result
 * is given to setDate.
 */
#include "widgets/day_calendar_model.h"

#include "base/year_range.h"

#include <QStringList>

QDate DayCalendarModel::firstDate()
{
    return QDate(kFirstYear, 1, 1);
}

QDate DayCalendarModel::lastDate()
{
    return QDate(kLastYear, 12, 31);
}

bool DayCalendarModel::inRange(const QDate &date)
{
    return date.isValid() && date >= firstDate() && date <= lastDate();
}

bool DayCalendarModel::isValid(int year, int month, int day)
{
    return inYearRange(year) && QDate::isValid(year, month, day);
}

QString DayCalendarModel::dayName(int column)
{
    static const QStringList names{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    return names.value(column);
}

QString DayCalendarModel::monthName(int month)
{
    static const QStringList names{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return names.value(month - 1);
}

bool DayCalendarModel::isWeekend(int column)
{
    return column == 0 || column == Columns - 1;
}

QDate DayCalendarModel::gridStart() const
{
    // The 1st stands in the first row, under its own weekday; QDate counts Monday 1 .. Sunday 7.
    const QDate first(date_.year(), date_.month(), 1);
    // The remainder turns Sunday's 7 into 0: a 1st on Wednesday goes back 3 days, one on Sunday
    // stays put. In January of year 1 this start lies before firstDate; dateAt turns such cells
    // into null dates.
    return first.addDays(-(first.dayOfWeek() % 7));
}

QDate DayCalendarModel::dateAt(int row, int column) const
{
    return checked(gridStart().addDays(row * Columns + column));
}

int DayCalendarModel::cellOf(const QDate &date) const
{
    if (!inRange(date)) return -1;
    const qint64 cell = gridStart().daysTo(date);
    // Dates before the grid give a negative count, so both ends are tested.
    return cell >= 0 && cell < Rows * Columns ? int(cell) : -1;
}

bool DayCalendarModel::isShownMonth(const QDate &date) const
{
    return date.year() == date_.year() && date.month() == date_.month();
}

QDate DayCalendarModel::movedByDays(int days) const
{
    return checked(date_.addDays(days));
}

QDate DayCalendarModel::movedByMonths(int months) const
{
    return checked(date_.addMonths(months));
}

QDate DayCalendarModel::movedByYears(int years) const
{
    return inYear(date_.year() + years);
}

QDate DayCalendarModel::inMonth(int month) const
{
    return checked(QDate(date_.year(), month, 1));
}

QDate DayCalendarModel::inYear(int year) const
{
    const bool leapDay = date_.month() == 2 && date_.day() == 29;
    if (!inYearRange(year)) return {};
    // Only February changes length between years, so any other day fits as it is.
    return QDate(year, date_.month(), leapDay ? 28 : date_.day());
}

QList<int> DayCalendarModel::yearChoices() const
{
    QList<int> years;
    // Near the range's ends the list is shorter: from year 2 it holds 1 to 7.
    for (int year = date_.year() - 4; year <= date_.year() + 5; ++year)
        if (inYearRange(year)) years.append(year);
    return years;
}
