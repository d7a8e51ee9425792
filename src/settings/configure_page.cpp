/*
 * Builds the settings page from controls at fixed positions and turns what the user does there
 * into signals. The constructor creates the controls, connects their handlers and then gives the
 * text size adjustor its range. A picked colour goes to the target whose radio button is checked,
 * updates the preview and is announced; a calendar click becomes date text in datehold. The
 * setters write to the same controls the user works with, so a reminder text changed by the
 * program is announced like one changed by hand.
 */
#include "settings/configure_page.h"

#include "base/colours.h"
#include "base/guard.h"
#include "context/app_context.h"
#include "dates/date_texts.h"
#include "memo/code_page_input.h"
#include "memo/memo_edit.h"
#include "settings/reminder.h"
#include "settings/reminder_calendar.h"
#include "settings/text_size.h"
#include "settings/typed_limit_edit.h"
#include "widgets/adjustor.h"
#include "widgets/colour_combo_box.h"
#include "widgets/fonts.h"
#include "widgets/panel.h"
#include "widgets/radio_tab_stop.h"
#include "widgets/scheme_change.h"
#include "widgets/shape_control.h"
#include "widgets/speed_button.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QRadioButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include <limits>

namespace {

// Limits what the user enters, not what the program sets. Pasting 10 characters into a text of 40
// keeps 6 of them; a stored text of 50 stays whole, but typing cannot make it longer.
constexpr int kReminderTypedLimit = 46;

const QColor kYellow(255, 255, 0);

// Reads the application palette at each call. The result is a fixed colour, so it has to be
// resolved again after a scheme change.
QColor schemeColour(ColourValue value)
{
    return resolveColour(value, QGuiApplication::palette());
}

// Returns the widget in its own type, so one expression can create, name and place it and still
// assign it to a typed member.
template <typename W> W *placed(W *widget, const QString &name, const QRect &geometry)
{
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

// Works on a copy and sets each role for the active, inactive and disabled groups alike. A colour
// meant for one group has to be set afterwards, as styleCalendar does.
QPalette withColours(QPalette palette, std::initializer_list<std::pair<QPalette::ColorRole, QColor>> colours)
{
    for (const auto &[role, colour] : colours)
        palette.setColor(role, colour);
    return palette;
}

QRadioButton *colourTarget(const QString &name, const QString &caption, int top, QWidget *parent)
{
    return placed(new QRadioButton(caption, parent), name, QRect(8, top, 145, 17));
}

} // namespace

ConfigurePage::ConfigurePage(AppContext &ctx, QWidget *parent) : QWidget(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("configurePage"));
    confpan = new Panel(QStringLiteral("confpan"), this, Colours::Silver, Panel::Bevel::None);
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(confpan);

    // The widget pointers have no initial value, so the order counts: buildColourList hands on
    // Backcolor, which buildMemoColour creates, and connectHandlers uses controls from several of
    // the steps.
    buildMemoColour();
    buildPreview();
    buildColourList();
    buildCalendar();
    buildReminder();
    buildSecret();
    connectHandlers();
    // The preview and the calendar hold colours already resolved from the old scheme, so both are
    // coloured anew. A calendar not yet built is skipped by restyle() and takes the current scheme
    // when it is made.
    onSchemeChange(this, [this] {
        paintPreview();
        zorrel->restyle();
    });

    // The adjustor gets its range and first position while the page is built, and announces it.
    udder->setRange(kSmallestTextSize, kLargestTextSize);
    udder->setSteps(1, 1);
    udder->setPosition(kSmallestTextSize);
}

void ConfigurePage::buildMemoColour()
{
    GroupBox1 = placed(new QGroupBox(QStringLiteral("MemoColour"), confpan), QStringLiteral("GroupBox1"),
                       QRect(16, 16, 265, 105));
    GroupBox1->setFont(layoutFont(QStringLiteral("Times New Roman"), 19, Bold));
    GroupBox1->setPalette(withColours(GroupBox1->palette(), {{QPalette::WindowText, Qt::black}}));
    // Both buttons have GroupBox1 as their parent, so Qt unchecks one when the other is checked.
    // That gives coloursClick a single target.
    Backcolor = colourTarget(QStringLiteral("Backcolor"), QStringLiteral("BackGround"), 32, GroupBox1);
    fontcolor = colourTarget(QStringLiteral("fontcolor"), QStringLiteral("TextColour"), 72, GroupBox1);
    keepTabStopOnChecked(GroupBox1);
    udder = placed(new Adjustor(GroupBox1), QStringLiteral("udder"), QRect(144, 44, 65, 37));
    udder->setToolTip(QStringLiteral("Memo Text Size"));
    udder->setAccessibleName(QStringLiteral("Text size"));
}

void ConfigurePage::buildPreview()
{
    showme = placed(new ShapeControl(confpan), QStringLiteral("showme"), QRect(301, 16, 100, 129));
    showme->setCaption(QStringLiteral("Memo text "));
    showme->setCaptionFont(layoutFont(QStringLiteral("Arial Black"), 11));
    showme->setCaptionAngle(50);
    showme->setCaptionPosY(51);
    showme->setMultiLine(true);
    // Shows the members' initial colours, white and the system's window text, until showAppearance
    // brings others.
    paintPreview();
}

void ConfigurePage::buildColourList()
{
    colours = placed(new ColourComboBox(confpan), QStringLiteral("colours"), QRect(16, 128, 265, 30));
    colours->setFont(layoutFont(QStringLiteral("Times New Roman"), 19, Bold));
    // The open list is coloured apart: the style gives it a menu's palette.
    const auto silverList = [](const QPalette &palette) {
        return withColours(palette, {{QPalette::Button, Colours::Silver},
                                     {QPalette::Window, Colours::Silver},
                                     {QPalette::Base, Colours::Silver},
                                     {QPalette::ButtonText, Qt::black},
                                     {QPalette::WindowText, Qt::black},
                                     {QPalette::Text, Qt::black}});
    };
    colours->setPalette(silverList(colours->palette()));
    colours->view()->setPalette(silverList(colours->view()->palette()));
    colours->setFocusControl(Backcolor);
    colours->setAccessibleName(QStringLiteral("Colour"));
    colours->view()->setAccessibleName(colours->accessibleName());
}

void ConfigurePage::buildCalendar()
{
    // The inner calendar does not exist yet, so its styling is passed as a callback. The size
    // given here is provisional: once built, the calendar takes its size hint and zorrel is
    // resized to match.
    zorrel = placed(new ReminderCalendar([this](QCalendarWidget *calendar) { styleCalendar(calendar); }, confpan),
                    QStringLiteral("zorrel"), QRect(16, 177, 232, 203));
    zorrel->setToolTip(hintText({QStringLiteral("Choose your Reminder"), QStringLiteral("Date here")}));
    zorrel->setAccessibleName(QStringLiteral("Reminder calendar"));
}

// As the platform's month calendar colours its parts: the month's days on black in yellow, the
// neighbouring months' days in aqua, the title on the tooltip background in black, the day names and
// week numbers in the title's colour on the month's black, and silver around. The title follows the user's scheme.
void ConfigurePage::styleCalendar(QCalendarWidget *calendar)
{
    calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    calendar->setFont(layoutFont(QStringLiteral("Arial"), 15, Bold));
    // No red weekends: every day takes the calendar's text colour.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        calendar->setWeekdayTextFormat(Qt::DayOfWeek(day), QTextCharFormat());
    const QColor title = schemeColour(SystemColour::InfoBk);
    QTextCharFormat headers;
    headers.setForeground(title);
    calendar->setHeaderTextFormat(headers);
    // Highlight serves two parts of Qt's calendar, the navigation bar and the selected day, so
    // both take the title colour with black text.
    QPalette palette = withColours(calendar->palette(), {{QPalette::Window, Colours::Silver},
                                                         {QPalette::AlternateBase, Qt::black},
                                                         {QPalette::Base, Qt::black},
                                                         {QPalette::Text, kYellow},
                                                         {QPalette::Highlight, title},
                                                         {QPalette::HighlightedText, Qt::black},
                                                         {QPalette::ButtonText, Qt::black},
                                                         {QPalette::WindowText, Qt::black}});
    // Qt draws the neighbouring months' days with the disabled text colour. This has to follow
    // withColours, which has just made the text yellow in the disabled group too.
    palette.setColor(QPalette::Disabled, QPalette::Text, Colours::Aqua);
    calendar->setPalette(palette);
}

void ConfigurePage::buildReminder()
{
    datehold = placed(new QLineEdit(confpan), QStringLiteral("datehold"), QRect(16, 402, 105, 31));
    // The user cannot type here: the text comes from a calendar click or the program. reminderDue
    // compares date texts exactly, so even an added space would stop a match.
    datehold->setReadOnly(true);
    datehold->setMaxLength(std::numeric_limits<int>::max()); // a settings line is kept whole, however long
    datehold->setFont(layoutFont(QStringLiteral("Arial Black"), 16));
    datehold->setAccessibleName(QStringLiteral("Reminder date"));

    Reminder =
        placed(new TypedLimitEdit(kReminderTypedLimit, confpan), QStringLiteral("Reminder"), QRect(128, 402, 537, 31));
    // This is real text, not Qt's placeholder property, so reminderMessage() returns it and
    // reminderDue has to rule it out. It is set before the handlers are connected and so announces
    // nothing.
    Reminder->setText(reminderPlaceholder());
    Reminder->setToolTip(hintText({QStringLiteral("Type your Reminder"), QStringLiteral("Message here")}));
    Reminder->setFont(layoutFont(QStringLiteral("Arial Black"), 16));
    Reminder->setPalette(withColours(Reminder->palette(), {{QPalette::Base, Qt::white}, {QPalette::Text, Qt::black}}));
    Reminder->setAccessibleName(QStringLiteral("Reminder message"));
    // The message goes into the settings file, so it keeps to the file's code page.
    keepToCodePage(Reminder);
}

void ConfigurePage::buildSecret()
{
    // A memo like the others, so the settings text keeps every character the file holds.
    secret = placed(new MemoEdit(QStringLiteral("secret"), confpan), QStringLiteral("secret"), QRect(520, 8, 489, 153));
    // A window of its own that is never shown: no screen reader comes upon the settings text.
    secret->setWindowFlag(Qt::Window);
}

void ConfigurePage::connectHandlers()
{
    Platform &platform = ctx_.platform;
    connectGuarded(platform, colours, &ColourComboBox::clicked, this, [this] { coloursClick(); });
    connectGuarded(platform, udder, &Adjustor::adjusted, this, [this](int position) { udderAdjust(position); });
    connectGuarded(platform, zorrel, &ReminderCalendar::clicked, this, [this](QDate) { zorrelClick(); });
    connectGuarded(platform, Reminder, &TypedLimitEdit::clicked, this, [this] { ReminderClick(); });
    // Connected signal to signal, so typing, a calendar click, a setter and clearReminder all
    // arrive as reminderChanged. Setting a text equal to the present one announces nothing.
    connect(datehold, &QLineEdit::textChanged, this, &ConfigurePage::reminderChanged);
    connect(Reminder, &QLineEdit::textChanged, this, &ConfigurePage::reminderChanged);
}

QString ConfigurePage::settingsText() const
{
    return secret->memoText();
}

void ConfigurePage::setSettingsText(const QString &text)
{
    secret->setMemoText(text);
}

QString ConfigurePage::reminderDate() const
{
    return datehold->text();
}

void ConfigurePage::setReminderDate(const QString &text)
{
    datehold->setText(text);
}

QString ConfigurePage::reminderMessage() const
{
    return Reminder->text();
}

void ConfigurePage::setReminderMessage(const QString &text)
{
    Reminder->setText(text);
}

void ConfigurePage::setReminderCalendarDate(const QDate &date)
{
    // Before the calendar is built, an invalid date is ignored and the earlier one stays, which is
    // today if none was set.
    zorrel->setSelectedDate(date);
}

int ConfigurePage::textSize() const
{
    return udder->position();
}

void ConfigurePage::setTextSize(int points)
{
    udder->setPosition(points);
}

void ConfigurePage::showAppearance(ColourValue background, ColourValue text)
{
    // Emits no signal, unlike a pick from the colour list, so showing stored colours is not
    // reported as a new choice.
    previewBackground_ = background;
    previewText_ = text;
    paintPreview();
}

void ConfigurePage::clearReminder()
{
    // Each field that held text announces its own change. At the first announcement the message is
    // already empty, so reminderDue is false even while the date still stands.
    Reminder->clear();
    datehold->clear();
}

void ConfigurePage::coloursClick()
{
    const ColourValue colour = colours->selectedColour();
    // The preview is updated before the signal goes out, so a receiver finds the page already
    // showing the new colour. With neither button checked, the pick changes nothing.
    if (Backcolor->isChecked()) {
        previewBackground_ = colour;
        paintPreview();
        emit backgroundChosen(colour);
    }
    if (fontcolor->isChecked()) {
        previewText_ = colour;
        paintPreview();
        emit textColourChosen(colour);
    }
}

void ConfigurePage::udderAdjust(int position)
{
    emit textSizeAdjusted(position);
}

void ConfigurePage::zorrelClick()
{
    ctx_.play(Sound::Click);
    const QDate chosen = zorrel->selectedDate();
    // The text is fixed in the region's format at the moment of the click and is not rewritten if
    // that format changes later. Setting it also emits reminderChanged when the day differs from
    // the one shown.
    datehold->setText(shortDateText(encodeDate(chosen.year(), chosen.month(), chosen.day()), ctx_.region()));
}

void ConfigurePage::ReminderClick()
{
    // Only the exact placeholder is cleared, so clicking into a message of the user's own leaves
    // it alone.
    if (Reminder->text() == reminderPlaceholder()) Reminder->clear();
}

void ConfigurePage::paintPreview()
{
    showme->setBrushColor(schemeColour(previewBackground_));
    showme->setCaptionColor(schemeColour(previewText_));
}
