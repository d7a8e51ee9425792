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
#include "store/daily_backup.h"
#include "store/file_identity.h"
#include "widgets/adjustor.h"
#include "widgets/colour_combo_box.h"
#include "widgets/grad_label.h"
#include "widgets/notebook.h"
#include "widgets/speed_button.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QtTest>

// Each test puts a set of diary files in place through WindowFixture, calls build() to run the
// start-up, and in most cases calls FormDestroy() to run the shut-down before comparing what the
// files then hold. The map from ordinaryStore() is usually both the starting point and the
// expected result, so a test changes just the entries it is about. Relative file names reach the
// same folder as the fixture's, which lets tests plant folders or look for extra files directly.
// Failures told to the user are checked through the fixture's recorded boxes and messages. Slots
// ending in _data supply the rows for the slot of the same name.
class TestSequences : public QObject {
    Q_OBJECT

private slots:
    void storeComesBackUnchanged();
    void unusualStoreComesBackWhole();
    void pastedLineBreaksBecomeSpaces();
    void missingStoreCreatesEveryFile();
    void startupStoppedAtJotterLosesNothing();
    void typedOnPagesNotLoadedIsKept_data();
    void typedOnPagesNotLoadedIsKept();
    void badSettingsLineKeepsTheLinesAfterIt();
    void settingsFiles_data();
    void settingsFiles();
    void unwritableFileCostsNoOther();
    void sizeLimitCostsNoOther();
    void startRemovesWhatACrashLeft();
    void reminder_data();
    void reminder();
    void loneLineBreaksAreWrittenAsCrLf();
    void everyByteOfTheSettingsSurvives();
    void pickedColoursAreStored_data();
    void pickedColoursAreStored();
    void titleClickDeletesALaterReminder();
    void reminderStoredWithATwoDigitYearIsNotAnnounced();
};

void TestSequences::storeComesBackUnchanged()
{
    // The same map fills the folder and later serves as the expected content, so it must stay
    // unmodified between the two uses.
    const auto store = ordinaryStore();
    WindowFixture fx(store);
    TMemform &form = fx.build();
    QVERIFY(fx.platform.boxes.isEmpty());
    QCOMPARE(control<MemoEdit>(&form, "persmemo")->memoText(), QString("5/3/2010\nFriday\nA good day"));
    QCOMPARE(items(form.findChild<PickList *>("phrasecbo")), QStringList({"Dentist", "Call Mum"}));
    QCOMPARE(form.findChild<Adjustor *>("udder")->position(), 12);
    // The design size is 10, as the bad settings test shows, so 12 here proves that the size from
    // conf.txt reached the memo as well as the adjustor.
    QCOMPARE(control<MemoEdit>(&form, "persmemo")->pointSize(), 12);
    QCOMPARE(control<MemoEdit>(&form, "busmemo")->backgroundColour(), 255);
    QCOMPARE(form.findChild<TypedLimitEdit *>("Reminder")->text(), QString("Party"));

    // Identities are taken after the start-up and before the shut-down, so the later comparison is
    // about what FormDestroy() does. Comparing bytes alone would miss a file replaced by an
    // identical copy.
    std::map<QString, FileIdentity> before;
    for (const auto &[name, bytes] : store)
        before[name] = identityOf(name);
    form.FormDestroy();
    QVERIFY(fx.platform.boxes.isEmpty());
    // Nothing changed, so nothing was written: every file is the very one the run found.
    for (const auto &[name, bytes] : store) {
        QCOMPARE(fx.read(name), bytes);
        QVERIFY2(identityOf(name) == before[name], qPrintable(name));
    }
    // A shut-down with nothing to write must not make a backup folder either.
    QVERIFY(!QFileInfo::exists(kBackupFolder));
}

// Bytes no editor of this diary would write: every one comes back, only the line breaks made CR LF (and
// a list's last line given its break).
void TestSequences::unusualStoreComesBackWhole()
{
    // A NUL inside a plain literal would end the text when it is turned into a QByteArray, so it
    // is built by count and joined in where needed.
    const QByteArray nul(1, '\0');
    QByteArray noise(70000, Qt::Uninitialized);
    // The seed is fixed, so a failing run can be repeated with the same 70000 bytes.
    QRandomGenerator random(20261221);
    // The upper bound is exclusive: bounded(256) gives 0 to 255, so NUL, CR and LF can turn up in
    // the noise too.
    for (char &b : noise)
        b = char(random.bounded(256));
    // Some literals are split after a hex escape because the escape takes in the hex digits that
    // follow: the b of "break" would become part of \xA0. The business.txt bytes are given with
    // their length, 12, as they contain NULs. CR and LF are not adjacent there, so they count as
    // two lone breaks: the file grows from 12 bytes to 14.
    std::map<QString, QByteArray> store{
        {"Jotter.txt", "a" + nul + "b\rc\r\rno final break"},
        {"phrase.txt", "x" + nul +
                           "y\rno\xA0"
                           "break\xA0\r\n" +
                           QByteArray(100000, 'L') + "\n\n" + nul},
        {"times.txt", "06.00\r\n\x81\x8D\x8F\x90\x9D"},
        {"personal.txt", "before\r\n" + QByteArray(4096, '\0') + "after\r\n" + noise},
        {"business.txt", QByteArray("\xFF\xFE"
                                    "b\0u\0s\0\r\0\n\0",
                                    12)},
        {"conf.txt", "255\r\n8388608\r\n" + QByteArray(40000, 'D') + "\r\nLunch" + nul + "\xA0one\rextra\r\n\r\nlast"}};
    store["conf.txt"].replace("extra", "12\r\nextra");
    WindowFixture fx(store);
    fx.build().FormDestroy();
    QCOMPARE(fx.boxTexts(), QStringList());

    // Works out the expected bytes. Pairs are folded to LF first, otherwise a CR LF would be
    // counted as two breaks. For example "b\rc\r\rno" has three breaks and becomes
    // "b\r\nc\r\n\r\nno". The test for a missing last break comes while breaks are still single
    // LFs, and an empty list stays empty.
    const auto crLf = [](QByteArray bytes, bool list) {
        bytes.replace("\r\n", "\n").replace('\r', '\n');
        if (list && !bytes.isEmpty() && !bytes.endsWith('\n')) bytes += '\n';
        return bytes.replace("\n", "\r\n");
    };
    for (const auto &[name, bytes] : store) {
        // The phrase and times files are lists of items and gain a break after the last one. The
        // others are texts, whose missing last break is kept missing.
        const bool list = name == "phrase.txt" || name == "times.txt";
        QVERIFY2(fx.read(name) == crLf(bytes, list), qPrintable(name));
    }
}

// A one-line field shows a pasted text on one line, and that is how the store gets it.
void TestSequences::pastedLineBreaksBecomeSpaces()
{
    WindowFixture fx(ordinaryStore());
    TMemform &form = fx.build();
    TopBar *bar = control<TopBar>(&form, "topmount");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    control<SpeedButton>(&form, "viewer")->click();
    // Covers a lone LF, a CR LF pair and a trailing NUL. The stored phrase shows that the pair
    // gives one space, not two, and that the NUL leaves nothing behind.
    QGuiApplication::clipboard()->setText("first part\nsecond part\r\nthird" + QString(QChar(0)));
    auto *additems = form.findChild<QLineEdit *>("additems");
    additems->clear();
    QTest::keyClick(additems, Qt::Key_V, Qt::ControlModifier);
    // Moves the pasted text from the field into the phrase list, from where the shut-down writes
    // it as a third line.
    bar->adderClick();
    control<Notebook>(&form, "tab")->setCurrentIndex(2);
    QLineEdit *reminder = form.findChild<TypedLimitEdit *>("Reminder");
    // A lone CR is the remaining kind of line break, tried here on the other one-line field.
    QGuiApplication::clipboard()->setText("Buy milk\rand bread");
    reminder->clear();
    QTest::keyClick(reminder, Qt::Key_V, Qt::ControlModifier);
    form.hide();
    form.FormDestroy();
    QCOMPARE(fx.read("phrase.txt"), QByteArray("Dentist\r\nCall Mum\r\nfirst part second part third\r\n"));
    QCOMPARE(fx.read("conf.txt"), QByteArray("255\r\n8388608\r\n01/01/2011\r\nBuy milk and bread\r\n12"));
}

void TestSequences::missingStoreCreatesEveryFile()
{
    WindowFixture fx;
    TMemform &form = fx.build();
    // This box has no "Not loaded" list, unlike the one in the next test, because here there are
    // no other files to leave alone.
    QCOMPARE(fx.boxTexts(), QStringList({"Cannot open file Jotter.txt."}));
    form.FormDestroy();
    QCOMPARE(fx.read("Jotter.txt"), QByteArray("\r\n"));
    QCOMPARE(fx.read("phrase.txt"), QByteArray(""));
    // With no file to load, the two memos still hold their own names as text, and that is what
    // gets written.
    QCOMPARE(fx.read("personal.txt"), QByteArray("persmemo\r\n"));
    QCOMPARE(fx.read("business.txt"), QByteArray("busmemo\r\n"));
    const QByteArray times = fx.read("times.txt");
    // Quarter hours from 06.00 to 23.45 are 18 times 4, so 72 lines, and Midnight makes 73. The
    // last line has its break too, so counting breaks counts lines.
    QCOMPARE(times.count("\r\n"), 73);
    QVERIFY(times.startsWith("06.00\r\n06.15\r\n"));
    QVERIFY(times.endsWith("23.45\r\nMidnight\r\n"));
    // Lines added past the end of a text leave a break behind the last, as the memo adds them.
    QCOMPARE(fx.read("conf.txt"), QByteArray("-2147483643\r\n-2147483640\r\n05/03/2010\r\nReminder Message\r\n10\r\n"));
}

void TestSequences::startupStoppedAtJotterLosesNothing()
{
    auto store = ordinaryStore();
    // Jotter.txt is erased from the map as well as from the folder, so the loop below compares
    // just the files that did exist.
    store.erase("Jotter.txt");
    WindowFixture fx(store);
    TMemform &form = fx.build();
    // The failure at Jotter.txt ends the loading, so the other pages show their initial contents,
    // not the user's.
    QCOMPARE(fx.boxTexts(), QStringList({"Cannot open file Jotter.txt.\n\nNot loaded, and left as they are: the phrase "
                                         "list (phrase.txt), the times list (times.txt), Personal (personal.txt), "
                                         "Business (business.txt), the settings (conf.txt)."}));
    // Writing those initial contents out would destroy five good files, so the shut-down must
    // leave files it did not load as they are. Jotter.txt itself is missing and can be created.
    form.FormDestroy();
    for (const auto &[name, bytes] : store)
        QCOMPARE(fx.read(name), bytes);
    QCOMPARE(fx.read("Jotter.txt"), QByteArray("\r\n"));
}

void TestSequences::typedOnPagesNotLoadedIsKept_data()
{
    QTest::addColumn<QString>("jotter"); // what stands where Jotter.txt should be
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QStringList>("kept");
    // The order of the names matters: the test reads kept[0] as Personal, kept[1] as the phrase
    // list and kept[2] as the settings. The date and time in the names are those of the fixture's
    // clock.
    QTest::newRow("Jotter missing, typed")
        << "missing" << true
        << QStringList{"personal (not saved 2010-03-05 09.30.00).txt", "phrase (not saved 2010-03-05 09.30.00).txt",
                       "conf (not saved 2010-03-05 09.30.00).txt"};
    // A folder can be neither read nor replaced by a file, so what was jotted needs a copy of its
    // own, which the test reads as kept[3].
    QTest::newRow("Jotter a folder, typed")
        << "folder" << true
        << QStringList{"personal (not saved 2010-03-05 09.30.00).txt", "phrase (not saved 2010-03-05 09.30.00).txt",
                       "conf (not saved 2010-03-05 09.30.00).txt", "Jotter (not saved 2010-03-05 09.30.00).txt"};
    // Initial contents that nobody touched are not worth a copy, so no extra file and no message
    // may appear.
    QTest::newRow("nothing typed") << "folder" << false << QStringList();
}

// Whatever changed on a page whose file was not read goes to a file of its own, and the user is told.
void TestSequences::typedOnPagesNotLoadedIsKept()
{
    QFETCH(QString, jotter);
    QFETCH(bool, typed);
    QFETCH(QStringList, kept);
    auto store = ordinaryStore();
    store.erase("Jotter.txt");
    WindowFixture fx(store);
    if (jotter == "folder") QVERIFY(QDir().mkdir("Jotter.txt"));
    TMemform &form = fx.build();
    // The one box is the start-up's complaint about Jotter.txt. The count is checked again after
    // the shut-down, as kept copies are told of in a message, not a box.
    QCOMPARE(fx.platform.boxes.size(), 1);
    if (typed) {
        control<MemoEdit>(&form, "persmemo")->appendLine("typed");
        control<MemoEdit>(&form, "jot")->appendLine("jotted");
        appendItem(control<PickList>(&form, "phrasecbo"), "a phrase");
        control<TypedLimitEdit>(&form, "Reminder")->setText("Remember");
    }
    form.FormDestroy();
    QCOMPARE(fx.platform.boxes.size(), 1);
    for (const auto &[name, bytes] : store)
        QCOMPARE(fx.read(name), bytes);
    const QStringList rescued = QDir().entryList({"* (not saved *"}, QDir::Files);
    // Compared as sets because the folder listing comes sorted by name, while the expected names
    // are in the order the test indexes them.
    QCOMPARE(QSet<QString>(rescued.begin(), rescued.end()), QSet<QString>(kept.begin(), kept.end()));
    if (typed) {
        // The copy holds the whole page, so the memo's initial text stands before the typed line.
        QCOMPARE(fx.read(kept[0]), QByteArray("persmemo\r\ntyped\r\n"));
        QCOMPARE(fx.read(kept[1]), QByteArray("a phrase\r\n"));
        QVERIFY(fx.read(kept[2]).contains("\r\nRemember\r\n"));
        QCOMPARE(fx.platform.messages.size(), 1);
        for (const QString &name : kept)
            QVERIFY2(fx.platform.messages[0].text.contains(name), qPrintable(name));
    } else {
        QVERIFY(fx.platform.messages.isEmpty());
    }
    if (jotter == "folder")
        QVERIFY(QFileInfo("Jotter.txt").isDir());
    else
        QCOMPARE(fx.read("Jotter.txt"), QByteArray(typed ? "\r\njotted\r\n" : "\r\n")); // missing: created as ever
    if (jotter == "folder" && typed) QCOMPARE(fx.read(kept[3]), QByteArray("\r\njotted\r\n"));

    // A second shut-down (the exit after a log-off's) keeps no copy of what is kept already.
    const qsizetype told = fx.platform.messages.size();
    form.FormDestroy();
    QCOMPARE(QDir().entryList({"* (not saved *"}, QDir::Files), rescued);
    QCOMPARE(fx.platform.messages.size(), told);
}

void TestSequences::badSettingsLineKeepsTheLinesAfterIt()
{
    auto store = ordinaryStore();
    store["conf.txt"] = "255\r\njunk\r\n01/01/2011\r\nParty\r\n12\r\nextra";
    WindowFixture fx(store);
    TMemform &form = fx.build();
    QCOMPARE(fx.boxTexts(), QStringList({"'junk' is not a valid integer value."}));
    // Line 1 was applied to the Personal memo only; the rest keep their design colours.
    QCOMPARE(control<MemoEdit>(&form, "persmemo")->backgroundColour(), 255);
    QCOMPARE(control<MemoEdit>(&form, "busmemo")->backgroundColour(), SystemColour::Window);
    QCOMPARE(control<MemoEdit>(&form, "persmemo")->pointSize(), 10);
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
    // Both colours are applied, then the absent date and message are taken as empty, and the
    // absent size causes the box. The written file therefore has two empty lines and the design
    // size 10, where an empty file gets the initial date and message.
    QTest::newRow("two lines") << QByteArray("1\r\n2") << QStringList({"'' is not a valid integer value."})
                               << QByteArray("1\r\n2\r\n\r\n\r\n10\r\n");
    // Lines the file lacks take the controls' values, so one run mends it and one box tells of it.
    QTest::newRow("empty") << QByteArray() << QStringList({"'' is not a valid integer value."})
                           << QByteArray("-2147483643\r\n-2147483640\r\n05/03/2010\r\nReminder Message\r\n10\r\n");
    QTest::newRow("one empty line") << QByteArray("\r\n") << QStringList({"'' is not a valid integer value."})
                                    << QByteArray(
                                           "-2147483643\r\n-2147483640\r\n05/03/2010\r\nReminder Message\r\n10\r\n");
    QTest::newRow("five empty lines") << QByteArray("\r\n\r\n\r\n\r\n\r\n")
                                      << QStringList({"'' is not a valid integer value."})
                                      << QByteArray("-2147483643\r\n-2147483640\r\n\r\n\r\n10\r\n");
    // Lines past the fifth have no control, yet they are written back unchanged, without a break
    // added after the last.
    QTest::newRow("seven lines") << QByteArray("1\r\n2\r\nd\r\nm\r\n20\r\nsix\r\nseven") << QStringList()
                                 << QByteArray("1\r\n2\r\nd\r\nm\r\n20\r\nsix\r\nseven");
    // Unlike text that is no number, a size out of range causes no box: it is quietly replaced by
    // 10. Sizes 12 and 20 in other rows are accepted.
    for (const char *size : {"5", "50", "60"})
        QTest::addRow("size %s out of range", size)
            << QByteArray("1\r\n2\r\nd\r\nm\r\n") + size << QStringList() << QByteArray("1\r\n2\r\nd\r\nm\r\n10");
    QTest::newRow("system colours") << QByteArray("-2147483633\r\n-2147483640\r\n\r\n\r\n10") << QStringList()
                                    << QByteArray("-2147483633\r\n-2147483640\r\n\r\n\r\n10");
    // A NUL ends what a number line says: the number before it is taken and written back.
    QTest::newRow("NUL in the text size")
        << QByteArray("1\r\n2\r\nd\r\nm\r\n12\0zz", 17) << QStringList() << QByteArray("1\r\n2\r\nd\r\nm\r\n12");
    // The length is passed because the bytes contain a NUL, at which a plain conversion would
    // stop. The x after the NUL is dropped when the colour is written back as 255.
    QTest::newRow("NUL after a colour") << QByteArray("255\0x\r\n2\r\nd\r\nm\r\n12", 18) << QStringList()
                                        << QByteArray("255\r\n2\r\nd\r\nm\r\n12");
    // With the B the message has 47 characters, and a stored message of that length must come back
    // whole.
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

    // What one run wrote, the next reads without a word and writes back as it is.
    store["conf.txt"] = written;
    // The second run starts from the first run's output and expects no boxes for any row, so a
    // mended file has to be stable: complaints and corrections may happen once, not at each start.
    WindowFixture again(store);
    again.build().FormDestroy();
    QCOMPARE(again.boxTexts(), QStringList());
    QCOMPARE(again.read("conf.txt"), written);
}

void TestSequences::unwritableFileCostsNoOther()
{
    WindowFixture fx(ordinaryStore());
    TMemform &form = fx.build();
    // Both memos are changed so that there is something to write besides the file that is going to
    // fail.
    control<MemoEdit>(&form, "jot")->appendLine("new");
    control<MemoEdit>(&form, "busmemo")->appendLine("new");
    // A directory where personal.txt should go cannot be written over.
    QDir().remove("personal.txt");
    // The Personal memo is not edited. The box expected below shows that the shut-down tries to
    // write its file all the same once the file it read is gone.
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
    // 20000 characters cannot fit under the limit of 8192 bytes, while the changed Jotter.txt
    // comes to 19 bytes and can still be written.
    control<MemoEdit>(&form, "persmemo")->appendLine(QString(20000, QLatin1Char('p')));
    control<MemoEdit>(&form, "jot")->appendLine("new");
    // The journal's thread is done before the limit comes, which it would pass with the typing.
    fx.ctx->journal.sync();
    {
        // The signal as the program finds it: a size limit must not end the shut-down.
        const FileSizeLimit limited(8192, false);
        // Passing a file size limit on Unix raises SIGXFSZ, whose default action ends the process.
        // Getting beyond this call shows that the shut-down turned the failure into an ordinary
        // write error.
        form.FormDestroy();
    }
    QCOMPARE(fx.boxTexts(), QStringList({"Stream write error."}));
    // The old file is still complete. Had the new text been written straight over it, the failed
    // write would have left a cut-off diary.
    QCOMPARE(fx.read("personal.txt"), ordinaryStore().at("personal.txt"));
    QCOMPARE(fx.read("Jotter.txt"), QByteArray("jottings\r\nmore\r\nnew"));
#else
    QSKIP("needs a file size limit");
#endif
}

void TestSequences::startRemovesWhatACrashLeft()
{
    auto store = ordinaryStore();
    // Stands for a file that was being written when an earlier run ended. The second extra file
    // checks that the clean-up goes by name and leaves other files in the folder alone.
    store[".dovetide-tmp-x7Rq2Z"] = "most of a personal.txt";
    store["notes.txt"] = "the user's own";
    WindowFixture fx(store);
    fx.build();
    QVERIFY(fx.platform.boxes.isEmpty());
    // The fixture's read() gives this marker for a file that does not exist, which keeps it
    // distinct from an empty one.
    QCOMPARE(fx.read(".dovetide-tmp-x7Rq2Z"), QByteArray("<missing>"));
    QCOMPARE(fx.read("notes.txt"), QByteArray("the user's own"));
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
    // This is the same day written month first. It is not announced, so the stored text has to
    // match today's date as the program writes it.
    QTest::newRow("another date format") << QByteArray("3/5/2010\r\nParty") << QString("Dovetide 1.5") << 0;
    // What a first run in an empty folder stores.
    QTest::newRow("the placeholder") << QByteArray("05/03/2010\r\nReminder Message") << QString("Dovetide 1.5") << 0;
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
    // A due reminder replaces the program's name in the title with its message, and the sound is
    // played once. Otherwise the name stays and there is no sound.
    QCOMPARE(control<GradLabel>(&form, "Grad")->caption(), title);
    QCOMPARE(fx.timesPlayed(Sound::Reminder), reminderSounds);
}

void TestSequences::loneLineBreaksAreWrittenAsCrLf()
{
    auto store = ordinaryStore();
    // Mixes the three kinds of break and ends without one: all become CR LF, and nothing is added
    // after the d.
    store["personal.txt"] = "a\nb\rc\r\nd";
    store["business.txt"] = "a\r\nlast\r";
    store["Jotter.txt"] = "a\r\nb\n";
    // The empty item in the middle must survive. Being a list, this file also gains a break after
    // b, which personal.txt does not after its last line.
    store["phrase.txt"] = "a\r\n\r\nb";
    WindowFixture fx(store);
    fx.build().FormDestroy();
    QCOMPARE(fx.read("personal.txt"), QByteArray("a\r\nb\r\nc\r\nd"));
    QCOMPARE(fx.read("business.txt"), QByteArray("a\r\nlast\r\n"));
    QCOMPARE(fx.read("Jotter.txt"), QByteArray("a\r\nb\r\n"));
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
    // Any byte dropped or replaced on the way from file to field and back would make the files
    // differ.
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
    // The radio button decides whether the picked colour goes to the background or the text, so it
    // must be set before the pick.
    form.findChild<QRadioButton *>(target)->setChecked(true);
    auto *colours = form.findChild<ColourComboBox *>("colours");
    colours->setCurrentIndex(colours->findText(colour));
    // Choosing an index from code is not a click, so the signal that applies the colour is emitted
    // by hand.
    emit colours->clicked();
    QCOMPARE(control<MemoEdit>(&form, "busmemo")->backgroundColour(),
             control<MemoEdit>(&form, "persmemo")->backgroundColour());
    QCOMPARE(control<MemoEdit>(&form, "busmemo")->textColour(), control<MemoEdit>(&form, "persmemo")->textColour());
    // The picked colours go to the Personal and Business memos together, while the jotter stays
    // white.
    QCOMPARE(control<MemoEdit>(&form, "jot")->backgroundColour(), plainColour(255, 255, 255));
    form.FormDestroy();
    QVERIFY(fx.read("conf.txt").startsWith(lines));
}

void TestSequences::titleClickDeletesALaterReminder()
{
    auto store = ordinaryStore(); // a reminder for 1 January 2011, not announced today
    WindowFixture fx(store);
    TMemform &form = fx.build();
    QCOMPARE(control<GradLabel>(&form, "Grad")->caption(), QString("Dovetide 1.5"));
    // The click deletes the reminder even though the title is not showing it: both the message and
    // its date are emptied.
    QTest::mouseClick(control<GradLabel>(&form, "Grad"), Qt::LeftButton);
    QVERIFY(form.findChild<TypedLimitEdit *>("Reminder")->text().isEmpty());
    QVERIFY(form.findChild<QLineEdit *>("datehold")->text().isEmpty());
    form.FormDestroy();
    QCOMPARE(fx.read("conf.txt"), QByteArray("255\r\n8388608\r\n\r\n\r\n12"));
}

// Dates were once written with the region's two-digit year; such a date no longer matches today's.
void TestSequences::reminderStoredWithATwoDigitYearIsNotAnnounced()
{
    auto store = ordinaryStore();
    store["conf.txt"] = "255\r\n0\r\n3/5/10\r\nParty\r\n10";
    // The clock is set to the reminder's own day and the region to month first, so the year's two
    // digits are the one difference between the stored date and today's.
    WindowFixture fx(store, QDateTime(QDate(2010, 3, 5), QTime(9, 30)), RegionalSettings::fromLocale(QLocale("en_US")));
    TMemform &form = fx.build();
    QVERIFY(fx.platform.boxes.isEmpty());
    // Today is held with a four-digit year. "3/5/10" and "3/5/2010" differ as text, so the
    // reminder counts as not due.
    QCOMPARE(control<QLabel>(&form, "cache")->text(), QString("3/5/2010"));
    QCOMPARE(control<GradLabel>(&form, "Grad")->caption(), QString("Dovetide 1.5"));
    QCOMPARE(fx.timesPlayed(Sound::Reminder), 0);
    form.FormDestroy();
    QVERIFY(fx.read("conf.txt").contains("\r\n3/5/10\r\nParty\r\n")); // kept until replaced or deleted
}

// Supplies main() with an application object and runs the private slots. The moc file is included
// after it because a class with Q_OBJECT declared in a .cpp file needs its generated code in the
// same file.
QTEST_MAIN(TestSequences)
#include "tst_sequences.moc"
