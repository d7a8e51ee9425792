#pragma once
// Ways to make the file system fail a store write: a file-size limit, a small disk of its own, another
// user running the step. POSIX only.

#include "base/diary_error.h"

#include <QByteArray>
#include <QString>

#include <csignal>
#include <functional>
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

// Files written while this lives stop growing at the limit: a disk that fills up part-way. Going past it
// raises SIGXFSZ, which kills the process unless ignoreSignal.
class FileSizeLimit {
public:
    FileSizeLimit(rlim_t bytes, bool ignoreSignal)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, ignoreSignal ? SIG_IGN : SIG_DFL);
        const rlimit limit{bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

// A tmpfs of the given size mounted on an empty folder, unmounted again at the end.
class SmallDisk {
public:
    SmallDisk(const QByteArray &folder, const char *size) : folder_(folder)
    {
        mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", 0, size) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_) ::umount2(folder_.constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    static qint64 freeBytes(const QByteArray &folder)
    {
        struct statvfs fs {};
        return ::statvfs(folder.constData(), &fs) == 0 ? qint64(fs.f_bavail) * qint64(fs.f_frsize) : -1;
    }

private:
    QByteArray folder_;
    bool mounted_ = false;
};

// What a step said when run in a child process: the error it raised, "<no error>", or how the child died.
// With a user id the child first becomes that user (group too), as an unprivileged run of the diary.
inline QString inChild(const std::function<void()> &step, int user = -1)
{
    int pipe[2];
    if (::pipe(pipe) != 0) return QStringLiteral("<no pipe>");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe[0]);
        QByteArray said = "<no error>";
        if (user >= 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid_t(user)) != 0 || ::setuid(uid_t(user)) != 0)) {
            said = "<could not become the user>";
        } else {
            try {
                step();
            } catch (const DiaryError &e) {
                said = e.message().toUtf8();
            }
        }
        [[maybe_unused]] const auto written = ::write(pipe[1], said.constData(), size_t(said.size()));
        ::_exit(0);
    }
    ::close(pipe[1]);
    QByteArray said;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, got);
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return QStringLiteral("<killed by signal %1>").arg(WTERMSIG(status));
    return QString::fromUtf8(said);
}
