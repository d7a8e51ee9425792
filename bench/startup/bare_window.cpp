// The yardstick for the diary's start-up: an empty window of the diary's client size, no more.
#include "first_paint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Dovetide"));
    window.setFixedSize(680, 580);
    reportFirstPaint(window);
    window.show();
    return QApplication::exec();
}
