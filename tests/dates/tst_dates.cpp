/*
 * Checks date values, which count days from 30 December 1899 with the time of day as a fraction,
 * and the texts, regional settings and Easter dates built on them. Conversions and Easter are
 * swept over the years 1 to 9999 against QDate and a second Easter formula, while tables cover the
 * edge cases. Many expected values are themselves made with encodeDate or dateValueOf, so when
 * those fail, look there first. The text tests use settings built by hand, and only the locale
 * tests go through QLocale. The tests of Regional send events to the application object and need a
 * running event loop.
 */
#include "base/diary_error.h"
#include "dates/clock.h"
#include "dates/date_texts.h"
#include "dates/date_value.h"
#include "dates/easter.h"
#include "dates/regional.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

// Reports the moment given at construction on every call, so values derived from "now" can be
// compared exactly.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime at) : at_(std::move(at)) {}
    QDateTime now() const override { return at_; }

private:
    QDateTime at_;
};

// Builds a date value through QDateTime and dateValueOf, with midnight as the default time.
DateValue at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return dateValueOf(QDateTime(QDate(year, month, day), QTime(hour, minute, second)));
}

// Sets only the date fields. A slash in the picture stands for the separator: yyyy/MM/dd with "-"
// gives 2010-03-05.
RegionalSettings region(const QString &picture, const QString &separator)
{
    RegionalSettings r;
    r.shortDatePicture = picture;
    r.dateSeparator = separator;
    return r;
}

// Twelve-hour settings with am and pm as designators, varying the leading zero, the place of the
// designator and the separator.
RegionalSettings clock12(bool leadingZero, bool designatorFirst, const QString &separator = QStringLiteral(":"))
{
    RegionalSettings r;
    r.twelveHour = true;
    r.leadingZeroHour = leadingZero;
    r.designatorFirst = designatorFirst;
    r.timeSeparator = separator;
    r.amDesignator = QStringLiteral("am");
    r.pmDesignator = QStringLiteral("pm");
    return r;
}

// Meeus/Jones/Butcher: a second, independent form of the Gregorian computus.
QDate meeusEaster(int y)
{
    // For 2010: a = 15, b = 20, c = 10, d = 5, e = 0, f = 1 and g = 6. All divisions drop the
    // remainder, and the formula relies on that.
    const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3;
    // Days from 21 March to the Easter full moon: 309 % 30 = 9 for 2010, which is 30 March.
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    // Days to add to reach the Sunday after that full moon, counted from the day following it: 25
    // % 7 = 4 for 2010.
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    // Nearly always 0. When it is 1, Easter moves a week earlier: in 1954, with h = 28 and l = 6,
    // it is 456 / 451 = 1 and turns 25 April into 18 April.
    const int m = (a + 11 * h + 22 * l) / 451;
    // 114 stands for 22 March, as 114 / 31 = 3 and 114 % 31 + 1 = 22. For 2010, 9 + 4 + 114 = 127
    // gives month 4 and day 4.
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(y, month, day);
}

} // namespace

// Some slots have the same names as the functions they test, such as timeText and dateStamp.
// Inside the class the slot hides the function, so those calls need the leading "::".
class TestDates : public QObject {
    Q_OBJECT
private slots:
    void knownDayNumbers_data();
    void knownDayNumbers();
    void everyDayAgreesWithQDate();
    void impossibleDatesAreRefused_data();
    void impossibleDatesAreRefused();
    void timeOfDayBeforeDayZero();
    void clockGivesNowAndTimeOfDay();
    void dayNames_data();
    void dayNames();
    void dateStamp_data();
    void dateStamp();
    void shortDateText_data();
    void shortDateText();
    void timeText_data();
    void timeText();
    void settingsFromLocale_data();
    void settingsFromLocale();
    void regionalFollowsAnnouncedChange();
    void fixedRegionalIgnoresChange();
    void easterKnownYears_data();
    void easterKnownYears();
    void easterAgreesWithMeeusEveryYear();
};

void TestDates::knownDayNumbers_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("value");
    // Day zero is 30 December 1899, so 1 January 1900 is day 2 and not day 1. Earlier dates are
    // negative, down to −693593 for the first day of year 1.
    QTest::newRow("day zero") << 1899 << 12 << 30 << 0;
    QTest::newRow("1900-01-01") << 1900 << 1 << 1 << 2;
    QTest::newRow("2000-01-01") << 2000 << 1 << 1 << 36526;
    QTest::newRow("first day") << 1 << 1 << 1 << -693593;
    QTest::newRow("last day") << 9999 << 12 << 31 << 2958465;
}

void TestDates::knownDayNumbers()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(int, value);
    QCOMPARE(encodeDate(year, month, day), DateValue(value));
    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between macro arguments.
    QCOMPARE(decodeDate(value), (CalendarDate{quint16(year), quint16(month), quint16(day)}));
}

void TestDates::everyDayAgreesWithQDate()
{
    // QDate is proleptic Gregorian too: it checks encode, decode and weekday over the whole range.
    const QDate dayZero(1899, 12, 30);
    // About 3.65 million days are visited, so the loop compares with plain ifs and builds a
    // failure text only when something differs.
    for (QDate d(1, 1, 1); d <= QDate(9999, 12, 31); d = d.addDays(1)) {
        const DateValue v = encodeDate(d.year(), d.month(), d.day());
        if (v != DateValue(dayZero.daysTo(d))) QFAIL(qPrintable(d.toString(Qt::ISODate)));
        // Before day zero the fraction points away from zero: 18 o'clock on day −1 is −1.75, not
        // −0.25. Adding 0.75 to a negative day would therefore land on another date.
        const CalendarDate back = decodeDate(v >= 0 ? v + 0.75 : v - 0.75); // 18 o'clock that day
        if (back.year != d.year() || back.month != d.month() || back.day != d.day())
            QFAIL(qPrintable(d.toString(Qt::ISODate)));
        // QDate counts Monday as 1 to Sunday as 7, while weekday counts Sunday as 1 to Saturday as
        // 7. Sunday gives 7 % 7 + 1 = 1 and Saturday 6 % 7 + 1 = 7.
        if (weekday(v) != d.dayOfWeek() % 7 + 1) QFAIL(qPrintable(d.toString(Qt::ISODate)));
    }
}

// Dates just outside each limit. 1900 is divisible by 100 but not by 400 and so has no 29
// February; 2000 has one but no 30 February.
void TestDates::impossibleDatesAreRefused_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::newRow("29 Feb 1900") << 1900 << 2 << 29;
    QTest::newRow("year 0") << 0 << 1 << 1;
    QTest::newRow("year 10000") << 10000 << 1 << 1;
    QTest::newRow("month 0") << 2010 << 0 << 1;
    QTest::newRow("month 13") << 2010 << 13 << 1;
    QTest::newRow("day 0") << 2010 << 1 << 0;
    QTest::newRow("31 April") << 2010 << 4 << 31;
    QTest::newRow("30 Feb 2000") << 2000 << 2 << 30;
}

void TestDates::impossibleDatesAreRefused()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    try {
        encodeDate(year, month, day);
        QFAIL("no error");
    } catch (const DiaryError &e) {
        QCOMPARE(e.message(), QStringLiteral("Invalid argument to date encode"));
    }
    // The accepted counterpart to the refused 29 February 1900: 1 January 2000 is 36526, and 59
    // days later is 36585.
    QCOMPARE(encodeDate(2000, 2, 29), DateValue(36585));
}

void TestDates::timeOfDayBeforeDayZero()
{
    // 29 December 1899 at 6 o'clock: the day counts back, the time still forward.
    const DateValue v = at(1899, 12, 29, 6);
    QCOMPARE(v, -1.25);
    QCOMPARE(decodeDate(v), (CalendarDate{1899, 12, 29}));
    // The fraction is taken without its sign, so 0.25 is 6 o'clock. Measuring up from −2 would
    // give 0.75, or 18 o'clock. The default settings show 24 hours with a leading zero and colons.
    QCOMPARE(::timeText(v, RegionalSettings{}), QStringLiteral("06:00:00"));
    // Day zero is a Saturday, number 7, so the day before is 6, a Friday. Rounding −1.25 down to
    // −2 would give Thursday.
    QCOMPARE(weekday(v), 6);
}

void TestDates::clockGivesNowAndTimeOfDay()
{
    const FixedClock clock(QDateTime(QDate(2010, 3, 5), QTime(18, 0)));
    // 18 of 24 hours is 0.75 of a day, added to the day number; timeOfDay gives that fraction
    // without the day.
    QCOMPARE(nowValue(clock), encodeDate(2010, 3, 5) + 0.75);
    QCOMPARE(timeOfDay(clock), 0.75);
    const SystemClock system;
    // The two sides read the time separately, so only the year is compared.
    QCOMPARE(decodeDate(nowValue(system)).year, quint16(QDate::currentDate().year()));
}

void TestDates::dayNames_data()
{
    QTest::addColumn<DateValue>("date");
    QTest::addColumn<QString>("name");
    QTest::newRow("2000-01-01") << encodeDate(2000, 1, 1) << "Saturday";
    QTest::newRow("day zero") << DateValue(0) << "Saturday";
    QTest::newRow("year 1") << encodeDate(1, 1, 1) << "Monday";
    QTest::newRow("Easter 2010") << encodeDate(2010, 4, 4) << "Sunday";
    // 0.99 is late in the evening of the same day, so the name must not move on to Thursday.
    QTest::newRow("with time") << encodeDate(2024, 7, 3) + 0.99 << "Wednesday";
}

void TestDates::dayNames()
{
    QFETCH(DateValue, date);
    QFETCH(QString, name);
    QCOMPARE(dayName(englishDayNames(), date), name);
}

// The stamp is day/month/year without leading zeros, whatever the region, and a short year such as
// 5 stays one digit.
void TestDates::dateStamp_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("stamp");
    QTest::newRow("5 March 2010") << 5 << 3 << 2010 << "5/3/2010";
    QTest::newRow("31 December 1999") << 31 << 12 << 1999 << "31/12/1999";
    QTest::newRow("year 5") << 1 << 1 << 5 << "1/1/5";
    QTest::newRow("year 33") << 7 << 8 << 33 << "7/8/33";
    QTest::newRow("leap day") << 29 << 2 << 2000 << "29/2/2000";
    // Two groups of nine digits with their slashes make 20 characters, where the text is cut. The
    // impossible numbers are not refused, unlike in encodeDate.
    QTest::newRow("cut to 20") << 123456789 << 123456789 << 123456789 << "123456789/123456789/";
}

void TestDates::dateStamp()
{
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(QString, stamp);
    QCOMPARE(::dateStamp(day, month, year), stamp);
}

void TestDates::shortDateText_data()
{
    QTest::addColumn<RegionalSettings>("regional");
    QTest::addColumn<DateValue>("date");
    QTest::addColumn<QString>("text");
    // One minute before midnight, to show that the time of day never pushes the printed date to
    // the next day.
    const DateValue march5 = at(2010, 3, 5, 23, 59);
    QTest::newRow("DMY 4-digit") << region("dd/MM/yyyy", "/") << march5 << "05/03/2010";
    // Two y in the picture still print all four digits, so dates from different centuries cannot
    // look alike.
    QTest::newRow("MDY, two y: the year in full") << region("M/d/yy", "/") << march5 << "3/5/2010";
    QTest::newRow("DMY dots, two y") << region("dd/MM/yy", ".") << march5 << "05.03.2010";
    QTest::newRow("YMD dashes") << region("yyyy/MM/dd", "-") << march5 << "2010-03-05";
    QTest::newRow("no leading zeros") << region("d/M/yyyy", ".") << at(2010, 11, 25) << "25.11.2010";
    // Each slash becomes ". ", while the dot at the end of the picture is ordinary text and is
    // printed as it stands.
    QTest::newRow("long separator") << region("yyyy/MM/dd.", ". ") << march5 << "2010. 03. 05.";
    QTest::newRow("year 33, four digits") << region("d/M/yyyy", "/") << at(33, 1, 2) << "2/1/0033";
    QTest::newRow("two y tell the centuries apart") << region("M/d/yy", "/") << at(3101, 4, 7) << "4/7/3101";
    // Text in single quotes is printed without the quotes, and the d inside it is not taken for
    // the day.
    QTest::newRow("quoted letters") << region("d/M/yyyy' d'", "-") << march5 << "5-3-2010 d";
}

void TestDates::shortDateText()
{
    QFETCH(RegionalSettings, regional);
    QFETCH(DateValue, date);
    QFETCH(QString, text);
    QCOMPARE(::shortDateText(date, regional), text);
}

void TestDates::timeText_data()
{
    QTest::addColumn<RegionalSettings>("regional");
    QTest::addColumn<DateValue>("date");
    QTest::addColumn<QString>("text");
    // The default settings serve as the 24-hour case; the copy drops the leading zero of the hour
    // and uses dots.
    RegionalSettings h24;
    RegionalSettings h24bare = h24;
    h24bare.leadingZeroHour = false;
    h24bare.timeSeparator = QStringLiteral(".");
    QTest::newRow("24h") << h24 << at(2010, 3, 5, 7, 4, 9) << "07:04:09";
    QTest::newRow("24h midnight") << h24 << at(2010, 3, 5) << "00:00:00";
    QTest::newRow("24h no zero, dots") << h24bare << at(2010, 3, 5, 7, 4, 9) << "7.04.09";
    QTest::newRow("24h evening") << h24bare << at(2010, 3, 5, 23, 59, 59) << "23.59.59";
    // Hour 0 shows as 12 am and hour 12 as 12 pm; only from 13 on is 12 subtracted.
    QTest::newRow("12h half past midnight") << clock12(false, false) << at(2010, 3, 5, 0, 30) << "12:30:00 am";
    QTest::newRow("12h noon") << clock12(false, false) << at(2010, 3, 5, 12, 0) << "12:00:00 pm";
    QTest::newRow("12h morning, leading zero") << clock12(true, false) << at(2010, 3, 5, 9, 5, 1) << "09:05:01 am";
    QTest::newRow("12h evening") << clock12(false, false) << at(2010, 3, 5, 23, 15) << "11:15:00 pm";
    QTest::newRow("12h designator first") << clock12(false, true) << at(2010, 3, 5, 13, 4, 5) << "pm 1:04:05";
    // Midnight is 12 in a twelve-hour clock, so the leading zero has nothing to fill. The
    // designator in front is set off by a space.
    QTest::newRow("12h first, midnight") << clock12(true, true, ".") << at(2010, 3, 5, 0, 0, 7) << "am 12.00.07";
    QTest::newRow("time alone") << h24 << DateValue(0.5) << "12:00:00";
    // This is less than a millisecond before midnight. Seconds are cut and not rounded, or the
    // text would run over into the next day.
    QTest::newRow("last millisecond") << h24 << DateValue(0.99999999) << "23:59:59";
}

void TestDates::timeText()
{
    QFETCH(RegionalSettings, regional);
    QFETCH(DateValue, date);
    QFETCH(QString, text);
    QCOMPARE(::timeText(date, regional), text);
}

void TestDates::settingsFromLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("afternoon");
    QTest::addColumn<QString>("midnight");
    // Two characters in one string: the decimal separator followed by the thousands separator.
    QTest::addColumn<QString>("decimal");
    QTest::newRow("en_US") << "en_US"
                           << "3/5/2010"
                           << "1:04:05 PM"
                           << "12:30:00 AM"
                           << ".,";
    QTest::newRow("en_GB") << "en_GB"
                           << "05/03/2010"
                           << "13:04:05"
                           << "00:30:00"
                           << ".,";
    QTest::newRow("de_DE") << "de_DE"
                           << "05.03.2010"
                           << "13:04:05"
                           << "00:30:00"
                           << ",.";
    // The thousands separator here is a no-break space, U+00A0, which an ordinary space would not
    // match.
    QTest::newRow("sv_SE") << "sv_SE"
                           << "2010-03-05"
                           << "13:04:05"
                           << "00:30:00"
                           << ",\u00a0";
    QTest::newRow("fi_FI") << "fi_FI"
                           << "5.3.2010"
                           << "13.04.05"
                           << "0.30.00"
                           << ",\u00a0";
    QTest::newRow("ko_KR") << "ko_KR"
                           << "2010. 3. 5."
                           << "\uc624\ud6c4 1:04:05"
                           << "\uc624\uc804 12:30:00"
                           << ".,";
    QTest::newRow("ja_JP unit words") << "ja_JP"
                                      << "2010/03/05"
                                      << "13:04:05"
                                      << "0:30:00"
                                      << ".,";
    // The short date of this locale names the month. The expected text has it as two digits, with
    // slashes between the parts.
    QTest::newRow("C month by name") << "C"
                                     << "5/03/2010"
                                     << "13:04:05"
                                     << "00:30:00"
                                     << ".,";
}

void TestDates::settingsFromLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, date);
    QFETCH(QString, afternoon);
    QFETCH(QString, midnight);
    QFETCH(QString, decimal);
    // The settings are judged by the texts they produce, so a row covers the reading of the locale
    // together with the formatting. The afternoon and half past midnight show the clock type, the
    // leading zero and the designators.
    const RegionalSettings r = RegionalSettings::fromLocale(QLocale(locale));
    QCOMPARE(::shortDateText(at(2010, 3, 5), r), date);
    QCOMPARE(::timeText(at(2010, 3, 5, 13, 4, 5), r), afternoon);
    QCOMPARE(::timeText(at(2010, 3, 5, 0, 30), r), midnight);
    // The first character is made a string so that + joins the two instead of working on single
    // characters.
    QCOMPARE(QString(r.decimalSeparator) + r.thousandSeparator, decimal);
}

void TestDates::regionalFollowsAnnouncedChange()
{
    QLocale locale(QStringLiteral("en_GB"));
    // The function captures the variable by reference, so assigning another locale below changes
    // what Regional reads next time.
    Regional regional([&] { return locale; });
    QSignalSpy changed(&regional, &Regional::changed);
    QCOMPARE(regional.current().shortDatePicture, QStringLiteral("dd/MM/yyyy"));

    locale = QLocale(QStringLiteral("en_US"));
    QEvent elsewhere(QEvent::LocaleChange);
    QObject other;
    QCoreApplication::sendEvent(&other, &elsewhere);
    // Gives a delayed announcement time to arrive, so that the count of 0 means something.
    QTest::qWait(10);
    QCOMPARE(changed.count(), 0); // a widget's own locale change is not the system's

    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    // wait sees only signals that arrive after it starts, so the announcement has to come from the
    // event loop and not from within sendEvent.
    QVERIFY(changed.wait(1000));
    QCOMPARE(regional.current(), RegionalSettings::fromLocale(locale));
    QVERIFY(regional.current().twelveHour);

    // The event comes again with the locale unchanged; the count must stay at 1.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    QTest::qWait(10);
    QCOMPARE(changed.count(), 1); // nothing changed, nothing announced
}

void TestDates::fixedRegionalIgnoresChange()
{
    // Settings passed as a value, instead of a function that supplies a locale, are kept: the same
    // event neither changes nor announces anything.
    const RegionalSettings fixed = region("M/d/yy", "-");
    Regional regional(fixed);
    QSignalSpy changed(&regional, &Regional::changed);
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    QTest::qWait(10);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(regional.current(), fixed);
}

void TestDates::easterKnownYears_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QDate>("sunday");
    // 22 March and 25 April are the limits between which Easter can fall; the rows cover both
    // ends.
    QTest::newRow("1818 earliest") << 1818 << QDate(1818, 3, 22);
    QTest::newRow("1943 latest") << 1943 << QDate(1943, 4, 25);
    QTest::newRow("2038 latest") << 2038 << QDate(2038, 4, 25);
    // In this year and in 1981 the plain calculation lands a week too late, on 25 and 26 April,
    // and the exceptions of the Gregorian rule bring it back to 18 and 19 April.
    QTest::newRow("1954 H=28, G>10") << 1954 << QDate(1954, 4, 18);
    QTest::newRow("1981 H=29") << 1981 << QDate(1981, 4, 19);
    QTest::newRow("2000") << 2000 << QDate(2000, 4, 23);
    QTest::newRow("2008") << 2008 << QDate(2008, 3, 23);
    QTest::newRow("2010") << 2010 << QDate(2010, 4, 4);
    QTest::newRow("2024") << 2024 << QDate(2024, 3, 31);
    QTest::newRow("2025") << 2025 << QDate(2025, 4, 20);
    QTest::newRow("year 1") << 1 << QDate(1, 4, 1);
    QTest::newRow("9999") << 9999 << QDate(9999, 3, 28);
}

void TestDates::easterKnownYears()
{
    QFETCH(int, year);
    QFETCH(QDate, sunday);
    QCOMPARE(easterSunday(quint16(year)), encodeDate(sunday.year(), sunday.month(), sunday.day()));
}

void TestDates::easterAgreesWithMeeusEveryYear()
{
    for (int y = 1; y <= 9999; ++y) {
        const QDate expected = meeusEaster(y);
        const DateValue easter = easterSunday(quint16(y));
        // The weekday is tested as well, 1 being Sunday, which gives a check that does not rest on
        // the second formula.
        if (easter != encodeDate(y, expected.month(), expected.day()) || weekday(easter) != 1)
            QFAIL(qPrintable(QStringLiteral("year %1").arg(y)));
    }
}

// Creates a QCoreApplication only. That is enough for the locale events and the waiting above, and
// no display is needed.
QTEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"
