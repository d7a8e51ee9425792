#pragma once
// Turns the operating system's requests to stop the process (SIGTERM, SIGHUP, SIGINT on POSIX)
// into a call on the event loop, so the program can end as it does on Exit and keep the day's typing.

#include <functional>

class QObject;

void onEndRequest(QObject *context, std::function<void()> handler);
