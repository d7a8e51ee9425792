#pragma once
// The memo text sizes the size adjustor takes, in points; it starts at the smallest.

inline constexpr int kSmallestTextSize = 10;
inline constexpr int kLargestTextSize = 40;

constexpr bool takesTextSize(int points)
{
    return points >= kSmallestTextSize && points <= kLargestTextSize;
}
