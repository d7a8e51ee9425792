#pragma once
// The memo view's top bar: the phrase entry and its Add button that build the phrase list, the phrase
// list and the times list, whose picks go as new lines into the Personal or the Business memo.

#include "widgets/panel.h"

class AppContext;
class MemoEdit;
class PickList;
class QKeyEvent;
class QLineEdit;
class SpeedButton;

class TopBar : public Panel {
    Q_OBJECT
public:
    TopBar(AppContext &ctx, MemoEdit *persmemo, MemoEdit *busmemo, QWidget *parent);

    QLineEdit *additems;
    SpeedButton *adder;
    PickList *phrasecbo;
    PickList *timescbo;

    void additemsClick();
    void adderClick();
    void phrasecboClick();
    void timescboClick();
    void phrasecboKeyDown(const QKeyEvent &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The memo on show, by the active page's caption; none on the other pages.
    MemoEdit *memoOnShow() const;
    // The click sound, then the list's selected item as a new line of the memo on show.
    MemoEdit *insertSelected(const PickList *list);

    AppContext &ctx_;
    MemoEdit *persmemo_;
    MemoEdit *busmemo_;
};

// The times the layout fills the times list with: "06.00" to "23.45" by quarters, then "Midnight".
QStringList layoutTimes();
