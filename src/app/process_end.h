#pragma once
// The end of the process. Once the store is written nothing of the window is needed any more, and
// taking a 20 MB memo's document and every widget apart one by one only keeps the user waiting, so the
// process ends at once: the system frees its memory and closes its files and its display connection
// in one go. An end the toolkit makes itself, before the store is written, first has the journal synced.

// False while the program owns the clipboard or the selection: Qt hands their text to the desktop's
// clipboard keeper only as it closes, so that run takes the long way.
bool mayEndAtOnce();

// Writes what the standard streams still hold and ends the process with status. In a build with the
// leak checker, the check runs first, over everything that is no longer reachable.
[[noreturn]] void endProcess(int status);

class Journal;

// While it lives, an end of the process that skips the shut-down first puts on disk all the journal has
// gathered: when the connection to the display breaks, as when the display server or the compositor
// dies or a session ends without asking its programs, Qt ends the process itself, and the last second
// of typing would be lost. The next start takes it up, as after a crash. Under X, Qt calls exit() on the
// thread that made this, and an exit handler syncs the journal; under Wayland it calls _exit() on a
// thread of its own right after a warning, which asks this thread to sync first.
class JournalOnExit {
public:
    explicit JournalOnExit(Journal &journal);
    ~JournalOnExit();
    JournalOnExit(const JournalOnExit &) = delete;
    JournalOnExit &operator=(const JournalOnExit &) = delete;
};
