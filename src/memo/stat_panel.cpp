/*
 * Lays out the bar's five buttons and carries out their clicks. Close is only passed on as a
 * signal, while the other four run handlers here through guarded connections. Search and Print
 * first ask which text page is on show and stop if there is none. Search keeps one dialog, whose
 * find signal comes back here and acts on the page on show at that moment. Print saves the memo
 * where the ledger allows it, then opens the stored file in the text editor.
 */
#include "memo/stat_panel.h"

#include "base/colours.h"
#include "base/guard.h"
#include "context/app_context.h"
#include "memo/find_dialog.h"
#include "memo/memo_edit.h"
#include "platform/platform.h"
#include "store/store_ledger.h"
#include "store/text_files.h"
#include "widgets/fonts.h"
#include "widgets/speed_button.h"

namespace {

// Every button is 89 wide, so x alone sets the gaps: one at 101 ends at 190, and the next at 194
// leaves 4 pixels.
SpeedButton *makeButton(const QString &name, const QString &caption, const QStringList &hint, int x, int y,
                        QWidget *parent)
{
    auto *button = new SpeedButton(name, caption, hint, parent);
    button->setGeometry(x, y, 89, 28);
    return button;
}

} // namespace

StatPanel::StatPanel(AppContext &ctx, MemoEdit *persmemo, MemoEdit *busmemo, MemoEdit *jot, QWidget *parent)
    : Panel(QStringLiteral("statpanel"), parent, Colours::Silver, Bevel::Raised, Bevel::Lowered, 2), ctx_(ctx),
      persmemo_(persmemo), busmemo_(busmemo), jot_(jot)
{
    setGeometry(1, 538, 678, 41);
    setFont(layoutFont(QStringLiteral("Times New Roman"), 19, Bold));
    closer = makeButton(QStringLiteral("closer"), QStringLiteral("&Close"),
                        {QStringLiteral("Return to"), QStringLiteral("Main View")}, 8, 6, this);
    searcher = makeButton(QStringLiteral("searcher"), QStringLiteral("&Search"),
                          {QStringLiteral("Search Selected"), QStringLiteral("Memo")}, 101, 5, this);
    prints = makeButton(QStringLiteral("prints"), QStringLiteral("&Print"),
                        {QStringLiteral("Print Memo using"), QStringLiteral("Notepad")}, 194, 5, this);
    osky = makeButton(QStringLiteral("osky"), QStringLiteral("&Kboard"),
                      {QStringLiteral("Virtual"), QStringLiteral("Keyboard")}, 288, 5, this);
    calcer = makeButton(QStringLiteral("calcer"), QStringLiteral("Calc."),
                        {QStringLiteral("Window's"), QStringLiteral("Calculator")}, 382, 5, this);

    Platform &platform = ctx.platform;
    connect(closer, &SpeedButton::clicked, this, &StatPanel::closeClicked);
    connectGuarded(platform, searcher, &SpeedButton::clicked, this, [this](bool) { searcherClick(); });
    connectGuarded(platform, prints, &SpeedButton::clicked, this, [this](bool) { printsClick(); });
    connectGuarded(platform, osky, &SpeedButton::clicked, this, [this](bool) { oskyClick(); });
    connectGuarded(platform, calcer, &SpeedButton::clicked, this, [this](bool) { calcerClick(); });
}

std::optional<StatPanel::TextPage> StatPanel::textPageOnShow() const
{
    // The index is read on each call, so callers ask again for every action rather than keep an
    // answer over a page change.
    switch (ctx_.activePage.index()) {
    case ActivePage::Personal:
        return TextPage{persmemo_, StoreFile::Personal};
    case ActivePage::Business:
        return TextPage{busmemo_, StoreFile::Business};
    case ActivePage::Jotter:
        return TextPage{jot_, StoreFile::Jotter};
    default:
        return std::nullopt;
    }
}

void StatPanel::searcherClick()
{
    ctx_.play(Sound::Click);
    if (!textPageOnShow()) return;
    // The find signal is connected only where the dialog is made; connecting it on each Search
    // would run one find several times.
    if (!FindDialog1) {
        FindDialog1 = new FindDialog(window());
        connectGuarded(ctx_.platform, FindDialog1, &FindDialog::find, this, [this] { FindDialog1Find(); });
    }
    FindDialog1->show();
    // An open dialog may lie behind other windows, and show() does nothing for one already
    // visible.
    FindDialog1->raise();
    FindDialog1->activateWindow();
}

void StatPanel::FindDialog1Find()
{
    const auto page = textPageOnShow();
    if (!page) return;
    // The beep is the only sign of a search without a match; the memo takes the focus in both
    // cases.
    if (!page->memo->findNext(FindDialog1->findText())) ctx_.platform.beep();
    // The dialog is a window of its own, so the memo's window must become active before focus in
    // the memo brings it the keys.
    page->memo->activateWindow();
    page->memo->setFocus(Qt::OtherFocusReason);
}

void StatPanel::printsClick()
{
    ctx_.play(Sound::Click);
    const auto page = textPageOnShow();
    if (!page) return;
    // A stored file this run never read keeps its contents; the editor shows it as stored.
    const QString fileName = printFileName(page->file);
    if (ctx_.ledger.mayWrite(page->file)) {
        // Taken once, so the size announced to the keeper and the text written come from the same
        // copy.
        const QString text = page->memo->memoText();
        const bool written = guard(ctx_.platform, [&] {
            ctx_.keeper.write(page->file, fileName, text.size(),
                              [&text](SafeFile &file) { writeMemoText(file, text); });
        });
        // After a failed write too: the user learns at once where the text it could not save is kept.
        ctx_.tellStoreNotices();
        // The editor would otherwise open a file that may lack the text on the screen.
        if (!written) return;
    }
    // Where names differ in letter case, the editor must open the very file the store keeps.
    ctx_.platform.startProgram(Platform::Program::TextEditor, storePath(fileName));
}

void StatPanel::oskyClick()
{
    ctx_.platform.startProgram(Platform::Program::ScreenKeyboard, QString());
}

void StatPanel::calcerClick()
{
    ctx_.platform.startProgram(Platform::Program::Calculator, QString());
}

void StatPanel::closeFindDialog()
{
    // Closing must not delete the dialog, as the pointer stays and the next Search shows it again.
    if (FindDialog1) FindDialog1->close();
}
