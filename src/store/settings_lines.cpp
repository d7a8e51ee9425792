#include "store/settings_lines.h"

#include <QStringList>

namespace {

// The lines of a memo text: a break at the very end starts no further line.
QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.isEmpty() || text.endsWith(QLatin1Char('\n'))) lines.removeLast();
    return lines;
}

} // namespace

QString settingsLine(const QString &settingsText, int n)
{
    const QStringList lines = linesOf(settingsText);
    return n >= 1 && n <= lines.size() ? lines[n - 1] : QString();
}

QString settingsNumberText(const QString &line)
{
    return line.left(line.indexOf(QChar(0)));
}

bool hasSettingsLine(const QString &settingsText, int n)
{
    return n >= 1 && n <= linesOf(settingsText).size();
}

QString withSettingsLine(const QString &settingsText, int n, const QString &line)
{
    if (n < 1) return settingsText;
    QStringList lines = linesOf(settingsText);
    while (lines.size() < n)
        lines.append(QString());
    lines[n - 1] = line;
    // A text that ended in a break, or had no text at all, keeps a break after its last line.
    const bool endsInBreak = settingsText.isEmpty() || settingsText.endsWith(QLatin1Char('\n'));
    QString text = lines.join(QLatin1Char('\n'));
    if (endsInBreak) text += QLatin1Char('\n');
    return text;
}
