#pragma once
// The size of the window's client area, which each of the two views fills.

#include <QSize>

inline constexpr QSize kViewSize(680, 580);
