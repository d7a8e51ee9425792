#include "app/program.h"

#include "app/memform.h"
#include "app/process_end.h"
#include "base/app_title.h"
#include "context/app_context.h"
#include "dates/clock.h"
#include "dates/regional.h"
#include "platform/end_requests.h"
#include "platform/font_warmup.h"
#include "platform/qt_platform.h"
#include "store/safe_file.h"
#include "store/store_lock.h"
#include "widgets/hint_style.h"

#include <QApplication>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <optional>

namespace {

constexpr int kIdlePainterMilliseconds = 50;
// How soon a lock file taken away is made again.
constexpr int kLockCheckMilliseconds = 2000;

} // namespace

int runProgram(int argc, char *argv[], const std::function<void(QWidget &)> &beforeShow)
{
    // Qt takes the first thread that uses it for its main thread, and the reading's thread below uses it
    // at once. Taken by that thread, the window's keys would pass by the program's key filter, which Qt
    // runs for the main thread only: Escape would not end the program.
    QThread::currentThread();
    // Before any thread writes: the day's backup made ahead, for one, copies a whole memo.
    failWritesPastSizeLimit();
    std::optional<FontWarmup> fonts(std::in_place);
    // The store is looked at, locked and read while the program connects to the display and builds
    // the window.
    std::optional<StorePlaces> places;
    std::optional<StoreLock> lock;
    auto reading = std::make_unique<StoreReading>([&places] { return places->journalPath(); });
    reading->beginAhead([&places, &lock] {
        places = StorePlaces::ofWorkingDirectory();
        lock.emplace(*places);
        return !lock->heldElsewhere();
    });
    QApplication app(argc, argv);
    fonts->listFonts();
    // The warm-up's thread uses the application's font list: it ends before the application, whichever
    // way the start-up leaves.
    const auto fontsListed = qScopeGuard([&fonts] { fonts.reset(); });
    // The painter fills large areas on threads of the global pool. Idle ones go soon, not after half a
    // minute: each one still there is one more for the system to stop as the process ends.
    QThreadPool::globalInstance()->setExpiryTimeout(kIdlePainterMilliseconds);
    QApplication::setStyle(new HintStyle);

    QtPlatform platform;
    if (!reading->waitUntilOpen()) {
        platform.errorBox(applicationTitle(), lock->heldMessage());
        return 1;
    }
    SystemClock clock;
    Regional regional;
    AppContext ctx(platform, clock, regional, std::move(*places), std::move(reading));
    const JournalOnExit journalOnExit(ctx.journal);

    TMemform form(ctx);
    fonts.reset();
    // Leave the loop directly: quit() would first ask the window to close, which ends the program again.
    const auto leaveLoop = [] { QCoreApplication::exit(0); };
    QObject::connect(&form, &TMemform::endRequested, &app, leaveLoop, Qt::QueuedConnection);
    // Log-off, shut-down and stop signals end the run like Exit does, so the store is written.
    // The system asked the process to end: it ends after the shut-down, whatever that could save.
    bool stopAsked = false;
    onEndRequest(&app, [&stopAsked, leaveLoop] {
        stopAsked = true;
        leaveLoop();
    });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form, [&form] { form.FormDestroy(); });

    QTimer lockKeeper;
    QObject::connect(&lockKeeper, &QTimer::timeout, [&lock] { lock->keep(); });
    lockKeeper.start(kLockCheckMilliseconds);

    if (beforeShow) beforeShow(form);
    form.show();
    int status = QApplication::exec();
    form.closeForGood();
    // A shut-down that could keep some text nowhere leaves the window open rather than lose it.
    while (!form.FormDestroy() && !stopAsked) {
        form.reopenUnsaved();
        status = QApplication::exec();
        form.closeForGood();
    }
    if (mayEndAtOnce()) {
        lock->release();
        endProcess(status);
    }
    return status;
}
