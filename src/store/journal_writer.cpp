#include "store/journal_writer.h"

#include "store/safe_file.h"

#include <QFile>
#include <QFileInfo>

#include <optional>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

// Data that reached the system survives the program's own crash; the sync is for a power cut.
bool syncData(QFile &file)
{
    const bool flushed = file.flush();
#ifdef Q_OS_UNIX
    return ::fdatasync(file.handle()) == 0 && flushed;
#else
    return flushed;
#endif
}

// Opens the journal at path, unbuffered, and holds it against other diaries while it is open
// (journalInUse()). One that another diary holds (it got past a lock file taken away) is left as it is,
// never cut short: false.
bool openHeld(std::optional<QFile> &file, const QString &path, QIODevice::OpenMode mode)
{
    file.emplace(path);
    if (!file->open((mode & ~QIODevice::OpenMode(QIODevice::Truncate)) | QIODevice::Unbuffered)) return false;
#ifdef Q_OS_UNIX
    // Where the system has no such locks, the journal serves all the same.
    if (::flock(file->handle(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        file.reset();
        return false;
    }
#endif
    return !(mode & QIODevice::Truncate) || file->resize(0);
}

// Whether path still names the open file. A journal whose name went (a tool that cleans hidden files,
// another diary's end in the same folder) would be lost to a crash: where nothing has the name, the
// file's first end bytes, all it holds whole, are written again under it, and the file goes on there
// (again says so). False when another file has the name, or the copy cannot be made yet (the disk is
// full): the open file is kept then, to be copied at the next batch.
#ifdef Q_OS_UNIX
bool keepName(const QString &path, std::optional<QFile> &file, qint64 end, bool &again)
{
    struct stat open {};
    struct stat named {};
    if (::fstat(file->handle(), &open) != 0) return false;
    if (::stat(QFile::encodeName(path).constData(), &named) == 0)
        return named.st_dev == open.st_dev && named.st_ino == open.st_ino;
    if (errno != ENOENT || !file->seek(0)) return false;
    const QByteArray bytes = file->read(end);
    file->seek(end);
    std::optional<QFile> copy;
    const bool made = openHeld(copy, path, QIODevice::WriteOnly | QIODevice::NewOnly);
    if (bytes.size() != end || !made || copy->write(bytes) != end) {
        if (made) copy->remove(); // a part of the journal would pass for all of it
        return false;
    }
    copy.reset();
    // Read too, to be written again should its name go once more.
    if (!openHeld(file, path, QIODevice::ReadWrite) || !file->seek(end)) {
        file.reset();
        return false;
    }
    again = true;
    return true;
}

// Whether path still names the open file.
bool namesOpenFile(const QString &path, const QFile &file)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(file.handle(), &open) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}
#else
// Elsewhere an open file's name cannot be taken away.
bool keepName(const QString &, std::optional<QFile> &, qint64, bool &)
{
    return true;
}

bool namesOpenFile(const QString &, const QFile &)
{
    return true;
}
#endif

} // namespace

bool journalInUse(const QString &path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
#else
    Q_UNUSED(path);
    return false;
#endif
}

JournalWriter::JournalWriter(QString path, std::function<void(bool whole)> told)
    : path_(std::move(path)), told_(std::move(told))
{
}

JournalWriter::~JournalWriter()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void JournalWriter::create(std::vector<JournalRecord> records)
{
    give({Kind::Create, std::move(records)});
}

void JournalWriter::resume(qint64 keep)
{
    give({Kind::Resume, {}, keep});
}

void JournalWriter::append(std::vector<JournalRecord> records)
{
    give({Kind::Append, std::move(records)});
}

void JournalWriter::remove()
{
    give({Kind::Remove, {}});
    wait();
}

bool JournalWriter::wait()
{
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    return onDisk_;
}

bool JournalWriter::heldAll()
{
    std::lock_guard lock(mutex_);
    return onDisk_;
}

void JournalWriter::give(Job job)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // The thread starts with the first job, so a run that changes nothing costs nothing.
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void JournalWriter::run()
{
    std::optional<QFile> file;
    bool whole = false;  // the file holds every record given since it was created or resumed, but those refused
    QByteArray refused;  // what the disk did not take, to be written behind the file's end next time
    qint64 end = 0;      // the end of what the file holds whole
    bool wanted = false; // a journal is kept: created or resumed, and not removed since
    // The file could not be made (no inode or no room for its name, too many open files): what it would
    // hold waits in refused, and it is made at a later batch, once the folder takes it.
    bool unmade = false;
    bool toldWhole = true;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return; // stopping, and nothing left to do
        std::deque<Job> batch;
        batch.swap(jobs_);
        busy_ = true;
        lock.unlock();
        failWritesPastSizeLimit();
        bool written = false;
        bool created = false;
        // Only under a free name: whatever took it meanwhile is not this journal's to cut short.
        if (unmade && openHeld(file, path_, QIODevice::ReadWrite | QIODevice::NewOnly)) {
            unmade = false;
            created = true;
            whole = true;
            end = 0;
        } else if (unmade) {
            file.reset();
        }
        QByteArray bytes;
        for (Job &job : batch) {
            switch (job.kind) {
            case Kind::Create:
                wanted = true;
                // Read too, to be written again should its name go (keepName).
                whole = openHeld(file, path_, QIODevice::ReadWrite | QIODevice::Truncate);
                if (!whole) file.reset();
                // One another diary holds stays its own; anything else is tried again.
                unmade = !whole && !journalInUse(path_);
                created = whole;
                refused.clear();
                end = 0;
                break;
            case Kind::Resume:
                wanted = true;
                whole = openHeld(file, path_, QIODevice::ReadWrite) && file->resize(job.keep) && file->seek(job.keep);
                refused.clear();
                end = job.keep;
                if (whole) break;
                file.reset();
                continue;
            case Kind::Append:
                break;
            case Kind::Remove: {
                // Only its own file: another diary's end in the same folder must not take the journal of
                // the one still running, which a crash would then lose.
                const bool ours = file ? namesOpenFile(path_, *file) : !journalInUse(path_);
                wanted = false;
                unmade = false;
                file.reset();
                if (ours) QFile::remove(path_);
                written = false;
                whole = false;
                refused.clear();
                continue;
            }
            }
            if (!file && !unmade) continue;
            bytes = std::exchange(refused, QByteArray());
            if (job.kind == Kind::Create) bytes += journalHeader();
            for (const JournalRecord &record : job.records)
                appendRecord(bytes, record);
            if (bytes.isEmpty()) continue;
            if (!file) { // waits for the file to be made
                refused = std::move(bytes);
                continue;
            }
            written = true;
            if (file->write(bytes) == bytes.size() && file->flush()) {
                end += bytes.size();
                continue;
            }
            // A part of a record would end what the next start reads: the file goes back to its last
            // whole record, and the bytes wait for room.
            refused = bytes;
            if (!file->resize(end) || !file->seek(end)) whole = false;
        }
        // Tried at every batch until it holds: the disk may have room again.
        const bool named = !file || keepName(path_, file, end, created);
        if (file && (written || created)) whole &= syncData(*file);
        // A new journal's name is put on disk too, so a power cut cannot lose the file with it.
        if (created) syncStoreFolder(QFileInfo(path_).absolutePath());
        const bool held = file && whole && named && refused.isEmpty();
        if (told_ && (held || !wanted) != toldWhole) {
            toldWhole = !toldWhole;
            told_(toldWhole);
        }
        lock.lock();
        onDisk_ = held;
        busy_ = false;
        done_.notify_all();
    }
}
