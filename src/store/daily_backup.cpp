#include "store/daily_backup.h"

#include "base/diary_error.h"
#include "store/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <utility>

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

QString dailyBackupPlace(const QString &path, const QString &name, QDate today, const QString &folder)
{
    if (!QFileInfo(path).isFile()) return {};
    const QString day = folder + QLatin1Char('/') + today.toString(kDateFormat);
    const QString place = day + QLatin1Char('/') + name;
    if (QFileInfo::exists(place)) return {};
    const bool newDay = !QFileInfo::exists(day);
    if (!QDir().mkpath(day)) throw DiaryError(QStringLiteral("cannot make the folder %1").arg(day));
    if (newDay) removeOldBackups(today, folder);
    return place;
}

void copyBackup(const QString &path, const QString &place)
{
    failWritesPastSizeLimit();
    // QFile::copy goes through a temporary and a rename, so a copy cut short is never taken for the day's.
    QFile source(path);
    if (!source.copy(place)) throw DiaryError(source.errorString());
}

void keepDailyBackup(const QString &path, const QString &name, QDate today, const QString &folder)
{
    const QString place = dailyBackupPlace(path, name, today, folder);
    if (!place.isEmpty()) copyBackup(path, place);
}

void removeOldBackups(QDate today, const QString &backups)
{
    static const QRegularExpression dated(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QDir folder{backups};
    const QDate oldestKept = today.addDays(1 - kBackupDays);
    QList<std::pair<QString, QDate>> days;
    QDate latest; // the last day before today with a backup
    for (const QString &entry : folder.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QDate date = QDate::fromString(entry, kDateFormat);
        if (!dated.match(entry).hasMatch() || !date.isValid()) continue;
        days.append({entry, date});
        if (date < today && (!latest.isValid() || date > latest)) latest = date;
    }
    // A clock set far ahead would take every day of the week just gone at once: old days go only when the
    // diary was written within it.
    if (!latest.isValid() || latest < oldestKept) return;
    for (const auto &[entry, date] : days)
        if (date < oldestKept) QDir(folder.filePath(entry)).removeRecursively();
}
