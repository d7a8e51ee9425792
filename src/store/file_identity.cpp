/*
 * Reads a file's size, modification time and, on Unix, inode into one comparable value; a path
 * that cannot be examined gives the default, with exists false.
 */
#include "store/file_identity.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#ifdef Q_OS_UNIX
FileIdentity identityOf(const struct stat &st)
{
    // 2 s and 5 ns give 2000000005.
    return {true, qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_ino)};
}
#endif

FileIdentity identityOf(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return identityOf(st);
#else
    const QFileInfo info(path);
    if (!info.exists()) return {};
    return {true, info.size(), info.lastModified().toMSecsSinceEpoch(), 0};
#endif
}
