#pragma once
// A whole diary window in a temporary working directory, with a recording platform, a fixed clock
// and fixed regional settings. The store files are whatever the test writes before building it.

#include "app/memform.h"
#include "context/app_context.h"
#include "dates/regional.h"
#include "fixed_clock.h"
#include "recording_platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

// A control of the window, found by its object name as the layout names it.
template <class T> T *control(const QObject *window, const char *name)
{
    return window->findChild<T *>(QString::fromLatin1(name));
}

class WindowFixture {
public:
    explicit WindowFixture(const std::map<QString, QByteArray> &files = {},
                           const QDateTime &now = QDateTime(QDate(2010, 3, 5), QTime(9, 30, 0)),
                           const RegionalSettings &region = {})
        : clock(now), regional(region), previous_(QDir::currentPath())
    {
        QDir::setCurrent(dir_.path());
        for (const auto &[name, bytes] : files)
            write(name, bytes);
    }
    ~WindowFixture()
    {
        form.reset();
        ctx.reset();
        QDir::setCurrent(previous_);
    }

    // The window as it stands once it has been painted, its memo view built.
    TMemform &build()
    {
        buildUnpainted().memoView();
        return *form;
    }
    // The window as its start-up leaves it: the memo view is not built until something needs it.
    TMemform &buildUnpainted()
    {
        ctx = std::make_unique<AppContext>(platform, clock, regional);
        form = std::make_unique<TMemform>(*ctx);
        return *form;
    }

    // Shows the built window and waits until it is active, then forgets what its start-up asked of the
    // platform, so a test sees only what it caused; false if the window never became active.
    bool showActive()
    {
        form->show();
        form->activateWindow();
        const bool active = QTest::qWaitForWindowActive(form.get());
        platform.clear();
        return active;
    }

    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir_.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    QByteArray read(const QString &name) const
    {
        QFile file(dir_.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const auto &box : platform.boxes)
            texts << box.text;
        return texts;
    }
    int timesPlayed(Sound sound) const { return int(platform.played.count(ctx->sounds.image(sound))); }

    RecordingPlatform platform;
    FixedClock clock;
    Regional regional;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<TMemform> form;

private:
    QTemporaryDir dir_;
    QString previous_;
};

// Six store files with ordinary contents, CR LF throughout.
inline std::map<QString, QByteArray> ordinaryStore()
{
    return {{"Jotter.txt", "jottings\r\nmore"},  {"phrase.txt", "Dentist\r\nCall Mum\r\n"},
            {"times.txt", "08.00\r\n09.00\r\n"}, {"personal.txt", "5/3/2010\r\nFriday\r\nA good day"},
            {"business.txt", "Meeting\r\n"},     {"conf.txt", "255\r\n8388608\r\n01/01/2011\r\nParty\r\n12"}};
}
