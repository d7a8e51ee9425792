#pragma once
// The reminder check at start-up: today's short date text and the stored date text are compared as
// texts, so a date stored under another date format never matches.

#include <QString>

bool reminderDue(const QString &todayShortDate, const QString &dateholdText, const QString &reminderText);
