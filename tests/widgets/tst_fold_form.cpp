// Mouse events go through the window system interface, so double-clicks are made from two presses as on a
// real desktop, and an open pop-up menu takes the pointer.
#define QTEST_QPA_MOUSE_HANDLING

#include "widgets/fold_form.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Counts the close events sent to the object it watches. It sees them before that object does, so
// it records how often closing was asked for, not whether the window agreed.
class CloseCounter : public QObject {
public:
    int closes = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close) ++closes;
        // False lets the event travel on to the window; true would swallow it and the window would
        // stay open.
        return false;
    }
};

} // namespace

// Qt Test runs init and cleanup around each test function and each data row, so a fold, move or
// close in one case cannot leak into the next. Tests find the frame parts by object name and send
// them real input.
class TestFoldForm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void doubleClickOnCaptionFoldsAndUnfolds();
    void foldedWindowCannotGrow();
    void framePartsKeepTheirMeaning_data();
    void framePartsKeepTheirMeaning();
    void iconClicksOpenAndCloseSystemMenu();
    void altF4Closes();
    void dragMovesWindow_data();
    void dragMovesWindow();

private:
    // The names are a contract with FoldForm: renaming a part there makes this return null.
    QWidget *part(const QString &name) const { return form_->findChild<QWidget *>(name); }

    // Tests still query the form after it has closed, so closing must hide the window and leave
    // its deletion to this pointer.
    std::unique_ptr<FoldForm> form_;
    // Not owned here: it is a child of the client area and dies with the form. init points it at a
    // new one.
    QLineEdit *edit_ = nullptr;
    CloseCounter closeCounter_;
};

void TestFoldForm::init()
{
    form_ = std::make_unique<FoldForm>();
    form_->setClientSize(QSize(680, 580));
    form_->setCaption(QStringLiteral("EasterDay Falls on"));
    edit_ = new QLineEdit(form_->clientArea());
    edit_->setGeometry(10, 10, 200, 30);
    form_->installEventFilter(&closeCounter_);
    // The counter outlives the individual forms, so its count has to start again for each one.
    closeCounter_.closes = 0;
    form_->show();
    // Input passes through the window system, so the window must be on screen before a test sends
    // any.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestFoldForm::cleanup()
{
    form_.reset();
}

void TestFoldForm::doubleClickOnCaptionFoldsAndUnfolds()
{
    edit_->setFocus();
    QWidget *bar = part(QStringLiteral("captionBar"));
    QVERIFY(bar);
    const int unfolded = form_->height();
    // Created after the form is shown, so height changes during setup are not counted.
    QSignalSpy heightChanges(form_.get(), &FoldForm::heightChanged);

    QTest::mouseDClick(bar, Qt::LeftButton);
    QVERIFY(form_->isFolded());
    QCOMPARE(form_->heightBeforeFolding(), unfolded);
    // Only the caption bar and the frame around it remain.
    QCOMPARE(form_->height(), bar->height() + 2 * bar->y());
    // One fold gives one signal; a height reached in several reported steps would fail.
    QCOMPARE(heightChanges.count(), 1);
    // The controls beneath are only covered: they keep their size, visibility and focus.
    QCOMPARE(form_->clientArea()->size(), QSize(680, 580));
    QVERIFY(edit_->isVisible());
    QCOMPARE(form_->focusWidget(), edit_);

    QTest::mouseDClick(bar, Qt::LeftButton);
    QVERIFY(!form_->isFolded());
    QCOMPARE(form_->height(), unfolded);
    QCOMPARE(heightChanges.count(), 2);
    QCOMPARE(form_->focusWidget(), edit_);
}

void TestFoldForm::foldedWindowCannotGrow()
{
    form_->toggleFold();
    const int folded = form_->height();
    QSignalSpy heightChanges(form_.get(), &FoldForm::heightChanged);

    // Two routes to a new size, resize and setGeometry, are tried. Width and position stay the
    // same, so height is the one thing that could change.
    form_->resize(form_->width(), 800);
    form_->setGeometry(QRect(form_->pos(), QSize(form_->width(), 700)));
    QCOMPARE(form_->height(), folded);
    QCOMPARE(heightChanges.count(), 0);
    QVERIFY(form_->isFolded());
}

void TestFoldForm::framePartsKeepTheirMeaning_data()
{
    QTest::addColumn<QString>("partName");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("minimizes");

    QTest::newRow("minimise click") << "minimizeButton" << Qt::LeftButton << false << false << true;
    // The first click already does the work; the second must neither restore the window nor fold
    // it.
    QTest::newRow("minimise double-click") << "minimizeButton" << Qt::LeftButton << true << false << true;
    QTest::newRow("close click") << "closeButton" << Qt::LeftButton << false << true << false;
    QTest::newRow("close double-click") << "closeButton" << Qt::LeftButton << true << true << false;
    // A single click on the icon opens the menu, so the double-click has to close the window and
    // leave no menu behind.
    QTest::newRow("icon double-click") << "captionIcon" << Qt::LeftButton << true << true << false;
    QTest::newRow("caption right double-click") << "captionBar" << Qt::RightButton << true << false << false;
}

void TestFoldForm::framePartsKeepTheirMeaning()
{
    QFETCH(QString, partName);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, doubleClick);
    QFETCH(bool, closes);
    QFETCH(bool, minimizes);
    QWidget *target = part(partName);
    QVERIFY(target);
    const int unfolded = form_->height();

    if (doubleClick)
        QTest::mouseDClick(target, button);
    else
        QTest::mouseClick(target, button);

    QVERIFY(!form_->isFolded());
    QCOMPARE(form_->height(), unfolded);
    // An exact count, so a double-click on the close button that asked for two closes would fail.
    QCOMPARE(closeCounter_.closes, closes ? 1 : 0);
    // Qt still calls a minimised window visible, so closing is the one outcome here that turns
    // this false.
    QCOMPARE(form_->isVisible(), !closes);
    QCOMPARE(form_->isMinimized(), minimizes);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
}

void TestFoldForm::iconClicksOpenAndCloseSystemMenu()
{
    QWidget *icon = part(QStringLiteral("captionIcon"));
    QVERIFY(icon);

    QTest::mouseClick(icon, Qt::LeftButton);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    // Both values are in screen coordinates; the empty point maps to the bar's top left corner,
    // and the menu may not start above it.
    QVERIFY(menu->geometry().top() >= part(QStringLiteral("captionBar"))->mapToGlobal(QPoint()).y());

    // Later than a double-click: the menu closes, and the press does not reach the icon to open it again.
    QTest::mouseClick(icon, Qt::LeftButton);
    // The menu is queried after it has closed, so it must not be deleted on closing.
    QVERIFY(!menu->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QVERIFY(form_->isVisible());
    QCOMPARE(closeCounter_.closes, 0);
}

void TestFoldForm::altF4Closes()
{
    // Looked up before any click on the icon, so the menu must exist from the form's construction
    // and not be built on first use.
    const auto *menu = form_->findChild<QMenu *>(QStringLiteral("systemMenu"));
    QVERIFY(menu);
    const QKeySequence altF4(Qt::ALT | Qt::Key_F4);
    const auto actions = menu->actions();
    QVERIFY(std::any_of(actions.begin(), actions.end(), [&](QAction *a) { return a->shortcut() == altF4; }));

    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    // The key goes to the line edit, which shows that the shortcut works while a control inside
    // the form is the target. The window has to be active first.
    QTest::keyClick(edit_, Qt::Key_F4, Qt::AltModifier);
    QVERIFY(!form_->isVisible());
    QCOMPARE(closeCounter_.closes, 1);
}

void TestFoldForm::dragMovesWindow_data()
{
    QTest::addColumn<QPoint>("drag");
    QTest::addColumn<QPoint>("moved");

    // The window moves by the full drag: the stretch covered before the drag is recognised is not
    // lost.
    QTest::newRow("beyond the drag distance") << QPoint(40, 20) << QPoint(40, 20);
    QTest::newRow("within the drag distance") << QPoint(1, 1) << QPoint();
}

void TestFoldForm::dragMovesWindow()
{
    QFETCH(QPoint, drag);
    QFETCH(QPoint, moved);
    QWidget *bar = part(QStringLiteral("captionBar"));
    const QPoint start = form_->pos();
    const QPoint press(100, bar->height() / 2);

    // Taken before the press, because the bar moves with the window. After a drag of (40, 20) this
    // screen point lies at the bar's own press position again, and mapping press + drag then would
    // overshoot by another (40, 20).
    const QPoint dropOnScreen = bar->mapToGlobal(press + drag);

    QTest::mousePress(bar, Qt::LeftButton, {}, press);
    QTest::mouseMove(bar, press + drag);
    // Released where the pointer is, wherever the bar now lies.
    QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->mapFromGlobal(dropOnScreen));

    QCOMPARE(form_->pos(), start + moved);
    // A press and release on the caption, moved or not, must not pass for a double-click.
    QVERIFY(!form_->isFolded());
}

QTEST_MAIN(TestFoldForm)
#include "tst_fold_form.moc"
