#include "app/window_settings.h"

#include "app/memo_view.h"
#include "base/text_to_integer.h"
#include "memo/memo_edit.h"
#include "settings/configure_page.h"
#include "store/store_ledger.h"

QStringList settingsLinesOf(const MemoView &memo)
{
    const ConfigurePage *configure = memo.configurePage();
    return {QString::number(memo.memo(StoreFile::Personal)->backgroundColour()),
            QString::number(memo.memo(StoreFile::Personal)->textColour()), configure->reminderDate(),
            configure->reminderMessage(), QString::number(configure->textSize())};
}

void applySettingsLines(MemoView &memo, const QStringList &lines)
{
    const auto line = [&lines](int n) { return n <= lines.size() ? lines[n - 1] : QString(); };
    const ColourValue background = textToInteger(line(1));
    const ColourValue text = textToInteger(line(2));
    for (MemoEdit *m : {memo.memo(StoreFile::Personal), memo.memo(StoreFile::Business)}) {
        m->setBackgroundColour(background);
        m->setTextColour(text);
    }
    ConfigurePage *configure = memo.configurePage();
    configure->showAppearance(background, text);
    configure->setReminderDate(line(3));
    configure->setReminderMessage(line(4));
    configure->setTextSize(textToInteger(line(5)));
}
