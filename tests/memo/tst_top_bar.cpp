// The top bar: adding phrases, picking phrases and times into the memo on show, removing phrases.

#include "memo/list_items.h"
#include "memo/memo_edit.h"
#include "memo/pick_list.h"
#include "memo/top_bar.h"
#include "memo_fixture.h"
#include "widgets/speed_button.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// A top bar over the two diaries, shown in a window so focus and popups behave as on screen.
class TopBarFixture : public MemoFixture {
public:
    // The context, the platform and the page switching come from MemoFixture. The base outlives
    // the window declared here, so the bar is destroyed before the context it was given.
    TopBarFixture()
    {
        persmemo = new MemoEdit(QStringLiteral("persmemo"), &window);
        busmemo = new MemoEdit(QStringLiteral("busmemo"), &window);
        persmemo->setMemoText(QString());
        busmemo->setMemoText(QString());
        bar = new TopBar(ctx, persmemo, busmemo, &window);
        // These object names must match the ones the bar uses, since findChild gives null for a
        // name it does not find.
        additems = bar->findChild<QLineEdit *>(QStringLiteral("additems"));
        adder = bar->findChild<SpeedButton *>(QStringLiteral("adder"));
        phrasecbo = bar->findChild<PickList *>(QStringLiteral("phrasecbo"));
        timescbo = bar->findChild<PickList *>(QStringLiteral("timescbo"));
        // The memos lie side by side below the bar, so mouse clicks on the bar's controls do not
        // land on them.
        persmemo->setGeometry(0, 50, 300, 200);
        busmemo->setGeometry(300, 50, 300, 200);
        window.resize(680, 300);
        window.show();
        // Focus and popups depend on the active window, so it is asked for here and not in each
        // test.
        window.activateWindow();
    }
    // Some tests end with the phrase list still open. It is closed here, while the window and the
    // list still exist.
    ~TopBarFixture() { phrasecbo->hidePopup(); }

    // Replaces the whole list without picking an item, so a test starts with no phrase current.
    void setPhrases(const QStringList &phrases) { replaceItems(phrasecbo, phrases); }
    // The text is set directly, replacing the placeholder or whatever else the entry held, and
    // then added by a real click on the button.
    void add(const QString &phrase)
    {
        additems->setText(phrase);
        QTest::mouseClick(adder, Qt::LeftButton);
    }
    // The list's own keys, as they reach it while it has the focus.
    static void press(QWidget *list, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key goes straight to the given widget: the combo box while the list is closed, its
        // view while the list is open.
        QTest::keyClick(list, key, modifiers);
    }

    // Owns the memos and the bar, so the pointers below need no deleting.
    QWidget window;
    MemoEdit *persmemo;
    MemoEdit *busmemo;
    TopBar *bar;
    // The bar's controls, found by their names.
    QLineEdit *additems;
    SpeedButton *adder;
    PickList *phrasecbo;
    PickList *timescbo;
};

} // namespace

// Each private slot is a test with a fixture of its own. The _data slots supply the rows for the
// slot of the same name.
class TopBarTest : public QObject {
    Q_OBJECT

private slots:
    void layoutState();
    void fieldKeepsItsTextWhenItemsAreReplaced();
    void addPhrase_data();
    void addPhrase();
    void entryTakesOnlyCodePageCharacters();
    void addingTheSameTextTwiceGivesTwoItems();
    void addingToAnEmptyListPicksNothing();
    void fullListRefusesAndKeepsTheEntry();
    void clickIntoEntryClearsOnlyThePlaceholder_data();
    void clickIntoEntryClearsOnlyThePlaceholder();
    void pickGoesToTheMemoOnShow_data();
    void pickGoesToTheMemoOnShow();
    void timePickOnEmptyMemo();
    void phrasePickAfterOpenLine();
    void arrowKeysOnClosedListInsertEachItem();
    void arrowKeysInOpenListInsertEachItem();
    void timeStepInOpenListHandsOnToTheMemo();
    void mouseInOpenListPicksItem();
    void typingInFieldPicksNothing();
    void typingInOpenListGoesToTheField();
    void deleteKey_data();
    void deleteKey();
};

void TopBarTest::layoutState()
{
    TopBarFixture f;
    TopBar *bar = f.bar;
    QCOMPARE(bar->objectName(), QStringLiteral("topmount"));
    QCOMPARE(f.additems->text(), QStringLiteral("Enter Regularly Used Text"));
    // The field shows its caption although no item is current: text and index are independent in
    // these lists.
    QCOMPARE(f.phrasecbo->currentText(), QStringLiteral("Text List"));
    QCOMPARE(f.timescbo->currentText(), QStringLiteral("Times"));
    QCOMPARE(f.phrasecbo->count(), 0);
    QCOMPARE(f.adder->text(), QStringLiteral("&Add"));
    QCOMPARE(f.phrasecbo->toolTip(), QStringLiteral("Click on Item\nto Add to Memo"));
    QCOMPARE(f.additems->geometry(), QRect(8, 6, 241, 31));
    QCOMPARE(f.timescbo->geometry(), QRect(539, 6, 132, 31));

    const QStringList times = items(f.timescbo);
    // Quarter hours from 06.00 to 23.45 make 18 times 4, or 72 items at 0 to 71, and Midnight is
    // the 73rd.
    QCOMPARE(times.size(), 73);
    QCOMPARE(times.first(), QStringLiteral("06.00"));
    QCOMPARE(times.at(1), QStringLiteral("06.15"));
    QCOMPARE(times.at(71), QStringLiteral("23.45"));
    QCOMPARE(times.last(), QStringLiteral("Midnight"));
    QCOMPARE(f.timescbo->currentIndex(), -1);
}

void TopBarTest::fieldKeepsItsTextWhenItemsAreReplaced()
{
    TopBarFixture f;
    // The spy is attached before the items change, so a pick made by the replacement itself would
    // be counted.
    QSignalSpy picks(f.timescbo, &PickList::picked);
    replaceItems(f.timescbo, {QStringLiteral("07.00"), QStringLiteral("08.00")});
    QCOMPARE(f.timescbo->currentText(), QStringLiteral("Times"));
    QCOMPARE(f.timescbo->currentIndex(), -1);
    QCOMPARE(items(f.timescbo), QStringList({"07.00", "08.00"}));
    QCOMPARE(picks.count(), 0);
}

// An entry is refused when it is exactly the placeholder, empty, a single space, or begins with a
// control character. Spaces are not trimmed, so two spaces or a space before text make a valid
// phrase.
void TopBarTest::addPhrase_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("added");

    QTest::newRow("placeholder") << "Enter Regularly Used Text" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("one space") << " " << false;
    QTest::newRow("two spaces") << "  " << true;
    QTest::newRow("space then text") << " a" << true;
    // The hex escape ends before the h, which is no hex digit, so the entry is code 1 followed by
    // "hello".
    QTest::newRow("control character first") << "\x01hello" << false;
    QTest::newRow("tab first") << "\tx" << false;
    // The comparison with the placeholder is exact, so another letter case or a trailing space
    // makes it an ordinary phrase.
    QTest::newRow("placeholder in other case") << "enter regularly used text" << true;
    QTest::newRow("placeholder and a space") << "Enter Regularly Used Text " << true;
    // A first character above 127 must not be taken for a control character.
    QTest::newRow("high code first") << "\u00E9t\u00E9" << true;
    QTest::newRow("plain text") << "Dentist" << true;
}

void TopBarTest::addPhrase()
{
    QFETCH(QString, entry);
    QFETCH(bool, added);

    TopBarFixture f;
    f.add(entry);
    QCOMPARE(items(f.phrasecbo), added ? QStringList{entry} : QStringList{});
    // The entry is cleared and the click played whether or not the phrase was added, and a refusal
    // shows no message. Only a full list acts differently.
    QCOMPARE(f.additems->text(), QString());
    QCOMPARE(f.clicksPlayed(), 1);
    QVERIFY(f.platform.boxes.isEmpty());
}

void TopBarTest::entryTakesOnlyCodePageCharacters()
{
    TopBarFixture f;
    // Removes the placeholder, which would otherwise stand before the typed text.
    f.additems->clear();
    // The text is sent as one key event, because setText would bypass the handling of typed input.
    // The accented e is in the code page and stays; U+0151 is not and becomes a question mark.
    QTest::sendKeyEvent(QTest::Click, f.additems, Qt::Key_unknown, QStringLiteral("caf\u00e9 \u0151"), Qt::NoModifier);
    QTest::mouseClick(f.adder, Qt::LeftButton);
    QCOMPARE(items(f.phrasecbo), QStringList{QStringLiteral("caf\u00e9 ?")});
}

void TopBarTest::addingTheSameTextTwiceGivesTwoItems()
{
    TopBarFixture f;
    f.add(QStringLiteral("Dentist"));
    f.add(QStringLiteral("Gym"));
    f.add(QStringLiteral("Dentist"));
    // Duplicates are kept, and the items stand in the order they were added, not sorted.
    QCOMPARE(items(f.phrasecbo), QStringList({"Dentist", "Gym", "Dentist"}));
}

void TopBarTest::addingToAnEmptyListPicksNothing()
{
    TopBarFixture f;
    f.add(QStringLiteral("Dentist"));
    // A plain QComboBox makes the first item put into an empty list current. Here that would count
    // as a pick and write the phrase into the memo, so the index must stay at -1.
    QCOMPARE(f.phrasecbo->currentIndex(), -1);
    QCOMPARE(f.phrasecbo->currentText(), QStringLiteral("Text List"));
    QCOMPARE(f.persmemo->memoText(), QString());
}

void TopBarTest::fullListRefusesAndKeepsTheEntry()
{
    TopBarFixture f;
    f.setPhrases({QStringLiteral("one")});
    // Set after the phrases: the list holds one item and the limit is one, so the next insertion
    // has no room.
    f.phrasecbo->setMaxCount(1);
    f.add(QStringLiteral("two"));
    QCOMPARE(f.platform.boxes.size(), 1);
    QCOMPARE(f.platform.boxes.first().text, QStringLiteral("Unable to insert a line."));
    QCOMPARE(items(f.phrasecbo), QStringList{"one"});
    // Unlike a refused entry, the text stays in the field, so the user does not have to type it
    // again.
    QCOMPARE(f.additems->text(), QStringLiteral("two"));
}

void TopBarTest::clickIntoEntryClearsOnlyThePlaceholder_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("placeholder") << "Enter Regularly Used Text"
                                 << "";
    // One extra space makes it the user's own text, which a click must not wipe out.
    QTest::newRow("placeholder with a space") << "Enter Regularly Used Text "
                                              << "Enter Regularly Used Text ";
    QTest::newRow("typed text") << "Gym"
                                << "Gym";
}

void TopBarTest::clickIntoEntryClearsOnlyThePlaceholder()
{
    QFETCH(QString, before);
    QFETCH(QString, after);

    TopBarFixture f;
    f.additems->setText(before);
    // A real click is needed, since the placeholder is cleared by the mouse press and not by
    // setting text.
    QTest::mouseClick(f.additems, Qt::LeftButton);
    QCOMPARE(f.additems->text(), after);
}

void TopBarTest::pickGoesToTheMemoOnShow_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("timesList");
    QTest::addColumn<QString>("personal");
    QTest::addColumn<QString>("business");

    // Both lists are tried on all six pages, which gives 12 rows. Only Personal and Business
    // receive the line; on the other four both memos stay empty.
    for (bool times : {false, true}) {
        const char *list = times ? "times" : "phrase";
        const QString line = times ? QStringLiteral("06.00\n") : QStringLiteral("Dentist\n");
        QTest::addRow("%s on Personal", list) << "Personal" << times << line << "";
        QTest::addRow("%s on Business", list) << "Business" << times << "" << line;
        for (const char *page : {"Configure", "Conversions", "Jotter", "Help"})
            QTest::addRow("%s on %s", list, page) << page << times << ""
                                                  << "";
    }
}

void TopBarTest::pickGoesToTheMemoOnShow()
{
    QFETCH(QString, page);
    QFETCH(bool, timesList);
    QFETCH(QString, personal);
    QFETCH(QString, business);

    TopBarFixture f;
    f.setPhrases({QStringLiteral("Dentist")});
    f.showPage(page);
    // With no item current, one Down on the closed list picks the first, "06.00" or "Dentist".
    f.press(timesList ? f.timescbo : f.phrasecbo, Qt::Key_Down);
    QCOMPARE(f.persmemo->memoText(), personal);
    QCOMPARE(f.busmemo->memoText(), business);
    // The pick sounds even on pages where no memo takes the text.
    QCOMPARE(f.clicksPlayed(), 1);
}

void TopBarTest::timePickOnEmptyMemo()
{
    TopBarFixture f;
    f.showPage(QStringLiteral("Personal"));
    // The list has the focus first, so finding it in the memo afterwards proves that the pick
    // moved it.
    f.timescbo->setFocus();
    f.press(f.timescbo, Qt::Key_Down);
    QCOMPARE(f.persmemo->memoText(), QStringLiteral("06.00\n"));
    // Five characters and the line break put the caret at 6, the start of the next line.
    QCOMPARE(f.persmemo->caretPosition(), 6);
    QCOMPARE(f.window.focusWidget(), f.persmemo);
    QCOMPARE(f.timescbo->currentText(), QStringLiteral("06.00"));
}

void TopBarTest::phrasePickAfterOpenLine()
{
    TopBarFixture f;
    f.setPhrases({QStringLiteral("Dentist at ten")});
    // The last line has no line break yet. The phrase must not run on from "abc", so a break goes
    // in before it and none after it, while an empty memo gets the break after the phrase.
    f.persmemo->setMemoText(QStringLiteral("abc"));
    f.showPage(QStringLiteral("Personal"));
    f.phrasecbo->setFocus();
    f.press(f.phrasecbo, Qt::Key_Down);
    QCOMPARE(f.persmemo->memoText(), QStringLiteral("abc\nDentist at ten"));
    // 3 for "abc", 1 for the break and 14 for the phrase make 18, the end of the text.
    QCOMPARE(f.persmemo->caretPosition(), 18);
    // A phrase leaves the focus in the list, so that several can be picked in a row. A time hands
    // it to the memo.
    QCOMPARE(f.window.focusWidget(), f.phrasecbo);
}

void TopBarTest::arrowKeysOnClosedListInsertEachItem()
{
    TopBarFixture f;
    f.setPhrases({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    f.showPage(QStringLiteral("Business"));
    // From no item, Down gives a, b and c in turn, and Up goes back to b. Four of the five keys
    // change the item, which gives four lines and four clicks.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
        f.press(f.phrasecbo, key);
    // The fourth Down finds no item below the last one and changes nothing.
    QCOMPARE(f.busmemo->memoText(), QStringLiteral("a\nb\nc\nb\n"));
    QCOMPARE(f.phrasecbo->currentText(), QStringLiteral("b"));
    QCOMPARE(f.clicksPlayed(), 4);
}

void TopBarTest::arrowKeysInOpenListInsertEachItem()
{
    TopBarFixture f;
    f.setPhrases({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    f.showPage(QStringLiteral("Personal"));
    PickList *phrases = f.phrasecbo;
    phrases->showPopup();
    // The popup may appear with a delay, so the check is repeated until it is visible or time runs
    // out.
    QTRY_VERIFY(phrases->view()->isVisible());
    QWidget *list = phrases->view();
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
        f.press(list, key);
        // The field must follow the highlighted row at each step, not only once the list is
        // closed.
        QCOMPARE(phrases->currentText(), phrases->itemText(phrases->view()->currentIndex().row()));
    }
    QCOMPARE(f.persmemo->memoText(), QStringLiteral("a\nb\nc\nb\n"));
    // Closing the list on the item already picked inserts nothing more.
    f.press(list, Qt::Key_Return);
    QTRY_VERIFY(!phrases->view()->isVisible());
    QCOMPARE(f.persmemo->memoText(), QStringLiteral("a\nb\nc\nb\n"));
    // Return adds no fifth click, because the item was already picked by the arrow key.
    QCOMPARE(f.clicksPlayed(), 4);
}

// The memo takes the focus with the time, so the list closes and what is typed next goes to the memo.
void TopBarTest::timeStepInOpenListHandsOnToTheMemo()
{
    TopBarFixture f;
    f.showPage(QStringLiteral("Personal"));
    PickList *times = f.timescbo;
    // Puts the window's focus in the list, so that its later place in the memo comes from the
    // pick.
    times->setFocus();
    times->showPopup();
    QTRY_VERIFY(times->view()->isVisible());
    f.press(times->view(), Qt::Key_Down);
    QTRY_VERIFY(!times->view()->isVisible());
    // The window's own focus, which it has again once the closed list hands the keyboard back.
    QCOMPARE(f.window.focusWidget(), f.persmemo);
    // Typed into whatever has the focus, as a user would. The pick left the caret at 6, so "Walk"
    // starts on the line below the time.
    QTest::keyClicks(f.window.focusWidget(), QStringLiteral("Walk"));
    QCOMPARE(f.persmemo->memoText(), QStringLiteral("06.00\nWalk"));
    QCOMPARE(f.clicksPlayed(), 1);
}

void TopBarTest::mouseInOpenListPicksItem()
{
    TopBarFixture f;
    f.setPhrases({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    f.showPage(QStringLiteral("Personal"));
    PickList *phrases = f.phrasecbo;
    phrases->showPopup();
    QTRY_VERIFY(phrases->view()->isVisible());
    QAbstractItemView *view = phrases->view();
    // Row 2 is "c". visualRect is in viewport coordinates, so the click has to be sent to the
    // viewport and not to the view.
    const QRect row = view->visualRect(view->model()->index(2, 0));
    QCOMPARE(row.height(), 23);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
    QTRY_VERIFY(!view->isVisible());
    // Only the clicked item is inserted; the rows above it leave no trace in the memo.
    QCOMPARE(f.persmemo->memoText(), QStringLiteral("c\n"));
    QCOMPARE(phrases->currentText(), QStringLiteral("c"));
}

void TopBarTest::typingInFieldPicksNothing()
{
    TopBarFixture f;
    f.setPhrases({QStringLiteral("Gym")});
    f.showPage(QStringLiteral("Personal"));
    PickList *times = f.timescbo;
    times->setFocus();
    // Takes out the caption, so the field then holds exactly "07.00", the text of an existing
    // item.
    times->lineEdit()->clear();
    QTest::keyClicks(times, QStringLiteral("07.00"));
    // In a plain editable QComboBox, Return can select a matching item or add the text as a new
    // one. Here the count stays at 73 and the index at -1.
    f.press(times, Qt::Key_Return);
    f.phrasecbo->setFocus();
    QTest::keyClicks(f.phrasecbo, QStringLiteral("Gym"));
    f.press(f.phrasecbo, Qt::Key_Return);
    // Leaving the field must not pick an item either, so the focus moves on before the checks.
    f.persmemo->setFocus();

    QCOMPARE(f.persmemo->memoText(), QString());
    QCOMPARE(times->count(), 73);
    QCOMPARE(times->currentIndex(), -1);
    QCOMPARE(items(f.phrasecbo), QStringList{"Gym"});
    QCOMPARE(f.clicksPlayed(), 0);
}

// Typed into the open list, letters go to the field as with the list closed: they pick no item that
// they begin.
void TopBarTest::typingInOpenListGoesToTheField()
{
    TopBarFixture f;
    f.setPhrases({QStringLiteral("Gym"), QStringLiteral("Golf")});
    f.showPage(QStringLiteral("Personal"));
    PickList *phrases = f.phrasecbo;
    phrases->setFocus();
    phrases->showPopup();
    QTRY_VERIFY(phrases->view()->isVisible());
    phrases->lineEdit()->clear();
    // An item view by itself looks up typed letters, and "Go" would jump to Golf. The keys must
    // reach the field instead, the space and Backspace included, which leaves "Go ".
    QTest::keyClicks(phrases->view(), QStringLiteral("Go x"));
    f.press(phrases->view(), Qt::Key_Backspace);

    QVERIFY(phrases->view()->isVisible());
    QCOMPARE(phrases->lineEdit()->text(), QStringLiteral("Go "));
    QCOMPARE(phrases->currentIndex(), -1);
    QCOMPARE(f.persmemo->memoText(), QString());
    QCOMPARE(f.clicksPlayed(), 0);
}

void TopBarTest::deleteKey_data()
{
    QTest::addColumn<bool>("open");
    // The number of Down presses before Delete, not an index: 2 means "beta", and 0 leaves no item
    // current.
    QTest::addColumn<int>("picked");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("field");

    // A typed variable, because the stream operator needs exactly the type of the column and a
    // bare Qt::NoModifier is an enum value.
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // Delete does two things here: it removes "beta" from the list, then takes the b from the
    // field, which still shows that text.
    QTest::newRow("middle item") << false << 2 << none << QStringList{"alpha", "gamma"} << "eta";
    QTest::newRow("first item") << false << 1 << none << QStringList{"beta", "gamma"} << "lpha";
    // Shift+Delete is Cut in the field, with nothing selected there to cut.
    QTest::newRow("with shift held") << false << 3 << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                     << QStringList{"alpha", "beta"} << "gamma";
    // With no item current the list stays whole, and only the caption loses its first letter.
    QTest::newRow("none selected") << false << 0 << none << QStringList{"alpha", "beta", "gamma"} << "ext List";
    QTest::newRow("middle item, list open") << true << 2 << none << QStringList{"alpha", "gamma"} << "eta";
    QTest::newRow("none selected, list open")
        << true << 0 << none << QStringList{"alpha", "beta", "gamma"} << "ext List";
}

void TopBarTest::deleteKey()
{
    QFETCH(bool, open);
    QFETCH(int, picked);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, left);
    QFETCH(QString, field);

    TopBarFixture f;
    f.setPhrases({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")});
    // This page has no diary on show, so the picks write no text and only play their clicks.
    f.showPage(QStringLiteral("Configure"));
    PickList *phrases = f.phrasecbo;
    phrases->setFocus();
    if (open) {
        phrases->showPopup();
        QTRY_VERIFY(phrases->view()->isVisible());
    }
    // The two pointer types do not convert to each other, so one is cast to their common base. An
    // open list gets its keys through the view.
    QWidget *keys = open ? static_cast<QWidget *>(phrases->view()) : phrases;
    for (int i = 0; i < picked; ++i)
        f.press(keys, Qt::Key_Down);
    // The caret goes to the front so that Delete has a character behind it to take. At the end of
    // the text the key would change nothing in the field.
    phrases->lineEdit()->setCursorPosition(0);
    f.press(keys, Qt::Key_Delete, modifiers);

    QCOMPARE(items(phrases), left);
    // After a removal no neighbouring item becomes current, so pressing Delete again would not
    // remove a second one.
    QCOMPARE(phrases->currentIndex(), -1);
    // The key went on to the field and took the character behind the caret.
    QCOMPARE(phrases->currentText(), field);
    // One click for each Down press; Delete itself makes no sound.
    QCOMPARE(f.clicksPlayed(), picked);
}

QTEST_MAIN(TopBarTest)
#include "tst_top_bar.moc"
