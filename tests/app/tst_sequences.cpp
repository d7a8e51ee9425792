// The start-up and shut-down sequences through the whole window and real files.

#include "window_fixture.h"

#ifdef Q_OS_UNIX
#include "fault_injection.h"
#endif

#include "app/memo_view.h"
#include "calendar/calendar_view.h"
#include "memo/list_items.h"
#include "memo/memo_edit.h"
#include "memo/pick_list.h"
#include "memo/top_bar.h"
#include "settings/configure_page.h"
#include "settings/typed_limit_edit.h"
#include "widgets/adjustor.h"
#include "widgets/colour_combo_box.h"
#include "widgets/grad_label.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

class TestSequences : public QObject {
    Q_OBJECT

private slots:
    void storeComesBackUnchanged();
    void missingStoreCreatesEveryFile();
    void startupStoppedAtJotterLosesNothing();
    void badSettingsLineKeepsTheLinesAfterIt();
    void settingsFiles_data();
    void settingsFiles();
    void unwritableFileCostsNoOther();
    void sizeLimitCostsNoOther();
    void reminder_data();
    void reminder();
    void loneLineBreaksAreWrittenAsCrLf();
    void everyByteOfTheSettingsSurvives();
    void pickedColoursAreStored_data();
    void pickedColoursAreStored();
    void titleClickDeletesALaterReminder();
};

void TestSequences::storeComesBackUnchanged()
{
    const auto store = ordinaryStore();
    WindowFixture fx(store);
    TMemform &form = fx.build();
    QVERIFY(fx.platform.boxes.isEmpty());
    QCOMPARE(form.Mountpanel->persmemo->memoText(), QString("5/3/2010\nFriday\nA good day"));
    QCOMPARE(items(form.Mountpanel->topmount->phrasecbo), QStringList({"Dentist", "Call Mum"}));
    QCOMPARE(form.Mountpanel->confpan->udder->position(), 12);
    QCOMPARE(form.Mountpanel->persmemo->pointSize(), 12);
    QCOMPARE(form.Mountpanel->busmemo->backgroundColour(), 255);
    QCOMPARE(form.Mountpanel->confpan->Reminder->text(), QString("Party"));

    form.FormDestroy();
    QVERIFY(fx.platform.boxes.isEmpty());
    for (const auto &[name, bytes] : store)
        QCOMPARE(fx.read(name), bytes);
}

void TestSequences::missingStoreCreatesEveryFile()
{
    WindowFixture fx;
    TMemform &form = fx.build();
    QCOMPARE(fx.boxTexts(), QStringList({"Cannot open file Jotter.txt."}));
    form.FormDestroy();
    QCOMPARE(fx.read("Jotter.txt"), QByteArray("\r\n"));
    QCOMPARE(fx.read("phrase.txt"), QByteArray(""));
    QCOMPARE(fx.read("personal.txt"), QByteArray("persmemo\r\n"));
    QCOMPARE(fx.read("business.txt"), QByteArray("busmemo\r\n"));
    const QByteArray times = fx.read("times.txt");
    QCOMPARE(times.count("\r\n"), 73);
    QVERIFY(times.startsWith("06.00\r\n06.15\r\n"));
    QVERIFY(times.endsWith("23.45\r\nMidnight\r\n"));
    // Lines added past the end of a text leave a break behind the last, as the memo adds them.
    QCOMPARE(fx.read("conf.txt"), QByteArray("-2147483643\r\n-2147483640\r\n05/03/2010\r\nReminder Message\r\n10\r\n"));
}

void TestSequences::startupStoppedAtJotterLosesNothing()
{
    auto store = ordinaryStore();
    store.erase("Jotter.txt");
    WindowFixture fx(store);
    TMemform &form = fx.build();
    QCOMPARE(fx.boxTexts(), QStringList({"Cannot open file Jotter.txt."}));
    form.FormDestroy();
    for (const auto &[name, bytes] : store)
        QCOMPARE(fx.read(name), bytes);
    QCOMPARE(fx.read("Jotter.txt"), QByteArray("\r\n"));
}

void TestSequences::badSettingsLineKeepsTheLinesAfterIt()
{
    auto store = ordinaryStore();
    store["conf.txt"] = "255\r\njunk\r\n01/01/2011\r\nParty\r\n12\r\nextra";
    WindowFixture fx(store);
    TMemform &form = fx.build();
    QCOMPARE(fx.boxTexts(), QStringList({"'junk' is not a valid integer value."}));
    // Line 1 was applied to the Personal memo only; the rest keep their design colours.
    QCOMPARE(form.Mountpanel->persmemo->backgroundColour(), 255);
    QCOMPARE(form.Mountpanel->busmemo->backgroundColour(), SystemColour::Window);
    QCOMPARE(form.Mountpanel->persmemo->pointSize(), 10);
    form.FormDestroy();
    QCOMPARE(fx.read("conf.txt"), QByteArray("255\r\n-2147483640\r\n01/01/2011\r\nParty\r\n12\r\nextra"));
}

void TestSequences::settingsFiles_data()
{
    QTest::addColumn<QByteArray>("conf");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("five lines with a final break")
        << QByteArray("1\r\n2\r\nd\r\nm\r\n20\r\n") << QStringList() << QByteArray("1\r\n2\r\nd\r\nm\r\n20\r\n");
    QTest::newRow("two lines") << QByteArray("1\r\n2") << QStringList({"'' is not a valid integer value."})
                               << QByteArray("1\r\n2\r\n\r\n\r\n10\r\n");
    QTest::newRow("seven lines") << QByteArray("1\r\n2\r\nd\r\nm\r\n20\r\nsix\r\nseven") << QStringList()
                                 << QByteArray("1\r\n2\r\nd\r\nm\r\n20\r\nsix\r\nseven");
    for (const char *size : {"5", "50", "60"})
        QTest::addRow("size %s out of range", size)
            << QByteArray("1\r\n2\r\nd\r\nm\r\n") + size << QStringList() << QByteArray("1\r\n2\r\nd\r\nm\r\n10");
    QTest::newRow("system colours") << QByteArray("-2147483633\r\n-2147483640\r\n\r\n\r\n10") << QStringList()
                                    << QByteArray("-2147483633\r\n-2147483640\r\n\r\n\r\n10");
    const QByteArray longMessage(46, 'A');
    QTest::newRow("long message") << QByteArray("1\r\n2\r\nd\r\n" + longMessage + "B\r\n10") << QStringList()
                                  << QByteArray("1\r\n2\r\nd\r\n" + longMessage + "B\r\n10");
}

void TestSequences::settingsFiles()
{
    QFETCH(QByteArray, conf);
    QFETCH(QStringList, boxes);
    QFETCH(QByteArray, written);
    auto store = ordinaryStore();
    store["conf.txt"] = conf;
    WindowFixture fx(store);
    fx.build().FormDestroy();
    QCOMPARE(fx.boxTexts(), boxes);
    QCOMPARE(fx.read("conf.txt"), written);
}

void TestSequences::unwritableFileCostsNoOther()
{
    WindowFixture fx(ordinaryStore());
    TMemform &form = fx.build();
    form.Mountpanel->jot->appendLine("new");
    form.Mountpanel->busmemo->appendLine("new");
    // A directory where personal.txt should go cannot be written over.
    QDir().remove("personal.txt");
    QDir().mkdir("personal.txt");
    form.FormDestroy();
    QCOMPARE(fx.boxTexts(), QStringList({"Cannot create file personal.txt."}));
    QCOMPARE(fx.read("business.txt"), QByteArray("Meeting\r\nnew\r\n"));
    QCOMPARE(fx.read("Jotter.txt"), QByteArray("jottings\r\nmore\r\nnew"));
}

void TestSequences::sizeLimitCostsNoOther()
{
#ifdef Q_OS_UNIX
    WindowFixture fx(ordinaryStore());
    TMemform &form = fx.build();
    form.Mountpanel->persmemo->appendLine(QString(20000, QLatin1Char('p')));
    form.Mountpanel->jot->appendLine("new");
    {
        // The signal as the program finds it: a size limit must not end the shut-down.
        const FileSizeLimit limited(8192, false);
        form.FormDestroy();
    }
    QCOMPARE(fx.boxTexts(), QStringList({"Stream write error."}));
    QCOMPARE(fx.read("personal.txt"), ordinaryStore().at("personal.txt"));
    QCOMPARE(fx.read("Jotter.txt"), QByteArray("jottings\r\nmore\r\nnew"));
#else
    QSKIP("needs a file size limit");
#endif
}

void TestSequences::reminder_data()
{
    QTest::addColumn<QByteArray>("dateAndMessage");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("reminderSounds");
    QTest::newRow("due") << QByteArray("05/03/2010\r\nParty") << QString("Party") << 1;
    QTest::newRow("no message") << QByteArray("05/03/2010\r\n") << QString("Dovetide 1.5") << 0;
    QTest::newRow("no date") << QByteArray("\r\nParty") << QString("Dovetide 1.5") << 0;
    QTest::newRow("another day") << QByteArray("06/03/2010\r\nParty") << QString("Dovetide 1.5") << 0;
    QTest::newRow("another date format") << QByteArray("3/5/2010\r\nParty") << QString("Dovetide 1.5") << 0;
}

void TestSequences::reminder()
{
    QFETCH(QByteArray, dateAndMessage);
    QFETCH(QString, title);
    QFETCH(int, reminderSounds);
    auto store = ordinaryStore();
    store["conf.txt"] = "255\r\n0\r\n" + dateAndMessage + "\r\n10";
    WindowFixture fx(store);
    TMemform &form = fx.build();
    QVERIFY(fx.platform.boxes.isEmpty());
    QCOMPARE(form.facade->Grad->caption(), title);
    QCOMPARE(fx.timesPlayed(Sound::Reminder), reminderSounds);
}

void TestSequences::loneLineBreaksAreWrittenAsCrLf()
{
    auto store = ordinaryStore();
    store["personal.txt"] = "a\nb\rc\r\nd";
    store["phrase.txt"] = "a\r\n\r\nb";
    WindowFixture fx(store);
    fx.build().FormDestroy();
    QCOMPARE(fx.read("personal.txt"), QByteArray("a\r\nb\r\nc\r\nd"));
    QCOMPARE(fx.read("phrase.txt"), QByteArray("a\r\n\r\nb\r\n"));
}

void TestSequences::everyByteOfTheSettingsSurvives()
{
    auto store = ordinaryStore();
    // A no-break space and the bytes without a Windows-1252 character.
    store["conf.txt"] = "255\r\n0\r\n\r\nLunch\xA0"
                        "at\x81\x8D\x8F\x90\x9D one\r\n10";
    WindowFixture fx(store);
    fx.build().FormDestroy();
    QCOMPARE(fx.read("conf.txt"), store["conf.txt"]);
}

void TestSequences::pickedColoursAreStored_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QByteArray>("lines");
    QTest::newRow("BackGround clRed") << "Backcolor"
                                      << "Red" << QByteArray("255\r\n8388608\r\n");
    QTest::newRow("BackGround clBtnFace") << "Backcolor"
                                          << "BtnFace" << QByteArray("-2147483633\r\n8388608\r\n");
    QTest::newRow("TextColour clNavy") << "fontcolor"
                                       << "Navy" << QByteArray("255\r\n8388608\r\n");
    QTest::newRow("TextColour clWhite") << "fontcolor"
                                        << "White" << QByteArray("255\r\n16777215\r\n");
}

void TestSequences::pickedColoursAreStored()
{
    QFETCH(QString, target);
    QFETCH(QString, colour);
    QFETCH(QByteArray, lines);
    WindowFixture fx(ordinaryStore());
    TMemform &form = fx.build();
    ConfigurePage *configure = form.Mountpanel->confpan;
    configure->findChild<QRadioButton *>(target)->setChecked(true);
    configure->colours->setCurrentIndex(configure->colours->findText(colour));
    emit configure->colours->clicked();
    QCOMPARE(form.Mountpanel->busmemo->backgroundColour(), form.Mountpanel->persmemo->backgroundColour());
    QCOMPARE(form.Mountpanel->busmemo->textColour(), form.Mountpanel->persmemo->textColour());
    QCOMPARE(form.Mountpanel->jot->backgroundColour(), plainColour(255, 255, 255));
    form.FormDestroy();
    QVERIFY(fx.read("conf.txt").startsWith(lines));
}

void TestSequences::titleClickDeletesALaterReminder()
{
    auto store = ordinaryStore(); // a reminder for 1 January 2011, not announced today
    WindowFixture fx(store);
    TMemform &form = fx.build();
    QCOMPARE(form.facade->Grad->caption(), QString("Dovetide 1.5"));
    QTest::mouseClick(form.facade->Grad, Qt::LeftButton);
    QVERIFY(form.Mountpanel->confpan->Reminder->text().isEmpty());
    QVERIFY(form.Mountpanel->confpan->datehold->text().isEmpty());
    form.FormDestroy();
    QCOMPARE(fx.read("conf.txt"), QByteArray("255\r\n8388608\r\n\r\n\r\n12"));
}

QTEST_MAIN(TestSequences)
#include "tst_sequences.moc"
