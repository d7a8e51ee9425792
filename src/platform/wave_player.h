#pragma once
// Plays RIFF WAVE images from memory, one at a time, without waiting for them.

#include <QByteArray>

#include <memory>

class WavePlayer {
public:
    WavePlayer();
    ~WavePlayer();
    static int outputCount();
    // Starting a sound stops the one playing; any failure is silent.
    void play(const QByteArray &waveImage);

private:
    struct State;
    std::unique_ptr<State> state_;
};
