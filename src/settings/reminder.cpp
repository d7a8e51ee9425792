#include "settings/reminder.h"

bool reminderDue(const QString &todayShortDate, const QString &dateholdText, const QString &reminderText)
{
    return todayShortDate == dateholdText && !reminderText.isEmpty();
}
