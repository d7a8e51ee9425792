/*
 * Turns a block of bytes into a QImage in two stages: checks that answer anything malformed with a
 * null image, then a copy row by row. The checks must come first, because the copy reads through
 * raw pointers with no bounds tests of its own. loadPicture only fetches a resource's bytes and
 * hands them on.
 */
#include "widgets/picture.h"

#include <QResource>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// "DTPX", width, height (16 bits each), bits per pixel, a zero, the palette's length (16 bits).
constexpr qsizetype kHeaderBytes = 12;

quint16 le16(const char *at)
{
    return qFromLittleEndian<quint16>(at);
}

} // namespace

QImage loadPicture(const QString &resourcePath)
{
    return pictureFromBytes(QResource(resourcePath).uncompressedData());
}

QImage pictureFromBytes(const QByteArray &bytes)
{
    if (bytes.size() < kHeaderBytes || !bytes.startsWith("DTPX") || bytes[9] != 0) return {};
    const char *data = bytes.constData();
    const int width = le16(data + 4);
    const int height = le16(data + 6);
    const int bits = quint8(data[8]);
    const int colours = le16(data + 10);
    const bool indexed = bits == 8 && colours >= 1 && colours <= 256;
    if (width == 0 || height == 0 || !(indexed || (bits == 24 && colours == 0))) return {};
    const qsizetype rowBytes = qsizetype(width) * bits / 8;
    const qsizetype pixelsAt = kHeaderBytes + qsizetype(colours) * 4;
    // The size must match exactly, with nothing short or left over: 2 by 2 pixels at 24 bits need
    // 12 + 0 + 6 * 2 = 24 bytes.
    if (bytes.size() != pixelsAt + rowBytes * height) return {};

    const auto *pixels = reinterpret_cast<const uchar *>(data + pixelsAt);
    // An index past the palette would be read as a colour that is not there.
    if (indexed && std::any_of(pixels, pixels + rowBytes * height, [colours](uchar i) { return i >= colours; }))
        return {};
    QImage image(width, height, indexed ? QImage::Format_Indexed8 : QImage::Format_RGB32);
    if (image.isNull()) return {};
    if (indexed) {
        const auto *palette = reinterpret_cast<const uchar *>(data + kHeaderBytes);
        QList<QRgb> table;
        // The palette is stored blue, green, red, alpha, while the 24-bit pixels below run red,
        // green, blue.
        for (int i = 0; i < colours; ++i, palette += 4)
            table.append(qRgba(palette[2], palette[1], palette[0], palette[3]));
        image.setColorTable(table);
    }
    for (int y = 0; y < height; ++y) {
        const uchar *row = pixels + rowBytes * y;
        if (indexed) {
            // Only width bytes are copied, since QImage pads its rows to four bytes: a row of 5
            // takes 8 there.
            std::memcpy(image.scanLine(y), row, std::size_t(width));
            continue;
        }
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x, row += 3)
            out[x] = qRgb(row[0], row[1], row[2]);
    }
    return image;
}
