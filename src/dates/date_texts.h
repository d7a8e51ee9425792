#pragma once
// The texts of dates and times: regional short date and time texts, day names, the date stamp.

#include "dates/date_value.h"
#include "dates/regional_settings.h"

#include <array>

using DayNames = std::array<QString, 7>; // index 0 is weekday 1, Sunday

DayNames englishDayNames(); // "Sunday" .. "Saturday"
QString dayName(const DayNames &names, DateValue date);

QString shortDateText(DateValue date, const RegionalSettings &regional);
QString timeText(DateValue date, const RegionalSettings &regional);

// Always day/month/year with "/", no leading zeros: 5/3/2010. Cut to at most 20 characters.
QString dateStamp(int day, int month, int year);
