#pragma once
// A flat button that never takes the focus. "&" in its caption marks the Alt letter.

#include <QStringList>
#include <QToolButton>

class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    SpeedButton(const QString &name, const QString &caption, const QStringList &hint, QWidget *parent);

    // The letter marked with "&", lower case; a null QChar when none is marked.
    QChar mnemonic() const;
};

// A hint given as pieces, one line each.
inline QString hintText(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}
