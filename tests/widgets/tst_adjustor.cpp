/*
 * Drives the Adjustor with simulated keys and mouse clicks, then compares its position, the text
 * in its number box and the positions carried by its adjusted signal. Each test builds its own
 * Fixture, so no state passes between tests. The signal spy is created after the fixture, which
 * keeps the position set during construction out of the counts.
 */
#include "widgets/adjustor.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// An adjustor of 10 to 40 in steps of 1 and 5, shown and active so the focus can be watched.
struct Fixture {
    QWidget window;
    Adjustor *adjustor = new Adjustor(&window);
    // Found by object name, as the arrows are; a child renamed in the widget gives null here.
    QLineEdit *number = adjustor->findChild<QLineEdit *>(QStringLiteral("number"));

    explicit Fixture(int position)
    {
        adjustor->setGeometry(10, 10, 65, 37);
        // The range goes in before the position, because setPosition ignores a value outside the
        // range in force.
        adjustor->setRange(10, 40);
        adjustor->setSteps(1, 5);
        adjustor->setPosition(position);
        window.resize(100, 60);
        window.show();
        window.activateWindow();
    }
    QToolButton *arrow(const char *name) const { return adjustor->findChild<QToolButton *>(QLatin1String(name)); }
    QList<bool> arrowsEnabled() const
    {
        return {arrow("fineUp")->isEnabled(), arrow("fineDown")->isEnabled(), arrow("coarseUp")->isEnabled(),
                arrow("coarseDown")->isEnabled()};
    }
};

// Flattens the spy to the first argument of each adjusted signal, oldest first.
QList<int> positions(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &args : spy)
        values << args.at(0).toInt();
    return values;
}

} // namespace

class TestAdjustor : public QObject {
    Q_OBJECT
private slots:
    void typedTextIsOfferedAtEachKeyRelease_data();
    void typedTextIsOfferedAtEachKeyRelease();
    void backspaceToEmptyOffersNothing();
    void keyboardSelectionSurvivesAReleaseThatChangesNothing_data();
    void keyboardSelectionSurvivesAReleaseThatChangesNothing();
    void arrowsEnabledOnlyWhereTheirStepStaysInRange_data();
    void arrowsEnabledOnlyWhereTheirStepStaysInRange();
    void arrowActsOnReleaseAndFocusesTheNumberBox();
    void coarseArrowStepsByTheBigStep();
    void positionOutsideTheRangeIsIgnored_data();
    void positionOutsideTheRangeIsIgnored();
    void samePositionIsAnnouncedAgain();
};

void TestAdjustor::typedTextIsOfferedAtEachKeyRelease_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QList<int>>("announced");

    // The "5" is below 10 and ignored, then "50" is above 40 and becomes 40, hence a single
    // announcement.
    QTest::newRow("above maximum becomes maximum") << "50" << 40 << "40" << QList<int>{40};
    QTest::newRow("below minimum ignored, box keeps it") << "5" << 20 << "5" << QList<int>{};
    // After the first release the text is "2", which is below the minimum and ignored; "25" is
    // then taken.
    QTest::newRow("each release offers the text so far") << "25" << 25 << "25" << QList<int>{25};
    QTest::newRow("no integer counts as minimum") << "x" << 10 << "10" << QList<int>{10};
}

void TestAdjustor::typedTextIsOfferedAtEachKeyRelease()
{
    QFETCH(QString, typed);
    QFETCH(int, position);
    QFETCH(QString, shown);
    QFETCH(QList<int>, announced);
    Fixture f(20);
    // Clearing by program involves no key release, so the position is still 20 while the box is
    // empty. Without it the typed text would join the "20".
    f.number->clear();
    QSignalSpy spy(f.adjustor, &Adjustor::adjusted);

    QTest::keyClicks(f.number, typed);

    QCOMPARE(f.adjustor->position(), position);
    QCOMPARE(f.number->text(), shown);
    QCOMPARE(positions(spy), announced);
}

void TestAdjustor::backspaceToEmptyOffersNothing()
{
    Fixture f(20);
    // With the cursor behind both digits the first Backspace leaves "2", ignored as below 10, and
    // the second leaves nothing. Empty text is not treated like "x", which counts as the minimum.
    f.number->setCursorPosition(2);
    QSignalSpy spy(f.adjustor, &Adjustor::adjusted);

    QTest::keyClick(f.number, Qt::Key_Backspace);
    QTest::keyClick(f.number, Qt::Key_Backspace);

    QCOMPARE(f.number->text(), QString());
    QCOMPARE(f.adjustor->position(), 20);
    QCOMPARE(spy.count(), 0);
}

void TestAdjustor::keyboardSelectionSurvivesAReleaseThatChangesNothing_data()
{
    QTest::addColumn<int>("modifierKey");
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl+A") << int(Qt::Key_Control) << int(Qt::Key_A);
    QTest::newRow("Shift+Home") << int(Qt::Key_Shift) << int(Qt::Key_Home);
}

// The selection is made, the modifier let go, then the new size typed over it.
void TestAdjustor::keyboardSelectionSurvivesAReleaseThatChangesNothing()
{
    QFETCH(int, modifierKey);
    QFETCH(int, key);
    const Qt::KeyboardModifiers held = modifierKey == Qt::Key_Control ? Qt::ControlModifier : Qt::ShiftModifier;
    Fixture f(20);
    QSignalSpy spy(f.adjustor, &Adjustor::adjusted);

    // Two releases reach the box while its text is still "20": the letter or Home key, then the
    // modifier. Were the text written back on either, the selection would be lost and "33" would
    // no longer replace it.
    QTest::keyPress(f.number, Qt::Key(modifierKey), held);
    QTest::keyClick(f.number, Qt::Key(key), held);
    QTest::keyRelease(f.number, Qt::Key(modifierKey), held);
    QCOMPARE(f.number->selectedText(), QString("20"));
    QTest::keyClicks(f.number, "33");

    QCOMPARE(f.number->text(), QString("33"));
    QCOMPARE(f.adjustor->position(), 33);
    // The first "3" is below the minimum, so 33 comes from the second. How many announcements came
    // earlier is left open.
    QCOMPARE(positions(spy).last(), 33);
}

void TestAdjustor::arrowsEnabledOnlyWhereTheirStepStaysInRange_data()
{
    QTest::addColumn<int>("position");
    // An arrow is on when its full step lands inside 10 to 40, ends included: at 15 coarse down
    // reaches 10 and is on, at 11 it would reach 6 and at 36 coarse up would reach 41.
    QTest::addColumn<QList<bool>>("enabled"); // fine up, fine down, coarse up, coarse down

    QTest::newRow("10: both down arrows off") << 10 << QList<bool>{true, false, true, false};
    QTest::newRow("11: coarse down would leave the range") << 11 << QList<bool>{true, true, true, false};
    QTest::newRow("15: all on") << 15 << QList<bool>{true, true, true, true};
    QTest::newRow("36: coarse up would leave the range") << 36 << QList<bool>{true, true, false, true};
    QTest::newRow("40: both up arrows off") << 40 << QList<bool>{false, true, false, true};
}

void TestAdjustor::arrowsEnabledOnlyWhereTheirStepStaysInRange()
{
    QFETCH(int, position);
    QFETCH(QList<bool>, enabled);
    Fixture f(position);
    QCOMPARE(f.arrowsEnabled(), enabled);
}

void TestAdjustor::arrowActsOnReleaseAndFocusesTheNumberBox()
{
    Fixture f(11);
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // check at the end depends on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QToolButton *fineDown = f.arrow("fineDown");
    QSignalSpy spy(f.adjustor, &Adjustor::adjusted);

    QTest::mousePress(fineDown, Qt::LeftButton);
    QCOMPARE(f.adjustor->position(), 11);
    QTest::mouseRelease(fineDown, Qt::LeftButton);

    QCOMPARE(f.adjustor->position(), 10);
    QCOMPARE(f.number->text(), QString("10"));
    QCOMPARE(positions(spy), QList<int>{10});
    // The step to 10 switches off the very arrow that was clicked, and the focus must still end in
    // the number box.
    QCOMPARE(f.arrowsEnabled(), (QList<bool>{true, false, true, false}));
    QCOMPARE(QApplication::focusWidget(), f.number);
}

void TestAdjustor::coarseArrowStepsByTheBigStep()
{
    Fixture f(20);
    QTest::mouseClick(f.arrow("coarseUp"), Qt::LeftButton);
    QCOMPARE(f.adjustor->position(), 25);
    QTest::mouseClick(f.arrow("fineUp"), Qt::LeftButton);
    QCOMPARE(f.adjustor->position(), 26);
}

void TestAdjustor::positionOutsideTheRangeIsIgnored_data()
{
    QTest::addColumn<int>("offered");
    QTest::newRow("below") << 9;
    QTest::newRow("above") << 41;
    // Written as a subtraction because 2147483648 does not fit an int. The smallest int also shows
    // up range arithmetic that would overflow.
    QTest::newRow("far below") << -2147483647 - 1;
}

void TestAdjustor::positionOutsideTheRangeIsIgnored()
{
    QFETCH(int, offered);
    // Starting at the maximum makes the spy decisive: 41 limited to 40 would leave position, text
    // and arrows as they are, but would be announced. Typed text is limited that way, while
    // setPosition must ignore the value.
    Fixture f(40);
    QSignalSpy spy(f.adjustor, &Adjustor::adjusted);

    f.adjustor->setPosition(offered);

    QCOMPARE(f.adjustor->position(), 40);
    QCOMPARE(f.number->text(), QString("40"));
    QCOMPARE(f.arrowsEnabled(), (QList<bool>{false, true, false, true}));
    QCOMPARE(spy.count(), 0);
}

// Setting the current position is not skipped as a change to nothing; listeners hear of it again.
void TestAdjustor::samePositionIsAnnouncedAgain()
{
    Fixture f(25);
    QSignalSpy spy(f.adjustor, &Adjustor::adjusted);
    f.adjustor->setPosition(25);
    QCOMPARE(positions(spy), QList<int>{25});
}

QTEST_MAIN(TestAdjustor)
#include "tst_adjustor.moc"
