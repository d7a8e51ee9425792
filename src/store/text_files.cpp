#include "store/text_files.h"

#include "base/diary_error.h"
#include "store/code_page.h"
#include "store/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

// Files go through in pieces of this size, so a large memo costs no second copy of itself in memory.
constexpr qsizetype kPiece = 256 * 1024;

[[noreturn]] void fail(const QString &message)
{
    throw DiaryError(message);
}

[[noreturn]] void cannotOpen(const QString &name)
{
    fail(QStringLiteral("Cannot open file %1").arg(name));
}

// Decodes one piece, each CR LF or lone CR made '\n'. afterCr says the previous piece ended in a CR,
// whose LF may open this one.
QChar *decodeLines(QByteArrayView bytes, QChar *out, bool &afterCr)
{
    if (afterCr && bytes.startsWith('\n')) bytes = bytes.sliced(1);
    afterCr = false;
    while (!bytes.isEmpty()) {
        const char *cr = static_cast<const char *>(std::memchr(bytes.data(), '\r', bytes.size()));
        if (!cr) return decodeCodePageInto(bytes, out);
        const qsizetype line = cr - bytes.data();
        out = decodeCodePageInto(bytes.first(line), out);
        *out++ = QLatin1Char('\n');
        bytes = bytes.sliced(line + 1);
        afterCr = bytes.isEmpty();
        if (bytes.startsWith('\n')) bytes = bytes.sliced(1);
    }
    return out;
}

// A file's whole text, line breaks made '\n'; a NUL byte is a character like any other, so a write gives
// back every byte that was read. Past maxChars it stops with overflow.
QString readText(const QString &name, qsizetype maxChars, const QString &overflow)
{
    QFile file;
    openStoreFile(file, storePath(name), name);

    QString text(qMin<qint64>(file.size(), maxChars + 1), Qt::Uninitialized);
    QByteArray piece(kPiece, Qt::Uninitialized);
    qsizetype length = 0;
    qsizetype carried = 0; // the start of a character cut by the end of the last piece
    bool afterCr = false;
    for (;;) {
        const qint64 got = file.read(piece.data() + carried, kPiece - carried);
        if (got < 0) cannotOpen(name);
        const QByteArrayView bytes(piece.constData(), carried + got);
        const bool last = got == 0;
        const qsizetype whole = last ? bytes.size() : wholeCharacterBytes(bytes);
        if (text.size() < length + whole) text.resize(std::clamp(2 * text.size(), length + whole, maxChars + kPiece));
        length = decodeLines(bytes.first(whole), text.data() + length, afterCr) - text.constData();
        if (length > maxChars) fail(overflow);
        if (last) break;
        carried = bytes.size() - whole;
        std::memmove(piece.data(), bytes.data() + whole, carried);
    }
    text.truncate(length);
    if (text.capacity() > 2 * length + kPiece) text.squeeze(); // the file shrank while it was read
    return text;
}

// Writes a store file piece by piece: '\n' in the text becomes CR LF in the file.
class StoreWriter {
public:
    explicit StoreWriter(SafeFile &file) : file_(file) {}

    void add(QStringView text)
    {
        while (!text.isEmpty()) {
            if (used_ == kPiece) flush();
            qsizetype size = qMin(kPiece - used_, text.size());
            if (size < text.size() && text[size - 1].isHighSurrogate()) { // keep a pair in one piece
                if (size == 1) {
                    flush();
                    continue;
                }
                --size;
            }
            used_ += size;
            end_ = encodeCodePageInto(text.first(size), end_, LineBreaks::CrLf);
            text = text.sliced(size);
        }
    }

    // Everything added is in the file: it replaces the old text once the file is committed.
    void flush()
    {
        file_.write(piece_.constData(), end_ - piece_.constData());
        used_ = 0;
        end_ = piece_.data();
    }

private:
    SafeFile &file_;
    QByteArray piece_{2 * kPiece + kEncodeSlack, Qt::Uninitialized}; // two bytes a character at most
    char *end_ = piece_.data();
    qsizetype used_ = 0; // characters taken into piece_
};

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
    return readText(name, kMemoCapacity, QStringLiteral("Text exceeds memo capacity"));
}

QStringList readListFile(const QString &name)
{
    const QString overflow = QStringLiteral("Unable to insert a line");
    const QString text = readText(name, kMemoCapacity + kListCapacity, overflow);
    const qsizetype breaks = text.count(QLatin1Char('\n'));
    const bool unterminated = !text.isEmpty() && !text.endsWith(QLatin1Char('\n'));
    if (text.size() - breaks > kMemoCapacity || breaks + (unterminated ? 1 : 0) > kListCapacity) fail(overflow);
    QStringList items;
    items.reserve(breaks + 1);
    for (qsizetype start = 0; start < text.size();) {
        qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
        if (lf < 0) lf = text.size();
        items.append(text.mid(start, lf - start));
        start = lf + 1;
    }
    return items;
}

void writeMemoText(SafeFile &file, QStringView text)
{
    StoreWriter writer(file);
    writer.add(text);
    writer.flush();
}

void writeListItems(SafeFile &file, const QStringList &items)
{
    StoreWriter writer(file);
    for (const QString &item : items) {
        writer.add(item);
        writer.add(u"\n");
    }
    writer.flush();
}

void writeMemoFile(const QString &name, const QString &text)
{
    SafeFile file(storePath(name), name);
    writeMemoText(file, text);
    file.commit();
}

void writeListFile(const QString &name, const QStringList &items)
{
    SafeFile file(storePath(name), name);
    writeListItems(file, items);
    file.commit();
}
