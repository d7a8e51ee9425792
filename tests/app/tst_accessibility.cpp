// What a screen reader finds in the window: every control named as the user sees it, in its role;
// nothing that takes the focus without a name; every text read to its last character; the settings
// text out of reach; the reminder an alert; the reminder calendar in its place in the tab order.

#include "window_fixture.h"

#include "app/memo_view.h"
#include "calendar/calendar_view.h"
#include "memo/memo_edit.h"
#include "settings/configure_page.h"
#include "widgets/adjustor.h"
#include "widgets/grad_label.h"
#include "widgets/notebook.h"
#include "widgets/speed_button.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include <functional>

namespace {

QAccessibleInterface *faceOf(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// Every interface below root, depth first.
void collect(QAccessibleInterface *root, QList<QAccessibleInterface *> &found)
{
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        if (!child) continue;
        found << child;
        collect(child, found);
    }
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void controlsAreNamedAsSeen_data();
    void controlsAreNamedAsSeen();
    void everyFocusTakerHasAName();
    void everyButtonOnShowHasAName();
    void conversionEntriesFollowTheirDirection();
    void settingsTextIsOutOfReach();
    void captionBarReadsTheCaption();
    void helpTextIsReadAtOnce();
    void listBoxesKeepTheirNames_data();
    void listBoxesKeepTheirNames();
    void colourListTellsTheColourShown();
    void reminderIsAnAlert();
    void textRunsHoldEveryCharacter_data();
    void textRunsHoldEveryCharacter();
    void adjustorBoxGoesByTheAdjustor();
    void reminderCalendarKeepsItsTabPlace();

private:
    // The window on show with its memo view open, each notebook page brought up in turn for visit (a
    // page may build its controls when first shown); null when the window never showed.
    TMemform *throughEveryPage(const std::function<void(TMemform &, int)> &visit);

    std::unique_ptr<WindowFixture> fixture_;
};

TMemform *TestAccessibility::throughEveryPage(const std::function<void(TMemform &, int)> &visit)
{
    fixture_ = std::make_unique<WindowFixture>(ordinaryStore());
    TMemform &form = fixture_->build();
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return nullptr;
    control<SpeedButton>(&form, "viewer")->click();
    auto *tab = control<Notebook>(&form, "tab");
    for (int page = 0; page < tab->count(); ++page) {
        tab->setCurrentIndex(page);
        QCoreApplication::processEvents();
        visit(form, page);
    }
    return &form;
}

void TestAccessibility::cleanup()
{
    fixture_.reset();
}

void TestAccessibility::controlsAreNamedAsSeen_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    const struct {
        const char *object, *name;
        QAccessible::Role role;
    } rows[] = {
        {"exiter", "Exit", QAccessible::Button},
        {"goer", "Goto", QAccessible::Button},
        {"easter", "Easter", QAccessible::Button},
        {"viewer", "Viewer", QAccessible::Button},
        {"today", "Today", QAccessible::Button},
        {"adder", "Add", QAccessible::Button},
        {"closer", "Close", QAccessible::Button},
        {"searcher", "Search", QAccessible::Button},
        {"prints", "Print", QAccessible::Button},
        {"osky", "Kboard", QAccessible::Button},
        {"calcer", "Calc.", QAccessible::Button},
        {"gotoyear", "Year", QAccessible::EditableText},
        {"rbb", "Business memo", QAccessible::RadioButton},
        {"rbp", "Personal memo", QAccessible::RadioButton},
        {"persmemo", "Personal", QAccessible::EditableText},
        {"busmemo", "Business", QAccessible::EditableText},
        {"jot", "Jotter", QAccessible::EditableText},
        {"phrasecbo", "Text List", QAccessible::ComboBox},
        {"timescbo", "Times", QAccessible::ComboBox},
        {"Backcolor", "BackGround", QAccessible::RadioButton},
        {"colours", "Colour", QAccessible::ComboBox},
        {"udder", "Text size", QAccessible::Client},
        {"datehold", "Reminder date", QAccessible::EditableText},
        {"Reminder", "Reminder message", QAccessible::EditableText},
        {"KtoP", "KiloGrammesToPounds", QAccessible::RadioButton},
        {"mwf", "Calendar", QAccessible::Table},
        {"Grad", "Dovetide 1.5", QAccessible::StaticText},
        {"ShapeControl1", "Memo", QAccessible::Client},
    };
    for (const auto &row : rows)
        QTest::newRow(row.object) << row.object << row.name << row.role;
}

void TestAccessibility::controlsAreNamedAsSeen()
{
    QFETCH(QString, object);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    fixture_ = std::make_unique<WindowFixture>(ordinaryStore());
    TMemform &form = fixture_->build();
    auto *control = form.findChild<QWidget *>(object);
    QVERIFY(control);
    QAccessibleInterface *face = faceOf(control);
    QCOMPARE(face->text(QAccessible::Name), name);
    QCOMPARE(face->role(), role);
    // The hint stays what it was: the description.
    QCOMPARE(face->text(QAccessible::Description), control->toolTip());
}

// Walks the whole window, both views and every page, as the tab key would reach it.
void TestAccessibility::everyFocusTakerHasAName()
{
    TMemform *form = throughEveryPage([](TMemform &, int) {});
    QVERIFY(form);
    QStringList unnamed;
    int focusTakers = 0;
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        if (widget->window() != form || widget->focusPolicy() == Qt::NoFocus || widget->focusProxy()) continue;
        ++focusTakers;
        if (faceOf(widget)->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 (%2)").arg(widget->objectName(), widget->metaObject()->className());
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    QVERIFY2(focusTakers > 30, qPrintable(QString::number(focusTakers)));
}

// Buttons that show a picture alone, as a calendar's arrows do, need a name to be heard.
void TestAccessibility::everyButtonOnShowHasAName()
{
    QStringList unnamed;
    int buttons = 0;
    const TMemform *form = throughEveryPage([&](TMemform &window, int page) {
        QList<QAccessibleInterface *> all;
        collect(faceOf(&window), all);
        for (QAccessibleInterface *face : all) {
            if (face->role() != QAccessible::Button || face->state().invisible) continue;
            ++buttons;
            if (face->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << QStringLiteral("%1 on page %2")
                               .arg(face->object() ? face->object()->objectName() : "?")
                               .arg(page);
        }
    });
    QVERIFY(form);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    QVERIFY2(buttons > 20, qPrintable(QString::number(buttons)));
}

void TestAccessibility::conversionEntriesFollowTheirDirection()
{
    fixture_ = std::make_unique<WindowFixture>(ordinaryStore());
    TMemform &form = fixture_->build();
    auto *kilos = form.findChild<QWidget *>("Kilos");
    auto *pounds = form.findChild<QWidget *>("pounds");
    QCOMPARE(faceOf(kilos)->text(QAccessible::Name), QString("Kilogrammes"));
    QCOMPARE(faceOf(pounds)->text(QAccessible::Name), QString("Pounds"));
    form.findChild<QRadioButton *>("PtoK")->setChecked(true);
    QCOMPARE(faceOf(kilos)->text(QAccessible::Name), QString("Pounds"));
    QCOMPARE(faceOf(pounds)->text(QAccessible::Name), QString("Kilogrammes"));
    QCOMPARE(faceOf(form.findChild<QWidget *>("Fahr"))->text(QAccessible::Name), QString("Fahrenheit"));
    QCOMPARE(faceOf(form.findChild<QWidget *>("display3"))->text(QAccessible::Name), QString("Centigrade"));
}

void TestAccessibility::settingsTextIsOutOfReach()
{
    fixture_ = std::make_unique<WindowFixture>(ordinaryStore());
    TMemform &form = fixture_->build();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QList<QAccessibleInterface *> all;
    collect(faceOf(&form), all);
    QVERIFY(all.size() > 50);
    const QObject *secret = form.findChild<MemoEdit *>("secret");
    for (QAccessibleInterface *face : all)
        QVERIFY2(face->object() != secret && !face->text(QAccessible::Value).contains("8388608"),
                 qPrintable(face->text(QAccessible::Name)));
    QVERIFY(!form.findChild<MemoEdit *>("secret")->isVisible());
}

void TestAccessibility::captionBarReadsTheCaption()
{
    fixture_ = std::make_unique<WindowFixture>(ordinaryStore());
    TMemform &form = fixture_->build();
    auto *bar = form.findChild<QWidget *>("captionBar");
    QAccessibleInterface *face = faceOf(bar);
    QCOMPARE(face->role(), QAccessible::TitleBar);
    QCOMPARE(face->text(QAccessible::Name), QString("EasterDay Falls on"));
    control<SpeedButton>(&form, "easter")->click();
    QVERIFY(face->text(QAccessible::Name).startsWith("Easterday Falls on "));
    QStringList buttons;
    for (int i = 0; i < face->childCount(); ++i)
        if (face->child(i)->role() == QAccessible::Button) buttons << face->child(i)->text(QAccessible::Name);
    QCOMPARE(buttons, QStringList({"Minimize", "Close"}));
    QVERIFY(face->actionInterface()->actionNames().contains("Fold"));
    face->actionInterface()->doAction("Fold");
    QVERIFY(form.isFolded());
    face->actionInterface()->doAction("Fold");
    QVERIFY(!form.isFolded());
}

void TestAccessibility::helpTextIsReadAtOnce()
{
    fixture_ = std::make_unique<WindowFixture>(ordinaryStore());
    TMemform &form = fixture_->build();
    QAccessibleInterface *help = faceOf(form.findChild<QWidget *>("Scroll"));
    QCOMPARE(help->text(QAccessible::Name), QString("Help text"));
    const QString text = help->text(QAccessible::Description);
    QVERIFY(text.startsWith("Dovetide \n1.5\n"));
    QVERIFY(text.endsWith("Enjoy and Use\nAt Your Own Risk"));
    // Read as text too, line by line, as a reader reviews a page.
    QCOMPARE(help->role(), QAccessible::StaticText);
    QAccessibleTextInterface *lines = help->textInterface();
    QVERIFY(lines);
    QCOMPARE(lines->text(0, lines->characterCount()), text);
    int start = 0;
    int end = 0;
    QCOMPARE(lines->textAtOffset(int(text.indexOf("1.5")), QAccessible::LineBoundary, &start, &end).trimmed(),
             QString("1.5"));
}

void TestAccessibility::listBoxesKeepTheirNames_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");
    QTest::newRow("phrases") << "phrasecbo"
                             << "Text List";
    QTest::newRow("times") << "timescbo"
                           << "Times";
    QTest::newRow("colours") << "colours"
                             << "Colour";
}

// Under X, Qt would name a list box by what it shows: after a pick, the box would be called by the
// phrase or time picked.
void TestAccessibility::listBoxesKeepTheirNames()
{
    QFETCH(QString, object);
    QFETCH(QString, name);
    fixture_ = std::make_unique<WindowFixture>(ordinaryStore());
    TMemform &form = fixture_->build();
    form.memoView();
    auto *box = form.findChild<QComboBox *>(object);
    QVERIFY(box);
    QVERIFY(box->count() > 1);
    box->setCurrentIndex(1);
    QAccessibleInterface *face = faceOf(box);
    QCOMPARE(face->text(QAccessible::Name), name);
    QCOMPARE(face->text(QAccessible::Value), box->itemText(1));
    QCOMPARE(face->role(), QAccessible::ComboBox);
    // Its list is its first child, and an action opens it.
    QCOMPARE(face->child(0)->object(), box->view());
    QCOMPARE(face->child(0)->text(QAccessible::Name), name);
    QCOMPARE(face->indexOfChild(face->child(0)), 0);
    QVERIFY(face->state().collapsed);
    face->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_VERIFY(box->view()->isVisible());
    QVERIFY(face->state().expanded);
    box->hidePopup();
}

// The colour list has no field of its own: Orca reads its value from its text, and speaks a change
// only as an insertion of the selected text (that the change is told reaches only a live bus). A box
// with a field is read through the field.
void TestAccessibility::colourListTellsTheColourShown()
{
    fixture_ = std::make_unique<WindowFixture>(ordinaryStore());
    TMemform &form = fixture_->build();
    form.memoView();
    auto *box = form.findChild<QComboBox *>("colours");
    QVERIFY(box);
    box->setCurrentIndex(-1);
    QAccessibleTextInterface *shown = faceOf(box)->textInterface();
    QVERIFY(shown);
    QCOMPARE(shown->selectionCount(), 0);
    QVERIFY(!faceOf(form.findChild<QComboBox *>("phrasecbo"))->textInterface());

    box->setCurrentIndex(1);
    QCOMPARE(shown->text(0, shown->characterCount()), QString("Maroon"));
    QCOMPARE(shown->selectionCount(), 1);
    int start = -1;
    int end = -1;
    shown->selection(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, 6);
}

// Only a live accessibility bus hears the alert itself; the end-to-end run over it listens for it.
void TestAccessibility::reminderIsAnAlert()
{
    auto store = ordinaryStore();
    // The fixture's region writes short dates dd/MM/yyyy; its clock stands on 5 March 2010.
    store["conf.txt"] = "255\r\n8388608\r\n05/03/2010\r\nDentist at nine\r\n12";
    fixture_ = std::make_unique<WindowFixture>(store);
    TMemform &form = fixture_->build();
    QCOMPARE(control<GradLabel>(&form, "Grad")->caption(), QString("Dentist at nine"));
    QAccessibleInterface *title = faceOf(control<GradLabel>(&form, "Grad"));
    QCOMPARE(title->role(), QAccessible::Notification);
    QCOMPARE(title->text(QAccessible::Name), QString("Dentist at nine"));

    // A click deletes the reminder; the label is a plain one again.
    title->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(control<GradLabel>(&form, "Grad")->caption(), QString("Dovetide 1.5"));
    QCOMPARE(title->role(), QAccessible::StaticText);
}

void TestAccessibility::textRunsHoldEveryCharacter_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("text");
    QTest::newRow("memo") << "persmemo"
                          << "persmemo\nold personal text";
    QTest::newRow("line edit") << "Kilos"
                               << "26.46";
    QTest::newRow("read-only result") << "pounds"
                                      << "12";
    QTest::newRow("help") << "Scroll" << QString();
}

// Orca reads a line as the runs of attributes over it: a run that ends where it begins, as Qt's line
// edit gives, leaves the last character unsaid ("26.46" heard as "26.4").
void TestAccessibility::textRunsHoldEveryCharacter()
{
    QFETCH(QString, object);
    QFETCH(QString, text);
    fixture_ = std::make_unique<WindowFixture>(ordinaryStore());
    TMemform &form = fixture_->build();
    auto *control = form.findChild<QWidget *>(object);
    QVERIFY(control);
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
    else if (auto *memo = qobject_cast<MemoEdit *>(control))
        memo->setMemoText(text);
    QAccessibleTextInterface *face = faceOf(control)->textInterface();
    QVERIFY(face);
    QVERIFY(face->characterCount() > 1);
    for (int offset = 0; offset < face->characterCount(); ++offset) {
        int start = -1;
        int end = -1;
        face->attributes(offset, &start, &end);
        QVERIFY2(start <= offset && offset < end,
                 qPrintable(QStringLiteral("%1: %2..%3").arg(offset).arg(start).arg(end)));
    }
    // The line as Orca cuts it from those runs ends with its last character.
    int start = -1;
    int end = -1;
    face->attributes(face->characterCount() - 1, &start, &end);
    QCOMPARE(end, face->characterCount());
}

// The text size's number box takes the focus for the adjustor: a reader hears what it sets.
void TestAccessibility::adjustorBoxGoesByTheAdjustor()
{
    fixture_ = std::make_unique<WindowFixture>(ordinaryStore());
    TMemform &form = fixture_->build();
    auto *udder = form.findChild<Adjustor *>("udder");
    QVERIFY(udder && udder->focusProxy());
    QAccessibleInterface *box = faceOf(udder->focusProxy());
    QCOMPARE(box->role(), QAccessible::EditableText);
    QCOMPARE(box->text(QAccessible::Name), QString("Text size"));
    QCOMPARE(box->text(QAccessible::Description), QString("Memo Text Size"));
    QCOMPARE(box->text(QAccessible::Value), QString::number(udder->position()));
}

// The reminder calendar is made when its page first shows, after the rest of the window; the Tab key
// still reaches it between the colour list and the reminder date, not behind the top bar.
void TestAccessibility::reminderCalendarKeepsItsTabPlace()
{
    TMemform *form = throughEveryPage([](TMemform &, int) {});
    QVERIFY(form);
    QVERIFY(form->findChild<QCalendarWidget *>());
    const auto placeOf = [form](QWidget *target) {
        int place = 0;
        for (QWidget *w = form->nextInFocusChain(); w != form; w = w->nextInFocusChain(), ++place)
            if (w == target) return place;
        return -1;
    };
    const int colours = placeOf(form->findChild<QWidget *>("colours"));
    const int calendar = placeOf(form->findChild<QCalendarWidget *>());
    const int date = placeOf(form->findChild<QWidget *>("datehold"));
    QVERIFY(colours >= 0 && calendar >= 0 && date >= 0);
    QVERIFY2(colours < calendar && calendar < date,
             qPrintable(QStringLiteral("colours %1, calendar %2, date %3").arg(colours).arg(calendar).arg(date)));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
