#pragma once
// Builds RIFF WAVE images for the tests: a plain header around given samples, or a steady tone.

#include <QByteArray>
#include <QtEndian>

#include <cmath>
#include <numbers>

namespace wave_fixture {

inline void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

inline void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

inline QByteArray fmtChunk(int rate, int channels, int bits, quint16 tag = 1)
{
    QByteArray fmt("fmt ");
    put32(fmt, 16);
    put16(fmt, tag);
    put16(fmt, quint16(channels));
    put32(fmt, quint32(rate));
    put32(fmt, quint32(rate * channels * bits / 8));
    put16(fmt, quint16(channels * bits / 8));
    put16(fmt, quint16(bits));
    return fmt;
}

inline QByteArray riff(const QByteArray &chunks)
{
    QByteArray out("RIFF");
    put32(out, quint32(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

inline QByteArray dataChunk(const QByteArray &samples, quint32 claimed)
{
    QByteArray data("data");
    put32(data, claimed);
    return data + samples;
}

inline QByteArray dataChunk(const QByteArray &samples)
{
    return dataChunk(samples, quint32(samples.size()));
}

// A sine tone at 60 % of full scale, with no fade, so its first and last loud samples mark its length.
inline QByteArray toneSamples(int rate, int channels, int bits, double seconds, double freq)
{
    QByteArray out;
    const int frames = int(std::lround(rate * seconds));
    for (int i = 0; i < frames; ++i) {
        const double v = 0.6 * std::sin(2 * std::numbers::pi * freq * i / rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8)
                out.append(char(quint8(128 + std::lround(v * 127))));
            else
                put16(out, quint16(qint16(std::lround(v * 32767))));
        }
    }
    return out;
}

inline QByteArray toneWave(int rate, int channels, int bits, double seconds, double freq = 440)
{
    return riff(fmtChunk(rate, channels, bits) + dataChunk(toneSamples(rate, channels, bits, seconds, freq)));
}

} // namespace wave_fixture
