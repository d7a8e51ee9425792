#pragma once
// Every event handler and both sequences run through guard(): an error ends the work there,
// is shown in the error box, and the program goes on. No exception ever reaches Qt's own code.

#include <QObject>

#include <functional>
#include <type_traits>

class Platform;

// The error box's text: a full stop is added when the message is not empty and ends after ".".
QString errorBoxText(const QString &message);

// Runs work; returns false when it raised an error (already reported).
bool guard(Platform &platform, const std::function<void()> &work);

// Connects a signal to a handler that runs under guard(). The handler takes the signal's
// arguments, or none.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection connectGuarded(Platform &platform, const Sender *sender, Signal signal, const QObject *context,
                                       Handler handler)
{
    return QObject::connect(sender, signal, context, [&platform, handler](auto &&...args) {
        guard(platform, [&] {
            if constexpr (std::is_invocable_v<Handler, decltype(args)...>)
                handler(args...);
            else
                handler();
        });
    });
}
