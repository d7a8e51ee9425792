#pragma once
// Gets the window's fonts ready on a thread of their own: first the system's font configuration, while
// the toolkit connects to the display, then, once the application exists, the toolkit's list of the
// installed fonts, while the window is built. The window's first text would otherwise wait for both.
// Where the toolkit needs no such configuration, nothing happens.

#include <latch>
#include <semaphore>
#include <thread>

class FontWarmup {
public:
    FontWarmup();
    // Once the application object exists: waits for the configuration, so the toolkit never starts a
    // load of its own beside it, and has the list made.
    void listFonts();
    ~FontWarmup();
    FontWarmup(const FontWarmup &) = delete;
    FontWarmup &operator=(const FontWarmup &) = delete;

private:
    std::latch configured_{1};
    std::binary_semaphore go_{0};
    bool listWanted_ = false; // set before go_ is released, read after it is taken
    std::thread thread_;
};
