/*
 * Exercises Notebook from the outside in two independent tests, each building its own window on
 * the stack. The first records each memo's geometry while the notebook is still hidden, then shows
 * it and compares page by page. The second is driven by a table of press and release places, turns
 * each place into a point in the notebook's coordinates, sends the mouse events to the child found
 * there and counts the clicked signals.
 */
#include "widgets/notebook.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

class NotebookTest : public QObject {
    Q_OBJECT

private slots:
    // Hidden pages laid out beforehand have the geometry that showing the notebook gives them.
    void pagesLaidOutBeforeShowKeepTheirGeometry()
    {
        QWidget window;
        window.resize(680, 580);
        QWidget panel(&window);
        panel.setGeometry(0, 0, 680, 580);
        Notebook tab(QStringLiteral("tab"), &panel);
        tab.setGeometry(1, 42, 678, 496);
        QList<QPlainTextEdit *> memos;
        for (const char *caption : {"Personal", "Business", "Configure"}) {
            auto *page = new QWidget;
            auto *layout = new QVBoxLayout(page);
            layout->setContentsMargins(0, 0, 0, 0);
            memos << new QPlainTextEdit(page);
            layout->addWidget(memos.back());
            tab.addTab(page, QString::fromLatin1(caption));
        }
        // Hiding the panel before the window is shown keeps the notebook invisible, so showing the
        // window does not lay out the pages in its place.
        panel.hide();
        window.show();

        tab.layOutPages();
        QList<QRect> before;
        for (QPlainTextEdit *memo : memos)
            before << memo->geometry();
        // Guards against comparing sizes that no layout has set: a child widget starts out far
        // narrower than 600, while the notebook is 678 wide.
        QVERIFY(before.front().width() > 600);

        panel.show();
        for (int i = 0; i < tab.count(); ++i) {
            // Only the current page of a tab widget is shown, so each one is brought up before its
            // memo is measured.
            tab.setCurrentIndex(i);
            QCOMPARE(memos.at(i)->geometry(), before.at(i));
        }
    }

    void clickOutsideThePages_data()
    {
        QTest::addColumn<QString>("pressAt");
        QTest::addColumn<QString>("releaseAt");
        QTest::addColumn<int>("clicks");
        QTest::newRow("on a tab") << "tab"
                                  << "tab" << 1;
        QTest::newRow("on the strip beside the tabs") << "strip"
                                                      << "strip" << 1;
        QTest::newRow("from a tab to the strip") << "tab"
                                                 << "strip" << 1;
        QTest::newRow("from the strip into a page") << "strip"
                                                    << "page" << 0;
        QTest::newRow("in a page") << "page"
                                   << "page" << 0;
    }

    // A click on the row of tabs, or beside the tabs, released outside the pages.
    void clickOutsideThePages()
    {
        QFETCH(QString, pressAt);
        QFETCH(QString, releaseAt);
        QFETCH(int, clicks);
        QWidget window;
        Notebook tab(QStringLiteral("tab"), &window);
        tab.setGeometry(0, 0, 678, 496);
        for (const char *caption : {"Personal", "Business"})
            tab.addTab(new QWidget, QString::fromLatin1(caption));
        window.resize(680, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect tabs = tab.tabBar()->geometry();
        // The strip point below has x 640, so the tabs must end before it and the notebook, 678
        // wide, must reach past it.
        QVERIFY(tabs.right() < 600);
        // Gives a point in the notebook's coordinates. Any word other than tab or strip falls
        // through to the point inside the page.
        const auto point = [&](const QString &where) {
            if (where == QLatin1String("tab")) return tab.tabBar()->mapTo(&tab, tab.tabBar()->tabRect(1).center());
            if (where == QLatin1String("strip")) return QPoint(640, tabs.center().y());
            return QPoint(300, 300);
        };
        QSignalSpy clicked(&tab, &Notebook::clicked);
        // Pressed and released where the user does, on whichever widget is under the pointer there.
        const auto under = [&](QPoint at) { return tab.childAt(at) ? tab.childAt(at) : &tab; };
        const QPoint from = point(pressAt), to = point(releaseAt);
        QTest::mousePress(under(from), Qt::LeftButton, {}, under(from)->mapFrom(&tab, from));
        // The release goes to the widget that took the press, even when the pointer has left it,
        // because Qt keeps the mouse with the pressed widget until the button is up. Its position
        // may therefore lie outside that widget.
        QTest::mouseRelease(under(from), Qt::LeftButton, {}, under(from)->mapFrom(&tab, to));
        QCOMPARE(clicked.count(), clicks);
    }
};

QTEST_MAIN(NotebookTest)
#include "tst_notebook.moc"
