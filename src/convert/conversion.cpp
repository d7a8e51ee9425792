#include "convert/conversion.h"

#include "base/diary_error.h"

#include <cmath>

namespace {

long double extendedResult(Conversion conversion, long double x)
{
    switch (conversion) {
    case Conversion::KtoP:
        return x * 2.205L;
    case Conversion::PtoK:
        return x * 0.4536L;
    case Conversion::ctom:
        return x * 0.3937L;
    case Conversion::Itoc:
        return x * 2.54L;
    case Conversion::MtoF:
        return x * 3.281L;
    case Conversion::FtoM:
        return x * 0.3048L;
    case Conversion::FtoC:
        return ((x - 32) * 5) / 9;
    case Conversion::CtoF:
        return ((x * 9) / 5) + 32;
    }
    return 0;
}

} // namespace

double convert(Conversion conversion, long double x)
{
    // The entry only holds finite numbers, so an infinite result is an overflow, of the extended
    // working itself or of the double it is stored in.
    const double stored = static_cast<double>(extendedResult(conversion, x));
    if (std::isinf(stored)) throw DiaryError(QStringLiteral("Floating point overflow"));
    return stored;
}
