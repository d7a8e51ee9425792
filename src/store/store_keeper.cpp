#include "store/store_keeper.h"

#include "base/diary_error.h"
#include "base/listed.h"
#include "store/daily_backup.h"
#include "store/file_growth.h"
#include "store/text_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// The most a memo may grow by in place: the journal holds all of it until it is written.
constexpr qsizetype kMostGrowth = 1024 * 1024;

} // namespace

QStringList StoreKeeper::takeNotices()
{
    QStringList notices = std::exchange(notices_, {});
    for (const auto &[reason, names] : std::exchange(missedBackups_, {})) {
        const QString text = names.size() == 1
                                 ? QStringLiteral("The day's backup of %1 could not be kept in %2 (%3); %1 was "
                                                  "written all the same.")
                                 : QStringLiteral("The day's backups of %1 could not be kept in %2 (%3); the files "
                                                  "were written all the same.");
        notices.append(text.arg(listed(names), backupFolder(), reason));
    }
    return notices;
}

QString StoreKeeper::backupFolder() const
{
    const QString &own = places_.ownFolder();
    const QString name = QLatin1String(kBackupFolder);
    return own.isEmpty() || own == QStringLiteral(".") ? name : QDir(own).filePath(name);
}

void StoreKeeper::keepUnwritten(StoreFile file, const QString &name, const WriteText &writeText)
{
    // Unchanged, the text is in its file, unless the file went since (a store folder removed while the
    // diary ran); where there was no file, the text is empty.
    const std::optional<FileIdentity> known = ledger_.knownVersion(file);
    const bool heldNothing = !known || !known->exists;
    if (!journal_.changedSinceStored(file) && (heldNothing || holdsKnownVersion(file, name))) return;
    try {
        const QString kept = keepCopy(name, QStringLiteral("not saved"), [&writeText](const QString &path) {
            SafeFile copy(path, path);
            writeText(copy);
            copy.commit();
        });
        notices_.append(
            QStringLiteral("%1 could not be written, so the diary's text for it is kept as \"%2\".").arg(name, kept));
    } catch (const DiaryError &) {
        // Nowhere takes it: only the journal still holds what changed, if it could be written.
        unkept_ = true;
    }
}

QString datedName(const QString &folder, const QString &name, const QString &what, const QDateTime &when)
{
    const QFileInfo info(name);
    const QString stem = QStringLiteral("%1 (%2 %3")
                             .arg(info.completeBaseName(), what, when.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")));
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QDir dir(folder);
    QString candidate = stem + QLatin1Char(')') + suffix;
    for (int n = 2; dir.exists(candidate); ++n)
        candidate = QStringLiteral("%1 %2)%3").arg(stem).arg(n).arg(suffix);
    return folder == QStringLiteral(".") ? candidate : dir.filePath(candidate);
}

QString StoreKeeper::keepCopy(const QString &name, const QString &what,
                              const std::function<void(const QString &)> &writeCopy)
{
    QStringList folders;
    if (places_.storeTakesNewFiles()) folders << QStringLiteral(".");
    const QString &fallback = places_.fallbackFolder();
    if (!fallback.isEmpty()) folders << fallback;
    std::optional<DiaryError> first;
    for (const QString &folder : folders) {
        try {
            if (!QDir().mkpath(folder)) throw DiaryError(QStringLiteral("Cannot create file %1").arg(folder));
            const QString path = datedName(folder, name, what, now_());
            writeCopy(path);
            return path;
        } catch (const DiaryError &e) {
            if (!first) first = e;
        }
    }
    if (first) throw *first;
    throw DiaryError(QStringLiteral("Cannot create file %1").arg(datedName(QStringLiteral("."), name, what, now_())));
}

// Whether the diary's text goes into the file: a version someone else put on disk since is first kept
// beside it, or, for a printed memo not changed since, kept as the file (false). Raises when that
// version cannot be kept beside it.
bool StoreKeeper::mayReplace(StoreFile file, const QString &name, const QString &path)
{
    const FileIdentity onDisk = identityOf(path);
    const std::optional<FileIdentity> known = ledger_.knownVersion(file);
    // Only a plain file is another version; whatever else stands there makes the write fail anyway.
    if (!known || !onDisk.exists || onDisk == *known || !QFileInfo(path).isFile()) return true;
    if (ledger_.wasWritten(file) && !journal_.changedSinceStored(file)) {
        notices_.append(QStringLiteral("%1 was changed outside the diary after the diary wrote it, and the "
                                       "diary's text did not change since: the file keeps that version.")
                            .arg(name));
        return false;
    }
    QString kept;
    try {
        kept = keepCopy(name, QStringLiteral("changed outside"), [&path](const QString &copy) {
            QFile other(path);
            if (!other.copy(copy)) throw DiaryError(other.errorString());
        });
    } catch (const DiaryError &e) {
        throw DiaryError(QStringLiteral("%1 was changed outside the diary and cannot be kept beside it (%2), "
                                        "so it was not written")
                             .arg(name, e.message()));
    }
    notices_.append(QStringLiteral("%1 was changed outside the diary while it ran: that version is kept as "
                                   "\"%2\", and %1 holds the diary's text.")
                        .arg(name, kept));
    return true;
}

bool StoreKeeper::holdsKnownVersion(StoreFile file, const QString &name) const
{
    const std::optional<FileIdentity> known = ledger_.knownVersion(file);
    return known && known->exists && identityOf(storePath(name)) == *known;
}

bool StoreKeeper::holdsBytes(StoreFile file, const QString &name, QByteArrayView bytes) const
{
    return holdsKnownVersion(file, name) && storeFileHolds(name, bytes);
}

std::optional<qint64> StoreKeeper::growableFrom(StoreFile file, const QString &path) const
{
    const std::optional<qint64> from = journal_.grownOnlyFrom(file);
    const std::optional<FileIdentity> known = ledger_.knownVersion(file);
    if (!from || !known || !ledger_.knownAsWritten(file) || !mayGrow(path, *known)) return std::nullopt;
    return from;
}

void StoreKeeper::backUpAhead(StoreFile file, const QString &name)
{
    const QString path = storePath(name);
    if (!growableFrom(file, path)) return;
    const auto keep = [path, name, known = *ledger_.knownVersion(file), today = now_().date(),
                       folder = backupFolder()] {
        try {
            const QString place = dailyBackupPlace(path, name, today, folder);
            if (place.isEmpty()) return;
            copyBackup(path, place);
            // Changed while it was copied: the copy may mix two versions.
            if (identityOf(path) != known) QFile::remove(place);
        } catch (const DiaryError &) {
        }
    };
    try {
        backupsAhead_.emplace_back(keep);
    } catch (const std::system_error &) { // no thread to be had: the day's first write keeps it
    }
}

void StoreKeeper::awaitBackupsAhead()
{
    for (std::thread &backup : std::exchange(backupsAhead_, {}))
        backup.join();
}

std::optional<qint64> StoreKeeper::grownFrom(StoreFile file, const QString &name, const QString &path) const
{
    const std::optional<qint64> from = growableFrom(file, path);
    if (!from) return std::nullopt;
    // The day's backup must be there already: growing changes the old file itself.
    try {
        if (!dailyBackupPlace(path, name, now_().date(), backupFolder()).isEmpty()) return std::nullopt;
    } catch (const DiaryError &) {
        return std::nullopt;
    }
    return from;
}

bool StoreKeeper::stageMemo(StoreFile file, const QString &name, const QString &text)
{
    awaitBackupsAhead();
    const bool unchanged = !journal_.changedSinceStored(file) && ledger_.knownAsWritten(file);
    if (unchanged && holdsKnownVersion(file, name)) return true;
    const WriteText whole = [text](SafeFile &out) { writeMemoText(out, text); };
    const QString path = storePath(name);
    const std::optional<qint64> from = grownFrom(file, name, path);
    if (!from) return stage(file, name, text.size(), whole);
    QByteArray end = memoTextBytes(QStringView(text).sliced(*from));
    if (end.isEmpty()) return true; // typed and taken back: the file holds the text
    // The growth goes in the journal whole: a long one is written as a new file instead.
    if (end.size() > kMostGrowth) return stage(file, name, text.size(), whole);
    const FileIdentity known = *ledger_.knownVersion(file);
    const FileIdentity next = grownVersion(known, end.size());
    staged_.push_back({file, name, path, text.size(), whole, nullptr, next, known, std::move(end)});
    return true;
}

bool StoreKeeper::write(StoreFile file, const QString &name, qint64 length, const WriteText &writeText)
{
    if (!stage(file, name, length, writeText)) return false;
    if (!staged().contains(file)) return true; // written in place
    announceStaged();
    putInPlace(file);
    syncPlaced();
    return true;
}

bool StoreKeeper::stage(StoreFile file, const QString &name, qint64 length, const WriteText &writeText)
{
    awaitBackupsAhead();
    const QString path = storePath(name);
    if (!mayReplace(file, name, path)) return false;
    QString missedBackup;
    std::unique_ptr<SafeFile> safe;
    std::optional<FileIdentity> next;
    try {
        safe = std::make_unique<SafeFile>(path, name, places_.ownFolder());
        // A file rewritten in place keeps nothing of its old text: the backup is a copy made first, and
        // what the journal was given is on disk before the file is touched.
        if (!safe->leavesOldFile()) {
            journal_.sync();
            try {
                keepDailyBackup(path, name, now_().date(), backupFolder());
            } catch (const DiaryError &e) {
                missedBackup = e.message();
            }
        }
        writeText(*safe);
        next = safe->prepare();
    } catch (const DiaryError &) {
        safe.reset(); // the old text stays, and no temporary
        keepUnwritten(file, name, writeText);
        throw;
    }
    if (!next) {
        written(file, name, length, missedBackup);
        // On disk before the next file is touched: a run killed in between finds this one as new.
        journal_.sync();
        return true;
    }
    staged_.push_back({file, name, path, length, writeText, std::move(safe), *next, identityOf(path), {}});
    return true;
}

QList<StoreFile> StoreKeeper::staged() const
{
    QList<StoreFile> files;
    for (const Staged &s : staged_)
        files.append(s.file);
    return files;
}

void StoreKeeper::announceStaged()
{
    bool recorded = true;
    for (const Staged &s : staged_)
        recorded &= journal_.announce({s.file, s.next, s.length, s.grownBy});
    journal_.flush();
    // The new texts and the journal are all put on disk at once, so a busy disk is waited for once, not
    // once for each. A failed sync shows when the file is put in place.
    std::vector<std::thread> syncs;
    for (Staged &s : staged_) {
        if (!s.safe) continue; // grown in place, once the journal is on disk
        try {
            if (&s != &staged_.back()) {
                syncs.emplace_back([&s] { s.safe->syncData(); });
                continue;
            }
        } catch (const std::system_error &) { // no thread to be had: this one waits its turn
        }
        s.safe->syncData();
    }
    for (std::thread &sync : syncs)
        sync.join();
    // A file is grown only once its growth is on disk in the journal, for the next start to cut back.
    const bool announced = journal_.sync() && recorded;
    for (Staged &s : staged_)
        s.announced = announced;
}

void StoreKeeper::putInPlace(StoreFile file)
{
    const auto at = std::find_if(staged_.begin(), staged_.end(), [file](const Staged &s) { return s.file == file; });
    if (at == staged_.end()) return;
    const Staged s = std::move(*at);
    staged_.erase(at);
    if (!s.safe && !s.announced) { // written whole instead, as a new file
        stage(s.file, s.name, s.length, s.writeText);
        announceStaged();
        putInPlace(s.file);
        return;
    }
    if (!s.safe) {
        try {
            growFile(s.path, s.from, s.grownBy, s.next);
        } catch (const DiaryError &) {
            keepUnwritten(s.file, s.name, s.writeText);
            throw;
        }
        written(s.file, s.name, s.length, {});
        return;
    }
    // A rename leaves the old file as it is, so the day's backup can be that file itself.
    QString missedBackup;
    try {
        const QString place = dailyBackupPlace(s.path, s.name, now_().date(), backupFolder());
        if (!place.isEmpty() && !s.safe->linkOld(place)) copyBackup(s.path, place);
    } catch (const DiaryError &e) {
        missedBackup = e.message();
    }
    try {
        // Written since it was staged: another store name for the same file was put in place first. That
        // version is kept beside it, as another program's would be.
        if (identityOf(s.path) != s.from && !mayReplace(s.file, s.name, s.path)) return;
        s.safe->replace();
    } catch (const DiaryError &) {
        keepUnwritten(s.file, s.name, s.writeText);
        throw;
    }
    if (!placedIn_.contains(s.safe->folder())) placedIn_.append(s.safe->folder());
    written(s.file, s.name, s.length, missedBackup);
}

void StoreKeeper::syncPlaced()
{
    for (const QString &folder : std::exchange(placedIn_, {}))
        syncStoreFolder(folder);
}

void StoreKeeper::written(StoreFile file, const QString &name, qint64 length, const QString &missedBackup)
{
    // Told only for a file that was written: one that failed has its old version still on disk.
    if (!missedBackup.isEmpty()) {
        const auto same = std::find_if(missedBackups_.begin(), missedBackups_.end(),
                                       [&](const auto &missed) { return missed.first == missedBackup; });
        if (same == missedBackups_.end())
            missedBackups_.append({missedBackup, {name}});
        else
            same->second.append(name);
    }
    ledger_.markWritten(file);
    journal_.stored({file, true, *ledger_.knownVersion(file), length});
}
