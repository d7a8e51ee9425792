#include "store/code_page.h"

#ifndef Q_OS_WIN

#include <array>
#include <cstring>

// Windows-1252. Latin-1 everywhere but 0x80..0x9F, where the bytes Windows leaves unassigned keep
// their C1 control, so that every byte maps to a character and back.

namespace {

constexpr std::array<char16_t, 32> kHighRow = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr quint64 kOnes8 = 0x0101010101010101ull;
constexpr quint64 kHighs8 = 0x8080808080808080ull;

// True when one of the eight bytes is zero.
constexpr bool hasZeroByte(quint64 v) {
    return ((v - kOnes8) & ~v & kHighs8) != 0;
}

// True when one of the eight bytes lies in 0x80..0x9F, the row that Latin-1 does not give.
constexpr bool hasHighRowByte(quint64 v) {
    return hasZeroByte((v & 0xE0E0E0E0E0E0E0E0ull) ^ kHighs8);
}

constexpr bool inHighRow(char16_t c) {
    return c >= 0x80 && c < 0xA0;
}

// The byte for a character outside plain Latin-1, or 0 when the code page has none.
char byteOutsideLatin1(char16_t c) {
    for (std::size_t i = 0; i < kHighRow.size(); ++i)
        if (kHighRow[i] == c) return char(0x80 + i);
    return 0;
}

// True when one of the four UTF-16 units needs more than a Latin-1 cast: above 0xFF or in 0x80..0x9F.
constexpr bool needsLookup(quint64 v) {
    constexpr quint64 ones16 = 0x0001000100010001ull, highs16 = 0x8000800080008000ull;
    auto hasZeroUnit = [&](quint64 w) { return ((w - ones16) & ~w & highs16) != 0; };
    return (v & 0xFF00FF00FF00FF00ull) != 0 ||
           hasZeroUnit((v & 0xFFE0FFE0FFE0FFE0ull) ^ 0x0080008000800080ull);
}

} // namespace

QString decodeCodePage(QByteArrayView bytes) {
    QString text = QString::fromLatin1(bytes);
    const char *in = bytes.data();
    const qsizetype n = bytes.size();
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < n; i += 8) {
        const qsizetype end = qMin(i + 8, n);
        if (end - i == 8) {
            quint64 word;
            std::memcpy(&word, in + i, 8);
            if (!hasHighRowByte(word)) continue;
        }
        for (qsizetype k = i; k < end; ++k) {
            const uchar b = uchar(in[k]);
            if (inHighRow(b)) out[k] = kHighRow[b - 0x80];
        }
    }
    return text;
}

QByteArray encodeCodePage(QStringView text) {
    QByteArray bytes = text.toLatin1();
    const char16_t *in = text.utf16();
    const qsizetype n = text.size();
    char *out = bytes.data();
    for (qsizetype i = 0; i < n; i += 4) {
        const qsizetype end = qMin(i + 4, n);
        if (end - i == 4) {
            quint64 word;
            std::memcpy(&word, in + i, 8);
            if (!needsLookup(word)) continue;
        }
        for (qsizetype k = i; k < end; ++k) {
            const char16_t c = in[k];
            if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) continue;
            const char b = byteOutsideLatin1(c);
            out[k] = b ? b : '?';
        }
    }
    return bytes;
}

bool codePageHolds(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x80 || (u >= 0xA0 && u <= 0xFF) || byteOutsideLatin1(u) != 0;
}

#endif

QString toCodePageText(QStringView text) {
    return decodeCodePage(encodeCodePage(text));
}
