#include "app/process_end.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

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
