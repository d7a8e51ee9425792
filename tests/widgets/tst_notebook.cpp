#include "widgets/notebook.h"

#include <QPlainTextEdit>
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
        panel.hide();
        window.show();

        tab.layOutPages();
        QList<QRect> before;
        for (QPlainTextEdit *memo : memos)
            before << memo->geometry();
        QVERIFY(before.front().width() > 600);

        panel.show();
        for (int i = 0; i < tab.count(); ++i) {
            tab.setCurrentIndex(i);
            QCOMPARE(memos.at(i)->geometry(), before.at(i));
        }
    }
};

QTEST_MAIN(NotebookTest)
#include "tst_notebook.moc"
