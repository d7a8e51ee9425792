// The shut-down sequence: writes the controls back to the store. Each file is written on its own,
// so one that cannot be written costs none of the others; every failure is reported. Once every file
// is written the journal goes; after a failure it stays, so the next start still has those changes.

#include "app/memform.h"
#include "app/memo_view.h"
#include "base/guard.h"
#include "calendar/calendar_view.h"
#include "context/app_context.h"
#include "memo/memo_edit.h"
#include "memo/top_bar.h"
#include "settings/configure_page.h"
#include "settings/typed_limit_edit.h"
#include "store/text_files.h"
#include "widgets/adjustor.h"

#include <QLineEdit>

void TMemform::FormDestroy()
{
    MemoView *memo = &memoView();
    ConfigurePage *configure = memo->configurePage();
    const StoreLedger &ledger = ctx_.ledger;
    bool allWritten = true;
    const auto write = [&](StoreFile file, qint64 length, auto writer) {
        if (!ledger.mayWrite(file)) {
            allWritten &= keepUnsaved(file);
            return;
        }
        allWritten &= guard(ctx_.platform, [&] { ctx_.keeper.write(file, storeFileName(file), length, writer); });
        // The file's new version goes into the journal before the next file is touched: a run killed in
        // between then finds this file matching its base and takes up only what the others still lack.
        ctx_.journal.sync();
    };
    const auto writeMemo = [&](StoreFile file, const MemoEdit *edit) {
        const QString text = edit->memoText();
        write(file, text.size(), [&text](const QString &name) { writeMemoFile(name, text); });
    };
    const auto writeList = [&](StoreFile file) {
        const QStringList items = memo->topBar()->listItems(file);
        write(file, items.size(), [&items](const QString &name) { writeListFile(name, items); });
    };

    // What was typed in the last second is on disk before the first store file is touched, so a run
    // killed while it writes the store still has all of it back at the next start.
    ctx_.journal.sync();
    writeList(StoreFile::Phrase);
    writeList(StoreFile::Times);
    writeMemo(StoreFile::Personal, memo->memo(StoreFile::Personal));
    writeMemo(StoreFile::Business, memo->memo(StoreFile::Business));

    const QString settings = settingsText();
    configure->setSettingsText(settings);
    write(StoreFile::Conf, settings.size(), [&settings](const QString &name) { writeMemoFile(name, settings); });

    writeMemo(StoreFile::Jotter, memo->memo(StoreFile::Jotter));

    // After a failure the journal stays: each write above has synced it already.
    if (allWritten) ctx_.journal.remove();
    ctx_.tellStoreNotices();
}
