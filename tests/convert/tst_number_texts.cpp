// Number reading, the eight formulas and result formatting, without widgets.

#include "base/diary_error.h"
#include "convert/conversion.h"
#include "convert/number_reading.h"
#include "convert/result_format.h"

#include <QTest>

#include <cmath>
#include <limits>

// Lets a Conversion be stored in a test table column and fetched again; the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Conversion)

class NumberTextsTest : public QObject {
    Q_OBJECT
private slots:
    void readsNumbers_data();
    void readsNumbers();
    void refusesNonNumbers_data();
    void refusesNonNumbers();
    void readsToExtendedPrecision();
    void convertsInExtendedPrecision_data();
    void convertsInExtendedPrecision();
    void refusesAResultBeyondADouble();
    void formatsResults_data();
    void formatsResults();
};

// Accepted forms: spaces around the number, one sign, digits with at most one separator, and an
// exponent written with e or E that may have its own sign. Digits may be missing on either side of
// the separator.
void NumberTextsTest::readsNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<double>("expected");

    const QChar dot('.'), comma(',');
    QTest::newRow("digits") << "12" << dot << 12.0;
    QTest::newRow("blanks around") << "  12  " << dot << 12.0;
    QTest::newRow("plus sign") << "+3.5" << dot << 3.5;
    QTest::newRow("minus sign") << "-3.5" << dot << -3.5;
    // A separator with no digits at all counts as zero, which lets a user begin an entry with it.
    QTest::newRow("separator alone") << "." << dot << 0.0;
    QTest::newRow("no fraction digits") << "5." << dot << 5.0;
    QTest::newRow("no whole digits") << ".25" << dot << 0.25;
    QTest::newRow("exponent") << "1.5E2" << dot << 150.0;
    QTest::newRow("negative exponent") << "2.5e-1" << dot << 0.25;
    QTest::newRow("signed exponent") << " -1e+3 " << dot << -1000.0;
    QTest::newRow("comma region") << "3,5" << comma << 3.5;
    QTest::newRow("comma alone") << "," << comma << 0.0;
    // A number too small to hold becomes zero without an error, whereas one too large, such as
    // 1e99999, is refused.
    QTest::newRow("too small is zero") << "1e-99999" << dot << 0.0;
}

void NumberTextsTest::readsNumbers()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(double, expected);
    // readNumber returns a long double; it is narrowed because QCOMPARE needs the same type on
    // both sides.
    QCOMPARE(double(readNumber(text, separator)), expected);
}

// Each row breaks one rule of the accepted form. The separator of the other region is refused, not
// skipped as grouping, so 3,5 in a dot region is an error and not 35.
void NumberTextsTest::refusesNonNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");

    const QChar dot('.'), comma(',');
    QTest::newRow("empty") << "" << dot;
    QTest::newRow("blanks only") << "  " << dot;
    QTest::newRow("sign alone") << "-" << dot;
    QTest::newRow("two separators") << "1.2.3" << dot;
    QTest::newRow("separators in a row") << "1..2" << dot;
    QTest::newRow("dot in a comma region") << "3.5" << comma;
    QTest::newRow("comma in a dot region") << "3,5" << dot;
    QTest::newRow("exponent without digits") << "1e" << dot;
    QTest::newRow("exponent sign only") << "1e+" << dot;
    QTest::newRow("exponent alone") << "e5" << dot;
    QTest::newRow("blank inside") << "1 2" << dot;
    QTest::newRow("two signs") << "+-1" << dot;
    // Only spaces are dropped at the ends; a tab makes the text unreadable.
    QTest::newRow("tab is no blank") << "\t1" << dot;
    QTest::newRow("beyond extended range") << "1e99999" << dot;
}

void NumberTextsTest::refusesNonNumbers()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    try {
        readNumber(text, separator);
        QFAIL("no error raised");
    } catch (const DiaryError &e) {
        // The message quotes the text as it was given, with its blanks. It has no full stop, which
        // the message boxes of the Conversions page do have.
        QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid floating point value").arg(text));
    }
}

// 0.1 has no exact binary form, and where long double is wider than double, 0.1L lies closer to it
// than 0.1 does. Reading through a double on the way would lose those extra digits.
void NumberTextsTest::readsToExtendedPrecision()
{
    QCOMPARE(readNumber(QStringLiteral("0.1"), QLatin1Char('.')), 0.1L);
    QCOMPARE(readNumber(QStringLiteral("-2.205"), QLatin1Char('.')), -2.205L);
}

// Each row is a case where working in doubles would end in a different last bit.
void NumberTextsTest::convertsInExtendedPrecision_data()
{
    QTest::addColumn<Conversion>("conversion");
    // The input is text so that it goes through readNumber in full precision; a double column
    // would round 0.1 beforehand.
    QTest::addColumn<QString>("x");
    QTest::addColumn<double>("expected");

    // Hexadecimal literals give the expected double bit by bit, with p as a power of two: this one
    // is about 1.764 / 8 = 0.2205, the result of 0.1 × 2.205.
    QTest::newRow("KtoP") << Conversion::KtoP << "0.1" << 0x1.c395810624dd3p-3;
    QTest::newRow("PtoK") << Conversion::PtoK << "0.1" << 0x1.7396d0917d6b6p-5;
    QTest::newRow("ctom") << Conversion::ctom << "0.3" << 0x1.e3c74fb549f95p-4;
    QTest::newRow("Itoc") << Conversion::Itoc << "0.01" << 0x1.a027525460aa6p-6;
    QTest::newRow("MtoF") << Conversion::MtoF << "0.1" << 0x1.4ff972474538fp-2;
    QTest::newRow("FtoM") << Conversion::FtoM << "0.1" << 0x1.f36262cba732ep-6;
    QTest::newRow("FtoC") << Conversion::FtoC << "0.03" << -0x1.1c2d82d82d82ep+4;
    QTest::newRow("CtoF") << Conversion::CtoF << "3.7" << 0x1.3547ae147ae14p+5;
    QTest::newRow("FtoC exact") << Conversion::FtoC << "33.125" << 0.625;
    QTest::newRow("CtoF exact") << Conversion::CtoF << "100" << 212.0;
}

void NumberTextsTest::convertsInExtendedPrecision()
{
    QFETCH(Conversion, conversion);
    QFETCH(QString, x);
    QFETCH(double, expected);
    QCOMPARE(convert(conversion, readNumber(x, QLatin1Char('.'))), expected);
}

void NumberTextsTest::refusesAResultBeyondADouble()
{
    // 1e308 × 2.205 is about 2.2e308. An extended number can hold that but a double cannot, so
    // convert throws instead of returning infinity.
    QVERIFY_THROWS_EXCEPTION(DiaryError, convert(Conversion::KtoP, 1e308L));
    // The same input × 0.4536 is about 4.5e307 and fits, so the limit applies to the result and
    // not to the input. The expected value is also multiplied in long double and narrowed once.
    QCOMPARE(convert(Conversion::PtoK, 1e308L), double(1e308L * 0.4536L));
}

void NumberTextsTest::formatsResults_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0.0 << "0.00";
    // Zero never shows a sign, whether it came in as −0.0 or arose from rounding, as in the next
    // row.
    QTest::newRow("negative zero") << -0.0 << "0.00";
    QTest::newRow("tiny negative shows no sign") << -0.000555 << "0.00";
    // 0.625 is exact in binary, so this is a true tie; ties go away from zero, as the −0.625 row
    // shows for the other side.
    QTest::newRow("exact half goes up") << 0.625 << "0.63";
    QTest::newRow("negative half goes down") << -0.625 << "-0.63";
    QTest::newRow("just below half") << 0.6249999 << "0.62";
    // The carry runs through all the nines and adds a digit, so grouping has to come after
    // rounding.
    QTest::newRow("half carries through nines") << 999.995000001 << "1,000.00";
    // The double nearest to 2.675 is slightly smaller, about 2.67499999999999982, so it is no tie
    // and rounds down.
    QTest::newRow("binary just below half") << 2.675 << "2.67";
    // The double nearest to 0.005 is slightly larger than it, so the value still rounds to a whole
    // hundredth and keeps its sign.
    QTest::newRow("smallest shown") << -0.005 << "-0.01";
    QTest::newRow("grouped") << 2205.0 << "2,205.00";
    QTest::newRow("negative grouped") << -1234567.891 << "-1,234,567.89";
    QTest::newRow("exactly three digits") << 100.0 << "100.00";
    QTest::newRow("four digits") << 1000.0 << "1,000.00";
    QTest::newRow("beyond 18 digits") << 1e20 << "100,000,000,000,000,000,000.00";
    // The 18th digit is where a tie is first decided, so the hundredths see no half here.
    QTest::newRow("tie at the 18th digit") << 1000000000000000.125 << "1,000,000,000,000,000.12";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "INF";
}

void NumberTextsTest::formatsResults()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(formatResult(value, QLatin1Char('.'), QLatin1Char(',')), expected);
    QString swapped = expected;
    // The commas must go first: 1,000.00 becomes 1#000.00 and then 1#000,00. In the opposite order
    // the new decimal comma would turn into # as well. The unusual # shows that the grouping
    // character passed in is the one used.
    swapped.replace(QLatin1Char(','), QLatin1Char('#')).replace(QLatin1Char('.'), QLatin1Char(','));
    QCOMPARE(formatResult(value, QLatin1Char(','), QLatin1Char('#')), swapped);
}

QTEST_MAIN(NumberTextsTest)
#include "tst_number_texts.moc"
