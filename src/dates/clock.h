#pragma once
// The system clock behind a seam, so tests choose "now".

#include "dates/date_value.h"

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0; // local date and time
};

class SystemClock : public Clock {
public:
    QDateTime now() const override;
};

DateValue nowValue(const Clock &clock);
DateValue timeOfDay(const Clock &clock); // whole part 0
