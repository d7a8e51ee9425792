/*
 * Turns one clock reading into a date value or a day fraction, noon giving 0.5.
 */
#include "dates/clock.h"

#include <cmath>

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

DateValue nowValue(const Clock &clock)
{
    return dateValueOf(clock.now());
}

DateValue timeOfDay(const Clock &clock)
{
    return clock.now().time().msecsSinceStartOfDay() / 86400000.0;
}
