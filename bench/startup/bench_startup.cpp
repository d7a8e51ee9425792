// Start-up of the diary, side by side in one run: against a bare window of the same size (empty, and
// drawing one line of text), and with a decade of diary against an empty store. Then the first day click:
// from the selection of a day to the painted memo page, with 20 MB, 2 MB and a decade of diary against
// the empty store, once the memo documents are ready and at once after the first paint, with the
// resident memory after it. Each run is a fresh process, timed from just before it is
// started to the "first-paint" line it writes once its window's first frame is on the screen (see
// first_paint.h); its peak resident memory comes from the kernel's account of the finished child.
// Without a DISPLAY a private Xvfb, one that never resets, is started for the run.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// DOVETIDE_BENCH_DIARY names another build of the diary to measure, such as one from before a change.
const char *diary()
{
    const char *other = std::getenv("DOVETIDE_BENCH_DIARY");
    return other ? other : DT_DIARY;
}

struct Run {
    double milliseconds;
    double peakMiB;
};

std::string lineFrom(int fd, int timeoutMs)
{
    std::string text;
    pollfd p{fd, POLLIN, 0};
    while (text.find('\n') == std::string::npos && poll(&p, 1, timeoutMs) > 0) {
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, std::size_t(n));
    }
    return text;
}

struct Child {
    pid_t pid;
    int output; // the read end of a pipe from its standard output
};

// Starts program in dir on the X server, its errors thrown away and each variable of env with a value
// set; nullopt if there was no pipe to give it.
std::optional<Child> startIn(const char *program, const fs::path &dir,
                             std::initializer_list<std::pair<const char *, const char *>> env)
{
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        dup2(out[1], STDOUT_FILENO);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDERR_FILENO);
        close(out[0]);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        for (const auto &[name, value] : env)
            if (value) setenv(name, value, 1);
        execl(program, program, static_cast<char *>(nullptr));
        _exit(127);
    }
    close(out[1]);
    return Child{pid, out[0]};
}

// A run that ended at its first paint or its day click left its lock behind, and after a day click its
// journal too, with the date the click added: the next run would take that up. A run that ends normally
// leaves neither.
void clearEndedRun(const fs::path &dir)
{
    fs::remove(dir / ".dovetide.lock");
    fs::remove(dir / ".dovetide-journal");
}

// One start of the program in dir, up to its first paint, or with dayClick set up to the first day click
// it times (see diary_first_paint.cpp); nullopt if it never got there.
std::optional<Run> runToFirstPaint(const char *program, const fs::path &dir, const char *dayClick = nullptr)
{
    clearEndedRun(dir);
    const auto start = std::chrono::steady_clock::now();
    const std::optional<Child> child =
        startIn(program, dir, {{"DOVETIDE_BENCH_FIRST_PAINT", "1"}, {"DOVETIDE_BENCH_DAY_CLICK", dayClick}});
    if (!child) return std::nullopt;
    const std::string line = lineFrom(child->output, 60000);
    const auto painted = std::chrono::steady_clock::now();
    close(child->output);
    const char *const expected = dayClick ? "day-click" : "first-paint";
    if (line.find(expected) == std::string::npos) kill(child->pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(child->pid, &status, 0, &usage);
    if (line.find(expected) == std::string::npos) return std::nullopt;
    if (dayClick) {
        double ms = 0, kib = 0;
        if (std::sscanf(line.c_str(), "day-click %lf %lf", &ms, &kib) != 2) return std::nullopt;
        return Run{ms, kib / 1024.0};
    }
    return Run{std::chrono::duration<double, std::milli>(painted - start).count(), usage.ru_maxrss / 1024.0};
}

// Whether the child closes its end of the pipe, as it does when its process ends, within timeoutMs.
bool closesWithin(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    char buffer[256];
    while (poll(&p, 1, timeoutMs) > 0)
        if (read(fd, buffer, sizeof buffer) <= 0) return true;
    return false;
}

// One run of the program in dir to its end from the Escape it reports pressing (see diary_first_paint.cpp);
// how names what it does first ("1": nothing, "typed": a day click, so the journal is open, "start": a
// day click and a character typed at the start of the Personal memo).
std::optional<double> runFromEscapeToEnd(const char *program, const fs::path &dir, const char *how)
{
    clearEndedRun(dir);
    const std::optional<Child> child = startIn(program, dir, {{"DOVETIDE_BENCH_EXIT", how}});
    if (!child) return std::nullopt;
    const std::string line = lineFrom(child->output, 60000);
    long long escaped = 0;
    if (std::sscanf(line.c_str(), "exit %lld", &escaped) != 1 || !closesWithin(child->output, 60000))
        kill(child->pid, SIGKILL);
    int status = 0;
    waitpid(child->pid, &status, 0);
    const auto ended = std::chrono::steady_clock::now().time_since_epoch();
    close(child->output);
    if (escaped == 0 || !WIFEXITED(status)) return std::nullopt;
    return (std::chrono::nanoseconds(ended).count() - escaped) / 1e6;
}

// A bare window's run from its first paint, after which it ends at once, to the end of its process: what
// any Qt program's end costs the system (its memory and mappings, its display connection).
std::optional<double> runFromFirstPaintToEnd(const char *program, const fs::path &dir)
{
    const std::optional<Child> child = startIn(program, dir, {{"DOVETIDE_BENCH_FIRST_PAINT", "1"}});
    if (!child) return std::nullopt;
    const std::string line = lineFrom(child->output, 60000);
    const auto painted = std::chrono::steady_clock::now();
    if (line.find("first-paint") == std::string::npos) kill(child->pid, SIGKILL);
    int status = 0;
    waitpid(child->pid, &status, 0);
    const auto ended = std::chrono::steady_clock::now();
    close(child->output);
    if (line.find("first-paint") == std::string::npos || !WIFEXITED(status)) return std::nullopt;
    return std::chrono::duration<double, std::milli>(ended - painted).count();
}

// A plain write of the bytes to a new file in dir, optionally synced to the disk, in milliseconds.
double plainWrite(const fs::path &dir, const std::string &bytes, bool sync)
{
    const fs::path file = dir / "plain.txt";
    const auto start = std::chrono::steady_clock::now();
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (std::size_t done = 0; fd >= 0 && done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += std::size_t(n);
    }
    if (sync) fsync(fd);
    close(fd);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    fs::remove(file);
    return ms;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void writeFile(const fs::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Diary-like text: a date stamp and day name, then a line or two of an entry, CR LF throughout.
std::string diaryText(std::size_t bytes, unsigned seed)
{
    static const char *const days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    static const char *const words[] = {"met",  "Anna",  "for", "lunch", "the",    "train", "was", "late", "again",
                                        "rang", "about", "the", "roof",  "bought", "bread", "and", "eggs"};
    std::string text;
    unsigned n = seed;
    for (int day = 0; text.size() < bytes; ++day) {
        char stamp[40];
        std::snprintf(stamp, sizeof stamp, "%d/%d/%d\r\n%s\r\n", day % 28 + 1, day / 28 % 12 + 1, 2014 + day / 336,
                      days[day % 7]);
        text += stamp;
        for (int w = 0; w < 24; ++w) {
            n = n * 1103515245u + 12345u;
            text += words[(n >> 16) % std::size(words)];
            text += w == 23 ? "\r\n" : " ";
        }
    }
    text.resize(bytes);
    return text;
}

std::string defaultTimes()
{
    std::string text;
    char item[16];
    for (int q = 24; q < 96; ++q) {
        std::snprintf(item, sizeof item, "%02d.%02d\r\n", q / 4, q % 4 * 15);
        text += item;
    }
    return text + "Midnight\r\n";
}

// What a first run leaves behind, with a settings file that announces no reminder: the empty store,
// a decade of diary, or a Personal memo of personalBytes beside an empty rest.
void writeStore(const fs::path &dir, bool decade, std::size_t personalBytes = 0)
{
    fs::create_directories(dir);
    std::string phrases;
    for (int i = 0; decade && i < 500; ++i)
        phrases += "Regularly used phrase number " + std::to_string(i) + "\r\n";
    writeFile(dir / "Jotter.txt", decade ? diaryText(500'000, 3) : "");
    writeFile(dir / "phrase.txt", phrases);
    writeFile(dir / "times.txt", defaultTimes());
    writeFile(dir / "personal.txt", decade          ? diaryText(2'000'000, 1)
                                    : personalBytes ? diaryText(personalBytes, 1)
                                                    : "persmemo\r\n");
    writeFile(dir / "business.txt", decade ? diaryText(1'000'000, 2) : "busmemo\r\n");
    writeFile(dir / "conf.txt", "-2147483643\r\n-2147483640\r\n\r\nReminder Message\r\n10");
}

constexpr std::size_t kLargeDiary = 20'000'000;

struct Stores {
    fs::path root = fs::temp_directory_path() / ("dovetide-bench-" + std::to_string(getpid()));
    fs::path empty = root / "empty";
    fs::path decade = root / "decade";
    fs::path large = root / "large";
    fs::path twoMB = root / "two";
    Stores()
    {
        writeStore(empty, false);
        writeStore(decade, true);
        writeStore(large, false, kLargeDiary);
        writeStore(twoMB, false, 2'000'000);
    }
    ~Stores() { fs::remove_all(root); }
};

const Stores &stores()
{
    static Stores s;
    return s;
}

// Every run's ratio, in the order of the runs, for the benchmark's label.
std::string ratiosLabel(const std::vector<double> &ratios)
{
    std::string label = "ratios";
    for (const double ratio : ratios) {
        char text[16];
        std::snprintf(text, sizeof text, " %.2f", ratio);
        label += text;
    }
    return label;
}

// Runs two programs in turn, swapping who goes first each time, and reports the medians and their ratios,
// with each pair's time ratio in the label, the worst of them and the fastest runs' ratio beside the
// median's.
void sideBySide(benchmark::State &state, const char *name, const char *program, const fs::path &dir,
                const char *baseName, const char *baseProgram, const fs::path &baseDir, const char *dayClick = nullptr)
{
    std::vector<double> ms, baseMs, mib, baseMib, ratios;
    for (auto _ : state) {
        std::optional<Run> run, base;
        if (ms.size() % 2) {
            base = runToFirstPaint(baseProgram, baseDir, dayClick);
            run = runToFirstPaint(program, dir, dayClick);
        } else {
            run = runToFirstPaint(program, dir, dayClick);
            base = runToFirstPaint(baseProgram, baseDir, dayClick);
        }
        if (!run || !base) {
            state.SkipWithError("a program wrote no first-paint line (is DOVETIDE_BENCH_FIRST_PAINT supported?)");
            return;
        }
        state.SetIterationTime(run->milliseconds / 1000);
        ms.push_back(run->milliseconds);
        baseMs.push_back(base->milliseconds);
        mib.push_back(run->peakMiB);
        baseMib.push_back(base->peakMiB);
        ratios.push_back(run->milliseconds / base->milliseconds);
    }
    state.SetLabel(ratiosLabel(ratios));
    state.counters[std::string(name) + "_ms"] = median(ms);
    state.counters[std::string(baseName) + "_ms"] = median(baseMs);
    state.counters["time_ratio"] = median(ms) / median(baseMs);
    state.counters["worst_run_ratio"] = *std::max_element(ratios.begin(), ratios.end());
    // The fastest run of each is the one that other load on the machine held up least.
    state.counters["fastest_ratio"] =
        *std::min_element(ms.begin(), ms.end()) / *std::min_element(baseMs.begin(), baseMs.end());
    state.counters[std::string(name) + "_MiB"] = median(mib);
    state.counters[std::string(baseName) + "_MiB"] = median(baseMib);
    state.counters["memory_ratio"] = median(mib) / median(baseMib);
}

// The goals beside the figures: the ratio of two medians to its ceiling.
void target(benchmark::State &state, const char *name, double ceiling)
{
    state.counters[std::string(name) + "_target"] = ceiling;
}

void BM_BareWindowAlone(benchmark::State &state)
{
    sideBySide(state, "bare", DT_BARE_WINDOW, stores().empty, "bare_again", DT_BARE_WINDOW, stores().empty);
}
BENCHMARK(BM_BareWindowAlone)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DiaryVsBareWindow(benchmark::State &state)
{
    sideBySide(state, "diary", diary(), stores().empty, "bare", DT_BARE_WINDOW, stores().empty);
}
BENCHMARK(BM_DiaryVsBareWindow)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

// The yardstick of the start-up goal: a bare window that draws one line of text, as every window with
// text pays for the fonts. Goals: time ratio at most 1.3 in every run (worst_run_ratio), memory ratio at
// most 1.3.
void BM_DiaryVsBareTextWindow(benchmark::State &state)
{
    sideBySide(state, "diary", diary(), stores().empty, "bare_text", DT_BARE_TEXT_WINDOW, stores().empty);
    target(state, "ratio", 1.3);
}
BENCHMARK(BM_DiaryVsBareTextWindow)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

// Goal: time ratio at most 1.1.
void BM_DecadeVsEmptyStore(benchmark::State &state)
{
    sideBySide(state, "decade", diary(), stores().decade, "empty", diary(), stores().empty);
    target(state, "time_ratio", 1.1);
}
BENCHMARK(BM_DecadeVsEmptyStore)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first day click, timed inside the program from the selection to the painted memo page, beside the
// same click on the empty store. "ready": once the documents are built; "0": at once after the first
// paint. The memory is the resident size just after the click; bytes_per_stored_byte is its growth over
// the empty store's per byte of the large store's files.
void dayClick(benchmark::State &state, const char *name, const fs::path &dir, double storedBytes, const char *when,
              double goalMs)
{
    sideBySide(state, name, diary(), dir, "empty", diary(), stores().empty, when);
    target(state, std::string(name).append("_ms").c_str(), goalMs);
    const double grown = (state.counters[std::string(name) + "_MiB"] - state.counters["empty_MiB"]) * 1024 * 1024;
    state.counters["bytes_per_stored_byte"] = grown / storedBytes;
}

void BM_FirstDayClick20MB(benchmark::State &state)
{
    dayClick(state, "large", stores().large, kLargeDiary, "ready", 100);
    target(state, "bytes_per_stored_byte", 3);
}
BENCHMARK(BM_FirstDayClick20MB)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstDayClick2MB(benchmark::State &state)
{
    dayClick(state, "two_MB", stores().twoMB, 2'000'000, "ready", 100);
}
BENCHMARK(BM_FirstDayClick2MB)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstDayClickDecade(benchmark::State &state)
{
    dayClick(state, "decade", stores().decade, 3'500'000, "ready", 50);
}
BENCHMARK(BM_FirstDayClickDecade)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Escape with a 20 MB Personal memo, to the end of the process, beside a plain write of the same bytes
// (without and with a sync to the disk). In each round the diary's run, three plain writes and a synced
// one take turns in an order that changes every round, so that a burst of load or the writeback of the
// last write falls on each alike; the round's plain write is the median of its three, as the first write
// after a process has freed its memory can take ten times the others. Every round's ratio is in the
// label. Beside them, the end of a bare window's process: the part of the diary's end that is the
// system's, not the diary's. firstOfDay removes the day's backups before each run, as the day's first exit
// finds them; otherwise a run before the rounds makes sure they are there. how is what the diary does
// before the Escape (runFromEscapeToEnd). Goal: goalRatio, the median run at most 1.5 times its yardstick.
void exitWrite(benchmark::State &state, bool firstOfDay, const char *how, const char *goalRatio = "time_ratio")
{
    if (!firstOfDay) runFromEscapeToEnd(diary(), stores().large, how);
    std::ifstream in(stores().large / "personal.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<double> ms, plainMs, syncedMs, bareMs, ratios;
    constexpr int kSteps = 6; // the diary, three plain writes, a synced write, a bare window
    for (auto _ : state) {
        std::optional<double> run, bare;
        std::vector<double> plain;
        double synced = 0;
        if (firstOfDay) fs::remove_all(stores().large / ".dovetide-backup");
        for (int step = 0; step < kSteps; ++step) {
            const std::size_t turn = (std::size_t(step) + ms.size()) % kSteps;
            if (turn == 0)
                run = runFromEscapeToEnd(diary(), stores().large, how);
            else if (turn == 1)
                synced = plainWrite(stores().root, bytes, true);
            else if (turn == 2)
                bare = runFromFirstPaintToEnd(DT_BARE_WINDOW, stores().empty);
            else
                plain.push_back(plainWrite(stores().root, bytes, false));
        }
        if (!run || !bare) {
            state.SkipWithError("the diary reported no Escape or did not end after it, or the bare window did "
                                "not paint");
            return;
        }
        state.SetIterationTime(*run / 1000);
        ms.push_back(*run);
        bareMs.push_back(*bare);
        plainMs.push_back(median(plain));
        syncedMs.push_back(synced);
        ratios.push_back(*run / plainMs.back());
    }
    state.SetLabel(ratiosLabel(ratios));
    state.counters["exit_ms"] = median(ms);
    state.counters["bare_window_end_ms"] = median(bareMs);
    state.counters["plain_write_ms"] = median(plainMs);
    state.counters["synced_write_ms"] = median(syncedMs);
    state.counters["time_ratio"] = median(ms) / median(plainMs);
    state.counters["median_round_ratio"] = median(ratios);
    state.counters["worst_round_ratio"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["synced_ratio"] = median(ms) / median(syncedMs);
    target(state, goalRatio, 1.5);
}

void BM_ExitWrite20MB(benchmark::State &state)
{
    exitWrite(state, false, "1");
}
BENCHMARK(BM_ExitWrite20MB)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ExitWrite20MBFirstOfDayTyped(benchmark::State &state)
{
    exitWrite(state, true, "typed");
}
BENCHMARK(BM_ExitWrite20MBFirstOfDayTyped)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ExitWrite20MBTyped(benchmark::State &state)
{
    exitWrite(state, false, "typed");
}
BENCHMARK(BM_ExitWrite20MBTyped)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole file is written again, durably: it cannot cost less than the synced write, the goal's yardstick.
void BM_ExitWrite20MBTypedAtStart(benchmark::State &state)
{
    exitWrite(state, false, "start", "synced_ratio");
}
BENCHMARK(BM_ExitWrite20MBTypedAtStart)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

// Clicked before the documents are ready: the page must still answer at once.
void BM_EarlyDayClick20MB(benchmark::State &state)
{
    dayClick(state, "large", stores().large, kLargeDiary, "0", 100);
}
BENCHMARK(BM_EarlyDayClick20MB)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EarlyDayClickDecade(benchmark::State &state)
{
    dayClick(state, "decade", stores().decade, 3'500'000, "0", 50);
}
BENCHMARK(BM_EarlyDayClickDecade)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// A private X server for the run when there is no display to use. It never resets, as a desktop's does
// not: by default an X server starts afresh whenever its last client leaves, and compiles its keymap
// again for the next one, work that would fall into the start and the end of every run timed here.
class PrivateDisplay {
public:
    PrivateDisplay()
    {
        if (std::getenv("DISPLAY")) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        const std::string number = lineFrom(fds[0], 10000);
        close(fds[0]);
        std::string display(":");
        display.append(number, 0, number.find('\n'));
        if (!number.empty()) setenv("DISPLAY", display.c_str(), 1);
    }
    ~PrivateDisplay()
    {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = -1;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    PrivateDisplay display;
    stores();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
