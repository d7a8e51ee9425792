#pragma once
// A month calendar: a title band with the month and year between the year and month arrows, a raised
// day-name bar and six weeks of day cells from Sunday over a stretched background picture.
// The date is written part by part, each part combined with the other two as last written; the user's
// moves raise monthChanged() and yearChanged(), a mouse click on a day daySelected(). A screen reader
// meets it as a table of its days, named by the widget's locale (day_calendar_accessible.h).

#include "widgets/day_calendar_model.h"

#include <QFont>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;

class DayCalendar : public QWidget {
    Q_OBJECT
public:
    // today is the calendar's first date and its first last-written day, month and year.
    DayCalendar(const QDate &today, QWidget *parent = nullptr);

    quint16 day() const { return quint16(model_.date().day()); }
    quint16 month() const { return quint16(model_.date().month()); }
    quint16 year() const { return quint16(model_.date().year()); }

    // A written part that gives no date in 1 January 1 .. 31 December 9999 runs the invalid-date
    // handler and changes nothing. Writing raises no signal.
    void setDay(quint16 day);
    void setMonth(quint16 month);
    void setYear(quint16 year);
    void setInvalidDateHandler(std::function<void()> handler) { invalidDate_ = std::move(handler); }

    void setBackground(const QImage &picture);
    // The day-name bar's font; the title and the day numbers use the widget's font.
    void setDayFont(const QFont &font);

    // Where the parts are drawn, for whoever needs to point at them.
    enum class Part { Nothing, PreviousYear, PreviousMonth, NextMonth, NextYear, MonthName, YearName, Title, DayBar };
    QRect partRect(Part part) const;
    QRect dayRect(const QDate &date) const; // empty when the date is not in the grid on show

    QSize sizeHint() const override { return {420, 320}; }

    const DayCalendarModel &model() const { return model_; }
    const QDate &today() const { return today_; }
    // What a click on an arrow or the title's month or year does, and what a click on a day does,
    // for those who cannot point at it.
    void press(Part part) { act(part); }
    void clickDay(const QDate &date);

signals:
    void daySelected();
    void monthChanged();
    void yearChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    struct Hit {
        Part part = Part::Nothing;
        QDate date; // the day's date when a day was hit
    };

    // Geometry, from the widget's size and fonts.
    QRect inner() const;
    QRect titleRect() const;
    QRect arrowRect(Part arrow) const;
    QRect monthNameRect() const;
    QRect yearNameRect() const;
    QRect dayBarRect() const;
    QRect cellRect(int row, int column) const;
    Hit hitAt(const QPoint &pos) const;

    void paintTitle(QPainter &painter) const;
    void paintArrow(QPainter &painter, Part arrow) const;
    void paintDayBar(QPainter &painter) const;
    void paintCell(QPainter &painter, int row, int column) const;

    void write(int year, int month, int day, quint16 &writtenPart, quint16 value);
    // A user's move: the month and year signals follow the change of their numbers.
    void moveTo(const QDate &date);
    void changedFrom(const QDate &before);
    void act(Part part);
    void openYearList();
    void popUp(QMenu *list, int onShow, const QRect &under);
    void chooseMonth(int month);
    void chooseYear(int year);

    DayCalendarModel model_;
    QDate today_;
    quint16 writtenDay_;
    quint16 writtenMonth_;
    quint16 writtenYear_;
    std::function<void()> invalidDate_;
    QImage background_;
    QFont dayFont_;
    std::optional<QPoint> dayPressedAt_;
    QMenu *monthList_;
    QMenu *yearList_;
};
