#include "store/store_places.h"

#include "store/journal.h"
#include "store/store_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Names the store in its user's folder, whose own name is only a key.
const QString kStoreNote = QStringLiteral("store folder.txt");

bool folderTakesNewFiles(const QString &folder)
{
#ifdef Q_OS_UNIX
    // Asks the system, which knows read-only disks, access lists and what a network share allows.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
#else
    return QFileInfo(folder).isWritable();
#endif
}

} // namespace

QString fallbackFolderFor(const QString &canonicalStore)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || canonicalStore.isEmpty()) return {};
    const QByteArray key = QCryptographicHash::hash(canonicalStore.toUtf8(), QCryptographicHash::Sha256).toHex();
    return data + QStringLiteral("/dovetide/stores/") + QString::fromLatin1(key.left(16));
}

StorePlaces::StorePlaces() : own_(QStringLiteral(".")), journal_(QLatin1String(kJournalName)) {}

StorePlaces StorePlaces::ofWorkingDirectory()
{
    StorePlaces places;
    const QString store = QDir::current().canonicalPath();
    places.fallback_ = fallbackFolderFor(store);
    places.storeTakesNewFiles_ = folderTakesNewFiles(QStringLiteral("."));
    if (!places.storeTakesNewFiles_) {
        places.own_.clear();
        const bool existed = QFileInfo(places.fallback_).isDir();
        if (!places.fallback_.isEmpty() && (existed || QDir().mkpath(places.fallback_))) {
            places.own_ = places.fallback_;
            places.fallbackIsNew_ = !existed;
            QFile note(QDir(places.fallback_).filePath(kStoreNote));
            if (!existed && note.open(QIODevice::WriteOnly)) note.write(QFile::encodeName(store) + '\n');
        }
    }
    // A journal left where an earlier run kept it is taken up there, wherever this run keeps its own.
    const QString inFallback = QDir(places.fallback_).filePath(QLatin1String(kJournalName));
    if (QFileInfo::exists(places.journal_)) return places;
    if (!places.fallback_.isEmpty() && QFileInfo::exists(inFallback))
        places.journal_ = inFallback;
    else if (!places.own_.isEmpty() && places.own_ != QStringLiteral("."))
        places.journal_ = QDir(places.own_).filePath(QLatin1String(kJournalName));
    return places;
}

QString StorePlaces::lockPath() const
{
    return QDir(own_.isEmpty() ? QStringLiteral(".") : own_).absoluteFilePath(StoreLock::fileName());
}
