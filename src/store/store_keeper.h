#pragma once
// Every write of a store file by the diary, Print's and the shut-down's, goes through write(). Before
// it: a version that someone else put on disk since the diary last read or wrote the file is kept
// beside it under a dated name, and the day's first write keeps the version it replaces in the
// backup folder (in the user's folder for the store where the store folder takes no new file). After it: the ledger and
// the journal learn the new version. What the user should know is gathered as notices.
//
// The shut-down writes its files in two rounds, so the disk is synced once for all of them rather than
// once between each two: stage() writes each file's new text beside it and syncs it, announceStaged()
// puts in the journal which version each file is about to become, and putInPlace() renames each over
// its file. A run killed anywhere in between finds every file either as it was or as announced. A file
// that is rewritten in place cannot wait: stage() writes it at once, once the journal given so far is on
// disk, and the journal learns so before the next file is touched. A memo grown in place (stageMemo())
// waits like a renamed one: putInPlace() grows it once its growth is on disk in the journal.

#include "store/journal.h"
#include "store/safe_file.h"
#include "store/store_ledger.h"
#include "store/store_places.h"

#include <QDateTime>

#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <functional>

class StoreKeeper {
public:
    // Writes a file's new text into the file given.
    using WriteText = std::function<void(SafeFile &)>;

    // now gives the local date and time, for the backup's day and the dated names; places say where
    // copies go that the store folder does not take.
    StoreKeeper(StoreLedger &ledger, Journal &journal, std::function<QDateTime()> now,
                StorePlaces places = StorePlaces())
        : ledger_(ledger), journal_(journal), now_(std::move(now)), places_(std::move(places))
    {
    }
    ~StoreKeeper() { awaitBackupsAhead(); }
    StoreKeeper(const StoreKeeper &) = delete;
    StoreKeeper &operator=(const StoreKeeper &) = delete;

    // Writes the file under name (the store's name for it, or one that differs only in letter case) at
    // once; length is the text's length in the diary (characters, or list items). Returns false when the file
    // was left as it is: a memo printed and not changed in the diary since, whose file the editor changed, keeps the
    // editor's version. Raises DiaryError when the other version cannot be kept or the write fails; then a
    // text that changed in this run is kept as a copy (keepCopy) and a notice says where.
    bool write(StoreFile file, const QString &name, qint64 length, const WriteText &writeText);

    // True when the file called name needs no write: it is still on disk as the diary last read or wrote
    // it, and holds the bytes given.
    bool holdsBytes(StoreFile file, const QString &name, QByteArrayView bytes) const;
    // A memo's text began to grow at its end: today's backup of its file, when it has none yet, is kept
    // ahead, on a thread of its own, so that the shut-down may grow the file in place. Only the version
    // the diary read or wrote is kept; what goes wrong is left for the day's first write to meet.
    void backUpAhead(StoreFile file, const QString &name);

    // As stage(), for a memo's text: a file that holds it already, unchanged since the diary read or
    // wrote it, is left as it is; one whose text only grew at its end since is grown in place by just
    // that end, when putInPlace() comes to it (file_growth.h).
    bool stageMemo(StoreFile file, const QString &name, const QString &text);

    // As write(), but a file replaced by rename waits for putInPlace(), and writeText is kept till then
    // (for a copy, should the rename fail); raises the same errors.
    bool stage(StoreFile file, const QString &name, qint64 length, const WriteText &writeText);
    // The files staged and not yet put in place, in the order staged.
    QList<StoreFile> staged() const;
    // Puts on disk, in the journal, the version each staged file becomes once it is in place.
    void announceStaged();
    // Renames a staged file's new text over it. Raises DiaryError when that fails; the file then keeps
    // its old text, and the diary's is kept as a copy as write() does.
    void putInPlace(StoreFile file);
    // Puts the renames on disk: each folder they were made in is synced once.
    void syncPlaced();

    // Keeps a copy for the user to find, a text the diary could not save where it belongs or another
    // version of a store file, under the dated name of the store file called name: beside the store, or
    // where that folder does not take it, in the user's folder for the store. writeCopy writes it to the
    // path given, raising DiaryError when it cannot. Returns what to call it in a message: its name beside
    // the store, else its whole path. Raises the first DiaryError when no folder takes it.
    QString keepCopy(const QString &name, const QString &what, const std::function<void(const QString &)> &writeCopy);

    void addNotice(const QString &notice) { notices_.append(notice); }
    // Whether a text that could not be written could not be kept as a copy either, since last asked.
    bool takeUnkept() { return std::exchange(unkept_, false); }
    // The notices gathered since the last call, each a sentence.
    QStringList takeNotices();

private:
    bool holdsKnownVersion(StoreFile file, const QString &name) const;
    void awaitBackupsAhead();
    // How many characters of the memo's text the file holds already, when the rest only follows them
    // and the file at path may be grown by it in place; grownFrom() also asks for today's backup.
    std::optional<qint64> growableFrom(StoreFile file, const QString &path) const;
    std::optional<qint64> grownFrom(StoreFile file, const QString &name, const QString &path) const;

    struct Staged {
        StoreFile file;
        QString name;
        QString path;
        qint64 length;
        WriteText writeText;
        std::unique_ptr<SafeFile> safe; // none for a file grown in place
        FileIdentity next;
        FileIdentity from;      // the version on disk when staged: for a grown file, the one it grows
        QByteArray grownBy;     // what it grows by
        bool announced = false; // the growth is on disk in the journal
    };
    QString backupFolder() const;
    bool mayReplace(StoreFile file, const QString &name, const QString &path);
    // A write that failed: a text that changed in this run is kept as a copy for the user to find.
    void keepUnwritten(StoreFile file, const QString &name, const WriteText &writeText);
    void written(StoreFile file, const QString &name, qint64 length, const QString &missedBackup);

    StoreLedger &ledger_;
    Journal &journal_;
    std::function<QDateTime()> now_;
    const StorePlaces places_;
    QStringList notices_;
    bool unkept_ = false;
    std::vector<Staged> staged_;
    QStringList placedIn_; // folders with renames not yet synced
    std::vector<std::thread> backupsAhead_;
    // Backups that could not be kept, the names of the files grouped by the reason: told once, not
    // once for every file of a folder where the backup folder cannot be made.
    QList<std::pair<QString, QStringList>> missedBackups_;
};

// The name in folder for another version of the store file called name: "personal (changed outside
// 2026-12-21 09.30.05).txt", with a number added when that is taken.
QString datedName(const QString &folder, const QString &name, const QString &what, const QDateTime &when);
