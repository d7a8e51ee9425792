#pragma once
// The opened list of a combo box, for lists where each arrow or page step in the open list selects,
// as in the closed list: Qt's own only moves the highlight until Enter. stepped() follows each key
// that moved the current row.

#include <QListView>

class StepListView : public QListView {
    Q_OBJECT
public:
    using QListView::QListView;

signals:
    void stepped(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
