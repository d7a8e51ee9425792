// Counts the outputs and plays a sound with no sound server to talk to. Run by tst_wave_player in a clean
// environment, because a process that has once failed to reach a server never tries again.
#include "platform/wave_player.h"
#include "wave_fixture.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("%d\n", WavePlayer::outputCount());
    std::fflush(stdout);
    WavePlayer player;
    player.play(wave_fixture::toneWave(11025, 1, 8, 0.1));
    QTimer::singleShot(300, &app, &QCoreApplication::quit);
    return app.exec();
}
