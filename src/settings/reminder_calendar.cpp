#include "settings/reminder_calendar.h"

#include "base/year_range.h"

#include <QCalendarWidget>

ReminderCalendar::ReminderCalendar(std::function<void(QCalendarWidget *)> setUp, QWidget *parent)
    : QWidget(parent), setUp_(std::move(setUp))
{
}

QCalendarWidget *ReminderCalendar::calendar()
{
    if (calendar_) return calendar_;
    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(objectName());
    // Qt's own range reaches years before the first, whose days no date value can hold.
    calendar_->setDateRange(QDate(kFirstYear, 1, 1), QDate(kLastYear, 12, 31));
    calendar_->setSelectedDate(selected_);
    // Qt leaves its calendar's day table and year box without a name for a screen reader.
    if (auto *days = calendar_->findChild<QWidget *>(QStringLiteral("qt_calendar_calendarview")))
        days->setAccessibleName(accessibleName());
    if (auto *year = calendar_->findChild<QWidget *>(QStringLiteral("qt_calendar_yearedit")))
        year->setAccessibleName(tr("Year"));
    // Nor its arrows, which show only a picture.
    if (auto *back = calendar_->findChild<QWidget *>(QStringLiteral("qt_calendar_prevmonth")))
        back->setAccessibleName(tr("Previous month"));
    if (auto *on = calendar_->findChild<QWidget *>(QStringLiteral("qt_calendar_nextmonth")))
        on->setAccessibleName(tr("Next month"));
    calendar_->setAccessibleName(accessibleName());
    setUp_(calendar_);
    // The calendar sizes itself to its content.
    calendar_->resize(calendar_->sizeHint());
    resize(calendar_->size());
    calendar_->show();
    // Made after the rest of the window, it would come last in the tab order, behind the top bar: it
    // takes the place the page gives it, after the focus takers laid out before it.
    QWidget *before = previousInFocusChain();
    while (before != window() && before->focusPolicy() == Qt::NoFocus)
        before = before->previousInFocusChain();
    if (before != window()) QWidget::setTabOrder(before, calendar_);
    connect(calendar_, &QCalendarWidget::clicked, this, &ReminderCalendar::clicked);
    return calendar_;
}

void ReminderCalendar::restyle()
{
    if (calendar_) setUp_(calendar_);
}

QDate ReminderCalendar::selectedDate() const
{
    return calendar_ ? calendar_->selectedDate() : selected_;
}

void ReminderCalendar::setSelectedDate(const QDate &date)
{
    if (calendar_)
        calendar_->setSelectedDate(date);
    else if (date.isValid())
        selected_ = date;
}

void ReminderCalendar::showEvent(QShowEvent *event)
{
    calendar();
    QWidget::showEvent(event);
}
