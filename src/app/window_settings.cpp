#include "app/window_settings.h"

#include "app/memo_view.h"
#include "base/text_to_integer.h"
#include "memo/memo_edit.h"
#include "settings/configure_page.h"
#include "settings/typed_limit_edit.h"
#include "widgets/adjustor.h"

#include <QLineEdit>

QStringList settingsLinesOf(const MemoView &memo)
{
    const ConfigurePage *configure = memo.confpan;
    return {QString::number(memo.persmemo->backgroundColour()), QString::number(memo.persmemo->textColour()),
            configure->datehold->text(), configure->Reminder->text(), QString::number(configure->udder->position())};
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
    ConfigurePage *configure = memo.confpan;
    configure->showAppearance(background, text);
    configure->datehold->setText(line(3));
    configure->Reminder->setText(line(4));
    configure->udder->setPosition(textToInteger(line(5)));
}
