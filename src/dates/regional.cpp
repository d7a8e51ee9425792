#include "dates/regional.h"

#include <QCoreApplication>
#include <QEvent>

Regional::Regional() : Regional(&QLocale::system) {}

Regional::Regional(LocaleSource source)
    : current_(RegionalSettings::fromLocale(source())), followsSystem_(true), source_(std::move(source))
{
    // A filter on the application sees the LocaleChange the system sends it.
    if (QCoreApplication *app = QCoreApplication::instance()) app->installEventFilter(this);
}

Regional::Regional(const RegionalSettings &fixed) : current_(fixed), followsSystem_(false) {}

bool Regional::eventFilter(QObject *watched, QEvent *event)
{
    // The filter runs before the application has taken the change in; read the locale once it has.
    if (followsSystem_ && event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance())
        QMetaObject::invokeMethod(this, &Regional::rebuild, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void Regional::rebuild()
{
    const RegionalSettings fresh = RegionalSettings::fromLocale(source_());
    if (fresh == current_) return;
    current_ = fresh;
    emit changed();
}
