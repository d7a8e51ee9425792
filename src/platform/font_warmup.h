#pragma once
// Loads the system's font configuration on a thread of its own while the toolkit connects to the
// display, so the window's first text finds it loaded. Where the toolkit needs no such configuration,
// nothing happens.

#include <thread>

class FontWarmup {
public:
    FontWarmup();
    // Waits for the load, so the toolkit never starts one of its own beside it.
    ~FontWarmup();
    FontWarmup(const FontWarmup &) = delete;
    FontWarmup &operator=(const FontWarmup &) = delete;

private:
    std::thread thread_;
};
