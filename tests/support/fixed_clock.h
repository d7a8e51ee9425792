#pragma once
// A clock that reads whatever the test set.

#include "dates/clock.h"

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime now = QDateTime(QDate(2010, 3, 5), QTime(9, 30, 0))) : now_(std::move(now)) {}
    QDateTime now() const override { return now_; }
    void set(const QDateTime &now) { now_ = now; }

private:
    QDateTime now_;
};
