#include "store/text_files.h"

#include "base/diary_error.h"
#include "store/code_page.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw DiaryError(message);
}

[[noreturn]] void cannotOpen(const QString &name)
{
    fail(QStringLiteral("Cannot open file %1").arg(name));
}

// At most maxBytes of the file: enough to tell whether its text is over capacity.
QByteArray readBytes(const QString &name, qint64 maxBytes)
{
    const QString path = storePath(name);
    if (QFileInfo(path).isDir()) cannotOpen(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) cannotOpen(name);
    QByteArray bytes(qMin(file.size(), maxBytes), Qt::Uninitialized);
    qint64 filled = 0;
    while (filled < bytes.size()) {
        const qint64 got = file.read(bytes.data() + filled, bytes.size() - filled);
        if (got < 0) cannotOpen(name);
        if (got == 0) break;
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

// The text up to the first NUL, every line break (CR LF, lone CR, lone LF) made a single LF.
void normaliseBreaks(QByteArray &bytes)
{
    if (const char *nul = static_cast<const char *>(std::memchr(bytes.constData(), 0, bytes.size())))
        bytes.truncate(nul - bytes.constData());
    char *data = bytes.data();
    const char *end = data + bytes.size();
    char *cr = static_cast<char *>(std::memchr(data, '\r', bytes.size()));
    if (!cr) return;
    char *out = cr;
    const char *in = cr;
    while (in < end) {
        // in points at a CR; the text up to it is already in place.
        *out++ = '\n';
        ++in;
        if (in < end && *in == '\n') ++in;
        const char *next = static_cast<const char *>(std::memchr(in, '\r', end - in));
        const char *stop = next ? next : end;
        std::memmove(out, in, stop - in);
        out += stop - in;
        in = stop;
    }
    bytes.truncate(out - bytes.constData());
}

// Lines joined by '\n' in memory become lines joined by CR LF in the file.
QByteArray withCrLf(const QByteArray &bytes)
{
    const qsizetype breaks = std::count(bytes.begin(), bytes.end(), '\n');
    if (breaks == 0) return bytes;
    QByteArray out(bytes.size() + breaks, Qt::Uninitialized);
    const char *in = bytes.constData();
    const char *end = in + bytes.size();
    char *to = out.data();
    while (in < end) {
        const char *lf = static_cast<const char *>(std::memchr(in, '\n', end - in));
        const char *stop = lf ? lf : end;
        std::memcpy(to, in, stop - in);
        to += stop - in;
        in = stop;
        if (lf) {
            *to++ = '\r';
            *to++ = '\n';
            ++in;
        }
    }
    return out;
}

void writeBytes(const QString &name, const QByteArray &bytes)
{
    const QString path = storePath(name);
    auto cannotCreate = [&] { fail(QStringLiteral("Cannot create file %1").arg(name)); };
    if (QFileInfo(path).isDir()) cannotCreate();
    // The new text goes to a temporary beside the file and replaces it only once complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) cannotCreate();
    // Leaving without commit() discards the temporary, so a failed write keeps the old file.
    if (file.write(bytes) != bytes.size() || !file.commit()) fail(QStringLiteral("Stream write error"));
}

} // namespace

QString storePath(const QString &name)
{
    if (QFileInfo::exists(name)) return name;
    const QStringList entries =
        QDir::current().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return name;
}

bool storeFileExists(const QString &name)
{
    return QFileInfo::exists(storePath(name));
}

QString readMemoFile(const QString &name)
{
    // Each character of text takes at most two bytes (CR LF), so this many bytes tell whether it fits.
    QByteArray bytes = readBytes(name, 2 * kMemoCapacity + 2);
    normaliseBreaks(bytes);
    if (bytes.size() > kMemoCapacity) fail(QStringLiteral("Text exceeds memo capacity"));
    return decodeCodePage(bytes);
}

QStringList readListFile(const QString &name)
{
    QByteArray bytes = readBytes(name, kMemoCapacity + 2 * kListCapacity + 2);
    normaliseBreaks(bytes);
    const qsizetype breaks = std::count(bytes.begin(), bytes.end(), '\n');
    const bool unterminated = !bytes.isEmpty() && !bytes.endsWith('\n');
    if (bytes.size() - breaks > kMemoCapacity || breaks + (unterminated ? 1 : 0) > kListCapacity)
        fail(QStringLiteral("Unable to insert a line"));
    const QString text = decodeCodePage(bytes);
    QStringList items;
    items.reserve(breaks + 1);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
        if (lf < 0) lf = text.size();
        items.append(text.mid(start, lf - start));
        start = lf + 1;
    }
    return items;
}

void writeMemoFile(const QString &name, const QString &text)
{
    writeBytes(name, withCrLf(encodeCodePage(text)));
}

void writeListFile(const QString &name, const QStringList &items)
{
    QString text;
    qsizetype size = 0;
    for (const QString &item : items)
        size += item.size() + 1;
    text.reserve(size);
    for (const QString &item : items) {
        text += item;
        text += QLatin1Char('\n');
    }
    writeMemoFile(name, text);
}
