#pragma once
// Which version of a file is on disk: enough to tell that someone else wrote it since the diary last
// read or wrote it, without reading it again.

#include <QString>
#include <QtGlobal>

struct FileIdentity {
    bool exists = false;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds since the epoch where the system keeps them, else milliseconds
    quint64 node = 0;    // the file's inode where the system has one: a replaced file is another file

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

FileIdentity identityOf(const QString &path);
#ifdef Q_OS_UNIX
// The same from what stat() or fstat() gave.
FileIdentity identityOf(const struct stat &st);
#endif
