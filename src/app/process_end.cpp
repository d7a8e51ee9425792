#include "app/process_end.h"

#include "store/journal.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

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

// What the guard hands the end: the journal, until it is synced, and whether a sync is under way. Under
// Wayland two threads can meet the broken connection at once, and the one that ends the process must
// wait for the other's sync.
std::mutex endMutex;
std::condition_variable endSynced;
Journal *journalToSync = nullptr;
bool syncing = false;
std::thread::id journalThread;
std::atomic<QtMessageHandler> earlierHandler{nullptr};

void syncJournal()
{
    // The journal belongs to the user-interface thread, which an end on another thread may find using it.
    if (std::this_thread::get_id() != journalThread) return;
    Journal *journal = nullptr;
    {
        const std::lock_guard lock(endMutex);
        journal = std::exchange(journalToSync, nullptr);
        if (!journal) return;
        syncing = true;
    }
    journal->sync();
    {
        const std::lock_guard lock(endMutex);
        syncing = false;
    }
    endSynced.notify_all();
}

// From another thread the user-interface thread is asked to sync, and given two seconds: it may be held
// up where it cannot take the request, and the end must not wait for ever.
void syncJournalFromAnyThread()
{
    if (std::this_thread::get_id() == journalThread) {
        syncJournal();
        return;
    }
    std::unique_lock lock(endMutex);
    if (journalToSync && QCoreApplication::instance())
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { syncJournal(); }, Qt::QueuedConnection);
    endSynced.wait_for(lock, std::chrono::seconds(2), [] { return !journalToSync && !syncing; });
}

// Qt's Wayland plugin ends the process with _exit(), which runs no exit handler, right after it warns
// that the connection to the compositor broke, on whichever thread met it first.
void watchMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("The Wayland connection"))) syncJournalFromAnyThread();
    // A message on another thread while this handler is being installed finds no earlier one yet.
    if (const QtMessageHandler earlier = earlierHandler.load())
        earlier(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

JournalOnExit::JournalOnExit(Journal &journal)
{
    // Once for the process; should it fail, Wayland's warning still serves.
    [[maybe_unused]] static const int registered = std::atexit(syncJournal);
    {
        const std::lock_guard lock(endMutex);
        journalThread = std::this_thread::get_id();
        journalToSync = &journal;
    }
    earlierHandler = qInstallMessageHandler(watchMessages);
}

JournalOnExit::~JournalOnExit()
{
    {
        const std::lock_guard lock(endMutex);
        journalToSync = nullptr;
    }
    qInstallMessageHandler(earlierHandler.load());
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
