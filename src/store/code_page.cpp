#include "store/code_page.h"

#ifndef Q_OS_WIN

#include <array>
#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#ifdef __GNUC__
#include <tmmintrin.h>
#define DT_SHUFFLED_LINE_BREAKS
#endif
#endif

// Windows-1252. Latin-1 everywhere but 0x80..0x9F, where the bytes Windows leaves unassigned keep
// their C1 control, so that every byte maps to a character and back.

namespace {

constexpr std::array<char16_t, 32> kHighRow = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                               0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr std::array<char16_t, 256> kCharOfByte = [] {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = b >= 0x80 && b < 0xA0 ? kHighRow[b - 0x80] : char16_t(b);
    return table;
}();

// The byte of each character below 0x100; 0 where the code page has none (and for NUL itself).
constexpr std::array<char, 256> kByteOfLatin1 = [] {
    std::array<char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const bool c1Kept = c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
        table[c] = c < 0x80 || c >= 0xA0 || c1Kept ? char(c) : 0;
    }
    return table;
}();

// The byte for a character, or 0 when the code page has none (NUL itself is plain ASCII).
char byteOf(char16_t c)
{
    if (c < 0x100) return kByteOfLatin1[c];
    for (std::size_t i = 0; i < kHighRow.size(); ++i)
        if (kHighRow[i] == c) return char(0x80 + i);
    return 0;
}

void decodeRun(const uchar *in, char16_t *out, qsizetype n)
{
    for (qsizetype k = 0; k < n; ++k)
        out[k] = kCharOfByte[in[k]];
}

char encodeOne(char16_t c)
{
    const char b = byteOf(c);
    return b || c == 0 ? b : '?';
}

// The low half of a surrogate pair: the pair is one character, beyond the code page, and its high half
// has written the one "?" for it.
bool secondHalf(const char16_t *text, qsizetype k)
{
    return k > 0 && QChar::isLowSurrogate(text[k]) && QChar::isHighSurrogate(text[k - 1]);
}

// The bytes of the character at k; gives their end.
char *encodeAt(const char16_t *text, qsizetype k, char *out, bool crLf)
{
    if (crLf && text[k] == u'\n') {
        *out++ = '\r';
        *out++ = '\n';
    } else if (!secondHalf(text, k)) {
        *out++ = encodeOne(text[k]);
    }
    return out;
}

#ifdef __SSE2__
// The characters of v that need nothing but narrowing: within Latin-1 and outside the C1 row.
inline __m128i plainLanes(__m128i v)
{
    const __m128i latin1 = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFF00))), _mm_setzero_si128());
    const __m128i c1 = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFFE0))), _mm_set1_epi16(0x0080));
    return _mm_andnot_si128(c1, latin1);
}

// One bit for each of the sixteen characters of a and b that needs more than narrowing.
inline unsigned oddLanes(__m128i a, __m128i b)
{
    return ~unsigned(_mm_movemask_epi8(_mm_packs_epi16(plainLanes(a), plainLanes(b)))) & 0xFFFF;
}
#endif

#ifdef DT_SHUFFLED_LINE_BREAKS
// For each set of line feeds among eight bytes, the shuffle that gives the eight with a CR (byte 8 of the
// source) before each line feed, and how many bytes that makes.
struct CrInsertion {
    alignas(16) std::array<std::array<unsigned char, 16>, 256> shuffle{};
    std::array<unsigned char, 256> length{};
};

constexpr CrInsertion kCrInsertion = [] {
    CrInsertion table{};
    for (unsigned feeds = 0; feeds < 256; ++feeds) {
        unsigned at = 0;
        for (unsigned k = 0; k < 8; ++k) {
            if ((feeds >> k) & 1) table.shuffle[feeds][at++] = 8;
            table.shuffle[feeds][at++] = static_cast<unsigned char>(k);
        }
        for (unsigned rest = at; rest < 16; ++rest)
            table.shuffle[feeds][rest] = 0x80; // a zero byte, written past the end and then overwritten
        table.length[feeds] = static_cast<unsigned char>(at);
    }
    return table;
}();

// Eight bytes, and a CR in byte 8, written with the CR before each of the line feeds given.
__attribute__((target("ssse3"))) char *putWithCrs(__m128i eight, unsigned feeds, char *out)
{
    const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i *>(kCrInsertion.shuffle[feeds].data()));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_shuffle_epi8(eight, order));
    return out + kCrInsertion.length[feeds];
}

// Narrows the runs of sixteen from i on that need nothing but narrowing and a CR before each line feed,
// up to the first that needs more; gives the end of what it wrote, and leaves i at that run. A line
// feed every few runs would cost a mispredicted branch each, the most of a large memo's write: here it
// costs none.
__attribute__((target("ssse3"))) char *narrowWithCrLf(const char16_t *in, qsizetype n, qsizetype &i, char *out)
{
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i + 8));
        if (oddLanes(a, b) != 0) break;
        const __m128i narrow = _mm_packus_epi16(a, b);
        const unsigned feeds = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(narrow, lineFeed)));
        out = putWithCrs(_mm_unpacklo_epi64(narrow, carriageReturn), feeds & 0xFF, out);
        out = putWithCrs(_mm_unpackhi_epi64(narrow, carriageReturn), feeds >> 8, out);
    }
    return out;
}
#endif

} // namespace

// Runs of sixteen that need no table (no byte of the 0x80 row, no character beyond Latin-1 or in the C1
// row) are widened or narrowed sixteen at a time; the rest go one by one, or when narrowing, only the
// characters that need the table.

QChar *decodeCodePageInto(QByteArrayView bytes, QChar *to)
{
    const qsizetype n = bytes.size();
    const uchar *in = reinterpret_cast<const uchar *>(bytes.data());
    char16_t *out = reinterpret_cast<char16_t *>(to);
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i belowA0 = _mm_set1_epi8(char(0xA0)); // signed: 0x80..0x9F are the bytes below it
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        if (_mm_movemask_epi8(_mm_cmplt_epi8(v, belowA0)) != 0) {
            decodeRun(in + i, out + i, 16);
            continue;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8), _mm_unpackhi_epi8(v, zero));
    }
#endif
    decodeRun(in + i, out + i, n - i);
    return to + n;
}

char *encodeCodePageInto(QStringView text, char *out, LineBreaks breaks)
{
    const qsizetype n = text.size();
    const char16_t *in = text.utf16();
    const bool crLf = breaks == LineBreaks::CrLf;
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i lineFeed = _mm_set1_epi8('\n');
    // The sixteen bytes of a run that needs more than narrowing, fixed up here and then copied out in the
    // stretches between the characters that give other than one byte; the upper half lets each stretch
    // be copied sixteen bytes at a time.
    alignas(16) char block[32];
    _mm_store_si128(reinterpret_cast<__m128i *>(block + 16), zero);
#ifdef DT_SHUFFLED_LINE_BREAKS
    static const bool shuffles = __builtin_cpu_supports("ssse3");
#endif
    for (; i + 16 <= n; i += 16) {
#ifdef DT_SHUFFLED_LINE_BREAKS
        if (crLf && shuffles) {
            out = narrowWithCrLf(in, n, i, out);
            if (i + 16 > n) break;
        }
#endif
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i + 8));
        const __m128i narrow = _mm_packus_epi16(a, b); // a character beyond Latin-1 becomes 0xFF, never a LF
        const unsigned odd = oddLanes(a, b);
        unsigned uneven = crLf ? unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(narrow, lineFeed))) : 0;
        if ((odd | uneven) == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out), narrow);
            out += 16;
            continue;
        }
        _mm_store_si128(reinterpret_cast<__m128i *>(block), narrow);
        // A euro sign or a dash now and then: only its own byte is looked up.
        for (unsigned m = odd; m; m &= m - 1) {
            const int k = std::countr_zero(m);
            if (secondHalf(in, i + k))
                uneven |= 1u << k;
            else
                block[k] = encodeOne(in[i + k]);
        }
        int from = 0;
        for (; uneven; uneven &= uneven - 1) {
            const int k = std::countr_zero(uneven);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out),
                             _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + from)));
            out += k - from;
            if (in[i + k] == u'\n') { // else a pair's second half, which gives nothing
                *out++ = '\r';
                *out++ = '\n';
            }
            from = k + 1;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out),
                         _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + from)));
        out += 16 - from;
    }
#endif
    for (; i < n; ++i)
        out = encodeAt(in, i, out, crLf);
    return out;
}

qsizetype wholeCharacterBytes(QByteArrayView bytes)
{
    return bytes.size();
}

bool codePageHolds(QChar c)
{
    return c.unicode() == 0 || byteOf(c.unicode()) != 0;
}

QString decodeCodePage(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    text.truncate(decodeCodePageInto(bytes, text.data()) - text.constData());
    return text;
}

QByteArray encodeCodePage(QStringView text)
{
    QByteArray bytes(text.size() + kEncodeSlack, Qt::Uninitialized);
    bytes.truncate(encodeCodePageInto(text, bytes.data()) - bytes.constData());
    return bytes;
}

#endif

QString toCodePageText(QStringView text)
{
    return decodeCodePage(encodeCodePage(text));
}
