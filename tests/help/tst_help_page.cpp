// The scroller's stepping, wrap-around and drawing, and the Help page's scroller as built.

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
    void scrollHoldsTheHelpText();
    void scrollIsSetUpAsLaidOut();
    void stepMovesUpOnePixel();
    void firstLineReturnsFromBelowAfterTheLastLeaves();
    void linesAreCentredOnTheFullWidth();
    void borderFramesThePicture();
    void movesWhileNeverShown();
};

void HelpPageTest::scrollHoldsTheHelpText()
{
    HelpFixture f;
    const QStringList expected{
        "Dovetide ",
        "1.5",
        "Dovetide Combined MemoPad and Calendar",
        "",
        "The Dovetide Calendar can be navigated in Three different ways.  Use ",
        "the dropdown Month and year lists situated in ",
        "the Middle/top of the Calendar.",
        "Alternatively use the direction Pointers at the top left ",
        "and top right side of the Calendar. ",
        "To specify a particular Year  click on the Goto button.",
        "Click on the Today button to return to the present day.",
        "",
        "Click on Easter Button to Display Easter Date.",
        "",
        "Clicking on any date in the Calendar will open",
        "the underlying Memo with the Date and Day you selected",
        "inserted in the Memo.  To view the Memo without inserting a Date/Day",
        "just click on the Viewer Button.",
        "",
        "Right Click on a Memo to bring up an Edit Menu, Copy,Cut,Paste etc.",
        "Click on Configure to change Memo Colours or",
        "set up a Reminder.",
        "",
        "Conversions Page contains a few often used conversions.",
        "",
        "The Jotter Page is for General Jottings.",
        "",
        "DoubleClick the CaptionBar to Fold/Unfold Dovetide.",
        "",
        "To prune the TextList just Highlight an item and hit Del key.",
        "",
        "Enjoy and Use",
        "At Your Own Risk",
    };
    QCOMPARE(f.scroll->lines().size(), 33);
    QCOMPARE(f.scroll->lines(), expected);
}

void HelpPageTest::scrollIsSetUpAsLaidOut()
{
    QWidget page;
    ScrollingCredits *scroll = createScroll(&page);
    QCOMPARE(scroll->objectName(), QStringLiteral("Scroll"));
    QCOMPARE(scroll->parentWidget(), &page);
    QCOMPARE(scroll->geometry(), QRect(0, -8, 673, 481));
    QCOMPARE(scroll->position(), 481 + QFontMetrics(QApplication::font()).height());
    QCOMPARE(scroll->font(), layoutFont(QStringLiteral("Arial Black"), 16, Bold));
    QCOMPARE(scroll->lineHeight(), QFontMetrics(scroll->font()).height());
    QVERIFY(scroll->isMoving());
    QCOMPARE(scroll->stepInterval(), 35);
    // White on white: the frame is there but does not show.
    scroll->resize(40, 30);
    QVERIFY(!hasInk(scroll->picture(), 0, 30));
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
