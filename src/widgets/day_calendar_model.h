#pragma once
// The month grid of the day calendar: six weeks of seven days from Sunday, the neighbouring months'
// days around the month on show, and the moves its arrows, keys and lists make. No painting here.

#include <QDate>
#include <QList>
#include <QString>

class DayCalendarModel {
public:
    static constexpr int Rows = 6;
    static constexpr int Columns = 7;

    static QDate firstDate(); // 1 January 1
    static QDate lastDate();  // 31 December 9999
    static bool inRange(const QDate &date);
    static bool isValid(int year, int month, int day); // an existing date within the range

    static QString dayName(int column);  // "Sun" .. "Sat"
    static QString monthName(int month); // "Jan" .. "Dec"
    static bool isWeekend(int column);

    // date must lie within the range; the month on show is always the date's month.
    explicit DayCalendarModel(const QDate &date) : date_(date) {}
    const QDate &date() const { return date_; }
    void setDate(const QDate &date) { date_ = date; }

    // Row by row from the top left; a null date where the grid runs outside the range.
    QDate dateAt(int row, int column) const;
    // The date's cell, counted row by row from 0 at the top left; -1 where it is not on show.
    int cellOf(const QDate &date) const;
    bool isShownMonth(const QDate &date) const;

    // Each move gives a null date where it would leave the range.
    QDate movedByDays(int days) const;
    QDate movedByMonths(int months) const; // the day limited to the new month's length
    QDate movedByYears(int years) const;   // 29 February becomes 28 February
    QDate inMonth(int month) const;        // the 1st of that month, same year
    QDate inYear(int year) const;          // same day and month; 29 February always becomes 28 February
    // Four years before to five after the year on show, those within the range.
    QList<int> yearChoices() const;

private:
    QDate gridStart() const;
    static QDate checked(const QDate &date) { return inRange(date) ? date : QDate(); }

    QDate date_;
};
