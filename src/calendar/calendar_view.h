#pragma once
// The calendar view "facade": the title strip, the month calendar and the bottom bar with the year
// box, Goto, Easter, Today and the P/B choice of memo. Its handlers move the calendar, guard the
// year box and play the month and year sounds; the day selection and the Viewer and Exit buttons
// belong to the window.

#include "dates/date_value.h"
#include "widgets/panel.h"

class AppContext;
class DayCalendar;
class GradLabel;
class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class ShapeControl;
class SpeedButton;

class CalendarView : public Panel {
    Q_OBJECT
public:
    CalendarView(AppContext &ctx, QWidget *parent);

    // The window's first showing: the year box takes the focus, the calendar goes to today, and
    // today is recorded for the Today button.
    void formShow();
    CalendarDate recordedDate() const { return recorded_; }

    // The day the calendar shows as selected.
    CalendarDate selectedDay() const;
    // Whether the P/B choice names the Personal memo.
    bool personalChosen() const;
    // The title label's caption; an alert one is the reminder's message.
    void setTitle(const QString &caption, bool alert = false);
    // Today's short date as the start-up keeps it beside the calendar.
    QString dateCache() const;
    void setDateCache(const QString &text);
    void focusYearBox();

signals:
    // The Viewer and Exit buttons, a day chosen in the calendar and a click on the title label, which
    // the window handles.
    void viewerClicked();
    void exiterClicked();
    void daySelected();
    void titleClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Panel *fbottom;
    SpeedButton *exiter;
    QLineEdit *gotoyear;
    SpeedButton *goer;
    SpeedButton *easter;
    QRadioButton *rbb;
    ShapeControl *ShapeControl1;
    QRadioButton *rbp;
    SpeedButton *viewer;
    SpeedButton *today;
    Panel *ftop;
    GradLabel *Grad;
    DayCalendar *mwf;
    QLabel *cache;
    QMenu *mw;
    QAction *NoPaste1;

    void buildBottomBar();
    void buildYearBox();
    void buildTopStrip();
    void buildCalendar();
    void connectHandlers();

    void todayClick();
    void goerClick();
    void easterClick();
    bool gotoyearKeyDown(const QKeyEvent &key);  // true: the key is swallowed
    bool gotoyearKeyPress(const QKeyEvent &key); // true: the character is discarded
    void gotoyearClick();
    void mwfMonthChange();
    void mwfYearChange();

    AppContext &ctx_;
    CalendarDate recorded_;
};
