#include "store/store_lock.h"

#include "store/journal_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace {

// Whether the lock file at path was left by a run on this computer that ended without releasing it: its
// process is gone, or the computer has started again since it was taken (its boot id, the lock's fifth
// line, differs), when its process number may well belong to another program by now.
bool leftByEndedRun(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QList<QByteArray> lines = file.read(4096).split('\n');
    const QString host = QString::fromUtf8(lines.value(2));
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) return false;
    const QByteArray boot = lines.value(4).trimmed();
    if (!boot.isEmpty() && boot != QSysInfo::bootUniqueId()) return true;
#ifdef Q_OS_UNIX
    const qint64 pid = lines.value(0).trimmed().toLongLong();
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
#else
    return false;
#endif
}

// A lock file that another running diary holds. One left by a run that ended is held by no one, also
// where it cannot be taken over because its folder takes no new file.
bool isHeld(QLockFile &lock)
{
    if (lock.tryLock(0)) {
        lock.unlock();
        return false;
    }
    return lock.error() == QLockFile::LockFailedError && !leftByEndedRun(lock.fileName());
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
    bool held = false;
    if (!lock_.tryLock(0) && lock_.error() == QLockFile::LockFailedError) {
        held = !leftByEndedRun(places.lockPath());
        // Taken over; where its folder takes no new file, the diary runs without a lock.
        if (!held && lock_.removeStaleLockFile()) lock_.tryLock(0);
    } else if (journalInUse(places.journalPath())) { // its lock file was taken away
        lock_.unlock();
        held = true;
    }
    if (!held) return;
    heldPath_ = places.lockPath();
    heldInStore_ = heldPath_ == inStore;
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
