#include "store/journal_format.h"

#include <QtEndian>

#include <array>
#include <optional>

namespace {

constexpr char kHeader[] = "DTJRNL1\n";
constexpr qsizetype kHeaderSize = sizeof kHeader - 1;

constexpr std::array<quint32, 256> kCrcTable = [] {
    std::array<quint32, 256> table{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}();

quint32 crc32(QByteArrayView bytes)
{
    quint32 c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = kCrcTable[(c ^ quint8(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

template <typename T> void put(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

void putText(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    put(out, quint32(utf8.size()));
    out.append(utf8);
}

void putBody(QByteArray &out, const JournalBase &base)
{
    out.append('B');
    out.append(char(base.file));
    out.append(char(base.read));
    out.append(char(base.identity.exists));
    put(out, base.identity.size);
    put(out, base.identity.modified);
    put(out, base.identity.node);
    put(out, base.length);
}

void putBody(QByteArray &out, const JournalEdit &edit)
{
    out.append('E');
    out.append(char(edit.file));
    put(out, edit.position);
    put(out, edit.removed);
    putText(out, edit.added);
}

void putBody(QByteArray &out, const JournalLines &lines)
{
    out.append('L');
    out.append(char(lines.file));
    put(out, quint32(lines.lines.size()));
    for (const QString &line : lines.lines)
        putText(out, line);
}

void putBody(QByteArray &out, const JournalNext &next)
{
    out.append(next.appended.isEmpty() ? 'N' : 'G');
    out.append(char(next.file));
    put(out, next.identity.size);
    put(out, next.identity.modified);
    put(out, next.identity.node);
    put(out, next.length);
    if (next.appended.isEmpty()) return;
    put(out, quint32(next.appended.size()));
    out.append(next.appended);
}

// Takes fields off the front of a record's body; any field past its end makes the body bad.
class BodyReader {
public:
    explicit BodyReader(QByteArrayView body) : rest_(body) {}

    template <typename T> T take()
    {
        if (rest_.size() < qsizetype(sizeof(T))) {
            bad_ = true;
            return T{};
        }
        const T value = qFromLittleEndian<T>(rest_.data());
        rest_ = rest_.sliced(sizeof(T));
        return value;
    }
    QByteArrayView takeBytes()
    {
        const quint32 size = take<quint32>();
        if (bad_ || rest_.size() < qsizetype(size)) {
            bad_ = true;
            return {};
        }
        const QByteArrayView bytes = rest_.first(size);
        rest_ = rest_.sliced(size);
        return bytes;
    }
    QString takeText() { return QString::fromUtf8(takeBytes()); }
    bool whole() const { return !bad_ && rest_.isEmpty(); }

private:
    QByteArrayView rest_;
    bool bad_ = false;
};

std::optional<JournalRecord> readBody(QByteArrayView body)
{
    BodyReader in(body);
    const char kind = char(in.take<quint8>());
    const quint8 fileIndex = in.take<quint8>();
    if (fileIndex >= storeFileCount) return std::nullopt;
    const auto file = StoreFile(fileIndex);
    JournalRecord record;
    if (kind == 'B') {
        JournalBase base{file, false, {}, 0};
        base.read = in.take<quint8>() != 0;
        base.identity.exists = in.take<quint8>() != 0;
        base.identity.size = in.take<qint64>();
        base.identity.modified = in.take<qint64>();
        base.identity.node = in.take<quint64>();
        base.length = in.take<qint64>();
        record = base;
    } else if (kind == 'N' || kind == 'G') {
        JournalNext next{file, {}, 0, {}};
        next.identity.exists = true;
        next.identity.size = in.take<qint64>();
        next.identity.modified = in.take<qint64>();
        next.identity.node = in.take<quint64>();
        next.length = in.take<qint64>();
        if (kind == 'G') {
            next.appended = in.takeBytes().toByteArray();
            if (next.appended.isEmpty()) return std::nullopt;
        }
        record = next;
    } else if (kind == 'E') {
        JournalEdit edit{file, 0, 0, {}};
        edit.position = in.take<qint64>();
        edit.removed = in.take<qint64>();
        edit.added = in.takeText();
        record = edit;
    } else if (kind == 'L') {
        JournalLines lines{file, {}};
        const quint32 count = in.take<quint32>();
        // Each line takes four bytes at least: a count beyond the body is a bad body, not a huge list.
        if (qsizetype(count) > body.size() / 4) return std::nullopt;
        for (quint32 i = 0; i < count; ++i)
            lines.lines.append(in.takeText());
        record = lines;
    } else {
        return std::nullopt;
    }
    if (!in.whole()) return std::nullopt;
    return record;
}

} // namespace

QByteArray journalHeader()
{
    return QByteArray(kHeader, kHeaderSize);
}

void appendRecord(QByteArray &out, const JournalRecord &record)
{
    const qsizetype start = out.size();
    put(out, quint32(0));
    std::visit([&out](const auto &r) { putBody(out, r); }, record);
    qToLittleEndian(quint32(out.size() - start - 4), out.data() + start);
    put(out, crc32(QByteArrayView(out).sliced(start)));
}

namespace {

// The whole record at at, if one starts there; hashed counts the bytes its checksum was taken over.
std::optional<JournalRecord> recordAt(QByteArrayView bytes, qsizetype at, qsizetype &size, qsizetype &hashed)
{
    hashed = 0;
    if (bytes.size() - at < 8) return std::nullopt;
    const quint32 n = qFromLittleEndian<quint32>(bytes.data() + at);
    if (qsizetype(n) > bytes.size() - at - 8) return std::nullopt;
    const QByteArrayView framed = bytes.sliced(at, 4 + n);
    hashed = framed.size();
    if (qFromLittleEndian<quint32>(bytes.data() + at + 4 + n) != crc32(framed)) return std::nullopt;
    size = 8 + qsizetype(n);
    return readBody(framed.sliced(4));
}

} // namespace

ParsedJournal parseJournal(QByteArrayView bytes)
{
    ParsedJournal journal;
    journal.blank = bytes.size() < kHeaderSize && QByteArrayView(kHeader, kHeaderSize).startsWith(bytes);
    if (!bytes.startsWith(QByteArrayView(kHeader, kHeaderSize))) return journal;
    journal.ours = true;
    qsizetype at = kHeaderSize;
    journal.wholeEnd = at;
    qsizetype size = 0;
    qsizetype hashed = 0;
    while (const auto record = recordAt(bytes, at, size, hashed)) {
        journal.records.append(*record);
        at += size;
        journal.wholeEnd = at;
    }
    journal.cut = journal.wholeEnd < bytes.size();
    // A crash cuts only the last record short; whole ones behind the bad bytes mean damage, and are
    // looked for byte by byte, as the damage may have changed a length. Each look takes a checksum over
    // the length its first bytes give, which bytes made so could set to the rest of the file at every
    // byte: the search takes a few times the file's size in checksums at most, and counts what it then
    // leaves as damage too.
    qsizetype hashable = 8 * bytes.size();
    for (at = journal.wholeEnd + 1; journal.cut && at < bytes.size();) {
        if (hashable < 0) {
            journal.damageLeftUnread = true;
            break;
        }
        const auto record = recordAt(bytes, at, size, hashed);
        hashable -= hashed;
        if (record) {
            journal.pastDamage.append(*record);
            at += size;
        } else {
            ++at;
        }
    }
    return journal;
}
