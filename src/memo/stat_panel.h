#pragma once
// The memo view's bottom bar: Close (wired by the window), Search and Print for the memo on show,
// and the buttons that start the on-screen keyboard and the calculator.

#include "widgets/panel.h"

#include <optional>

class AppContext;
class FindDialog;
class MemoEdit;
class SpeedButton;
enum class StoreFile;

class StatPanel : public Panel {
    Q_OBJECT
public:
    StatPanel(AppContext &ctx, MemoEdit *persmemo, MemoEdit *busmemo, MemoEdit *jot, QWidget *parent);

    void searcherClick();
    void FindDialog1Find();
    void printsClick();
    void oskyClick();
    void calcerClick();
    // The dialog goes with the memo view, so no search runs on a memo no longer shown.
    void closeFindDialog();

signals:
    // The Close button was clicked; the window leaves the memo view.
    void closeClicked();

private:
    struct TextPage {
        MemoEdit *memo;
        StoreFile file;
    };
    // The Personal, Business and Jotter pages, by the active page's index; none on the others.
    std::optional<TextPage> textPageOnShow() const;

    AppContext &ctx_;
    SpeedButton *closer;
    SpeedButton *searcher;
    SpeedButton *prints;
    SpeedButton *osky;
    SpeedButton *calcer;
    // Made on the first Search, beside the window.
    FindDialog *FindDialog1 = nullptr;
    MemoEdit *persmemo_;
    MemoEdit *busmemo_;
    MemoEdit *jot_;
};
