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
enum class StoreFile;

class TopBar : public Panel {
    Q_OBJECT
public:
    TopBar(AppContext &ctx, MemoEdit *persmemo, MemoEdit *busmemo, QWidget *parent);

    // The items of the phrase list (StoreFile::Phrase) or the times list (StoreFile::Times).
    QStringList listItems(StoreFile file) const;
    // Leaves no item selected. Raises "Unable to insert a line" when the list takes no more items.
    void setListItems(StoreFile file, const QStringList &items);
    qsizetype listCount(StoreFile file) const;

    void additemsClick();
    void adderClick();
    void phrasecboClick();
    void timescboClick();
    void phrasecboKeyDown(const QKeyEvent &key);

signals:
    // A list's items changed: one added, removed or edited, or all replaced.
    void listChanged(StoreFile file);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PickList *list(StoreFile file) const;
    void announceChanges(PickList *list, StoreFile file);

    // The memo on show, by the active page's caption; none on the other pages.
    MemoEdit *memoOnShow() const;
    // The click sound, then the list's selected item as a new line of the memo on show.
    MemoEdit *insertSelected(const PickList *list);

    AppContext &ctx_;
    QLineEdit *additems;
    SpeedButton *adder;
    PickList *phrasecbo;
    PickList *timescbo;
    MemoEdit *persmemo_;
    MemoEdit *busmemo_;
};

// The times the layout fills the times list with: "06.00" to "23.45" by quarters, then "Midnight".
QStringList layoutTimes();
