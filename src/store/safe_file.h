#pragma once
// Opening store files at the level of the operating system: only regular files are read or replaced, and
// a replacement leaves the old contents or the new, never a mix.
//
// A file is replaced by renaming a synced temporary ".dovetide-tmp-XXXXXX" from its own folder over it.
// Where a rename would lose something (the folder takes no new file, the file has other hard links, or its
// owner, group or mode cannot be given to a new file), it is rewritten in place instead, and its old
// contents, kept in memory, are put back when any part of that fails. Where the folder takes a new file,
// they are also kept beside it as ".dovetide-old-<name>" until the rewrite is done, for the next start to
// put back after a crash; where it does not, in the spare folder given (the user's folder for the store),
// named after the store file. A link is written through. Links the diary's own backup folder holds to a
// file are not the user's: such a file is still replaced by rename, which leaves them the old text.
// A file replaced by rename keeps its old text as ".dovetide-retired-<name>" until the next start.

#include "store/file_identity.h"

#include <QByteArray>
#include <QString>

#include <optional>

#ifdef Q_OS_WIN
#include <QSaveFile>
#else
#include <ctime>
#endif

class QFile;

// Opens path for reading without blocking on a FIFO or touching a device. Raises "Cannot open file
// <name>", or "<name> is not a regular file".
void openStoreFile(QFile &file, const QString &path, const QString &name);

// Mends what writes cut short by a crash left behind, in the store folder, in the folders its links lead
// to and in the spare folder: a store file's kept old contents go back into it, and files named as the
// temporaries are removed. Nothing else is touched; failures are passed over.
void removeLeftoverTemporaries(const QString &spareFolder = QString());

// Removes the old files that renames left under such names, in the store folder and the folders its
// links lead to; failures are passed over.
void removeRetiredFiles();

// Puts the renames done in folder on disk (where the system syncs folders).
void syncStoreFolder(const QString &folder);

// Past a file-size limit the system ends a process that writes on: the diary's writes fail there instead,
// and are reported, with the other files still saved. Each of the diary's writers calls it first, and the
// program at its start, for the writes of others.
void failWritesPastSizeLimit();

class SafeFile {
public:
    // Raises "Cannot create file <name>", or "<name> is not a regular file". spareFolder takes the old
    // contents of a file rewritten in place whose own folder takes no new file.
    SafeFile(const QString &path, const QString &name, const QString &spareFolder = QString());
    // Without a commit the file keeps its old contents.
    ~SafeFile();
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    // True when the old file stays as it is and only loses its name to the new one (a rename), so that a
    // link to it keeps the old text.
    bool leavesOldFile() const;

    // All three raise "Stream write error".
    void write(const char *data, qsizetype size);
    // prepare() then replace().
    void commit();
    // Ends the new text. A file replaced by a rename then waits for replace(), and this gives the identity
    // it will have from then on; a file rewritten in place is done and on disk, and this gives none.
    std::optional<FileIdentity> prepare();
    // Puts a prepared new text on disk; false when that failed. Files may be synced side by side, each
    // on a thread of its own. replace() does it for one not synced yet.
    bool syncData() noexcept;
    // Renames the new text over the old file (after prepare() gave an identity); the rename is on disk
    // once its folder is synced (syncStoreFolder), which commit() does.
    void replace();
    // The folder the file itself is in, links followed.
    QString folder() const;
    // Gives the old file, which a rename leaves untouched from then on, the name backup as well; false
    // where that is refused (another file system, or one without links).
    bool linkOld(const QString &backup) const;

private:
#ifdef Q_OS_WIN
    QSaveFile file_;
#else
    bool restore() noexcept;
    QByteArray retireOld() const;
    void startWriteBack();

    QByteArray target_;             // the file itself, links followed
    QByteArray temporary_;          // empty when the file is rewritten in place
    QByteArray old_;                // in place: the contents to put back
    QByteArray copy_;               // in place: where a copy of them waits for the next start, or empty
    struct timespec oldTimes_[2]{}; // in place: its access and modification times, put back with them
    int fd_ = -1;
    qint64 written_ = 0;
    qint64 writtenBack_ = 0; // what the disk was asked to start writing
    bool truncated_ = false;
    bool committed_ = false;
    bool synced_ = false;
#endif
};
