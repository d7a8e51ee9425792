#pragma once
// The end of the process once the store is written. Nothing of the window is needed any more, and
// taking a 20 MB memo's document and every widget apart one by one only keeps the user waiting, so the
// process ends at once: the system frees its memory and closes its files and its display connection
// in one go.

// False while the program owns the clipboard or the selection: Qt hands their text to the desktop's
// clipboard keeper only as it closes, so that run takes the long way.
bool mayEndAtOnce();

// Writes what the standard streams still hold and ends the process with status. In a build with the
// leak checker, the check runs first, over everything that is no longer reachable.
[[noreturn]] void endProcess(int status);

class Journal;

// While it lives, an end of the process that skips the shut-down first puts on disk all the journal has
// gathered: Qt calls exit() when the connection to the display breaks, as when the display server dies
// or a session ends without asking its programs, and the last second of typing would be lost. The next
// start takes it up, as after a crash. Only an exit() on the thread that made it does so.
class JournalOnExit {
public:
    explicit JournalOnExit(Journal &journal);
    ~JournalOnExit();
    JournalOnExit(const JournalOnExit &) = delete;
    JournalOnExit &operator=(const JournalOnExit &) = delete;
};
