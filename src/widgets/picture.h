#pragma once
// Pictures of a known format, read without guessing: guessing loads every image plugin there is,
// which costs the start-up a few milliseconds.

#include <QImage>

QImage loadPicture(const QString &path, const char *format);
