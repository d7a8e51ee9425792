// The yardsticks for the diary's start-up: an empty window of the diary's client size, no more, and
// (built with DT_DRAW_TEXT) the same window drawing one line of text, as any window with text must.
#include "context/view_size.h"
#include "first_paint.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class TextWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawText(20, 40, QStringLiteral("Dovetide"));
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
#ifdef DT_DRAW_TEXT
    TextWindow window;
#else
    QWidget window;
#endif
    window.setWindowTitle(QStringLiteral("Dovetide"));
    window.setFixedSize(kViewSize);
    reportFirstPaint(window);
    window.show();
    return QApplication::exec();
}
