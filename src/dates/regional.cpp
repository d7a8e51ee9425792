#include "dates/regional.h"

#include <QCoreApplication>
#include <QEvent>

Regional::Regional() : current_(RegionalSettings::fromLocale(QLocale::system())), followsSystem_(true) {
    // A filter on the application sees the LocaleChange the system sends it.
    if (QCoreApplication *app = QCoreApplication::instance()) app->installEventFilter(this);
}

Regional::Regional(const RegionalSettings &fixed) : current_(fixed), followsSystem_(false) {}

bool Regional::eventFilter(QObject *watched, QEvent *event) {
    if (followsSystem_ && event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance()) {
        const RegionalSettings fresh = RegionalSettings::fromLocale(QLocale::system());
        if (!(fresh == current_)) {
            current_ = fresh;
            emit changed();
        }
    }
    return QObject::eventFilter(watched, event);
}
