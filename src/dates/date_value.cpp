#include "dates/date_value.h"

#include "base/diary_error.h"
#include "base/year_range.h"

#include <cmath>

namespace {

// Days from 1 January of year 1 (day 1) to 30 December 1899, the date value's day 0.
constexpr qint64 kDayZero = 693594;

qint64 daysBeforeYear(qint64 year)
{
    const qint64 y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

int daysBeforeMonth(int year, int month)
{
    int days = 0;
    for (int m = 1; m < month; ++m)
        days += daysInMonth(year, m);
    return days;
}

// The day count from 1 January 1 (day 1) back to a calendar date; valid for day counts of 1 to 9999's end.
CalendarDate fromDayCount(qint64 count)
{
    qint64 n = count - 1; // days since 1 January 1
    const qint64 n400 = n / 146097;
    n %= 146097;
    qint64 n100 = n / 36524;
    if (n100 == 4) n100 = 3; // last day of a 400-year cycle
    n -= n100 * 36524;
    const qint64 n4 = n / 1461;
    n %= 1461;
    qint64 n1 = n / 365;
    if (n1 == 4) n1 = 3; // last day of a leap year
    n -= n1 * 365;
    const int year = int(n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1);
    int month = 1;
    while (n >= daysInMonth(year, month)) {
        n -= daysInMonth(year, month);
        ++month;
    }
    return {quint16(year), quint16(month), quint16(n + 1)};
}

} // namespace

bool isLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int daysInMonth(int year, int month)
{
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

bool isValidDate(int year, int month, int day)
{
    return inYearRange(year) && day >= 1 && day <= daysInMonth(year, month);
}

DateValue encodeDate(int year, int month, int day)
{
    if (!isValidDate(year, month, day)) throw DiaryError(QStringLiteral("Invalid argument to date encode"));
    return DateValue(daysBeforeYear(year) + daysBeforeMonth(year, month) + day - kDayZero);
}

CalendarDate decodeDate(DateValue value)
{
    return fromDayCount(qint64(std::trunc(value)) + kDayZero);
}

int weekday(DateValue value)
{
    const qint64 day = qint64(std::trunc(value));
    // Day 0 was a Saturday.
    return int(((day % 7) + 7 + 6) % 7) + 1;
}

DateValue dateValueOf(const QDateTime &local)
{
    const QDate date = local.date();
    const DateValue day = encodeDate(date.year(), date.month(), date.day());
    const double fraction = local.time().msecsSinceStartOfDay() / 86400000.0;
    // Before day 0 the fraction still counts forward from midnight, as the whole part counts days.
    return day >= 0 ? day + fraction : day - fraction;
}
