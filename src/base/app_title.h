#pragma once
#include "base/version.h"

#include <QString>

// The application title: the taskbar's text and every error box's title.
inline QString applicationTitle()
{
    return QStringLiteral("Dovetide");
}

// The version, as the build's project version gives it.
inline QString programVersion()
{
    return QString::fromLatin1(kProgramVersion);
}

// The title with the version, as the calendar's title label shows it when no reminder is due.
inline QString versionedTitle()
{
    return applicationTitle() + QLatin1Char(' ') + programVersion();
}
