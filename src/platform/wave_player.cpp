#include "platform/wave_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QTimer>
#include <QtEndian>

#include <optional>

namespace {

struct Pcm {
    QAudioFormat format;
    QByteArray samples;
};

quint32 le32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}
quint16 le16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// Only plain PCM in the sizes a sound card takes; anything else is treated as no sound at all.
std::optional<QAudioFormat> pcmFormat(const QByteArray &fmt)
{
    if (fmt.size() < 16 || le16(fmt, 0) != 1) return std::nullopt;
    const int channels = le16(fmt, 2);
    const int rate = int(le32(fmt, 4));
    const int bits = le16(fmt, 14);
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 192000) return std::nullopt;
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    if (bits == 8)
        format.setSampleFormat(QAudioFormat::UInt8);
    else if (bits == 16)
        format.setSampleFormat(QAudioFormat::Int16);
    else if (bits == 32)
        format.setSampleFormat(QAudioFormat::Int32);
    else
        return std::nullopt;
    return format;
}

// Walks the RIFF chunks for "fmt " and "data". A data chunk that claims more than the image holds is cut to
// what is there, as the system's own player does; a missing chunk or a broken header means silence.
std::optional<Pcm> parseWave(const QByteArray &image)
{
    if (image.size() < 12 || !image.startsWith("RIFF") || image.mid(8, 4) != "WAVE") return std::nullopt;
    std::optional<QAudioFormat> format;
    qsizetype at = 12;
    while (at + 8 <= image.size()) {
        const QByteArray id = image.mid(at, 4);
        const qsizetype size = le32(image, at + 4);
        const qsizetype body = at + 8;
        const qsizetype available = std::min<qsizetype>(size, image.size() - body);
        if (id == "fmt ") format = pcmFormat(image.mid(body, available));
        if (id == "data") {
            if (!format) return std::nullopt;
            const qsizetype whole = available - available % format->bytesPerFrame();
            if (whole <= 0) return std::nullopt;
            return Pcm{*format, image.mid(body, whole)};
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace

struct WavePlayer::State {
    // Declared in this order so the sink, which reads the buffer, goes first.
    QByteArray samples;
    QBuffer buffer;
    std::unique_ptr<QAudioSink> sink;
    // The sink runs out of data well before the server has played it all: stopping it then would cut the
    // end off every sound. It is let go a while after it has gone idle, or when the next sound starts.
    QTimer release;

    State()
    {
        release.setSingleShot(true);
        release.setInterval(1500);
        QObject::connect(&release, &QTimer::timeout, [this] { stop(); });
    }

    void stop()
    {
        release.stop();
        sink.reset();
        buffer.close();
    }

    void start(const QAudioDevice &device, const Pcm &pcm)
    {
        samples = pcm.samples;
        buffer.setBuffer(&samples);
        buffer.open(QIODevice::ReadOnly);
        sink = std::make_unique<QAudioSink>(device, pcm.format);
        QObject::connect(sink.get(), &QAudioSink::stateChanged, &release, [this](QAudio::State state) {
            if (state == QAudio::IdleState) release.start();
        });
        sink->start(&buffer);
        if (sink->error() != QAudio::NoError) stop();
    }
};

WavePlayer::WavePlayer() : state_(std::make_unique<State>()) {}
WavePlayer::~WavePlayer()
{
    state_->stop();
}

int WavePlayer::outputCount()
{
    return int(QMediaDevices::audioOutputs().size());
}

void WavePlayer::play(const QByteArray &waveImage)
{
    state_->stop();
    const std::optional<Pcm> pcm = parseWave(waveImage);
    if (!pcm) return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(pcm->format)) return;
    state_->start(device, *pcm);
}
