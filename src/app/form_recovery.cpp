// After the start-up sequence: what a run that did not end normally left in its journal is taken up
// into what the start-up read, and this run's changes are recorded in the journal once the memo view
// holds it.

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
#include "store/journal_readout.h"
#include "store/journal_replay.h"
#include "store/store_ledger.h"
#include "store/text_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    return {file, read, identity, content_->length(file)};
}

// Into what the start-up read, before the memo view shows it.
bool TMemform::takeUp(StoreFile file, const JournalSegment &segment)
{
    StoreContent &content = *content_;
    try {
        if (file == StoreFile::Conf) {
            if (segment.lines) content.applySettingsLines(*segment.lines);
        } else if (isList(file)) {
            if (segment.lines) content.list(file) = *segment.lines;
        } else {
            const std::optional<QString> text = applyEdits(content.memo(file), segment.edits);
            if (!text) return false;
            content.memo(file) = *text;
        }
    } catch (const DiaryError &) {
        return false;
    }
    return true;
}

namespace {

// How long the typing pauses before the journal's warning shows: a box that came up mid-word would
// take the keys that follow.
constexpr int kTypingPauseMilliseconds = 1500;

// Said once, at the first start in a store folder that takes no new file: where the diary keeps what
// would have gone beside the store. Without a folder of the user's own it is said at every start.
QString folderNotice(const StorePlaces &places)
{
    if (places.storeTakesNewFiles()) return {};
    if (places.ownFolder().isEmpty())
        return QStringLiteral("The diary cannot add files to this folder, nor to a folder of yours: what you type "
                              "is saved only at the end of the run, and a crash before it would lose it.");
    if (!places.fallbackIsNew()) return {};
    return QStringLiteral("The diary cannot add files to this folder, so what you type is kept in %1 until the end "
                          "of the run saves it, and any text it cannot save goes there too.")
        .arg(QDir::toNativeSeparators(places.ownFolder()));
}

// What is kept aside of a journal is named with the time it was kept, down to the second.
QString keepingStamp(const Clock &clock)
{
    return clock.now().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
}

QString keptJournalName(const QString &stamp)
{
    return QLatin1String(kJournalName) + QStringLiteral(" (%1)").arg(stamp);
}

// name in folder; in the working directory, as the diary's own files are named there, without a path.
QString inFolder(const QString &folder, const QString &name)
{
    return folder == QStringLiteral(".") ? name : QDir(folder).filePath(name);
}

} // namespace

// What the journal a crashed run left could not give back is kept: a copy of the journal, and beside
// it its text written out for the user. In the journal's own folder, else in the user's folder for the
// store. Returns the words that say where, or nothing when no folder takes the copy.
QString TMemform::keepJournalAside(const LeftJournal &left, const QList<StoreFile> &lost) const
{
    const QString stamp = keepingStamp(ctx_.clock);
    const QString keptName = keptJournalName(stamp);
    QStringList folders{QFileInfo(ctx_.journal.path()).path()};
    const QString &fallback = ctx_.places.fallbackFolder();
    if (!fallback.isEmpty() && QFileInfo(fallback).absoluteFilePath() != QFileInfo(folders[0]).absoluteFilePath())
        folders << fallback;
    for (const QString &folder : folders) {
        const QString kept = inFolder(folder, keptName);
        if (!QDir().mkpath(folder) || !QFile::copy(ctx_.journal.path(), kept)) continue;
        QString readout = journalReadout(left, lost, [this](const JournalBase &base) { return knownBaseText(base); });
        const QString pastDamage = pastDamageReadout(left.parsed.pastDamage);
        if (!pastDamage.isEmpty()) readout += (readout.isEmpty() ? QString() : QStringLiteral("\n\n")) + pastDamage;
        if (readout.isEmpty()) return QStringLiteral("the journal is kept as \"%1\".").arg(kept);
        const QString text = inFolder(folder, QStringLiteral("typing not taken back (%1).txt").arg(stamp));
        try {
            writeMemoFile(text, readout.endsWith(QLatin1Char('\n')) ? readout : readout + QLatin1Char('\n'));
        } catch (const DiaryError &) {
            return QStringLiteral("the journal is kept as \"%1\".").arg(kept);
        }
        return QStringLiteral("the journal is kept as \"%1\", and what it holds is written out in \"%2\".")
            .arg(kept, text);
    }
    return {};
}

// The text a memo's journal records build on, where the diary still has it: the layout's text of a
// page whose file neither run read, or the file itself while it is still that version.
std::optional<QString> TMemform::knownBaseText(const JournalBase &base) const
{
    if (!base.read) return unreadTexts_[std::size_t(base.file)];
    const QString name = storeFileName(base.file);
    if (identityOf(storePath(name)) != base.identity) return std::nullopt;
    try {
        return readMemoFile(name);
    } catch (const DiaryError &) {
        return std::nullopt;
    }
}

void TMemform::recoverJournal()
{
    Journal &journal = ctx_.journal;
    QList<JournalBase> bases;
    for (StoreFile file : storeFiles)
        bases.append(baseOf(file));
    journal.begin(bases);

    QStringList blocks;
    const QString notice = folderNotice(ctx_.places);
    if (!notice.isEmpty()) blocks << notice;
    const auto tell = [&] {
        if (!blocks.isEmpty()) ctx_.platform.messageBox(applicationTitle(), blocks.join(QStringLiteral("\n\n")));
    };

    std::optional<LeftJournal> left = readLeftJournal(journal.path());
    if (!left) {
        // One there but not to be opened (its mode, or its owner) would be removed by this run's end
        // with what it holds: it goes aside under a name of its own, which needs no reading.
        const QFileInfo info(journal.path());
        if (!info.exists() || info.isDir()) return tell();
        const QString kept = inFolder(info.path(), keptJournalName(keepingStamp(ctx_.clock)));
        blocks << (QFile::rename(journal.path(), kept)
                       ? QStringLiteral("The diary did not end normally last time, and its journal could not be "
                                        "opened, so what was typed then could not be taken back; the journal is "
                                        "kept as \"%1\".")
                             .arg(QDir::toNativeSeparators(kept))
                       : QStringLiteral("The diary did not end normally last time, and its journal, \"%1\", could "
                                        "not be opened, so what was typed then could not be taken back.")
                             .arg(QDir::toNativeSeparators(journal.path())));
        return tell();
    }
    if (left->parsed.blank) { // killed before its first record was written: nothing to take back
        QFile::remove(journal.path());
        return tell();
    }
    QStringList recovered;
    QStringList lost;
    QList<StoreFile> lostFiles;
    QList<StoreFile> rebased;
    for (StoreFile file : storeFiles) {
        const JournalBase &now = bases[int(file)];
        // Never onto another text: the file must be the version the records build on, and be one the
        // shut-down may write. A shut-down cut short leaves each file as its last base or as the next
        // version it announced, and the records build on either.
        const auto buildsOn = [&](const JournalSegment &segment) {
            return left->parsed.ours && segment.base && ctx_.ledger.mayWrite(file) && segment.base->read == now.read &&
                   segment.base->identity == now.identity && segment.base->length == now.length;
        };
        const JournalSegment &last = (*left)[file];
        const JournalSegment next = last.next ? last.afterNext() : JournalSegment{};
        const bool matches = buildsOn(last) || buildsOn(next);
        const JournalSegment &segment = buildsOn(last) ? last : next;
        const bool taken = matches && (!segment.holdsChanges() || takeUp(file, segment));
        if (taken && segment.holdsChanges()) {
            recovered.append(shownName(file, ShownAs::Holder));
            journal.markChanged(file);
        }
        if (!taken && last.holdsChanges()) {
            lost.append(shownName(file, ShownAs::Holder));
            lostFiles.append(file);
        }
        if (!taken) rebased.append(file);
    }

    QStringList message;
    if (!recovered.isEmpty()) message << QStringLiteral("What was typed is back in %1.").arg(listed(recovered));
    // Whole records behind bad bytes: the journal is kept aside before this run cuts it back.
    const bool damaged = !left->parsed.pastDamage.isEmpty() || left->parsed.damageLeftUnread;
    if (left->parsed.cut && !damaged)
        message << QStringLiteral("The journal's last record was cut short, so the last moment before the end "
                                  "may be missing.");
    if (!lost.isEmpty() || !left->parsed.ours || damaged) {
        const QString aside = keepJournalAside(*left, lostFiles);
        QStringList whats;
        if (damaged)
            whats << QStringLiteral("Part of the journal was damaged, so what was typed after it could not be "
                                    "taken back");
        if (!lost.isEmpty())
            whats << QStringLiteral("What was typed in %1 could not be taken back, as its file changed since or "
                                    "was not read")
                         .arg(listed(lost));
        if (whats.isEmpty()) whats << QStringLiteral("A journal the diary could not read was found");
        const QString what = whats.join(QStringLiteral("; "));
        message << (!aside.isEmpty() ? QStringLiteral("%1; %2").arg(what, aside)
                                     : QStringLiteral("%1, and the journal could not be kept aside.").arg(what));
    }
    if (left->parsed.ours) {
        journal.resume(left->parsed.wholeEnd, rebased);
    } else {
        QFile::remove(journal.path());
    }
    if (!message.isEmpty()) {
        message.prepend(QStringLiteral("The diary did not end normally last time."));
        blocks << message.join(QLatin1Char(' '));
    }
    tell();
}

void TMemform::recordChanges()
{
    Journal &journal = ctx_.journal;
    StoreKeeper &keeper = ctx_.keeper;
    // Typing the journal cannot keep is lost to a crash or a power cut: the user hears of it while there
    // is time to act, at the first pause in the typing. The shut-down tells its own verdict, and the
    // start-up has told of a store with no folder for a journal.
    auto *warning = new QTimer(this);
    warning->setSingleShot(true);
    warning->setInterval(kTypingPauseMilliseconds);
    connect(warning, &QTimer::timeout, this, [this] {
        if (closingForGood_) return;
        ctx_.platform.errorBox(applicationTitle(),
                               QStringLiteral("What you type can no longer be kept for the next start: the disk "
                                              "may be full, or the diary's folder may no longer take files. It "
                                              "is safe while the diary runs, but a crash or a power cut would "
                                              "lose it. Make room on the disk, or end the diary to save it."));
    });
    journal.watchWhole([this, warning](bool whole) {
        if (whole || closingForGood_ || ctx_.places.ownFolder().isEmpty())
            warning->stop();
        else
            warning->start();
    });
    for (StoreFile file : {StoreFile::Jotter, StoreFile::Personal, StoreFile::Business})
        connect(memoView_->memo(file), &MemoEdit::memoEdited, this,
                [&journal, &keeper, file, warning](qsizetype position, qsizetype removed, const QString &added) {
                    const bool first = !journal.changedSinceStored(file);
                    journal.recordEdit(file, position, removed, added);
                    if (first) keeper.backUpAhead(file, storeFileName(file));
                    if (warning->isActive()) warning->start(); // still typing
                });
    TopBar *lists = memoView_->topBar();
    for (StoreFile file : {StoreFile::Phrase, StoreFile::Times})
        journal.watchLines(file, [lists, file] { return lists->listItems(file); });
    connect(lists, &TopBar::listChanged, this, [&journal](StoreFile file) { journal.linesChanged(file); });
    journal.watchLines(StoreFile::Conf, [this] { return settingsLines(settingsOf(*memoView_)); });
    const auto settingsChanged = [&journal] { journal.linesChanged(StoreFile::Conf); };
    ConfigurePage *configure = memoView_->configurePage();
    connect(configure, &ConfigurePage::backgroundChosen, this, settingsChanged);
    connect(configure, &ConfigurePage::textColourChosen, this, settingsChanged);
    connect(configure, &ConfigurePage::textSizeAdjusted, this, settingsChanged);
    connect(configure, &ConfigurePage::reminderChanged, this, settingsChanged);
}
