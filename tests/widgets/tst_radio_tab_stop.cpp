/*
 * Checks how keepTabStopOnChecked shapes keyboard movement through a group of radio buttons. Each
 * test builds a Form, which focuses the entry before the group, waits for its window to become
 * active, then presses Tab or Backtab through the form and compares the widget that ends up with
 * the focus.
 */
#include "widgets/radio_tab_stop.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// An entry, a group of three radio buttons, an entry.
struct Form {
    QWidget window;
    // The order of these members matters: Qt's default tab order follows the order in which
    // widgets are created. The window owns them all through their parents, so nothing is deleted
    // by hand.
    QLineEdit *before = new QLineEdit(&window);
    QWidget *group = new QWidget(&window);
    QRadioButton *buttons[3]{new QRadioButton(QStringLiteral("one"), group),
                             new QRadioButton(QStringLiteral("two"), group),
                             new QRadioButton(QStringLiteral("three"), group)};
    QLineEdit *after = new QLineEdit(&window);

    explicit Form(int checked)
    {
        auto *inner = new QVBoxLayout(group);
        auto *outer = new QVBoxLayout(&window);
        outer->addWidget(before);
        outer->addWidget(group);
        outer->addWidget(after);
        for (QRadioButton *b : buttons)
            inner->addWidget(b);
        // A negative number leaves every button unchecked.
        if (checked >= 0) buttons[checked]->setChecked(true);
        keepTabStopOnChecked(group);
        window.show();
        before->setFocus();
        window.activateWindow();
    }

    // Sends the key to whatever has the focus and returns the widget focused afterwards. The
    // window must be active first, or there may be no focus widget to receive the key.
    QWidget *tab(bool forward = true)
    {
        QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab);
        return QApplication::focusWidget();
    }
};

} // namespace

class TestRadioTabStop : public QObject {
    Q_OBJECT
private slots:
    void tabStopsAtTheCheckedButton_data();
    void tabStopsAtTheCheckedButton();
    void anotherCheckMovesTheStop();
    void noneCheckedKeepsEveryStop();
};

void TestRadioTabStop::tabStopsAtTheCheckedButton_data()
{
    QTest::addColumn<int>("checked");
    QTest::newRow("first") << 0;
    QTest::newRow("middle") << 1;
    QTest::newRow("last") << 2;
}

void TestRadioTabStop::tabStopsAtTheCheckedButton()
{
    QFETCH(int, checked);
    Form f(checked);
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QCOMPARE(f.tab(), f.buttons[checked]);
    QCOMPARE(f.tab(), f.after);
    QCOMPARE(f.tab(false), f.buttons[checked]);
    QCOMPARE(f.tab(false), f.before);
}

void TestRadioTabStop::anotherCheckMovesTheStop()
{
    Form f(1);
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.buttons[2]->setChecked(true); // as a setting read from a file would
    QCOMPARE(f.tab(), f.buttons[2]);
    // The arrow keys check and focus the next button, which stays the stop.
    QTest::keyClick(f.buttons[2], Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), f.buttons[1]);
    QVERIFY(f.buttons[1]->isChecked());
    // The third button still follows in creation order, so reaching the entry shows that it is no
    // longer a stop.
    QCOMPARE(f.tab(), f.after);
    QCOMPARE(f.tab(false), f.buttons[1]);
}

void TestRadioTabStop::noneCheckedKeepsEveryStop()
{
    Form f(-1);
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QCOMPARE(f.tab(), f.buttons[0]);
}

QTEST_MAIN(TestRadioTabStop)
#include "tst_radio_tab_stop.moc"
