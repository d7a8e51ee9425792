// The start-up sequence: fills the controls from the store. An error ends it at its step; the
// ledger remembers how far it came, so the shut-down writes nothing over content it never read.

#include "app/memform.h"
#include "app/memo_view.h"
#include "base/app_title.h"
#include "base/guard.h"
#include "base/text_to_integer.h"
#include "calendar/calendar_view.h"
#include "context/app_context.h"
#include "memo/memo_edit.h"
#include "memo/top_bar.h"
#include "settings/configure_page.h"
#include "settings/reminder.h"
#include "store/safe_file.h"
#include "store/settings_lines.h"
#include "store/text_files.h"
#include "widgets/hint_style.h"

#include <QApplication>

void TMemform::FormCreate()
{
    MemoView *memo = Mountpanel;
    ConfigurePage *configure = memo->configurePage();
    StoreLedger &ledger = ctx_.ledger;
    const auto readMemo = [&ledger](StoreFile file, auto apply) {
        apply(readMemoFile(storeFileName(file)));
        ledger.markRead(file);
    };
    const auto readList = [&ledger, memo](StoreFile file) {
        memo->topBar()->setListItems(file, readListFile(storeFileName(file)));
        ledger.markRead(file);
    };
    const auto line = [&](int n) {
        ledger.markLineReached(n);
        return settingsLine(configure->settingsText(), n);
    };

    const auto steps = [&] {
        QGuiApplication::setApplicationDisplayName(applicationTitle());
        daynames_ = englishDayNames();
        selectedDate_ = nowValue(ctx_.clock);
        if (auto *style = qobject_cast<HintStyle *>(QApplication::style())) style->setHintPause(10);
        configure->setReminderDate(shortDateText(nowValue(ctx_.clock), ctx_.region()));

        removeLeftoverTemporaries(); // of a write that a crash cut short
        readMemo(StoreFile::Jotter, [&](const QString &t) { memo->memo(StoreFile::Jotter)->setMemoText(t); });
        readList(StoreFile::Phrase);
        readList(StoreFile::Times);
        readMemo(StoreFile::Personal, [&](const QString &t) { memo->memo(StoreFile::Personal)->setMemoText(t); });
        readMemo(StoreFile::Business, [&](const QString &t) { memo->memo(StoreFile::Business)->setMemoText(t); });
        readMemo(StoreFile::Conf, [&](const QString &t) { configure->setSettingsText(t); });

        memo->memo(StoreFile::Personal)->setBackgroundColour(textToInteger(line(1)));
        memo->memo(StoreFile::Personal)->setTextColour(textToInteger(line(2)));
        const ColourValue background = memo->memo(StoreFile::Personal)->backgroundColour();
        const ColourValue text = memo->memo(StoreFile::Personal)->textColour();
        memo->memo(StoreFile::Business)->setBackgroundColour(background);
        memo->memo(StoreFile::Business)->setTextColour(text);
        configure->showAppearance(background, text);
        configure->setReminderDate(line(3));
        configure->setReminderMessage(line(4));
        configure->setTextSize(textToInteger(line(5)));

        memo->fitHelpToView();
        configure->setReminderCalendarDate(ctx_.clock.now().date());
        facade->setDateCache(shortDateText(nowValue(ctx_.clock), ctx_.region()));
        if (reminderDue(facade->dateCache(), configure->reminderDate(), configure->reminderMessage())) {
            facade->setTitle(configure->reminderMessage(), true);
            ctx_.play(Sound::Reminder);
        }
    };
    guard(ctx_.platform, namingFilesNotLoaded(steps));
    rememberUnreadTexts();
}
