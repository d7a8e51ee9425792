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

class MemoView : public Panel {
    Q_OBJECT
public:
    MemoView(AppContext &ctx, QWidget *parent);

    TopBar *topmount;
    StatPanel *statpanel;
    Notebook *tab;
    MemoEdit *persmemo;
    MemoEdit *busmemo;
    ConfigurePage *configure;
    ConversionsPage *conversions;
    MemoEdit *jot;
    ScrollingCredits *Scroll;

private:
    QWidget *addPage(const QString &caption);
    void buildPages(AppContext &ctx);
};
