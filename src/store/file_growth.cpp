/*
 * Appends to a store file in place and undoes an append that was cut short. mayGrow is the check
 * beforehand, grownVersion settles the size and time the file will have, and growFile writes the
 * bytes before it stamps that time, so that an unfinished file differs from next. After an
 * interrupted run, cutBackInterruptedGrowths takes both versions and the appended bytes from the
 * journal, and cutBackGrowth truncates only a file they account for. On Windows mayGrow answers
 * false, so nothing is grown.
 */
#include "store/file_growth.h"

#include "base/diary_error.h"
#include "store/journal_replay.h"
#include "store/text_files.h"

#include <QFile>

#include <chrono>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#endif

FileIdentity grownVersion(const FileIdentity &from, qsizetype bytes)
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The node stays the same, as growing in place keeps the inode.
    return {true, from.size + bytes, qint64(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
            from.node};
}

#ifndef Q_OS_WIN
namespace {

[[noreturn]] void streamWriteError()
{
    throw DiaryError(QStringLiteral("Stream write error"));
}

FileIdentity identityOfOpen(int fd, struct stat &st)
{
    return ::fstat(fd, &st) == 0 ? identityOf(st) : FileIdentity{};
}

bool setModified(int fd, qint64 modified)
{
    const struct timespec times[2]{{0, UTIME_OMIT}, {time_t(modified / 1000000000), long(modified % 1000000000)}};
    return ::futimens(fd, times) == 0;
}

// Back to the version from: its length and its time, on disk.
bool cutBack(int fd, const FileIdentity &from)
{
    // The time is put back after the truncation, which would itself set it to now.
    return ::ftruncate(fd, from.size) == 0 && setModified(fd, from.modified) && ::fsync(fd) == 0;
}

bool writeAt(int fd, QByteArrayView bytes, qint64 at)
{
    // pwrite may take fewer bytes than asked, so the rest goes on from where it stopped. An
    // interrupting signal only repeats the call; 0 bytes written counts as failure.
    while (!bytes.isEmpty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), std::size_t(bytes.size()), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.sliced(n);
        at += n;
    }
    return true;
}

} // namespace

bool mayGrow(const QString &path, const FileIdentity &expected)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::stat(name.constData(), &st) != 0) return false;
    // A second link may be a daily backup sharing this inode: writing in place would change the
    // backup too.
    return S_ISREG(st.st_mode) && st.st_nlink == 1 && identityOf(st) == expected &&
           ::access(name.constData(), W_OK) == 0;
}

void growFile(const QString &path, const FileIdentity &from, QByteArrayView bytes, const FileIdentity &next)
{
    // O_NONBLOCK keeps the open from waiting should the path have become a FIFO.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) streamWriteError();
    struct stat st;
    // Someone else's version since the check is never grown.
    if (identityOfOpen(fd, st) != from || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        ::close(fd);
        streamWriteError();
    }
    // Writing moves the modification time, so next's is set after it; fsync comes last to cover
    // both.
    const bool grown = writeAt(fd, bytes, from.size) && setModified(fd, next.modified) && ::fsync(fd) == 0;
    if (!grown) cutBack(fd, from);
    ::close(fd);
    if (!grown) streamWriteError();
}

bool cutBackGrowth(const QString &path, const FileIdentity &base, const FileIdentity &next, QByteArrayView appended)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    const FileIdentity now = identityOfOpen(fd, st);
    // With a base of 1000 bytes and 50 appended, a file of 1030 gives 30, and those are compared
    // with the first 30 appended; a file of 1060 is left alone.
    const qint64 past = now.size - base.size;
    bool ours = S_ISREG(st.st_mode) && now != base && now != next && now.node == base.node && past > 0 &&
                past <= appended.size();
    if (ours) {
        // Past the old end: what the growth wrote, or the zeros a system may show where it wrote nothing yet.
        QByteArray tail(past, Qt::Uninitialized);
        ours = ::pread(fd, tail.data(), std::size_t(past), base.size) == past &&
               (tail == appended.first(past) || std::all_of(tail.begin(), tail.end(), [](char b) { return b == 0; }));
    }
    const bool cut = ours && cutBack(fd, base);
    ::close(fd);
    return cut;
}
#else
// The times a file keeps cannot all be put back here: every write replaces the file.
bool mayGrow(const QString &, const FileIdentity &)
{
    return false;
}

void growFile(const QString &, const FileIdentity &, QByteArrayView, const FileIdentity &)
{
    throw DiaryError(QStringLiteral("Stream write error"));
}

bool cutBackGrowth(const QString &, const FileIdentity &, const FileIdentity &, QByteArrayView)
{
    return false;
}
#endif

void cutBackInterruptedGrowths(const QString &journalPath)
{
    const std::optional<LeftJournal> left = readLeftJournal(journalPath);
    if (!left) return;
    for (StoreFile file : storeFiles) {
        const JournalSegment &segment = (*left)[file];
        // Without both versions and some appended bytes there is nothing to undo. The result is
        // not needed: a file that does not match stays as it is.
        if (segment.base && segment.next && !segment.nextAppended.isEmpty())
            cutBackGrowth(storePath(storeFileName(file)), segment.base->identity, segment.next->identity,
                          segment.nextAppended);
    }
}
