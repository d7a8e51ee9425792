#pragma once
// The application style with an adjustable hint pause: how long the pointer rests before a hint shows.

#include <QProxyStyle>

class HintStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    void setHintPause(int milliseconds) { hintPause_ = milliseconds; }
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay) return hintPause_;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    int hintPause_ = 700;
};
