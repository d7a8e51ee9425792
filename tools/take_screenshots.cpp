// Pictures of the diary drawn by Qt itself, no X server or grabber needed: the calendar view, then
// every notebook page as a click on its tab brings it up. Runs the whole program on the store in the
// current folder and writes calendar.png and memo-<page>.png into the folder given (./screenshots).
//   dovetide-screenshots [OUT]

#include "app/program.h"

#include <QCoreApplication>
#include <QDir>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

namespace {

constexpr int settleMs = 400; // the caption clock's first tick and the layout of a page shown

bool save(QWidget &window, const QString &path)
{
    QTest::qWait(settleMs);
    const bool saved = window.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

// Through the window's own controls, as the user would go: Viewer, then each tab where it is drawn.
int shoot(QWidget &window, const QDir &out)
{
    auto *viewer = window.findChild<QToolButton *>(QStringLiteral("viewer"));
    if (!viewer || !save(window, out.filePath(QStringLiteral("calendar.png")))) return 1;
    QTest::mouseClick(viewer, Qt::LeftButton);
    // The memo view is there once Viewer has shown it, if not before.
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("tab"));
    if (!tabs) return 1;
    QTabBar *bar = tabs->tabBar();
    for (int page = 0; page < bar->count(); ++page) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        if (tabs->currentIndex() != page) return 1;
        if (!save(window, out.filePath(QStringLiteral("memo-%1.png").arg(bar->tabText(page).toLower())))) return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    if (!QDir().mkpath(out)) return 1;
    int status = 0;
    const int ran = runProgram(argc, argv, [&](QWidget &window) {
        QTimer::singleShot(0, &window, [&] {
            status = shoot(window, QDir(out));
            QCoreApplication::exit(status);
        });
    });
    return status ? status : ran;
}
