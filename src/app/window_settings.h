#pragma once
// The five settings lines as the window's controls give them (background colour, text colour,
// reminder date, reminder message, text size), and the controls set from such lines.

#include <QStringList>

class MemoView;

QStringList settingsLinesOf(const MemoView &memo);
// Raises DiaryError when line 1, 2 or 5 is not a whole number.
void applySettingsLines(MemoView &memo, const QStringList &lines);
