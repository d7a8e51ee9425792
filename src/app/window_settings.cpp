#include "app/window_settings.h"

#include "app/memo_view.h"
#include "base/text_to_integer.h"
#include "memo/memo_edit.h"
#include "settings/configure_page.h"

QStringList settingsLinesOf(const MemoView &memo)
{
    const ConfigurePage *configure = memo.configure;
    return {QString::number(memo.persmemo->backgroundColour()), QString::number(memo.persmemo->textColour()),
            configure->reminderDate(), configure->reminderMessage(), QString::number(configure->textSize())};
}

void applySettingsLines(MemoView &memo, const QStringList &lines)
{
    const auto line = [&lines](int n) { return n <= lines.size() ? lines[n - 1] : QString(); };
    const ColourValue background = textToInteger(line(1));
    const ColourValue text = textToInteger(line(2));
    for (MemoEdit *m : {memo.persmemo, memo.busmemo}) {
        m->setBackgroundColour(background);
        m->setTextColour(text);
    }
    ConfigurePage *configure = memo.configure;
    configure->showAppearance(background, text);
    configure->setReminderDate(line(3));
    configure->setReminderMessage(line(4));
    configure->setTextSize(textToInteger(line(5)));
}
