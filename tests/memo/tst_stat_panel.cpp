// The bottom bar: Search through the find dialog, Print, and the keyboard and calculator buttons.

#include "memo/find_dialog.h"
#include "memo/memo_edit.h"
#include "memo/stat_panel.h"
#include "memo_fixture.h"
#include "store/store_ledger.h"
#include "widgets/speed_button.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Notes what the store file held at the moment the editor was asked for.
class EditorWatch : public RecordingPlatform {
public:
    // Stays empty when no text editor was started or when its file could not be opened, so
    // comparing it with the expected bytes catches both cases.
    QByteArray seenByEditor;

    // The file is read before the call goes on to the recording base, so the bytes are those on
    // disk at launch. The name is relative and resolves against the current directory, which the
    // fixture points at its temporary one.
    void startProgram(Program program, const QString &fileName) override
    {
        QFile file(fileName);
        if (program == Program::TextEditor && file.open(QIODevice::ReadOnly)) seenByEditor = file.readAll();
        RecordingPlatform::startProgram(program, fileName);
    }
};

// A bottom bar over the three memos, in a window of its own, working in an empty directory.
class StatPanelFixture {
public:
    // The old directory is noted in the initialiser list, before the body moves to the temporary
    // one.
    StatPanelFixture() : previous_(QDir::currentPath())
    {
        QDir::setCurrent(dir_.path());
        // The first page added to a QTabWidget becomes the current one, so a test that calls no
        // showPage works on Personal. The pages are blank widgets; the memos live in the window
        // instead.
        for (const char *caption : {"Personal", "Business", "Configure", "Conversions", "Jotter", "Help"})
            tab.addTab(new QWidget, QString::fromLatin1(caption));
        ctx.activePage.attach(&tab);
        persmemo = new MemoEdit(QStringLiteral("persmemo"), &window);
        busmemo = new MemoEdit(QStringLiteral("busmemo"), &window);
        jot = new MemoEdit(QStringLiteral("jot"), &window);
        // Emptied so that a test sees just the text it sets itself.
        for (MemoEdit *memo : {persmemo, busmemo, jot})
            memo->setMemoText(QString());
        bar = new StatPanel(ctx, persmemo, busmemo, jot, &window);
        // findChild gives null for an unknown name, so these names must match the object names the
        // panel gives its buttons.
        closer = bar->findChild<SpeedButton *>(QStringLiteral("closer"));
        searcher = bar->findChild<SpeedButton *>(QStringLiteral("searcher"));
        prints = bar->findChild<SpeedButton *>(QStringLiteral("prints"));
        osky = bar->findChild<SpeedButton *>(QStringLiteral("osky"));
        calcer = bar->findChild<SpeedButton *>(QStringLiteral("calcer"));
        window.resize(680, 600);
        window.show();
    }
    // The body runs before the members are destroyed, so the process has left the temporary
    // directory by the time QTemporaryDir removes it. Some systems refuse to remove a directory
    // that is current.
    ~StatPanelFixture() { QDir::setCurrent(previous_); }

    // Any caption other than Personal and Business gives the jotter, even one of a page without a
    // memo, so pass only captions from textPages.
    MemoEdit *memoOf(const QString &page) const
    {
        if (page == QLatin1String("Personal")) return persmemo;
        if (page == QLatin1String("Business")) return busmemo;
        return jot;
    }
    void showPage(const QString &caption) { ctx.activePage.choose(caption); }
    // Counts by comparing sound images, so other sounds that were played do not add to the number.
    int clicksPlayed() const { return int(platform.played.count(ctx.sounds.image(Sound::Click))); }
    // Opens the dialog with a find text and presses Find Next.
    void search(const QString &findText)
    {
        // An open dialog is left alone, so repeated searches press the Search button once and add
        // no further click sounds.
        if (!dialog() || dialog()->isHidden()) QTest::mouseClick(searcher, Qt::LeftButton);
        // The text must come before the press: Find Next is disabled while the field is empty, and
        // a click on a disabled button does nothing.
        dialog()->findChild<QLineEdit *>(QStringLiteral("findText"))->setText(findText);
        QTest::mouseClick(dialog()->findChild<QPushButton *>(QStringLiteral("findNext")), Qt::LeftButton);
    }
    // A file that cannot be opened gives "<missing>", which keeps it apart from an empty file. A
    // directory of that name gives the same.
    QByteArray file(const QString &name) const
    {
        QFile f(dir_.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Directories are listed too, so a check against this list also notices a stray folder.
    QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir_.filePath(name));
        // QVERIFY returns only from this helper. The failure is recorded, but the calling test
        // runs on.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    EditorWatch platform;
    FixedClock clock;
    Regional regional{RegionalSettings{}};
    // Built from the three members above it, so it must stay declared after them. The window comes
    // later still and is destroyed first, which keeps the context alive for as long as the bar.
    AppContext ctx{platform, clock, regional};
    // Not a child of the window and never shown. It only supplies the current page to the context.
    QTabWidget tab;
    // Parent and owner of the memos and the bar, so the plain pointers below are not deleted by
    // hand.
    QWidget window;
    MemoEdit *persmemo;
    MemoEdit *busmemo;
    MemoEdit *jot;
    StatPanel *bar;
    // The bar's buttons, found by their names, and its find dialog once a Search made it.
    SpeedButton *closer;
    SpeedButton *searcher;
    SpeedButton *prints;
    SpeedButton *osky;
    SpeedButton *calcer;
    // Looked up afresh on each call. It is null until the first Search on a text page, so a test
    // must search first or check for null.
    FindDialog *dialog() const { return window.findChild<FindDialog *>(QStringLiteral("FindDialog1")); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

// The pages with a memo of their own, where Search opens the dialog and Print writes a file.
QStringList textPages()
{
    return {"Personal", "Business", "Jotter"};
}
// The remaining pages, where both buttons play their click and do no more.
QStringList otherPages()
{
    return {"Configure", "Conversions", "Help"};
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with the same name plus _data fills in its
// rows first. Each test builds its own fixture, so no files, sounds or beeps carry over from one
// to the next.
class StatPanelTest : public QObject {
    Q_OBJECT

private slots:
    void layoutState();
    void searchOpensDialogOnTextPages_data();
    void searchOpensDialogOnTextPages();
    void dialogLook();
    void threeStepsThroughAbcabc_data();
    void threeStepsThroughAbcabc();
    void unfoundSearchBeeps_data();
    void unfoundSearchBeeps();
    void findNextOnOtherPageDoesNothing();
    void dialogClosesWithTheMemoViewAndKeepsItsText();
    void printWritesThePageFile_data();
    void printWritesThePageFile();
    void printOnOtherPagesOnlyClicks_data();
    void printOnOtherPagesOnlyClicks();
    void printOnJotterWritesTheStoredJotterFile();
    void printKeepsAStoredFileThisRunNeverRead();
    void printThatCannotCreateStartsNoEditor();
    void printThatCannotCreateTellsWhereTheTextIsKept();
    void keyboardAndCalculator();
};

void StatPanelTest::layoutState()
{
    StatPanelFixture f;
    // The spacing is uneven and has to stay so: the left edges step by 93, 93, 94 and 94, and the
    // first button sits one pixel lower than the rest.
    const QList<QPair<SpeedButton *, QRect>> buttons = {{f.closer, {8, 6, 89, 28}},
                                                        {f.searcher, {101, 5, 89, 28}},
                                                        {f.prints, {194, 5, 89, 28}},
                                                        {f.osky, {288, 5, 89, 28}},
                                                        {f.calcer, {382, 5, 89, 28}}};
    for (const auto &[button, place] : buttons)
        QCOMPARE(button->geometry(), place);
    QCOMPARE(f.searcher->text(), QStringLiteral("&Search"));
    QCOMPARE(f.calcer->toolTip(), QStringLiteral("Window's\nCalculator"));
    QCOMPARE(f.bar->objectName(), QStringLiteral("statpanel"));
    QVERIFY(f.prints->font().bold());
    // The dialog is made by the first Search, not together with the bar.
    QVERIFY(!f.dialog());
}

void StatPanelTest::searchOpensDialogOnTextPages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("opens");
    for (const QString &page : textPages())
        QTest::newRow(qPrintable(page)) << page << true;
    for (const QString &page : otherPages())
        QTest::newRow(qPrintable(page)) << page << false;
}

void StatPanelTest::searchOpensDialogOnTextPages()
{
    QFETCH(QString, page);
    QFETCH(bool, opens);

    StatPanelFixture f;
    f.showPage(page);
    QTest::mouseClick(f.searcher, Qt::LeftButton);
    // The null check comes first because on the other pages no dialog exists at all.
    QCOMPARE(f.dialog() && f.dialog()->isVisible(), opens);
    // A second press brings the same dialog forward.
    QTest::mouseClick(f.searcher, Qt::LeftButton);
    QCOMPARE(f.window.findChildren<FindDialog *>().size(), opens ? 1 : 0);
    // Both presses sound, also on pages where no dialog opens.
    QCOMPARE(f.clicksPlayed(), 2);
}

void StatPanelTest::dialogLook()
{
    StatPanelFixture f;
    QTest::mouseClick(f.searcher, Qt::LeftButton);
    FindDialog *dialog = f.dialog();
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->objectName(), QStringLiteral("FindDialog1"));
    // These options are shown but cannot be changed: the search runs downwards and minds letter
    // case, as the unfound searches below confirm.
    QVERIFY(!dialog->findChild<QCheckBox *>(QStringLiteral("wholeWord"))->isEnabled());
    QVERIFY(!dialog->findChild<QCheckBox *>(QStringLiteral("matchCase"))->isEnabled());
    QVERIFY(!dialog->findChild<QRadioButton *>(QStringLiteral("up"))->isEnabled());
    QVERIFY(dialog->findChild<QRadioButton *>(QStringLiteral("down"))->isChecked());
    QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("findNext"))->isEnabled());
    dialog->findChild<QLineEdit *>(QStringLiteral("findText"))->setText(QStringLiteral("x"));
    // Setting the text from code is enough to enable the button; no key press is needed.
    QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("findNext"))->isEnabled());
}

void StatPanelTest::threeStepsThroughAbcabc_data()
{
    QTest::addColumn<QString>("page");
    for (const QString &page : textPages())
        QTest::newRow(qPrintable(page)) << page;
}

// Each search goes on from the end of the last match. In "abcabc" the presses select 0 to 3, then
// 3 to 6. The third finds no text after 6, beeps, and leaves the selection where it was instead of
// starting again at the top.
void StatPanelTest::threeStepsThroughAbcabc()
{
    QFETCH(QString, page);

    StatPanelFixture f;
    f.showPage(page);
    MemoEdit *memo = f.memoOf(page);
    memo->setMemoText(QStringLiteral("abcabc"));
    QList<QPair<int, int>> selections;
    for (int press = 0; press < 3; ++press) {
        f.search(QStringLiteral("abc"));
        selections.append({int(memo->selectionStart()), int(memo->selectionEnd())});
        // focusWidget is the window's own remembered focus, so it names the memo even while the
        // dialog is the active window.
        QCOMPARE(f.window.focusWidget(), memo);
        QCOMPARE(f.platform.beeps, press < 2 ? 0 : 1);
    }
    QCOMPARE(selections, (QList<QPair<int, int>>{{0, 3}, {3, 6}, {3, 6}}));
}

void StatPanelTest::unfoundSearchBeeps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("findText");
    // With the caret at 3 no text is left to search, although the word stands right before it.
    QTest::newRow("caret at the end") << "abc" << 3 << "abc";
    QTest::newRow("other letter case") << "abc" << 0 << "Abc";
    // Caret 5 is behind the x in the second line. The match at 0 lies before it, and the search
    // does not wrap round.
    QTest::newRow("earlier line only") << "abc\nxyz" << 5 << "abc";
}

void StatPanelTest::unfoundSearchBeeps()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, findText);

    StatPanelFixture f;
    f.persmemo->setMemoText(text);
    // Set after the text, because the position counts characters in it.
    f.persmemo->setCaretPosition(caret);
    f.search(findText);
    QCOMPARE(f.platform.beeps, 1);
    // A failed search moves neither caret nor selection, but the memo still gets the focus.
    QCOMPARE(f.persmemo->caretPosition(), caret);
    QVERIFY(!f.persmemo->hasSelection());
    QCOMPARE(f.window.focusWidget(), f.persmemo);
}

void StatPanelTest::findNextOnOtherPageDoesNothing()
{
    StatPanelFixture f;
    f.persmemo->setMemoText(QStringLiteral("abc"));
    // Brings the dialog up on Personal with a search that must fail. It accounts for the single
    // beep and leaves the focus in the memo.
    f.search(QStringLiteral("zzz"));
    QCOMPARE(f.platform.beeps, 1);
    f.showPage(QStringLiteral("Conversions"));
    f.dialog()->findChild<QLineEdit *>(QStringLiteral("findText"))->setFocus();
    // "abc" does stand in the personal memo, so finding nothing here is due to the page and not to
    // the text. The beep count staying at 1 shows that no search was even tried.
    f.dialog()->findChild<QLineEdit *>(QStringLiteral("findText"))->setText(QStringLiteral("abc"));
    QTest::mouseClick(f.dialog()->findChild<QPushButton *>(QStringLiteral("findNext")), Qt::LeftButton);
    QCOMPARE(f.platform.beeps, 1);
    QVERIFY(!f.persmemo->hasSelection());
    QCOMPARE(f.window.focusWidget(), f.persmemo);
    QVERIFY(f.platform.boxes.isEmpty());
}

void StatPanelTest::dialogClosesWithTheMemoViewAndKeepsItsText()
{
    StatPanelFixture f;
    f.search(QStringLiteral("abc"));
    f.bar->closeFindDialog();
    // The dialog is still found after closing: it is hidden, not deleted, and so its text survives
    // until the next Search.
    QVERIFY(f.dialog()->isHidden());
    QTest::mouseClick(f.searcher, Qt::LeftButton);
    QVERIFY(f.dialog()->isVisible());
    QCOMPARE(f.dialog()->findText(), QStringLiteral("abc"));
}

void StatPanelTest::printWritesThePageFile_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("Personal") << "Personal"
                              << "personal.txt";
    QTest::newRow("Business") << "Business"
                              << "business.txt";
    QTest::newRow("Jotter") << "Jotter"
                            << "jotter.txt";
}

void StatPanelTest::printWritesThePageFile()
{
    QFETCH(QString, page);
    QFETCH(QString, fileName);

    StatPanelFixture f;
    f.showPage(page);
    // The euro sign and the line breaks are there to test the conversion on the way to the file.
    f.memoOf(page)->setMemoText(page + QStringLiteral("\nsecond line \u20AC\n"));
    QTest::mouseClick(f.prints, Qt::LeftButton);

    // Each line feed becomes a carriage return and line feed, and the euro sign becomes the single
    // byte 0x80, as in Windows code page 1252.
    const QByteArray expected = page.toLatin1() + "\r\nsecond line \x80\r\n";
    // Exactly one entry, so no temporary or backup file is left beside it.
    QCOMPARE(f.files(), QStringList{fileName});
    QCOMPARE(f.file(fileName), expected);
    QCOMPARE(f.platform.started.size(), 1);
    QCOMPARE(f.platform.started.first().program, Platform::Program::TextEditor);
    QCOMPARE(f.platform.started.first().fileName, fileName);
    // The editor must find the finished file, so writing has to be complete before the program is
    // started.
    QCOMPARE(f.platform.seenByEditor, expected);
    QCOMPARE(f.clicksPlayed(), 1);
}

void StatPanelTest::printOnOtherPagesOnlyClicks_data()
{
    QTest::addColumn<QString>("page");
    for (const QString &page : otherPages())
        QTest::newRow(qPrintable(page)) << page;
}

void StatPanelTest::printOnOtherPagesOnlyClicks()
{
    QFETCH(QString, page);

    StatPanelFixture f;
    f.showPage(page);
    QTest::mouseClick(f.prints, Qt::LeftButton);
    QVERIFY(f.files().isEmpty());
    QVERIFY(f.platform.started.isEmpty());
    QCOMPARE(f.clicksPlayed(), 1);
}

void StatPanelTest::printOnJotterWritesTheStoredJotterFile()
{
    StatPanelFixture f;
    f.writeFile(QStringLiteral("Jotter.txt"), "old");
    // Marks the stored file as read in this run, which lets Print replace it. Without the mark the
    // file would be kept, as in the next test.
    f.ctx.ledger.markRead(StoreFile::Jotter);
    f.showPage(QStringLiteral("Jotter"));
    f.jot->setMemoText(QStringLiteral("new\n"));
    QTest::mouseClick(f.prints, Qt::LeftButton);
    // The existing spelling with a capital J is used again. On a file system that tells case
    // apart, a new jotter.txt would show up here as a second entry.
    QCOMPARE(f.files(), QStringList{"Jotter.txt"});
    QCOMPARE(f.file(QStringLiteral("Jotter.txt")), QByteArray("new\r\n"));
    QCOMPARE(f.platform.started.first().fileName, QStringLiteral("Jotter.txt"));
    QCOMPARE(f.platform.seenByEditor, QByteArray("new\r\n"));
}

void StatPanelTest::printKeepsAStoredFileThisRunNeverRead()
{
    StatPanelFixture f;
    f.writeFile(QStringLiteral("business.txt"), "stored diary\r\n");
    f.showPage(QStringLiteral("Business"));
    // Differs from the stored text, so an overwrite would show. No markRead comes before the
    // print: the file holds text this run has not seen, and Print must open it as it is.
    f.busmemo->setMemoText(QStringLiteral("busmemo\n"));
    QTest::mouseClick(f.prints, Qt::LeftButton);
    QCOMPARE(f.file(QStringLiteral("business.txt")), QByteArray("stored diary\r\n"));
    QCOMPARE(f.platform.started.size(), 1);
    QCOMPARE(f.platform.seenByEditor, QByteArray("stored diary\r\n"));
}

void StatPanelTest::printThatCannotCreateStartsNoEditor()
{
    StatPanelFixture f;
    // A directory in place of the file makes opening it for writing fail, whatever rights the test
    // runs with.
    QVERIFY(QDir().mkdir(QStringLiteral("personal.txt")));
    // Rules out the guard for unread files, so the failure comes from the write itself.
    f.ctx.ledger.markRead(StoreFile::Personal);
    QTest::mouseClick(f.prints, Qt::LeftButton);
    QCOMPARE(f.platform.boxes.size(), 1);
    QCOMPARE(f.platform.boxes.first().text, QStringLiteral("Cannot create file personal.txt."));
    QVERIFY(f.platform.started.isEmpty());
    QVERIFY(f.platform.messages.isEmpty()); // nothing changed in this run, so nothing to keep
}

// A text typed in this run that Print cannot write is kept as a copy, and the user is told where
// right after the error, not at some later write.
void StatPanelTest::printThatCannotCreateTellsWhereTheTextIsKept()
{
    StatPanelFixture f;
    QVERIFY(QDir().mkdir(QStringLiteral("personal.txt")));
    f.ctx.ledger.markRead(StoreFile::Personal);
    f.persmemo->setMemoText(QStringLiteral("typed today"));
    // The edit is entered in the journal by hand beside the memo text. The test above has no such
    // entry and gets no message.
    f.ctx.journal.recordEdit(StoreFile::Personal, 0, 0, QStringLiteral("typed today"));
    QTest::mouseClick(f.prints, Qt::LeftButton);

    QCOMPARE(f.platform.boxes.size(), 1);
    QCOMPARE(f.platform.messages.size(), 1);
    QVERIFY2(f.platform.messages.first().text.startsWith(QStringLiteral("personal.txt could not be written")),
             qPrintable(f.platform.messages.first().text));
    // The star stands for the changing part of the name. QDir::Files leaves out the directory that
    // blocks personal.txt.
    const QStringList copies = QDir().entryList({QStringLiteral("personal (not saved *).txt")}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    QCOMPARE(f.file(copies.first()), QByteArray("typed today"));
    QVERIFY(f.platform.started.isEmpty());
}

void StatPanelTest::keyboardAndCalculator()
{
    StatPanelFixture f;
    QTest::mouseClick(f.osky, Qt::LeftButton);
    QTest::mouseClick(f.calcer, Qt::LeftButton);
    QCOMPARE(f.platform.started.size(), 2);
    QCOMPARE(f.platform.started.at(0).program, Platform::Program::ScreenKeyboard);
    QCOMPARE(f.platform.started.at(1).program, Platform::Program::Calculator);
    // Unlike Search and Print, these two buttons make no click sound.
    QVERIFY(f.platform.played.isEmpty());
}

// Supplies main with a QApplication. The moc file is included after it because the test class is
// declared in this source file.
QTEST_MAIN(StatPanelTest)
#include "tst_stat_panel.moc"
