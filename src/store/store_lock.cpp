#include "store/store_lock.h"

#include <QDir>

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
