#pragma once
#include "dates/date_value.h"

// Easter Sunday of a year by the Gregorian computus, for every year 1 to 9999.
DateValue easterSunday(quint16 year);
