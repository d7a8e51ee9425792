#include "app/process_end.h"

#include "store/journal.h"

#include <QClipboard>
#include <QGuiApplication>

#include <atomic>
#include <cstdio>
#include <cstdlib>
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

void syncJournalAtExit()
{
    // The journal belongs to the user-interface thread, which an exit() elsewhere may find using it.
    if (std::this_thread::get_id() != journalThread) return;
    if (Journal *journal = journalToSync.exchange(nullptr)) journal->sync();
}

} // namespace

JournalOnExit::JournalOnExit(Journal &journal)
{
    static const bool registered = std::atexit(syncJournalAtExit) == 0;
    if (!registered) return;
    journalThread = std::this_thread::get_id();
    journalToSync = &journal;
}

JournalOnExit::~JournalOnExit()
{
    journalToSync = nullptr;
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
