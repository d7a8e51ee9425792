// The diamond and the textured title label.

#include "widgets/grad_label.h"
#include "widgets/shape_control.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// The paint tests read pixels from grab(), which renders a widget without its being shown; the
// click test needs a window on screen.
class TestCalendarDecor : public QObject {
    Q_OBJECT

private slots:
    void diamondIsFilledWithItsBrush();
    void captionIsDrawnInItsColour();
    void titleLettersAreOutlinedAndFilled();
    void titleRaisesClickedOnLeftClick_data();
    void titleRaisesClickedOnLeftClick();
};

namespace {

// Renders the widget anew for each pixel asked for. Image and widget coordinates agree at a device
// pixel ratio of 1.
QColor at(QWidget &widget, int x, int y)
{
    return widget.grab().toImage().pixelColor(x, y);
}

} // namespace

void TestCalendarDecor::diamondIsFilledWithItsBrush()
{
    ShapeControl shape;
    // With its points at the middles of the edges, the diamond is about 9 pixels high at x = 10,
    // so (10, 12) lies inside; at x = 2 it is under 2 pixels high, which leaves (2, 2) clear.
    shape.resize(57, 25);
    shape.setBrushColor(QColor(255, 255, 0));
    QCOMPARE(at(shape, 10, 12), QColor(255, 255, 0)); // inside, left of the middle
    QCOMPARE(at(shape, 2, 2).alpha(), 0);             // the corners stay clear
    shape.setBrushColor(Qt::white);
    QCOMPARE(shape.brushColor(), QColor(Qt::white));
    QCOMPARE(at(shape, 10, 12), QColor(Qt::white));
}

void TestCalendarDecor::captionIsDrawnInItsColour()
{
    ShapeControl shape;
    shape.resize(100, 129);
    shape.setBrushColor(Qt::white);
    shape.setCaptionColor(QColor(255, 0, 0));
    shape.setCaptionFont(QFont(QStringLiteral("Liberation Sans"), 14, QFont::Black));
    shape.setMultiLine(true);
    shape.setCaptionAngle(50);
    shape.setCaptionPosY(51);
    // Looks for pure red, which blended letter edges do not give; the heavy font provides strokes
    // with a solid core.
    const auto hasRed = [&shape] {
        const QImage image = shape.grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == QColor(255, 0, 0)) return true;
        return false;
    };
    // No red before the caption is set proves that the red found afterwards comes from its
    // letters.
    QVERIFY(!hasRed());
    shape.setCaption(QStringLiteral("Memo text "));
    QVERIFY(hasRed());
}

void TestCalendarDecor::titleLettersAreOutlinedAndFilled()
{
    GradLabel label;
    label.resize(300, 60);
    QFont font(QStringLiteral("Liberation Sans"));
    // A size in pixels keeps the stroke width independent of the screen's resolution.
    font.setPixelSize(40);
    font.setBold(true);
    label.setFont(font);
    label.setCaption(QStringLiteral("I"));
    QImage texture(8, 8, QImage::Format_RGB32);
    texture.fill(QColor(0, 200, 0));
    label.setTexture(texture);
    const QImage image = label.grab().toImage();
    // Across the upright of the "I": a dark edge, the texture inside, a dark edge.
    const int y = QFontMetrics(font).ascent() - 10;
    QString run; // o: outline, t: texture, per pixel with paint on it
    for (int x = 0; x < 40; ++x) {
        // Blended pixels that fit neither test are left out of the run, so soft edges between
        // outline and texture do not break the pattern. An empty run fails too, since each part
        // needs at least one pixel.
        const QColor pixel = image.pixelColor(x, y);
        if (pixel == QColor(0, 200, 0))
            run += QLatin1Char('t');
        else if (pixel.alpha() >= 128 && pixel.green() < 100)
            run += QLatin1Char('o');
    }
    QVERIFY2(QRegularExpression(QStringLiteral("^o+t+o+$")).match(run).hasMatch(), qPrintable(run));
}

void TestCalendarDecor::titleRaisesClickedOnLeftClick_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left") << Qt::LeftButton << 1;
    QTest::newRow("right") << Qt::RightButton << 0;
}

void TestCalendarDecor::titleRaisesClickedOnLeftClick()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, clicks);
    GradLabel label;
    label.setCaption(QStringLiteral("Dovetide 1.5"));
    label.resize(200, 40);
    label.show();
    // The window must be on screen before the mouse events are sent to it.
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QSignalSpy clicked(&label, &GradLabel::clicked);
    QTest::mouseClick(&label, button, {}, QPoint(20, 20));
    QCOMPARE(clicked.count(), clicks);
}

QTEST_MAIN(TestCalendarDecor)
#include "tst_calendar_decor.moc"
