#include "context/sounds.h"

#include "platform/platform.h"

#include <QResource>

namespace {

// In the order of Sound.
constexpr std::array resources{":/sounds/year.wav", ":/sounds/click.wav", ":/sounds/reminder.wav"};
static_assert(resources.size() == soundCount, "one resource for each sound");

// The image where the program holds it, not a copy (the resources are stored uncompressed).
QByteArray resource(const char *path)
{
    return QResource(QString::fromLatin1(path)).uncompressedData();
}

} // namespace

Sounds::Sounds(Platform &platform) : platform_(platform)
{
    for (std::size_t i = 0; i < soundCount; ++i)
        images_[i] = resource(resources[i]);
}

void Sounds::play(Sound sound)
{
    const QByteArray &wave = image(sound);
    if (wave.isEmpty() || platform_.audioOutputCount() == 0) return;
    platform_.playWave(wave);
}
