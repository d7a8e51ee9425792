// The diary as its entry runs it, ending at the window's first paint. With DOVETIDE_BENCH_DAY_CLICK=N
// it goes on: N ms after the first paint (or, with "ready", once the start-up's idle work is done) a day
// of the calendar is selected, and once the memo page has painted and flushed, the line
// "day-click <ms> <resident KiB>" is written and the process ends. With DOVETIDE_BENCH_EXIT=1, once
// the idle work is done, "exit <steady-clock ns>" is written and Escape pressed: the benchmark times
// the way from there to the end of the process, through the shut-down's writes. With "typed", a day is
// clicked first, which appends its date to the Personal memo and so opens the journal; with "start", one
// character is typed at the very start of the Personal memo after that click, so its whole file changes.

#include "app/program.h"
#include "first_paint.h"
#include "memo/memo_edit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>

#include <chrono>

#include <memory>

namespace {

long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    return statm.readAll().split(' ').value(1).toLong() * 4;
}

// Times the memo page from the day selection to its first flushed paint.
class DayClick : public QObject {
public:
    DayClick(QWidget &window, const QString &when) : QObject(&window), window_(window), when_(when) {}

    void afterFirstPaint()
    {
        if (when_ == QLatin1String("ready")) {
            waitUntilReady();
            return;
        }
        QTimer::singleShot(when_.toInt(), this, [this] { click(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == memo_->viewport()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, [this] {
                std::printf("day-click %.2f %ld\n", clock_.nsecsElapsed() / 1e6, residentKiB());
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    // The memo view is built and its hidden pages laid out once the window has painted; a short pause
    // lets that finish.
    void waitUntilReady()
    {
        QTimer::singleShot(200, this, [this] { ready(); });
    }

    void ready()
    {
        const QString exit = qEnvironmentVariable("DOVETIDE_BENCH_EXIT");
        if (exit == QLatin1String("typed") || exit == QLatin1String("start")) {
            QMetaObject::invokeMethod(window_.findChild<QObject *>(QStringLiteral("mwf")), "daySelected");
            if (exit == QLatin1String("start")) typeAtStart();
            QTimer::singleShot(100, this, [this] { escape(); });
        } else if (!exit.isEmpty()) {
            escape();
        } else {
            click();
        }
    }

    void typeAtStart()
    {
        QWidget *memo = window_.findChild<MemoEdit *>(QStringLiteral("persmemo"));
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
        QCoreApplication::sendEvent(memo, &home);
        QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(memo, &x);
    }

    void escape()
    {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("exit %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
        std::fflush(stdout);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&window_, &escape);
    }

    // The memo is there once the day is selected, which builds the memo view if it is not yet; it is
    // painted later, from the event loop.
    void click()
    {
        QObject *calendar = window_.findChild<QObject *>(QStringLiteral("mwf"));
        clock_.start();
        QMetaObject::invokeMethod(calendar, "daySelected");
        memo_ = window_.findChild<MemoEdit *>(QStringLiteral("persmemo"));
        memo_->viewport()->installEventFilter(this);
    }

    QWidget &window_;
    QString when_;
    MemoEdit *memo_ = nullptr;
    QElapsedTimer clock_;
};

} // namespace

int main(int argc, char *argv[])
{
    return runProgram(argc, argv, [](QWidget &window) {
        QString when = qEnvironmentVariable("DOVETIDE_BENCH_DAY_CLICK");
        if (!qEnvironmentVariable("DOVETIDE_BENCH_EXIT").isEmpty()) when = QStringLiteral("ready");
        if (when.isEmpty()) {
            reportFirstPaint(window);
            return;
        }
        auto *click = new DayClick(window, when);
        window.installEventFilter(new FirstPaintReporter(&window, [click] { click->afterFirstPaint(); }));
    });
}
