/*
 * Checks the colour list's entries, its values and swatches, and above all when it emits clicked
 * and when it hands the focus to its focus control. A selection set by program emits nothing,
 * while a change made by key or mouse does. Arrow keys keep the focus in the list; a letter, Enter
 * or a pick from the open list passes it on, after the click. The focus tests share a Fixture with
 * a list and a radio button as the target.
 */
#include "widgets/colour_combo_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// A colour list whose focus control is a radio button beside it, in an active window.
struct Fixture {
    QWidget window;
    // The window owns both children as their parent. The spy below must stay after the list, as
    // members are initialised in the order they are declared.
    ColourComboBox *list = new ColourComboBox(&window);
    QRadioButton *target = new QRadioButton(QStringLiteral("target"), &window);
    QSignalSpy clicks{list, &ColourComboBox::clicked};

    Fixture()
    {
        list->setGeometry(10, 10, 265, 30);
        target->setGeometry(10, 50, 145, 17);
        list->setFocusControl(target);
        window.resize(300, 80);
        window.show();
        window.activateWindow();
    }
    // Focus arrives once the window is active, so this waits for it; false means it did not come
    // in time.
    bool focusWithList()
    {
        list->setFocus();
        return QTest::qWaitFor([this] { return list->hasFocus(); });
    }
};

QColor swatchColour(const ColourComboBox &list, int index)
{
    // The middle of the icon is sampled to keep clear of a border round the swatch.
    const QImage image = list.itemIcon(index).pixmap(list.iconSize()).toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class TestColourComboBox : public QObject {
    Q_OBJECT
private slots:
    void offersTheColoursInOrder_data();
    void offersTheColoursInOrder();
    void startsWithNothingSelected();
    void swatchesFollowTheUsersScheme();
    void arrowKeyChangeClicksAndKeepsTheFocus();
    void letterChangeClicksThenPassesTheFocus();
    void enterPassesTheFocus();
    void pickFromTheOpenListClicksThenPassesTheFocus();
    void arrowStepsInTheOpenListClickAtOnce_data();
    void arrowStepsInTheOpenListClickAtOnce();
    void firstStepInTheOpenListSelectsTheFirstEntry();
    void openListShowsSomeRowsAndAScrollBar();
};

void TestColourComboBox::offersTheColoursInOrder_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");

    // Basic values hold red in the lowest byte: Red is 255, and Navy, blue at 128, is 128 x 65536
    // = 8388608. The system rows count up from the smallest int at entry 16, so BtnFace at entry
    // 31 is that number plus 15.
    QTest::newRow("first basic") << 0 << "Black" << 0;
    QTest::newRow("Navy") << 4 << "Navy" << 8388608;
    QTest::newRow("Red") << 9 << "Red" << 255;
    QTest::newRow("last basic") << 15 << "White" << 16777215;
    QTest::newRow("first system") << 16 << "ScrollBar" << -2147483647 - 1;
    QTest::newRow("BtnFace") << 31 << "BtnFace" << -2147483633;
    QTest::newRow("3DDkShadow") << 37 << "3DDkShadow" << -2147483627;
    QTest::newRow("last system") << 40 << "InfoBk" << -2147483624;
}

void TestColourComboBox::offersTheColoursInOrder()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(int, value);
    ColourComboBox list;
    QCOMPARE(list.count(), 41);

    list.setCurrentIndex(index);

    QCOMPARE(list.currentText(), name);
    QCOMPARE(list.selectedColour(), value);
}

void TestColourComboBox::startsWithNothingSelected()
{
    ColourComboBox list;
    QCOMPARE(list.currentIndex(), -1);
    QCOMPARE(list.currentText(), QString());
    // The value for no selection differs from Black, which is 0.
    QCOMPARE(list.selectedColour(), -1);
    QVERIFY(!list.isEditable());
}

void TestColourComboBox::swatchesFollowTheUsersScheme()
{
    const QPalette original = QApplication::palette();
    ColourComboBox list;
    QCOMPARE(swatchColour(list, 9), QColor(255, 0, 0));
    QCOMPARE(swatchColour(list, 31), original.color(QPalette::Button));

    QPalette scheme = original;
    scheme.setColor(QPalette::Button, QColor(10, 120, 30));
    QApplication::setPalette(scheme);
    const QColor btnFace = swatchColour(list, 31);
    // The palette belongs to the whole application. It is put back before the comparison, because
    // a failing QCOMPARE leaves the function at once and later tests would inherit the green.
    QApplication::setPalette(original);

    QCOMPARE(btnFace, QColor(10, 120, 30));
    QCOMPARE(swatchColour(list, 9), QColor(255, 0, 0));
}

void TestColourComboBox::arrowKeyChangeClicksAndKeepsTheFocus()
{
    Fixture f;
    QVERIFY(f.focusWithList());
    f.list->setCurrentIndex(9); // by program: no click, the focus stays
    QCOMPARE(f.clicks.count(), 0);

    QTest::keyClick(f.list, Qt::Key_Down);
    QCOMPARE(f.list->selectedColour(), 65280); // Lime
    QVERIFY(f.list->hasFocus());
    QTest::keyClick(f.list, Qt::Key_PageUp);

    // One click for Down, from entry 9 to 10, and one for Page Up.
    QCOMPARE(f.clicks.count(), 2);
    QVERIFY(f.list->hasFocus());
}

void TestColourComboBox::letterChangeClicksThenPassesTheFocus()
{
    Fixture f;
    QVERIFY(f.focusWithList());
    ColourValue seen = 0;
    bool focusMovedBeforeClick = false;
    // Records the state at the moment of the signal: the new colour must already be selected and
    // the focus not yet moved.
    connect(f.list, &ColourComboBox::clicked, f.list, [&] {
        seen = f.list->selectedColour();
        focusMovedBeforeClick = f.target->hasFocus();
    });

    QTest::keyClick(f.list, Qt::Key_R);

    QCOMPARE(f.clicks.count(), 1);
    QCOMPARE(seen, 255);
    QVERIFY(!focusMovedBeforeClick);
    QVERIFY(f.target->hasFocus());
}

void TestColourComboBox::enterPassesTheFocus()
{
    Fixture f;
    QVERIFY(f.focusWithList());
    QTest::keyClick(f.list, Qt::Key_Return);
    QVERIFY(f.target->hasFocus());
    // Enter alone changes no selection, so the focus moves without a click.
    QCOMPARE(f.clicks.count(), 0);
}

void TestColourComboBox::pickFromTheOpenListClicksThenPassesTheFocus()
{
    Fixture f;
    QVERIFY(f.focusWithList());
    f.list->showPopup();
    QAbstractItemView *view = f.list->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    // Entry 4 is Navy. Its place is worked out anew for each pick, since the list may have
    // scrolled.
    const auto pickNavy = [view] {
        const QPoint navy = view->visualRect(view->model()->index(4, 0)).center();
        QTest::mouseMove(view->viewport(), navy);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, navy);
    };

    pickNavy();

    QCOMPARE(f.list->selectedColour(), 8388608);
    QCOMPARE(f.clicks.count(), 1);
    // The focus may settle some time after the list has closed, hence the wait.
    QVERIFY(QTest::qWaitFor([&] { return f.target->hasFocus(); }));

    // Picking the entry already selected changes nothing.
    f.list->showPopup();
    pickNavy();
    QVERIFY(!view->isVisible());
    QCOMPARE(f.list->selectedColour(), 8388608);
    QCOMPARE(f.clicks.count(), 1);
}

void TestColourComboBox::arrowStepsInTheOpenListClickAtOnce_data()
{
    QTest::addColumn<int>("closingKey");
    QTest::addColumn<bool>("focusPasses");
    QTest::newRow("then Enter picks") << int(Qt::Key_Return) << true;
    QTest::newRow("then Escape closes") << int(Qt::Key_Escape) << false;
}

// Keys go to the open list as the window system delivers them, a shortcut override first.
void TestColourComboBox::arrowStepsInTheOpenListClickAtOnce()
{
    QFETCH(int, closingKey);
    QFETCH(bool, focusPasses);
    Fixture f;
    QVERIFY(f.focusWithList());
    f.list->setCurrentIndex(9); // Red, by program
    QList<ColourValue> seen;
    connect(f.list, &ColourComboBox::clicked, f.list, [&] { seen << f.list->selectedColour(); });
    f.list->showPopup();
    // Sending keys to the window, not to a widget, takes them through Qt's own delivery, including
    // the choice of receiver while the list is open.
    QWindow *open = f.list->view()->window()->windowHandle();
    QVERIFY(QTest::qWaitForWindowExposed(open));

    QTest::keyClick(open, Qt::Key_Down);
    QTest::keyClick(open, Qt::Key_Down);
    QTest::keyClick(open, Qt::Key_Up);
    QTest::keyClick(open, Qt::Key_PageDown);

    // Down, Down, Up from entry 9 visits 10, 11 and 10. Where Page Down lands depends on the page
    // height, so it is merely required to add a fourth change.
    QCOMPARE(seen.mid(0, 3), (QList<ColourValue>{65280, 65535, 65280})); // Lime, Yellow, Lime
    QCOMPARE(seen.size(), 4);
    QCOMPARE(f.list->selectedColour(), seen.last());
    QVERIFY(f.list->view()->isVisible());
    QVERIFY(!f.target->hasFocus());

    QTest::keyClick(open, Qt::Key(closingKey));

    QTRY_VERIFY(!f.list->view()->isVisible());
    QCOMPARE(f.clicks.count(), 4); // the steps were the changes
    QCOMPARE(f.list->selectedColour(), seen.last());
    // For Escape this waits out the full 200 ms, so that a late move of the focus would be caught
    // too.
    QCOMPARE(QTest::qWaitFor([&] { return f.target->hasFocus(); }, 200), focusPasses);
}

// With nothing selected the index is -1, and one step down must reach entry 0 and count as a
// change.
void TestColourComboBox::firstStepInTheOpenListSelectsTheFirstEntry()
{
    Fixture f;
    f.list->showPopup();
    QWindow *open = f.list->view()->window()->windowHandle();
    QVERIFY(QTest::qWaitForWindowExposed(open));
    QTest::keyClick(open, Qt::Key_Down);
    QCOMPARE(f.list->currentText(), QString("Black"));
    QCOMPARE(f.clicks.count(), 1);
}

void TestColourComboBox::openListShowsSomeRowsAndAScrollBar()
{
    Fixture f;
    f.list->showPopup();
    QAbstractItemView *view = f.list->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    // Rows that fit in the view; a range, as row height varies with the style and font. The 41
    // entries do not fit, so the scroll bar must show.
    const int rows = view->viewport()->height() / view->sizeHintForRow(0);
    QVERIFY2(rows >= 12 && rows <= 16, QByteArray::number(rows));
    QVERIFY(view->verticalScrollBar()->isVisible());
}

QTEST_MAIN(TestColourComboBox)
#include "tst_colour_combo_box.moc"
