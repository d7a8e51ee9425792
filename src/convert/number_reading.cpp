/*
 * Checks the typed text against a small grammar first and converts it second. A scanner moves once
 * from left to right and sorts the digits into parts; the parts are then joined again as plain
 * ASCII with a dot, the form std::from_chars expects whatever the region's separator is. The sign
 * stays out of the conversion and is applied last. Text that breaks the grammar and numbers that
 * are too large end in the same DiaryError.
 */
#include "convert/number_reading.h"

#include "base/diary_error.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

[[noreturn]] void notANumber(const QString &text)
{
    throw DiaryError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The pieces of a number text, each as plain ASCII digits.
struct NumberParts {
    bool negative = false;
    std::string whole;
    std::string fraction;
    bool negativeExponent = false;
    std::string exponent;
};

class Scanner {
public:
    explicit Scanner(QStringView text) : text_(text) {}

    // Moves on only when the next character is c and otherwise stays put, so optional pieces can
    // be tried one after another.
    bool take(QChar c)
    {
        if (atEnd() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    std::string digits()
    {
        std::string out;
        while (!atEnd() && isAsciiDigit(text_[pos_]))
            out += char(text_[pos_++].unicode());
        return out;
    }
    void skipBlanks()
    {
        while (take(QLatin1Char(' '))) {
        }
    }
    bool atEnd() const { return pos_ == text_.size(); }

private:
    // A view, not a copy: the scanned text must outlive the scanner.
    QStringView text_;
    qsizetype pos_ = 0;
};

bool scanNumber(const QString &text, QChar decimalSeparator, NumberParts &parts)
{
    Scanner scan(text);
    scan.skipBlanks();
    parts.negative = scan.take(QLatin1Char('-'));
    // At most one sign is taken: in "-+5" the plus is left standing, no digits follow the minus,
    // and the text is refused.
    if (!parts.negative) scan.take(QLatin1Char('+'));
    parts.whole = scan.digits();
    const bool separator = scan.take(decimalSeparator);
    if (separator) parts.fraction = scan.digits();
    // The separator alone stands for 0, but a sign alone is no number.
    if (parts.whole.empty() && parts.fraction.empty() && !separator) return false;
    if (scan.take(QLatin1Char('E')) || scan.take(QLatin1Char('e'))) {
        parts.negativeExponent = scan.take(QLatin1Char('-'));
        if (!parts.negativeExponent) scan.take(QLatin1Char('+'));
        parts.exponent = scan.digits();
        if (parts.exponent.empty()) return false;
    }
    scan.skipBlanks();
    // Leftovers refuse the whole text: with a decimal comma, "1.5" stops at the dot.
    return scan.atEnd();
}

// Decimal order of magnitude of the leading digit, saturated; decides overflow from underflow.
long long magnitude(const NumberParts &parts)
{
    const auto firstWhole = parts.whole.find_first_not_of('0');
    // "250" gives 3 and "0.05" gives -1, its one zero after the point counted down.
    long long order =
        firstWhole != std::string::npos
            ? static_cast<long long>(parts.whole.size() - firstWhole)
            : -static_cast<long long>(std::min(parts.fraction.find_first_not_of('0'), parts.fraction.size()));
    long long exponent = 0;
    // The cap keeps a very long exponent from overflowing the integer.
    for (char d : parts.exponent)
        exponent = std::min(exponent * 10 + (d - '0'), 1000000LL);
    return order + (parts.negativeExponent ? -exponent : exponent);
}

} // namespace

long double readNumber(const QString &text, QChar decimalSeparator)
{
    NumberParts parts;
    if (!scanNumber(text, decimalSeparator, parts)) notANumber(text);

    // Empty parts become 0, so a lone separator reads as "0.0e0"; with a decimal comma, "-1,5E3"
    // becomes "1.5e3".
    const std::string plain = (parts.whole.empty() ? "0" : parts.whole) + '.' +
                              (parts.fraction.empty() ? "0" : parts.fraction) + 'e' +
                              (parts.negativeExponent ? "-" : "") + (parts.exponent.empty() ? "0" : parts.exponent);
    long double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // from_chars reports overflow and underflow with one code and leaves value untouched, so the
    // order of magnitude has to tell them apart.
    if (error == std::errc::result_out_of_range) {
        // Too large for the extended type is no number; too small is zero.
        if (magnitude(parts) > 0) notANumber(text);
        value = 0;
    }
    return parts.negative ? -value : value;
}
