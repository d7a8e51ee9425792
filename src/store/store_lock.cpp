#include "store/store_lock.h"

#include <QDir>
#include <QSysInfo>

QString StoreLock::fileName()
{
    return QStringLiteral(".dovetide.lock");
}

StoreLock::StoreLock() : lock_(QDir::current().absoluteFilePath(fileName()))
{
    // A diary stays open for hours: age never makes a lock stale, only the end of its process does.
    lock_.setStaleLockTime(0);
    heldElsewhere_ = !lock_.tryLock(0) && lock_.error() == QLockFile::LockFailedError;
}

QString StoreLock::heldMessage() const
{
    const QString ends = QStringLiteral("This copy ends without reading or writing it.");
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock_.getLockInfo(&pid, &host, &application) || host.isEmpty() || host == QSysInfo::machineHostName())
        return QStringLiteral("The diary in this folder is already open. ") + ends;
    return QStringLiteral("The diary in this folder is already open on %1. %2 If it is not running there, delete "
                          "the file %3 in this folder and start the diary again.")
        .arg(host, ends, fileName());
}
