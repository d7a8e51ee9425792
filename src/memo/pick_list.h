#pragma once
// A drop-down list with an edit field that announces picked() each time the user changes its selected
// item: with the mouse in the opened list, or with the arrow keys, list open or closed. The field shows
// the picked item's text by then. Typing in the field never picks an item, with the list open either:
// the keys that edit text go to the field then as well. Changes by program (list_items.h) announce
// nothing.

#include <QComboBox>

class PickList : public QComboBox {
    Q_OBJECT
public:
    PickList(const QString &name, const QString &fieldText, const QString &hint, QWidget *parent);

    // With no item selected, the first step down selects the first item.
    void showPopup() override;

signals:
    void picked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
