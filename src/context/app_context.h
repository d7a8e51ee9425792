#pragma once
// The shared services every view receives at construction: the platform layer, the sounds, the
// clock, the regional settings, the window caption, the active page, the store's ledger and its reading.

#include "base/app_title.h"
#include "context/active_page.h"
#include "context/caption.h"
#include "context/sounds.h"
#include "dates/clock.h"
#include "dates/regional.h"
#include "platform/platform.h"
#include "store/journal.h"
#include "store/store_keeper.h"
#include "store/store_ledger.h"
#include "store/store_places.h"
#include "store/store_reading.h"

#include <memory>

class AppContext {
public:
    // places: where the diary's own files go, as the working directory allows. reading: the store's,
    // begun ahead or not; without one, a reading that is not begun ahead.
    AppContext(Platform &platform, const Clock &clock, Regional &regional,
               StorePlaces places = StorePlaces::ofWorkingDirectory(), std::unique_ptr<StoreReading> reading = {})
        : platform(platform), clock(clock), regional(regional), sounds(platform), places(std::move(places)),
          reading(reading ? std::move(reading)
                          : std::make_unique<StoreReading>([this] { return this->places.journalPath(); }))
    {
    }

    Platform &platform;
    const Clock &clock;
    Regional &regional;
    Sounds sounds;
    Caption caption{QStringLiteral("EasterDay Falls on")};
    ActivePage activePage;
    const StorePlaces places;
    StoreLedger ledger;
    Journal journal{places.journalPath()};
    StoreKeeper keeper{ledger, journal, [this] { return clock.now(); }, places};
    // The start-up's reading of the store; the program's entry begins it ahead.
    std::unique_ptr<StoreReading> reading;

    void play(Sound sound) { sounds.play(sound); }
    // What the store's keeper gathered for the user, in one box.
    void tellStoreNotices()
    {
        const QStringList notices = keeper.takeNotices();
        if (!notices.isEmpty()) platform.messageBox(applicationTitle(), notices.join(QLatin1String("\n\n")));
    }
    const RegionalSettings &region() const { return regional.current(); }
};
