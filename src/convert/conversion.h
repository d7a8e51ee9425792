#pragma once
// The eight conversions, in pairs that share an entry: the first of each pair converts from metric
// (and Fahrenheit to Centigrade), the second back.

#include <array>

enum class Conversion { KtoP, PtoK, ctom, Itoc, MtoF, FtoM, FtoC, CtoF };

inline constexpr std::array<Conversion, 8> allConversions{Conversion::KtoP, Conversion::PtoK, Conversion::ctom,
                                                          Conversion::Itoc, Conversion::MtoF, Conversion::FtoM,
                                                          Conversion::FtoC, Conversion::CtoF};

// Worked in extended precision in the order of the formula, then rounded to a double.
// Raises "Floating point overflow" when the result exceeds a double.
double convert(Conversion conversion, long double x);
