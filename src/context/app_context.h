#pragma once
// The shared services every view receives at construction: the platform layer, the sounds, the
// clock, the regional settings, the window caption, the active page and the store's ledger.

#include "context/active_page.h"
#include "context/caption.h"
#include "context/sounds.h"
#include "dates/clock.h"
#include "dates/regional.h"
#include "store/store_ledger.h"

class Platform;

class AppContext {
public:
    AppContext(Platform &platform, const Clock &clock, Regional &regional)
        : platform(platform), clock(clock), regional(regional), sounds(platform)
    {
    }

    Platform &platform;
    const Clock &clock;
    Regional &regional;
    Sounds sounds;
    Caption caption{QStringLiteral("EasterDay Falls on")};
    ActivePage activePage;
    StoreLedger ledger;

    void play(Sound sound) { sounds.play(sound); }
    const RegionalSettings &region() const { return regional.current(); }
};
