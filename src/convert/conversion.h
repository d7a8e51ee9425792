#pragma once
// The eight conversions, in pairs that share an entry: the first of each pair converts from metric
// (and Fahrenheit to Centigrade), the second back.

#include <array>

enum class Conversion { KtoP, PtoK, ctom, Itoc, MtoF, FtoM, FtoC, CtoF };
inline constexpr std::size_t conversionCount = std::size_t(Conversion::CtoF) + 1;
inline constexpr std::size_t conversionPairCount = conversionCount / 2;

inline constexpr std::array<Conversion, conversionCount> allConversions{
    Conversion::KtoP, Conversion::PtoK, Conversion::ctom, Conversion::Itoc,
    Conversion::MtoF, Conversion::FtoM, Conversion::FtoC, Conversion::CtoF};
static_assert(allConversions.back() == Conversion::CtoF, "every conversion, in order");

// Worked in extended precision in the order of the formula, then rounded to a double.
// Raises "Floating point overflow" when the result exceeds a double.
double convert(Conversion conversion, long double x);
