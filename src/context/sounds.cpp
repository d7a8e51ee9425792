#include "context/sounds.h"

#include "platform/platform.h"

#include <QFile>

namespace {

QByteArray resource(const char *path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

Sounds::Sounds(Platform &platform)
    : platform_(platform), images_{resource(":/sounds/year.wav"), resource(":/sounds/click.wav"),
                                   resource(":/sounds/reminder.wav")}
{
}

void Sounds::play(Sound sound)
{
    const QByteArray &wave = image(sound);
    if (wave.isEmpty() || platform_.audioOutputCount() == 0) return;
    platform_.playWave(wave);
}
