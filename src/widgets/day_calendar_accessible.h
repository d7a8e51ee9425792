#pragma once
// The day calendar as a screen reader meets it: a table whose caption is the month on show, then the
// four arrows as buttons, then the 42 day cells, each named with its full date in the calendar's
// locale, selected when it holds the calendar's date, described as today on the calendar's first
// date, and pressed as a click presses it.

class DayCalendar;
class QAccessibleInterface;
class QDate;

QAccessibleInterface *dayCalendarAccessible(DayCalendar *calendar);
// After a move from the date before: the cells' names when another month came on show, the
// selection, and the focus when the calendar holds it, so the reader follows the arrow keys.
void announceDayCalendarMove(DayCalendar *calendar, const QDate &before);
// The calendar took the keyboard focus: the reader is told of the selected day.
void announceDayCalendarFocus(DayCalendar *calendar);
