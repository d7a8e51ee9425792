#include "store/text_files.h"

#include "base/diary_error.h"
#include "base/large_text.h"
#include "store/code_page.h"
#include "store/encoded_ahead.h"
#include "store/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <functional>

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
// whose LF may open this one, and stays set while no byte follows; crLfOnly goes false at a lone CR or
// LF (at a lone CR that ends the file, the caller's afterCr is left set).
QChar *decodeLines(QByteArrayView bytes, QChar *out, bool &afterCr, bool &crLfOnly)
{
    if (afterCr && !bytes.isEmpty()) {
        if (bytes.startsWith('\n'))
            bytes = bytes.sliced(1);
        else
            crLfOnly = false;
        afterCr = false;
    }
    const auto decode = [&](QByteArrayView run) {
        if (crLfOnly && std::memchr(run.data(), '\n', run.size())) crLfOnly = false;
        out = decodeCodePageInto(run, out);
    };
    while (!bytes.isEmpty()) {
        const char *cr = static_cast<const char *>(std::memchr(bytes.data(), '\r', bytes.size()));
        if (!cr) {
            decode(bytes);
            return out;
        }
        const qsizetype line = cr - bytes.data();
        decode(bytes.first(line));
        *out++ = QLatin1Char('\n');
        bytes = bytes.sliced(line + 1);
        afterCr = bytes.isEmpty();
        if (bytes.startsWith('\n'))
            bytes = bytes.sliced(1);
        else if (!afterCr)
            crLfOnly = false;
    }
    return out;
}

// A file's whole text, line breaks made '\n'; a NUL byte is a character like any other, so a write gives
// back every byte that was read. Past maxChars it stops with overflow. crLfOnly, when given, tells
// whether every line break in the file was CR LF, as the diary writes them.
QString readText(const QString &name, qsizetype maxChars, const QString &overflow, bool *crLfOnly = nullptr)
{
    QFile file;
    openStoreFile(file, storePath(name), name);

    QString text = unwrittenText(qMin<qint64>(file.size(), maxChars + 1));
    QByteArray piece(kPiece, Qt::Uninitialized);
    qsizetype length = 0;
    qsizetype carried = 0; // the start of a character cut by the end of the last piece
    bool afterCr = false;
    bool onlyCrLf = true;
    for (;;) {
        const qint64 got = file.read(piece.data() + carried, kPiece - carried);
        if (got < 0) cannotOpen(name);
        const QByteArrayView bytes(piece.constData(), carried + got);
        const bool last = got == 0;
        const qsizetype whole = last ? bytes.size() : wholeCharacterBytes(bytes);
        if (text.size() < length + whole) { // the file grew while it was read
            const qsizetype grown = std::clamp(2 * text.size(), length + whole, maxChars + kPiece);
            makeRoom(text, grown);
            text.resize(grown);
        }
        length = decodeLines(bytes.first(whole), text.data() + length, afterCr, onlyCrLf) - text.constData();
        if (length > maxChars) fail(overflow);
        if (last) break;
        carried = bytes.size() - whole;
        std::memmove(piece.data(), bytes.data() + whole, carried);
    }
    text.truncate(length);
    if (text.capacity() > 2 * length + kPiece) text.squeeze(); // the file shrank while it was read
    if (crLfOnly) *crLfOnly = onlyCrLf && !afterCr;
    return text;
}

// Gives a store file's bytes piece by piece to put: '\n' in the text becomes CR LF in the file.
class StoreWriter {
public:
    using Put = PutBytes;
    explicit StoreWriter(Put put) : put_(std::move(put)) {}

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
        put_(piece_.constData(), end_ - piece_.constData());
        used_ = 0;
        end_ = piece_.data();
    }

private:
    Put put_;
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

QString readMemoFile(const QString &name, bool *crLfOnly)
{
    return readText(name, kMemoCapacity, QStringLiteral("Text exceeds memo capacity"), crLfOnly);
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

namespace {

void putMemoText(const StoreWriter::Put &put, QStringView text)
{
    // A large memo is encoded ahead of its writing; a few pieces are not worth the threads.
    if (text.size() > 4 * kPiece && putEncodedAhead(text, kPiece, put)) return;
    StoreWriter writer(put);
    writer.add(text);
    writer.flush();
}

void putListItems(const StoreWriter::Put &put, const QStringList &items)
{
    StoreWriter writer(put);
    for (const QString &item : items) {
        writer.add(item);
        writer.add(u"\n");
    }
    writer.flush();
}

StoreWriter::Put into(SafeFile &file)
{
    return [&file](const char *data, qsizetype size) { file.write(data, size); };
}

StoreWriter::Put into(QByteArray &bytes)
{
    return [&bytes](const char *data, qsizetype size) { bytes.append(data, size); };
}

} // namespace

void writeMemoText(SafeFile &file, QStringView text)
{
    putMemoText(into(file), text);
}

void writeListItems(SafeFile &file, const QStringList &items)
{
    putListItems(into(file), items);
}

QByteArray memoTextBytes(QStringView text)
{
    QByteArray bytes;
    putMemoText(into(bytes), text);
    return bytes;
}

QByteArray listItemBytes(const QStringList &items)
{
    QByteArray bytes;
    putListItems(into(bytes), items);
    return bytes;
}

bool storeFileHolds(const QString &name, QByteArrayView bytes)
{
    QFile file;
    try {
        openStoreFile(file, storePath(name), name);
    } catch (const DiaryError &) {
        return false;
    }
    if (file.size() != bytes.size()) return false;
    QByteArray piece(kPiece, Qt::Uninitialized);
    for (qsizetype at = 0; at < bytes.size();) {
        const qint64 got = file.read(piece.data(), kPiece);
        if (got <= 0 || got > bytes.size() - at || QByteArrayView(piece.constData(), got) != bytes.sliced(at, got))
            return false;
        at += got;
    }
    return file.read(piece.data(), 1) == 0;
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
