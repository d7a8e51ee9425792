/*
 * Hangs an event filter on the application object; the filter is a child of owner and so ends with
 * it.
 */
#include "widgets/scheme_change.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

class SchemeWatch : public QObject {
public:
    SchemeWatch(QObject *owner, std::function<void()> react) : QObject(owner), react_(std::move(react))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A filter on the application sees the events of other objects too, hence the test of
        // watched.
        if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) react_();
        // False lets the event go on to its receiver.
        return false;
    }

private:
    std::function<void()> react_;
};

} // namespace

void onSchemeChange(QObject *owner, std::function<void()> react)
{
    new SchemeWatch(owner, std::move(react));
}
