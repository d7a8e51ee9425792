// The memo view is built after the window's first paint, or as soon as something needs it before then
// (a day chosen, the Viewer button, the title label's click, the end of the run). It takes over what
// the start-up read into plain values, and from then on the journal records its changes.

#include "app/memform.h"
#include "app/memo_view.h"
#include "app/window_settings.h"
#include "base/guard.h"
#include "calendar/calendar_view.h"
#include "context/app_context.h"
#include "memo/memo_edit.h"
#include "memo/stat_panel.h"
#include "memo/top_bar.h"
#include "settings/configure_page.h"
#include "store/store_ledger.h"

MemoView &TMemform::memoView()
{
    if (!memoView_) buildMemoView();
    return *memoView_;
}

void TMemform::buildMemoView()
{
    memoView_ = new MemoView(ctx_, clientArea());
    // As the layout has it: the calendar view lies on top, and the memo view is hidden and takes no keys.
    memoView_->stackUnder(facade);
    memoView_->setEnabled(false);
    memoView_->hide();
    connectMemoView();
    showContent(*content_);
    content_.reset();
    recordChanges();
}

void TMemform::connectMemoView()
{
    Platform &platform = ctx_.platform;
    connectGuarded(platform, memoView_->bottomBar(), &StatPanel::closeClicked, this, [this] { closerClick(); });
    connectGuarded(platform, memoView_, &MemoView::tabClicked, this, [this] { tabClick(); });

    ConfigurePage *configure = memoView_->configurePage();
    MemoEdit *pers = memoView_->memo(StoreFile::Personal);
    MemoEdit *bus = memoView_->memo(StoreFile::Business);
    connect(configure, &ConfigurePage::backgroundChosen, this, [pers, bus](ColourValue c) {
        pers->setBackgroundColour(c);
        bus->setBackgroundColour(c);
    });
    connect(configure, &ConfigurePage::textColourChosen, this, [pers, bus](ColourValue c) {
        pers->setTextColour(c);
        bus->setTextColour(c);
    });
    connect(configure, &ConfigurePage::textSizeAdjusted, this, &TMemform::applyTextSize);
    // The adjustor announced its design position before anyone listened.
    applyTextSize(configure->textSize());
}

void TMemform::showContent(const StoreContent &content)
{
    MemoView &view = *memoView_;
    ConfigurePage *configure = view.configurePage();
    for (StoreFile file : {StoreFile::Jotter, StoreFile::Personal, StoreFile::Business})
        view.memo(file)->setMemoText(content.memo(file));
    for (StoreFile file : {StoreFile::Phrase, StoreFile::Times})
        view.topBar()->setListItems(file, content.list(file));
    configure->setSettingsText(content.settings);

    const SettingsValues &values = content.values;
    MemoEdit *personal = view.memo(StoreFile::Personal);
    personal->setBackgroundColour(values.background);
    personal->setTextColour(values.text);
    if (content.coloursSpread) {
        view.memo(StoreFile::Business)->setBackgroundColour(values.background);
        view.memo(StoreFile::Business)->setTextColour(values.text);
        configure->showAppearance(values.background, values.text);
    }
    configure->setReminderDate(values.reminderDate);
    configure->setReminderMessage(values.reminderMessage);
    configure->setTextSize(values.textSize);
    if (content.reminderCalendarDate) configure->setReminderCalendarDate(*content.reminderCalendarDate);
    view.fitHelpToView();
}

StoreContent TMemform::content() const
{
    if (content_) return *content_;
    const MemoView &view = *memoView_;
    StoreContent now;
    for (StoreFile file : {StoreFile::Jotter, StoreFile::Personal, StoreFile::Business})
        now.memo(file) = view.memo(file)->memoText();
    for (StoreFile file : {StoreFile::Phrase, StoreFile::Times})
        now.list(file) = view.topBar()->listItems(file);
    now.settings = view.configurePage()->settingsText();
    now.values = settingsOf(view);
    return now;
}
