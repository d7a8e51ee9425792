#pragma once
// The notebook page on show, by index 0 to 5 or by caption.

#include <QTabWidget>

class ActivePage {
public:
    enum Index { Personal = 0, Business = 1, Configure = 2, Conversions = 3, Jotter = 4, Help = 5 };

    void attach(QTabWidget *notebook) { notebook_ = notebook; }
    int index() const { return notebook_ ? notebook_->currentIndex() : Personal; }
    QString caption() const { return notebook_ ? notebook_->tabText(index()) : QString(); }
    // Chosen by program: raises no notebook click.
    void choose(const QString &caption)
    {
        for (int i = 0; notebook_ && i < notebook_->count(); ++i)
            if (notebook_->tabText(i) == caption) notebook_->setCurrentIndex(i);
    }

private:
    QTabWidget *notebook_ = nullptr;
};
