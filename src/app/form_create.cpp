// The start-up sequence: reads the store into plain values, which the memo view shows once it is
// built. An error ends it at its step; the ledger remembers how far it came, so the shut-down writes
// nothing over content it never read.

#include "app/memform.h"
#include "base/app_title.h"
#include "base/guard.h"
#include "base/text_to_integer.h"
#include "calendar/calendar_view.h"
#include "context/app_context.h"
#include "settings/reminder.h"
#include "settings/text_size.h"
#include "store/settings_lines.h"
#include "widgets/hint_style.h"

#include <QApplication>

void TMemform::FormCreate()
{
    StoreContent &content = *content_;
    SettingsValues &settings = content.values;
    StoreLedger &ledger = ctx_.ledger;
    const auto read = [this, &ledger](StoreFile file) {
        StoreRead got = ctx_.reading->take(file);
        ledger.markRead(file, got.version, got.asWritten);
        return got;
    };
    const auto line = [&](int n) {
        ledger.markLineReached(n);
        return settingsLine(content.settings, n);
    };
    const auto number = [&](int n) { return textToInteger(settingsNumberText(line(n))); };

    const auto steps = [&] {
        QGuiApplication::setApplicationDisplayName(applicationTitle());
        daynames_ = englishDayNames();
        selectedDate_ = nowValue(ctx_.clock);
        if (auto *style = qobject_cast<HintStyle *>(QApplication::style())) style->setHintPause(10);
        settings.reminderDate = shortDateText(nowValue(ctx_.clock), ctx_.region());

        // The reading first mends what a write that a crash cut short left.
        content.jotter = read(StoreFile::Jotter).text;
        content.phrases = read(StoreFile::Phrase).items;
        content.times = read(StoreFile::Times).items;
        content.personal = read(StoreFile::Personal).text;
        content.business = read(StoreFile::Business).text;
        content.settings = read(StoreFile::Conf).text;

        settings.background = number(1);
        settings.text = number(2);
        content.coloursSpread = true; // to the Business memo and the preview
        settings.reminderDate = line(3);
        settings.reminderMessage = line(4);
        // The adjustor ignores a size it does not take.
        if (const int size = number(5); takesTextSize(size)) settings.textSize = size;

        // The help text takes the memo view's size as the view is built.
        content.reminderCalendarDate = ctx_.clock.now().date();
        facade->setDateCache(shortDateText(nowValue(ctx_.clock), ctx_.region()));
        if (reminderDue(facade->dateCache(), settings.reminderDate, settings.reminderMessage)) {
            facade->setTitle(settings.reminderMessage, true);
            ctx_.play(Sound::Reminder);
        }
    };
    guard(ctx_.platform, namingFilesNotLoaded(steps));
    rememberUnreadTexts();
}
