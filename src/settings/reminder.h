#pragma once
// The reminder check at start-up: today's short date text and the stored date text are compared as
// texts, so a date stored under another date format never matches. The message field's placeholder,
// which a first run stores with today's date, is no message.

#include <QString>

QString reminderPlaceholder(); // "Reminder Message"
bool reminderDue(const QString &todayShortDate, const QString &dateholdText, const QString &reminderText);
