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
#include <functional>

class FirstPaintReporter : public QObject {
public:
    // Without a follow-up the first paint is reported and the process ends.
    explicit FirstPaintReporter(QObject *parent, std::function<void()> then = {})
        : QObject(parent), then_(std::move(then))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued, so the rest of the window's first frame is painted and flushed before it runs.
            QTimer::singleShot(0, this, [this] {
                if (then_) {
                    then_();
                    return;
                }
                std::fputs("first-paint\n", stdout);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    std::function<void()> then_;
};

inline void reportFirstPaint(QWidget &window)
{
    if (qEnvironmentVariable("DOVETIDE_BENCH_FIRST_PAINT") == QLatin1String("1"))
        window.installEventFilter(new FirstPaintReporter(&window));
}
