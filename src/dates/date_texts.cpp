/*
 * Builds display texts from date values and regional settings. A short date comes from walking the
 * picture from left to right, replacing runs of d, M and y with numbers and "/" with the regional
 * separator. A time comes from the fraction of the date value, brought to whole milliseconds
 * before it is split into hours, minutes and seconds.
 */
#include "dates/date_texts.h"

#include <cmath>

namespace {

QString number(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// One run of a picture letter: d and M give one or two digits, y the year in full, four digits.
QString fieldText(QChar letter, qsizetype length, const CalendarDate &date)
{
    const int width = length >= 2 ? 2 : 1;
    switch (letter.unicode()) {
    case 'd':
        return number(date.day, width);
    case 'M':
        return number(date.month, width);
    default:
        return number(date.year, 4);
    }
}

} // namespace

DayNames englishDayNames()
{
    return {QStringLiteral("Sunday"),    QStringLiteral("Monday"),   QStringLiteral("Tuesday"),
            QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
            QStringLiteral("Saturday")};
}

QString dayName(const DayNames &names, DateValue date)
{
    // weekday() counts from 1, the array from 0.
    return names[weekday(date) - 1];
}

QString shortDateText(DateValue date, const RegionalSettings &regional)
{
    const CalendarDate parts = decodeDate(date);
    const QString &picture = regional.shortDatePicture;
    QString text;
    bool quoted = false;
    for (qsizetype i = 0; i < picture.size();) {
        const QChar c = picture[i];
        qsizetype j = i + 1;
        if (c == QLatin1Char('\'')) {
            // Quote marks are dropped and toggle literal mode, in which d, M, y and "/" are copied
            // as they stand.
            quoted = !quoted;
        } else if (quoted) {
            text += c;
        } else if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) {
            // Takes the whole run as one field, so "dd" gives one padded day, not two.
            while (j < picture.size() && picture[j] == c)
                ++j;
            text += fieldText(c, j - i, parts);
        } else if (c == QLatin1Char('/')) {
            text += regional.dateSeparator;
        } else {
            text += c;
        }
        i = j;
    }
    return text;
}

QString timeText(DateValue date, const RegionalSettings &regional)
{
    // Before day 0 the fraction is subtracted from the day, so its size alone is the time: -1.25
    // is 06:00.
    const double fraction = std::abs(date - std::trunc(date));
    // The cap stops a fraction just under 1 from rounding up to 24:00:00.
    const qint64 ms = qMin<qint64>(std::llround(fraction * 86400000.0), 86399999);
    const int seconds = int(ms / 1000);
    const int hour24 = seconds / 3600;
    int hour = hour24;
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    if (regional.twelveHour) hour = hour24 % 12 == 0 ? 12 : hour24 % 12;
    const QString &sep = regional.timeSeparator;
    const QString time = number(hour, regional.leadingZeroHour ? 2 : 1) + sep + number(seconds / 60 % 60, 2) + sep +
                         number(seconds % 60, 2);
    if (!regional.twelveHour) return time;
    const QString &designator = hour24 < 12 ? regional.amDesignator : regional.pmDesignator;
    return regional.designatorFirst ? designator + QLatin1Char(' ') + time : time + QLatin1Char(' ') + designator;
}

QString dateStamp(int day, int month, int year)
{
    return QStringLiteral("%1/%2/%3").arg(day).arg(month).arg(year).left(20);
}
