#pragma once
// Reads the number in a conversion entry: blanks around it, a sign, digits with the region's decimal
// separator, an exponent; held in extended precision. Anything else raises the error the box shows.

#include <QChar>
#include <QString>

long double readNumber(const QString &text, QChar decimalSeparator);
