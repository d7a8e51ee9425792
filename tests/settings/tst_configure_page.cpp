/*
 * Drives the Configure page as a user would, with mouse clicks, keys, list picks and pastes, and
 * checks both what the page shows and what it announces. The helpers at the top reach into the
 * widgets to carry out one user action each. Cases with a _data partner run once per row, and each
 * run builds its own PageFixture, so no page state passes from one to the next. The application's
 * palette and clipboard are shared by all of them.
 */
#include "page_fixture.h"
#include "settings/typed_limit_edit.h"
#include "widgets/adjustor.h"
#include "widgets/colour_combo_box.h"
#include "widgets/shape_control.h"

#include "memo/memo_edit.h"
#include "settings/reminder_calendar.h"
#include <QAbstractItemView>
#include <QApplication>

#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QValidator>

namespace {

// Resolves expected colours with the palette in force at the time of the call, so the comparisons
// do not depend on the desktop's scheme.
QColor inScheme(ColourValue value)
{
    return resolveColour(value, QApplication::palette());
}

// A pick from the open list: its entry highlighted, then Enter.
void pickColour(ColourComboBox *list, int index)
{
    // The list must be on screen before it gets the key. Setting the current index only highlights
    // the entry; Return makes the choice and closes the list. A failed check here returns to the
    // caller, which carries on.
    list->showPopup();
    QAbstractItemView *view = list->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    view->setCurrentIndex(view->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(!view->isVisible());
}

// The 15th always lies in the month on show, and only once.
void clickFifteenth(QCalendarWidget *calendar)
{
    // This is the name Qt gives the table inside QCalendarWidget; the year button and year box are
    // found in the same way further down.
    auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    QAbstractItemModel *model = view->model();
    // Row 0 holds the weekday names and column 0 the week numbers. Both are left out, because in
    // April a week number can itself read 15.
    for (int row = 1; row < model->rowCount(); ++row)
        for (int column = 1; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(row, column);
            if (cell.data().toString() != QLatin1String("15")) continue;
            // An item view takes its mouse events through the viewport, and visualRect() is in the
            // viewport's coordinates.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
            return;
        }
    QFAIL("no 15th on show");
}

// The order is fine up, fine down, coarse up, coarse down, and the expected lists have to follow
// it.
QList<bool> arrowsEnabled(Adjustor *adjustor)
{
    QList<bool> enabled;
    for (const char *name : {"fineUp", "fineDown", "coarseUp", "coarseDown"})
        enabled << adjustor->findChild<QToolButton *>(QLatin1String(name))->isEnabled();
    return enabled;
}

QLineEdit *numberBox(Adjustor *adjustor)
{
    return adjustor->findChild<QLineEdit *>(QStringLiteral("number"));
}

// Every character outside Latin-1 becomes "?", as the window's code-page validator mends them.
class MendingValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites the input in place and accepts it, so the field takes the mended text. Each
    // character is replaced by exactly one, so the length and the cursor position stay right.
    State validate(QString &input, int &) const override
    {
        for (QChar &c : input)
            if (c.unicode() > 0xFF) c = QLatin1Char('?');
        return Acceptable;
    }
};

// Typed key by key; characters without a key of their own come as the key's text.
void type(QWidget *field, const QString &text)
{
    for (QChar c : text) {
        // A "\b" in a test's text stands for the Backspace key, so a row can mix deleting and
        // typing, as "\bB" does.
        if (c == QLatin1Char('\b'))
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void pasteFromContextMenu(QLineEdit *field)
{
    // The request is sent as if from the keyboard. The field has to open its menu without
    // blocking, as a child of its own, so that the menu can be found once sendEvent() returns.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &request);
    auto *menu = field->findChild<QMenu *>();
    QVERIFY(menu);
    QAction *paste = nullptr;
    // Only the start is compared, because the action's text may go on with its shortcut after a
    // tab.
    for (QAction *action : menu->actions())
        if (action->text().startsWith(QLatin1String("&Paste"))) paste = action;
    QVERIFY(paste);
    paste->trigger();
    menu->close();
}

} // namespace

class ConfigurePageTest : public QObject {
    Q_OBJECT
private slots:
    void pickAppliesToTheChosenTarget_data();
    void pickAppliesToTheChosenTarget();
    void previewFollowsTheUsersScheme();
    void typedSizeIsAnnounced_data();
    void typedSizeIsAnnounced();
    void sizeArrows_data();
    void sizeArrows();
    void downStepFromElevenReachesTheMinimum();
    void calendarClickPutsTheShortDateIntoTheDateBox_data();
    void calendarClickPutsTheShortDateIntoTheDateBox();
    void calendarGoesNoFurtherThanTheFirstYear();
    void dateBoxTakesNoTyping();
    void reminderTakesAtMost46TypedCharacters_data();
    void reminderTakesAtMost46TypedCharacters();
    void clickClearsOnlyThePlaceholder_data();
    void clickClearsOnlyThePlaceholder();
    void clearReminderEmptiesMessageAndDate();
    void settingsHolderIsNeverShown();
};

void ConfigurePageTest::pickAppliesToTheChosenTarget_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QList<ColourValue>>("backgrounds");
    QTest::addColumn<QList<ColourValue>>("textColours");
    QTest::addColumn<ColourValue>("fill");
    QTest::addColumn<ColourValue>("caption");

    // Plain values carry red in the lowest byte: 255 is red, and 8388608, or 0x800000, is navy.
    // Negative values name system colours, 0x80000000 plus an index: windowText is index 8 and
    // -2147483633, BtnFace, is index 15.
    const ColourValue white = 16777215;
    const ColourValue windowText = -2147483640;
    // An empty target means that neither button is clicked; the pick is then announced to nobody
    // and the preview keeps its white fill and window text caption.
    QTest::newRow("neither: nothing changes")
        << "" << 9 << QList<ColourValue>{} << QList<ColourValue>{} << white << windowText;
    QTest::newRow("BackGround, Red") << "Backcolor" << 9 << QList<ColourValue>{255} << QList<ColourValue>{} << 255
                                     << windowText;
    QTest::newRow("BackGround, BtnFace") << "Backcolor" << 31 << QList<ColourValue>{-2147483633} << QList<ColourValue>{}
                                         << -2147483633 << windowText;
    QTest::newRow("TextColour, Navy") << "fontcolor" << 4 << QList<ColourValue>{} << QList<ColourValue>{8388608}
                                      << white << 8388608;
}

void ConfigurePageTest::pickAppliesToTheChosenTarget()
{
    QFETCH(QString, target);
    QFETCH(int, entry);
    QFETCH(QList<ColourValue>, backgrounds);
    QFETCH(QList<ColourValue>, textColours);
    QFETCH(ColourValue, fill);
    QFETCH(ColourValue, caption);
    PageFixture f;
    ConfigurePage *page = f.page;
    // A widget gets the focus only in an active window, and the focus is checked at the end.
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    if (!target.isEmpty()) QTest::mouseClick(page->findChild<QRadioButton *>(target), Qt::LeftButton);

    pickColour(f.colours, entry);

    // Both lists are compared in each row, so a pick that also reached the other target would be
    // caught.
    QCOMPARE(f.backgrounds(), backgrounds);
    QCOMPARE(f.textColours(), textColours);
    QCOMPARE(f.showme->brushColor(), inScheme(fill));
    QCOMPARE(f.showme->captionColor(), inScheme(caption));
    // The focus goes to the BackGround button without selecting it.
    QVERIFY(QTest::qWaitFor([&f] { return f.Backcolor->hasFocus(); }));
    // Checked only if the test itself clicked it: after a pick for the text colour, or for
    // neither, the button has the focus but stays unselected.
    QCOMPARE(f.Backcolor->isChecked(), target == QLatin1String("Backcolor"));
}

void ConfigurePageTest::previewFollowsTheUsersScheme()
{
    PageFixture f;
    // Both are system colours, so they have to follow the palette. The page is told nothing more
    // after this, and the change of palette alone must reach the preview.
    f.page->showAppearance(-2147483633, -2147483640); // BtnFace, WindowText
    const QPalette original = QApplication::palette();
    QPalette scheme = original;
    scheme.setColor(QPalette::Button, QColor(10, 120, 30));
    scheme.setColor(QPalette::Text, QColor(200, 0, 90));
    QApplication::setPalette(scheme);
    // The colours are read while the test palette is in force and compared after the old one is
    // back. A failed QCOMPARE returns at once, and would otherwise leave the test palette to the
    // cases that follow.
    const QColor fill = f.showme->brushColor();
    const QColor caption = f.showme->captionColor();
    QApplication::setPalette(original);

    QCOMPARE(fill, QColor(10, 120, 30));
    QCOMPARE(caption, QColor(200, 0, 90));
}

void ConfigurePageTest::typedSizeIsAnnounced_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("shown");

    // The first key makes "5", which is below the minimum of 10 and is not announced. The second
    // makes 50, which is brought down to 40 and announced once.
    QTest::newRow("50 becomes 40") << "50" << QList<int>{40} << 40 << "40";
    // The box keeps the "5" while the position stays at 10, so what is shown and what is in force
    // can differ.
    QTest::newRow("5 is ignored") << "5" << QList<int>{} << 10 << "5";
    QTest::newRow("25") << "25" << QList<int>{25} << 25 << "25";
    // The "1" is ignored, and "10" is announced although the position is already 10.
    QTest::newRow("the same size again") << "10" << QList<int>{10} << 10 << "10";
}

void ConfigurePageTest::typedSizeIsAnnounced()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, sizes);
    QFETCH(int, position);
    QFETCH(QString, shown);
    PageFixture f;
    QLineEdit *number = numberBox(f.udder);
    QCOMPARE(f.udder->position(), 10);
    QCOMPARE(number->text(), QString("10"));
    // Emptying the box must not announce a size either, since the expected lists hold no entry for
    // it.
    number->clear();

    QTest::keyClicks(number, typed);

    QCOMPARE(f.sizes(), sizes);
    QCOMPARE(f.udder->position(), position);
    QCOMPARE(number->text(), shown);
}

void ConfigurePageTest::sizeArrows_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QList<bool>>("enabled"); // fine up, fine down, coarse up, coarse down

    // At either end both arrows that would leave the range are disabled, the coarse one as well as
    // the fine one.
    QTest::newRow("10") << 10 << QList<bool>{true, false, true, false};
    QTest::newRow("11") << 11 << QList<bool>{true, true, true, true};
    QTest::newRow("40") << 40 << QList<bool>{false, true, false, true};
}

void ConfigurePageTest::sizeArrows()
{
    QFETCH(int, position);
    QFETCH(QList<bool>, enabled);
    PageFixture f;
    f.udder->setPosition(position);
    QCOMPARE(arrowsEnabled(f.udder), enabled);
}

void ConfigurePageTest::downStepFromElevenReachesTheMinimum()
{
    PageFixture f;
    f.udder->setPosition(11);
    // Drops anything announced by setPosition(), so that only the click is counted.
    f.sizeSpy.clear();

    // From 11 only one step is left to the minimum, and the coarse arrow must stop at 10 and not
    // go past it or do nothing.
    QTest::mouseClick(f.udder->findChild<QToolButton *>(QStringLiteral("coarseDown")), Qt::LeftButton);

    QCOMPARE(f.sizes(), QList<int>{10});
    QCOMPARE(arrowsEnabled(f.udder), (QList<bool>{true, false, true, false}));
}

void ConfigurePageTest::calendarClickPutsTheShortDateIntoTheDateBox_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");

    // Day and month keep the leading zeros the picture asks for, so January comes out as "01".
    QTest::newRow("dd/MM/yyyy") << "dd/MM/yyyy"
                                << "/"
                                << "15/01/2011";
    // The separator replaces the slashes of the picture, and the year is written with four digits
    // although the picture has "yy".
    QTest::newRow("M/d/yy with -") << "M/d/yy"
                                   << "-"
                                   << "1-15-2011";
}

void ConfigurePageTest::calendarClickPutsTheShortDateIntoTheDateBox()
{
    QFETCH(QString, picture);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    RegionalSettings region;
    region.shortDatePicture = picture;
    region.dateSeparator = separator;
    PageFixture f(region);
    // Puts January 2011 on show, so the 15th clicked is the 15th of that month. The 3rd is chosen
    // to make the click a real change of date.
    f.zorrel->setSelectedDate(QDate(2011, 1, 3));

    clickFifteenth(f.zorrel->calendar());

    QCOMPARE(f.datehold->text(), text);
    QCOMPARE(f.platform.played, QList<QByteArray>{f.ctx.sounds.image(Sound::Click)});
    // Without this the comparison above would also hold if the click sound were missing and both
    // images were empty. The list is known to have one entry by now, so first() is valid.
    QVERIFY(!f.platform.played.first().isEmpty());
}

// Year 0 typed into the calendar's own year box: the day clicked after it is still one the diary can hold.
void ConfigurePageTest::calendarGoesNoFurtherThanTheFirstYear()
{
    PageFixture f;
    QCalendarWidget *calendar = f.zorrel->calendar();
    QTest::mouseClick(calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_yearbutton")), Qt::LeftButton);
    auto *year = calendar->findChild<QSpinBox *>(QStringLiteral("qt_calendar_yearedit"));
    QVERIFY(year->isVisible());
    // Selected first, so the typed 0 replaces the year instead of being added to it.
    year->selectAll();
    QTest::keyClicks(year, QStringLiteral("0"));
    QTest::keyClick(year, Qt::Key_Return);

    clickFifteenth(calendar);

    QCOMPARE(f.platform.boxes.size(), 0);
    // QDate has no year 0, so the calendar must have settled on year 1 or later. The date box has
    // to be filled and no message box shown, so the click worked as usual.
    QVERIFY(calendar->selectedDate().year() >= 1);
    QVERIFY(!f.datehold->text().isEmpty());
}

void ConfigurePageTest::dateBoxTakesNoTyping()
{
    PageFixture f;
    f.datehold->setText(QStringLiteral("05/03/2010"));
    // keyClicks() sends "\b" as the Backspace key, so deleting is tried as well as typing; the
    // date set by setText() must survive both.
    QTest::keyClicks(f.datehold, QStringLiteral("\b\b12"));
    QCOMPARE(f.datehold->text(), QString("05/03/2010"));
}

void ConfigurePageTest::reminderTakesAtMost46TypedCharacters_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("cursor"); // -1: at the end
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("byMenu"); // the paste through the context menu, else Ctrl+V
    QTest::addColumn<bool>("mended"); // with a validator that mends characters, as the window adds
    QTest::addColumn<QString>("text");

    const QString a45(45, QLatin1Char('a'));
    const QString l60(60, QLatin1Char('L'));
    const QString p50(50, QLatin1Char('P'));
    const QString omega50(50, QChar(0x3C9));
    QTest::newRow("typing stops at 46") << "" << -1 << QString(50, 'A') << "" << false << false << QString(46, 'A');
    // The limit is on typing and pasting, not on setText(): a stored message of 60 characters is
    // shown uncut.
    QTest::newRow("a longer stored message is kept whole") << l60 << -1 << ""
                                                           << "" << false << false << l60;
    QTest::newRow("a longer stored message takes no more") << l60 << -1 << "B"
                                                           << "" << false << false << l60;
    // Deleting one of 60 leaves 59, still above 46, so the B is refused and the message can only
    // shrink.
    QTest::newRow("what is deleted cannot be typed back") << l60 << -1 << "\bB"
                                                          << "" << false << false << QString(59, 'L');
    // 45 characters leave room for one: X goes in at position 10, Y and Z are refused, and nothing
    // falls off the end.
    QTest::newRow("inserting inside keeps what fits")
        << a45 << 10 << "XYZ"
        << "" << false << false << QString(10, 'a') + "X" + QString(35, 'a');
    // 5 characters are there, so 41 of the 50 pasted fit and the rest are dropped.
    QTest::newRow("a paste keeps what fits")
        << "Hello" << -1 << "" << p50 << false << false << "Hello" + QString(41, 'P');
    QTest::newRow("a paste from the menu keeps what fits")
        << "Hello" << -1 << "" << p50 << true << false << "Hello" + QString(41, 'P');
    // Mending must not let the text past the limit: 50 characters above 0xFF are typed, and 46
    // question marks remain.
    QTest::newRow("mended typing stops at 46") << "" << -1 << omega50 << "" << false << true << QString(46, '?');
    QTest::newRow("a mended paste keeps what fits")
        << "Hello" << -1 << "" << omega50 << false << true << "Hello" + QString(41, '?');
    QTest::newRow("a mended paste from the menu keeps what fits")
        << "Hello" << -1 << "" << omega50 << true << true << "Hello" + QString(41, '?');
}

void ConfigurePageTest::reminderTakesAtMost46TypedCharacters()
{
    QFETCH(QString, stored);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(bool, byMenu);
    QFETCH(bool, mended);
    QFETCH(QString, text);
    PageFixture f;
    TypedLimitEdit *reminder = f.Reminder;
    // Installed before the text is set, so the validator is there for all that follows. The field
    // is its parent and deletes it.
    if (mended) reminder->setValidator(new MendingValidator(reminder));
    reminder->setText(stored);
    // setText() leaves the cursor at the end, so -1 needs no move.
    if (cursor >= 0) reminder->setCursorPosition(cursor);

    type(reminder, typed);
    // An empty "pasted" means no paste at all, and the clipboard is then left as it was.
    if (!pasted.isEmpty()) {
        QApplication::clipboard()->setText(pasted);
        if (byMenu)
            pasteFromContextMenu(reminder);
        else
            QTest::keyClick(reminder, Qt::Key_V, Qt::ControlModifier);
    }

    QCOMPARE(reminder->text(), text);
}

void ConfigurePageTest::clickClearsOnlyThePlaceholder_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("placeholder") << "Reminder Message"
                                 << "";
    // The match is exact: another letter case or a trailing space makes it the user's own message,
    // which a click must not wipe out.
    QTest::newRow("other letter case") << "Reminder message"
                                       << "Reminder message";
    QTest::newRow("placeholder and more") << "Reminder Message "
                                          << "Reminder Message ";
    QTest::newRow("a message") << "Party"
                               << "Party";
}

void ConfigurePageTest::clickClearsOnlyThePlaceholder()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    PageFixture f;
    f.Reminder->setText(before);
    QTest::mouseClick(f.Reminder, Qt::LeftButton);
    QCOMPARE(f.Reminder->text(), after);
    // Unlike a click on a day in the calendar, this one makes no sound.
    QVERIFY(f.platform.played.isEmpty());
}

void ConfigurePageTest::clearReminderEmptiesMessageAndDate()
{
    PageFixture f;
    f.datehold->setText(QStringLiteral("01/01/2011"));
    f.Reminder->setText(QStringLiteral("Party"));
    f.page->clearReminder();
    // The message box is left empty and does not go back to its placeholder text.
    QCOMPARE(f.Reminder->text(), QString());
    QCOMPARE(f.datehold->text(), QString());
}

void ConfigurePageTest::settingsHolderIsNeverShown()
{
    PageFixture f;
    // A child of a window that is not shown counts as invisible, so the last check would pass for
    // the wrong reason unless the window and the page were known to be visible first.
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QVERIFY(f.page->isVisible());
    QVERIFY(!f.secret->isVisible());
}

QTEST_MAIN(ConfigurePageTest)
#include "tst_configure_page.moc"
