#include "platform/font_warmup.h"

// The Windows check borrows this build's definitions, so Windows itself rules fontconfig out too.
#if defined(DT_FONTCONFIG) && !defined(_WIN32)
#define DT_FONT_WARMUP 1
#endif

#ifdef DT_FONT_WARMUP
#include <fontconfig/fontconfig.h>
#endif

FontWarmup::FontWarmup()
{
#ifdef DT_FONT_WARMUP
    // Reading the configuration files and the font caches takes a few milliseconds; the connection to
    // the display takes longer, and needs neither.
    thread_ = std::thread([] { FcInit(); });
#endif
}

FontWarmup::~FontWarmup()
{
    if (thread_.joinable()) thread_.join();
}
