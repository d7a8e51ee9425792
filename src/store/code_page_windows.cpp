#include "store/code_page.h"

#ifdef Q_OS_WIN

#include <qt_windows.h>

// The system's ANSI code page, through the Win32 conversions.

QString decodeCodePage(QByteArrayView bytes)
{
    if (bytes.isEmpty()) return {};
    const int n = int(bytes.size());
    QString text(n, Qt::Uninitialized); // a single-byte or double-byte page never gives more characters
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), n, reinterpret_cast<wchar_t *>(text.data()), n);
    text.truncate(length);
    return text;
}

QByteArray encodeCodePage(QStringView text)
{
    if (text.isEmpty()) return {};
    const int n = int(text.size());
    const wchar_t *in = reinterpret_cast<const wchar_t *>(text.utf16());
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, in, n, nullptr, 0, "?", nullptr);
    QByteArray bytes(size, Qt::Uninitialized);
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, in, n, bytes.data(), size, "?", nullptr);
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
