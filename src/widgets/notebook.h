#pragma once
// A tabbed notebook that raises clicked() when a click on its row of tabs is released there
// (the press has already brought the page up), and after each page change by the arrow keys,
// which wrap from the last page to the first and back. Choosing a page by program raises nothing.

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

private:
    bool pressedOnTabs_ = false;
};
