#include "platform/font_warmup.h"

#ifdef DT_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

FontWarmup::FontWarmup()
{
#ifdef DT_FONTCONFIG
    // Reading the configuration files and the font caches takes a few milliseconds; the connection to
    // the display takes longer, and needs neither.
    thread_ = std::thread([] { FcInit(); });
#endif
}

FontWarmup::~FontWarmup()
{
    if (thread_.joinable()) thread_.join();
}
