#pragma once
// The five settings lines (background colour, text colour, reminder date, reminder message, text
// size) and the values they stand for, as the window's controls hold them.

#include "base/colour_value.h"
#include "settings/reminder.h"
#include "settings/text_size.h"

#include <QStringList>

class MemoView;

struct SettingsValues {
    ColourValue background = SystemColour::Window;
    ColourValue text = SystemColour::WindowText;
    QString reminderDate;
    QString reminderMessage = reminderPlaceholder();
    int textSize = kSmallestTextSize;
};

QStringList settingsLines(const SettingsValues &values);
// Raises DiaryError when line 1, 2 or 5 is not a whole number; a text size the adjustor does not take
// leaves the one given.
SettingsValues settingsFromLines(const QStringList &lines, int textSize);
// The values as the memo view's controls show them (the colours are those of the Personal memo).
SettingsValues settingsOf(const MemoView &memo);
