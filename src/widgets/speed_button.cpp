/*
 * Sets up a flat text button and finds the Alt letter in its caption.
 */
#include "widgets/speed_button.h"

SpeedButton::SpeedButton(const QString &name, const QString &caption, const QStringList &hint, QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(name);
    setText(caption);
    setToolTip(hintText(hint));
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

QChar SpeedButton::mnemonic() const
{
    const QString caption = text();
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] != QLatin1Char('&')) return caption[i + 1].toLower();
        // A doubled "&" stands for a literal one, so both are skipped: "A && &B" gives b.
        ++i;
    }
    return {};
}
