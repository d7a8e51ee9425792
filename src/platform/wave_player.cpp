#include "platform/wave_player.h"

#include <QAudioDevice>
#include <QMediaDevices>

struct WavePlayer::State {};

WavePlayer::WavePlayer() : state_(std::make_unique<State>()) {}
WavePlayer::~WavePlayer() = default;

int WavePlayer::outputCount() { return int(QMediaDevices::audioOutputs().size()); }

void WavePlayer::play(const QByteArray &) {}
