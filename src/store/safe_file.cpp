#include "store/safe_file.h"

#include "base/diary_error.h"
#include "store/daily_backup.h"
#include "store/store_ledger.h"
#include "store/text_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <utility>

#ifndef Q_OS_WIN
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString kTemporaryPrefix = QStringLiteral(".dovetide-tmp-");
constexpr int kTemporaryTail = 6;
// What the tail of a temporary's name is made of.
constexpr QStringView kTemporaryLetters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
const QString kOldCopyPrefix = QStringLiteral(".dovetide-old-");
const QString kRetiredPrefix = QStringLiteral(".dovetide-retired-");

[[noreturn]] void fail(const QString &message)
{
    throw DiaryError(message);
}

[[noreturn]] void cannotOpen(const QString &name)
{
    fail(QStringLiteral("Cannot open file %1").arg(name));
}

[[noreturn]] void cannotCreate(const QString &name)
{
    fail(QStringLiteral("Cannot create file %1").arg(name));
}

[[noreturn]] void notRegular(const QString &name)
{
    fail(QStringLiteral("%1 is not a regular file").arg(name));
}

[[noreturn]] void streamWriteError()
{
    fail(QStringLiteral("Stream write error"));
}

// A name as createTemporary() makes them. Matched here rather than by a pattern, which would load the
// regular-expression engine into every start for one folder listing.
bool isTemporaryName(QStringView entry)
{
    if (entry.size() != kTemporaryPrefix.size() + kTemporaryTail || !entry.startsWith(kTemporaryPrefix)) return false;
    const QStringView tail = entry.sliced(kTemporaryPrefix.size());
    return std::all_of(tail.begin(), tail.end(), [](QChar c) { return kTemporaryLetters.contains(c); });
}

// The file a store name stands for: through a link to where it leads, so the link itself stays.
QString followLink(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink()) return path;
    return info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
}

// The name beside a file under which the diary keeps another version of it for a while: the whole old
// contents of a file rewritten in place until the rewrite is done (kOldCopyPrefix), or a replaced file
// until the next start (kRetiredPrefix).
QString besideFile(const QString &prefix, const QString &target)
{
    const QFileInfo info(target);
    return QDir(info.path()).filePath(prefix + info.fileName());
}

// Each store file itself, links followed.
QStringList storeTargets()
{
    QStringList targets;
    for (const StoreFileNames &names : storeFileNames)
        targets << followLink(storePath(QString::fromLatin1(names.stored)));
    return targets;
}

// Removes the regular files whose names are the diary's own, by isOurs, from the store folder and the
// folders its files' links lead to; never a file a store name leads to, whatever it is called.
void removeFilesNamed(const QStringList &targets, bool (*isOurs)(QStringView), const QString &spareFolder = QString())
{
    QSet<QString> folders{QStringLiteral(".")};
    if (!spareFolder.isEmpty()) folders.insert(spareFolder);
    for (const QString &target : targets)
        folders.insert(QFileInfo(target).path());
    QSet<QString> storeFiles; // found when first needed, as a name of ours is seldom there
    for (const QString &folder : folders) {
        const QDir dir(folder);
        for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Unsorted)) {
            if (!isOurs(entry)) continue;
            const QString path = dir.filePath(entry);
            if (storeFiles.isEmpty())
                for (const QString &target : targets)
                    storeFiles.insert(QFileInfo(target).canonicalFilePath());
            if (!storeFiles.contains(QFileInfo(path).canonicalFilePath())) QFile::remove(path);
        }
    }
}

// Any file's, not only a store file's of today's names: a file renamed since keeps none behind.
bool isRetiredName(QStringView entry)
{
    return entry.size() > kRetiredPrefix.size() && entry.startsWith(kRetiredPrefix);
}

#ifndef Q_OS_WIN
void putBackInterruptedRewrites(const QStringList &targets, const QString &spareFolder);
#endif

} // namespace

void removeLeftoverTemporaries(const QString &spareFolder)
{
    const QStringList targets = storeTargets();
#ifndef Q_OS_WIN
    putBackInterruptedRewrites(targets, spareFolder);
#endif
    removeFilesNamed(targets, isTemporaryName, spareFolder);
}

void removeRetiredFiles()
{
    removeFilesNamed(storeTargets(), isRetiredName);
}

#ifdef Q_OS_WIN

void openStoreFile(QFile &file, const QString &path, const QString &name)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) cannotOpen(name);
    if (!info.isFile()) notRegular(name);
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) cannotOpen(name);
}

SafeFile::SafeFile(const QString &path, const QString &name, const QString &) : file_(path)
{
    const QFileInfo info(path);
    if (info.isDir()) cannotCreate(name);
    if (info.exists() && !info.isFile()) notRegular(name);
    if (!file_.open(QIODevice::WriteOnly)) cannotCreate(name);
}

SafeFile::~SafeFile() = default;

void SafeFile::write(const char *data, qsizetype size)
{
    if (file_.write(data, size) != size) streamWriteError();
}

void SafeFile::commit()
{
    prepare();
}

std::optional<FileIdentity> SafeFile::prepare()
{
    // commit() does not see a failed flush of the last buffered bytes and would keep a short file.
    if (!file_.flush() || !file_.commit()) streamWriteError();
    return std::nullopt;
}

bool SafeFile::syncData() noexcept
{
    return true;
}

void SafeFile::replace() {}

QString SafeFile::folder() const
{
    return QFileInfo(file_.fileName()).path();
}

void syncStoreFolder(const QString &) {}

void failWritesPastSizeLimit() {}

bool SafeFile::leavesOldFile() const
{
    return false;
}

bool SafeFile::linkOld(const QString &) const
{
    return false;
}

#else

namespace {

// Where a rewrite in place keeps the old contents when neither the store's folder nor the user's folder
// for it takes them (the user's data folder a file, or read-only): the session's runtime folder, which
// outlives a crash of the diary, though not a restart. Only one that is the user's alone; else none.
QString runtimeSpareFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QString store = QDir::current().canonicalPath();
    struct stat st {};
    if (runtime.isEmpty() || store.isEmpty() || ::stat(runtime.constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::geteuid() || (st.st_mode & 0077) != 0)
        return {};
    const QByteArray key = QCryptographicHash::hash(store.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QFile::decodeName(runtime) + QStringLiteral("/dovetide/stores/") + QString::fromLatin1(key.left(16));
}

// Writes all of it, resuming after signals and short writes; written counts what went.
bool writeAll(int fd, const char *data, qsizetype size, qint64 &written)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size_t(size));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        data += done;
        size -= done;
        written += done;
    }
    return true;
}

bool readAll(int fd, QByteArray &bytes, qint64 size)
{
    bytes.resize(size);
    qint64 got = 0;
    while (got < size) {
        const ssize_t done = ::pread(fd, bytes.data() + got, size_t(size - got), got);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        got += done;
    }
    return true;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// How many of the file's links are day backups of the store file called name: a run ended between making
// the backup's link and the rename leaves one, and the next rename takes the file from it as it should.
nlink_t backupLinks(const QString &name, const struct stat &file)
{
    if (file.st_nlink < 2) return 0;
    nlink_t links = 0;
    const QDir folder{QLatin1String(kBackupFolder)};
    for (const QString &day : folder.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        struct stat st {};
        const QByteArray backup = QFile::encodeName(folder.filePath(day + QLatin1Char('/') + name));
        if (::lstat(backup.constData(), &st) == 0 && sameFile(st, file)) ++links;
    }
    return links;
}

// A new file in folder with a name no other file has; -1 when the folder takes none.
int createTemporary(const QString &folder, QByteArray &path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = kTemporaryPrefix;
        for (int i = 0; i < kTemporaryTail; ++i)
            name += kTemporaryLetters[QRandomGenerator::global()->bounded(kTemporaryLetters.size())];
        path = QFile::encodeName(QDir(folder).filePath(name));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Gives a new file the owner, group and mode of the one it replaces; false when that is not allowed.
bool keepOwnership(int fd, const struct stat &old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0) return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    return ::fchmod(fd, old.st_mode & 07777) == 0; // after fchown, which clears the set-id bits
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd); // the rename is done; a folder that cannot be synced has no better way to keep it
    ::close(fd);
}

// Where the old contents of the store file called name wait in the spare folder while it is rewritten in
// place: named after the store file, whatever its link leads to, and in lower case, as Print names it so.
QString spareCopy(const QString &spareFolder, const QString &name)
{
    return QDir(spareFolder).filePath(kOldCopyPrefix + QFileInfo(name).fileName().toLower());
}

// Where the old contents of the store file at target, called name, may wait while it is rewritten in
// place, in the order they are tried: beside it, in the spare folder, in the runtime folder.
QStringList oldCopyPlaces(const QString &target, const QString &name, const QString &spareFolder)
{
    QStringList places{besideFile(kOldCopyPrefix, target)};
    if (!spareFolder.isEmpty()) places << spareCopy(spareFolder, name);
    if (const QString runtime = runtimeSpareFolder(); !runtime.isEmpty()) places << spareCopy(runtime, name);
    return places;
}

// Writes the file's old contents and times to the name the next start looks for, copy. Made as a temporary
// and renamed, so that a copy under that name is always whole; readable by whoever may read the file.
// Returns its name, or nothing when the folder takes no new file.
QByteArray keepOldCopy(const QString &copyPath, const QByteArray &bytes, const struct stat &old)
{
    const QString folder = QFileInfo(copyPath).path();
    QByteArray temporary;
    const int fd = createTemporary(folder, temporary);
    if (fd < 0) return {};
    qint64 written = 0;
    const struct timespec times[2] = {old.st_atim, old.st_mtim};
    const bool kept = ::fchmod(fd, old.st_mode & 0666) == 0 && writeAll(fd, bytes.constData(), bytes.size(), written) &&
                      ::futimens(fd, times) == 0 && ::fsync(fd) == 0;
    const QByteArray copy = QFile::encodeName(copyPath);
    if (::close(fd) != 0 || !kept || ::rename(temporary.constData(), copy.constData()) != 0) {
        ::unlink(temporary.constData());
        return {};
    }
    syncFolder(folder);
    return copy;
}

void dropOldCopy(const QByteArray &copy)
{
    if (copy.isEmpty() || ::unlink(copy.constData()) != 0) return;
    syncFolder(QFileInfo(QFile::decodeName(copy)).path());
}

bool readCopy(const QByteArray &copy, QByteArray &bytes, struct stat &st)
{
    const int fd = ::open(copy.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && readAll(fd, bytes, st.st_size);
    ::close(fd);
    return read;
}

// A copy of the old contents left beside a store file means its rewrite in place was cut short, and the
// file may hold part of each text. The old text goes back into the same file, so its owner, links and
// inode stay, with its old time, so that it is again the file the journal of that run was based on and
// the run's typing is taken back from there (which tells the user; nothing more needs saying here).
void putBackInterruptedRewrites(const QStringList &targets, const QString &spareFolder)
{
    QList<std::pair<QString, QByteArray>> copies;
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const QString stored = QString::fromLatin1(storeFileNames[std::size_t(i)].stored);
        for (const QString &place : oldCopyPlaces(targets[i], stored, spareFolder))
            copies.append({targets[i], QFile::encodeName(place)});
    }
    for (const auto &[target, copy] : copies) {
        QByteArray bytes;
        struct stat old {};
        struct stat now {};
        if (::lstat(copy.constData(), &old) != 0 || !S_ISREG(old.st_mode)) continue;
        const QByteArray local = QFile::encodeName(target);
        if (::stat(local.constData(), &now) != 0 || !S_ISREG(now.st_mode) || !readCopy(copy, bytes, old)) continue;
        const int fd = ::open(local.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); // no device is ever opened
        if (fd < 0) continue;
        qint64 written = 0;
        const struct timespec times[2] = {old.st_atim, old.st_mtim};
        bool back = ::fstat(fd, &now) == 0 && S_ISREG(now.st_mode) &&
                    writeAll(fd, bytes.constData(), bytes.size(), written) && ::ftruncate(fd, written) == 0;
        // Only the file's owner may set its time; for anyone else the journal sees another file, and keeps
        // its records aside with a word to the user rather than lay them over this text.
        if (back) ::futimens(fd, times);
        back = back && ::fsync(fd) == 0;
        if (::close(fd) == 0 && back) dropOldCopy(copy); // else the next start tries again
    }
}

} // namespace

void openStoreFile(QFile &file, const QString &path, const QString &name)
{
    const QByteArray local = QFile::encodeName(path);
    struct stat st {};
    if (::stat(local.constData(), &st) != 0 || S_ISDIR(st.st_mode)) cannotOpen(name);
    if (!S_ISREG(st.st_mode)) notRegular(name); // a FIFO would block the start, a device is no diary
    const int fd = ::open(local.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) cannotOpen(name);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) { // changed since the look
        ::close(fd);
        notRegular(name);
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        cannotOpen(name);
    }
}

SafeFile::SafeFile(const QString &path, const QString &name, const QString &spareFolder)
{
    failWritesPastSizeLimit();

    const QString target = followLink(path);
    const QString folder = QFileInfo(target).path();
    target_ = QFile::encodeName(target);
    struct stat old {};
    const bool exists = ::stat(target_.constData(), &old) == 0;
    if (!exists && errno != ENOENT) cannotCreate(name);
    if (exists && S_ISDIR(old.st_mode)) cannotCreate(name);
    if (exists && !S_ISREG(old.st_mode)) notRegular(name);
    if (exists && ::access(target_.constData(), W_OK) != 0) cannotCreate(name); // read-only stays read-only

    // A rename would break other hard links; a new file of another owner would lock the owner out.
    if (!exists || old.st_nlink == 1 + backupLinks(name, old)) {
        fd_ = createTemporary(folder, temporary_);
        if (fd_ >= 0 && exists && !keepOwnership(fd_, old)) {
            ::close(fd_);
            ::unlink(temporary_.constData());
            fd_ = -1;
        }
        if (fd_ >= 0) return;
        temporary_.clear();
        if (!exists) cannotCreate(name);
    }

    fd_ = ::open(target_.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    struct stat now {};
    if (fd_ < 0) cannotCreate(name);
    if (::fstat(fd_, &now) != 0 || !sameFile(now, old) || !readAll(fd_, old_, now.st_size)) {
        ::close(fd_);
        fd_ = -1;
        cannotCreate(name);
    }
    // A crash during the rewrite would leave part of each text, which the next start would take for the
    // whole: a copy kept beside the file lets it put the old one back, or where the folder takes no new
    // file, one in the spare folder, or else in the runtime folder. With none, only what this run sees
    // fail can be undone.
    oldTimes_[0] = now.st_atim;
    oldTimes_[1] = now.st_mtim;
    for (const QString &place : oldCopyPlaces(target, name, spareFolder)) {
        if (QDir().mkpath(QFileInfo(place).path())) copy_ = keepOldCopy(place, old_, now);
        if (!copy_.isEmpty()) break;
    }
}

SafeFile::~SafeFile()
{
    if (committed_) return;
    if (temporary_.isEmpty()) {
        if (fd_ >= 0 && restore()) dropOldCopy(copy_); // else the next start puts the copy back
        return;
    }
    if (fd_ >= 0) ::close(fd_);
    ::unlink(temporary_.constData()); // prepared and never put in place, or cut short
}

void SafeFile::write(const char *data, qsizetype size)
{
    const qint64 before = written_;
    if (writeAll(fd_, data, size, written_)) {
        startWriteBack();
        return;
    }
    // A file that fits in its place is saved even when its copy took the last room: the rest is then
    // written as where no copy can be kept.
    const bool full = errno == ENOSPC || errno == EDQUOT;
    if (!full || copy_.isEmpty()) streamWriteError();
    dropOldCopy(copy_);
    copy_.clear();
    const qint64 done = written_ - before;
    if (!writeAll(fd_, data + done, size - done, written_)) streamWriteError();
}

// The disk starts on what is written while the rest is still being encoded, so the sync before the
// rename waits only for the last of it. Where the system cannot, the sync does it all.
void SafeFile::startWriteBack()
{
#ifdef Q_OS_LINUX
    constexpr qint64 kWriteBackStep = 1024 * 1024;
    if (written_ - writtenBack_ < kWriteBackStep) return;
    ::sync_file_range(fd_, writtenBack_, written_ - writtenBack_, SYNC_FILE_RANGE_WRITE);
    writtenBack_ = written_;
#endif
}

void SafeFile::commit()
{
    if (!prepare()) return;
    replace();
    syncFolder(folder());
}

std::optional<FileIdentity> SafeFile::prepare()
{
    if (temporary_.isEmpty()) {
        truncated_ = written_ < qint64(old_.size());
        struct stat st {};
        if (::ftruncate(fd_, written_) != 0 || ::fsync(fd_) != 0 || ::fstat(fd_, &st) != 0 || st.st_size != written_)
            streamWriteError();
        committed_ = true;
        ::close(fd_);
        dropOldCopy(copy_);
        return std::nullopt;
    }
    // Neither a sync nor the rename changes the size or the time it has now.
    struct stat st {};
    if (::fstat(fd_, &st) != 0) streamWriteError();
    return identityOf(st);
}

bool SafeFile::syncData() noexcept
{
    if (fd_ < 0) return synced_;
    const int fd = std::exchange(fd_, -1);
    synced_ = ::fsync(fd) == 0;
    synced_ = ::close(fd) == 0 && synced_;
    return synced_;
}

void SafeFile::replace()
{
    // Synced before the rename, so that after a power cut the name holds the old text or the whole new one.
    const bool synced = syncData();
    const QByteArray retired = synced ? retireOld() : QByteArray();
    if (!synced || ::rename(temporary_.constData(), target_.constData()) != 0) {
        ::unlink(temporary_.constData());
        if (!retired.isEmpty()) ::unlink(retired.constData());
        streamWriteError();
    }
    committed_ = true;
}

// A rename that takes a file's last name frees its blocks there and then, which is most of the rename's
// time, the more so for a long memo: given a name of its own first, the old file is freed at the next
// start instead, once the store is read. That name is taken when an earlier rename of this run left a
// file under it; this old file then goes at once. Returns the name given, or empty.
QByteArray SafeFile::retireOld() const
{
    struct stat st {};
    if (::stat(target_.constData(), &st) != 0 || st.st_nlink != 1) return {}; // none, or kept under another name
    QByteArray retired = QFile::encodeName(besideFile(kRetiredPrefix, QFile::decodeName(target_)));
    return ::link(target_.constData(), retired.constData()) == 0 ? retired : QByteArray();
}

QString SafeFile::folder() const
{
    return QFileInfo(QFile::decodeName(target_)).path();
}

void syncStoreFolder(const QString &folder)
{
    syncFolder(folder);
}

void failWritesPastSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

bool SafeFile::leavesOldFile() const
{
    return !temporary_.isEmpty();
}

bool SafeFile::linkOld(const QString &backup) const
{
    return !temporary_.isEmpty() && ::link(target_.constData(), QFile::encodeName(backup).constData()) == 0;
}

// Puts back what the rewrite in place overwrote: the old bytes up to where it came, or all of them when
// the file was cut shorter, and the old length. False when some of that failed.
bool SafeFile::restore() noexcept
{
    const qint64 end = truncated_ ? qint64(old_.size()) : qMin(written_, qint64(old_.size()));
    qint64 at = 0;
    while (at < end) {
        const ssize_t done = ::pwrite(fd_, old_.constData() + at, size_t(end - at), at);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) break;
        at += done;
    }
    struct stat st {};
    bool whole = at == end && ::fstat(fd_, &st) == 0;
    if (whole && st.st_size != qint64(old_.size())) whole = ::ftruncate(fd_, qint64(old_.size())) == 0;
    // Its old time too, so the journal still knows it as the version it builds on; only the owner may.
    if (whole) ::futimens(fd_, oldTimes_);
    whole = ::fsync(fd_) == 0 && whole;
    return ::close(fd_) == 0 && whole;
}

#endif
