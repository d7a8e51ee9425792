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
class QDate;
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

    // The settings file's text, held by the page from start-up to shut-down.
    QString settingsText() const;
    void setSettingsText(const QString &text);
    // The reminder's date as its box shows it, and its message.
    QString reminderDate() const;
    void setReminderDate(const QString &text);
    QString reminderMessage() const;
    void setReminderMessage(const QString &text);
    // The day the reminder calendar opens on.
    void setReminderCalendarDate(const QDate &date);
    // The memo text size the page holds, in points.
    int textSize() const;
    void setTextSize(int points);

signals:
    void backgroundChosen(ColourValue colour);
    void textColourChosen(ColourValue colour);
    void textSizeAdjusted(int points);
    // The reminder's date or message changed, by the user or the program.
    void reminderChanged();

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
    MemoEdit *secret; // the settings file's lines
    // Kept as colour values, so system colours follow a change of the user's scheme.
    ColourValue previewBackground_ = plainColour(255, 255, 255);
    ColourValue previewText_ = SystemColour::WindowText;
};
