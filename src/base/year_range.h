#pragma once
// The years a date can have, in date values and on every calendar: 1 to 9999.

inline constexpr int kFirstYear = 1;
inline constexpr int kLastYear = 9999;

constexpr bool inYearRange(int year)
{
    return year >= kFirstYear && year <= kLastYear;
}
