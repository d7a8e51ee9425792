// Random store files through the readers and back, from a seeded generator so every run can be
// repeated: read, write, read loses no character of a memo or a list; the settings lines and text to
// integer agree with plain models of them. Bytes that matter to the format are drawn often.
//   fuzz_store_readers [COUNT [SEED]]   exits 1 at the first input that fails, naming it
//
// The files live on a memory file system where there is one, so the loop measures the readers, not a disk.

#include "base/diary_error.h"
#include "base/text_to_integer.h"
#include "cp1252_oracle.h"
#include "store/settings_lines.h"
#include "store/text_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace {

QByteArray randomBytes(QRandomGenerator &random)
{
    static constexpr char kSpecial[] = "\r\n\r\n\0\x80\x81\x8d\x9f\xa0\xff 0123456789$xX-+abcdefABCDEF";
    static const QByteArray special(kSpecial, sizeof kSpecial - 1);
    const int pick = int(random.bounded(1000));
    // Mostly short files; now and then one past the readers' 256 KiB pieces.
    const qsizetype size = pick == 0    ? random.bounded(250000, 600000)
                           : pick < 100 ? random.bounded(4000)
                                        : random.bounded(80);
    const int specialShare = int(random.bounded(101));
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes)
        b = int(random.bounded(100)) < specialShare ? special[random.bounded(special.size())]
                                                    : char(random.bounded(256));
    return bytes;
}

void putFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw DiaryError("cannot prepare " + name);
}

QByteArray fileBytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Text to integer as the format says it: blanks, then a signed decimal or a prefixed hexadecimal
// number that takes up the rest and fits in 32 bits (hexadecimal up to 0xFFFFFFFF, taken as signed).
std::optional<qint32> integerModel(QStringView text)
{
    while (text.startsWith(QLatin1Char(' ')))
        text = text.sliced(1);
    for (const char *prefix : {"0x", "0X", "$", "x", "X"}) {
        if (!text.startsWith(QLatin1String(prefix))) continue;
        const QStringView digits = text.sliced(qstrlen(prefix));
        bool ok = !digits.isEmpty();
        quint64 value = 0;
        for (QChar c : digits) {
            const int d = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
            ok = ok && d >= 0 && c.unicode() < 128;
            value = ok ? value * 16 + quint64(d) : 0;
            ok = ok && value <= 0xFFFFFFFFull;
        }
        return ok ? std::optional<qint32>(qint32(quint32(value))) : std::nullopt;
    }
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative || text.startsWith(QLatin1Char('+'))) text = text.sliced(1);
    bool ok = !text.isEmpty();
    qint64 value = 0;
    for (QChar c : text) {
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        value = ok ? value * 10 + (c.unicode() - '0') : 0;
        ok = ok && value <= 2147483648LL;
    }
    if (negative) value = -value;
    return ok && value <= 2147483647LL ? std::optional<qint32>(qint32(value)) : std::nullopt;
}

// One input through every reader; the first difference found, or nothing.
QString check(const Cp1252Oracle &oracle, const QByteArray &bytes)
{
    putFile("personal.txt", bytes);
    const QString expected = oracle.memoText(bytes);
    QString memo;
    try {
        memo = readMemoFile("personal.txt");
    } catch (const DiaryError &e) {
        return "memo read failed: " + e.message();
    }
    if (memo != expected) return "memo read differs";
    writeMemoFile("personal.txt", memo);
    if (fileBytes("personal.txt") != oracle.fileOf(expected)) return "memo written differs";
    if (readMemoFile("personal.txt") != memo) return "memo read back differs";

    putFile("phrase.txt", bytes);
    const QStringList items = readListFile("phrase.txt");
    if (items != oracle.listItems(expected)) return "list read differs";
    writeListFile("phrase.txt", items);
    if (readListFile("phrase.txt") != items) return "list read back differs";

    // The settings file's lines, and the lines around the text's end.
    const int lines = int(items.size());
    for (int n : {1, 2, 3, 4, 5, 6, 7, lines - 1, lines, lines + 1, lines + 2}) {
        if (n < 1) continue;
        const QString line = settingsLine(memo, n);
        if (line != (n <= lines ? items[n - 1] : QString())) return QStringLiteral("settings line %1 differs").arg(n);
        if (hasSettingsLine(memo, n) != (n <= lines)) return QStringLiteral("settings line %1 not told").arg(n);
        if (n <= lines && withSettingsLine(memo, n, line) != memo)
            return QStringLiteral("settings line %1 put back changes the text").arg(n);
        const QString changed = withSettingsLine(memo, n, QStringLiteral("-17"));
        if (settingsLine(changed, n) != QLatin1String("-17") || (n > 1 && settingsLine(changed, 1) != items.value(0)))
            return QStringLiteral("settings line %1 replaced wrongly").arg(n);
        if (tryTextToInteger(line) != integerModel(line)) return "text to integer differs on '" + line + "'";
    }
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qint64 count = args.size() > 1 ? args[1].toLongLong() : 100000;
    const quint32 seed = args.size() > 2 ? args[2].toUInt() : 20261221;
    const Cp1252Oracle oracle;
    if (oracle.toChar[0x80] != QChar(0x20AC)) {
        std::puts("SKIP: Qt has no ICU codecs here");
        return 77;
    }
    QTemporaryDir dir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/fuzz-store-XXXXXX") : QString());
    if (!dir.isValid() || !QDir::setCurrent(dir.path())) return 2;

    QRandomGenerator random(seed);
    QElapsedTimer clock;
    clock.start();
    qint64 bytesRead = 0;
    for (qint64 i = 0; i < count; ++i) {
        const QByteArray bytes = randomBytes(random);
        bytesRead += bytes.size();
        QString failure;
        try {
            failure = check(oracle, bytes);
        } catch (const DiaryError &e) {
            failure = e.message();
        }
        if (!failure.isEmpty()) {
            std::printf("FAIL: input %lld of seed %u (%lld bytes): %s\n%s\n", i, seed, qint64(bytes.size()),
                        qPrintable(failure), bytes.left(200).toHex(' ').constData());
            return 1;
        }
    }
    std::printf("PASS: %lld inputs of seed %u, %lld bytes, in %.1f s\n", count, seed, bytesRead,
                clock.elapsed() / 1000.0);
    return 0;
}
