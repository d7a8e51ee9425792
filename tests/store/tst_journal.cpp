// The recovery journal's records and file, the day's backups and the keeper of store writes.

#include "base/diary_error.h"
#include "store/daily_backup.h"
#include "store/file_growth.h"
#include "store/file_identity.h"
#include "store/journal.h"
#include "store/journal_replay.h"
#include "store/store_keeper.h"
#include "store/text_files.h"

#ifdef Q_OS_UNIX
#include "fault_injection.h"
#endif

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

QByteArray fileBytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void putFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

JournalBase baseFor(StoreFile file, qint64 length = 0)
{
    return {file, true, {true, 10, 123456789, 42}, length};
}

// A journal of one of each record, as the file holds it.
QByteArray sampleJournal()
{
    QByteArray bytes = journalHeader();
    appendRecord(bytes, baseFor(StoreFile::Personal, 5));
    appendRecord(bytes, JournalEdit{StoreFile::Personal, 5, 0, QStringLiteral("\nDear diary, \u20ac")});
    appendRecord(bytes, JournalLines{StoreFile::Phrase, {"one", "", "three"}});
    appendRecord(bytes, JournalEdit{StoreFile::Personal, 2, 3, QString()});
    return bytes;
}

// The text with the edits made one by one the plain way: the oracle for the piece table.
QString plainlyEdited(QString text, const QList<JournalEdit> &edits)
{
    for (const JournalEdit &edit : edits)
        text.replace(edit.position, edit.removed, edit.added);
    return text;
}

} // namespace

class TestJournal : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void recordsComeBackAsWritten();
    void recordCutAnywhereKeepsTheOnesBefore();
    void garbledRecordEndsTheWholePart();
    void searchPastDamageStaysNearTheFileSize();
    void notAJournal_data();
    void notAJournal();
    void segmentsStartAtTheLastBase();
    void announcedVersionIsASecondBase();
    void editsApplyAsReplacements();
    void editsThatDoNotFitAreRefused_data();
    void editsThatDoNotFitAreRefused();

    void journalHoldsTheChangesInOrder();
    void typingIsGatheredIntoFewRecords();
    void printedFileStartsAFreshSegment();
    void noChangeMakesNoFile();
    void firstChangeMakesTheFileAtOnce();
    void removedJournalStartsAgainOnTheNextChange();
    void journalRemovedFromOutsideIsWrittenAgain();
    void journalNotMadeAtFirstIsMadeLater_data();
    void journalNotMadeAtFirstIsMadeLater();
    void resumeCutsTheDamagedEnd();
    void sizeLimitFailsTheWriteOnly();
    void refusedRecordsAreWrittenOnceThereIsRoom();

    void firstWriteOfTheDayKeepsThePreviousVersion();
    void renamedFileIsKeptByALink();
    void backupLinkLeftByAKillStillLetsTheFileBeRenamed();
    void backupIsACopyWhereNoLinkCanServe_data();
    void backupIsACopyWhereNoLinkCanServe();
    void backupsOlderThanAWeekGo();
    void backupThatCannotBeMadeDoesNotStopTheWrite();
    void backupCopyPastASizeLimitFails();
    void outsideVersionIsKeptBeside();
    void failedWriteKeepsAChangedText();
    void printedAndUnchangedTakesTheOutsideVersion();
    void twoNamesForOneFileKeepBothTexts();
    void killedGrowthComesBackWhole();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString home_;
};

void TestJournal::init()
{
    home_ = QDir::currentPath();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(dir_->path()));
}

void TestJournal::cleanup()
{
    QDir::setCurrent(home_);
    dir_.reset();
}

void TestJournal::recordsComeBackAsWritten()
{
    const ParsedJournal parsed = parseJournal(sampleJournal());
    QVERIFY(parsed.ours);
    QVERIFY(!parsed.cut);
    QCOMPARE(parsed.records.size(), 4);
    const auto &base = std::get<JournalBase>(parsed.records[0]);
    QCOMPARE(int(base.file), int(StoreFile::Personal));
    QVERIFY(base.identity == baseFor(StoreFile::Personal).identity);
    QCOMPARE(base.length, 5);
    const auto &edit = std::get<JournalEdit>(parsed.records[1]);
    QCOMPARE(edit.position, 5);
    QCOMPARE(edit.added, QStringLiteral("\nDear diary, \u20ac"));
    QCOMPARE(std::get<JournalLines>(parsed.records[2]).lines, QStringList({"one", "", "three"}));
    QCOMPARE(std::get<JournalEdit>(parsed.records[3]).removed, 3);
    QCOMPARE(parsed.wholeEnd, sampleJournal().size());
}

void TestJournal::recordCutAnywhereKeepsTheOnesBefore()
{
    const QByteArray whole = sampleJournal();
    QByteArray three = journalHeader();
    const QList<JournalRecord> records = parseJournal(whole).records;
    for (int i = 0; i < 3; ++i)
        appendRecord(three, records[i]);
    for (qsizetype end = three.size(); end < whole.size(); ++end) {
        const ParsedJournal parsed = parseJournal(whole.first(end));
        QCOMPARE(parsed.records.size(), 3);
        QCOMPARE(parsed.wholeEnd, three.size());
        QCOMPARE(parsed.cut, end > three.size());
        QVERIFY(parsed.pastDamage.isEmpty()); // a cut is no damage
    }
}

void TestJournal::garbledRecordEndsTheWholePart()
{
    const QByteArray whole = sampleJournal();
    const QList<JournalRecord> records = parseJournal(whole).records;
    QByteArray one = journalHeader();
    appendRecord(one, records[0]);
    QByteArray two = one;
    appendRecord(two, records[1]);
    // Every byte of the second record, its length and checksum included, is caught.
    for (qsizetype at = one.size(); at < two.size(); ++at) {
        QByteArray garbled = whole;
        garbled[at] = char(garbled[at] ^ 0x20);
        const ParsedJournal parsed = parseJournal(garbled);
        QCOMPARE(parsed.records.size(), 1);
        QVERIFY(parsed.cut);
        // The whole records behind the damage are still found.
        QCOMPARE(parsed.pastDamage.size(), 2);
        QCOMPARE(std::get<JournalEdit>(parsed.pastDamage[1]).removed, 3);
    }
}

// Bytes past the damage that give, at every byte, a length reaching far on would have the search take a
// checksum over most of the file at each of them: 4 MB of them would take hours. It stops, and what it
// leaves counts as damage, so the journal is kept aside whole.
void TestJournal::searchPastDamageStaysNearTheFileSize()
{
    QByteArray journal = journalHeader();
    appendRecord(journal, parseJournal(sampleJournal()).records[0]);
    const qsizetype whole = journal.size();
    journal += 'x';
    QByteArray farReaching;
    for (int i = 0; i < 1 << 20; ++i)
        farReaching.append("\x00\x00\x08\x00", 4); // 512 KiB on at each byte
    journal += farReaching;
    const ParsedJournal parsed = parseJournal(journal);
    QCOMPARE(parsed.records.size(), 1);
    QCOMPARE(parsed.wholeEnd, whole);
    QVERIFY(parsed.cut);
    QVERIFY(parsed.damageLeftUnread);
    // A damaged journal the search reads to its end leaves nothing unread.
    QByteArray garbled = sampleJournal();
    garbled[whole + 2] = char(garbled[whole + 2] ^ 0x20);
    QVERIFY(!parseJournal(garbled).damageLeftUnread);
}

void TestJournal::notAJournal_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("blank");
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("cut in its header") << journalHeader().first(3) << true;
    QTest::newRow("some other file") << QByteArray("Dear diary, today") << false;
}

void TestJournal::notAJournal()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, blank);
    const ParsedJournal parsed = parseJournal(bytes);
    QVERIFY(!parsed.ours);
    QCOMPARE(parsed.blank, blank);
    QVERIFY(parsed.records.isEmpty());
}

void TestJournal::segmentsStartAtTheLastBase()
{
    QList<JournalRecord> records = parseJournal(sampleJournal()).records;
    records.append(baseFor(StoreFile::Phrase, 3));
    records.append(JournalEdit{StoreFile::Jotter, 0, 0, "x"}); // no base before it
    const auto segments = segmentsOf(records);
    const JournalSegment &personal = segments[std::size_t(StoreFile::Personal)];
    QCOMPARE(personal.edits.size(), 2);
    QVERIFY(!personal.lines);
    const JournalSegment &phrase = segments[std::size_t(StoreFile::Phrase)];
    QVERIFY(phrase.base);
    QVERIFY(!phrase.holdsChanges()); // the list before the base is in the file already
    QVERIFY(!segments[std::size_t(StoreFile::Jotter)].base);
}

void TestJournal::announcedVersionIsASecondBase()
{
    const FileIdentity next{true, 11, 987654321, 43};
    QByteArray bytes = journalHeader();
    appendRecord(bytes, baseFor(StoreFile::Personal, 5));
    appendRecord(bytes, JournalEdit{StoreFile::Personal, 5, 0, "a"});
    appendRecord(bytes, JournalLines{StoreFile::Phrase, {"one"}});
    appendRecord(bytes, JournalNext{StoreFile::Personal, next, 6, {}});
    appendRecord(bytes, JournalNext{StoreFile::Phrase, next, 1, {}});
    appendRecord(bytes, JournalNext{StoreFile::Jotter, next, 3, QByteArray("\r\n\0x", 4)});
    appendRecord(bytes, JournalEdit{StoreFile::Personal, 6, 0, "b"});
    const ParsedJournal parsed = parseJournal(bytes);
    QVERIFY(!parsed.cut);
    QCOMPARE(parsed.records.size(), 7);
    const auto &announced = std::get<JournalNext>(parsed.records[3]);
    QVERIFY(announced.identity == next);
    QCOMPARE(announced.length, 6);
    QVERIFY(announced.appended.isEmpty());
    // A growth in place carries its bytes, NUL and line breaks as they are.
    QCOMPARE(std::get<JournalNext>(parsed.records[5]).appended, QByteArray("\r\n\0x", 4));

    auto segments = segmentsOf(parsed.records);
    const JournalSegment &personal = segments[std::size_t(StoreFile::Personal)];
    QCOMPARE(personal.edits.size(), 2); // onto the old version: everything
    const JournalSegment onNext = personal.afterNext();
    QVERIFY(onNext.base && onNext.base->identity == next && onNext.base->read);
    QCOMPARE(onNext.base->length, 6);
    QCOMPARE(onNext.edits.size(), 1); // onto the new one: only what came after it
    QCOMPARE(onNext.edits[0].added, QString("b"));
    QVERIFY(!segments[std::size_t(StoreFile::Phrase)].afterNext().holdsChanges());
    QVERIFY(personal.nextAppended.isEmpty());
    QCOMPARE(segments[std::size_t(StoreFile::Jotter)].nextAppended, QByteArray("\r\n\0x", 4));
    // A base after it is where the file is now: the announcement is past.
    QList<JournalRecord> records = parsed.records;
    records.append(baseFor(StoreFile::Personal, 7));
    segments = segmentsOf(records);
    QVERIFY(!segments[std::size_t(StoreFile::Personal)].next);
}

void TestJournal::editsApplyAsReplacements()
{
    // Random edits, mostly near the last one as typing is, some anywhere.
    QRandomGenerator random(7);
    QString text = QStringLiteral("persmemo\nline two\n");
    for (int run = 0; run < 20; ++run) {
        QList<JournalEdit> edits;
        qsizetype length = text.size();
        qsizetype at = length;
        for (int i = 0; i < 200; ++i) {
            if (random.bounded(10) == 0) at = random.bounded(length + 1);
            at = qBound<qsizetype>(0, at + random.bounded(-2, 3), length);
            const qsizetype removed = random.bounded(qMin<qsizetype>(3, length - at) + 1);
            const QString added = QString(random.bounded(4), QChar(u'a' + random.bounded(26)));
            edits.append({StoreFile::Personal, at, removed, added});
            length += added.size() - removed;
            at += added.size();
        }
        const std::optional<QString> edited = applyEdits(text, edits);
        QVERIFY(edited);
        QCOMPARE(*edited, plainlyEdited(text, edits));
        text = *edited;
    }
}

void TestJournal::editsThatDoNotFitAreRefused_data()
{
    QTest::addColumn<qint64>("position");
    QTest::addColumn<qint64>("removed");
    QTest::newRow("behind the end") << qint64(6) << qint64(0);
    QTest::newRow("removes past the end") << qint64(3) << qint64(3);
    QTest::newRow("before the start") << qint64(-1) << qint64(0);
    QTest::newRow("negative removal") << qint64(1) << qint64(-1);
}

void TestJournal::editsThatDoNotFitAreRefused()
{
    QFETCH(qint64, position);
    QFETCH(qint64, removed);
    // The first edit fits and makes the text 5 long; the second is the one tried.
    const QList<JournalEdit> edits = {{StoreFile::Jotter, 0, 1, "ab"}, {StoreFile::Jotter, position, removed, "x"}};
    QVERIFY(!applyEdits("abcd", edits));
}

void TestJournal::journalHoldsTheChangesInOrder()
{
    QStringList phrases = {"a"};
    {
        Journal journal;
        journal.begin({baseFor(StoreFile::Personal, 4), baseFor(StoreFile::Phrase, 1)});
        journal.watchLines(StoreFile::Phrase, [&phrases] { return phrases; });
        journal.recordEdit(StoreFile::Personal, 4, 0, "x");
        journal.recordEdit(StoreFile::Business, 0, 7, "bus");
        phrases.append("b");
        journal.linesChanged(StoreFile::Phrase);
        phrases.append("c");
        journal.linesChanged(StoreFile::Phrase);
        journal.recordEdit(StoreFile::Personal, 0, 1, QString());
        journal.sync();
        QVERIFY(journal.changedSinceStored(StoreFile::Personal));
        QVERIFY(!journal.changedSinceStored(StoreFile::Jotter));
    } // ends as a killed run's would: the file stays
    std::optional<LeftJournal> left = readLeftJournal(QLatin1String(kJournalName));
    QVERIFY(left);
    QVERIFY(!left->parsed.cut);
    QCOMPARE(applyEdits("memo", (*left)[StoreFile::Personal].edits), QString("emox"));
    QCOMPARE(applyEdits("busmemo", (*left)[StoreFile::Business].edits), QString("bus"));
    QCOMPARE((*left)[StoreFile::Phrase].lines, QStringList({"a", "b", "c"}));
    QVERIFY((*left)[StoreFile::Personal].base->identity == baseFor(StoreFile::Personal).identity);
}

void TestJournal::typingIsGatheredIntoFewRecords()
{
    Journal journal;
    journal.begin({baseFor(StoreFile::Jotter)});
    QString typed;
    for (int i = 0; i < 1000; ++i) {
        journal.recordEdit(StoreFile::Jotter, typed.size(), 0, QString(QChar(u'a' + i % 26)));
        typed += QChar(u'a' + i % 26);
        if (i % 10 == 9) { // a typing mistake, taken back
            journal.recordEdit(StoreFile::Jotter, typed.size() - 1, 1, QString());
            typed.chop(1);
        }
    }
    journal.sync();
    const std::optional<LeftJournal> left = readLeftJournal(QLatin1String(kJournalName));
    QCOMPARE(left->parsed.records.size(), 6 + 2); // the six bases, the first key (which made the file), one edit
    QCOMPARE(applyEdits(QString(), left->segments[std::size_t(StoreFile::Jotter)].edits), typed);
}

void TestJournal::printedFileStartsAFreshSegment()
{
    Journal journal;
    journal.begin({baseFor(StoreFile::Personal, 4)});
    journal.recordEdit(StoreFile::Personal, 4, 0, "before");
    QVERIFY(journal.changedSinceStored(StoreFile::Personal));
    JournalBase printed = baseFor(StoreFile::Personal, 10);
    printed.identity.size = 99;
    journal.stored(printed);
    QVERIFY(!journal.changedSinceStored(StoreFile::Personal));
    journal.recordEdit(StoreFile::Personal, 10, 0, "after");
    journal.sync();
    const JournalSegment segment = (*readLeftJournal(QLatin1String(kJournalName)))[StoreFile::Personal];
    QCOMPARE(segment.base->identity.size, 99);
    QCOMPARE(applyEdits("memobefore", segment.edits), QString("memobeforeafter"));
}

void TestJournal::noChangeMakesNoFile()
{
    {
        Journal journal;
        journal.begin({baseFor(StoreFile::Personal)});
        journal.stored(baseFor(StoreFile::Personal)); // a Print with nothing typed
        journal.sync();
    }
    QVERIFY(!QFile::exists(QLatin1String(kJournalName)));
}

// A run killed before the journal's first second is up still has its first change back.
void TestJournal::firstChangeMakesTheFileAtOnce()
{
    {
        Journal journal;
        journal.begin({baseFor(StoreFile::Personal, 4)});
        journal.recordEdit(StoreFile::Personal, 4, 0, "x");
    } // gone without a flush or a sync
    const std::optional<LeftJournal> left = readLeftJournal(QLatin1String(kJournalName));
    QVERIFY(left);
    QCOMPARE(applyEdits("memo", (*left)[StoreFile::Personal].edits), QString("memox"));
}

// Past a file-size limit the journal's write fails; the signal the system sends must not end the diary.
void TestJournal::sizeLimitFailsTheWriteOnly()
{
#ifdef Q_OS_UNIX
    {
        const FileSizeLimit limited(4096, false);
        Journal journal;
        journal.begin({baseFor(StoreFile::Personal)});
        journal.recordEdit(StoreFile::Personal, 0, 0, QString(20000, QLatin1Char('p')));
        journal.sync();
    }
    QVERIFY(QFileInfo(QLatin1String(kJournalName)).size() <= 4096);
#else
    QSKIP("needs a file size limit");
#endif
}

// The disk refuses a long paste (here a size limit, as a full disk would): the journal keeps only whole
// records meanwhile, and once there is room again the next write puts the paste and all after it there.
void TestJournal::refusedRecordsAreWrittenOnceThereIsRoom()
{
#ifdef Q_OS_UNIX
    Journal journal;
    QList<bool> told; // what the user would be warned of
    journal.watchWhole([&told](bool whole) { told.append(whole); });
    journal.begin({baseFor(StoreFile::Personal, 3)});
    journal.recordEdit(StoreFile::Personal, 3, 0, "typed");
    QVERIFY(journal.sync());
    const QString paste(20000, QLatin1Char('p'));
    {
        const FileSizeLimit limited(4096, true);
        journal.recordEdit(StoreFile::Personal, 8, 0, paste);
        QVERIFY(!journal.sync());
        QTRY_COMPARE(told, QList<bool>({false}));
        // What a start would find now: the records before the paste, none of it cut.
        const JournalSegment meanwhile = (*readLeftJournal(QLatin1String(kJournalName)))[StoreFile::Personal];
        QCOMPARE(applyEdits("abc", meanwhile.edits), QString("abctyped"));
    }
    // Room again: the end's sync writes it, with nothing new to go with it.
    QVERIFY(journal.sync());
    QCOMPARE(applyEdits("abc", (*readLeftJournal(QLatin1String(kJournalName)))[StoreFile::Personal].edits),
             "abctyped" + paste);
    journal.recordEdit(StoreFile::Personal, 8 + paste.size(), 0, "after");
    QVERIFY(journal.sync());
    const JournalSegment segment = (*readLeftJournal(QLatin1String(kJournalName)))[StoreFile::Personal];
    QCOMPARE(applyEdits("abc", segment.edits), "abctyped" + paste + "after");
    QTRY_COMPARE(told, QList<bool>({false, true}));
    journal.remove(); // nothing is owed then
    QTest::qWait(20);
    QCOMPARE(told, QList<bool>({false, true}));
#else
    QSKIP("needs a file size limit");
#endif
}

void TestJournal::removedJournalStartsAgainOnTheNextChange()
{
    Journal journal;
    journal.begin({baseFor(StoreFile::Jotter, 3)});
    journal.recordEdit(StoreFile::Jotter, 0, 0, "old");
    journal.sync();
    JournalBase written = baseFor(StoreFile::Jotter, 6);
    written.identity.size = 6;
    journal.stored(written);
    journal.remove();
    QVERIFY(!QFile::exists(QLatin1String(kJournalName)));
    journal.recordEdit(StoreFile::Jotter, 6, 0, "new");
    journal.sync();
    const JournalSegment segment = (*readLeftJournal(QLatin1String(kJournalName)))[StoreFile::Jotter];
    QCOMPARE(segment.base->identity.size, 6); // built on the version written, not the first
    QCOMPARE(applyEdits("oldabc", segment.edits), QString("oldabcnew"));
}

// A tool that cleans hidden files takes the journal's name while the diary runs: the next write puts it
// all back under the name, so a crash after it still has everything.
void TestJournal::journalRemovedFromOutsideIsWrittenAgain()
{
#ifdef Q_OS_UNIX
    Journal journal;
    journal.begin({baseFor(StoreFile::Jotter, 3)});
    journal.recordEdit(StoreFile::Jotter, 3, 0, "before");
    QVERIFY(journal.sync());
    qsizetype at = 9;
    for (const QString typed : {" after", " again"}) { // the file written again can go too
        QVERIFY(QFile::remove(QLatin1String(kJournalName)));
        journal.recordEdit(StoreFile::Jotter, at, 0, typed);
        at += typed.size();
        QVERIFY(journal.sync());
    }
    const auto holds = [] {
        const std::optional<LeftJournal> left = readLeftJournal(QLatin1String(kJournalName));
        return left ? applyEdits("abc", (*left)[StoreFile::Jotter].edits) : QString("<none>");
    };
    QCOMPARE(holds(), QString("abcbefore after again"));
    // Taken away while the disk is full: no part of it passes for all of it, and once there is room the
    // next sync, with nothing new, puts it all back.
    {
        QVERIFY(QFile::remove(QLatin1String(kJournalName)));
        const FileSizeLimit limited(64, true);
        journal.recordEdit(StoreFile::Jotter, at, 0, " full");
        at += 5;
        QVERIFY(!journal.sync());
        QVERIFY(!QFile::exists(QLatin1String(kJournalName)));
    }
    QVERIFY(journal.sync());
    QCOMPARE(holds(), QString("abcbefore after again full"));
    // Nor is another diary's journal: a second one in the folder keeps nothing, and cuts nothing short.
    {
        Journal second;
        second.recordEdit(StoreFile::Personal, 0, 0, "the other's");
        QVERIFY(!second.sync());
        QCOMPARE(holds(), QString("abcbefore after again full"));
        second.remove(); // its end takes nothing of the first's either
        QCOMPARE(holds(), QString("abcbefore after again full"));
    }
    // Another file under the name is not written over: the journal is told as not kept.
    QVERIFY(QFile::remove(QLatin1String(kJournalName)));
    putFile(QLatin1String(kJournalName), "another's");
    journal.recordEdit(StoreFile::Jotter, at, 0, "!");
    QVERIFY(!journal.sync());
    QCOMPARE(fileBytes(QLatin1String(kJournalName)), QByteArray("another's"));
    journal.remove();
    QCOMPARE(fileBytes(QLatin1String(kJournalName)), QByteArray("another's"));
#else
    QSKIP("an open file keeps no name on Windows to lose");
#endif
}

void TestJournal::journalNotMadeAtFirstIsMadeLater_data()
{
    QTest::addColumn<QByteArray>("there");
    QTest::newRow("the folder takes it again") << QByteArray();
    QTest::newRow("another file took the name") << QByteArray("another's");
}

// The first change finds no room for the journal's name (no inode left, here no folder yet): the user is
// warned and makes room, and the next write makes the journal with everything recorded since the start.
void TestJournal::journalNotMadeAtFirstIsMadeLater()
{
    QFETCH(QByteArray, there);
    const QString path = QStringLiteral("later/") + QLatin1String(kJournalName);
    Journal journal(path);
    QList<bool> told;
    journal.watchWhole([&told](bool whole) { told.append(whole); });
    journal.begin({baseFor(StoreFile::Jotter, 3)});
    journal.recordEdit(StoreFile::Jotter, 3, 0, "before");
    QVERIFY(!journal.sync());
    QTRY_COMPARE(told, QList<bool>({false}));
    QVERIFY(QDir().mkdir(QStringLiteral("later")));
    if (!there.isEmpty()) putFile(path, there);
    // Room again: the end's sync makes it, with nothing new to go with it.
    QCOMPARE(journal.sync(), there.isEmpty());
    journal.recordEdit(StoreFile::Jotter, 9, 0, " after");
    QCOMPARE(journal.sync(), there.isEmpty());
    if (!there.isEmpty()) {
        QCOMPARE(fileBytes(path), there); // never cut short
        return;
    }
    const std::optional<LeftJournal> left = readLeftJournal(path);
    QVERIFY(left && left->parsed.ours && !left->parsed.cut);
    QCOMPARE((*left)[StoreFile::Jotter].base->length, 3);
    QCOMPARE(applyEdits("abc", (*left)[StoreFile::Jotter].edits), QString("abcbefore after"));
    QTRY_COMPARE(told, QList<bool>({false, true}));
}

void TestJournal::resumeCutsTheDamagedEnd()
{
    QByteArray bytes = sampleJournal();
    const qsizetype whole = bytes.size();
    bytes += QByteArray("\x30\x00\x00\x00garbage", 11);
    putFile(QLatin1String(kJournalName), bytes);
    {
        Journal journal;
        journal.begin({baseFor(StoreFile::Phrase, 2)});
        journal.resume(whole, {StoreFile::Phrase});
        journal.recordEdit(StoreFile::Personal, 0, 0, "y");
        journal.sync();
    }
    const std::optional<LeftJournal> left = readLeftJournal(QLatin1String(kJournalName));
    QVERIFY(!left->parsed.cut);
    QCOMPARE(left->parsed.records.size(), 4 + 2);
    QCOMPARE((*left)[StoreFile::Personal].edits.size(), 3);
    QVERIFY(!(*left)[StoreFile::Phrase].lines); // rebased: the list recorded before is dropped
}

void TestJournal::firstWriteOfTheDayKeepsThePreviousVersion()
{
    putFile("personal.txt", "yesterday");
    keepDailyBackup("personal.txt", "personal.txt", QDate(2026, 12, 21));
    writeMemoFile("personal.txt", "first");
    keepDailyBackup("personal.txt", "personal.txt", QDate(2026, 12, 21));
    writeMemoFile("personal.txt", "second");
    QCOMPARE(fileBytes(".dovetide-backup/2026-12-21/personal.txt"), QByteArray("yesterday"));
    keepDailyBackup("personal.txt", "personal.txt", QDate(2026, 12, 22));
    QCOMPARE(fileBytes(".dovetide-backup/2026-12-22/personal.txt"), QByteArray("second"));
    // No file, nothing to keep.
    keepDailyBackup("business.txt", "business.txt", QDate(2026, 12, 22));
    QVERIFY(!QFile::exists(".dovetide-backup/2026-12-22/business.txt"));
}

namespace {

// A keeper of this folder's store on 21 December 2026 at 09.30 and seconds, with the files given read at
// the start.
struct Keeping {
    explicit Keeping(std::initializer_list<StoreFile> read, int seconds = 0)
        : keeper(ledger, journal, [seconds] { return QDateTime(QDate(2026, 12, 21), QTime(9, 30, seconds)); })
    {
        for (StoreFile file : read)
            ledger.markRead(file);
    }

    StoreLedger ledger;
    Journal journal;
    StoreKeeper keeper;
};

} // namespace

#ifdef Q_OS_UNIX
namespace {

struct stat statOf(const QString &name)
{
    struct stat st {};
    ::lstat(QFile::encodeName(name).constData(), &st);
    return st;
}

} // namespace
#endif

// A file replaced by rename is never written again: the day's backup is that very file, linked before
// the rename, and it keeps the old text through the replacement and the day's later writes.
void TestJournal::renamedFileIsKeptByALink()
{
#ifdef Q_OS_UNIX
    putFile("personal.txt", "yesterday");
    const ino_t old = statOf("personal.txt").st_ino;
    Keeping keeping({StoreFile::Personal});
    auto &[ledger, journal, keeper] = keeping;
    for (const char16_t *text : {u"first", u"second"})
        QVERIFY(keeper.write(StoreFile::Personal, "personal.txt", 5,
                             [text](SafeFile &file) { writeMemoText(file, text); }));
    const QString backup = ".dovetide-backup/2026-12-21/personal.txt";
    QCOMPARE(fileBytes("personal.txt"), QByteArray("second"));
    QCOMPARE(fileBytes(backup), QByteArray("yesterday"));
    QCOMPARE(statOf(backup).st_ino, old);
    QCOMPARE(statOf(backup).st_nlink, nlink_t(1));
    QCOMPARE(statOf("personal.txt").st_nlink, nlink_t(1));
    QVERIFY(keeper.takeNotices().isEmpty());
#else
    QSKIP("links are made on POSIX systems only");
#endif
}

// A run killed between the backup's link and the rename leaves the file with a second link, the
// backup's; that one is not the user's, so the next write still renames (an in-place rewrite would
// write the new text into the backup too).
void TestJournal::backupLinkLeftByAKillStillLetsTheFileBeRenamed()
{
#ifdef Q_OS_UNIX
    putFile("personal.txt", "yesterday");
    QVERIFY(QDir().mkpath(".dovetide-backup/2026-12-20"));
    QVERIFY(QFile::link(QDir::current().filePath("personal.txt"), "ignored")); // a symbolic link counts not
    QCOMPARE(::link("personal.txt", ".dovetide-backup/2026-12-20/personal.txt"), 0);
    const ino_t old = statOf("personal.txt").st_ino;
    Keeping keeping({StoreFile::Personal});
    auto &[ledger, journal, keeper] = keeping;
    QVERIFY(
        keeper.write(StoreFile::Personal, "personal.txt", 5, [](SafeFile &file) { writeMemoText(file, u"today"); }));
    QCOMPARE(fileBytes("personal.txt"), QByteArray("today"));
    QVERIFY(statOf("personal.txt").st_ino != old);
    QCOMPARE(fileBytes(".dovetide-backup/2026-12-20/personal.txt"), QByteArray("yesterday"));
    QCOMPARE(fileBytes(".dovetide-backup/2026-12-21/personal.txt"), QByteArray("yesterday"));
#else
    QSKIP("links are made on POSIX systems only");
#endif
}

// Where the file is rewritten in place (it has a link of the user's) or the backup folder is on another
// file system than the file, the backup is a copy, made before the file is touched.
void TestJournal::backupIsACopyWhereNoLinkCanServe_data()
{
    QTest::addColumn<bool>("userLink");
    QTest::newRow("rewritten in place") << true;
    QTest::newRow("another file system") << false;
}

void TestJournal::backupIsACopyWhereNoLinkCanServe()
{
#ifdef Q_OS_UNIX
    QFETCH(bool, userLink);
    std::unique_ptr<QTemporaryDir> elsewhere;
    if (userLink) {
        putFile("personal.txt", "yesterday");
        QCOMPARE(::link("personal.txt", "mine.txt"), 0);
    } else {
        if (!QFileInfo("/dev/shm").isDir()) QSKIP("no /dev/shm");
        elsewhere = std::make_unique<QTemporaryDir>("/dev/shm/dovetide-test-XXXXXX");
        if (statOf(elsewhere->path()).st_dev == statOf(".").st_dev) QSKIP("/dev/shm is on this file system");
        putFile(elsewhere->filePath("personal.txt"), "yesterday");
        QVERIFY(QFile::link(elsewhere->filePath("personal.txt"), "personal.txt"));
    }
    const ino_t old = statOf(QFileInfo("personal.txt").canonicalFilePath()).st_ino;
    Keeping keeping({StoreFile::Personal});
    auto &[ledger, journal, keeper] = keeping;
    QVERIFY(
        keeper.write(StoreFile::Personal, "personal.txt", 5, [](SafeFile &file) { writeMemoText(file, u"today"); }));
    const QString backup = ".dovetide-backup/2026-12-21/personal.txt";
    QCOMPARE(fileBytes("personal.txt"), QByteArray("today"));
    QCOMPARE(fileBytes(backup), QByteArray("yesterday"));
    QVERIFY(statOf(backup).st_ino != old);
    if (userLink) {
        QCOMPARE(fileBytes("mine.txt"), QByteArray("today"));
        QCOMPARE(statOf("personal.txt").st_ino, old);
    }
    QVERIFY(keeper.takeNotices().isEmpty());
#else
    QSKIP("links are made on POSIX systems only");
#endif
}

void TestJournal::backupsOlderThanAWeekGo()
{
    const QStringList folders = {"2026-12-01", "2026-12-14", "2026-12-15", "2026-12-20",
                                 "2027-01-05", "notes",      "2026-1-1",   "2026-13-45"};
    for (const QString &folder : folders) {
        QVERIFY(QDir().mkpath(".dovetide-backup/" + folder));
        putFile(".dovetide-backup/" + folder + "/Jotter.txt", "old");
    }
    putFile("Jotter.txt", "now");
    keepDailyBackup("Jotter.txt", "Jotter.txt", QDate(2026, 12, 21));
    const QStringList kept = QDir(".dovetide-backup").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Seven days: the 15th to the 21st. A later date, as after a clock put back, and folders not of the
    // diary's own naming stay.
    QCOMPARE(kept,
             QStringList({"2026-1-1", "2026-12-15", "2026-12-20", "2026-12-21", "2026-13-45", "2027-01-05", "notes"}));
    // A run with the clock a year ahead, or after a long pause, takes none of them; the next day does.
    keepDailyBackup("Jotter.txt", "Jotter.txt", QDate(2027, 12, 21));
    QCOMPARE(QDir(".dovetide-backup").entryList({"2026-12-*"}, QDir::Dirs, QDir::Name),
             QStringList({"2026-12-15", "2026-12-20", "2026-12-21"}));
    keepDailyBackup("Jotter.txt", "Jotter.txt", QDate(2027, 12, 22));
    QCOMPARE(QDir(".dovetide-backup").entryList({"202*"}, QDir::Dirs, QDir::Name),
             QStringList({"2026-1-1", "2026-13-45", "2027-12-21", "2027-12-22"}));
}

void TestJournal::backupThatCannotBeMadeDoesNotStopTheWrite()
{
    putFile("times.txt", "06.00\r\n");
    putFile(".dovetide-backup", "a file where the folder should be");
    Keeping keeping({StoreFile::Times});
    auto &[ledger, journal, keeper] = keeping;
    const auto writeTimes = [&] {
        return keeper.write(StoreFile::Times, "times.txt", 1, [](SafeFile &file) { writeListItems(file, {"07.00"}); });
    };
    QVERIFY(writeTimes());
    QCOMPARE(fileBytes("times.txt"), QByteArray("07.00\r\n"));
    const QString reason =
        " could not be kept in .dovetide-backup (cannot make the folder .dovetide-backup/2026-12-21)";
    QCOMPARE(keeper.takeNotices(),
             QStringList({"The day's backup of times.txt" + reason + "; times.txt was written all the same."}));
    // Every file of the shut-down meets the same folder: one notice names them all.
    putFile("personal.txt", "old");
    putFile("business.txt", "old");
    ledger.markRead(StoreFile::Personal);
    ledger.markRead(StoreFile::Business);
    const auto writeMemo = [&](StoreFile file, const QString &name) {
        return keeper.write(file, name, 3, [](SafeFile &file) { writeMemoText(file, u"new"); });
    };
    QVERIFY(writeTimes());
    QVERIFY(writeMemo(StoreFile::Personal, "personal.txt"));
    QVERIFY(writeMemo(StoreFile::Business, "business.txt"));
    // A file whose own write failed was not "written all the same".
    putFile("Jotter.txt", "old");
    ledger.markRead(StoreFile::Jotter);
    QVERIFY_THROWS_EXCEPTION(DiaryError, keeper.write(StoreFile::Jotter, "Jotter.txt", 3,
                                                      [](SafeFile &) { throw DiaryError("Stream write error"); }));
    QCOMPARE(keeper.takeNotices(), QStringList({"The day's backups of times.txt, personal.txt and business.txt" +
                                                reason + "; the files were written all the same."}));
    QVERIFY(keeper.takeNotices().isEmpty());
}

// Past a file-size limit the copy fails rather than end the diary: the day's backup made ahead copies a
// whole memo on its own thread, maybe before anything else has written.
void TestJournal::backupCopyPastASizeLimitFails()
{
#ifdef Q_OS_UNIX
    putFile("personal.txt", QByteArray(20000, 'p'));
    QVERIFY(QDir().mkpath("backup"));
    {
        const FileSizeLimit limited(8192, false); // the signal as the program finds it
        QVERIFY_THROWS_EXCEPTION(DiaryError, copyBackup("personal.txt", "backup/personal.txt"));
    }
    QVERIFY(!QFile::exists("backup/personal.txt"));
#else
    QSKIP("needs a file size limit");
#endif
}

void TestJournal::outsideVersionIsKeptBeside()
{
    putFile("business.txt", "read at start");
    Keeping keeping({StoreFile::Business}, 5);
    auto &[ledger, journal, keeper] = keeping;
    const auto writeOurs = [](SafeFile &file) { writeMemoText(file, u"the diary's"); };
    putFile("business.txt", "a sync tool's"); // another size: seen whatever the clock's grain
    QVERIFY(keeper.write(StoreFile::Business, "business.txt", 11, writeOurs));
    const QString kept = "business (changed outside 2026-12-21 09.30.05).txt";
    QCOMPARE(fileBytes(kept), QByteArray("a sync tool's"));
    QCOMPARE(fileBytes("business.txt"), QByteArray("the diary's"));
    QCOMPARE(keeper.takeNotices(), QStringList({"business.txt was changed outside the diary while it ran: that "
                                                "version is kept as \"" +
                                                kept +
                                                "\", and business.txt holds the "
                                                "diary's text."}));
    // Written by the diary since, so the next write keeps nothing; another change at the same second
    // gets a name of its own.
    QVERIFY(keeper.write(StoreFile::Business, "business.txt", 11, writeOurs));
    QVERIFY(keeper.takeNotices().isEmpty());
    putFile("business.txt", "again changed");
    journal.recordEdit(StoreFile::Business, 0, 0, "x");
    QVERIFY(keeper.write(StoreFile::Business, "business.txt", 11, writeOurs));
    QCOMPARE(fileBytes("business (changed outside 2026-12-21 09.30.05 2).txt"), QByteArray("again changed"));
    // The day's backup kept the version the day's first write replaced.
    QCOMPARE(fileBytes(".dovetide-backup/2026-12-21/business.txt"), QByteArray("a sync tool's"));
}

void TestJournal::printedAndUnchangedTakesTheOutsideVersion()
{
    Keeping keeping({});
    auto &[ledger, journal, keeper] = keeping;
    const auto writeOurs = [](SafeFile &file) { writeMemoText(file, u"printed"); };
    QVERIFY(keeper.write(StoreFile::Personal, "personal.txt", 7, writeOurs)); // Print
    putFile("personal.txt", "changed in the editor");
    QVERIFY(!keeper.write(StoreFile::Personal, "personal.txt", 7, writeOurs)); // the shut-down
    QCOMPARE(fileBytes("personal.txt"), QByteArray("changed in the editor"));
    QCOMPARE(keeper.takeNotices().size(), 1);
    QCOMPARE(QDir().entryList({"personal (*"}), QStringList());
    // A created file was written by the diary, so the shut-down may write it.
    QVERIFY(ledger.mayWrite(StoreFile::Personal));
}

// Two store names that are links to one file: the shut-down renames the second text over the first, so the
// first is kept beside it as a version that came since.
void TestJournal::twoNamesForOneFileKeepBothTexts()
{
#ifdef Q_OS_UNIX
    putFile("personal.txt", "one file");
    QVERIFY(QFile::link("personal.txt", "Jotter.txt"));
    Keeping keeping({StoreFile::Personal, StoreFile::Jotter}, 5);
    auto &[ledger, journal, keeper] = keeping;
    const auto text = [](const char16_t *typed) { return [typed](SafeFile &out) { writeMemoText(out, typed); }; };
    QVERIFY(keeper.stage(StoreFile::Personal, "personal.txt", 8, text(u"personal")));
    QVERIFY(keeper.stage(StoreFile::Jotter, "Jotter.txt", 6, text(u"jotted")));
    keeper.announceStaged();
    for (StoreFile file : keeper.staged())
        keeper.putInPlace(file);
    QCOMPARE(fileBytes("personal.txt"), QByteArray("jotted"));
    QCOMPARE(fileBytes("Jotter (changed outside 2026-12-21 09.30.05).txt"), QByteArray("personal"));
    QCOMPARE(keeper.takeNotices().size(), 1);
    journal.remove();
#else
    QSKIP("needs symbolic links");
#endif
}

void TestJournal::failedWriteKeepsAChangedText()
{
    putFile("personal.txt", "read at start");
    putFile("business.txt", "read at start");
    Keeping keeping({StoreFile::Personal, StoreFile::Business});
    auto &[ledger, journal, keeper] = keeping;
    // The store file refuses the write (the first); the copy takes it.
    const auto write = [&](StoreFile file = StoreFile::Personal) {
        int writes = 0;
        keeper.write(file, storeFileName(file), 3, [&writes](SafeFile &out) {
            if (writes++ == 0) throw DiaryError("Cannot create file");
            writeMemoText(out, u"new");
        });
    };
    QVERIFY_THROWS_EXCEPTION(DiaryError, write());
    QVERIFY(keeper.takeNotices().isEmpty()); // nothing changed: the file holds it all
    journal.recordEdit(StoreFile::Personal, 0, 13, "new");
    QVERIFY_THROWS_EXCEPTION(DiaryError, write());
    const QString kept = "personal (not saved 2026-12-21 09.30.00).txt";
    QCOMPARE(
        keeper.takeNotices(),
        QStringList({"personal.txt could not be written, so the diary's text for it is kept as \"" + kept + "\"."}));
    QCOMPARE(fileBytes(kept), QByteArray("new"));
    QCOMPARE(fileBytes("personal.txt"), QByteArray("read at start"));
    // An unchanged text whose file went while the diary ran (its folder removed) is only in the diary.
    QVERIFY(QFile::remove("business.txt"));
    QVERIFY_THROWS_EXCEPTION(DiaryError, write(StoreFile::Business));
    QCOMPARE(keeper.takeNotices().size(), 1);
    QCOMPARE(fileBytes("business (not saved 2026-12-21 09.30.00).txt"), QByteArray("new"));
    journal.remove();
}

// A memo grown in place at the end of a run, killed at random moments of the shut-down: once the next
// start has cut back what the kill cut short, the file is as it was or as announced, and the journal's
// records on it give the whole text.
void TestJournal::killedGrowthComesBackWhole()
{
#ifdef Q_OS_UNIX
    const QString oldText = QStringLiteral("an old line of the diary\n").repeated(20000);
    const QString typed = QStringLiteral("typed at the end, line after line\n").repeated(25000); // under 1 MiB
    const QString whole = oldText + typed;
    const QByteArray oldBytes = memoTextBytes(oldText);
    const QByteArray newBytes = memoTextBytes(whole);
    QVERIFY(QDir().mkpath(".dovetide-backup/2026-12-21"));
    putFile(".dovetide-backup/2026-12-21/personal.txt", oldBytes);
    const auto growInChild = [&] {
        const pid_t pid = ::fork();
        if (pid == 0) {
            Keeping k{};
            k.ledger.markRead(StoreFile::Personal, identityOf("personal.txt"), true);
            k.journal.begin({JournalBase{StoreFile::Personal, true, identityOf("personal.txt"), oldText.size()}});
            k.journal.recordEdit(StoreFile::Personal, oldText.size(), 0, typed);
            k.journal.flush(); // as the shut-down does first
            k.keeper.stageMemo(StoreFile::Personal, "personal.txt", whole);
            k.keeper.announceStaged();
            k.keeper.putInPlace(StoreFile::Personal);
            k.journal.remove();
            ::_exit(0);
        }
        return pid;
    };
    putFile("personal.txt", oldBytes);
    const quint64 node = identityOf("personal.txt").node;
    QElapsedTimer timer;
    timer.start();
    int status = 0;
    ::waitpid(growInChild(), &status, 0);
    const qint64 longest = timer.nsecsElapsed() / 1000 * 11 / 10;
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(fileBytes("personal.txt") == newBytes);
    QCOMPARE(identityOf("personal.txt").node, node); // grown, not replaced

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    int kills = 0, cutShort = 0, onOld = 0, onNext = 0, finished = 0;
    timer.restart();
    for (int round = 0; timer.elapsed() < 30000 && (cutShort < 3 || kills < 30) && kills < 300; ++round) {
        putFile("personal.txt", oldBytes);
        QFile::remove(kJournalName);
        const pid_t pid = growInChild();
        // Every other kill comes anywhere in the shut-down; the others once the file begins to grow.
        if (round % 2) {
            ::usleep(useconds_t(random.bounded(longest + 1)));
        } else {
            while (QFileInfo("personal.txt").size() == oldBytes.size() && ::waitpid(pid, &status, WNOHANG) == 0) {
            }
            ::usleep(useconds_t(random.bounded(300)));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        const QByteArray where = "seed " + QByteArray::number(seed) + " kill " + QByteArray::number(kills);
        if (!WIFSIGNALED(status)) {
            ++finished;
            QVERIFY2(fileBytes("personal.txt") == newBytes && !QFile::exists(kJournalName), where);
            continue;
        }
        ++kills;
        const qint64 size = QFileInfo("personal.txt").size();
        if (size > oldBytes.size() && size < newBytes.size()) ++cutShort;
        cutBackInterruptedGrowths(kJournalName); // as the next start does
        const std::optional<LeftJournal> left = readLeftJournal(kJournalName);
        const JournalSegment &segment = left ? (*left)[StoreFile::Personal] : JournalSegment{};
        const FileIdentity now = identityOf("personal.txt");
        const QString text = readMemoFile("personal.txt");
        if (segment.base && now == segment.base->identity) {
            ++onOld;
            // Before the growth was announced the journal may still lack the typing, as a kill in the
            // typing's last moment leaves it; once announced, it holds it all.
            QVERIFY2(applyEdits(text, segment.edits) == whole || (!segment.next && text == oldText), where);
        } else if (segment.next && now == segment.next->identity) {
            ++onNext;
            QVERIFY2(applyEdits(text, segment.afterNext().edits) == whole, where);
        } else {
            // No journal to go by: killed before its first record, or once it was removed.
            QVERIFY2(!segment.base, where);
            const QByteArray stored = fileBytes("personal.txt");
            QVERIFY2(stored == oldBytes || stored == newBytes, where);
        }
    }
    qInfo("growing took %lld us; %d kills: %d cut short, %d found on the old version, %d on the new; %d finished",
          longest * 10 / 11, kills, cutShort, onOld, onNext, finished);
    QVERIFY2(cutShort > 0, "no kill came while the file was being grown");
#else
    QSKIP("needs fork and SIGKILL");
#endif
}

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
