#include "app/memform.h"

#include "app/key_decision.h"
#include "app/memo_view.h"
#include "base/app_title.h"
#include "base/guard.h"
#include "calendar/calendar_view.h"
#include "context/app_context.h"
#include "context/view_size.h"
#include "convert/conversions_page.h"
#include "memo/memo_edit.h"
#include "memo/stat_panel.h"
#include "platform/platform.h"
#include "settings/configure_page.h"
#include "store/store_ledger.h"
#include "widgets/fonts.h"
#include "widgets/picture.h"
#include "widgets/speed_button.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>

namespace {

// The caption clock's first tick comes at once, so the time shows as the memo view does; then one a second.
constexpr int kClockFirstTick = 5;
constexpr int kClockTick = 1000;

// Controls that take typed characters keep plain letters; elsewhere a letter works a speed button.
bool takesCharacters(const QWidget *widget)
{
    if (!widget) return false;
    // An open list has the keyboard for the box it drops from, whose field takes what is typed there.
    if (widget->window()->windowType() == Qt::Popup &&
        qobject_cast<const QComboBox *>(widget->window()->parentWidget()))
        return true;
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QLineEdit *>(widget) ||
           qobject_cast<const MemoEdit *>(widget) || qobject_cast<const QTextEdit *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget);
}

// The window's own controls, and the drop-down lists they open, see keys through the window first.
bool belongsTo(const QWidget *widget, const QWidget *form)
{
    const QWidget *window = widget->window();
    if (window == form) return true;
    if (window->windowType() != Qt::Popup) return false;
    for (const QWidget *w = window->parentWidget(); w; w = w->parentWidget())
        if (w == form) return true;
    return false;
}

} // namespace

TMemform::TMemform(AppContext &ctx) : ctx_(ctx)
{
    setObjectName(QStringLiteral("Memform"));
    setWindowTitle(applicationTitle());
    setClientSize(kViewSize);
    QWidget *client = clientArea();
    QPalette face = client->palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    client->setPalette(face);
    client->setAutoFillBackground(true);
    client->setFont(layoutFont(QStringLiteral("Times New Roman"), 19));
    setCaption(ctx.caption.text());
    setIcon(QIcon(QPixmap::fromImage(loadPicture(QStringLiteral(":/icons/dovetide.picture")))));

    facade = new CalendarView(ctx, client);
    facade->setGeometry(QRect(QPoint(0, 0), kViewSize));
    captionTimer_ = new QTimer(this);
    captionTimer_->setObjectName(QStringLiteral("clock"));
    captionTimer_->setInterval(kClockTick);

    connectHandlers();
    qApp->installEventFilter(this);
    content_.emplace();
    FormCreate();
    recoverJournal();
}

bool TMemform::memoViewShown() const
{
    return memoView_ && !memoView_->isHidden();
}

void TMemform::connectHandlers()
{
    Platform &platform = ctx_.platform;
    connect(&ctx_.caption, &Caption::changed, this, &TMemform::setCaption);
    connectGuarded(platform, facade, &CalendarView::viewerClicked, this, [this] { viewerClick(); });
    connectGuarded(platform, facade, &CalendarView::exiterClicked, this, [this] { exiterClick(); });
    connectGuarded(platform, facade, &CalendarView::daySelected, this, [this] { mwfDaySelect(); });
    connectGuarded(platform, facade, &CalendarView::titleClicked, this, [this] { GradClick(); });
    connectGuarded(platform, captionTimer_, &QTimer::timeout, this, [this] { clockTimer(); });
    connectGuarded(platform, this, &FoldForm::heightChanged, this, [this] { FormResize(); });
}

void TMemform::applyTextSize(int points)
{
    memoView_->memo(StoreFile::Personal)->setPointSize(points);
    memoView_->memo(StoreFile::Business)->setPointSize(points);
}

void TMemform::showMemoView(bool shown)
{
    QWidget *leaving = shown ? static_cast<QWidget *>(facade) : &memoView();
    QWidget *arriving = shown ? static_cast<QWidget *>(&memoView()) : facade;
    // The hidden view takes no focus and no mnemonics; the focus it held moves to the view arriving,
    // so the user can type at once.
    const bool focusLeaves = leaving->isAncestorOf(QApplication::focusWidget());
    if (focusLeaves) setFocus();
    leaving->setEnabled(false);
    leaving->hide();
    arriving->setEnabled(true);
    arriving->show();
    if (focusLeaves) focusView();
}

void TMemform::focusView()
{
    if (!memoViewShown()) {
        facade->focusYearBox();
        return;
    }
    QWidget *page = memoView_->pageOnShow();
    if (auto *memo = page->findChild<MemoEdit *>(); memo && memo->isVisibleTo(page)) {
        memo->setFocus();
        return;
    }
    for (QWidget *w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(page) && w->isEnabled()) {
            w->setFocus();
            return;
        }
    }
}

void TMemform::setClockInterval(int milliseconds)
{
    // Setting the same interval again must not restart the count.
    if (captionTimer_->interval() != milliseconds) captionTimer_->setInterval(milliseconds);
}

void TMemform::writeClockCaption()
{
    ctx_.caption.setText(timeText(nowValue(ctx_.clock), ctx_.region()) + QStringLiteral(" <") +
                         ctx_.activePage.caption() + QLatin1Char('>'));
}

void TMemform::enterMemoView()
{
    captionTimer_->setInterval(kClockFirstTick);
    captionTimer_->start();
    savedCaption_ = ctx_.caption.text().left(40);
    ctx_.caption.setText(timeText(nowValue(ctx_.clock), ctx_.region()));
}

void TMemform::viewerClick()
{
    enterMemoView();
    showMemoView(true);
    ctx_.play(Sound::Click);
}

void TMemform::closerClick()
{
    ctx_.play(Sound::Click);
    memoView_->bottomBar()->closeFindDialog();
    showMemoView(false);
    captionTimer_->stop();
    ctx_.caption.setText(savedCaption_);
}

void TMemform::exiterClick()
{
    emit endRequested();
}

void TMemform::clockTimer()
{
    setClockInterval(kClockTick);
    writeClockCaption();
}

void TMemform::tabClick()
{
    setClockInterval(kClockFirstTick);
    writeClockCaption();
    setClockInterval(kClockTick);
    memoView_->memo(StoreFile::Jotter)->setPointSize(memoView_->configurePage()->textSize());
    ctx_.play(Sound::Click);
    memoView_->conversionsPage()->focusOnArrival();
}

void TMemform::FormResize()
{
    // A memo view built later fits its help text then.
    if (memoView_) memoView_->fitHelpToView();
}

void TMemform::mwfDaySelect()
{
    enterMemoView();
    ctx_.play(Sound::Click);
    showMemoView(true);
    const bool personal = facade->personalChosen();
    MemoEdit *memo = memoView_->memo(personal ? StoreFile::Personal : StoreFile::Business);
    ctx_.activePage.choose(personal ? QStringLiteral("Personal") : QStringLiteral("Business"));
    const CalendarDate day = facade->selectedDay();
    datestamp_ = dateStamp(day.day, day.month, day.year);
    memo->appendLine(datestamp_);
    selectedDate_ = encodeDate(day.year, day.month, day.day);
    memo->appendLine(dayName(daynames_, selectedDate_));
    focusView();
}

void TMemform::GradClick()
{
    facade->setTitle(versionedTitle());
    memoView().configurePage()->clearReminder();
}

void TMemform::FormShow()
{
    facade->formShow();
}

void TMemform::showEvent(QShowEvent *event)
{
    if (!shownOnce_) {
        shownOnce_ = true;
        guard(ctx_.platform, [this] { FormShow(); });
        if (QScreen *screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    FoldForm::showEvent(event);
}

void TMemform::paintEvent(QPaintEvent *event)
{
    FoldForm::paintEvent(event);
    // What is not on show is built and made ready once the user sees the window, not before.
    if (!paintedOnce_) QTimer::singleShot(0, this, &TMemform::readyHiddenPages);
    paintedOnce_ = true;
}

void TMemform::readyHiddenPages()
{
    memoView().readyHiddenPages();
}

void TMemform::closeEvent(QCloseEvent *event)
{
    // Closing never asks: the program ends, and the store is written on the way out.
    if (closingForGood_) return;
    event->ignore();
    emit endRequested();
}

void TMemform::closeForGood()
{
    // Closed rather than hidden: a window that is closing does not ask the display where the pointer
    // is, for the widgets under it, which would keep the shut-down waiting for the display's answer.
    closingForGood_ = true;
    // Nor does it ask the application to quit: that would also end a message box the shut-down shows.
    setAttribute(Qt::WA_QuitOnClose, false);
    close();
}

SpeedButton *TMemform::buttonMarked(QChar letter) const
{
    for (SpeedButton *button : findChildren<SpeedButton *>())
        if (button->isVisible() && button->isEnabled() && button->mnemonic() == letter) return button;
    return nullptr;
}

bool TMemform::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) return FoldForm::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !belongsTo(widget, this)) return FoldForm::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const KeyFacts facts{key->key(), key->modifiers(), key->text(), widget->window()->windowType() == Qt::Popup};
    const FocusKind focus =
        takesCharacters(QApplication::focusWidget()) ? FocusKind::TakesCharacters : FocusKind::TakesNoCharacters;
    const KeyDecision decision =
        decideKey(facts, focus, [this](QChar letter) { return buttonMarked(letter) != nullptr; });
    switch (decision.action) {
    case KeyDecision::PassOn:
        return FoldForm::eventFilter(watched, event);
    case KeyDecision::EndProgram:
        guard(ctx_.platform, [this] { exiterClick(); });
        break;
    case KeyDecision::PressButton:
        buttonMarked(decision.letter)->click();
        break;
    case KeyDecision::SystemMenu:
        showSystemMenu();
        break;
    case KeyDecision::Refuse:
        ctx_.platform.beep();
        break;
    }
    return true;
}
