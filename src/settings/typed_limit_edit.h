#pragma once
// A single-line entry whose length limit binds what the user types, pastes or drops, never a text
// the program sets: a longer stored text is shown and kept whole, and may only shrink by editing.
// clicked() follows a left-button click into it.

#include <QLineEdit>

class TypedLimitEdit : public QLineEdit {
    Q_OBJECT
public:
    TypedLimitEdit(int typedLimit, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    bool event(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void keepToLimit(const QString &before);

    int typedLimit_;
};
