#pragma once
// The user's regional formats as one value, so date, time and number texts are pure functions.

#include <QLocale>
#include <QString>

struct RegionalSettings {
    // Short date picture of the tokens d, dd, M, MM, yyyy with "/" standing for the date separator,
    // for example "dd/MM/yyyy" or "M/d/yyyy". The year is written in full whatever its run of y.
    QString shortDatePicture = QStringLiteral("dd/MM/yyyy");
    QString dateSeparator = QStringLiteral("/");
    QString timeSeparator = QStringLiteral(":");
    bool twelveHour = false;
    bool leadingZeroHour = true;
    QString amDesignator = QStringLiteral("AM");
    QString pmDesignator = QStringLiteral("PM");
    bool designatorFirst = false;
    QChar decimalSeparator = QLatin1Char('.');
    QChar thousandSeparator = QLatin1Char(',');

    static RegionalSettings fromLocale(const QLocale &locale);
    friend bool operator==(const RegionalSettings &, const RegionalSettings &) = default;
};
