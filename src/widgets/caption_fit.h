#pragma once
// How a title label sets a caption in the area it has on show: on one line in the largest size up to
// its design font, as long as that stays readable; a caption longer still on two lines. So a long
// message is read whole without moving the label.

#include <QFont>
#include <QSizeF>
#include <QStringList>

struct CaptionSetting {
    QFont font;
    QStringList lines; // the caption, cut into lines; joined they give it back whole
};

CaptionSetting fitCaption(const QString &caption, const QFont &design, const QSizeF &area);
