// The scroller's stepping, wrap-around and drawing, and what the Help page's scroller shows.

#include "help/help_page.h"
#include "widgets/fonts.h"
#include "widgets/scrolling_credits.h"

#include <QApplication>
#include <QTest>

namespace {

const QRgb white = qRgb(255, 255, 255);

// Leftmost and rightmost column holding any pixel other than white, within rows [top, bottom).
QPair<int, int> inkColumns(const QImage &image, int top, int bottom)
{
    int left = image.width(), right = -1;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != white) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

bool hasInk(const QImage &image, int top, int bottom)
{
    return inkColumns(image, top, bottom).second >= 0;
}

// The Help page's scroller as the window sizes it: the memo view's 680 x 580.
struct HelpFixture {
    HelpFixture() : scroll(createScroll(&page)) { scroll->resize(680, 580); }
    QWidget page;
    ScrollingCredits *scroll;
};

} // namespace

class HelpPageTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheTitleAndVersion();
    void textRisesIntoViewFromBelow();
    void everyLineFitsTheWidth();
    void blackTextOnWhiteWithoutAVisibleFrame();
    void stepMovesUpOnePixel();
    void firstLineReturnsFromBelowAfterTheLastLeaves();
    void linesAreCentredOnTheFullWidth();
    void borderFramesThePicture();
    void movesWhileNeverShown();
};

void HelpPageTest::opensWithTheTitleAndVersion()
{
    HelpFixture f;
    QCOMPARE(f.scroll->lines().mid(0, 2), (QStringList{"Dovetide ", "1.5"}));
}

void HelpPageTest::textRisesIntoViewFromBelow()
{
    // At the size it is built with, the text waits below the lower edge and then comes up through it.
    QWidget page;
    ScrollingCredits &scroll = *createScroll(&page);
    QVERIFY(scroll.isMoving());
    QVERIFY(scroll.position() > scroll.height());
    while (scroll.position() > scroll.height()) {
        QVERIFY(!hasInk(scroll.picture(), 0, scroll.height()));
        scroll.step();
    }
    QVERIFY(!hasInk(scroll.picture(), 0, scroll.height()));
    const int h = scroll.lineHeight();
    for (int i = 0; i < h; ++i)
        scroll.step();
    const QImage picture = scroll.picture();
    QVERIFY(hasInk(picture, scroll.height() - h, scroll.height()));
    QVERIFY(!hasInk(picture, 0, scroll.height() - h));
}

void HelpPageTest::everyLineFitsTheWidth()
{
    HelpFixture f;
    QVERIFY(f.scroll->lines().size() > 2);
    for (const QString &line : f.scroll->lines())
        QVERIFY2(f.scroll->fontMetrics().horizontalAdvance(line) <= f.scroll->width(), qPrintable(line));
}

void HelpPageTest::blackTextOnWhiteWithoutAVisibleFrame()
{
    HelpFixture f;
    ScrollingCredits &scroll = *f.scroll;
    while (scroll.position() > 0)
        scroll.step();
    const QImage picture = scroll.picture();
    bool black = false;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            QVERIFY2(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p), "only greys between black and white");
            black = black || p == qRgb(0, 0, 0);
            const bool edge = x == 0 || y == 0 || x == picture.width() - 1 || y == picture.height() - 1;
            if (edge) QCOMPARE(p, white);
        }
    QVERIFY(black);
}

void HelpPageTest::stepMovesUpOnePixel()
{
    HelpFixture f;
    const int start = f.scroll->position();
    f.scroll->step();
    f.scroll->step();
    QCOMPARE(f.scroll->position(), start - 2);
}

void HelpPageTest::firstLineReturnsFromBelowAfterTheLastLeaves()
{
    HelpFixture f;
    ScrollingCredits &scroll = *f.scroll;
    const int h = scroll.lineHeight();
    const int textHeight = 33 * h;
    while (scroll.position() > -textHeight)
        scroll.step();

    // The last line's bottom has reached the top edge: nothing is left to see, yet one more step
    // moves the text before it starts again.
    QVERIFY(!hasInk(scroll.picture(), 0, scroll.height()));
    scroll.step();
    QCOMPARE(scroll.position(), -textHeight - 1);
    scroll.step();
    QCOMPARE(scroll.position(), scroll.height());

    for (int i = 0; i < h; ++i)
        scroll.step();
    const QImage picture = scroll.picture();
    QVERIFY(hasInk(picture, scroll.height() - h, scroll.height()));
    QVERIFY(!hasInk(picture, 0, scroll.height() - h));

    // Every later pass takes one step per pixel of height and of text, plus the two at its turn.
    int steps = h;
    while (scroll.position() != scroll.height()) {
        scroll.step();
        ++steps;
    }
    QCOMPARE(steps, scroll.height() + textHeight + 2);
}

void HelpPageTest::linesAreCentredOnTheFullWidth()
{
    // Square letters have equal side bearings, so their ink is centred where their advance is.
    ScrollingCredits scroll(QStringLiteral("credits"), QRect(0, 0, 680, 200), nullptr);
    scroll.setFont(layoutFont(QStringLiteral("Arial Black"), 16, Bold));
    scroll.setLines({QStringLiteral("HHHH"), QStringLiteral("HHHH    ")});
    while (scroll.position() > 0)
        scroll.step();
    const int h = scroll.lineHeight();
    const QImage picture = scroll.picture();

    const auto [left, right] = inkColumns(picture, 0, h);
    QVERIFY(qAbs((left + right + 1) / 2.0 - 340) <= 1.0);
    // Trailing blanks count in the width, so such a line stands to the left.
    const int blanks = scroll.fontMetrics().horizontalAdvance(QStringLiteral("    "));
    const auto [left2, right2] = inkColumns(picture, h, 2 * h);
    QVERIFY(blanks > 4);
    QVERIFY(qAbs((left2 + right2 + 1) / 2.0 - (340 - blanks / 2.0)) <= 1.0);
}

void HelpPageTest::borderFramesThePicture()
{
    ScrollingCredits scroll(QStringLiteral("credits"), QRect(0, 0, 50, 40), nullptr);
    scroll.setBackgroundColour(Qt::white);
    scroll.setBorder(true, Qt::red);
    const QImage picture = scroll.picture();
    const QRgb red = qRgb(255, 0, 0);
    for (const QPoint p : {QPoint(0, 0), QPoint(49, 0), QPoint(0, 39), QPoint(49, 39), QPoint(25, 0), QPoint(0, 20)})
        QCOMPARE(picture.pixel(p), red);
    QCOMPARE(picture.pixel(1, 1), white);
    QCOMPARE(picture.pixel(48, 38), white);
}

void HelpPageTest::movesWhileNeverShown()
{
    HelpFixture f;
    QVERIFY(!f.scroll->isVisible());
    const int start = f.scroll->position();
    QTRY_VERIFY_WITH_TIMEOUT(f.scroll->position() <= start - 3, 5000);
}

QTEST_MAIN(HelpPageTest)
#include "tst_help_page.moc"
