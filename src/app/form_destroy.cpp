// The shut-down sequence: writes the controls back to the store. Each file is written on its own,
// so one that cannot be written costs none of the others; every failure is reported. A file that holds
// its text already is left alone; the new texts are all written beside their files first (or, for a
// memo that only grew, announced), and then renamed over them (or grown in place), so that the disk is
// synced once for all of them (store_keeper.h). Once every file is written the journal goes; after a failure
// it stays, so the next start still has those changes.

#include "app/memform.h"
#include "app/memo_view.h"
#include "base/app_title.h"
#include "base/guard.h"
#include "calendar/calendar_view.h"
#include "context/app_context.h"
#include "memo/memo_edit.h"
#include "memo/top_bar.h"
#include "settings/configure_page.h"
#include "settings/typed_limit_edit.h"
#include "store/safe_file.h"
#include "store/text_files.h"
#include "widgets/adjustor.h"

#include <QLineEdit>

bool TMemform::FormDestroy()
{
    MemoView *memo = &memoView();
    ConfigurePage *configure = memo->configurePage();
    const StoreLedger &ledger = ctx_.ledger;
    bool allWritten = true;
    bool allKept = true; // each text not written is in a copy
    // A file the start-up did not read keeps its contents; what changed in it is kept as a copy.
    const auto write = [&](StoreFile file, const auto &stage) {
        if (!ledger.mayWrite(file)) {
            const bool kept = keepUnsaved(file);
            allWritten &= kept;
            allKept &= kept;
            return;
        }
        allWritten &= guard(ctx_.platform, stage);
    };
    // A file that already holds what would be written is left as it is.
    const auto writeMemo = [&](StoreFile file, const MemoEdit *edit) {
        write(file, [&] { ctx_.keeper.stageMemo(file, storeFileName(file), edit->memoText()); });
    };
    const auto writeBytes = [&](StoreFile file, qint64 length, const QByteArray &bytes) {
        const QString name = storeFileName(file);
        if (ctx_.keeper.holdsBytes(file, name, bytes)) return;
        const auto writeBytes = [bytes](SafeFile &out) { out.write(bytes.constData(), bytes.size()); };
        write(file, [&] { ctx_.keeper.stage(file, name, length, writeBytes); });
    };
    const auto writeList = [&](StoreFile file) {
        const QStringList items = memo->topBar()->listItems(file);
        writeBytes(file, items.size(), listItemBytes(items));
    };

    // What was typed in the last second goes to the journal's thread now, to be on disk before the first
    // store file is touched (the keeper waits for it there), so a run killed while it writes the store
    // still has all of it back at the next start; the disk writes it while the new texts are made.
    ctx_.journal.flush();
    writeList(StoreFile::Phrase);
    writeList(StoreFile::Times);
    writeMemo(StoreFile::Personal, memo->memo(StoreFile::Personal));
    writeMemo(StoreFile::Business, memo->memo(StoreFile::Business));

    const QString settings = settingsText();
    configure->setSettingsText(settings);
    writeBytes(StoreFile::Conf, settings.size(), memoTextBytes(settings));

    writeMemo(StoreFile::Jotter, memo->memo(StoreFile::Jotter));

    // A run killed from here on finds each file as it was or as announced, and takes up only what the
    // old ones lack.
    ctx_.keeper.announceStaged();
    for (StoreFile file : ctx_.keeper.staged())
        allWritten &= guard(ctx_.platform, [&] { ctx_.keeper.putInPlace(file); });
    // The renames are on disk before the journal goes.
    ctx_.keeper.syncPlaced();

    // After a failure the journal stays, with the new versions of the files that were written.
    bool journalWhole = true;
    if (allWritten)
        ctx_.journal.remove();
    else
        journalWhole = ctx_.journal.sync();
    allKept &= !ctx_.keeper.takeUnkept();
    ctx_.tellStoreNotices();
    return allKept || journalWhole; // a text written is kept too
}

void TMemform::reopenUnsaved()
{
    closingForGood_ = false;
    setAttribute(Qt::WA_QuitOnClose, true);
    show();
    activateWindow();
    ctx_.platform.errorBox(applicationTitle(),
                           QStringLiteral("The diary's text could not be saved, nor kept anywhere else, nor kept "
                                          "for the next start: the disk may be full. The diary stays open, so "
                                          "nothing is lost while it runs. Make room, then end it again."));
}
