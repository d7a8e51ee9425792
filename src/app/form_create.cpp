// The start-up sequence: fills the controls from the store. An error ends it at its step; the
// ledger remembers how far it came, so the shut-down writes nothing over content it never read.

#include "app/memform.h"
#include "app/memo_view.h"
#include "base/app_title.h"
#include "base/guard.h"
#include "base/text_to_integer.h"
#include "calendar/calendar_view.h"
#include "context/app_context.h"
#include "memo/list_items.h"
#include "memo/memo_edit.h"
#include "memo/pick_list.h"
#include "memo/top_bar.h"
#include "settings/configure_page.h"
#include "settings/reminder.h"
#include "settings/reminder_calendar.h"
#include "settings/typed_limit_edit.h"
#include "store/safe_file.h"
#include "store/settings_lines.h"
#include "store/text_files.h"
#include "widgets/adjustor.h"
#include "widgets/grad_label.h"
#include "widgets/hint_style.h"
#include "widgets/scrolling_credits.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

void TMemform::FormCreate()
{
    MemoView *memo = Mountpanel;
    ConfigurePage *configure = memo->confpan;
    StoreLedger &ledger = ctx_.ledger;
    const auto readMemo = [&ledger](StoreFile file, auto apply) {
        apply(readMemoFile(storeFileName(file)));
        ledger.markRead(file);
    };
    const auto readList = [&ledger](StoreFile file, QComboBox *list) {
        replaceItems(list, readListFile(storeFileName(file)));
        ledger.markRead(file);
    };
    const auto line = [&](int n) {
        ledger.markLineReached(n);
        return settingsLine(configure->secret->memoText(), n);
    };

    guard(ctx_.platform, [&] {
        QGuiApplication::setApplicationDisplayName(applicationTitle());
        daynames_ = englishDayNames();
        selectedDate_ = nowValue(ctx_.clock);
        if (auto *style = qobject_cast<HintStyle *>(QApplication::style())) style->setHintPause(10);
        configure->datehold->setText(shortDateText(nowValue(ctx_.clock), ctx_.region()));

        removeLeftoverTemporaries(); // of a write that a crash cut short
        readMemo(StoreFile::Jotter, [&](const QString &t) { memo->jot->setMemoText(t); });
        readList(StoreFile::Phrase, memo->topmount->phrasecbo);
        readList(StoreFile::Times, memo->topmount->timescbo);
        readMemo(StoreFile::Personal, [&](const QString &t) { memo->persmemo->setMemoText(t); });
        readMemo(StoreFile::Business, [&](const QString &t) { memo->busmemo->setMemoText(t); });
        readMemo(StoreFile::Conf, [&](const QString &t) { configure->secret->setMemoText(t); });

        memo->persmemo->setBackgroundColour(textToInteger(line(1)));
        memo->persmemo->setTextColour(textToInteger(line(2)));
        const ColourValue background = memo->persmemo->backgroundColour();
        const ColourValue text = memo->persmemo->textColour();
        memo->busmemo->setBackgroundColour(background);
        memo->busmemo->setTextColour(text);
        configure->showAppearance(background, text);
        configure->datehold->setText(line(3));
        configure->Reminder->setText(line(4));
        configure->udder->setPosition(textToInteger(line(5)));

        memo->Scroll->resize(memo->size());
        configure->zorrel->setSelectedDate(ctx_.clock.now().date());
        facade->cache->setText(shortDateText(nowValue(ctx_.clock), ctx_.region()));
        if (reminderDue(facade->cache->text(), configure->datehold->text(), configure->Reminder->text())) {
            facade->Grad->setCaption(configure->Reminder->text(), true);
            ctx_.play(Sound::Reminder);
        }
    });
}
