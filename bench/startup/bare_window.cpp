// The yardstick for the diary's start-up: an empty window of the diary's client size, no more.
#include "context/view_size.h"
#include "first_paint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Dovetide"));
    window.setFixedSize(kViewSize);
    reportFirstPaint(window);
    window.show();
    return QApplication::exec();
}
