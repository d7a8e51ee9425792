#pragma once
// A tabbed notebook that raises clicked() when a click outside its pages, on its row of tabs or the
// strip beside them, is released there (a press on a tab has already brought its page up), and after
// each page change by the arrow keys, which wrap from the last page to the first and back. Choosing a
// page by program raises nothing.

#include <QTabWidget>

class Notebook : public QTabWidget {
    Q_OBJECT
public:
    Notebook(const QString &name, QWidget *parent);

    // Gives the pages, while the notebook is hidden, the geometry its first show would give them, so
    // their contents can be made ready for their size beforehand.
    void layOutPages();

signals:
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // A left button press or release at, in the notebook's own coordinates.
    void pressed(const QMouseEvent &event, QPoint at);
    void released(const QMouseEvent &event, QPoint at);
    bool outsidePages(QPoint at) const;

    bool pressedOutsidePages_ = false;
};
