#pragma once
// The services a memo view's bars receive, with a recording platform, a fixed clock and fixed
// regional settings, and a notebook of the six pages to tell the active page by.

#include "context/app_context.h"
#include "dates/regional.h"
#include "fixed_clock.h"
#include "recording_platform.h"

#include <QTabWidget>

class MemoFixture {
public:
    MemoFixture()
    {
        for (const char *caption : {"Personal", "Business", "Configure", "Conversions", "Jotter", "Help"})
            tab.addTab(new QWidget, QString::fromLatin1(caption));
        ctx.activePage.attach(&tab);
    }

    void showPage(const QString &caption) { ctx.activePage.choose(caption); }
    int clicksPlayed() const { return int(platform.played.count(ctx.sounds.image(Sound::Click))); }

    RecordingPlatform platform;
    FixedClock clock;
    Regional regional{RegionalSettings{}};
    AppContext ctx{platform, clock, regional};
    QTabWidget tab;
};
