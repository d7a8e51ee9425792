// After the start-up sequence: what a run that did not end normally left in its journal is taken up,
// and this run's changes are recorded in the journal from then on.

#include "app/memform.h"
#include "app/memo_view.h"
#include "app/window_settings.h"
#include "base/app_title.h"
#include "base/diary_error.h"
#include "base/listed.h"
#include "context/app_context.h"
#include "memo/memo_edit.h"
#include "memo/top_bar.h"
#include "settings/configure_page.h"
#include "store/journal_replay.h"
#include "store/store_ledger.h"
#include "store/text_files.h"

#include <QFile>

bool TMemform::isList(StoreFile file)
{
    return file == StoreFile::Phrase || file == StoreFile::Times;
}

// The version each file's content in the window builds on: as read, or, for a file not read, the
// layout's content over whatever is on disk now.
JournalBase TMemform::baseOf(StoreFile file) const
{
    const StoreLedger &ledger = ctx_.ledger;
    const bool read = ledger.wasRead(file);
    const FileIdentity identity = read ? *ledger.knownVersion(file) : identityOf(storePath(storeFileName(file)));
    const qsizetype length = isList(file)              ? Mountpanel->topBar()->listCount(file)
                             : file == StoreFile::Conf ? Mountpanel->configurePage()->settingsText().size()
                                                       : Mountpanel->memo(file)->memoText().size();
    return {file, read, identity, length};
}

bool TMemform::takeUp(StoreFile file, const JournalSegment &segment)
{
    MemoView *memo = Mountpanel;
    try {
        if (file == StoreFile::Conf) {
            if (segment.lines) applySettingsLines(*memo, *segment.lines);
        } else if (isList(file)) {
            if (segment.lines) memo->topBar()->setListItems(file, *segment.lines);
        } else {
            const std::optional<QString> text = applyEdits(Mountpanel->memo(file)->memoText(), segment.edits);
            if (!text) return false;
            Mountpanel->memo(file)->setMemoText(*text);
        }
    } catch (const DiaryError &) {
        return false;
    }
    return true;
}

void TMemform::recoverJournal()
{
    Journal &journal = ctx_.journal;
    QList<JournalBase> bases;
    for (StoreFile file : storeFiles)
        bases.append(baseOf(file));
    journal.begin(bases);

    std::optional<LeftJournal> left = readLeftJournal(journal.path());
    if (!left) return;
    if (left->parsed.blank) { // killed before its first record was written: nothing to take back
        QFile::remove(journal.path());
        return;
    }
    QStringList recovered;
    QStringList lost;
    QList<StoreFile> rebased;
    for (StoreFile file : storeFiles) {
        const JournalSegment &segment = (*left)[file];
        const JournalBase &now = bases[int(file)];
        // Never onto another text: the file must be the version the records build on, and be one the
        // shut-down may write.
        const bool matches = left->parsed.ours && segment.base && ctx_.ledger.mayWrite(file) &&
                             segment.base->read == now.read && segment.base->identity == now.identity &&
                             segment.base->length == now.length;
        const bool taken = matches && (!segment.holdsChanges() || takeUp(file, segment));
        if (taken && segment.holdsChanges()) recovered.append(shownName(file, ShownAs::Holder));
        if (!taken && segment.holdsChanges()) lost.append(shownName(file, ShownAs::Holder));
        if (!taken) rebased.append(file);
    }

    QStringList message;
    if (!recovered.isEmpty()) message << QStringLiteral("What was typed is back in %1.").arg(listed(recovered));
    if (left->parsed.cut)
        message << QStringLiteral("The journal's last record was cut short, so the last moment before the end "
                                  "may be missing.");
    if (!lost.isEmpty() || !left->parsed.ours) {
        const QString kept =
            QLatin1String(kJournalName) + ctx_.clock.now().toString(QStringLiteral(" (yyyy-MM-dd HH.mm.ss)"));
        const bool aside = QFile::copy(journal.path(), kept);
        const QString what = lost.isEmpty() ? QStringLiteral("A journal the diary could not read was found")
                                            : QStringLiteral("What was typed in %1 could not be taken back, as its "
                                                             "file changed since or was not read")
                                                  .arg(listed(lost));
        message << (aside ? QStringLiteral("%1; the journal is kept as \"%2\".").arg(what, kept)
                          : QStringLiteral("%1, and the journal could not be kept aside.").arg(what));
    }
    if (left->parsed.ours) {
        journal.resume(left->parsed.wholeEnd, rebased);
    } else {
        QFile::remove(journal.path());
    }
    if (message.isEmpty()) return;
    message.prepend(QStringLiteral("The diary did not end normally last time."));
    ctx_.platform.messageBox(applicationTitle(), message.join(QLatin1Char(' ')));
}

void TMemform::recordChanges()
{
    Journal &journal = ctx_.journal;
    for (StoreFile file : {StoreFile::Jotter, StoreFile::Personal, StoreFile::Business})
        connect(Mountpanel->memo(file), &MemoEdit::memoEdited, this,
                [&journal, file](qsizetype position, qsizetype removed, const QString &added) {
                    journal.recordEdit(file, position, removed, added);
                });
    TopBar *lists = Mountpanel->topBar();
    for (StoreFile file : {StoreFile::Phrase, StoreFile::Times})
        journal.watchLines(file, [lists, file] { return lists->listItems(file); });
    connect(lists, &TopBar::listChanged, this, [&journal](StoreFile file) { journal.linesChanged(file); });
    journal.watchLines(StoreFile::Conf, [this] { return settingsLinesOf(*Mountpanel); });
    const auto settingsChanged = [&journal] { journal.linesChanged(StoreFile::Conf); };
    ConfigurePage *configure = Mountpanel->configurePage();
    connect(configure, &ConfigurePage::backgroundChosen, this, settingsChanged);
    connect(configure, &ConfigurePage::textColourChosen, this, settingsChanged);
    connect(configure, &ConfigurePage::textSizeAdjusted, this, settingsChanged);
    connect(configure, &ConfigurePage::reminderChanged, this, settingsChanged);
}
