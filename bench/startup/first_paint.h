#pragma once
// With DOVETIDE_BENCH_FIRST_PAINT=1, the window's first paint ends the process: once the first frame has
// been painted and flushed, "first-paint" is written to standard output and the process exits at once,
// status 0, running nothing more. The diary's entry does the same; the start-up benchmark times it.

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

class FirstPaintReporter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued, so the rest of the window's first frame is painted and flushed before it runs.
            QTimer::singleShot(0, [] {
                std::fputs("first-paint\n", stdout);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }
};

inline void reportFirstPaint(QWidget &window)
{
    if (qEnvironmentVariable("DOVETIDE_BENCH_FIRST_PAINT") == QLatin1String("1"))
        window.installEventFilter(new FirstPaintReporter(&window));
}
