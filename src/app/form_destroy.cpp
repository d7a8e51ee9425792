// The shut-down sequence: writes the controls back to the store. Each file is written on its own,
// so one that cannot be written costs none of the others; every failure is reported.

#include "app/memform.h"
#include "app/memo_view.h"
#include "base/guard.h"
#include "calendar/calendar_view.h"
#include "context/app_context.h"
#include "memo/list_items.h"
#include "memo/memo_edit.h"
#include "memo/pick_list.h"
#include "memo/top_bar.h"
#include "settings/configure_page.h"
#include "settings/typed_limit_edit.h"
#include "store/settings_lines.h"
#include "store/text_files.h"
#include "widgets/adjustor.h"

#include <QLineEdit>

void TMemform::FormDestroy()
{
    MemoView *memo = Mountpanel;
    ConfigurePage *configure = memo->confpan;
    const StoreLedger &ledger = ctx_.ledger;
    const auto write = [&](StoreFile file, auto writer) {
        if (!ledger.mayWrite(file)) return;
        guard(ctx_.platform, [&] { writer(storeFileName(file)); });
    };
    const auto writeMemo = [&](StoreFile file, const MemoEdit *edit) {
        write(file, [edit](const QString &name) { writeMemoFile(name, edit->memoText()); });
    };
    const auto writeList = [&](StoreFile file, const QComboBox *list) {
        write(file, [list](const QString &name) { writeListFile(name, items(list)); });
    };

    writeList(StoreFile::Phrase, memo->topmount->phrasecbo);
    writeList(StoreFile::Times, memo->topmount->timescbo);
    writeMemo(StoreFile::Personal, memo->persmemo);
    writeMemo(StoreFile::Business, memo->busmemo);

    // A line whose start-up step never ran keeps the text the settings file held for it. Where the file
    // held nothing for it (no such line, or an empty number) the control's value goes in, so a file
    // that lost its lines is whole again after one run.
    const QString stored = configure->secret->memoText();
    QString settings = stored;
    const auto setLine = [&](int n, const QString &text, bool number = false) {
        const bool held = hasSettingsLine(stored, n) && !(number && settingsLine(stored, n).isEmpty());
        if (ledger.lineReached(n) || !ledger.wasRead(StoreFile::Conf) || !held)
            settings = withSettingsLine(settings, n, text);
    };
    setLine(1, QString::number(memo->persmemo->backgroundColour()), true);
    setLine(2, QString::number(memo->persmemo->textColour()), true);
    setLine(3, configure->datehold->text());
    setLine(4, configure->Reminder->text());
    setLine(5, QString::number(configure->udder->position()), true);
    configure->secret->setMemoText(settings);
    write(StoreFile::Conf, [&settings](const QString &name) { writeMemoFile(name, settings); });

    writeMemo(StoreFile::Jotter, memo->jot);
}
