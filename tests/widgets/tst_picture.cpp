// The program's pictures: their sizes and colours, and what the reader makes of damaged bytes.

#include "widgets/picture.h"

#include <QFile>
#include <QSet>
#include <QTest>
#include <QtEndian>

#include <cstring>

class TestPicture : public QObject {
    Q_OBJECT

private slots:
    void picturesHaveTheirSizes_data();
    void picturesHaveTheirSizes();
    void readsEveryPixel();
    void damagedBytesGiveNoPicture_data();
    void damagedBytesGiveNoPicture();
};

namespace {

// Counts colours with their alpha, so two clear pixels with different red, green or blue count as
// two. The conversion gives every source format the same pixel layout first.
int distinctColours(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> seen;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            seen.insert(argb.pixel(x, y));
    return int(seen.size());
}

// Reads two bytes with no bounds check, so the caller must make sure that at + 2 lies within the
// array.
quint16 le16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// Builds the 12 bytes that open a picture: the four letters, then four 16-bit little-endian
// fields. The bits field therefore starts at byte 8, and header(2, 1, 24, 0) ends in 02 00 01 00
// 18 00 00 00.
QByteArray header(int width, int height, int bits, int colours)
{
    QByteArray bytes("DTPX");
    const quint16 fields[] = {quint16(width), quint16(height), quint16(bits), quint16(colours)};
    for (quint16 field : fields) {
        char le[2];
        qToLittleEndian(field, le);
        bytes.append(le, 2);
    }
    return bytes;
}

// Two pixels, red and green, in 24-bit colour.
QByteArray twoColourPicture()
{
    // The length is given because the data holds zero bytes, at which a plain C string would end.
    // Pixels here run red, green, blue, unlike the palette entries below.
    return header(2, 1, 24, 0) + QByteArray("\xff\x00\x00\x00\xff\x00", 6);
}

// Two pixels by a palette of a clear and a blue entry (b, g, r, a).
QByteArray paletteImage()
{
    // The indices are 1 then 0, so the first pixel is blue and the second clear.
    return header(2, 1, 8, 2) + QByteArray("\x00\x00\x00\x00\xff\x00\x00\xff", 8) + QByteArray("\x01\x00", 2);
}

} // namespace

void TestPicture::picturesHaveTheirSizes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("bits");
    QTest::newRow("calendar background") << ":/pictures/calendar_background.picture" << QSize(142, 91) << 24;
    QTest::newRow("title texture") << ":/pictures/title_texture.picture" << QSize(80, 60) << 8;
    QTest::newRow("window icon") << ":/icons/dovetide.picture" << QSize(32, 32) << 4;
    QTest::newRow("desktop icon") << DT_ASSETS_DIR "/icons/dovetide.png" << QSize(32, 32) << 4;
    QTest::newRow("Windows icon") << DT_ASSETS_DIR "/dovetide.ico" << QSize(32, 32) << 4;
}

void TestPicture::picturesHaveTheirSizes()
{
    QFETCH(QString, path);
    QFETCH(int, bits);
    const bool own = path.endsWith(".picture");
    const QImage image = own ? loadPicture(path) : QImage(path);
    QVERIFY(!image.isNull());
    QTEST(image.size(), "size");
    // A depth of 4 allows at most 16 colours. Deeper pictures are not counted.
    if (bits <= 8) QVERIFY(distinctColours(image) <= (1 << bits));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // In a PNG the bit depth follows the 8-byte signature, the 8 bytes of chunk length and type,
    // and 4 bytes each of width and height, which makes it byte 24.
    if (path.endsWith(".png")) QCOMPARE(int(quint8(bytes[24])), bits);
    // An icon file has a 6-byte header, and the bit count sits 6 bytes into the first directory
    // entry after it.
    if (path.endsWith(".ico")) QCOMPARE(int(le16(bytes, 6 + 6)), bits);
    // Byte 8 is the low byte of the bits field. The window icon is listed with 4 bits for its
    // colour count but is stored with 8.
    if (own) QCOMPARE(int(quint8(bytes[8])), bits == 24 ? 24 : 8);
    // The icon's corners show what is behind it.
    if (path.contains("icon")) {
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(16, 16)), 255);
    }
}

void TestPicture::readsEveryPixel()
{
    const QImage colours = pictureFromBytes(twoColourPicture());
    QCOMPARE(colours.size(), QSize(2, 1));
    QCOMPARE(colours.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(colours.pixel(1, 0), qRgb(0, 255, 0));
    QVERIFY(!colours.hasAlphaChannel());

    const QImage indexed = pictureFromBytes(paletteImage());
    QCOMPARE(indexed.format(), QImage::Format_Indexed8);
    QCOMPARE(indexed.pixel(0, 0), qRgba(0, 0, 255, 255));
    QCOMPARE(qAlpha(indexed.pixel(1, 0)), 0);
}

void TestPicture::damagedBytesGiveNoPicture_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = twoColourPicture();
    QTest::newRow("nothing") << QByteArray();
    // The header takes 12 bytes, so 10 cut off its last field.
    QTest::newRow("header cut short") << good.left(10);
    QTest::newRow("a pixel missing") << good.chopped(3);
    QTest::newRow("a byte too many") << good + '\0';
    // Only the first two letters change; the length and the other fields stay valid.
    QTest::newRow("another format") << QByteArray("BM") + good.mid(2);
    QTest::newRow("no width") << header(0, 1, 24, 0);
    // In this row and the three after it the data has the length its header calls for, so the
    // length cannot be the reason for refusal. With a palette of 257, that is 257 * 4 bytes and
    // one index.
    QTest::newRow("16 bits a pixel") << header(1, 1, 16, 0) + QByteArray(2, '\0');
    QTest::newRow("8 bits without a palette") << header(2, 1, 8, 0) + QByteArray(2, '\0');
    QTest::newRow("24 bits with a palette") << header(1, 1, 24, 1) + QByteArray(7, '\0');
    QTest::newRow("a palette past 256") << header(1, 1, 8, 257) + QByteArray(257 * 4 + 1, '\0');
    QByteArray pastPalette = paletteImage();
    // The last byte is the second pixel's index. With two entries only 0 and 1 are valid, so 2 is
    // the first value out of range.
    pastPalette[pastPalette.size() - 1] = 2;
    QTest::newRow("an index past the palette") << pastPalette;
}

void TestPicture::damagedBytesGiveNoPicture()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(pictureFromBytes(bytes).isNull());
}

// QImage works without a GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(TestPicture)
#include "tst_picture.moc"
