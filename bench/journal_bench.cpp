// The recovery journal's costs, printed as figures (each a median or a worst case of many):
//   - a key typed into a 20 MB memo on show, with the journal recording it against without;
//   - the journal's write on the user-interface thread (gathering a second's records for the writer);
//   - the journal of a day's typing, 20,000 keys: its size, and reading and applying it at start-up;
//   - what start-up does when there is no journal.
// Run it from the build tree: build-bench/bench/bench_journal (it works in a temporary folder).

#include "memo/memo_edit.h"
#include "store/file_identity.h"
#include "store/journal.h"
#include "store/journal_replay.h"
#include "store/text_files.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr qsizetype kDiarySize = 20 * 1000 * 1000;
constexpr int kKeys = 2000;
constexpr int kDayKeys = 20000;

QString diaryText()
{
    QString line = QStringLiteral("met Anna at the caf\u00e9 for lunch, the train was late again\n");
    QString text;
    text.reserve(kDiarySize);
    while (text.size() + line.size() < kDiarySize)
        text += line;
    return text;
}

struct Spread {
    double median;
    double p99;
    double worst;
};

Spread spreadOf(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back()};
}

// One key press and release, as typing sends them, then whatever the event loop has due (the
// journal's timer among it); milliseconds for each key.
std::vector<double> typeKeys(MemoEdit &memo, int keys)
{
    std::vector<double> ms;
    ms.reserve(std::size_t(keys));
    QElapsedTimer clock;
    for (int i = 0; i < keys; ++i) {
        const QString letter(QChar(u'a' + i % 26));
        const int key = Qt::Key_A + i % 26;
        clock.start();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, letter);
        QApplication::sendEvent(&memo, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, letter);
        QApplication::sendEvent(&memo, &release);
        QCoreApplication::processEvents();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return ms;
}

// A day's typing as the journal sees it: mostly letters on, a mistake taken back now and then, the
// caret put elsewhere now and then, and the timer's write about every ten keys.
qint64 recordDay(Journal &journal, qsizetype start, std::vector<double> &flushMs)
{
    QRandomGenerator random(20261221);
    qsizetype length = start;
    qsizetype caret = start;
    QElapsedTimer clock;
    for (int i = 0; i < kDayKeys; ++i) {
        const int what = int(random.bounded(100));
        if (what < 2) caret = random.bounded(length + 1);
        if (what < 7 && caret > 0) {
            journal.recordEdit(StoreFile::Personal, caret - 1, 1, QString());
            --caret;
            --length;
        } else {
            journal.recordEdit(StoreFile::Personal, caret, 0, QString(QChar(what < 20 ? u' ' : u'a' + what % 26)));
            ++caret;
            ++length;
        }
        if (i % 10 == 9) {
            clock.start();
            journal.flush();
            flushMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
    }
    journal.sync();
    return QFile(QLatin1String(kJournalName)).size();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const QString text = diaryText();

    {
        MemoEdit memo(QStringLiteral("persmemo"), nullptr);
        memo.resize(670, 460);
        memo.setMemoText(text);
        memo.show();
        memo.setCaretPosition(memo.memoText().size());
        typeKeys(memo, 200); // warm up
        Journal journal;
        journal.begin(
            {{StoreFile::Personal, true, identityOf(QStringLiteral("personal.txt")), memo.memoText().size()}});
        // Interleaved, each first in turn, so a drift of the machine falls on both alike. Beside the
        // difference, the time spent in the journal itself is taken inside the connection.
        std::vector<double> off;
        std::vector<double> on;
        std::vector<double> inJournal;
        QElapsedTimer inside;
        for (int round = 0; round < 8; ++round) {
            for (const bool recording : {round % 2 == 0, round % 2 != 0}) {
                QMetaObject::Connection connection;
                if (recording)
                    connection = QObject::connect(&memo, &MemoEdit::memoEdited, &memo,
                                                  [&](qsizetype p, qsizetype r, const QString &added) {
                                                      inside.start();
                                                      journal.recordEdit(StoreFile::Personal, p, r, added);
                                                      inJournal.push_back(double(inside.nsecsElapsed()) / 1e6);
                                                  });
                const std::vector<double> ms = typeKeys(memo, kKeys / 8);
                (recording ? on : off).insert((recording ? on : off).end(), ms.begin(), ms.end());
                QObject::disconnect(connection);
            }
            journal.sync();
        }
        const Spread offSpread = spreadOf(off);
        const Spread onSpread = spreadOf(on);
        const Spread journalSpread = spreadOf(inJournal);
        std::printf(
            "Typing into a 20 MB memo, %d keys each way, ms per key: journal off median %.3f worst %.3f; "
            "journal on median %.3f worst %.3f; in the journal itself median %.4f, 99th percentile %.4f, worst %.4f\n",
            kKeys, offSpread.median, offSpread.worst, onSpread.median, onSpread.worst, journalSpread.median,
            journalSpread.p99, journalSpread.worst);
        journal.remove();
    }

    std::vector<double> flushMs;
    qint64 daySize = 0;
    {
        Journal journal;
        journal.begin({{StoreFile::Personal, true, identityOf(QStringLiteral("personal.txt")), text.size()}});
        daySize = recordDay(journal, text.size(), flushMs);
    }
    const Spread flush = spreadOf(flushMs);
    std::printf("The journal's write on the user-interface thread, %zu writes of ten keys: median %.4f ms, 99th "
                "percentile %.4f ms, worst %.4f ms\n",
                flushMs.size(), flush.median, flush.p99, flush.worst);
    std::printf("A day's typing, %d keys: journal of %lld bytes\n", kDayKeys, static_cast<long long>(daySize));

    std::vector<double> recoveryMs;
    qsizetype recovered = 0;
    for (int i = 0; i < 11; ++i) {
        QElapsedTimer clock;
        clock.start();
        const std::optional<LeftJournal> left = readLeftJournal(QLatin1String(kJournalName));
        const std::optional<QString> edited = applyEdits(text, (*left)[StoreFile::Personal].edits);
        recoveryMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        recovered = edited ? edited->size() : -1;
    }
    const Spread recovery = spreadOf(recoveryMs);
    std::printf("Reading that journal and applying it to the 20 MB text: median %.2f ms, worst %.2f ms (text of %lld "
                "characters)\n",
                recovery.median, recovery.worst, static_cast<long long>(recovered));

    // Every key its own record: the caret moved before each, so nothing can be gathered.
    {
        QFile::remove(QLatin1String(kJournalName));
        Journal journal;
        journal.begin({{StoreFile::Personal, true, {}, 100000}});
        for (int i = 0; i < kDayKeys; ++i)
            journal.recordEdit(StoreFile::Personal, (i * 7919) % 100000, 0, QStringLiteral("x"));
        journal.sync();
        std::printf("The same keys each at another place (no two gathered): journal of %lld bytes\n",
                    static_cast<long long>(QFile(QLatin1String(kJournalName)).size()));
        journal.remove();
    }

    // A paste of half the diary: the write hands the text over and encodes nothing itself.
    {
        QFile::remove(QLatin1String(kJournalName));
        Journal journal;
        journal.begin({{StoreFile::Personal, true, {}, 0}});
        journal.recordEdit(StoreFile::Personal, 0, 0, text.first(kDiarySize / 2));
        QElapsedTimer clock;
        clock.start();
        journal.flush();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        journal.sync();
        std::printf("The journal's write after a paste of 10 MB: %.4f ms on the user-interface thread, journal of "
                    "%lld bytes\n",
                    ms, static_cast<long long>(QFile(QLatin1String(kJournalName)).size()));
        journal.remove();
    }

    std::vector<double> noJournalUs;
    for (int i = 0; i < 101; ++i) {
        QElapsedTimer clock;
        clock.start();
        const std::optional<LeftJournal> left = readLeftJournal(QLatin1String(kJournalName));
        for (StoreFile file : {StoreFile::Jotter, StoreFile::Phrase, StoreFile::Times, StoreFile::Personal,
                               StoreFile::Business, StoreFile::Conf})
            identityOf(storeFileName(file));
        noJournalUs.push_back(double(clock.nsecsElapsed()) / 1e3 + (left ? 1e9 : 0));
    }
    const Spread none = spreadOf(noJournalUs);
    std::printf("Start-up with no journal (looking for it, and the six files' versions): median %.1f us, worst "
                "%.1f us\n",
                none.median, none.worst);
    return 0;
}
