// How the title label sets its caption in the part of it on show: the title strip shows 665 x 37
// pixels of it, in bold Arial of 27 pixels.

#include "widgets/caption_fit.h"
#include "widgets/fonts.h"

#include <QFontMetricsF>
#include <QTest>

class TestCaptionFit : public QObject {
    Q_OBJECT
private slots:
    void setWholeInTheAreaOnShow_data();
    void setWholeInTheAreaOnShow();
};

void TestCaptionFit::setWholeInTheAreaOnShow_data()
{
    QTest::addColumn<QString>("caption");
    // A range allows for glyph widths that differ with the installed font; equal bounds demand the
    // design size itself.
    QTest::addColumn<int>("largest"); // the largest size it may keep
    QTest::addColumn<int>("smallest");
    QTest::addColumn<int>("lines");
    QTest::newRow("the title keeps the design size") << "Dovetide 1.5" << 27 << 27 << 1;
    QTest::newRow("a short message too") << "Dentist at 4" << 27 << 27 << 1;
    // Without a space there is nowhere to break, so the text has to shrink on its one line.
    QTest::newRow("46 capitals, the field's limit") << QString(46, QLatin1Char('W')) << 26 << 14 << 1;
    QTest::newRow("46 capitals in words") << "HAPPY BIRTHDAY MUM WE ALL LOVE YOU VERY MUCH!!" << 26 << 14 << 1;
    // Two copies of 66 characters, 132 in all, go on two lines.
    QTest::newRow("a longer message from the file")
        << QString("Ring the garage about the brakes, then the school, then the bank. ").repeated(2) << 26 << 8 << 2;
}

void TestCaptionFit::setWholeInTheAreaOnShow()
{
    QFETCH(QString, caption);
    QFETCH(int, largest);
    QFETCH(int, smallest);
    QFETCH(int, lines);
    const QSizeF area(665, 37);

    const CaptionSetting set = fitCaption(caption, layoutFont(QStringLiteral("Arial"), 27, Bold), area);

    // Joining without a separator must give back the caption, so spaces at a break stay in the
    // lines.
    QCOMPARE(set.lines.join(QString()), caption);
    QCOMPARE(set.lines.size(), lines);
    QVERIFY2(set.font.pixelSize() >= smallest && set.font.pixelSize() <= largest,
             QByteArray::number(set.font.pixelSize()));
    const QFontMetricsF metrics(set.font);
    // The first line takes ascent plus descent, each further one a line spacing; two lines add one
    // spacing.
    QVERIFY(metrics.ascent() + metrics.descent() + (set.lines.size() - 1) * metrics.lineSpacing() <= area.height());
    // Trimmed, because a space left at a break may stick out unseen.
    for (const QString &line : set.lines)
        QVERIFY2(metrics.horizontalAdvance(line.trimmed()) <= area.width(), qPrintable(line));
}

QTEST_MAIN(TestCaptionFit)
#include "tst_caption_fit.moc"
