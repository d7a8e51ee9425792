// The memo pages on a 20 MB diary: appending a line against appending to an empty memo, one Find Next
// over the whole text (and after a typed key) against QString::indexOf of the same text, a key typed at
// either end, the first show of a large page, and Print's write against one plain write of the same bytes.

#include "memo/memo_edit.h"
#include "store/code_page.h"
#include "store/text_files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>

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
    for (auto _ : state) {
        memo.setCaretPosition(0);
        if (!memo.findNext(kWanted)) state.SkipWithError("not found");
    }
    state.SetBytesProcessed(state.iterations() * diary().size());
}

// One key as the window system delivers it, painted.
void typeKey(MemoEdit &memo)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&memo, &press);
    memo.viewport()->repaint();
}

// The first Find Next after a key typed at the end of the text.
void findNextAfterTyping(benchmark::State &state)
{
    MemoEdit &memo = bigMemo();
    for (auto _ : state) {
        state.PauseTiming();
        memo.setCaretPosition(memo.memoText().size());
        typeKey(memo);
        memo.setCaretPosition(0);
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

// A key typed and painted with the caret at the start or at the end of the diary (state.range(0) 0 or 1).
void keyPress(benchmark::State &state)
{
    MemoEdit &memo = bigMemo();
    const bool atEnd = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        memo.setCaretPosition(atEnd ? memo.memoText().size() : 0);
        state.ResumeTiming();
        typeKey(memo);
    }
    state.SetLabel(atEnd ? "at the end" : "at the start");
}

// Showing a page whose text was set while it was hidden, to its painted first screen; the text of
// state.range(0) MB was set at start-up (timed apart as setMemoText).
QString diaryOf(qsizetype megabytes)
{
    return diary().left(megabytes * 1000 * 1000);
}

void firstShow(benchmark::State &state)
{
    const QString text = diaryOf(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto memo = std::make_unique<MemoEdit>(QStringLiteral("persmemo"), nullptr);
        memo->resize(670, 460);
        memo->setMemoText(text);
        state.ResumeTiming();
        memo->show();
        memo->viewport()->repaint();
        state.PauseTiming();
        memo.reset();
        state.ResumeTiming();
    }
}

void setMemoText(benchmark::State &state)
{
    const QString text = diaryOf(state.range(0));
    MemoEdit memo(QStringLiteral("persmemo"), nullptr);
    for (auto _ : state)
        memo.setMemoText(text);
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
BENCHMARK(keyPress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(firstShow)->Arg(20)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(setMemoText)->Arg(20)->Arg(2)->Unit(benchmark::kMillisecond);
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
