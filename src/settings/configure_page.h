#pragma once
// The Configure page: the memo colours and text size with their diamond preview above, the reminder
// date and message below, and the hidden holder of the settings file's lines. The memos belong to
// the window, so the page announces each choice and the window applies it.

#include "base/colour_value.h"

#include <QWidget>

class Adjustor;
class AppContext;
class ColourComboBox;
class Panel;
class QCalendarWidget;
class MemoEdit;
class ReminderCalendar;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class ShapeControl;
class TypedLimitEdit;

class ConfigurePage : public QWidget {
    Q_OBJECT
public:
    ConfigurePage(AppContext &ctx, QWidget *parent);

    // The preview's fill and caption colour, as the settings give them at start-up.
    void showAppearance(ColourValue background, ColourValue text);
    // Deletes the reminder: the message, then the date.
    void clearReminder();

    Panel *confpan;
    QGroupBox *GroupBox1;
    QRadioButton *Backcolor;
    QRadioButton *fontcolor;
    Adjustor *udder;
    ShapeControl *showme;
    ColourComboBox *colours;
    ReminderCalendar *zorrel;
    QLineEdit *datehold;
    TypedLimitEdit *Reminder;
    MemoEdit *secret;

signals:
    void backgroundChosen(ColourValue colour);
    void textColourChosen(ColourValue colour);
    void textSizeAdjusted(int points);

private:
    void buildMemoColour();
    void buildPreview();
    void buildColourList();
    void buildCalendar();
    void styleCalendar(QCalendarWidget *calendar);
    void buildReminder();
    void buildSecret();
    void connectHandlers();

    void coloursClick();
    void udderAdjust(int position);
    void zorrelClick();
    void ReminderClick();

    void paintPreview();

    AppContext &ctx_;
    // Kept as colour values, so system colours follow a change of the user's scheme.
    ColourValue previewBackground_ = plainColour(255, 255, 255);
    ColourValue previewText_ = SystemColour::WindowText;
};
