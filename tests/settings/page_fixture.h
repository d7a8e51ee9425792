/*
 * Builds a real Configure page in a shown window and gives a test direct access to its controls
 * and to lists of what it announced. The context is made first, then the window and the page, and
 * last the control pointers and the spies, so the order of the members is the order of
 * construction and must stay. A test drives a control, then reads backgrounds(), textColours() or
 * sizes() or looks at the recording platform.
 */
#pragma once
// A Configure page in an active window, with a recording platform, a fixed clock and fixed
// regional settings; it records what the page announces to the window.

#include "context/app_context.h"
#include "dates/regional.h"
#include "fixed_clock.h"
#include "memo/memo_edit.h"
#include "recording_platform.h"
#include "settings/configure_page.h"
#include "settings/reminder_calendar.h"
#include "settings/typed_limit_edit.h"
#include "widgets/adjustor.h"
#include "widgets/colour_combo_box.h"
#include "widgets/shape_control.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>

class PageFixture {
public:
    // activateWindow() merely asks for activation, so a test that depends on focus still has to
    // wait for it.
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
        // Each signal seen by the spy is one entry, in order of arrival, repeats included.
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
    // Owned by the window, its parent, so it is not deleted here.
    ConfigurePage *page = new ConfigurePage(ctx, &window);
    // The page's controls, found by the names the window knows them by.
    QRadioButton *Backcolor = control<QRadioButton>("Backcolor");
    Adjustor *udder = control<Adjustor>("udder");
    ShapeControl *showme = control<ShapeControl>("showme");
    ColourComboBox *colours = control<ColourComboBox>("colours");
    ReminderCalendar *zorrel = control<ReminderCalendar>("zorrel");
    QLineEdit *datehold = control<QLineEdit>("datehold");
    TypedLimitEdit *Reminder = control<TypedLimitEdit>("Reminder");
    MemoEdit *secret = control<MemoEdit>("secret");
    QSignalSpy backgroundSpy{page, &ConfigurePage::backgroundChosen};
    QSignalSpy textSpy{page, &ConfigurePage::textColourChosen};
    QSignalSpy sizeSpy{page, &ConfigurePage::textSizeAdjusted};

private:
    // Gives null when no child has both this type and this name.
    template <class T> T *control(const char *name) const { return page->findChild<T *>(QLatin1String(name)); }
    static QList<ColourValue> values(const QSignalSpy &spy)
    {
        QList<ColourValue> all;
        for (const QList<QVariant> &args : spy)
            all << args.at(0).value<ColourValue>();
        return all;
    }
};
