#pragma once
// Names run together as a sentence says them: "a", "a and b", "a, b and c".

#include <QStringList>

inline QString listed(const QStringList &names)
{
    if (names.size() < 2) return names.join(QString());
    return names.first(names.size() - 1).join(QLatin1String(", ")) + QLatin1String(" and ") + names.last();
}
