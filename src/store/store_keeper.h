#pragma once
// Every write of a store file by the diary, Print's and the shut-down's, goes through write(). Before
// it: a version that someone else put on disk since the diary last read or wrote the file is kept
// beside it under a dated name, and the day's first write keeps the version it replaces in the
// backup folder. After it: the ledger and the journal learn the new version. What the user should
// know is gathered as notices.

#include "store/journal.h"
#include "store/store_ledger.h"

#include <QDateTime>

#include <functional>

class StoreKeeper {
public:
    // now gives the local date and time, for the backup's day and the dated names.
    StoreKeeper(StoreLedger &ledger, Journal &journal, std::function<QDateTime()> now)
        : ledger_(ledger), journal_(journal), now_(std::move(now))
    {
    }

    // writeFile writes the file under name (the store's name for it, or one that differs only in
    // letter case); length is the text's length in the diary (characters, or list items). Returns false when the file
    // was left as it is: a memo printed and not changed in the diary since, whose file the editor changed, keeps the
    // editor's version. Raises DiaryError when the other version cannot be kept or the write fails.
    bool write(StoreFile file, const QString &name, qint64 length,
               const std::function<void(const QString &)> &writeFile);

    void addNotice(const QString &notice) { notices_.append(notice); }
    // The notices gathered since the last call, each a sentence.
    QStringList takeNotices();

private:
    StoreLedger &ledger_;
    Journal &journal_;
    std::function<QDateTime()> now_;
    QStringList notices_;
    // Backups that could not be kept, the names of the files grouped by the reason: told once, not
    // once for every file of a folder where the backup folder cannot be made.
    QList<std::pair<QString, QStringList>> missedBackups_;
};

// The name beside a store file for another version of it: "personal (changed outside 2026-12-21
// 09.30.05).txt", with a number added when that is taken.
QString datedName(const QString &name, const QString &what, const QDateTime &when);
