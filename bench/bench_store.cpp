// The store's file layer against plain reads and writes of the same bytes.

#include "store/text_files.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

constexpr qsizetype kBigFile = 20 * 1000 * 1000;

// Diary-like lines: words of a few letters, some accented letters and euro signs, CR LF breaks.
QByteArray diaryBytes(qsizetype size, int meanLine)
{
    QRandomGenerator random(1818);
    static const char *const words[] = {"met",
                                        "Anna",
                                        "caf\xe9",
                                        "for",
                                        "lunch",
                                        "\x80"
                                        "12",
                                        "the",
                                        "train",
                                        "was",
                                        "late",
                                        "na\xefve",
                                        "plan",
                                        "today",
                                        "r\xe9sum\xe9"};
    QByteArray bytes;
    bytes.reserve(size + 200);
    while (bytes.size() < size) {
        const int length = int(random.bounded(meanLine / 2, meanLine * 3 / 2));
        const qsizetype lineStart = bytes.size();
        while (bytes.size() - lineStart < length) {
            bytes += words[random.bounded(int(std::size(words)))];
            bytes += ' ';
        }
        bytes += "\r\n";
    }
    bytes.truncate(size);
    return bytes;
}

QByteArray diaryList(int lines)
{
    QByteArray bytes;
    QRandomGenerator random(2010);
    for (int i = 0; i < lines; ++i)
        bytes += "Phrase " + QByteArray::number(random.generate()) + " to insert at caf\xe9\r\n";
    return bytes;
}

// A working directory holding one file, kept for all the runs of a benchmark.
class Workspace {
public:
    explicit Workspace(const QByteArray &bytes)
    {
        home_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        QFile file(QStringLiteral("personal.txt"));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    ~Workspace() { QDir::setCurrent(home_); }

private:
    QTemporaryDir dir_;
    QString home_;
};

// The store is read and written once a run, into memory the process has not used yet. Handing freed memory
// back before every run keeps all candidates on that footing, instead of some reusing a warm heap.
void coldMemory(benchmark::State &state)
{
    state.PauseTiming();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    state.ResumeTiming();
}

const QByteArray &bigFile()
{
    static const QByteArray bytes = diaryBytes(kBigFile, 60);
    return bytes;
}

const QByteArray &listFile()
{
    static const QByteArray bytes = diaryList(10000);
    return bytes;
}

const QByteArray &capacityFile()
{
    static const QByteArray bytes = diaryBytes(kMemoCapacity, 60);
    return bytes;
}

// Times step once a run, each from cold memory; the workspace holds a file of size bytes.
template <typename Step> void eachRun(benchmark::State &state, qsizetype size, Step step)
{
    for (auto _ : state) {
        coldMemory(state);
        step();
    }
    state.SetBytesProcessed(state.iterations() * size);
}

QByteArray readPlain()
{
    QFile file(QStringLiteral("personal.txt"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void plainRead(benchmark::State &state, const QByteArray &bytes)
{
    Workspace space(bytes);
    eachRun(state, bytes.size(), [] { benchmark::DoNotOptimize(readPlain()); });
}

// Synced, a plain write also waits for the disk, as the store's writes do before they replace a file.
void plainWrite(benchmark::State &state, const QByteArray &bytes, bool synced)
{
    Workspace space(bytes);
    eachRun(state, bytes.size(), [&bytes, synced] {
        QFile file(QStringLiteral("personal.txt"));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        if (!synced) return;
        file.flush();
#ifdef Q_OS_UNIX
        ::fsync(file.handle());
#endif
    });
}

// The least a read into a QString can cost: the bytes widened by Qt's own Latin-1 conversion.
void plainReadLatin1(benchmark::State &state, const QByteArray &bytes)
{
    Workspace space(bytes);
    eachRun(state, bytes.size(), [] { benchmark::DoNotOptimize(QString::fromLatin1(readPlain())); });
}

// A list the plain Qt way: the least that making one string per line costs.
void plainSplit(benchmark::State &state, const QByteArray &bytes)
{
    Workspace space(bytes);
    eachRun(state, bytes.size(),
            [] { benchmark::DoNotOptimize(QString::fromLatin1(readPlain()).split(QStringLiteral("\r\n"))); });
}

// The same bytes through QSaveFile: what atomic replacement costs by itself.
void atomicWrite(benchmark::State &state, const QByteArray &bytes)
{
    Workspace space(bytes);
    eachRun(state, bytes.size(), [&bytes] {
        QSaveFile file(QStringLiteral("personal.txt"));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.commit();
    });
}

void readMemo(benchmark::State &state, const QByteArray &bytes)
{
    Workspace space(bytes);
    eachRun(state, bytes.size(), [] { benchmark::DoNotOptimize(readMemoFile(QStringLiteral("personal.txt"))); });
}

void writeMemo(benchmark::State &state, const QByteArray &bytes)
{
    Workspace space(bytes);
    const QString text = readMemoFile(QStringLiteral("personal.txt"));
    eachRun(state, bytes.size(), [&text] { writeMemoFile(QStringLiteral("personal.txt"), text); });
}

void readList(benchmark::State &state, const QByteArray &bytes)
{
    Workspace space(bytes);
    eachRun(state, bytes.size(), [] { benchmark::DoNotOptimize(readListFile(QStringLiteral("personal.txt"))); });
}

void writeList(benchmark::State &state, const QByteArray &bytes)
{
    Workspace space(bytes);
    const QStringList items = readListFile(QStringLiteral("personal.txt"));
    eachRun(state, bytes.size(), [&items] { writeListFile(QStringLiteral("personal.txt"), items); });
}

void registerAll()
{
    struct Case {
        const char *name;
        void (*run)(benchmark::State &, const QByteArray &);
        const QByteArray &(*bytes)();
    };
    // The plain writes without and with waiting for the disk.
    const auto plainWriteOnly = [](benchmark::State &state, const QByteArray &bytes) {
        plainWrite(state, bytes, false);
    };
    const auto plainWriteSynced = [](benchmark::State &state, const QByteArray &bytes) {
        plainWrite(state, bytes, true);
    };
    const Case cases[] = {
        {"memo20MB/plain_read", plainRead, bigFile},
        {"memo20MB/read_memo", readMemo, bigFile},
        {"memo20MB/plain_read_latin1", plainReadLatin1, bigFile},
        {"memo20MB/plain_write", plainWriteOnly, bigFile},
        {"memo20MB/plain_write_synced", plainWriteSynced, bigFile},
        {"memo20MB/atomic_write", atomicWrite, bigFile},
        {"memo20MB/write_memo", writeMemo, bigFile},
        {"list10k/plain_read", plainRead, listFile},
        {"list10k/read_list", readList, listFile},
        {"list10k/plain_read_latin1", plainReadLatin1, listFile},
        {"list10k/plain_split", plainSplit, listFile},
        {"list10k/plain_write", plainWriteOnly, listFile},
        {"list10k/plain_write_synced", plainWriteSynced, listFile},
        {"list10k/atomic_write", atomicWrite, listFile},
        {"list10k/write_list", writeList, listFile},
        {"memo64MiB/read_memo", readMemo, capacityFile},
        {"memo64MiB/write_memo", writeMemo, capacityFile},
    };
    for (const Case &c : cases) {
        benchmark::RegisterBenchmark(c.name, [c](benchmark::State &state) { c.run(state, c.bytes()); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(9)
            ->ReportAggregatesOnly(true);
    }
}

} // namespace

int main(int argc, char **argv)
{
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
