#pragma once
// A drop-down list of the 16 basic colours and the 25 system colours, each a swatch and a name.
// Nothing is selected at start. clicked() follows every change of selection by mouse or keyboard
// (not one made by the program), each arrow or page step in the open list included; afterwards the
// focus passes to the focus control when the change came neither from an arrow or page key nor while
// the list was dropped down, and whenever Enter is pressed. A pick from the open list counts as made
// once it has closed. The open list shows some rows and a scroll bar.

#include "base/colour_value.h"

#include <QComboBox>
#include <QPointer>

class ColourComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ColourComboBox(QWidget *parent = nullptr);

    // -1 when nothing is selected.
    ColourValue selectedColour() const;
    void setFocusControl(QWidget *control) { focusControl_ = control; }

    void showPopup() override;
    void hidePopup() override;

signals:
    void clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void stepInOpenList(int row);
    void userChose();
    void refreshSwatches();
    void passFocus();

    QPointer<QWidget> focusControl_;
    bool droppedDown_ = false;
    bool pickFromOpenList_ = false;
    int shownAtOpening_ = -1;
    bool steppingByKey_ = false;
    // Set by a change of the current entry; a user's action then raises activated() at once.
    bool changed_ = false;
};
