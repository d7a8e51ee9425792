#pragma once
// The reminder calendar zorrel: a month calendar built only when it is first shown or asked for,
// since building one costs a noticeable part of the start-up. Until then it keeps the selected date.

#include <QDate>
#include <QWidget>

#include <functional>

class QCalendarWidget;

class ReminderCalendar : public QWidget {
    Q_OBJECT
public:
    // setUp gives the calendar its look once it exists, and again whenever asked through restyle().
    ReminderCalendar(std::function<void(QCalendarWidget *)> setUp, QWidget *parent);

    QCalendarWidget *calendar();
    void restyle();

    QDate selectedDate() const;
    void setSelectedDate(const QDate &date);

signals:
    void clicked(const QDate &date);

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::function<void(QCalendarWidget *)> setUp_;
    QCalendarWidget *calendar_ = nullptr;
    QDate selected_ = QDate::currentDate();
};
