#include "app/process_end.h"

#include "store/journal.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define DT_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DT_LEAK_CHECKED 1
#endif
#endif

#ifdef DT_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace {

std::atomic<Journal *> journalToSync{nullptr};
std::thread::id journalThread;
QtMessageHandler earlierHandler = nullptr;

void syncJournal()
{
    // The journal belongs to the user-interface thread, which an end on another thread may find using it.
    if (std::this_thread::get_id() != journalThread) return;
    if (Journal *journal = journalToSync.exchange(nullptr)) journal->sync();
}

// From another thread the user-interface thread is asked to sync, and given two seconds: it may be held
// up where it cannot take the request, and the end must not wait for ever.
void syncJournalFromAnyThread()
{
    if (std::this_thread::get_id() == journalThread) {
        syncJournal();
        return;
    }
    QCoreApplication *app = QCoreApplication::instance();
    if (!journalToSync.load() || !app) return;
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> synced = done->get_future();
    QMetaObject::invokeMethod(
        app,
        [done] {
            syncJournal();
            done->set_value();
        },
        Qt::QueuedConnection);
    synced.wait_for(std::chrono::seconds(2));
}

// Qt's Wayland plugin ends the process with _exit(), which runs no exit handler, right after it warns,
// on its own event thread, that the connection to the compositor broke.
void watchMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("The Wayland connection"))) syncJournalFromAnyThread();
    if (earlierHandler) earlierHandler(type, context, message);
}

} // namespace

JournalOnExit::JournalOnExit(Journal &journal)
{
    static const bool registered = std::atexit(syncJournal) == 0;
    if (!registered) return;
    journalThread = std::this_thread::get_id();
    journalToSync = &journal;
    earlierHandler = qInstallMessageHandler(watchMessages);
    watching_ = true;
}

JournalOnExit::~JournalOnExit()
{
    journalToSync = nullptr;
    if (watching_) qInstallMessageHandler(earlierHandler);
}

bool mayEndAtOnce()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return !clipboard->ownsClipboard() && !clipboard->ownsSelection();
}

void endProcess(int status)
{
    std::fflush(nullptr);
#ifdef DT_LEAK_CHECKED
    // The window's objects are still on the stack, and so reachable: what is reported leaked for good.
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}
