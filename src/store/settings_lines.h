#pragma once
// Line operations on the settings text (lines separated by '\n', as memo texts in memory are).

#include <QString>

// The settings file's lines: background and text colour, reminder date, reminder message, text size.
inline constexpr int settingsLineCount = 5;

// Line n (from 1), or empty when the text has fewer lines.
QString settingsLine(const QString &settingsText, int n);
// What a number line says: its text before any NUL, which ends a store file's text for the other
// programs that read these files. What follows a NUL stays in the text but is no part of the number.
QString settingsNumberText(const QString &line);
// Whether the text has a line n at all, empty or not.
bool hasSettingsLine(const QString &settingsText, int n);
// The text with line n replaced, adding empty lines first when it has fewer than n lines.
QString withSettingsLine(const QString &settingsText, int n, const QString &line);
