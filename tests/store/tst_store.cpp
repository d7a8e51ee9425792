#include "base/diary_error.h"
#include "store/code_page.h"
#include "store/encoded_ahead.h"
#include "store/file_growth.h"
#include "store/journal.h"
#include "store/safe_file.h"
#include "store/settings_lines.h"
#include "store/store_ledger.h"
#include "store/store_lock.h"
#include "store/store_places.h"
#include "store/store_reading.h"
#include "store/text_files.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

#include "cp1252_oracle.h"

#ifdef Q_OS_UNIX
#include "fault_injection.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#endif

namespace {

void putFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray fileBytes(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll();
}

QString errorOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const DiaryError &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

bool runningAsRoot()
{
#ifdef Q_OS_UNIX
    return geteuid() == 0;
#else
    return false;
#endif
}

#ifdef Q_OS_UNIX
constexpr int kNobody = 65534;

// Permission cases run as a user without root's rights: nobody, in a child, when the tests run as root.
int testUser()
{
    return runningAsRoot() ? kNobody : int(getuid());
}

QString asTestUser(const std::function<void()> &step)
{
    return inChild(step, runningAsRoot() ? kNobody : -1);
}

// Gives a file or folder to an owner (and the owner's group), which only root can, and a mode.
bool setOwnerAndMode(const QString &path, int owner, mode_t mode)
{
    const QByteArray local = QFile::encodeName(path);
    if (runningAsRoot() && ::chown(local.constData(), uid_t(owner), gid_t(owner)) != 0) return false;
    return ::chmod(local.constData(), mode) == 0;
}

struct stat statOf(const QString &path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

QStringList temporariesIn(const QString &folder)
{
    return QDir(folder).entryList({".dovetide-tmp-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

QStringList oldCopiesIn(const QString &folder)
{
    return QDir(folder).entryList({".dovetide-old-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

qint64 modifiedOf(const struct stat &st)
{
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Forks a child that runs step, first as user when one is given, and returns its id.
pid_t startChild(const std::function<void()> &step, int user)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (user >= 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid_t(user)) != 0 || ::setuid(uid_t(user)) != 0))
            ::_exit(2);
        try {
            step();
        } catch (const DiaryError &) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    return pid;
}

QStringList entriesIn(const QString &folder)
{
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    entries.sort();
    return entries;
}
#endif

} // namespace

class TestStore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyByteSurvives();
    void codePageAgreesWithIcu();
    void unholdableCharactersBecomeQuestionMarks_data();
    void unholdableCharactersBecomeQuestionMarks();

    void randomTextEncodes();
    void encodedAheadGivesTheSameBytesInOrder_data();
    void encodedAheadGivesTheSameBytesInOrder();
    void encodedAheadStopsWhenAWriteFails();

    void readsMemo_data();
    void readsMemo();
    void writesMemo_data();
    void writesMemo();
    void readsList_data();
    void readsList();
    void writesList_data();
    void writesList();
    void randomFilesRoundTrip();
    void largeFilesAcrossPieces_data();
    void largeFilesAcrossPieces();
    void tenMegabyteLine();

    void missingOrUnreadableFile_data();
    void missingOrUnreadableFile();
    void memoCapacity();
    void textAfterNulCounts();
    void listCapacity();
    void cannotCreate();
    void readOnlyFileKeepsOldFile();
    void keepsOwnerModeAndLinks_data();
    void keepsOwnerModeAndLinks();
    void linkIsWrittenThrough();
    void specialFilesAreLeftAlone_data();
    void specialFilesAreLeftAlone();
    void leftoverTemporariesAreRemoved();
    void replacedFileWaitsForTheNextStart_data();
    void replacedFileWaitsForTheNextStart();
    void killedWriteLeavesOldOrNew();
    void oldCopyIsPutBack();
    void rewriteCutShortWhereNoCopyFitsBesideIsPutBack_data();
    void rewriteCutShortWhereNoCopyFitsBesideIsPutBack();
    void onlyAGrowthCutShortIsCutBack_data();
    void onlyAGrowthCutShortIsCutBack();
    void killedRewriteInPlaceLeavesOldOrNew_data();
    void killedRewriteInPlaceLeavesOldOrNew();
    void sizeLimitKeepsOldFile_data();
    void sizeLimitKeepsOldFile();
    void sizeLimitDoesNotEndTheProgram();
    void fullDiskKeepsOldFile_data();
    void fullDiskKeepsOldFile();
    void namesMatchIgnoringCase();
    void readingAheadTakesLikeReadingThen_data();
    void readingAheadTakesLikeReadingThen();
    void readAheadKeepsTheVersionItRead();
    void storeHeldElsewhereIsNotReadAhead();

    void settingsLine_data();
    void settingsLine();
    void withSettingsLine_data();
    void withSettingsLine();
    void ledger();
    void oneDiaryPerFolder();
    void lockOfAnEndedRunIsTakenOver();
    void lockFromAnotherComputerIsNotJudged();
    void readOnlyFolderKeepsItsLockInTheUsersFolder();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString home_;
};

void TestStore::init()
{
    home_ = QDir::currentPath();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir::setCurrent(dir_->path()));
    // Cases run as another user must be able to come in.
    QVERIFY(QFile::setPermissions(dir_->path(), QFile::permissions(dir_->path()) | QFile::ReadOther | QFile::ExeOther));
}

void TestStore::cleanup()
{
    QDir::setCurrent(home_);
    for (const QString &folder : {dir_->path(), dir_->filePath("store")})
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    dir_.reset();
}

void TestStore::everyByteSurvives()
{
    QByteArray bytes;
    for (int b = 1; b < 256; ++b)
        bytes += char(b);
    bytes += bytes; // beyond the first block, at other offsets
    QCOMPARE(encodeCodePage(decodeCodePage(bytes)), bytes);
    QCOMPARE(decodeCodePage(bytes).size(), bytes.size());
    for (QChar c : decodeCodePage(bytes))
        QVERIFY(codePageHolds(c));
}

void TestStore::codePageAgreesWithIcu()
{
    QStringDecoder icu("windows-1252");
    if (!icu.isValid()) QSKIP("Qt has no ICU codecs here");
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    QCOMPARE(decodeCodePage(bytes), icu(bytes));
    QCOMPARE(decodeCodePage("\x80\x81\x8d\x9f"), QString::fromUtf16(u"\u20ac\u0081\u008d\u0178"));
}

void TestStore::unholdableCharactersBecomeQuestionMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain") << "abc" << QByteArray("abc");
    QTest::newRow("euro and quotes") << QString::fromUtf16(u"\u20ac\u201c\u201d") << QByteArray("\x80\x93\x94");
    QTest::newRow("Latin-1 letters") << QString::fromUtf16(u"\u00e9\u00ff\u00a0") << QByteArray("\xe9\xff\xa0");
    QTest::newRow("C1 kept") << QString::fromUtf16(u"\u0081\u009d") << QByteArray("\x81\x9d");
    QTest::newRow("C1 not kept") << QString::fromUtf16(u"\u0080\u0085") << QByteArray("??");
    QTest::newRow("beyond, a pair one character")
        << QString::fromUtf16(u"a\u0100\u4e2d\U0001F600b") << QByteArray("a???b");
    QTest::newRow("pair across a run of sixteen")
        << QString(15, QLatin1Char('a')) + QString::fromUtf16(u"\U0001F600b") << QByteArray(15, 'a') + "?b";
    QTest::newRow("lone halves each one") << QString::fromUtf16(u"\xdc00x\xd83d") << QByteArray("?x?");
    QTest::newRow("low half before high") << QString::fromUtf16(u"\xde00\xd83d\xde00") << QByteArray("??");
    QTest::newRow("in a long run") << QString::fromUtf16(u"abcdefg\u4e2dhij\u20ac") << QByteArray("abcdefg?hij\x80");
}

void TestStore::unholdableCharactersBecomeQuestionMarks()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(encodeCodePage(text), bytes);
    QCOMPARE(toCodePageText(text), decodeCodePage(bytes));
    for (QChar c : text)
        QCOMPARE(codePageHolds(c), encodeCodePage(QString(c)) != "?");
}

void TestStore::randomTextEncodes()
{
    const Cp1252Oracle oracle;
    if (oracle.toChar[0x80] != QChar(0x20AC)) QSKIP("Qt has no ICU codecs here");
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    // Runs long enough to be converted sixteen at a time, with awkward characters anywhere in them.
    const QString awkward = QString::fromUtf16(u"\u0080\u0081\u0085\u009d\u009f\u00a0\u00ff\u0100\u20ac"
                                               u"\u201c\u0178\u4e2d\U0001F600\n") +
                            QChar(0);
    for (int round = 0; round < 2000; ++round) {
        // Every other round reads as a diary does: a line break every few words, an awkward one seldom.
        const bool diaryLike = round % 2 == 1;
        QString text(random.bounded(diaryLike ? 300 : 80), Qt::Uninitialized);
        for (QChar &c : text)
            c = random.bounded(diaryLike ? 400 : 8) == 0 ? awkward[random.bounded(awkward.size())]
                : diaryLike && random.bounded(20) == 0   ? QChar(u'\n')
                                                         : QChar(random.bounded(0x20, 0x7F));
        QByteArray expected;
        for (qsizetype k = 0; k < text.size(); ++k)
            if (!(k > 0 && text[k].isLowSurrogate() && text[k - 1].isHighSurrogate())) // a pair is one
                expected += oracle.toByte.value(text[k], '?');
        QVERIFY2(encodeCodePage(text) == expected, "seed " + QByteArray::number(seed));
        // As the files have it: each LF written as CR LF in the same pass.
        QByteArray withBreaks(2 * text.size() + kEncodeSlack, Qt::Uninitialized);
        withBreaks.truncate(encodeCodePageInto(text, withBreaks.data(), LineBreaks::CrLf) - withBreaks.constData());
        QVERIFY2(withBreaks == expected.replace('\n', "\r\n"), "seed " + QByteArray::number(seed));
        for (QChar c : text)
            QCOMPARE(codePageHolds(c), oracle.toByte.contains(c));
    }
}

void TestStore::encodedAheadGivesTheSameBytesInOrder_data()
{
    QTest::addColumn<qsizetype>("pieceLength");
    QTest::newRow("a character a piece, pairs kept whole") << qsizetype(1);
    QTest::newRow("pairs across the cuts") << qsizetype(3);
    QTest::newRow("more pieces than the threads hold") << qsizetype(17);
    QTest::newRow("runs of sixteen inside a piece") << qsizetype(100);
    QTest::newRow("one piece") << qsizetype(100000);
}

// The pieces come back in order, each as the one-pass encoding gives it, whatever the cuts and however
// the threads take turns.
void TestStore::encodedAheadGivesTheSameBytesInOrder()
{
    QFETCH(qsizetype, pieceLength);
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    const QString awkward = QString::fromUtf16(u"\n\u20ac\u4e2d\U0001F600\u0081");
    for (int round = 0; round < 50; ++round) {
        QString text(random.bounded(1, 3000), Qt::Uninitialized);
        for (QChar &c : text)
            c = random.bounded(6) == 0 ? awkward[random.bounded(awkward.size())] : QChar(random.bounded(0x20, 0x7F));
        QByteArray expected(2 * text.size() + kEncodeSlack, Qt::Uninitialized);
        expected.truncate(encodeCodePageInto(text, expected.data(), LineBreaks::CrLf) - expected.constData());
        QByteArray got;
        int pieces = 0;
        QVERIFY(putEncodedAhead(text, pieceLength, [&](const char *data, qsizetype size) {
            got.append(data, size);
            ++pieces;
        }));
        QVERIFY2(got == expected, "seed " + QByteArray::number(seed));
        if (text.size() > pieceLength + 1) QVERIFY(pieces > 1);
    }
}

// A write that fails ends the encoding: the error reaches the caller, and no thread is left behind on
// the text, which goes when the caller's frame does.
void TestStore::encodedAheadStopsWhenAWriteFails()
{
    for (int failing : {0, 1, 5, 39}) {
        auto text = std::make_unique<QString>(40 * 64, QLatin1Char('a'));
        int given = 0;
        try {
            putEncodedAhead(*text, 64, [&](const char *, qsizetype) {
                if (given++ == failing) throw DiaryError(QStringLiteral("Stream write error"));
            });
            QFAIL("the failed write was not passed on");
        } catch (const DiaryError &error) {
            QCOMPARE(error.message(), QStringLiteral("Stream write error"));
        }
        QCOMPARE(given, failing + 1);
        text.reset(); // a thread still encoding it would now read freed memory, which the sanitizer reports
    }
}

void TestStore::readsMemo_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF") << QByteArray("a\r\nb") << "a\nb";
    QTest::newRow("final CR LF") << QByteArray("a\r\nb\r\n") << "a\nb\n";
    QTest::newRow("lone LF") << QByteArray("a\nb\n") << "a\nb\n";
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << "a\nb\n";
    QTest::newRow("CR then CR LF") << QByteArray("a\r\r\nb") << "a\n\nb";
    QTest::newRow("LF then CR") << QByteArray("a\n\rb") << "a\n\nb";
    QTest::newRow("lone CRs only") << QByteArray("\r\r\r") << "\n\n\n";
    QTest::newRow("single break") << QByteArray("\r\n") << "\n";
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("NUL inside") << QByteArray("ab\0c\r\nd", 7) << QString::fromUtf16(u"ab\u0000c\nd", 6);
    QTest::newRow("NUL first") << QByteArray("\0abc", 4) << QString::fromUtf16(u"\u0000abc", 4);
    QTest::newRow("UTF-16 with its byte-order mark") << QByteArray("\xff\xfe"
                                                                   "a\0\r\0\n\0",
                                                                   8)
                                                     << QString::fromUtf16(u"\u00ff\u00fea\u0000\n\u0000\n\u0000", 8);
    QTest::newRow("code page") << QByteArray("\x80 caf\xe9") << QString::fromUtf16(u"\u20ac caf\u00e9");
}

void TestStore::readsMemo()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    putFile("personal.txt", bytes);
    QCOMPARE(readMemoFile("personal.txt"), text);
}

void TestStore::writesMemo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("lines") << "a\nb" << QByteArray("a\r\nb");
    QTest::newRow("final break kept, none added") << "a\n" << QByteArray("a\r\n");
    QTest::newRow("single break") << "\n" << QByteArray("\r\n");
    QTest::newRow("empty Jotter") << "" << QByteArray();
    QTest::newRow("empty lines") << "\n\nx\n\n" << QByteArray("\r\n\r\nx\r\n\r\n");
    QTest::newRow("code page") << QString::fromUtf16(u"\u20ac\n\u00f1\u4e2d") << QByteArray("\x80\r\n\xf1?");
    QTest::newRow("long, pairs everywhere")
        << "a" + QString::fromUtf16(u"\U0001F600\n").repeated(200000) << "a" + QByteArray("?\r\n").repeated(200000);
}

void TestStore::writesMemo()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    putFile("business.txt", "old contents, longer than the new ones");
    writeMemoFile("business.txt", text);
    QCOMPARE(fileBytes("business.txt"), bytes);
}

void TestStore::readsList_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("empty line between") << QByteArray("a\r\n\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("final break adds none") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("one break") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("mixed breaks") << QByteArray("a\rb\nc\r\nd") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("lone CRs only") << QByteArray("\r\r\r") << QStringList{"", "", ""};
    QTest::newRow("NUL inside an item") << QByteArray("a\r\nb\0c\r\n", 8)
                                        << QStringList{"a", QString::fromUtf16(u"b\u0000c", 3)};
    QTest::newRow("blanks kept") << QByteArray(" x \r\n\t") << QStringList{" x ", "\t"};
}

void TestStore::readsList()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, items);
    putFile("phrase.txt", bytes);
    QCOMPARE(readListFile("phrase.txt"), items);
}

void TestStore::writesList_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("break after the last") << QStringList{"a", "", "b"} << QByteArray("a\r\n\r\nb\r\n");
    QTest::newRow("empty list, empty file") << QStringList{} << QByteArray();
    QTest::newRow("one empty item") << QStringList{""} << QByteArray("\r\n");
    QTest::newRow("times") << QStringList{"06.00", "Midnight"} << QByteArray("06.00\r\nMidnight\r\n");
}

void TestStore::writesList()
{
    QFETCH(QStringList, items);
    QFETCH(QByteArray, bytes);
    putFile("times.txt", "old");
    writeListFile("times.txt", items);
    QCOMPARE(fileBytes("times.txt"), bytes);
    QCOMPARE(readListFile("times.txt"), items);
}

void TestStore::randomFilesRoundTrip()
{
    const Cp1252Oracle oracle;
    if (oracle.toChar[0x80] != QChar(0x20AC)) QSKIP("Qt has no ICU codecs here");
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    // Bytes that matter to the format come often, so runs of breaks, NULs and the 0x80 row are common.
    const QByteArray special("\r\n\r\n\x80\x81\x9f\xa0\xff");
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes(random.bounded(600), Qt::Uninitialized);
        for (char &b : bytes) {
            const int pick = random.bounded(100);
            b = pick < 30 ? special[random.bounded(special.size())] : pick < 31 ? '\0' : char(random.bounded(1, 256));
        }
        const QByteArray where = "seed " + QByteArray::number(seed) + " round " + QByteArray::number(round);
        putFile("Jotter.txt", bytes);
        const QString expected = oracle.memoText(bytes);

        bool asWritten = false;
        const QString memo = readMemoFile("Jotter.txt", &asWritten);
        QVERIFY2(memo == expected, where);
        // Told as written exactly when a write would give the same bytes back.
        QVERIFY2(asWritten == (oracle.fileOf(expected) == bytes), where);
        writeMemoFile("Jotter.txt", memo);
        QVERIFY2(fileBytes("Jotter.txt") == oracle.fileOf(expected), where);

        putFile("phrase.txt", bytes);
        const QStringList items = readListFile("phrase.txt");
        QVERIFY2(items == oracle.listItems(expected), where);
        writeListFile("phrase.txt", items);
        QVERIFY2(readListFile("phrase.txt") == items, where);
    }
}

void TestStore::largeFilesAcrossPieces_data()
{
    // Files are taken in pieces: line breaks and NULs must mean the same wherever the pieces end.
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("CR LF pairs, one byte off") << "a" + QByteArray("\r\n").repeated(300000);
    QTest::newRow("LF CR pairs, one byte off") << "a" + QByteArray("\n\r").repeated(300000);
    QTest::newRow("lone CRs only") << QByteArray(600001, '\r');
    QTest::newRow("NUL in a later piece") << QByteArray(300001, 'x') + '\0' + "after";
    QTest::newRow("a block of zeros") << "head\r\n" + QByteArray(4096, '\0') + QByteArray(500000, 'y');
    QByteArray lines;
    for (int i = 0; lines.size() < 1500000; ++i)
        lines += QByteArray(i % 97, char(0x80 + i % 64)) + (i % 3 ? "\r\n" : i % 2 ? "\r" : "\n");
    QTest::newRow("lines of every length") << lines;
}

void TestStore::largeFilesAcrossPieces()
{
    QFETCH(QByteArray, bytes);
    const Cp1252Oracle oracle;
    if (oracle.toChar[0x80] != QChar(0x20AC)) QSKIP("Qt has no ICU codecs here");
    putFile("Jotter.txt", bytes);
    const QString expected = oracle.memoText(bytes);
    bool asWritten = false;
    const QString memo = readMemoFile("Jotter.txt", &asWritten);
    QCOMPARE(memo.size(), expected.size());
    QVERIFY(memo == expected);
    QCOMPARE(asWritten, oracle.fileOf(expected) == bytes);
    writeMemoFile("Jotter.txt", memo);
    QVERIFY(fileBytes("Jotter.txt") == oracle.fileOf(expected));
    const QStringList items = oracle.listItems(expected);
    if (items.size() <= kListCapacity)
        QCOMPARE(readListFile("Jotter.txt"), items);
    else
        QCOMPARE(errorOf([] { readListFile("Jotter.txt"); }), QStringLiteral("Unable to insert a line"));
}

void TestStore::tenMegabyteLine()
{
    QByteArray line(10 * 1000 * 1000, 'x');
    for (qsizetype i = 0; i < line.size(); i += 997)
        line[i] = char(0x80 + i % 64); // the 0x80 row and Latin-1 letters throughout
    putFile("Jotter.txt", line);
    const QString memo = readMemoFile("Jotter.txt");
    QCOMPARE(memo.size(), line.size());
    writeMemoFile("Jotter.txt", memo);
    QVERIFY(fileBytes("Jotter.txt") == line);
    putFile("phrase.txt", line);
    QCOMPARE(readListFile("phrase.txt").size(), 1);
}

void TestStore::missingOrUnreadableFile_data()
{
    QTest::addColumn<QString>("make");
    QTest::newRow("missing") << "";
    QTest::newRow("a directory in the way") << "dir";
    QTest::newRow("dangling link") << "link";
    QTest::newRow("no read permission") << "unreadable";
}

void TestStore::missingOrUnreadableFile()
{
    QFETCH(QString, make);
    if (make == "dir") QVERIFY(QDir().mkdir("Jotter.txt"));
    if (make == "link") QVERIFY(QFile::link("nowhere.txt", "Jotter.txt"));
    if (make == "unreadable") {
        putFile("Jotter.txt", "secret");
        QVERIFY(QFile::setPermissions("Jotter.txt", QFile::WriteOwner));
    }
#ifdef Q_OS_UNIX
    const auto error = asTestUser; // root reads every file
#else
    const auto error = errorOf;
#endif
    QCOMPARE(error([] { readMemoFile("Jotter.txt"); }), QStringLiteral("Cannot open file Jotter.txt"));
    QCOMPARE(error([] { readListFile("Jotter.txt"); }), QStringLiteral("Cannot open file Jotter.txt"));
    QCOMPARE(error([] { readMemoFile("jotter.txt"); }), QStringLiteral("Cannot open file jotter.txt"));
}

void TestStore::memoCapacity()
{
    QByteArray full(kMemoCapacity, 'm');
    putFile("personal.txt", full);
    QCOMPARE(readMemoFile("personal.txt").size(), kMemoCapacity);
    full.append('m');
    putFile("personal.txt", full);
    QCOMPARE(errorOf([] { readMemoFile("personal.txt"); }), QStringLiteral("Text exceeds memo capacity"));
    full.clear();
    // A CR LF pair is one character of text.
    QByteArray pairs;
    for (int i = 0; i < 1000; ++i)
        pairs += "\r\n";
    putFile("personal.txt", pairs);
    QCOMPARE(readMemoFile("personal.txt"), QString(1000, QLatin1Char('\n')));
}

void TestStore::textAfterNulCounts()
{
    QByteArray bytes("kept\r\n");
    bytes += '\0';
    bytes += QByteArray(kMemoCapacity, 'z');
    putFile("business.txt", bytes);
    QCOMPARE(errorOf([] { readMemoFile("business.txt"); }), QStringLiteral("Text exceeds memo capacity"));
}

void TestStore::listCapacity()
{
    QByteArray lines;
    for (qsizetype i = 0; i < kListCapacity; ++i)
        lines += "p\r\n";
    putFile("phrase.txt", lines);
    QCOMPARE(readListFile("phrase.txt").size(), kListCapacity);
    lines += "one more";
    putFile("phrase.txt", lines);
    QCOMPARE(errorOf([] { readListFile("phrase.txt"); }), QStringLiteral("Unable to insert a line"));
}

void TestStore::cannotCreate()
{
    QVERIFY(QDir().mkdir("phrase.txt"));
    QCOMPARE(errorOf([] { writeListFile("phrase.txt", {"a"}); }), QStringLiteral("Cannot create file phrase.txt"));
    QVERIFY(QFileInfo("phrase.txt").isDir());
    QVERIFY(QDir().mkdir("Conf.TXT"));
    QCOMPARE(errorOf([] { writeMemoFile("conf.txt", "x"); }), QStringLiteral("Cannot create file conf.txt"));
    // A working directory that is gone cannot take any file.
    QVERIFY(QDir().mkdir("gone"));
    QVERIFY(QDir::setCurrent("gone"));
    QVERIFY(QDir(dir_->path()).rmdir("gone"));
    QCOMPARE(errorOf([] { writeMemoFile("Jotter.txt", "x"); }), QStringLiteral("Cannot create file Jotter.txt"));
}

void TestStore::readOnlyFileKeepsOldFile()
{
#ifdef Q_OS_UNIX
    // The folder would take a new file, but a file its owner made read-only stays as it is.
    QVERIFY(QDir().mkdir("store"));
    putFile("store/personal.txt", "old");
    QVERIFY(setOwnerAndMode("store/personal.txt", testUser(), 0444));
    QVERIFY(setOwnerAndMode("store", testUser(), 0755));
    QVERIFY(QDir::setCurrent("store"));
    QCOMPARE(asTestUser([] { writeMemoFile("personal.txt", "new"); }),
             QStringLiteral("Cannot create file personal.txt"));
    QCOMPARE(fileBytes("personal.txt"), QByteArray("old"));
    QCOMPARE(entriesIn("."), QStringList{"personal.txt"});
#else
    QSKIP("needs POSIX permissions");
#endif
}

void TestStore::keepsOwnerModeAndLinks_data()
{
    // Owners: "user" is the test user, "root" another one. A file that a rename would change is rewritten
    // in its place.
    QTest::addColumn<QString>("folderOwner");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("fileOwner");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<QString>("writer");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("mode kept") << "user" << 0755 << "user" << 0604 << "user" << false << false;
    QTest::newRow("hard link kept") << "user" << 0755 << "user" << 0644 << "user" << true << true;
    QTest::newRow("folder takes no new file") << "user" << 0555 << "user" << 0644 << "user" << false << true;
    QTest::newRow("another owner's file") << "user" << 0755 << "root" << 0666 << "user" << false << true;
    QTest::newRow("root in the user's store") << "user" << 0755 << "user" << 0640 << "root" << false << false;
    QTest::newRow("root, read-only folder") << "user" << 0555 << "user" << 0640 << "root" << false << false;
}

void TestStore::keepsOwnerModeAndLinks()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, folderOwner);
    QFETCH(int, folderMode);
    QFETCH(QString, fileOwner);
    QFETCH(int, fileMode);
    QFETCH(QString, writer);
    QFETCH(bool, linked);
    QFETCH(bool, inPlace);
    if (!runningAsRoot() && (fileOwner == "root" || writer == "root")) QSKIP("only root gives files away");
    const auto owner = [](const QString &who) { return who == "root" ? 0 : testUser(); };
    QVERIFY(QDir().mkdir("store"));
    putFile("store/personal.txt", QByteArray(5000, 'o'));
    if (linked) QCOMPARE(::link("store/personal.txt", "store/other.txt"), 0);
    QVERIFY(setOwnerAndMode("store/personal.txt", owner(fileOwner), mode_t(fileMode)));
    QVERIFY(setOwnerAndMode("store", owner(folderOwner), mode_t(folderMode)));
    const struct stat before = statOf("store/personal.txt");
    QVERIFY(QDir::setCurrent("store"));

    // Longer, then shorter than the old text: rewriting in place must also cut the file to its length.
    for (const QByteArray &text : {QByteArray(9000, 'n'), QByteArray("short")}) {
        const auto step = [&text] { writeMemoFile("personal.txt", QString::fromLatin1(text)); };
        QCOMPARE(writer == "root" ? errorOf(step) : asTestUser(step), QStringLiteral("<no error>"));
        QCOMPARE(fileBytes("personal.txt"), text);
        if (linked) QCOMPARE(fileBytes("other.txt"), text);
        const struct stat after = statOf("personal.txt");
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QCOMPARE(after.st_mode, before.st_mode);
        if (text.size() > 5000) QCOMPARE(after.st_ino == before.st_ino, inPlace); // numbers are reused later
        QCOMPARE(temporariesIn("."), QStringList{});
    }
#else
    QSKIP("needs POSIX owners and links");
#endif
}

void TestStore::linkIsWrittenThrough()
{
#ifdef Q_OS_UNIX
    QVERIFY(QDir().mkdir("elsewhere"));
    putFile("elsewhere/real.txt", "old");
    QVERIFY(QFile::link("elsewhere/real.txt", "personal.txt"));
    QCOMPARE(readMemoFile("personal.txt"), QStringLiteral("old"));
    writeMemoFile("personal.txt", "new");
    QCOMPARE(fileBytes("elsewhere/real.txt"), QByteArray("new"));
    // A link to a file not there yet makes the file.
    QVERIFY(QFile::link("elsewhere/made.txt", "business.txt"));
    writeListFile("business.txt", {"made"});
    QCOMPARE(fileBytes("elsewhere/made.txt"), QByteArray("made\r\n"));
    QVERIFY(QFileInfo("personal.txt").isSymLink());
    QVERIFY(QFileInfo("business.txt").isSymLink());
    // The file replaced keeps its old text beside the file the link leads to, till the next start.
    QCOMPARE(entriesIn("elsewhere"), (QStringList{".dovetide-retired-real.txt", "made.txt", "real.txt"}));
    QCOMPARE(entriesIn("."), (QStringList{"business.txt", "elsewhere", "personal.txt"}));
    removeRetiredFiles();
    QCOMPARE(entriesIn("elsewhere"), (QStringList{"made.txt", "real.txt"}));
#else
    QSKIP("needs symbolic links");
#endif
}

void TestStore::specialFilesAreLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to a FIFO") << "fifo link";
    QTest::newRow("socket") << "socket";
    QTest::newRow("link to a device") << "device link";
}

void TestStore::specialFilesAreLeftAlone()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, kind);
    const QString target = kind.endsWith(" link") ? "special" : "Jotter.txt";
    const QByteArray local = QFile::encodeName(target);
    int socket = -1;
    if (kind.startsWith("fifo")) QCOMPARE(::mkfifo(local.constData(), 0644), 0);
    if (kind == "socket") {
        socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, local.constData());
        QCOMPARE(::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    }
    if (kind == "device link" && ::mknod(local.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QSKIP("cannot make a device node here (needs root)");
    if (target != "Jotter.txt") QVERIFY(QFile::link(target, "Jotter.txt"));
    const struct stat before = statOf(target);

    const QString notRegular = QStringLiteral("Jotter.txt is not a regular file");
    QCOMPARE(errorOf([] { readMemoFile("Jotter.txt"); }), notRegular);
    QCOMPARE(errorOf([] { readListFile("Jotter.txt"); }), notRegular);
    QCOMPARE(errorOf([] { writeMemoFile("Jotter.txt", "x"); }), notRegular);
    QCOMPARE(errorOf([] { writeListFile("Jotter.txt", {"x"}); }), notRegular);
    const struct stat after = statOf(target);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_rdev, before.st_rdev);
    QCOMPARE(QFileInfo("Jotter.txt").isSymLink(), target != "Jotter.txt");
    QCOMPARE(temporariesIn("."), QStringList{});
    if (socket >= 0) ::close(socket);
#else
    QSKIP("needs FIFOs and device nodes");
#endif
}

void TestStore::readingAheadTakesLikeReadingThen_data()
{
    QTest::addColumn<bool>("ahead");
    QTest::newRow("read when taken") << false;
    QTest::newRow("read ahead") << true;
}

// The same texts, items, versions and errors, each at the take of its own file; the store is mended
// before the first is read.
void TestStore::readingAheadTakesLikeReadingThen()
{
    QFETCH(bool, ahead);
    putFile(".dovetide-tmp-Ab3xY9", "left by a crash");
    putFile(".dovetide-retired-Jotter.txt", "replaced in the last run");
    putFile("Jotter.txt", "jottings\r\nmore");
    putFile("phrase.txt", "Dentist\r\n\r\nCall Mum");
    putFile("personal.txt", QByteArray(300000, 'p'));
    putFile("conf.txt", "255\r\n0");
    std::optional<StoreReading> reading(std::in_place);
    if (ahead) reading->beginAhead();

    const StoreRead jotter = reading->take(StoreFile::Jotter);
    QVERIFY(!QFile::exists(".dovetide-tmp-Ab3xY9"));
    QCOMPARE(jotter.text, QString("jottings\nmore"));
    QCOMPARE(jotter.version, identityOf("Jotter.txt"));
    QCOMPARE(reading->take(StoreFile::Phrase).items, QStringList({"Dentist", "", "Call Mum"}));
    QCOMPARE(errorOf([&] { reading->take(StoreFile::Times); }), QString("Cannot open file times.txt"));
    QCOMPARE(reading->take(StoreFile::Personal).text, QString(300000, 'p'));
    QCOMPARE(errorOf([&] { reading->take(StoreFile::Business); }), QString("Cannot open file business.txt"));
    const StoreRead conf = reading->take(StoreFile::Conf);
    QCOMPARE(conf.text, QString("255\n0"));
    QCOMPARE(conf.version, identityOf("conf.txt"));
    // The old file the last run's rename left goes once the store is read: its thread has ended.
    reading.reset();
    QVERIFY(!QFile::exists(".dovetide-retired-Jotter.txt"));
}

// A file changed after it was read ahead is taken as read, with the version read, so the ledger knows
// the one on disk now is another.
void TestStore::readAheadKeepsTheVersionItRead()
{
    for (StoreFile file : storeFiles)
        putFile(storeFileName(file), "as read");
    StoreReading reading;
    reading.beginAhead();
    reading.take(StoreFile::Conf); // the last: every file has been read
    const FileIdentity read = identityOf("personal.txt");
    putFile("personal.txt", "written since by someone else");
    const StoreRead personal = reading.take(StoreFile::Personal);
    QCOMPARE(personal.text, QString("as read"));
    QCOMPARE(personal.version, read);
    QVERIFY(personal.version != identityOf("personal.txt"));
}

// The lock is taken on the reading's thread: when another diary holds it, nothing is mended or read.
void TestStore::storeHeldElsewhereIsNotReadAhead()
{
    putFile(".dovetide-tmp-Ab3xY9", "left by a crash");
    putFile("Jotter.txt", "jottings");
    StoreLock first;
    std::optional<StoreLock> second;
    {
        StoreReading reading;
        reading.beginAhead([&second] {
            second.emplace();
            return !second->heldElsewhere();
        });
        QVERIFY(!reading.waitUntilOpen());
    } // its thread has ended
    QVERIFY(second->heldElsewhere());
    QVERIFY(QFile::exists(".dovetide-tmp-Ab3xY9"));
}

void TestStore::leftoverTemporariesAreRemoved()
{
#ifdef Q_OS_UNIX
    putFile(".dovetide-tmp-Ab3xY9", "left by a crash");
    putFile("personal.txt", "diary");
    // Names that only look alike, and what is not a regular file, stay.
    for (const char *name :
         {".dovetide-tmp-abc", ".dovetide-tmp-abcdefg", ".dovetide-tmp-ab-def", "x.dovetide-tmp-abcdef"})
        putFile(name, "not ours");
    QVERIFY(QDir().mkdir(".dovetide-tmp-Folder"));
    QVERIFY(QFile::link("personal.txt", ".dovetide-tmp-LinkAB"));
    QCOMPARE(::mkfifo(".dovetide-tmp-Fifo01", 0644), 0);
    // A store file that is a link leaves its temporaries beside the file it leads to.
    QVERIFY(QDir().mkdir("elsewhere"));
    putFile("elsewhere/real.txt", "jottings");
    putFile("elsewhere/.dovetide-tmp-QQQQQQ", "left by a crash");
    putFile("elsewhere/.dovetide-tmp-Q", "not ours");
    QVERIFY(QFile::link("elsewhere/real.txt", "Jotter.txt"));

    removeLeftoverTemporaries();
    QCOMPARE(entriesIn("."), (QStringList{".dovetide-tmp-Fifo01", ".dovetide-tmp-Folder", ".dovetide-tmp-LinkAB",
                                          ".dovetide-tmp-ab-def", ".dovetide-tmp-abc", ".dovetide-tmp-abcdefg",
                                          "Jotter.txt", "elsewhere", "personal.txt", "x.dovetide-tmp-abcdef"}));
    QCOMPARE(entriesIn("elsewhere"), (QStringList{".dovetide-tmp-Q", "real.txt"}));
    QCOMPARE(fileBytes("personal.txt"), QByteArray("diary"));
#else
    QSKIP("needs FIFOs and links");
#endif
}

void TestStore::replacedFileWaitsForTheNextStart_data()
{
    QTest::addColumn<int>("writes");
    QTest::addColumn<QString>("inTheWay"); // what already has the name the old file would take
    QTest::addColumn<bool>("backedUp");    // the day's backup is a link to the old file
    QTest::addColumn<QByteArray>("retired");
    QTest::newRow("replaced") << 1 << "" << false << QByteArray("first");
    QTest::newRow("replaced twice in a run") << 2 << "" << false << QByteArray("first");
    QTest::newRow("kept as the day's backup") << 1 << "" << true << QByteArray("<missing>");
    QTest::newRow("a folder has the name") << 1 << "folder" << false << QByteArray("<missing>");
}

// A file replaced by a rename keeps its old text under a name of its own, for the next start to remove;
// only one, and none where the old file has a name still, or where the name is taken.
void TestStore::replacedFileWaitsForTheNextStart()
{
#ifdef Q_OS_UNIX
    QFETCH(int, writes);
    QFETCH(QString, inTheWay);
    QFETCH(bool, backedUp);
    QFETCH(QByteArray, retired);
    const QString name = ".dovetide-retired-personal.txt";
    putFile("personal.txt", "first");
    if (inTheWay == "folder") QVERIFY(QDir().mkdir(name));
    if (backedUp) {
        QVERIFY(QDir().mkpath(".dovetide-backup/2026-12-21"));
        QCOMPARE(::link("personal.txt", ".dovetide-backup/2026-12-21/personal.txt"), 0);
    }
    for (int write = 1; write <= writes; ++write)
        writeMemoFile("personal.txt", QString("written %1").arg(write));
    QCOMPARE(fileBytes("personal.txt"), QByteArray("written ") + QByteArray::number(writes));
    QCOMPARE(statOf("personal.txt").st_nlink, nlink_t(1));
    QCOMPARE(fileBytes(name), retired);
    QCOMPARE(temporariesIn("."), QStringList{});

    putFile(".dovetide-retired-renamed since.txt", "replaced before its file was renamed");
    putFile("x.dovetide-retired-personal.txt", "not ours");
    putFile(".dovetide-retired-jottings.txt", "a store file, by its link");
    QVERIFY(QFile::link(".dovetide-retired-jottings.txt", "Jotter.txt"));
    removeRetiredFiles();
    QCOMPARE(fileBytes("Jotter.txt"), QByteArray("a store file, by its link"));
    QCOMPARE(QFileInfo::exists(name), !inTheWay.isEmpty()); // what is not a file is not the diary's
    QVERIFY(!QFileInfo::exists(".dovetide-retired-renamed since.txt"));
    QVERIFY(QFileInfo::exists("x.dovetide-retired-personal.txt"));
    QCOMPARE(fileBytes("personal.txt"), QByteArray("written ") + QByteArray::number(writes));
    if (backedUp) QCOMPARE(fileBytes(".dovetide-backup/2026-12-21/personal.txt"), QByteArray("first"));
#else
    QSKIP("needs hard links");
#endif
}

void TestStore::killedWriteLeavesOldOrNew()
{
#ifdef Q_OS_UNIX
    // A 20 MB memo written at the end of a run, killed at random moments of the write.
    const QByteArray oldBytes = QByteArray("an old line of the diary\r\n").repeated(800000);
    const QString newText = QStringLiteral("a new line, typed today\n").repeated(850000);
    const QByteArray newBytes = QByteArray("a new line, typed today\r\n").repeated(850000);
    putFile("personal.txt", oldBytes);
    const auto writeInChild = [&] {
        const pid_t pid = ::fork();
        if (pid == 0) {
            writeMemoFile("personal.txt", newText);
            ::_exit(0);
        }
        return pid;
    };
    QElapsedTimer timer;
    timer.start();
    int status = 0;
    ::waitpid(writeInChild(), &status, 0);
    const qint64 whole = timer.nsecsElapsed() / 1000;
    QVERIFY(WIFEXITED(status));
    QVERIFY(fileBytes("personal.txt") == newBytes);

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    int kills = 0, duringData = 0, beforeRename = 0, afterRename = 0, finished = 0;
    // Every other delay is drawn from the whole write; the others close in on the end of the writing.
    const qint64 longest = whole * 11 / 10;
    qint64 early = 0, late = longest;
    timer.restart();
    // A loaded machine's rounds are slow and the moments sought narrow: the bound leaves room for both
    // within this program's longer time per test function.
    for (int round = 0; timer.elapsed() < 45000 && (beforeRename < 3 || kills < 20) && kills < 400; ++round) {
        putFile("personal.txt", oldBytes);
        if (early >= late) early = 0, late = longest;
        const qint64 delay = round % 2 ? random.bounded(longest + 1) : early + random.bounded(late - early + 1);
        const pid_t pid = writeInChild();
        ::usleep(useconds_t(delay));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        const QByteArray where = "seed " + QByteArray::number(seed) + " kill " + QByteArray::number(kills);
        const QByteArray stored = fileBytes("personal.txt");
        QVERIFY2(stored == oldBytes || stored == newBytes, where);
        const QStringList temporaries = temporariesIn(".");
        QVERIFY2(temporaries.size() <= 1, where);
        if (!WIFSIGNALED(status)) {
            ++finished;
            late = qMin(late, delay);
        } else {
            ++kills;
            if (stored == newBytes) {
                ++afterRename;
                late = qMin(late, delay);
            } else if (!temporaries.isEmpty() && QFileInfo(temporaries[0]).size() == newBytes.size()) {
                ++beforeRename; // all written, not yet renamed
            } else {
                ++duringData;
                early = qMax(early, delay);
            }
        }
        removeLeftoverTemporaries(); // as the next start does
        removeRetiredFiles();
        QVERIFY2(entriesIn(".") == QStringList{"personal.txt"}, where);
        QVERIFY2(statOf("personal.txt").st_nlink == 1, where); // not left linked to its retired name
    }
    qInfo("a whole write took %lld us; %d kills: %d while writing, %d after writing before the rename, %d after "
          "the rename; %d writes finished first",
          whole, kills, duringData, beforeRename, afterRename, finished);
    QVERIFY2(beforeRename > 0, "no kill came between the end of the writing and the rename");
#else
    QSKIP("needs fork and SIGKILL");
#endif
}

void TestStore::oldCopyIsPutBack()
{
#ifdef Q_OS_UNIX
    // A rewrite in place cut short: the file holds part of each text, its old contents wait beside it.
    putFile("personal.txt", "new text, half writtenary");
    QCOMPARE(::link("personal.txt", "other.txt"), 0);
    putFile(".dovetide-old-personal.txt", "the old diary");
    struct timespec old[2] = {{1700000000, 123456789}, {1700000000, 987654321}};
    QCOMPARE(::utimensat(AT_FDCWD, ".dovetide-old-personal.txt", old, 0), 0);
    // Through a link, beside the file it leads to.
    QVERIFY(QDir().mkdir("elsewhere"));
    putFile("elsewhere/real.txt", "mixed");
    putFile("elsewhere/.dovetide-old-real.txt", "jottings");
    QVERIFY(QFile::link("elsewhere/real.txt", "Jotter.txt"));
    // Copies of no store file, and what is not a regular file, stay; so does a copy of a file not there.
    putFile(".dovetide-old-notes.txt", "not ours");
    putFile("elsewhere/.dovetide-old-Jotter.txt", "not ours");
    putFile(".dovetide-old-business.txt", "business");
    putFile("phrase.txt", "phrases");
    QVERIFY(QFile::link("phrase.txt", ".dovetide-old-phrase.txt"));
    QVERIFY(QDir().mkdir(".dovetide-old-times.txt"));
    putFile("times.txt", "times");
    const struct stat before = statOf("personal.txt");

    removeLeftoverTemporaries();
    QCOMPARE(fileBytes("personal.txt"), QByteArray("the old diary"));
    QCOMPARE(fileBytes("other.txt"), QByteArray("the old diary"));
    const struct stat after = statOf("personal.txt");
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_nlink, nlink_t(2));
    QCOMPARE(modifiedOf(after), qint64(1700000000) * 1000000000 + 987654321);
    QCOMPARE(fileBytes("elsewhere/real.txt"), QByteArray("jottings"));
    QCOMPARE(fileBytes("phrase.txt"), QByteArray("phrases"));
    QCOMPARE(fileBytes("times.txt"), QByteArray("times"));
    QCOMPARE(entriesIn("."), (QStringList{".dovetide-old-business.txt", ".dovetide-old-notes.txt",
                                          ".dovetide-old-phrase.txt", ".dovetide-old-times.txt", "Jotter.txt",
                                          "elsewhere", "other.txt", "personal.txt", "phrase.txt", "times.txt"}));
    QCOMPARE(entriesIn("elsewhere"), (QStringList{".dovetide-old-Jotter.txt", "real.txt"}));
#else
    QSKIP("needs POSIX links and times");
#endif
}

void TestStore::rewriteCutShortWhereNoCopyFitsBesideIsPutBack_data()
{
    QTest::addColumn<QString>("spareFolder");
    QTest::addColumn<QString>("runtimeFolder");
    QTest::newRow("in the user's folder for the store") << "../own" << QString();
    // The user's data folder a file or read-only: the session's runtime folder keeps them.
    QTest::newRow("in the runtime folder, with no folder of the user's") << "../own/not a folder/stores"
                                                                         << "../own";
}

// A store folder that takes no new file: a rewrite in place cut short by a crash finds its old contents in
// the user's folder for the store (the spare folder), or the session's runtime folder, and the next start
// puts them back, time and all.
void TestStore::rewriteCutShortWhereNoCopyFitsBesideIsPutBack()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, spareFolder);
    QFETCH(QString, runtimeFolder);
    const QByteArray oldBytes = QByteArray("an old line of the diary\r\n").repeated(20000);
    QVERIFY(QDir().mkdir("store"));
    QVERIFY(QDir().mkdir("own"));
    putFile("store/personal.txt", oldBytes);
    QVERIFY(setOwnerAndMode("store/personal.txt", testUser(), 0644));
    putFile("own/not a folder", "");
    QVERIFY(setOwnerAndMode("own", testUser(), runtimeFolder.isEmpty() ? 0755 : 0700));
    QVERIFY(setOwnerAndMode("store", testUser(), 0555));
    const auto runtime = qScopeGuard([was = qgetenv("XDG_RUNTIME_DIR")] { qputenv("XDG_RUNTIME_DIR", was); });
    if (runtimeFolder.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(QFileInfo(runtimeFolder.mid(3)).absoluteFilePath()));
    QVERIFY(QDir::setCurrent("store"));
    const FileIdentity before = identityOf("personal.txt");
    // Killed after the first piece of the new text, where nothing of the run is left to undo it.
    asTestUser([spareFolder] {
        SafeFile file("personal.txt", "personal.txt", spareFolder);
        const QByteArray piece("a new line, typed today\r\n");
        file.write(piece.constData(), piece.size());
        ::_exit(0);
    });
    QVERIFY(fileBytes("personal.txt").startsWith("a new line, typed today\r\n\nan old line")); // part of each
    QCOMPARE(asTestUser([spareFolder] { removeLeftoverTemporaries(spareFolder); }), QStringLiteral("<no error>"));
    QVERIFY(fileBytes("personal.txt") == oldBytes);
    QVERIFY(identityOf("personal.txt") == before); // the version the journal's records build on
    // The copy is gone once it is back.
    QDirIterator left("../own", QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList copies;
    while (left.hasNext())
        copies << QFileInfo(left.next()).fileName();
    QCOMPARE(copies, QStringList{"not a folder"});
    QCOMPARE(entriesIn("."), QStringList{"personal.txt"});
#else
    QSKIP("needs POSIX owners and times");
#endif
}

void TestStore::onlyAGrowthCutShortIsCutBack_data()
{
    // What stands at the store file's name when the next start looks, after a growth of "\r\nnew"
    // from "old" was announced.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("sameFile");
    QTest::addColumn<bool>("cutBack");
    QTest::newRow("part of the growth") << QByteArray("old\r\nn") << true << true;
    QTest::newRow("all of it, its time not given") << QByteArray("old\r\nnew") << true << true;
    QTest::newRow("zeros past the old end") << QByteArray("old\0\0", 5) << true << true;
    // Its time changed with nothing written past the old end: someone else's doing, not the growth's.
    QTest::newRow("the old bytes, another time") << QByteArray("old") << true << false;
    QTest::newRow("other bytes past the old end") << QByteArray("old\r\nx") << true << false;
    QTest::newRow("more than the growth") << QByteArray("old\r\nnew!") << true << false;
    QTest::newRow("shorter than the old version") << QByteArray("ol") << true << false;
    QTest::newRow("another file") << QByteArray("old\r\nn") << false << false;
}

void TestStore::onlyAGrowthCutShortIsCutBack()
{
#ifdef Q_OS_UNIX
    QFETCH(QByteArray, bytes);
    QFETCH(bool, sameFile);
    QFETCH(bool, cutBack);
    putFile("personal.txt", "old");
    struct timespec times[2] = {{1700000000, 5}, {1700000000, 123456789}};
    QCOMPARE(::utimensat(AT_FDCWD, "personal.txt", times, 0), 0);
    const FileIdentity base = identityOf("personal.txt");
    const QByteArray appended = "\r\nnew";
    const FileIdentity next = grownVersion(base, appended.size());
    if (sameFile) {
        QFile file("personal.txt");
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(0) && file.write(bytes) == bytes.size());
    } else {
        putFile("other.txt", bytes);
        QVERIFY(QFile::remove("personal.txt") && QFile::rename("other.txt", "personal.txt"));
    }
    const FileIdentity found = identityOf("personal.txt");

    QCOMPARE(cutBackGrowth("personal.txt", base, next, appended), cutBack);
    QCOMPARE(fileBytes("personal.txt"), cutBack ? QByteArray("old") : bytes);
    // Cut back, it is the old version again, time and all, for the journal's records to build on.
    QVERIFY(identityOf("personal.txt") == (cutBack ? base : found));
#else
    QSKIP("grows files in place only on POSIX systems");
#endif
}

void TestStore::killedRewriteInPlaceLeavesOldOrNew_data()
{
    QTest::addColumn<bool>("linked");
    QTest::newRow("hard link") << true;
    QTest::newRow("another owner's file") << false;
}

void TestStore::killedRewriteInPlaceLeavesOldOrNew()
{
#ifdef Q_OS_UNIX
    QFETCH(bool, linked);
    if (!linked && !runningAsRoot()) QSKIP("only root gives files away");
    // A 20 MB memo rewritten in place at the end of a run, killed at random moments of the write; then the
    // next start, run by the same user.
    const QByteArray oldBytes = QByteArray("an old line of the diary\r\n").repeated(800000);
    const QString newText = QStringLiteral("a new line, typed today\n").repeated(850000);
    const QByteArray newBytes = QByteArray("a new line, typed today\r\n").repeated(850000);
    QVERIFY(QDir().mkdir("store"));
    putFile("store/personal.txt", oldBytes);
    if (linked) QCOMPARE(::link("store/personal.txt", "store/other.txt"), 0);
    QVERIFY(setOwnerAndMode("store/personal.txt", linked ? testUser() : 0, 0666));
    QVERIFY(setOwnerAndMode("store", testUser(), 0755));
    QVERIFY(QDir::setCurrent("store"));
    const struct stat first = statOf("personal.txt");
    const int user = runningAsRoot() ? kNobody : -1;
    const auto write = [&] { writeMemoFile("personal.txt", newText); };
    const QStringList files = linked ? QStringList{"other.txt", "personal.txt"} : QStringList{"personal.txt"};

    QElapsedTimer timer;
    timer.start();
    int status = 0;
    ::waitpid(startChild(write, user), &status, 0);
    const qint64 whole = timer.nsecsElapsed() / 1000;
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(fileBytes("personal.txt") == newBytes);
    QCOMPARE(statOf("personal.txt").st_ino, first.st_ino);
    QCOMPARE(entriesIn("."), files);

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    int kills = 0, beforeCopy = 0, mixed = 0, copyLeft = 0, finished = 0;
    const qint64 longest = whole * 11 / 10;
    timer.restart();
    // A loaded machine's rounds are slow and the moments sought narrow: the bound leaves room for both
    // within this program's longer time per test function.
    while (timer.elapsed() < 45000 && (mixed < 3 || kills < 20) && kills < 400) {
        putFile("personal.txt", oldBytes); // in place, so the file stays the same one
        const qint64 oldModified = modifiedOf(statOf("personal.txt"));
        const pid_t pid = startChild(write, user);
        ::usleep(useconds_t(random.bounded(longest + 1)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        const QByteArray where = "seed " + QByteArray::number(seed) + " kill " + QByteArray::number(kills);
        const QByteArray stored = fileBytes("personal.txt");
        const bool copied = oldCopiesIn(".") == QStringList{".dovetide-old-personal.txt"};
        if (!WIFSIGNALED(status)) {
            ++finished;
        } else {
            ++kills;
            if (copied) ++copyLeft; // the kill came between keeping the copy and dropping it
            if (stored != oldBytes && stored != newBytes) ++mixed;
            if (!copied && stored == oldBytes) ++beforeCopy;
        }
        QVERIFY2(stored == oldBytes || stored == newBytes || copied, where); // else nothing could mend it
        QCOMPARE(inChild([] { removeLeftoverTemporaries(); }, user), QStringLiteral("<no error>"));
        const QByteArray mended = fileBytes("personal.txt");
        QVERIFY2(mended == oldBytes || mended == newBytes, where);
        if (linked) QVERIFY2(fileBytes("other.txt") == mended, where);
        const struct stat after = statOf("personal.txt");
        QVERIFY2(after.st_ino == first.st_ino && after.st_nlink == first.st_nlink, where);
        QVERIFY2(after.st_uid == first.st_uid && after.st_gid == first.st_gid && after.st_mode == first.st_mode, where);
        // As the journal knew it; only the owner may set a file's time.
        if (mended == oldBytes && linked) QVERIFY2(modifiedOf(after) == oldModified, where);
        QVERIFY2(entriesIn(".") == files, where);
    }
    qInfo("a whole rewrite took %lld us; %d kills: %d before the copy was kept, %d with the copy left, %d of "
          "them with a mixed file; %d writes finished first",
          whole, kills, beforeCopy, copyLeft, mixed, finished);
    QVERIFY2(mixed > 0, "no kill came while the file was being rewritten");
#else
    QSKIP("needs fork, SIGKILL and POSIX owners");
#endif
}

void TestStore::sizeLimitKeepsOldFile_data()
{
    // Below, at and above the file layer's buffer and the store's own pieces.
    QTest::addColumn<qint64>("limit");
    for (qint64 limit : {0, 1, 4096, 16383, 16384, 16385, 65536, 262144, 300000})
        QTest::addRow("%lld bytes", limit) << limit;
}

void TestStore::sizeLimitKeepsOldFile()
{
#ifdef Q_OS_UNIX
    QFETCH(qint64, limit);
    // Linked files are rewritten in place, and the old text put back when that fails.
    const QByteArray old = QByteArray("old diary\r\n").repeated(500);
    for (qsizetype bytes : {0, 10, 3300, 6800, 16383, 16384, 16385, 40000, 300000, 1 << 20}) {
        for (int variant = 0; variant < 4; ++variant) {
            const bool list = variant & 1;
            const bool linked = variant & 2;
            if (list && bytes < 2) continue;
            const QByteArray where =
                (list ? "list of " : "memo of ") + QByteArray::number(bytes) + " bytes" + (linked ? ", linked" : "");
            QDir().remove("other.txt");
            putFile("personal.txt", old);
            if (linked) QCOMPARE(::link("personal.txt", "other.txt"), 0);
            const qint64 modified = modifiedOf(statOf("personal.txt"));
            QString error;
            {
                const FileSizeLimit limited(rlim_t(limit), true);
                error = errorOf([&] {
                    if (list)
                        writeListFile("personal.txt", {QString(bytes - 2, QLatin1Char('l'))});
                    else
                        writeMemoFile("personal.txt", QString(bytes, QLatin1Char('n')));
                });
            }
            if (bytes > limit) {
                QVERIFY2(error == QStringLiteral("Stream write error"), where + ": " + error.toUtf8());
                QVERIFY2(fileBytes("personal.txt") == old, where);
                // The very version a journal of the run builds on.
                QVERIFY2(modifiedOf(statOf("personal.txt")) == modified, where);
            } else {
                QVERIFY2(error == QStringLiteral("<no error>"), where + ": " + error.toUtf8());
                QVERIFY2(fileBytes("personal.txt").size() == bytes, where);
            }
            if (linked) QVERIFY2(fileBytes("other.txt") == fileBytes("personal.txt"), where);
            removeRetiredFiles();
            QVERIFY2(QDir().entryList(QDir::Files | QDir::Hidden) ==
                         (linked ? QStringList{"other.txt", "personal.txt"} : QStringList{"personal.txt"}),
                     where);
        }
    }
#else
    QSKIP("needs a file size limit");
#endif
}

void TestStore::sizeLimitDoesNotEndTheProgram()
{
#ifdef Q_OS_UNIX
    putFile("personal.txt", "old diary");
    const QString said = inChild([] {
        std::signal(SIGXFSZ, SIG_DFL); // as the program starts
        const FileSizeLimit limited(4096, false);
        writeMemoFile("personal.txt", QString(6800, QLatin1Char('n')));
    });
    QCOMPARE(said, QStringLiteral("Stream write error"));
    QCOMPARE(fileBytes("personal.txt"), QByteArray("old diary"));
#else
    QSKIP("needs a file size limit");
#endif
}

void TestStore::fullDiskKeepsOldFile_data()
{
    QTest::addColumn<int>("oldBytes");
    QTest::addColumn<int>("newBytes");
    QTest::addColumn<int>("freeBytes");
    QTest::addColumn<bool>("linked");
    for (bool linked : {false, true}) {
        const char *how = linked ? ", linked" : "";
        QTest::addRow("small file, disk full%s", how) << 10 << 10 << 0 << linked;
        QTest::addRow("grows past the free space%s", how) << 3300 << 5000 << 4096 << linked;
        QTest::addRow("past the buffer%s", how) << 8000 << 40000 << 16384 << linked;
        QTest::addRow("fits%s", how) << 3300 << 5000 << 16384 << linked;
    }
}

void TestStore::fullDiskKeepsOldFile()
{
#ifdef Q_OS_LINUX
    QFETCH(int, oldBytes);
    QFETCH(int, newBytes);
    QFETCH(int, freeBytes);
    QFETCH(bool, linked);
    QVERIFY(QDir().mkdir("disk"));
    const SmallDisk disk(QFile::encodeName(dir_->filePath("disk")), "size=64k");
    if (!disk.mounted()) QSKIP("cannot mount a tmpfs here");
    QVERIFY(QDir::setCurrent("disk"));
    const QByteArray old(oldBytes, 'o');
    putFile("personal.txt", old);
    if (linked) QCOMPARE(::link("personal.txt", "other.txt"), 0);
    putFile("filler", QByteArray(SmallDisk::freeBytes(".") - freeBytes, 'f'));
    QCOMPARE(SmallDisk::freeBytes("."), freeBytes);
    // Rewritten in place, the file needs room only for what it grows by.
    const bool fits =
        linked ? ((newBytes + 4095) / 4096 - (oldBytes + 4095) / 4096) * 4096 <= freeBytes : newBytes <= freeBytes;
    const QString error = errorOf([&] { writeMemoFile("personal.txt", QString(newBytes, QLatin1Char('n'))); });
    QCOMPARE(error, fits ? QStringLiteral("<no error>") : QStringLiteral("Stream write error"));
    QCOMPARE(fileBytes("personal.txt"), fits ? QByteArray(newBytes, 'n') : old);
    if (linked) QCOMPARE(fileBytes("other.txt"), fileBytes("personal.txt"));
    removeRetiredFiles();
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden),
             (linked ? QStringList{"filler", "other.txt", "personal.txt"} : QStringList{"filler", "personal.txt"}));
    QVERIFY(QDir::setCurrent(dir_->path()));
#else
    QSKIP("needs a tmpfs");
#endif
}

void TestStore::namesMatchIgnoringCase()
{
    QCOMPARE(storePath("Jotter.txt"), QStringLiteral("Jotter.txt"));
    QVERIFY(!storeFileExists("Jotter.txt"));
    putFile("Jotter.txt", "jot");
    QCOMPARE(storePath("jotter.txt"), QStringLiteral("Jotter.txt"));
    QVERIFY(storeFileExists("JOTTER.TXT"));
    writeMemoFile("jotter.txt", "printed");
    QCOMPARE(QDir().entryList(QDir::Files), QStringList{"Jotter.txt"});
    QCOMPARE(readMemoFile("JOTTER.txt"), QStringLiteral("printed"));
    putFile("jotter.txt", "other");
    QCOMPARE(storePath("jotter.txt"), QStringLiteral("jotter.txt")); // the exact name first
    QCOMPARE(storePath("Jotter.txt"), QStringLiteral("Jotter.txt"));
}

void TestStore::settingsLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("line");
    const QString five = "-2147483643\n-2147483640\n5/3/2010\nReminder Message\n10";
    QTest::newRow("five, first") << five << 1 << "-2147483643";
    QTest::newRow("five, last") << five << 5 << "10";
    QTest::newRow("five with break, last") << five + "\n" << 5 << "10";
    QTest::newRow("beyond the text") << five + "\n" << 6 << "";
    QTest::newRow("two lines, line 5") << "1\n2" << 5 << "";
    QTest::newRow("empty text") << "" << 1 << "";
    QTest::newRow("single break") << "\n" << 1 << "";
    QTest::newRow("empty line kept") << "a\n\nc" << 3 << "c";
    QTest::newRow("line 0") << "a" << 0 << "";
}

void TestStore::settingsLine()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, line);
    QCOMPARE(::settingsLine(text, n), line);
}

void TestStore::withSettingsLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("result");
    QTest::newRow("replace") << "a\nb\nc\n" << 2 << "a\nx\nc\n";
    QTest::newRow("replace last, no break") << "a\nb" << 2 << "a\nx";
    QTest::newRow("pad, with break") << "a\nb\n" << 5 << "a\nb\n\n\nx\n";
    QTest::newRow("pad, no break") << "a\nb" << 4 << "a\nb\n\nx";
    QTest::newRow("layout's single break") << "\n" << 1 << "x\n";
    QTest::newRow("empty text") << "" << 2 << "\nx\n";
    QTest::newRow("lines after the fifth kept") << "1\n2\n3\n4\n5\n6\n7\n" << 5 << "1\n2\n3\n4\nx\n6\n7\n";
}

void TestStore::withSettingsLine()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, result);
    QCOMPARE(::withSettingsLine(text, n, "x"), result);
    QCOMPARE(::settingsLine(result, n), QStringLiteral("x"));
}

void TestStore::ledger()
{
    StoreLedger ledger;
    const QList<StoreFile> files{StoreFile::Jotter,   StoreFile::Phrase,   StoreFile::Times,
                                 StoreFile::Personal, StoreFile::Business, StoreFile::Conf};
    const QStringList names{"Jotter.txt", "phrase.txt", "times.txt", "personal.txt", "business.txt", "conf.txt"};
    for (qsizetype i = 0; i < files.size(); ++i) {
        QCOMPARE(storeFileName(files[i]), names[i]);
        QVERIFY(!ledger.wasRead(files[i]));
        QVERIFY(ledger.mayWrite(files[i])); // nothing on disk to lose
    }
    putFile("jotter.txt", "stored");
    putFile("personal.txt", "stored");
    QVERIFY(!ledger.mayWrite(StoreFile::Jotter));
    QVERIFY(!ledger.mayWrite(StoreFile::Personal));
    ledger.markRead(StoreFile::Personal);
    QVERIFY(ledger.mayWrite(StoreFile::Personal));
    QVERIFY(!ledger.mayWrite(StoreFile::Jotter));
    QVERIFY(ledger.mayWrite(StoreFile::Business));

    for (int line = 0; line <= 6; ++line)
        QVERIFY(!ledger.lineReached(line));
    ledger.markLineReached(2);
    ledger.markLineReached(9);
    for (int line = 0; line <= 6; ++line)
        QCOMPARE(ledger.lineReached(line), line == 2);
}

void TestStore::oneDiaryPerFolder()
{
    {
        const StoreLock first;
        QVERIFY(!first.heldElsewhere());
        QVERIFY(QFileInfo::exists(StoreLock::fileName()));
        const StoreLock second;
        QVERIFY(second.heldElsewhere());
        QCOMPARE(second.heldMessage(),
                 QStringLiteral("The diary in this folder is already open. This copy ends without reading or "
                                "writing it."));
        QVERIFY(QDir().mkpath(dir_->path() + "/other"));
        QVERIFY(QDir::setCurrent(dir_->path() + "/other"));
        const StoreLock elsewhere; // another folder is another diary
        QVERIFY(!elsewhere.heldElsewhere());
        QVERIFY(QDir::setCurrent(dir_->path()));
    }
    QVERIFY(!QFileInfo::exists(StoreLock::fileName()));
    {
        // A lock file taken away while the diary runs is made again.
        StoreLock first;
        QVERIFY(QFile::remove(StoreLock::fileName()));
        first.keep();
        QVERIFY(StoreLock().heldElsewhere());
    }
#ifdef Q_OS_UNIX
    {
        // Before that, a second diary meets the first one's journal in use, and keeps off it.
        Journal journal;
        journal.recordEdit(StoreFile::Jotter, 0, 0, "typed");
        QVERIFY(journal.sync());
        QVERIFY(StoreLock().heldElsewhere());
        journal.remove();
        QVERIFY(!StoreLock().heldElsewhere());
    }
#endif
    const StoreLock afterwards;
    QVERIFY(!afterwards.heldElsewhere());
}

void TestStore::lockFromAnotherComputerIsNotJudged()
{
    // A shared folder: whether that process still runs cannot be told from here.
    putFile(StoreLock::fileName(), "1\ndovetide\nelsewhere\n");
    const StoreLock lock;
    QVERIFY(lock.heldElsewhere());
    QCOMPARE(lock.heldMessage(), QStringLiteral("The diary in this folder is already open on elsewhere. This copy ends "
                                                "without reading or writing it. If it is not running there, delete "
                                                "the file .dovetide.lock in this folder and start the diary again."));
}

void TestStore::lockOfAnEndedRunIsTakenOver()
{
    QProcess ended;
    ended.start("sleep", {"0.1"});
    QVERIFY(ended.waitForStarted());
    const QByteArray pid = QByteArray::number(ended.processId());
    QVERIFY(ended.waitForFinished());
    // As a run that was killed leaves it: its process id, its name, no host (this one).
    putFile(StoreLock::fileName(), pid + "\ndovetide\n\n");
    const StoreLock lock;
    QVERIFY(!lock.heldElsewhere());
    QCOMPARE(fileBytes(StoreLock::fileName()).split('\n').first(),
             QByteArray::number(QCoreApplication::applicationPid()));
}

void TestStore::readOnlyFolderKeepsItsLockInTheUsersFolder()
{
#ifdef Q_OS_UNIX
    QProcess ended;
    ended.start("sleep", {"0.1"});
    QVERIFY(ended.waitForStarted());
    const QByteArray endedPid = QByteArray::number(ended.processId());
    QVERIFY(ended.waitForFinished());
    QVERIFY(QDir().mkdir("data"));
    QVERIFY(setOwnerAndMode("data", testUser(), 0755));
    QVERIFY(QDir().mkdir("store"));
    // Left by a run that ended while the folder still took files; nothing can remove it now.
    putFile("store/" + StoreLock::fileName(), endedPid + "\ndovetide\n\n");
    QVERIFY(setOwnerAndMode("store", 0, 0555));
    QVERIFY(QDir::setCurrent("store"));
    const QByteArray data = QFile::encodeName(dir_->path() + "/data");
    const auto fail = [](const QString &what) { throw DiaryError(what); };
    const auto runs = [&] {
        qputenv("XDG_DATA_HOME", data);
        const StorePlaces places = StorePlaces::ofWorkingDirectory();
        if (places.storeTakesNewFiles() || !places.fallbackIsNew()) fail("the folder was taken for a writable one");
        if (!places.fallbackFolder().startsWith(QString::fromLocal8Bit(data) + "/dovetide/stores/"))
            fail("the user's folder is " + places.fallbackFolder());
        const StoreLock first(places);
        if (first.heldElsewhere()) fail("the lock an ended run left refused the diary");
        if (!QFileInfo::exists(places.fallbackFolder() + "/" + StoreLock::fileName())) fail("no lock taken");
        const StoreLock second(places);
        if (!second.heldElsewhere()) fail("a second copy was let in");
        if (StorePlaces::ofWorkingDirectory().fallbackIsNew()) fail("the user's folder was new again");
    };
    QCOMPARE(asTestUser(runs), QStringLiteral("<no error>"));
    // A running diary that may write into the folder keeps its lock there, and is respected.
    putFile(StoreLock::fileName(), QByteArray::number(QCoreApplication::applicationPid()) + "\ndovetide\n\n");
    QCOMPARE(asTestUser([&] {
                 qputenv("XDG_DATA_HOME", data);
                 if (!StoreLock(StorePlaces::ofWorkingDirectory()).heldElsewhere())
                     fail("the running diary's lock was passed over");
             }),
             QStringLiteral("<no error>"));
    // One taken before the computer last started, whose number now belongs to a live process, is passed over.
    putFile(StoreLock::fileName(), QByteArray::number(QCoreApplication::applicationPid()) +
                                       "\ndovetide\n\n\n00000000-0000-0000-0000-000000000000\n");
    QCOMPARE(asTestUser([&] {
                 qputenv("XDG_DATA_HOME", data);
                 if (StoreLock(StorePlaces::ofWorkingDirectory()).heldElsewhere())
                     fail("a lock from before the computer started refused the diary");
             }),
             QStringLiteral("<no error>"));
    QVERIFY(setOwnerAndMode(".", 0, 0755));
#else
    QSKIP("needs POSIX permissions and fork");
#endif
}

QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
