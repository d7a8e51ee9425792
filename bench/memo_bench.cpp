// The memo pages on a 20 MB diary: appending a line against appending to an empty memo, one Find Next
// over the whole text against QString::indexOf of the same text, and Print's write against one plain
// write of the same bytes.

#include "memo/memo_edit.h"
#include "store/code_page.h"
#include "store/text_files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextBlock>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr qsizetype kDiarySize = 20 * 1000 * 1000;

// Ten years and more of diary as the program writes it: each day its date stamp and day name, then a
// few typed lines of about sixty characters. The wanted word stands only on the last line.
QString diaryText()
{
    static const char *const words[] = {"met",   "Anna", "caf\u00e9", "for",  "lunch", "\u20ac12",        "the",
                                        "train", "was",  "late",      "plan", "today", "r\u00e9sum\u00e9"};
    static const char *const days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    QRandomGenerator random(1818);
    QString text;
    text.reserve(kDiarySize + 200);
    for (int day = 0; text.size() < kDiarySize; ++day) {
        text += QStringLiteral("%1/%2/%3\n").arg(day % 28 + 1).arg(day / 28 % 12 + 1).arg(1990 + day / 336);
        text += QString::fromUtf8(days[day % 7]) + QLatin1Char('\n');
        for (int line = int(random.bounded(1, 5)); line > 0; --line) {
            const int length = int(random.bounded(30, 90));
            const qsizetype start = text.size();
            while (text.size() - start < length)
                text += QString::fromUtf8(words[random.bounded(int(std::size(words)))]) + QLatin1Char(' ');
            text += QLatin1Char('\n');
        }
    }
    text.truncate(kDiarySize - 20);
    text += QStringLiteral("\ndentist at ten");
    return text;
}

const QString &diary()
{
    static const QString text = diaryText();
    return text;
}

// A memo the size of a page, on show, as when the user works in it.
std::unique_ptr<MemoEdit> shownMemo(const QString &text)
{
    auto memo = std::make_unique<MemoEdit>(QStringLiteral("persmemo"), nullptr);
    memo->resize(670, 460);
    memo->setMemoText(text);
    memo->show();
    memo->ensureDocument();
    return memo;
}

// Built once for all the runs, and gone before the application is.
std::unique_ptr<MemoEdit> diaryMemo;

MemoEdit &bigMemo()
{
    if (!diaryMemo) diaryMemo = shownMemo(diary());
    return *diaryMemo;
}

void appendLine(benchmark::State &state, MemoEdit &memo)
{
    for (auto _ : state)
        memo.appendLine(QStringLiteral("Saturday"));
    state.counters["blocks"] = memo.document()->blockCount();
}

void appendToEmptyMemo(benchmark::State &state)
{
    const auto memo = shownMemo(QString());
    appendLine(state, *memo);
}

void appendToDiary(benchmark::State &state)
{
    appendLine(state, bigMemo());
}

const QString kWanted = QStringLiteral("dentist");

void findNextInDiary(benchmark::State &state)
{
    MemoEdit &memo = bigMemo();
    QTextCursor top(memo.document());
    for (auto _ : state) {
        memo.setTextCursor(top);
        if (!memo.findNext(kWanted)) state.SkipWithError("not found");
    }
    state.counters["blocks"] = memo.document()->blockCount();
    state.SetBytesProcessed(state.iterations() * diary().size());
}

// The first Find Next after typing, when the memo's text must be copied out of the document again.
void findNextAfterTyping(benchmark::State &state)
{
    MemoEdit &memo = bigMemo();
    QTextCursor top(memo.document());
    for (auto _ : state) {
        state.PauseTiming();
        QTextCursor end(memo.document());
        end.movePosition(QTextCursor::End);
        end.insertText(QStringLiteral("x"));
        memo.setTextCursor(top);
        state.ResumeTiming();
        if (!memo.findNext(kWanted)) state.SkipWithError("not found");
    }
    state.SetBytesProcessed(state.iterations() * diary().size());
}

void plainIndexOf(benchmark::State &state)
{
    const QString &text = diary();
    for (auto _ : state)
        benchmark::DoNotOptimize(text.indexOf(kWanted));
    state.SetBytesProcessed(state.iterations() * text.size());
}

// The block-by-block walk, for comparison: each block's text is assembled from the document's pieces.
void findByBlocks(benchmark::State &state)
{
    MemoEdit &memo = bigMemo();
    for (auto _ : state) {
        qsizetype found = -1;
        for (QTextBlock block = memo.document()->begin(); block.isValid() && found < 0; block = block.next())
            found = block.text().indexOf(kWanted);
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(state.iterations() * diary().size());
}

// The least any reading of the whole document costs through Qt's public interface: one copy of its
// pieces. Find Next and Print both start with it.
void documentRawText(benchmark::State &state)
{
    MemoEdit &memo = bigMemo();
    for (auto _ : state)
        benchmark::DoNotOptimize(memo.document()->toRawText());
}

// A working directory of its own for the writes.
class Workspace {
public:
    Workspace() : home_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~Workspace() { QDir::setCurrent(home_); }

private:
    QTemporaryDir dir_;
    QString home_;
};

QByteArray fileBytes()
{
    QByteArray bytes = encodeCodePage(diary());
    bytes.replace("\n", "\r\n");
    return bytes;
}

void printWrite(benchmark::State &state)
{
    Workspace space;
    MemoEdit &memo = bigMemo();
    for (auto _ : state)
        writeMemoFile(QStringLiteral("personal.txt"), memo.memoText());
    state.SetBytesProcessed(state.iterations() * fileBytes().size());
}

void plainWrite(benchmark::State &state)
{
    Workspace space;
    const QByteArray bytes = fileBytes();
    for (auto _ : state) {
        QFile file(QStringLiteral("personal.txt"));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The same bytes replacing the file atomically (QSaveFile also syncs them to disk).
void atomicWrite(benchmark::State &state)
{
    Workspace space;
    const QByteArray bytes = fileBytes();
    for (auto _ : state) {
        QSaveFile file(QStringLiteral("personal.txt"));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.commit();
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// What Print spends before the file layer takes over: the text out of the memo.
void memoText(benchmark::State &state)
{
    MemoEdit &memo = bigMemo();
    for (auto _ : state)
        benchmark::DoNotOptimize(memo.memoText());
}

} // namespace

BENCHMARK(plainIndexOf)->Unit(benchmark::kMillisecond);
BENCHMARK(findNextInDiary)->Unit(benchmark::kMillisecond);
BENCHMARK(findNextAfterTyping)->Unit(benchmark::kMillisecond);
BENCHMARK(findByBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(documentRawText)->Unit(benchmark::kMillisecond);
BENCHMARK(plainWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(atomicWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(printWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(memoText)->Unit(benchmark::kMillisecond);
// Last, as they lengthen the diary the others read.
BENCHMARK(appendToEmptyMemo)->Unit(benchmark::kMicrosecond);
BENCHMARK(appendToDiary)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    diaryMemo.reset();
    return 0;
}
