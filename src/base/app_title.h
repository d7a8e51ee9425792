#pragma once
#include <QString>

// The application title: the taskbar's text and every error box's title.
inline QString applicationTitle()
{
    return QStringLiteral("Dovetide");
}
