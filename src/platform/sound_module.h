#pragma once
// The sound player lives in a module of its own, loaded when the first sound is asked for: the
// multimedia libraries it needs would otherwise add a third to the program's start-up memory.
// Where the module cannot be loaded, the program is silent.

#include <QByteArray>
#include <QLibrary>

class SoundModule {
public:
    SoundModule();
    ~SoundModule();
    SoundModule(const SoundModule &) = delete;
    SoundModule &operator=(const SoundModule &) = delete;

    int outputCount();
    void play(const QByteArray &waveImage);

private:
    bool load();

    QLibrary library_;
    bool tried_ = false;
    void *player_ = nullptr;
    int (*outputs_)() = nullptr;
    void (*play_)(void *, const char *, long long) = nullptr;
    void (*destroy_)(void *) = nullptr;
};
