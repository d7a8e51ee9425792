#pragma once
// Yesterday's diary can be had back: before the day's first write of a store file, the version it
// replaces is kept in .dovetide-backup/YYYY-MM-DD/ beside the store, as a link to the old file where a
// rename leaves that untouched, else as a copy. The last seven days are kept;
// older day folders go when a new one is made, once the diary was written in the week before it.

#include <QDate>
#include <QString>

inline constexpr char kBackupFolder[] = ".dovetide-backup";
inline constexpr int kBackupDays = 7;

// Where today's backup of the file at path, the store file called name, goes, its day folder made; empty
// when today's folder holds it already or there is no such file. Raises DiaryError with the reason when
// the folder cannot be made. folder is the backup folder: beside the store, or where the store folder
// takes no new file, in the user's folder for the store.
QString dailyBackupPlace(const QString &path, const QString &name, QDate today,
                         const QString &folder = QLatin1String(kBackupFolder));
// Copies the file at path to place. Raises DiaryError with the reason when the copy cannot be made.
void copyBackup(const QString &path, const QString &place);
// Both: today's backup as a copy, unless it is kept already.
void keepDailyBackup(const QString &path, const QString &name, QDate today,
                     const QString &folder = QLatin1String(kBackupFolder));
// Removes the day folders in folder dated before the last kBackupDays days, and nothing else; none
// when no day of those but today has one (a clock set far ahead, or a long pause).
void removeOldBackups(QDate today, const QString &folder = QLatin1String(kBackupFolder));
