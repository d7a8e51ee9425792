/*
 * Rounds on decimal digits instead of multiplying the double by 100, which could add a binary
 * rounding error of its own. The magnitude becomes a digit string with an exponent, that string
 * becomes a whole number of hundredths, and the last two digits of it are split off as decimals.
 * Sign and separators are added at the end.
 */
#include "convert/result_format.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr int significantDigits = 18;

// The magnitude's 18 significant digits and the decimal exponent of the first one.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// Expects a finite value without a sign: the cuts below rely on one digit, a dot and an "e". 250
// gives the digits 25 followed by sixteen zeros, and exponent 2.
Decimal significant(double magnitude)
{
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, significantDigits - 1)
            .ptr;
    const std::string text(buffer, end); // d.ddddddddddddddddde+XX
    const auto e = text.find('e');
    return {text.substr(0, 1) + text.substr(2, e - 2), std::stoi(text.substr(e + 1))};
}

// The decimal digits of round(magnitude x 100), halves up, worked on the digits themselves.
std::string hundredths(const Decimal &d)
{
    const int kept = d.exponent + 3; // digits standing before the point once multiplied by 100
    // Below 0.001 even the first digit lies too far right to round up to a hundredth.
    if (kept < 0) return "0";
    std::string whole = d.digits.substr(0, std::min<std::size_t>(kept, d.digits.size()));
    whole.resize(kept, '0');
    // The test on kept also guards the index: large values have no digit left to look at. 0.125
    // has exponent -1, so two digits are kept, the 5 after them rounds up, and "12" becomes "13".
    const bool roundUp = kept < significantDigits && d.digits[kept] >= '5';
    for (auto i = whole.size(); roundUp && i-- > 0;) {
        if (whole[i] != '9') {
            ++whole[i];
            return whole;
        }
        whole[i] = '0';
    }
    // A carry past the front adds a digit: 9.999 turns "999" into "1000". With nothing kept, 0.006
    // becomes "1", one hundredth.
    return roundUp ? '1' + whole : (whole.empty() ? "0" : whole);
}

QString grouped(const std::string &digits, QChar thousandSeparator)
{
    QString out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come, so 1234567 is split before the 2 and before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += thousandSeparator;
        out += QLatin1Char(digits[i]);
    }
    return out;
}

} // namespace

QString formatResult(double value, QChar decimalSeparator, QChar thousandSeparator)
{
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (std::isnan(value)) return QStringLiteral("NAN");

    std::string digits = value == 0 ? std::string("0") : hundredths(significant(std::fabs(value)));
    const auto first = digits.find_first_not_of('0');
    const bool zero = first == std::string::npos;
    digits = zero ? std::string("000") : digits.substr(first);
    // Three digits guarantee one before the point: "5" becomes "005" and shows as 0.05.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');

    const std::string whole = digits.substr(0, digits.size() - 2);
    QString text =
        grouped(whole, thousandSeparator) + decimalSeparator + QString::fromStdString(digits.substr(whole.size()));
    return value < 0 && !zero ? QLatin1Char('-') + text : text;
}
