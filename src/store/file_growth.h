#pragma once
// Growing a store file in place: a memo whose text only grew at its end since the diary read or wrote
// it gets just the new end written after its old bytes, not the whole file again. Before the file is
// touched its growth is put in the journal ('G', journal_format.h) with the version it becomes; that
// version's modification time is chosen ahead and given to the file once the bytes are in. A run
// killed while it grows a file leaves the old bytes and part of the new; the next start cuts the file
// back to the old version, and the journal's records come back on it as usual.

#include "store/file_identity.h"

#include <QByteArray>
#include <QString>

// Whether the file at path may be grown in place: a regular file with no other link that the user may
// write, still the version expected, on a system that lets the time it keeps be put back (POSIX; elsewhere every write
// replaces the file).
bool mayGrow(const QString &path, const FileIdentity &expected);

// The version a file becomes with bytes more at its end, modified now.
FileIdentity grownVersion(const FileIdentity &from, qsizetype bytes);

// Writes bytes after the end of the file at path, which must be the version from, and gives it next's
// modification time, all on disk once it returns. Raises "Stream write error" when that fails; the
// file is then cut back to from where that can be done.
void growFile(const QString &path, const FileIdentity &from, QByteArrayView bytes, const FileIdentity &next);

// A file that a growth by appended from base left cut short, or whole but without its new time: cut
// back to base, its old time put back. Nothing else is touched: a file that is base or next already,
// another file, one with nothing past base's end (its time was changed by someone else) or other
// bytes there. True when it was cut back.
bool cutBackGrowth(const QString &path, const FileIdentity &base, const FileIdentity &next, QByteArrayView appended);
// The same for every store file the journal at journalPath says was being grown when its run ended.
void cutBackInterruptedGrowths(const QString &journalPath);
