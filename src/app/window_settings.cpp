/*
 * Turns the five settings into lines and back, and gathers them from the memo view's controls.
 * Position alone tells the lines apart, so the writing and the reading must keep the same order.
 */
#include "app/window_settings.h"

#include "app/memo_view.h"
#include "base/text_to_integer.h"
#include "memo/memo_edit.h"
#include "settings/configure_page.h"
#include "store/store_ledger.h"

QStringList settingsLines(const SettingsValues &values)
{
    return {QString::number(values.background), QString::number(values.text), values.reminderDate,
            values.reminderMessage, QString::number(values.textSize)};
}

SettingsValues settingsFromLines(const QStringList &lines, int textSize)
{
    // Here n counts from 1. A missing line reads as empty text, and so meets the same number check
    // as a blank one.
    const auto line = [&lines](int n) { return n <= lines.size() ? lines[n - 1] : QString(); };
    SettingsValues values;
    values.background = textToInteger(line(1));
    values.text = textToInteger(line(2));
    values.reminderDate = line(3);
    values.reminderMessage = line(4);
    const int size = textToInteger(line(5));
    values.textSize = takesTextSize(size) ? size : textSize;
    return values;
}

SettingsValues settingsOf(const MemoView &memo)
{
    const ConfigurePage *configure = memo.configurePage();
    const MemoEdit *personal = memo.memo(StoreFile::Personal);
    return {personal->backgroundColour(), personal->textColour(), configure->reminderDate(),
            configure->reminderMessage(), configure->textSize()};
}
