#include "store/store_lock.h"

#include "store/journal_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace {

// A lock file that another running diary holds. One that cannot be taken over because its folder takes
// no new file, left by a run that ended on this computer without releasing it, is held by no one.
bool isHeld(QLockFile &lock)
{
    if (lock.tryLock(0)) {
        lock.unlock();
        return false;
    }
    if (lock.error() != QLockFile::LockFailedError) return false;
#ifdef Q_OS_UNIX
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock.getLockInfo(&pid, &host, &application) && (host.isEmpty() || host == QSysInfo::machineHostName()) &&
        pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
#endif
    return true;
}

} // namespace

QString StoreLock::fileName()
{
    return QStringLiteral(".dovetide.lock");
}

StoreLock::StoreLock(const StorePlaces &places) : lock_(places.lockPath())
{
    // A diary stays open for hours: age never makes a lock stale, only the end of its process does.
    lock_.setStaleLockTime(0);
    const QString inStore = QDir::current().absoluteFilePath(fileName());
    if (places.lockPath() != inStore) {
        // A diary that can write into the store folder keeps its lock there.
        QLockFile beside(inStore);
        beside.setStaleLockTime(0);
        if (isHeld(beside)) {
            heldPath_ = inStore;
            heldInStore_ = true;
            return;
        }
    }
    if (!lock_.tryLock(0) && lock_.error() == QLockFile::LockFailedError) {
        heldPath_ = places.lockPath();
        heldInStore_ = heldPath_ == inStore;
    } else if (journalInUse(places.journalPath())) { // its lock file was taken away
        lock_.unlock();
        heldPath_ = places.lockPath();
        heldInStore_ = heldPath_ == inStore;
    }
}

void StoreLock::keep()
{
    if (!lock_.isLocked() || QFileInfo::exists(lock_.fileName())) return;
    lock_.unlock();
    lock_.tryLock(0);
}

QString StoreLock::heldMessage() const
{
    const QString ends = QStringLiteral("This copy ends without reading or writing it.");
    qint64 pid = 0;
    QString host;
    QString application;
    if (!QLockFile(heldPath_).getLockInfo(&pid, &host, &application) || host.isEmpty() ||
        host == QSysInfo::machineHostName())
        return QStringLiteral("The diary in this folder is already open. ") + ends;
    const QString file = heldInStore_ ? QStringLiteral("%1 in this folder").arg(fileName()) : heldPath_;
    return QStringLiteral("The diary in this folder is already open on %1. %2 If it is not running there, delete "
                          "the file %3 and start the diary again.")
        .arg(host, ends, file);
}
