/*
 * Translates a QLocale's format strings into the simpler settings the date and time texts work
 * from. Each format is first cut into fields, runs of one letter with their positions; the text
 * between neighbouring fields then yields the separator, and the fields themselves the picture or
 * the hour style. A format that lacks the needed fields is passed over, and the settings keep the
 * values they were constructed with.
 */
#include "dates/regional_settings.h"

#include <algorithm>

namespace {

struct Field {
    QChar letter;
    qsizetype start;
    qsizetype length;
};

// Qt's format letters of interest, with quoted literals skipped.
QList<Field> fieldsOf(const QString &format, QStringView letters)
{
    QList<Field> fields;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        if (!quoted && letters.contains(c)) {
            while (j < format.size() && format[j] == c)
                ++j;
            // A run is one field: "dd.MM.yyyy" gives d at 0, M at 3 and y at 6, with lengths 2, 2
            // and 4.
            fields.append({c, i, j - i});
        }
        i = j;
    }
    return fields;
}

// The literal text between two fields, quotes removed.
QString between(const QString &format, qsizetype from, qsizetype to)
{
    QString text = format.mid(from, to - from);
    text.remove(QLatin1Char('\''));
    return text;
}

// The year is always taken in full: two digits cannot tell the centuries of years 1 to 9999 apart.
QString pictureToken(const Field &field)
{
    if (field.letter == QLatin1Char('y')) return QStringLiteral("yyyy");
    // Longer runs are cut to two letters, so a month name such as "MMM" becomes the number "MM".
    return QString(qMin<qsizetype>(field.length, 2), field.letter);
}

void takeDateFormat(RegionalSettings &settings, const QString &format)
{
    const QList<Field> fields = fieldsOf(format, u"dMy");
    if (fields.size() < 3) return;
    // A month written by name ("d MMM yyyy") has word spacing, not a date separator: keep "/".
    const bool monthByName = std::any_of(fields.begin(), fields.end(),
                                         [](const Field &f) { return f.letter == QLatin1Char('M') && f.length > 2; });
    // The first gap speaks for both. From "dd.MM.yyyy" the separator is "." and the picture
    // "dd/MM/yyyy", where "/" stands for the separator until the text is made.
    const QString separator = between(format, fields[0].start + fields[0].length, fields[1].start);
    if (!separator.isEmpty() && !monthByName) settings.dateSeparator = separator;
    QString picture;
    for (qsizetype k = 0; k < 3; ++k) {
        if (k > 0) picture += QLatin1Char('/');
        picture += pictureToken(fields[k]);
    }
    // Closing punctuation, as in "yyyy. MM. dd.", stays part of the picture.
    const QString tail = between(format, fields[2].start + fields[2].length, format.size()).trimmed();
    // Letters are refused because a d, M or y in the tail would later be read as a field, and "/"
    // because it would be replaced by the separator.
    const bool punctuation = !tail.isEmpty() && std::none_of(tail.begin(), tail.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('/');
    });
    if (punctuation) picture += tail;
    settings.shortDatePicture = picture;
}

void takeTimeFormat(RegionalSettings &settings, const QString &format)
{
    const QList<Field> fields = fieldsOf(format, u"hHmAa");
    const auto hour = std::find_if(fields.begin(), fields.end(),
                                   [](const Field &f) { return f.letter.toLower() == QLatin1Char('h'); });
    if (hour == fields.end()) return;
    const auto designator = std::find_if(fields.begin(), fields.end(),
                                         [](const Field &f) { return f.letter.toLower() == QLatin1Char('a'); });
    // Searching from the hour onwards keeps the minute behind it, so the gap measured below never
    // has a negative length.
    const auto minute = std::find_if(hour, fields.end(), [](const Field &f) { return f.letter == QLatin1Char('m'); });
    settings.leadingZeroHour = hour->length >= 2;
    // In Qt's formats "H" is the 24-hour clock even beside an AM/PM mark, so both the mark and a
    // small "h" are required.
    settings.twelveHour = designator != fields.end() && hour->letter == QLatin1Char('h');
    // Compares positions in the format: "AP h:mm" puts the designator first, "h:mm AP" last.
    settings.designatorFirst = settings.twelveHour && designator->start < hour->start;
    if (minute != fields.end()) {
        // Unit words such as "h" or "時" between the fields are no separator: keep ":".
        const QString separator = between(format, hour->start + hour->length, minute->start).trimmed();
        const bool plain = std::none_of(separator.begin(), separator.end(), [](QChar c) { return c.isLetter(); });
        if (!separator.isEmpty() && plain) settings.timeSeparator = separator;
    }
}

QChar firstOr(const QString &text, QChar fallback)
{
    // The settings hold one character per separator, so a longer locale text is cut to its first.
    return text.isEmpty() ? fallback : text.front();
}

} // namespace

RegionalSettings RegionalSettings::fromLocale(const QLocale &locale)
{
    RegionalSettings settings;
    takeDateFormat(settings, locale.dateFormat(QLocale::ShortFormat));
    takeTimeFormat(settings, locale.timeFormat(QLocale::LongFormat));
    // A locale without AM/PM texts leaves the existing designators in place.
    if (!locale.amText().isEmpty()) settings.amDesignator = locale.amText();
    if (!locale.pmText().isEmpty()) settings.pmDesignator = locale.pmText();
    settings.decimalSeparator = firstOr(locale.decimalPoint(), QLatin1Char('.'));
    settings.thousandSeparator = firstOr(locale.groupSeparator(), QLatin1Char(','));
    return settings;
}
