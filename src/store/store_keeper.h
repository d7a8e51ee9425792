#pragma once
// Every write of a store file by the diary, Print's and the shut-down's, goes through write(). Before
// it: a version that someone else put on disk since the diary last read or wrote the file is kept
// beside it under a dated name, and the day's first write keeps the version it replaces in the
// backup folder (in the user's folder for the store where the store folder takes no new file). After it: the ledger and
// the journal learn the new version. What the user should know is gathered as notices.

#include "store/journal.h"
#include "store/store_ledger.h"
#include "store/store_places.h"

#include <QDateTime>

#include <functional>

class StoreKeeper {
public:
    // now gives the local date and time, for the backup's day and the dated names; places say where
    // copies go that the store folder does not take.
    StoreKeeper(StoreLedger &ledger, Journal &journal, std::function<QDateTime()> now,
                StorePlaces places = StorePlaces())
        : ledger_(ledger), journal_(journal), now_(std::move(now)), places_(std::move(places))
    {
    }

    // writeFile writes the file under name (the store's name for it, or one that differs only in
    // letter case); length is the text's length in the diary (characters, or list items). Returns false when the file
    // was left as it is: a memo printed and not changed in the diary since, whose file the editor changed, keeps the
    // editor's version. Raises DiaryError when the other version cannot be kept or the write fails; then a
    // text that changed in this run is kept as a copy (keepCopy) and a notice says where.
    bool write(StoreFile file, const QString &name, qint64 length,
               const std::function<void(const QString &)> &writeFile);

    // Keeps a copy for the user to find, a text the diary could not save where it belongs or another
    // version of a store file, under the dated name of the store file called name: beside the store, or
    // where that folder does not take it, in the user's folder for the store. writeCopy writes it to the
    // path given, raising DiaryError when it cannot. Returns what to call it in a message: its name beside
    // the store, else its whole path. Raises the first DiaryError when no folder takes it.
    QString keepCopy(const QString &name, const QString &what, const std::function<void(const QString &)> &writeCopy);

    void addNotice(const QString &notice) { notices_.append(notice); }
    // The notices gathered since the last call, each a sentence.
    QStringList takeNotices();

private:
    QString backupFolder() const;
    // A write that failed: a text that changed in this run is kept as a copy for the user to find.
    void keepUnwritten(StoreFile file, const QString &name, const std::function<void(const QString &)> &writeFile);

    StoreLedger &ledger_;
    Journal &journal_;
    std::function<QDateTime()> now_;
    const StorePlaces places_;
    QStringList notices_;
    // Backups that could not be kept, the names of the files grouped by the reason: told once, not
    // once for every file of a folder where the backup folder cannot be made.
    QList<std::pair<QString, QStringList>> missedBackups_;
};

// The name in folder for another version of the store file called name: "personal (changed outside
// 2026-12-21 09.30.05).txt", with a number added when that is taken.
QString datedName(const QString &folder, const QString &name, const QString &what, const QDateTime &when);
