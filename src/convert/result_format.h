#pragma once
// Shows a conversion result as "#,##0.00": taken to 18 significant digits, then to two decimals with
// halves away from zero; grouped by threes; no sign on a result that rounds to zero.

#include <QChar>
#include <QString>

QString formatResult(double value, QChar decimalSeparator, QChar thousandSeparator);
