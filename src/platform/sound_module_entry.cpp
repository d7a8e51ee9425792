// The sound module's entry points, looked up by name when the program first needs a sound.

#include "platform/wave_player.h"

#include <QtGlobal>

extern "C" {

Q_DECL_EXPORT void *dovetideSoundCreate()
{
    return new WavePlayer;
}

Q_DECL_EXPORT void dovetideSoundDestroy(void *player)
{
    delete static_cast<WavePlayer *>(player);
}

Q_DECL_EXPORT int dovetideSoundOutputs()
{
    return WavePlayer::outputCount();
}

Q_DECL_EXPORT void dovetideSoundPlay(void *player, const char *wave, long long size)
{
    static_cast<WavePlayer *>(player)->play(QByteArray(wave, qsizetype(size)));
}
}
