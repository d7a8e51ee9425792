#pragma once
// The memo view, panel Mountpanel: the top bar, the bottom bar and the notebook with its six pages.

#include "widgets/panel.h"

class AppContext;
class ConfigurePage;
class ConversionsPage;
class MemoEdit;
class Notebook;
class ScrollingCredits;
class StatPanel;
class TopBar;
enum class StoreFile;

class MemoView : public Panel {
    Q_OBJECT
public:
    MemoView(AppContext &ctx, QWidget *parent);

    // The memo of the Jotter, Personal or Business page; none for another file.
    MemoEdit *memo(StoreFile file) const;
    TopBar *topBar() const { return topmount; }
    StatPanel *bottomBar() const { return statpanel; }
    ConfigurePage *configurePage() const { return configure; }
    ConversionsPage *conversionsPage() const { return conversions; }
    // The notebook's page on show.
    QWidget *pageOnShow() const;
    // The help text keeps the view's size.
    void fitHelpToView();
    // Lays out the pages not on show, once the user sees the window.
    void readyHiddenPages();

signals:
    // A click on a notebook tab.
    void tabClicked();

private:
    QWidget *addPage(const QString &caption);
    void buildPages(AppContext &ctx);

    TopBar *topmount;
    StatPanel *statpanel;
    Notebook *tab;
    MemoEdit *persmemo;
    MemoEdit *busmemo;
    ConfigurePage *configure;
    ConversionsPage *conversions;
    MemoEdit *jot;
    ScrollingCredits *Scroll;
};
