#pragma once
// Text to a 32-bit whole number: leading blanks, then a sign and decimal digits, or one of the
// prefixes "$", "x", "X", "0x", "0X" and hexadecimal digits, using up the whole text.
// Anything else raises "'<text>' is not a valid integer value".

#include <QString>

#include <optional>

std::optional<qint32> tryTextToInteger(QStringView text);
qint32 textToInteger(const QString &text);
