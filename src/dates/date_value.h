#pragma once
// A date value: days since 30 December 1899 (day 0), the fraction being the elapsed part of the day.
// Proleptic Gregorian, 1 January 1 to 31 December 9999.

#include <QDateTime>
#include <QtGlobal>

using DateValue = double;

struct CalendarDate {
    quint16 year = 0;
    quint16 month = 0;
    quint16 day = 0;
    friend bool operator==(const CalendarDate &, const CalendarDate &) = default;
};

bool isLeapYear(int year);
int daysInMonth(int year, int month); // 0 for a month outside 1 to 12
bool isValidDate(int year, int month, int day);

// Raises "Invalid argument to date encode" for an impossible date.
DateValue encodeDate(int year, int month, int day);
CalendarDate decodeDate(DateValue value);
int weekday(DateValue value); // 1 = Sunday .. 7 = Saturday

// A local date and time as a date value.
DateValue dateValueOf(const QDateTime &local);
