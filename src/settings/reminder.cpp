/*
 * Decides by exact text comparison whether a reminder is due; a message of one space counts.
 */
#include "settings/reminder.h"

QString reminderPlaceholder()
{
    return QStringLiteral("Reminder Message");
}

bool reminderDue(const QString &todayShortDate, const QString &dateholdText, const QString &reminderText)
{
    return todayShortDate == dateholdText && !reminderText.isEmpty() && reminderText != reminderPlaceholder();
}
