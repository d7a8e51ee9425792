#pragma once
// A Configure page in an active window, with a recording platform, a fixed clock and fixed
// regional settings; it records what the page announces to the window.

#include "context/app_context.h"
#include "dates/regional.h"
#include "fixed_clock.h"
#include "recording_platform.h"
#include "settings/configure_page.h"

#include <QSignalSpy>

class PageFixture {
public:
    explicit PageFixture(const RegionalSettings &region = RegionalSettings{}) : regional(region)
    {
        window.resize(670, 460);
        page->resize(670, 460);
        window.show();
        window.activateWindow();
    }

    QList<ColourValue> backgrounds() const { return values(backgroundSpy); }
    QList<ColourValue> textColours() const { return values(textSpy); }
    QList<int> sizes() const
    {
        QList<int> all;
        for (const QList<QVariant> &args : sizeSpy)
            all << args.at(0).toInt();
        return all;
    }

    RecordingPlatform platform;
    FixedClock clock;
    Regional regional;
    AppContext ctx{platform, clock, regional};
    QWidget window;
    ConfigurePage *page = new ConfigurePage(ctx, &window);
    QSignalSpy backgroundSpy{page, &ConfigurePage::backgroundChosen};
    QSignalSpy textSpy{page, &ConfigurePage::textColourChosen};
    QSignalSpy sizeSpy{page, &ConfigurePage::textSizeAdjusted};

private:
    static QList<ColourValue> values(const QSignalSpy &spy)
    {
        QList<ColourValue> all;
        for (const QList<QVariant> &args : spy)
            all << args.at(0).value<ColourValue>();
        return all;
    }
};
