#include "store/code_page.h"

#ifdef Q_OS_WIN

#include <qt_windows.h>

#include <algorithm>

// The system's ANSI code page, through the Win32 conversions.

QChar *decodeCodePageInto(QByteArrayView bytes, QChar *out)
{
    if (bytes.isEmpty()) return out;
    const int n = int(bytes.size());
    // A single-byte or double-byte page never gives more characters than bytes.
    return out + MultiByteToWideChar(CP_ACP, 0, bytes.data(), n, reinterpret_cast<wchar_t *>(out), n);
}

char *encodeCodePageInto(QStringView text, char *out, LineBreaks breaks)
{
    if (text.isEmpty()) return out;
    const int n = int(text.size());
    const wchar_t *in = reinterpret_cast<const wchar_t *>(text.utf16());
    char *end = out + WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, in, n, out, 2 * n, "?", nullptr);
    if (breaks == LineBreaks::AsIs) return end;
    // Each LF made CR LF from the back, in place; no trail byte of a double-byte page is a LF, and a LF
    // that was one byte of one character still fits in the two bytes the character has room for.
    char *to = end + std::count(out, end, '\n');
    char *const newEnd = to;
    for (const char *from = end; from != out;) {
        *--to = *--from;
        if (*from == '\n') *--to = '\r';
    }
    return newEnd;
}

qsizetype wholeCharacterBytes(QByteArrayView bytes)
{
    CPINFO info;
    if (!GetCPInfo(CP_ACP, &info) || info.MaxCharSize == 1) return bytes.size();
    qsizetype i = 0;
    while (i < bytes.size()) {
        if (!IsDBCSLeadByte(BYTE(bytes[i]))) {
            ++i;
        } else if (i + 1 < bytes.size()) {
            i += 2;
        } else {
            break; // its trail byte comes with the next piece
        }
    }
    return i;
}

QString decodeCodePage(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    text.truncate(decodeCodePageInto(bytes, text.data()) - text.constData());
    return text;
}

QByteArray encodeCodePage(QStringView text)
{
    if (text.isEmpty()) return {};
    const int n = int(text.size());
    const wchar_t *in = reinterpret_cast<const wchar_t *>(text.utf16());
    QByteArray bytes(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, in, n, nullptr, 0, "?", nullptr),
                     Qt::Uninitialized);
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, in, n, bytes.data(), int(bytes.size()), "?", nullptr);
    return bytes;
}

bool codePageHolds(QChar c)
{
    const wchar_t w = wchar_t(c.unicode());
    char bytes[4];
    BOOL usedDefault = FALSE;
    const int size =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &w, 1, bytes, int(sizeof bytes), "?", &usedDefault);
    return size > 0 && !usedDefault;
}

#endif
