#pragma once
// The fixed colours of the diary's own surfaces, named as the colour list names them.

#include <QColor>

namespace Colours {
// The bars, the Configure and Conversions panels and the calendars' own ground.
inline constexpr QColor Silver(192, 192, 192);
// The neighbouring months' days and the selected day's number in the calendars.
inline constexpr QColor Aqua(0, 255, 255);
} // namespace Colours
