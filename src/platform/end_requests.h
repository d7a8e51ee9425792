#pragma once
// Turns the operating system's requests to stop the process into a call on the event loop, so the
// program can end as it does on Exit and keep the day's typing. On POSIX those are SIGTERM, SIGHUP and
// SIGINT, and the other signals that would end it at once and that a user or a limit may send:
// SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF and SIGXCPU. SIGPIPE, which a closed output pipe
// raises, ends nothing: the write fails instead.

#include <functional>

class QObject;

void onEndRequest(QObject *context, std::function<void()> handler);
