/*
 * Finds the sound library, looks up its functions by name and forwards sound requests to them.
 * Both requests go through load() first; when it fails, the count is 0 and play does nothing.
 */
#include "platform/sound_module.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Next to the program in the build tree; under the library folder once installed.
QStringList moduleCandidates()
{
    const QString dir = QCoreApplication::applicationDirPath();
    return {dir + QStringLiteral("/" DT_SOUND_MODULE_NAME),
            QDir(dir).filePath(QStringLiteral(DT_SOUND_MODULE_INSTALLED "/" DT_SOUND_MODULE_NAME))};
}

} // namespace

SoundModule::SoundModule() = default;

SoundModule::~SoundModule()
{
    // The module allocated the player, so the module's own function deletes it.
    if (player_ && destroy_) destroy_(player_);
}

bool SoundModule::load()
{
    // The first attempt settles the outcome: after a failure, later calls return false without
    // searching again.
    if (tried_) return player_ != nullptr;
    tried_ = true;
    for (const QString &candidate : moduleCandidates()) {
        library_.setFileName(candidate);
        if (library_.load()) break;
    }
    if (!library_.isLoaded()) return false;
    using Create = void *(*)();
    const auto create = reinterpret_cast<Create>(library_.resolve("dovetideSoundCreate"));
    outputs_ = reinterpret_cast<int (*)()>(library_.resolve("dovetideSoundOutputs"));
    play_ = reinterpret_cast<void (*)(void *, const char *, long long)>(library_.resolve("dovetideSoundPlay"));
    destroy_ = reinterpret_cast<void (*)(void *)>(library_.resolve("dovetideSoundDestroy"));
    // A player is made only when all four functions were found, so a non-null player_ also vouches
    // for the other pointers.
    if (create && outputs_ && play_ && destroy_) player_ = create();
    return player_ != nullptr;
}

int SoundModule::outputCount()
{
    return load() ? outputs_() : 0;
}

void SoundModule::play(const QByteArray &waveImage)
{
    if (load()) play_(player_, waveImage.constData(), waveImage.size());
}
