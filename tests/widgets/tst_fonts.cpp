// The layout's fonts ask only for families the system has, and still get the face, weight and slant that
// the whole list of the face and its stand-ins gets from the font matcher.

#include "widgets/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

#include <algorithm>

class TestFonts : public QObject {
    Q_OBJECT
private slots:
    void asksOnlyForInstalledFamilies_data();
    void asksOnlyForInstalledFamilies();
    void keepsAFaceNothingStandsInFor();
};

void TestFonts::asksOnlyForInstalledFamilies_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("pixels");
    // Style flags can be combined, as in Italic | Underline, so they travel through the table as a
    // plain int.
    QTest::addColumn<int>("style");
    QTest::newRow("memo") << "Arial Black" << 19 << int(Plain);
    QTest::newRow("list field") << "Arial Black" << 16 << int(Bold);
    QTest::newRow("tabs") << "Arial Black" << 19 << int(Italic | Underline);
    QTest::newRow("window") << "Times New Roman" << 19 << int(Plain);
    QTest::newRow("buttons") << "Times New Roman" << 19 << int(Bold);
    QTest::newRow("title") << "Arial" << 27 << int(Bold);
    QTest::newRow("diamond") << "MS Sans Serif" << 11 << int(Bold);
    QTest::newRow("calendar days") << "MS Sans Serif" << 19 << int(Plain);
}

void TestFonts::asksOnlyForInstalledFamilies()
{
    QFETCH(QString, face);
    QFETCH(int, pixels);
    QFETCH(int, style);
    const QFont font = layoutFont(face, pixels, style);
    // Copying keeps size, weight and slant equal, so a difference found below can come only from
    // the families.
    QFont whole = font;
    whole.setFamilies(faceAndStandIns(face));

    const QStringList families = font.families();
    QVERIFY(!families.isEmpty());
    const bool anyInstalled = std::any_of(whole.families().cbegin(), whole.families().cend(),
                                          [](const QString &family) { return QFontDatabase::hasFamily(family); });
    // With none of the families installed there is nothing to narrow the list to, and the check is
    // skipped.
    if (anyInstalled)
        for (const QString &family : families)
            QVERIFY2(QFontDatabase::hasFamily(family), qPrintable(family));

    // QFontInfo describes the font actually matched, whereas QFont holds just the request.
    const QFontInfo got(font);
    const QFontInfo wanted(whole);
    QCOMPARE(got.family(), wanted.family());
    QCOMPARE(got.styleName(), wanted.styleName());
    QCOMPARE(got.weight(), wanted.weight());
    QCOMPARE(got.italic(), wanted.italic());
    QCOMPARE(got.pixelSize(), pixels);
    // Read from the request, since an underline is drawn along with the text and does not decide
    // which face is matched.
    QCOMPARE(font.underline(), bool(style & Underline));
}

void TestFonts::keepsAFaceNothingStandsInFor()
{
    const QString face = QStringLiteral("No Such Face Anywhere");
    // An unknown face stays in the list by itself, so the request is never empty and the system
    // picks its own fallback.
    QCOMPARE(layoutFont(face, 12).families(), QStringList{face});
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
