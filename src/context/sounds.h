#pragma once
// The program's three sounds, complete WAVE images kept in memory and played by index.

#include <QByteArray>

#include <array>

class Platform;

enum class Sound { Year = 0, Click = 1, Reminder = 2 };
inline constexpr std::size_t soundCount = std::size_t(Sound::Reminder) + 1;

class Sounds {
public:
    // Takes the images from the embedded resources.
    explicit Sounds(Platform &platform);

    // Nothing happens when the sound holds no data or the system has no output device.
    void play(Sound sound);
    const QByteArray &image(Sound sound) const { return images_[std::size_t(sound)]; }

private:
    Platform &platform_;
    std::array<QByteArray, soundCount> images_;
};
