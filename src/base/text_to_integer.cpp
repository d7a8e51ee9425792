/*
 * One function decides whether a text is a number and answers with an empty optional when it is
 * not; the other turns that answer into an error. A prefix sends the text down the hexadecimal
 * branch, which takes no sign; otherwise an optional sign and decimal digits are read. Both
 * branches check the range digit by digit.
 */
#include "base/text_to_integer.h"

#include "base/diary_error.h"

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

} // namespace

std::optional<qint32> tryTextToInteger(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    QStringView rest = text.mid(i);
    if (rest.isEmpty()) return std::nullopt;

    qsizetype prefix = 0;
    if (rest.startsWith(QLatin1String("0x")) || rest.startsWith(QLatin1String("0X")))
        prefix = 2;
    else if (rest[0] == QLatin1Char('$') || rest[0] == QLatin1Char('x') || rest[0] == QLatin1Char('X'))
        prefix = 1;

    if (prefix > 0) {
        QStringView digits = rest.mid(prefix);
        if (digits.isEmpty()) return std::nullopt;
        quint64 value = 0;
        for (QChar c : digits) {
            const int d = hexDigit(c);
            if (d < 0) return std::nullopt;
            value = value * 16 + quint64(d);
            // Checked after each digit, so a long text ends here well before the 64-bit value
            // could overflow.
            if (value > 0xFFFFFFFFull) return std::nullopt;
        }
        return qint32(quint32(value)); // eight hex digits wrap to a negative number, as colours do
    }

    bool negative = false;
    if (rest[0] == QLatin1Char('+') || rest[0] == QLatin1Char('-')) {
        negative = rest[0] == QLatin1Char('-');
        rest = rest.mid(1);
    }
    if (rest.isEmpty()) return std::nullopt;
    qint64 value = 0;
    for (QChar c : rest) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
        // The limit is one above the largest qint32, so "-2147483648" gets through; without the
        // minus the same digits fail below.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return std::nullopt;
    return qint32(value);
}

qint32 textToInteger(const QString &text)
{
    if (auto value = tryTextToInteger(text)) return *value;
    throw DiaryError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}
