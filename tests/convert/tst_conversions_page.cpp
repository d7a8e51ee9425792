// The Conversions page driven by real key presses and releases and mouse clicks.

#include "context/app_context.h"
#include "convert/conversions_page.h"
#include "recording_platform.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

// Answers every call with the same moment, 5 March 2024 at 10:00, so no outcome can depend on when
// the tests run.
class FixedClock : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2024, 3, 5), QTime(10, 0)); }
};

// Sets the two separators alone; the remaining fields keep the defaults of RegionalSettings.
RegionalSettings separators(QChar decimal, QChar thousands)
{
    RegionalSettings settings;
    settings.decimalSeparator = decimal;
    settings.thousandSeparator = thousands;
    return settings;
}

// The page on a shown notebook of six pages, on show as page 3.
struct Fixture {
    // Three plain pages are added before the Conversions page, which gives it index 3 counted from
    // 0, and two after it. The default region has a decimal point and a thousands comma.
    explicit Fixture(QChar decimal = QLatin1Char('.'), QChar thousands = QLatin1Char(','))
        : regional(separators(decimal, thousands)), ctx(platform, clock, regional)
    {
        for (const char *caption : {"Personal", "Business", "Configure"})
            notebook.addTab(new QWidget, QString::fromLatin1(caption));
        // Built without a parent; addTab hands it to the notebook, which from then on owns and
        // deletes it.
        page = new ConversionsPage(ctx, nullptr);
        notebook.addTab(page, QStringLiteral("Conversions"));
        for (const char *caption : {"Jotter", "Help"})
            notebook.addTab(new QWidget, QString::fromLatin1(caption));
        ctx.activePage.attach(&notebook);
        notebook.setCurrentIndex(3);
        notebook.resize(678, 496);
        notebook.show();
    }

    // Finds the entry or result box by object name. findChild returns null for an unknown name or
    // another widget type and callers use the pointer unchecked, so the names must match those set
    // by the page.
    QLineEdit *box(const char *name) const { return page->findChild<QLineEdit *>(QString::fromLatin1(name)); }
    QRadioButton *radio(const char *name) const { return page->findChild<QRadioButton *>(QString::fromLatin1(name)); }
    QLabel *again() const { return page->findChild<QLabel *>(QStringLiteral("again")); }
    // On the button's round indicator, which a click always hits.
    void select(const char *name) const { QTest::mouseClick(radio(name), Qt::LeftButton, {}, QPoint(6, 8)); }
    // The texts of the message boxes recorded so far, in the order in which the platform holds
    // them.
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const auto &b : platform.boxes)
            texts << b.text;
        return texts;
    }

    // The order of these members matters: ctx is built from the three before it, and the notebook,
    // declared later, is destroyed first, so the page goes while the context it was given still
    // exists.
    RecordingPlatform platform;
    FixedClock clock;
    Regional regional;
    AppContext ctx;
    QTabWidget notebook;
    // Not owned here; the notebook deletes it.
    ConversionsPage *page = nullptr;
};

// Entry and result box of the pair a conversion belongs to.
QPair<const char *, const char *> boxesOf(const QString &conversion)
{
    // The two directions of a pair share their boxes, so KtoP and PtoK both read Kilos and write
    // pounds. A name not matched in these lines falls through to the temperature pair, which
    // serves FtoC and CtoF.
    if (conversion == QLatin1String("KtoP") || conversion == QLatin1String("PtoK")) return {"Kilos", "pounds"};
    if (conversion == QLatin1String("ctom") || conversion == QLatin1String("Itoc")) return {"Cents", "display1"};
    if (conversion == QLatin1String("MtoF") || conversion == QLatin1String("FtoM")) return {"Meters", "display2"};
    return {"Fahr", "display3"};
}

} // namespace

// Each test builds its own Fixture, and each table row gets a new one, so neither entries, stored
// results, beeps nor message boxes carry over. The slots ending in _data fill the table for the
// test of the same name.
class ConversionsPageTest : public QObject {
    Q_OBJECT
private slots:
    void convertsAsTyped_data();
    void convertsAsTyped();
    void refusedCharacterBeeps_data();
    void refusedCharacterBeeps();
    void letterAtStartShowsStoredZero();
    void fifteenthCharacterIsRefused();
    void pastedTextIsCutAndConverted();
    void backspaceToEmptyKeepsLastResult();
    void badNumberKeepsPreviousResult();
    void overflowIsReported_data();
    void overflowIsReported();
    void inactivePairProducesNothing();
    void selectingResetsOnlyItsPair();
    void clickingTheSelectedButtonClearsNothing();
    void focusOnArrival_data();
    void focusOnArrival();
    void tabVisitsOnlyTheSelectedRadioButton();
    void arrowKeySelectsAndResets();
};

// Each row names the region's separators, the conversion, the keys to type, the result expected
// afterwards and the text of the last message box.
void ConversionsPageTest::convertsAsTyped_data()
{
    QTest::addColumn<QChar>("decimal");
    QTest::addColumn<QChar>("thousands");
    QTest::addColumn<QString>("conversion");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("lastBox");

    const QChar dot('.'), comma(',');
    // The thousands separator follows from the decimal one: a dot gives a comma and a comma gives
    // a dot, so a row names only the first.
    auto row = [&](const char *tag, QChar decimal, const char *conversion, const char *typed, const char *shown,
                   const char *lastBox = "") {
        QTest::newRow(tag) << decimal << (decimal == dot ? comma : dot) << QString::fromLatin1(conversion)
                           << QString::fromLatin1(typed) << QString::fromUtf8(shown) << QString::fromLatin1(lastBox);
    };
    row("1 kilo", dot, "KtoP", "1", "2.21");
    row("1000 kilos grouped", dot, "KtoP", "1000", "2,205.00");
    // 9 × 2.205 is 19.845 on paper, but the double nearest to it lies just below, so it shows
    // 19.84. For 7 the product 15.435 is stored just above the half and shows 15.44. Rounding
    // therefore works on the binary value.
    row("binary result below the half", dot, "KtoP", "9", "19.84");
    row("binary result above the half", dot, "KtoP", "7", "15.44");
    row("pounds", dot, "PtoK", "1000", "453.60");
    row("centimetres", dot, "ctom", "10", "3.94");
    row("inches", dot, "Itoc", "10", "25.40");
    row("metres", dot, "MtoF", "10", "32.81");
    row("feet", dot, "FtoM", "10", "3.05");
    row("freezing Fahrenheit", dot, "FtoC", "0", "-17.78");
    row("boiling Centigrade", dot, "CtoF", "100", "212.00");
    // (33.125 − 32) × 5 / 9 is 0.625, which a double holds exactly, so this is a true tie and goes
    // up to 0.63.
    row("exact half away from zero", dot, "FtoC", "33.125", "0.63");
    // (31.999 − 32) × 5 / 9 is about −0.00056; once rounded to zero it must not keep its minus
    // sign.
    row("negative rounding to zero", dot, "FtoC", "31.999", "0.00");
    row("separator alone", dot, "KtoP", ".", "0.00");
    row("comma region 1 kilo", comma, "KtoP", "1", "2,21");
    row("comma region grouped", comma, "KtoP", "1000", "2.205,00");
    row("comma region freezing", comma, "FtoC", "0", "-17,78");
    // The dot can be typed in a comma region, without a beep, but does not read as a number there.
    // As no result came before it, the result box stays empty.
    row("comma region dot alone", comma, "KtoP", ".", "", "'.' is not a valid floating point value.");
    // "3" and "33" still convert, and 33 gives 0.5556, shown as 0,56. From the dot on each text is
    // refused, so that result stays and the last message quotes the whole entry.
    row("comma region dot after digits", comma, "FtoC", "33.125", "0,56",
        "'33.125' is not a valid floating point value.");
}

void ConversionsPageTest::convertsAsTyped()
{
    QFETCH(QChar, decimal);
    QFETCH(QChar, thousands);
    QFETCH(QString, conversion);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, lastBox);

    Fixture f(decimal, thousands);
    const auto [entryName, resultName] = boxesOf(conversion);
    // KtoP is selected from the start, so only the others need a click. It has to come before the
    // typing, because selecting clears the pair. The temporary byte array lives until the call
    // ends, so the pointer stays valid for select.
    if (conversion != QLatin1String("KtoP")) f.select(conversion.toLatin1().constData());
    QTest::keyClicks(f.box(entryName), typed);

    QCOMPARE(f.box(entryName)->text(), typed);
    QCOMPARE(f.box(resultName)->text(), shown);
    QCOMPARE(f.again()->text(), shown);
    // With no box recorded the index is −1, for which value() returns an empty string instead of
    // failing.
    QCOMPARE(f.boxTexts().value(f.boxTexts().size() - 1), lastBox);
    QCOMPARE(f.platform.beeps, 0);
    if (!shown.isEmpty()) {
        // The large label is exactly as wide as its text and is centred in conv. The two halves
        // are cut to whole pixels separately: widths of 600 and 31 would give 300 − 15 = 285,
        // while (600 − 31) / 2 would give 284.
        QCOMPARE(f.again()->width(), f.again()->fontMetrics().horizontalAdvance(shown));
        const QWidget *conv = f.page->findChild<QWidget *>(QStringLiteral("conv"));
        QCOMPARE(f.again()->x(), conv->width() / 2 - f.again()->width() / 2);
    }
}

// Keys the entry must refuse in the default region. Ctrl+V is among them, although Shift+Insert
// does paste.
void ConversionsPageTest::refusedCharacterBeeps_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier);
    QTest::newRow("minus") << int(Qt::Key_Minus) << int(Qt::NoModifier);
    QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("comma") << int(Qt::Key_Comma) << int(Qt::NoModifier);
    QTest::newRow("enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("paste shortcut") << int(Qt::Key_V) << int(Qt::ControlModifier);
}

void ConversionsPageTest::refusedCharacterBeeps()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Fixture f;
    // Gives Ctrl+V something to insert: if the shortcut worked, the entry would read 15 or the
    // like instead of 1.
    QGuiApplication::clipboard()->setText(QStringLiteral("5"));
    QTest::keyClicks(f.box("Kilos"), QStringLiteral("1"));
    QTest::keyClick(f.box("Kilos"), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // Exactly one beep: the accepted 1 makes none and the refused key makes one.
    QCOMPARE(f.platform.beeps, 1);
    QCOMPARE(f.box("Kilos")->text(), QStringLiteral("1"));
    QCOMPARE(f.box("pounds")->text(), QStringLiteral("2.21"));
}

// A refused key still shows the stored result. Nothing has been converted yet, so that is the
// initial 0, and both the result box and the large label go from empty to 0.00 while the entry
// stays empty.
void ConversionsPageTest::letterAtStartShowsStoredZero()
{
    Fixture f;
    QTest::keyClick(f.box("Kilos"), Qt::Key_A);
    QCOMPARE(f.platform.beeps, 1);
    QCOMPARE(f.box("Kilos")->text(), QString());
    QCOMPARE(f.box("pounds")->text(), QStringLiteral("0.00"));
    QCOMPARE(f.again()->text(), QStringLiteral("0.00"));
}

// Fifteen digits are typed and the last one is dropped, so the entry holds at most 14 characters.
void ConversionsPageTest::fifteenthCharacterIsRefused()
{
    Fixture f;
    QTest::keyClicks(f.box("Cents"), QStringLiteral("123456789012345"));
    QCOMPARE(f.box("Cents")->text(), QStringLiteral("12345678901234"));
}

// Pasting obeys the same limit of 14 characters as typing: 19 digits are cut to 12345678901234,
// and the result is worked out from the cut text, × 2.205 = 27,222,221,977,220.97.
void ConversionsPageTest::pastedTextIsCutAndConverted()
{
    Fixture f;
    QGuiApplication::clipboard()->setText(QStringLiteral("1234567890123456789"));
    f.box("Kilos")->setFocus();
    // Shift+Insert is the paste key that the entry lets through.
    QTest::keyClick(f.box("Kilos"), Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(f.box("Kilos")->text(), QStringLiteral("12345678901234"));
    QCOMPARE(f.box("pounds")->text(), QStringLiteral("27,222,221,977,220.97"));
    QCOMPARE(f.platform.beeps, 0);
}

// Each deletion converts what is left: 12 gives 26.46 and 1 gives 2.21. Deleting the last digit
// leaves nothing to convert, so the result of the 1 stays on show, with no beep.
void ConversionsPageTest::backspaceToEmptyKeepsLastResult()
{
    Fixture f;
    QTest::keyClicks(f.box("Kilos"), QStringLiteral("12"));
    QCOMPARE(f.box("pounds")->text(), QStringLiteral("26.46"));
    QTest::keyClick(f.box("Kilos"), Qt::Key_Backspace);
    QCOMPARE(f.box("pounds")->text(), QStringLiteral("2.21"));
    QTest::keyClick(f.box("Kilos"), Qt::Key_Backspace);
    QCOMPARE(f.box("Kilos")->text(), QString());
    QCOMPARE(f.box("pounds")->text(), QStringLiteral("2.21"));
    QCOMPARE(f.again()->text(), QStringLiteral("2.21"));
    QCOMPARE(f.platform.beeps, 0);
}

void ConversionsPageTest::badNumberKeepsPreviousResult()
{
    Fixture f;
    // The first three keys leave 1.2, worth 2.646 and shown as 2.65. The second separator is
    // accepted as a character but makes the text unreadable, so exactly one message appears and
    // the 2.65 stays.
    QTest::keyClicks(f.box("Kilos"), QStringLiteral("1.2."));
    const QString message = QStringLiteral("'1.2.' is not a valid floating point value.");
    QCOMPARE(f.boxTexts(), QStringList{message});
    QCOMPARE(f.platform.boxes.front().title, QStringLiteral("Dovetide"));
    QCOMPARE(f.box("Kilos")->text(), QStringLiteral("1.2."));
    QCOMPARE(f.box("pounds")->text(), QStringLiteral("2.65"));
    QCOMPARE(f.again()->text(), QStringLiteral("2.65"));

    // Every further release in the entry reports it again, even of a key that types nothing.
    QTest::keyClick(f.box("Kilos"), Qt::Key_Shift);
    QCOMPARE(f.boxTexts(), (QStringList{message, message}));
    // Deleting the second separator leaves 1.2, which reads again, so the count stays at two.
    QTest::keyClick(f.box("Kilos"), Qt::Key_Backspace);
    QCOMPARE(f.boxTexts().size(), 2);
    QCOMPARE(f.box("pounds")->text(), QStringLiteral("2.65"));
}

void ConversionsPageTest::overflowIsReported_data()
{
    QTest::addColumn<QString>("pasted");
    // Within the range of an 80-bit extended number, so it can be read, but its result does not
    // fit in a double, which ends near 1.8e308.
    QTest::newRow("beyond a double") << "1e400";
    // Just below the end of the 80-bit extended range, near 1.19e4932: the text itself can be
    // read, and the overflow comes from multiplying by 2.205.
    QTest::newRow("beyond the extended working") << "1e4932";
    QTest::newRow("beyond it, negative") << "-1e4932";
}

// Only pasting brings an exponent in; the result of an overflow is never shown.
void ConversionsPageTest::overflowIsReported()
{
    QFETCH(QString, pasted);
    Fixture f;
    // Puts 2.21 on show first, so that the checks below can tell a kept result from one that was
    // cleared or replaced.
    QTest::keyClicks(f.box("Kilos"), QStringLiteral("1"));
    QGuiApplication::clipboard()->setText(pasted);
    // With everything selected the paste replaces the 1 instead of being added to it.
    f.box("Kilos")->selectAll();
    QTest::keyClick(f.box("Kilos"), Qt::Key_Insert, Qt::ShiftModifier);

    QCOMPARE(f.box("Kilos")->text(), pasted);
    QCOMPARE(f.boxTexts().value(f.boxTexts().size() - 1), QStringLiteral("Floating point overflow."));
    QCOMPARE(f.box("pounds")->text(), QStringLiteral("2.21"));
    QCOMPARE(f.again()->text(), QStringLiteral("2.21"));
}

// After ctom is selected the Kilos entry still takes keys, but its pair no longer converts: 123
// stands beside the old 2.21. The large label was cleared by the selection and stays empty.
void ConversionsPageTest::inactivePairProducesNothing()
{
    Fixture f;
    QTest::keyClicks(f.box("Kilos"), QStringLiteral("1"));
    f.select("ctom");
    QTest::keyClicks(f.box("Kilos"), QStringLiteral("23"));
    QCOMPARE(f.box("Kilos")->text(), QStringLiteral("123"));
    QCOMPARE(f.box("pounds")->text(), QStringLiteral("2.21"));
    QCOMPARE(f.again()->text(), QString());
    QCOMPARE(f.platform.beeps, 0);
}

void ConversionsPageTest::selectingResetsOnlyItsPair()
{
    Fixture f;
    // A widget reports focus only while its window is active, so the hasFocus checks need this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(&f.notebook));
    QTest::keyClicks(f.box("Kilos"), QStringLiteral("1"));
    f.select("ctom");
    QVERIFY(f.box("Cents")->hasFocus());
    QTest::keyClicks(f.box("Cents"), QStringLiteral("10"));
    QCOMPARE(f.again()->text(), QStringLiteral("3.94"));
    // An emptied label is one space wide, not zero.
    const int emptyWidth = f.again()->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    // Taken while the label shows 3.94. Clearing narrows the label but does not centre it again,
    // so the same x is expected afterwards.
    const int left = f.again()->x();

    // Goes back to the Kilos and pounds pair, which still holds 1 and 2.21 from the start. Only
    // these two boxes and the large label may be cleared; the Cents pair keeps 10 and 3.94.
    f.select("PtoK");
    QCOMPARE(f.box("Kilos")->text(), QString());
    QCOMPARE(f.box("pounds")->text(), QString());
    QCOMPARE(f.again()->text(), QString());
    QCOMPARE(f.again()->geometry(), QRect(left, 376, emptyWidth, 40));
    QVERIFY(f.box("Kilos")->hasFocus());
    QCOMPARE(f.box("Cents")->text(), QStringLiteral("10"));
    QCOMPARE(f.box("display1")->text(), QStringLiteral("3.94"));

    // Both stored results of the pair went back to 0.
    QTest::keyClick(f.box("Kilos"), Qt::Key_A);
    // A refused letter makes the page show its stored result, which is how the otherwise hidden
    // value is read here.
    QCOMPARE(f.box("pounds")->text(), QStringLiteral("0.00"));
}

// The reset belongs to a change of selection, not to the click, so clicking the button already
// selected must leave entry, result and label alone.
void ConversionsPageTest::clickingTheSelectedButtonClearsNothing()
{
    Fixture f;
    QTest::keyClicks(f.box("Kilos"), QStringLiteral("1"));
    f.select("KtoP");
    QVERIFY(f.radio("KtoP")->isChecked());
    QCOMPARE(f.box("Kilos")->text(), QStringLiteral("1"));
    QCOMPARE(f.box("pounds")->text(), QStringLiteral("2.21"));
    QCOMPARE(f.again()->text(), QStringLiteral("2.21"));
}

// focusOnArrival moves the focus to Kilos only if KtoP is selected and the Conversions page is the
// one on show. The other two rows break one condition each and expect the focus to stay on
// display1.
void ConversionsPageTest::focusOnArrival_data()
{
    QTest::addColumn<QString>("conversion");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("focused");

    QTest::newRow("KtoP selected") << "KtoP" << 3 << "Kilos";
    QTest::newRow("another conversion selected") << "PtoK" << 3 << "display1";
    QTest::newRow("another page on show") << "KtoP" << 0 << "display1";
}

void ConversionsPageTest::focusOnArrival()
{
    QFETCH(QString, conversion);
    QFETCH(int, page);
    QFETCH(QString, focused);
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.notebook));
    f.select(conversion.toLatin1().constData());
    // Lets events still waiting after the selection run now, so that they cannot take the focus
    // from display1 later.
    QCoreApplication::processEvents();
    // A starting point that differs from Kilos, so a move and the lack of one can be told apart.
    f.box("display1")->setFocus();
    // A page chosen by program; the focus widget stays the page's own while it is hidden.
    f.notebook.setCurrentIndex(page);
    f.page->focusOnArrival();
    f.notebook.setCurrentIndex(3);
    // Asks the notebook for its own focus widget, which does not depend on the window being active
    // as hasFocus does.
    QCOMPARE(f.notebook.focusWidget()->objectName(), focused);
}

void ConversionsPageTest::tabVisitsOnlyTheSelectedRadioButton()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.notebook));
    // Selecting PtoK also puts the focus in Kilos, which is why the first stop below is pounds.
    f.select("PtoK");
    QStringList visited;
    for (int i = 0; i < 16; ++i) {
        // The key goes to whatever has the focus at that moment, so the loop follows the tab
        // chain, even off the page.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited.mid(0, 8),
             (QStringList{"pounds", "PtoK", "Cents", "display1", "Meters", "display2", "Fahr", "display3"}));
    for (const char *unselected : {"KtoP", "ctom", "Itoc", "MtoF", "FtoM", "FtoC", "CtoF"})
        QVERIFY2(!visited.contains(QLatin1String(unselected)), unselected);
    // The second half of the walk must come back to Kilos, which shows that the chain closes. The
    // stops between are left open.
    QVERIFY(visited.mid(8).contains(QStringLiteral("Kilos")));
}

void ConversionsPageTest::arrowKeySelectsAndResets()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.notebook));
    QTest::keyClicks(f.box("Kilos"), QStringLiteral("1"));
    f.radio("KtoP")->setFocus();
    // Down moves to the next button of the group and checks it, which must reset the pair just as
    // a click does.
    QTest::keyClick(f.radio("KtoP"), Qt::Key_Down);
    QVERIFY(f.radio("PtoK")->isChecked());
    QCOMPARE(f.box("pounds")->text(), QString());
    // Retries for a while, because the focus may reach the entry only once the event loop has run.
    QTRY_VERIFY(f.box("Kilos")->hasFocus());
}

QTEST_MAIN(ConversionsPageTest)
#include "tst_conversions_page.moc"
