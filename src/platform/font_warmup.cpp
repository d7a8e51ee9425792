#include "platform/font_warmup.h"

// The Windows check borrows this build's definitions, so Windows itself rules fontconfig out too.
#if defined(DT_FONTCONFIG) && !defined(_WIN32)
#define DT_FONT_WARMUP 1
#endif

#ifdef DT_FONT_WARMUP
#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>
#endif

FontWarmup::FontWarmup()
{
#ifdef DT_FONT_WARMUP
    // Reading the configuration files and the font caches takes a few milliseconds; the connection to
    // the display takes longer, and needs neither. The list is made under the toolkit's own lock, which
    // the window's first font waits for, so the two never race.
    thread_ = std::thread([this] {
        FcInit();
        configured_.count_down();
        go_.acquire();
        if (listWanted_) QFontDatabase::families();
    });
#else
    configured_.count_down();
#endif
}

void FontWarmup::listFonts()
{
    configured_.wait();
    listWanted_ = true;
    go_.release();
}

FontWarmup::~FontWarmup()
{
    if (!listWanted_) go_.release(); // the thread waits for its word either way
    if (thread_.joinable()) thread_.join();
}
