#include "dates/easter.h"

DateValue easterSunday(quint16 year)
{
    const int y = year;
    const int g = y % 19;
    const int c = y / 100;
    const int h = (c - c / 4 - (8 * c + 13) / 25 + 19 * g + 15) % 30;
    const int i = h - (h / 28) * (1 - (h / 28) * (29 / (h + 1)) * ((21 - g) / 11));
    const int j = (y + y / 4 + i + 2 - c + c / 4) % 7;
    const int l = i - j;
    const int month = 3 + (l + 40) / 44;
    const int day = l + 28 - 31 * (month / 4);
    DateValue date = encodeDate(y, month, day);
    // The computus already lands on a Sunday; the walk keeps the result a Sunday whatever it gave.
    while (weekday(date) != 1)
        date += 1;
    return date;
}
