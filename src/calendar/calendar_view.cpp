/*
 * Lays out two strips with a calendar between them and turns clicks and keys into moves of that
 * calendar. The constructor builds the widgets first and connects them last, because the
 * connections need the finished widgets. Keys for the year box pass through eventFilter() before
 * the box sees them, and what remains there is read when Goto is clicked. formShow() records the
 * day that todayClick() later returns to, so it has to run first. Errors raised in the view's own
 * handlers end in guard(); signals meant for the window are passed straight on.
 */
#include "calendar/calendar_view.h"

#include "base/app_title.h"
#include "base/colours.h"
#include "base/guard.h"
#include "base/text_to_integer.h"
#include "base/year_range.h"
#include "context/app_context.h"
#include "context/view_size.h"
#include "dates/date_texts.h"
#include "dates/easter.h"
#include "platform/platform.h"
#include "widgets/day_calendar.h"
#include "widgets/fonts.h"
#include "widgets/grad_label.h"
#include "widgets/picture.h"
#include "widgets/radio_tab_stop.h"
#include "widgets/shape_control.h"
#include "widgets/speed_button.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>

namespace {

const QColor navy(0, 0, 128);
// The buttons are 31 pixels high and start at 5 or 6, so they end at 37 at the latest and fit
// inside the strip.
constexpr int stripHeight = 41;

QFont sansSerif(int pixelHeight, int style = Plain)
{
    return layoutFont(QStringLiteral("MS Sans Serif"), pixelHeight, style);
}

QFont buttonFont()
{
    return layoutFont(QStringLiteral("Times New Roman"), 19, Bold);
}

SpeedButton *barButton(const QString &name, const QString &caption, const QStringList &hint, const QRect &place,
                       QWidget *bar)
{
    auto *button = new SpeedButton(name, caption, hint, bar);
    button->setFont(buttonFont());
    button->setGeometry(place);
    return button;
}

QRadioButton *memoChoice(const QString &name, const QString &caption, const QString &hint, const QRect &place,
                         QWidget *bar)
{
    auto *choice = new QRadioButton(caption, bar);
    choice->setObjectName(name);
    choice->setToolTip(hint);
    choice->setFont(buttonFont());
    // The caption's colour is set here so that it stays black on the silver bar whatever the
    // desktop's palette says.
    QPalette palette = choice->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    choice->setPalette(palette);
    choice->setGeometry(place);
    return choice;
}

// The character a key produces, as the year box's guard sees it: Ctrl with a letter gives its
// control character, whatever else is held; keys that only move or delete produce none, nor does
// Alt without Ctrl (a menu key, which the window refuses unless it works a button).
QChar typedCharacter(const QKeyEvent &key)
{
    // Alt together with Ctrl goes on to the tests below; Alt with or without Shift stops here.
    if ((key.modifiers() & (Qt::AltModifier | Qt::ControlModifier)) == Qt::AltModifier) return {};
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return {};
    default:
        break;
    }
    // Ctrl+A gives 1 and Ctrl+V gives 22, which the year box refuses. Ctrl+H gives 8, the
    // backspace character, and is therefore let through like the Backspace key.
    if ((key.modifiers() & Qt::ControlModifier) && key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z)
        return QChar(char16_t(key.key() - Qt::Key_A + 1));
    // Arrow keys and lone modifiers carry no text and give a null character. Return does carry
    // one, a carriage return, so it counts as typed.
    return key.text().isEmpty() ? QChar() : key.text().front();
}

} // namespace

CalendarView::CalendarView(AppContext &ctx, QWidget *parent)
    : Panel(QStringLiteral("facade"), parent, navy, Bevel::Raised, Bevel::None, 1), ctx_(ctx)
{
    // A widget that is not yet shown gets its resize event before its first showing, not here, so
    // resizeEvent() can rely on the strips and the calendar having been built.
    resize(kViewSize);
    buildBottomBar();
    buildTopStrip();
    buildCalendar();
    connectHandlers();
}

void CalendarView::buildBottomBar()
{
    fbottom = new Panel(QStringLiteral("fbottom"), this, Colours::Silver);
    exiter = barButton(QStringLiteral("exiter"), QStringLiteral("E&xit"), {"Quit Dovetide", "Program"},
                       QRect(5, 5, 89, 31), fbottom);
    buildYearBox();
    goer = barButton(QStringLiteral("goer"), QStringLiteral("&Goto"), {"Go To", "Entered Year"}, QRect(164, 6, 89, 31),
                     fbottom);
    easter = barButton(QStringLiteral("easter"), QStringLiteral("&Easter"), {"Display Easter date", "for chosen Year"},
                       QRect(259, 6, 89, 31), fbottom);
    rbb = memoChoice(QStringLiteral("rbb"), QStringLiteral("B"), QStringLiteral("Business Memo"),
                     QRect(351, 10, 33, 17), fbottom);
    // The caption is a single letter, so the full name is given separately for screen readers.
    rbb->setAccessibleName(QStringLiteral("Business memo"));
    rbb->setLayoutDirection(Qt::RightToLeft); // the letter left of the circle, next to the diamond
    ShapeControl1 = new ShapeControl(fbottom);
    ShapeControl1->setObjectName(QStringLiteral("ShapeControl1"));
    ShapeControl1->setGeometry(389, 8, 57, 25);
    ShapeControl1->setBrushColor(Qt::white);
    ShapeControl1->setCaption(QStringLiteral("Memo"));
    ShapeControl1->setCaptionFont(sansSerif(11, Bold));
    ShapeControl1->setCaptionAngle(0);
    rbp = memoChoice(QStringLiteral("rbp"), QStringLiteral("P"), QStringLiteral("Personal Memo"),
                     QRect(448, 10, 33, 17), fbottom);
    rbp->setAccessibleName(QStringLiteral("Personal memo"));
    // Both choices are children of the same bar, which makes them exclusive: checking one unchecks
    // the other. That is why personalChosen() needs to ask only this one.
    rbp->setChecked(true);
    keepTabStopOnChecked(fbottom);
    viewer = barButton(QStringLiteral("viewer"), QStringLiteral("&Viewer"), {"View Memo without", "Entering Date"},
                       QRect(488, 6, 89, 31), fbottom);
    today = barButton(QStringLiteral("today"), QStringLiteral("&Today"), {"Return to", "Present Day"},
                      QRect(584, 6, 89, 31), fbottom);
}

void CalendarView::buildYearBox()
{
    // A line edit lays its text out as it is made and again at each change of font: made inside the bar
    // it would load the bar's font, which nothing on show uses, before its own.
    gotoyear = new QLineEdit;
    gotoyear->setFont(layoutFont(QStringLiteral("Arial Black"), 16));
    gotoyear->setParent(fbottom);
    gotoyear->setObjectName(QStringLiteral("gotoyear"));
    gotoyear->setAccessibleName(QStringLiteral("Year"));
    gotoyear->setGeometry(100, 5, 57, 31);
    // Four digits reach 9999, the last year the calendar is given, so a typed number also fits the
    // quint16 that goerClick() passes on.
    gotoyear->setMaxLength(4);
    gotoyear->setToolTip(hintText({"Enter Year ", "to Go To", "e.g. 1943"}));
    QPalette palette = gotoyear->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, Colours::Aqua);
    gotoyear->setPalette(palette);
    // From here on eventFilter() sees the box's keys and mouse releases before the box does.
    gotoyear->installEventFilter(this);

    // The box's own menu would offer Paste; this one offers nothing that works.
    mw = new QMenu(gotoyear);
    mw->setObjectName(QStringLiteral("mw"));
    NoPaste1 = mw->addAction(QStringLiteral("No Paste"));
    NoPaste1->setObjectName(QStringLiteral("NoPaste1"));
    // With this policy the box raises a signal in place of opening its built-in menu. The position
    // arrives in the box's own coordinates and has to be mapped to the screen for the popup.
    gotoyear->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gotoyear, &QLineEdit::customContextMenuRequested, this,
            [this](const QPoint &pos) { mw->popup(gotoyear->mapToGlobal(pos)); });
}

void CalendarView::buildTopStrip()
{
    ftop = new Panel(QStringLiteral("ftop"), this, Colours::Silver);
    Grad = new GradLabel(ftop);
    Grad->setObjectName(QStringLiteral("Grad"));
    Grad->setGeometry(8, 4, 665, 81);
    Grad->setFont(layoutFont(QStringLiteral("Arial"), 27, Bold));
    Grad->setCaption(versionedTitle());
    Grad->setToolTip(hintText({"Click to Delete", "Reminder"}));
    Grad->setTexture(loadPicture(QStringLiteral(":/pictures/title_texture.picture")));
}

void CalendarView::buildCalendar()
{
    // This is only a starting date: formShow() reads the clock again, so a midnight between
    // building and showing does no harm.
    mwf = new DayCalendar(ctx_.clock.now().date(), this);
    mwf->setObjectName(QStringLiteral("mwf"));
    mwf->setAccessibleName(QStringLiteral("Calendar"));
    mwf->setFont(sansSerif(19));
    mwf->setDayFont(layoutFont(QStringLiteral("Arial Black"), 19));
    mwf->setBackground(loadPicture(QStringLiteral(":/pictures/calendar_background.picture")));
    // A year outside the range, sent on by goerClick() as 0, is reported to the user through this
    // handler.
    mwf->setInvalidDateHandler(
        [this] { ctx_.platform.errorBox(QStringLiteral("Error"), QStringLiteral("Invalid date")); });

    // A hidden label that serves as storage: its text is what dateCache() and setDateCache() read
    // and write. Hidden explicitly, it stays so when the calendar around it is shown.
    cache = new QLabel(QStringLiteral("cache"), mwf);
    cache->setObjectName(QStringLiteral("cache"));
    cache->setGeometry(72, 168, 43, 21);
    cache->hide();
}

void CalendarView::connectHandlers()
{
    // The handlers that run code of this view are connected under guard(). The four connections
    // after them link one signal to another and run nothing here that could raise an error.
    Platform &platform = ctx_.platform;
    connectGuarded(platform, today, &SpeedButton::clicked, this, [this] { todayClick(); });
    connectGuarded(platform, goer, &SpeedButton::clicked, this, [this] { goerClick(); });
    connectGuarded(platform, easter, &SpeedButton::clicked, this, [this] { easterClick(); });
    connectGuarded(platform, mwf, &DayCalendar::monthChanged, this, [this] { mwfMonthChange(); });
    connectGuarded(platform, mwf, &DayCalendar::yearChanged, this, [this] { mwfYearChange(); });
    connect(viewer, &SpeedButton::clicked, this, &CalendarView::viewerClicked);
    connect(exiter, &SpeedButton::clicked, this, &CalendarView::exiterClicked);
    connect(mwf, &DayCalendar::daySelected, this, &CalendarView::daySelected);
    connect(Grad, &GradLabel::clicked, this, &CalendarView::titleClicked);
}

CalendarDate CalendarView::selectedDay() const
{
    // The order is year, month, day, the same as for the date recorded in formShow().
    return {mwf->year(), mwf->month(), mwf->day()};
}

bool CalendarView::personalChosen() const
{
    return rbp->isChecked();
}

void CalendarView::setTitle(const QString &caption, bool alert)
{
    Grad->setCaption(caption, alert);
}

QString CalendarView::dateCache() const
{
    return cache->text();
}

void CalendarView::setDateCache(const QString &text)
{
    cache->setText(text);
}

void CalendarView::focusYearBox()
{
    gotoyear->setFocus();
}

// The strips keep to their edges over the full width; the calendar takes what they leave.
void CalendarView::resizeEvent(QResizeEvent *event)
{
    // One pixel stays free on each side for the panel's edge. At 680 by 580 this leaves 678 by
    // 578, and the calendar gets a height of 578 - 82 = 496.
    const QRect area = rect().adjusted(1, 1, -1, -1);
    ftop->setGeometry(area.left(), area.top(), area.width(), stripHeight);
    // QRect::bottom() is the last row inside the rectangle, hence the 1 added. At a height of 580
    // the strip starts at 578 + 1 - 41 = 538, exactly where the calendar ends.
    fbottom->setGeometry(area.left(), area.bottom() + 1 - stripHeight, area.width(), stripHeight);
    mwf->setGeometry(area.left(), area.top() + stripHeight, area.width(), area.height() - 2 * stripHeight);
    Panel::resizeEvent(event);
}

bool CalendarView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != gotoyear) return Panel::eventFilter(watched, event);
    bool swallowed = false;
    if (event->type() == QEvent::KeyPress) {
        const auto &key = *static_cast<QKeyEvent *>(event);
        guard(ctx_.platform, [&] {
            // Both steps run for each key press, and the second call stands before the || so that
            // it is not skipped. Ctrl+V therefore empties the box and then beeps as well, its
            // control character being refused.
            swallowed = gotoyearKeyDown(key);
            swallowed = gotoyearKeyPress(key) || swallowed;
        });
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The release is not swallowed, so the box still handles it after being emptied.
        guard(ctx_.platform, [this] { gotoyearClick(); });
    }
    return swallowed || Panel::eventFilter(watched, event);
}

// Handlers -----------------------------------------------------------------------------------------

void CalendarView::formShow()
{
    gotoyear->setFocus();
    const CalendarDate now = decodeDate(nowValue(ctx_.clock));
    mwf->setDay(now.day);
    mwf->setMonth(now.month);
    mwf->setYear(now.year);
    // Read back from the calendar and not taken from the clock, so the recorded day is the one the
    // calendar really holds after the three calls.
    recorded_ = {mwf->year(), mwf->month(), mwf->day()};
}

void CalendarView::todayClick()
{
    // Goes back to the day recorded at the first showing, without asking the clock again; after
    // midnight it is still that day.
    mwf->setDay(recorded_.day);
    mwf->setMonth(recorded_.month);
    mwf->setYear(recorded_.year);
    ctx_.play(Sound::Click);
}

void CalendarView::goerClick()
{
    const QString text = gotoyear->text();
    // An empty box or a single character does nothing, without sound or message. The years 1 to 9
    // need a leading zero: "07" is read as 7.
    if (text.size() < 2) return;
    // Text that is no number raises an error here, which leaves the calendar where it was and
    // skips the sound.
    const qint32 year = textToInteger(text);
    // The calendar refuses year 0 with its own box; so it refuses every year it cannot hold.
    mwf->setYear(inYearRange(year) ? quint16(year) : quint16(0));
    ctx_.play(Sound::Click);
}

void CalendarView::easterClick()
{
    // The sound comes first, so it is heard even if working out the date fails. The year is the
    // one the calendar shows, not the one in the box, and the answer goes to the window's caption.
    ctx_.play(Sound::Click);
    const DateValue sunday = easterSunday(mwf->year());
    ctx_.caption.setText(QStringLiteral("Easterday Falls on ") + shortDateText(sunday, ctx_.region()));
}

bool CalendarView::gotoyearKeyDown(const QKeyEvent &key)
{
    // Other modifiers held along with Ctrl make no difference, so Ctrl+Shift+V is caught too.
    if (!(key.modifiers() & Qt::ControlModifier) || key.key() != Qt::Key_V) return false;
    // A clipboard without text, such as one holding only a picture, is left alone. The year box is
    // emptied in either case.
    if (ctx_.platform.clipboardHasText()) ctx_.platform.clearClipboard();
    gotoyear->clear();
    return true;
}

bool CalendarView::gotoyearKeyPress(const QKeyEvent &key)
{
    const QChar typed = typedCharacter(key);
    // Compares with the plain digits 0 to 9, so digits of other scripts are refused with a beep.
    const bool digit = typed >= QLatin1Char('0') && typed <= QLatin1Char('9');
    // A null character stands for a key that types nothing, such as an arrow or Delete; it has to
    // pass, or the cursor could not be moved.
    if (typed.isNull() || digit || typed == QLatin1Char('\b')) return false;
    ctx_.platform.beep();
    return true;
}

void CalendarView::gotoyearClick()
{
    // Runs on the release of the button, so a selection made by dragging inside the box is cleared
    // together with the text.
    if (!gotoyear->text().isEmpty()) gotoyear->clear();
}

void CalendarView::mwfMonthChange()
{
    // Driven by the calendar's signal and not by a particular button, so a change of month sounds
    // the same wherever the calendar reports it from.
    ctx_.play(Sound::Click);
}

void CalendarView::mwfYearChange()
{
    ctx_.play(Sound::Year);
}
