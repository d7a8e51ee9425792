/*
 * Builds the memo view, a notebook of six pages between a top bar and a bottom bar, and hands its
 * controls to the window. The pages come first, because both bars are given the memos that the
 * pages hold. The memos, the settings page and the conversions page fill their pages through a
 * layout, while the help text takes its size from a separate call. A click on a tab is passed on
 * as the view's own signal.
 */
#include "app/memo_view.h"

#include "context/app_context.h"
#include "context/view_size.h"
#include "convert/conversions_page.h"
#include "help/help_page.h"
#include "memo/memo_edit.h"
#include "memo/stat_panel.h"
#include "memo/top_bar.h"
#include "platform/platform.h"
#include "settings/configure_page.h"
#include "store/store_ledger.h"
#include "widgets/fonts.h"
#include "widgets/notebook.h"
#include "widgets/scrolling_credits.h"

#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The content fills its page.
template <typename Content> Content *fill(QWidget *page, Content *content)
{
    // A layout made with the page as its parent installs itself there, and addWidget makes content
    // a child of the page, so the page deletes both.
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    return content;
}

// The memo's text is what the window gives it (its layout's text included).
MemoEdit *memoPage(Platform &platform, QWidget *page, const QString &name)
{
    MemoEdit *memo = fill(page, new MemoEdit(name, page));
    // The name is read from the page's object name, so the page must come from addPage, which sets
    // it.
    memo->setAccessibleName(page->objectName());
    // The lambda holds platform by reference, so platform must outlive memo; with memo as the
    // context, the connection ends when memo does.
    QObject::connect(memo, &MemoEdit::refused, memo, [&platform] { platform.beep(); });
    return memo;
}

} // namespace

MemoView::MemoView(AppContext &ctx, QWidget *parent)
    : Panel(QStringLiteral("Mountpanel"), parent, QColor(), Bevel::Raised, Bevel::None, 1)
{
    setGeometry(QRect(QPoint(0, 0), kViewSize));
    tab = new Notebook(QStringLiteral("tab"), this);
    // The three parts stack without a gap: the top bar takes 41 rows from 1, the notebook 496 from
    // 42, and the bottom bar starts at 538.
    tab->setGeometry(1, 42, 678, 496);
    tab->tabBar()->setFont(layoutFont(QStringLiteral("Arial Black"), 19, Italic | Underline));
    QPalette tabs = tab->tabBar()->palette();
    tabs.setColor(QPalette::WindowText, tabs.color(QPalette::ButtonText));
    tab->tabBar()->setPalette(tabs);
    // The page pointers have no initial value, so nothing may read them before this call.
    buildPages(ctx);
    ctx.activePage.attach(tab);

    topmount = new TopBar(ctx, persmemo, busmemo, this);
    topmount->setGeometry(1, 1, 678, 41);
    statpanel = new StatPanel(ctx, persmemo, busmemo, jot, this);
    statpanel->setGeometry(1, 538, 678, 41);
    connect(tab, &Notebook::clicked, this, &MemoView::tabClicked);
}

MemoEdit *MemoView::memo(StoreFile file) const
{
    switch (file) {
    case StoreFile::Jotter:
        return jot;
    case StoreFile::Personal:
        return persmemo;
    case StoreFile::Business:
        return busmemo;
    default:
        return nullptr;
    }
}

QWidget *MemoView::pageOnShow() const
{
    return tab->currentWidget();
}

void MemoView::fitHelpToView()
{
    // This is the size of the whole view, not of the notebook page, so a resized view needs the
    // call again.
    Scroll->resize(size());
}

void MemoView::readyHiddenPages()
{
    tab->layOutPages();
}

QWidget *MemoView::addPage(const QString &caption)
{
    auto *page = new QWidget;
    page->setObjectName(caption);
    tab->addTab(page, caption);
    return page;
}

void MemoView::buildPages(AppContext &ctx)
{
    // The order of the addPage calls is the order of the tabs.
    Platform &platform = ctx.platform;
    persmemo = memoPage(platform, addPage(QStringLiteral("Personal")), QStringLiteral("persmemo"));
    busmemo = memoPage(platform, addPage(QStringLiteral("Business")), QStringLiteral("busmemo"));
    QWidget *configurePage = addPage(QStringLiteral("Configure"));
    configure = fill(configurePage, new ConfigurePage(ctx, configurePage));
    QWidget *conversionsPage = addPage(QStringLiteral("Conversions"));
    conversions = fill(conversionsPage, new ConversionsPage(ctx, conversionsPage));
    jot = memoPage(platform, addPage(QStringLiteral("Jotter")), QStringLiteral("jot"));

    Scroll = createScroll(addPage(QStringLiteral("Help")));
}
