/*
 * Checks the base helpers one by one: number parsing, error box wording, exception guards, colours
 * and large text buffers. Tests with a _data partner run once per row of its table and fetch their
 * columns by name; the others hold their cases inline. A recording platform stands in for the real
 * one, so message boxes are read back from a list. The huge page checks ask the kernel, through
 * the process's own memory map, whether a block was really advised, and are limited to Linux with
 * transparent huge pages.
 */
#include "base/colour_value.h"
#include "base/diary_error.h"
#include "base/guard.h"
#include "base/huge_pages.h"
#include "base/large_text.h"
#include "base/text_to_integer.h"
#include "recording_platform.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <new>
#include <vector>

namespace {

// A bare signal source for the connectGuarded() test. Its Q_OBJECT in a .cpp file is why
// tst_base.moc is included at the end.
class Sender : public QObject {
    Q_OBJECT
signals:
    void fired(int value);
};

// Whether the mapping that holds at was advised for huge pages ("hg" among its flags in smaps).
bool hugePagesAdvised(const void *at)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) return false;
    const auto address = reinterpret_cast<quintptr>(at);
    bool inside = false;
    // The loop ends on an empty read, which means end of file, since a blank line would still hold
    // its line break. Testing atEnd() would not do, because files under /proc report a size of
    // zero.
    for (QByteArray line; !(line = smaps.readLine()).isEmpty();) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        // A mapping's header starts "start-end ", so its dash comes before its first blank. A
        // detail line such as "Size:   4 kB" has no such dash and leaves inside as the last header
        // set it.
        if (dash > 0 && dash < space && !line.startsWith("VmFlags")) {
            bool ok = false;
            const quintptr start = line.first(dash).toULongLong(&ok, 16);
            const quintptr end = line.sliced(dash + 1, space - dash - 1).toULongLong(&ok, 16);
            // The end address is exclusive. The flags line follows its header, so inside still
            // tells whether those flags belong to the block asked about.
            inside = ok && start <= address && address < end;
        } else if (inside && line.startsWith("VmFlags:")) {
            // The leading blank makes the match begin at the start of a flag rather than within
            // one.
            return line.contains(" hg");
        }
    }
    // Reached when no mapping with a flags line holds the address, so an unknown block counts as
    // not advised.
    return false;
}

} // namespace

class TestBase : public QObject {
    Q_OBJECT
private slots:
    void textToInteger_data();
    void textToInteger();
    void randomNumbersRoundTrip();
    void errorBoxText_data();
    void errorBoxText();
    void guardReportsAndStops();
    void connectGuardedKeepsGoing();
    void colourValues();
    void largeTextEdits_data();
    void largeTextEdits();
    void hugePageBlocks();
};

// Rows marked false carry a value of 0 that is not compared. Together they fix the grammar: blanks
// in front, one optional sign, then decimal digits or a hex prefix with hex digits, and nothing
// after.
void TestBase::textToInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "10" << true << 10;
    QTest::newRow("leading blanks") << "   42" << true << 42;
    QTest::newRow("plus") << "+7" << true << 7;
    QTest::newRow("minus") << "-2147483643" << true << -2147483643;
    QTest::newRow("leading zeros") << "000000000000000000012" << true << 12;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // 2147483648 does not fit an int, so the smallest value is written as a long long and then
    // converted.
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483648LL);
    QTest::newRow("dollar hex") << "$1F" << true << 31;
    QTest::newRow("x hex") << "xff" << true << 255;
    QTest::newRow("X hex") << "XA" << true << 10;
    QTest::newRow("0x hex") << "0x10" << true << 16;
    QTest::newRow("0X hex") << "  0XaB" << true << 171;
    // Eight hex digits are taken as a 32-bit pattern: FFFFFFFF is -1, and 80000005 in the next row
    // is -2147483648 + 5 = -2147483643, the value colourValues() expects for SystemColour::Window.
    QTest::newRow("eight hex digits wrap") << "$FFFFFFFF" << true << -1;
    QTest::newRow("system colour in hex") << "$80000005" << true << -2147483643;
    QTest::newRow("hex leading zeros") << "$00000000001" << true << 1;
    QTest::newRow("zero") << "0" << true << 0;

    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blanks only") << "   " << false << 0;
    QTest::newRow("0x alone") << "0x" << false << 0;
    QTest::newRow("dollar alone") << "$" << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
    QTest::newRow("too large") << "2147483648" << false << 0;
    QTest::newRow("too small") << "-2147483649" << false << 0;
    QTest::newRow("far too large") << "99999999999999999999" << false << 0;
    // The limit is on the value, not the length: this needs 33 bits, while the eleven digits of
    // $00000000001 above are accepted.
    QTest::newRow("nine hex digits") << "$100000000" << false << 0;
    QTest::newRow("trailing blank") << "12 " << false << 0;
    QTest::newRow("tab is no blank") << "\t12" << false << 0;
    QTest::newRow("junk after") << "12a" << false << 0;
    QTest::newRow("blank after sign") << "- 1" << false << 0;
    QTest::newRow("double sign") << "--1" << false << 0;
    QTest::newRow("bad hex digit") << "$1G" << false << 0;
    QTest::newRow("decimal point") << "1.5" << false << 0;
    // U+0661 is a digit in Unicode, so a parser relying on QChar::isDigit() would let it through.
    QTest::newRow("other digits") << QString::fromUtf16(u"\u0661") << false << 0;
}

// The :: is needed because the test slot has the same name as the function and hides it. The
// throwing form must agree with the optional one and quote the refused text unchanged, blanks and
// tabs included.
void TestBase::textToInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    QCOMPARE(tryTextToInteger(text).has_value(), valid);
    if (valid) {
        QCOMPARE(*tryTextToInteger(text), value);
        QCOMPARE(::textToInteger(text), value);
        return;
    }
    try {
        ::textToInteger(text);
        QFAIL("no error");
    } catch (const DiaryError &e) {
        QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

void TestBase::randomNumbersRoundTrip()
{
    // The seed goes into every failure message, so a failing run can be repeated by putting that
    // number here.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    const QByteArray where = "seed " + QByteArray::number(seed);
    for (int i = 0; i < 20000; ++i) {
        const qint32 n = qint32(random.generate());
        const QString blanks(random.bounded(3), QLatin1Char(' '));
        QVERIFY2(::textToInteger(blanks + QString::number(n)) == n, where);
        // Negative numbers go through their unsigned pattern, so -1 is written $ffffffff and must
        // come back as -1.
        QVERIFY2(::textToInteger(blanks + "$" + QString::number(quint32(n), 16)) == n, where);
        QVERIFY2(::textToInteger("0X" + QString::number(quint32(n), 16).toUpper()) == n, where);
        // Just outside 32 bits, or with one foreign character after it, the text is refused.
        const qint64 outside = n < 0 ? qint64(n) - 2147483649LL : qint64(n) + 2147483648LL;
        // The shift always leaves the 32-bit range: 0 becomes 2147483648, one above the largest,
        // and -1 becomes -2147483650.
        QVERIFY2(!tryTextToInteger(QString::number(outside)), where);
        // The upper bound is exclusive, so the added character runs from blank (0x20) to slash
        // (0x2F) and is never a digit.
        QVERIFY2(!tryTextToInteger(QString::number(n) + QChar(random.bounded(0x20, 0x30))), where);
    }
}

// The slash and minus rows pin the rule to character codes: slash (0x2F) lies just above the full
// stop (0x2E) and gets one added, minus (0x2D) lies just below and does not. An empty message
// stays empty.
void TestBase::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("letter") << "Cannot open file Jotter.txt"
                            << "Cannot open file Jotter.txt.";
    QTest::newRow("full stop already") << "Done."
                                       << "Done.";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("quote") << "'' is not a valid integer value"
                           << "'' is not a valid integer value.";
    QTest::newRow("ends in a quote") << "bad 'x'"
                                     << "bad 'x'";
    QTest::newRow("digit") << "line 5"
                           << "line 5.";
    QTest::newRow("slash, just after the stop") << "a/"
                                                << "a/.";
    QTest::newRow("minus, just before the stop") << "a-"
                                                 << "a-";
    QTest::newRow("exclamation") << "Stop!"
                                 << "Stop!";
    QTest::newRow("blank") << "gap "
                           << "gap ";
    QTest::newRow("accented letter") << QString::fromUtf16(u"caf\u00e9") << QString::fromUtf16(u"caf\u00e9.");
}

void TestBase::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(::errorBoxText(message), text);
}

void TestBase::guardReportsAndStops()
{
    RecordingPlatform platform;
    bool rest = false;
    QVERIFY(guard(platform, [] {}));
    QVERIFY(platform.boxes.isEmpty());

    // The throw leaves the lambda before rest is set, which shows that guard() abandons the
    // remainder of the action and returns false.
    QVERIFY(!guard(platform, [&] {
        throw DiaryError(QStringLiteral("Stream write error"));
        rest = true;
    }));
    QVERIFY(!rest);
    QVERIFY(!guard(platform, [] { throw std::bad_alloc(); }));
    // An int is no std::exception, so this reaches the handling for unknown types and gets the
    // general text.
    QVERIFY(!guard(platform, [] { throw 42; }));
    QCOMPARE(platform.boxes.size(), 3);
    QCOMPARE(platform.boxes[0].title, QStringLiteral("Dovetide"));
    QCOMPARE(platform.boxes[0].text, QStringLiteral("Stream write error."));
    QCOMPARE(platform.boxes[1].text, QStringLiteral("Out of memory."));
    QCOMPARE(platform.boxes[2].text, QStringLiteral("Unexpected error."));
}

// A throw for -5 must end in one box without leaving the slot, as Qt does not support exceptions
// passing through signal delivery. The connection survives, so the 2 sent afterwards is still
// handled.
void TestBase::connectGuardedKeepsGoing()
{
    RecordingPlatform platform;
    Sender sender;
    QList<int> handled;
    connectGuarded(platform, &sender, &Sender::fired, &sender, [&](int value) {
        if (value < 0) throw DiaryError(QStringLiteral("'%1' is not a valid integer value").arg(value));
        handled.append(value);
    });
    emit sender.fired(1);
    emit sender.fired(-5);
    emit sender.fired(2);
    QCOMPARE(handled, (QList<int>{1, 2}));
    QCOMPARE(platform.boxes.size(), 1);
    QCOMPARE(platform.boxes[0].text, QStringLiteral("'-5' is not a valid integer value."));
}

void TestBase::colourValues()
{
    QCOMPARE(SystemColour::Window, -2147483643);
    QCOMPARE(SystemColour::WindowText, -2147483640);
    // Red sits in the lowest byte: 0x12, 0x34, 0x56 give 0x563412.
    QCOMPARE(plainColour(0x12, 0x34, 0x56), 0x563412);
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::Text, QColor(4, 5, 6));
    QCOMPARE(resolveColour(plainColour(10, 20, 30), palette), QColor(10, 20, 30));
    QCOMPARE(resolveColour(SystemColour::Window, palette), QColor(1, 2, 3));
    QCOMPARE(resolveColour(SystemColour::WindowText, palette), QColor(4, 5, 6));
    // A system colour number without a palette role falls back to black.
    QCOMPARE(resolveColour(systemColour(99), palette), QColor(Qt::black));
}

void TestBase::largeTextEdits_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("shared");
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<qsizetype>("removed");
    QTest::addColumn<qsizetype>("added");
    QTest::addColumn<bool>("inPlace");

    // 2097152 characters, or 4 MiB at two bytes each; largeTextEdits() treats 1048576 characters
    // and more as large.
    constexpr qsizetype large = qsizetype(2) << 20;
    QTest::newRow("a line appended") << large << false << large << qsizetype(0) << qsizetype(12) << true;
    QTest::newRow("a character at the start") << large << false << qsizetype(0) << qsizetype(0) << qsizetype(1) << true;
    QTest::newRow("a paragraph replaced") << large << false << qsizetype(500) << qsizetype(40) << qsizetype(90) << true;
    // The copy still holds the buffer, so the edit has to move to a new one, however much room
    // there is.
    QTest::newRow("shared with a copy") << large << true << large << qsizetype(0) << qsizetype(12) << false;
    QTest::newRow("past its room") << large << false << qsizetype(7) << qsizetype(0) << large << false;
    QTest::newRow("small, left to the string")
        << qsizetype(1000) << true << qsizetype(10) << qsizetype(3) << qsizetype(700) << false;
}

// An edit made ready by makeRoom() changes a text written into unwrittenText() as a plain string's would,
// leaves a copy sharing it alone, and stays in the buffer while the room lasts; a large text that had to
// move still has room for the next line. A large text is advised for huge pages wherever it moved.
void TestBase::largeTextEdits()
{
    QFETCH(qsizetype, size);
    QFETCH(bool, shared);
    QFETCH(qsizetype, position);
    QFETCH(qsizetype, removed);
    QFETCH(qsizetype, added);
    QFETCH(bool, inPlace);

    QString text = unwrittenText(size);
    QCOMPARE(text.size(), size);
    if (size >= (qsizetype(1) << 20)) QCOMPARE(bytesToHugePage(text.constData()), std::size_t(0));
    // The letters repeat every 26 and the line breaks every 37 characters, so the pattern recurs
    // only after 962 and text shifted by a smaller step is noticed.
    for (qsizetype i = 0; i < size; ++i)
        text[i] = QChar(char16_t(i % 37 == 36 ? u'\n' : u'a' + i % 26));
    // Plain assignment would share the buffer, force the edit to move and fail the rows that
    // expect it in place.
    const QString original(text.constData(), size); // a copy of its own
    const QString copy = shared ? text : QString();
    QString expected = original;
    const QString insert(added, u'x');
    expected.replace(position, removed, insert);

    const QChar *buffer = text.constData();
    // makeRoom() takes the size after the edit: the replaced paragraph needs 2097152 - 40 + 90 =
    // 2097202 characters.
    makeRoom(text, size - removed + added);
    text.replace(position, removed, insert);
    QCOMPARE(text, expected);
    QCOMPARE(text.constData() == buffer, inPlace);
    if (shared) QCOMPARE(copy, original);

    if (size < (qsizetype(1) << 20)) return;
#ifdef Q_OS_LINUX
    if (QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
        QVERIFY(hugePagesAdvised(text.constData() + text.size() / 2));
#endif
    // The edit may have moved the text, so the buffer is looked up again. The line appended is
    // exactly the 12 characters asked for and must not move it.
    buffer = text.constData();
    makeRoom(text, text.size() + 12);
    text.append(QStringLiteral("21/12/2026\nM"));
    QCOMPARE(text.constData(), buffer);
    QVERIFY(text.endsWith(QStringLiteral("2026\nM")));
}

// A block of a huge page or more begins on a huge page and is advised; a smaller one is an ordinary one.
void TestBase::hugePageBlocks()
{
    std::vector<quint32, HugePageAllocator<quint32>> starts(3 << 18, 7); // 3 MiB
    QCOMPARE(bytesToHugePage(starts.data()), std::size_t(0));
#ifdef Q_OS_LINUX
    if (QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
        QVERIFY(hugePagesAdvised(starts.data() + starts.size() - 1));
#endif
    // resize() alone keeps the big block. shrink_to_fit() moves the ten values to a small one, so
    // this also exercises giving back a huge page block.
    starts.resize(10);
    starts.shrink_to_fit();
    QCOMPARE(starts, (std::vector<quint32, HugePageAllocator<quint32>>(10, 7)));
}

// Sets up a QCoreApplication without a GUI, so tests added here cannot use windows or widgets.
QTEST_GUILESS_MAIN(TestBase)
#include "tst_base.moc"
