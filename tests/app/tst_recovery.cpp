// A run killed before its end, taken up at the next start from its journal; store files changed
// outside the diary while it ran; the day's backups, all through the whole window and real files.

#include "window_fixture.h"

#include "app/memo_view.h"
#include "memo/list_items.h"
#include "memo/memo_edit.h"
#include "memo/pick_list.h"
#include "memo/stat_panel.h"
#include "memo/top_bar.h"
#include "settings/configure_page.h"
#include "settings/typed_limit_edit.h"
#include "store/file_identity.h"
#include "store/journal.h"
#include "store/safe_file.h"
#include "store/store_keeper.h"
#include "store/store_places.h"
#include "store/text_files.h"
#include "widgets/adjustor.h"

#include <QLineEdit>
#include <QStandardPaths>
#include <QtTest>

#ifdef Q_OS_UNIX
#include "fault_injection.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// The end of a killed run: the window goes without its shut-down, and the journal stays as it was
// written. What was recorded is put on disk first, as the once-a-second write would have.
void kill(WindowFixture &fx)
{
    fx.ctx->journal.sync();
    fx.form.reset();
    fx.ctx.reset();
}

TMemform &restart(WindowFixture &fx)
{
    if (fx.form) kill(fx);
    fx.platform.clear();
    return fx.build();
}

QStringList messageTexts(const WindowFixture &fx)
{
    QStringList texts;
    for (const auto &box : fx.platform.messages)
        texts << box.text;
    return texts;
}

void addPhrase(TMemform &form, const QString &phrase)
{
    form.findChild<QLineEdit *>("additems")->setText(phrase);
    control<TopBar>(&form, "topmount")->adderClick();
}

// Changes in each of the six files' contents.
void changeEverything(TMemform &form, const QString &typed)
{
    control<MemoEdit>(&form, "persmemo")->appendLine(typed + " in Personal");
    control<MemoEdit>(&form, "busmemo")->appendLine(typed + " in Business");
    control<MemoEdit>(&form, "jot")->appendLine(typed + " in the Jotter");
    addPhrase(form, typed + " phrase");
    auto *textSize = form.findChild<Adjustor *>("udder");
    textSize->setPosition(textSize->position() + 2);
    form.findChild<TypedLimitEdit *>("Reminder")->setText(typed + " reminder");
}

#ifdef Q_OS_UNIX
// A platform whose first error box ends the process on the spot, as a kill at that moment would.
class KilledAtFirstError : public RecordingPlatform {
public:
    void errorBox(const QString &, const QString &) override { ::_exit(0); }
};

// A store folder the user may not add files to: the files' owner and mode as given, the folder the
// tests' own and read-only. As root the runs are nobody's, whom root's rights do not reach.
class ReadOnlyStore {
public:
    explicit ReadOnlyStore(mode_t fileMode) : user_(geteuid() == 0 ? 65534 : -1)
    {
        QVERIFY(QDir().mkdir("data")); // the user's own data folder
        QVERIFY(own("data", 0755));
        for (const QString &name : QDir().entryList(QDir::Files))
            QVERIFY(own(name, fileMode));
        QVERIFY(::chmod(".", 0555) == 0);
    }
    ~ReadOnlyStore() { ::chmod(".", 0755); }

    // The user mends the rights: the folder and its files become the user's to write.
    bool letWrite() const
    {
        for (const QString &name : QDir().entryList(QDir::Files))
            if (!own(name, 0644)) return false;
        return own(".", 0755);
    }

    // One run of the diary as that user: step gets the window once it is built, and ends the run
    // with its shut-down or, returning without it, as a kill would. What went wrong, or "<no error>".
    template <class Step> QString run(WindowFixture &fx, Step step, const QString &dataFolder = "data") const
    {
        const QByteArray data = QDir(dataFolder).absolutePath().toLocal8Bit();
        return inChild(
            [&] {
                qputenv("XDG_DATA_HOME", data);
                RecordingPlatform platform;
                AppContext ctx(platform, fx.clock, fx.regional);
                TMemform form(ctx);
                form.memoView();
                step(form, ctx, platform);
                ctx.journal.sync();
            },
            user_);
    }

private:
    bool own(const QString &path, mode_t mode) const
    {
        const QByteArray local = QFile::encodeName(path);
        if (user_ >= 0 && ::chown(local.constData(), uid_t(user_), gid_t(user_)) != 0) return false;
        return ::chmod(local.constData(), mode) == 0;
    }
    int user_;
};

// Raised in a child, so the test sees it as what went wrong.
void expect(bool holds, const QString &what)
{
    if (!holds) throw DiaryError(what);
}

QByteArray bytesAt(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QString texts(const QList<RecordingPlatform::Box> &boxes)
{
    QStringList all;
    for (const auto &box : boxes)
        all << box.text;
    return all.join(" | ");
}
#endif

bool journalExists()
{
    return QFile::exists(QLatin1String(kJournalName));
}

QStringList keptJournals()
{
    return QDir().entryList({QLatin1String(kJournalName) + " (*"}, QDir::Files | QDir::Hidden);
}

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT

private slots:
    void killedRunComesBack();
    void firstRunWithoutStoreComesBack();
    void fileChangedSinceIsNotTakenUp();
    void pagesNotLoadedAreWrittenOut();
    void recordCutByTheCrash();
    void rewriteInPlaceCutShortIsTakenUp();
    void shutDownKilledBetweenTwoFilesIsTakenUp();
    void shutDownKilledBetweenTwoRenamesIsTakenUp();
    void unreadableJournalIsKeptAside();
    void damagedJournalKeepsWhatFollowsTheDamage();
    void journalNotToBeOpenedIsMovedAside();
    void normalEndLeavesNoJournal();
    void fileChangedWhileRunningIsKeptBeside();
    void editorVersionOfAnUnchangedPrintIsKept();
    void editorVersionAndNewTypingAreBothKept();
    void shutDownKeepsTheDaysFirstVersions();
    void memoGrownAtItsEndIsGrownInPlace_data();
    void memoGrownAtItsEndIsGrownInPlace();
    void textTypedAndTakenBackLeavesTheFile();
    void growthCutShortIsTakenUp_data();
    void growthCutShortIsTakenUp();
    void readOnlyFolderKeepsTheTyping_data();
    void readOnlyFolderKeepsTheTyping();
    void readOnlyFolderKeepsUnsavedTextInTheUsersFolder();
    void readOnlyFolderWithNoFolderOfTheUsersSaysSo();
    void fullDiskKeepsTheWindowOpen();
};

void TestRecovery::killedRunComesBack()
{
    WindowFixture fx(ordinaryStore());
    changeEverything(fx.build(), "first");
    // Killed twice over: the second run's changes go on from the first's.
    changeEverything(restart(fx), "second");
    TMemform &form = restart(fx);
    QCOMPARE(control<MemoEdit>(&form, "persmemo")->memoText(),
             QString("5/3/2010\nFriday\nA good day\nfirst in Personal\nsecond in Personal"));
    QCOMPARE(control<MemoEdit>(&form, "busmemo")->memoText(),
             QString("Meeting\nfirst in Business\nsecond in Business\n"));
    QCOMPARE(control<MemoEdit>(&form, "jot")->memoText(),
             QString("jottings\nmore\nfirst in the Jotter\nsecond in the Jotter"));
    QCOMPARE(items(form.findChild<PickList *>("phrasecbo")),
             QStringList({"Dentist", "Call Mum", "first phrase", "second phrase"}));
    QCOMPARE(form.findChild<Adjustor *>("udder")->position(), 16);
    QCOMPARE(control<MemoEdit>(&form, "persmemo")->pointSize(), 16);
    QCOMPARE(form.findChild<TypedLimitEdit *>("Reminder")->text(), QString("second reminder"));
    QVERIFY(fx.platform.boxes.isEmpty());
    QCOMPARE(messageTexts(fx), QStringList({"The diary did not end normally last time. What was typed is back in "
                                            "the Jotter, the phrase list, the Personal memo, the Business memo "
                                            "and the settings."}));
    form.FormDestroy();
    QVERIFY(!journalExists());
    QCOMPARE(fx.read("personal.txt"),
             QByteArray("5/3/2010\r\nFriday\r\nA good day\r\nfirst in Personal\r\nsecond in Personal"));
    QCOMPARE(fx.read("phrase.txt"), QByteArray("Dentist\r\nCall Mum\r\nfirst phrase\r\nsecond phrase\r\n"));
    QCOMPARE(fx.read("conf.txt"), QByteArray("255\r\n8388608\r\n01/01/2011\r\nsecond reminder\r\n16"));
    QVERIFY(keptJournals().isEmpty());
}

void TestRecovery::firstRunWithoutStoreComesBack()
{
    WindowFixture fx;
    control<MemoEdit>(&fx.build(), "persmemo")->appendLine("typed");
    TMemform &form = restart(fx);
    QCOMPARE(fx.boxTexts(), QStringList({"Cannot open file Jotter.txt."}));
    QCOMPARE(control<MemoEdit>(&form, "persmemo")->memoText(), QString("persmemo\ntyped\n"));
    QCOMPARE(messageTexts(fx).size(), 1);
    form.FormDestroy();
    QCOMPARE(fx.read("personal.txt"), QByteArray("persmemo\r\ntyped\r\n"));
}

void TestRecovery::fileChangedSinceIsNotTakenUp()
{
    WindowFixture fx(ordinaryStore());
    changeEverything(fx.build(), "lost");
    kill(fx);
    fx.write("personal.txt", "brought by a sync tool");
    TMemform &form = restart(fx);
    QCOMPARE(control<MemoEdit>(&form, "persmemo")->memoText(), QString("brought by a sync tool"));
    QCOMPARE(control<MemoEdit>(&form, "jot")->memoText(), QString("jottings\nmore\nlost in the Jotter"));
    const QStringList kept = keptJournals();
    QCOMPARE(kept, QStringList({".dovetide-journal (2010-03-05 09.30.00)"}));
    QCOMPARE(messageTexts(fx).size(), 1);
    const QString readout = "typing not taken back (2010-03-05 09.30.00).txt";
    QVERIFY2(messageTexts(fx)[0].endsWith("What was typed in the Personal memo could not be taken back, as its file "
                                          "changed since or was not read; the journal is kept as \"" +
                                          kept[0] + "\", and what it holds is written out in \"" + readout + "\"."),
             qPrintable(messageTexts(fx)[0]));
    // The version it was typed into is gone, so its place is marked.
    QCOMPARE(fx.read(readout), QByteArray("=== the Personal memo (personal.txt), with what the file held then marked "
                                          "[...] ===\r\n[... 26 characters of personal.txt as it was then ...]\r\n"
                                          "lost in Personal\r\n"));
    // The new run's typing in Personal builds on the file as it is now.
    control<MemoEdit>(&form, "persmemo")->appendLine("new");
    TMemform &third = restart(fx);
    QCOMPARE(control<MemoEdit>(&third, "persmemo")->memoText(), QString("brought by a sync tool\nnew"));
    QCOMPARE(control<MemoEdit>(&third, "jot")->memoText(), QString("jottings\nmore\nlost in the Jotter"));
    QCOMPARE(messageTexts(fx).size(), 1);
    QVERIFY(!messageTexts(fx)[0].contains("could not"));
}

void TestRecovery::pagesNotLoadedAreWrittenOut()
{
    // Jotter.txt cannot be read, so neither run loads a page and the typing waits in the journal.
    std::map<QString, QByteArray> store = ordinaryStore();
    store.erase("Jotter.txt");
    WindowFixture fx(store);
    QVERIFY(QDir().mkdir("Jotter.txt"));
    TMemform &form = fx.build();
    control<MemoEdit>(&form, "persmemo")->appendLine("typed on the layout's text");
    addPhrase(form, "a phrase");
    restart(fx);
    const QString readout = "typing not taken back (2010-03-05 09.30.00).txt";
    QVERIFY2(messageTexts(fx).value(0).endsWith("\"" + readout + "\"."), qPrintable(messageTexts(fx).value(0)));
    QCOMPARE(fx.read(readout), QByteArray("=== the phrase list (phrase.txt) ===\r\na phrase\r\n\r\n"
                                          "=== the Personal memo (personal.txt) ===\r\npersmemo\r\n"
                                          "typed on the layout's text\r\n"));
    QCOMPARE(fx.read("personal.txt"), store.at("personal.txt"));
}

void TestRecovery::recordCutByTheCrash()
{
    WindowFixture fx(ordinaryStore());
    TMemform &form = fx.build();
    control<MemoEdit>(&form, "jot")->appendLine("whole");
    fx.ctx->journal.sync();
    control<MemoEdit>(&form, "persmemo")->appendLine("cut");
    kill(fx);
    QFile journal{QLatin1String(kJournalName)};
    QVERIFY(journal.resize(journal.size() - 3));
    TMemform &second = restart(fx);
    QCOMPARE(control<MemoEdit>(&second, "jot")->memoText(), QString("jottings\nmore\nwhole"));
    QCOMPARE(control<MemoEdit>(&second, "persmemo")->memoText(), QString("5/3/2010\nFriday\nA good day"));
    QCOMPARE(messageTexts(fx), QStringList({"The diary did not end normally last time. What was typed is back in "
                                            "the Jotter. The journal's last record was cut short, so the last "
                                            "moment before the end may be missing."}));
    // The damaged end is cut off, so what this run records follows whole records.
    control<MemoEdit>(&second, "busmemo")->appendLine("after");
    TMemform &third = restart(fx);
    QCOMPARE(control<MemoEdit>(&third, "busmemo")->memoText(), QString("Meeting\nafter\n"));
    QCOMPARE(control<MemoEdit>(&third, "jot")->memoText(), QString("jottings\nmore\nwhole"));
    QVERIFY(!messageTexts(fx)[0].contains("cut short"));
}

void TestRecovery::rewriteInPlaceCutShortIsTakenUp()
{
#ifdef Q_OS_UNIX
    WindowFixture fx(ordinaryStore());
    QCOMPARE(::link("personal.txt", "other.txt"), 0); // so it is rewritten in place
    const QByteArray old = fx.read("personal.txt");
    struct stat before {};
    QCOMPARE(::stat("personal.txt", &before), 0);
    TMemform &form = fx.build();
    control<MemoEdit>(&form, "persmemo")->appendLine("typed before the crash");
    fx.ctx->journal.sync();
    // The shut-down's write killed part-way: the file holds the start of a new text over the old one.
    const pid_t pid = ::fork();
    if (pid == 0) {
        SafeFile file("personal.txt", "personal.txt");
        file.write("a new text, half", 16);
        ::_exit(0); // as a kill: nothing is put back
    }
    int status = 0;
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    QVERIFY(fx.read("personal.txt") != old);
    QVERIFY(fx.read("personal.txt").startsWith("a new text, half"));

    TMemform &next = restart(fx);
    QCOMPARE(fx.read("personal.txt"), old);
    QCOMPARE(fx.read("other.txt"), old);
    struct stat after {};
    QCOMPARE(::stat("personal.txt", &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(QDir().entryList({".dovetide-old-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
    QCOMPARE(control<MemoEdit>(&next, "persmemo")->memoText(),
             QString("5/3/2010\nFriday\nA good day\ntyped before the crash"));
    QCOMPARE(messageTexts(fx), QStringList({"The diary did not end normally last time. What was typed is back in "
                                            "the Personal memo."}));
#else
    QSKIP("needs fork and hard links");
#endif
}

void TestRecovery::shutDownKilledBetweenTwoFilesIsTakenUp()
{
#ifdef Q_OS_UNIX
    WindowFixture fx(ordinaryStore());
    // The run in a child of its own, killed when its shut-down has written personal.txt's new text beside
    // it and fails on business.txt, the next file: the journal is left as that moment found it.
    const pid_t pid = ::fork();
    if (pid == 0) {
        KilledAtFirstError platform;
        AppContext ctx(platform, fx.clock, fx.regional);
        TMemform form(ctx);
        form.memoView();
        control<MemoEdit>(&form, "persmemo")->appendLine("written");
        control<MemoEdit>(&form, "busmemo")->appendLine("still to write");
        control<MemoEdit>(&form, "jot")->appendLine("still to write");
        if (!QDir().rename("business.txt", "aside") || !QDir().mkdir("business.txt")) ::_exit(2);
        form.FormDestroy();
        ::_exit(1);
    }
    int status = 0;
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QCOMPARE(fx.read("personal.txt"), ordinaryStore().at("personal.txt"));
    QCOMPARE(fx.read("Jotter.txt"), ordinaryStore().at("Jotter.txt"));
    QVERIFY(QDir().rmdir("business.txt"));
    QVERIFY(QDir().rename("aside", "business.txt"));

    TMemform &next = restart(fx);
    QCOMPARE(messageTexts(fx), QStringList({"The diary did not end normally last time. What was typed is back in "
                                            "the Jotter, the Personal memo and the Business memo."}));
    QVERIFY(keptJournals().isEmpty());
    QCOMPARE(control<MemoEdit>(&next, "persmemo")->memoText(), QString("5/3/2010\nFriday\nA good day\nwritten"));
    QCOMPARE(control<MemoEdit>(&next, "busmemo")->memoText(), QString("Meeting\nstill to write\n"));
    QCOMPARE(control<MemoEdit>(&next, "jot")->memoText(), QString("jottings\nmore\nstill to write"));
#else
    QSKIP("needs fork");
#endif
}

// Killed when personal.txt's new text has been renamed over it and business.txt's not yet: personal.txt
// is the version the journal announced, so its records are in it, and only the Business memo's are
// taken up.
void TestRecovery::shutDownKilledBetweenTwoRenamesIsTakenUp()
{
    WindowFixture fx(ordinaryStore());
    TMemform &form = fx.build();
    control<MemoEdit>(&form, "persmemo")->appendLine("written");
    control<MemoEdit>(&form, "busmemo")->appendLine("still to write");
    // The shut-down's steps (form_destroy.cpp) up to that moment.
    StoreKeeper &keeper = fx.ctx->keeper;
    fx.ctx->journal.sync();
    for (const auto &[file, memo] : {std::pair{StoreFile::Personal, "persmemo"}, {StoreFile::Business, "busmemo"}}) {
        const QString text = control<MemoEdit>(&form, memo)->memoText();
        QVERIFY(
            keeper.stage(file, storeFileName(file), text.size(), [text](SafeFile &out) { writeMemoText(out, text); }));
    }
    keeper.announceStaged();
    keeper.putInPlace(StoreFile::Personal);
    QCOMPARE(fx.read("personal.txt"), QByteArray("5/3/2010\r\nFriday\r\nA good day\r\nwritten"));
    QCOMPARE(fx.read("business.txt"), ordinaryStore().at("business.txt"));

    // Killed at once: personal.txt's new base, handed to the journal after the rename, never reached it.
    fx.form.reset();
    fx.ctx.reset();
    TMemform &next = restart(fx);
    QCOMPARE(messageTexts(fx), QStringList({"The diary did not end normally last time. What was typed is back in "
                                            "the Business memo."}));
    QVERIFY(keptJournals().isEmpty());
    QCOMPARE(control<MemoEdit>(&next, "persmemo")->memoText(), QString("5/3/2010\nFriday\nA good day\nwritten"));
    QCOMPARE(control<MemoEdit>(&next, "busmemo")->memoText(), QString("Meeting\nstill to write\n"));
    next.FormDestroy();
    QVERIFY(!journalExists());
    QCOMPARE(fx.read("personal.txt"), QByteArray("5/3/2010\r\nFriday\r\nA good day\r\nwritten"));
}

void TestRecovery::unreadableJournalIsKeptAside()
{
    WindowFixture fx(ordinaryStore());
    fx.write(QLatin1String(kJournalName), "not a journal at all");
    TMemform &form = fx.build();
    QCOMPARE(control<MemoEdit>(&form, "jot")->memoText(), QString("jottings\nmore"));
    QCOMPARE(keptJournals().size(), 1);
    QCOMPARE(fx.read(keptJournals()[0]), QByteArray("not a journal at all"));
    QCOMPARE(messageTexts(fx).size(), 1);
    QVERIFY(messageTexts(fx)[0].contains("A journal the diary could not read was found"));
    QVERIFY(!journalExists());
}

// A bad block in the middle of the journal, not a crash's cut: the records before it come back, and
// the whole ones after it, which may build on what it took, are kept aside for the user, not dropped.
void TestRecovery::damagedJournalKeepsWhatFollowsTheDamage()
{
    WindowFixture fx(ordinaryStore());
    TMemform &form = fx.build();
    control<MemoEdit>(&form, "jot")->appendLine("before the damage");
    fx.ctx->journal.sync();
    control<MemoEdit>(&form, "persmemo")->appendLine("in the damage");
    fx.ctx->journal.sync();
    control<MemoEdit>(&form, "busmemo")->appendLine("after the damage");
    addPhrase(form, "a phrase after it");
    kill(fx);
    QByteArray bytes = fx.read(QLatin1String(kJournalName));
    const qsizetype at = bytes.indexOf("in the damage");
    QVERIFY(at > 0);
    bytes[at] = 'X';
    fx.write(QLatin1String(kJournalName), bytes);

    TMemform &second = restart(fx);
    QCOMPARE(control<MemoEdit>(&second, "jot")->memoText(), QString("jottings\nmore\nbefore the damage"));
    QCOMPARE(control<MemoEdit>(&second, "persmemo")->memoText(), QString("5/3/2010\nFriday\nA good day"));
    QCOMPARE(control<MemoEdit>(&second, "busmemo")->memoText(), QString("Meeting\n"));
    const QStringList kept = keptJournals();
    QCOMPARE(kept, QStringList({".dovetide-journal (2010-03-05 09.30.00)"}));
    QCOMPARE(fx.read(kept[0]), bytes);
    const QString readout = "typing not taken back (2010-03-05 09.30.00).txt";
    QCOMPARE(messageTexts(fx), QStringList({"The diary did not end normally last time. What was typed is back in "
                                            "the Jotter. Part of the journal was damaged, so what was typed after "
                                            "it could not be taken back; the journal is kept as \"" +
                                            kept[0] + "\", and what it holds is written out in \"" + readout + "\"."}));
    const QByteArray written = fx.read(readout);
    QVERIFY2(written.contains("=== typed in the Business memo (business.txt) at character 8, after a damaged part "
                              "of the journal ===\r\nafter the damage\r\n"),
             written.constData());
    QVERIFY2(written.contains("=== the phrase list (phrase.txt), after a damaged part of the journal ===\r\n"
                              "Dentist\r\nCall Mum\r\na phrase after it"),
             written.constData());
    // The damaged part is cut off with the rest, so this run's records follow whole ones.
    control<MemoEdit>(&second, "busmemo")->appendLine("next run");
    TMemform &third = restart(fx);
    QCOMPARE(control<MemoEdit>(&third, "busmemo")->memoText(), QString("Meeting\nnext run\n"));
    QVERIFY(!messageTexts(fx)[0].contains("damaged"));
}

// A journal the next start may not open (its mode or owner changed since the crash): this run's end
// would remove it unread, so it goes aside whole and the user hears of it.
void TestRecovery::journalNotToBeOpenedIsMovedAside()
{
#ifdef Q_OS_UNIX
    WindowFixture fx(ordinaryStore());
    control<MemoEdit>(&fx.build(), "persmemo")->appendLine("typed before the kill");
    kill(fx);
    const QByteArray left = fx.read(QLatin1String(kJournalName));
    QVERIFY(left.contains("typed before the kill"));
    // As root the run is nobody's, whom root's rights do not reach.
    const int user = geteuid() == 0 ? 65534 : -1;
    const auto own = [user](const QString &path, mode_t mode) {
        const QByteArray local = QFile::encodeName(path);
        return (user < 0 || ::chown(local.constData(), uid_t(user), gid_t(user)) == 0) &&
               ::chmod(local.constData(), mode) == 0;
    };
    for (const QString &name : QDir().entryList(QDir::Files | QDir::Hidden))
        QVERIFY(own(name, 0644));
    QVERIFY(own(".", 0755));
    QVERIFY(own(QLatin1String(kJournalName), 0));
    const QString kept = ".dovetide-journal (2010-03-05 09.30.00)";
    const QString said = inChild(
        [&] {
            RecordingPlatform platform;
            AppContext ctx(platform, fx.clock, fx.regional);
            TMemform form(ctx);
            form.memoView();
            control<MemoEdit>(&form, "persmemo")->appendLine("typed in the next run");
            expect(texts(platform.messages) ==
                       "The diary did not end normally last time, and its journal could not be opened, so what "
                       "was typed then could not be taken back; the journal is kept as \"" +
                           kept + "\".",
                   "the start says: " + texts(platform.messages));
            form.FormDestroy();
        },
        user);
    QCOMPARE(said, QString("<no error>"));
    QVERIFY(own(kept, 0644));
    QCOMPARE(fx.read(kept), left);
    QVERIFY(!journalExists());
    QCOMPARE(fx.read("personal.txt"), QByteArray("5/3/2010\r\nFriday\r\nA good day\r\ntyped in the next run"));
#else
    QSKIP("needs POSIX permissions and fork");
#endif
}

void TestRecovery::normalEndLeavesNoJournal()
{
    WindowFixture fx(ordinaryStore());
    TMemform &form = fx.build();
    control<MemoEdit>(&form, "jot")->appendLine("x");
    fx.ctx->journal.sync();
    QVERIFY(journalExists());
    form.FormDestroy();
    QVERIFY(!journalExists());
    // A failed write keeps the journal, so the next start still has what that file lost.
    control<MemoEdit>(&form, "busmemo")->appendLine("kept");
    QVERIFY(QDir().rename("business.txt", "aside"));
    QVERIFY(QDir().mkdir("business.txt"));
    form.FormDestroy();
    QCOMPARE(fx.boxTexts(), QStringList({"Cannot create file business.txt."}));
    QVERIFY(journalExists());
    // The old file back, the very version the journal builds on.
    QVERIFY(QDir().rmdir("business.txt"));
    QVERIFY(QDir().rename("aside", "business.txt"));
    TMemform &second = restart(fx);
    QCOMPARE(control<MemoEdit>(&second, "busmemo")->memoText(), QString("Meeting\nkept\n"));
    QCOMPARE(control<MemoEdit>(&second, "jot")->memoText(), QString("jottings\nmore\nx"));
}

void TestRecovery::fileChangedWhileRunningIsKeptBeside()
{
    WindowFixture fx(ordinaryStore());
    TMemform &form = fx.build();
    control<MemoEdit>(&form, "persmemo")->appendLine("the diary's");
    fx.write("personal.txt", "an editor's\r\ntext");
    form.FormDestroy();
    const QString kept = "personal (changed outside 2010-03-05 09.30.00).txt";
    QCOMPARE(fx.read(kept), QByteArray("an editor's\r\ntext"));
    QCOMPARE(fx.read("personal.txt"), QByteArray("5/3/2010\r\nFriday\r\nA good day\r\nthe diary's"));
    QCOMPARE(messageTexts(fx), QStringList({"personal.txt was changed outside the diary while it ran: that version "
                                            "is kept as \"" +
                                            kept +
                                            "\", and personal.txt holds the diary's "
                                            "text."}));
}

void TestRecovery::editorVersionOfAnUnchangedPrintIsKept()
{
    WindowFixture fx(ordinaryStore());
    TMemform &form = fx.build();
    control<MemoEdit>(&form, "persmemo")->appendLine("printed");
    fx.ctx->activePage.choose("Personal");
    control<StatPanel>(&form, "statpanel")->printsClick();
    QCOMPARE(fx.read("personal.txt"), QByteArray("5/3/2010\r\nFriday\r\nA good day\r\nprinted"));
    fx.write("personal.txt", "changed in the editor");
    form.FormDestroy();
    QCOMPARE(fx.read("personal.txt"), QByteArray("changed in the editor"));
    QCOMPARE(messageTexts(fx).size(), 1);
    QVERIFY(messageTexts(fx)[0].startsWith("personal.txt was changed outside the diary after the diary wrote it"));
    QCOMPARE(QDir().entryList({"personal (*"}), QStringList());
}

void TestRecovery::editorVersionAndNewTypingAreBothKept()
{
    WindowFixture fx(ordinaryStore());
    TMemform &form = fx.build();
    fx.ctx->activePage.choose("Jotter");
    control<StatPanel>(&form, "statpanel")->printsClick();
    fx.write("Jotter.txt", "changed in the editor");
    control<MemoEdit>(&form, "jot")->appendLine("typed since");
    form.FormDestroy();
    QCOMPARE(fx.read("Jotter.txt"), QByteArray("jottings\r\nmore\r\ntyped since"));
    QCOMPARE(fx.read("Jotter (changed outside 2010-03-05 09.30.00).txt"), QByteArray("changed in the editor"));
    QCOMPARE(messageTexts(fx).size(), 1);
}

void TestRecovery::shutDownKeepsTheDaysFirstVersions()
{
    const auto store = ordinaryStore();
    WindowFixture fx(store);
    QDir().mkpath(".dovetide-backup/2010-02-26");
    fx.write(".dovetide-backup/2010-02-26/Jotter.txt", "older than a week");
    QDir().mkpath(".dovetide-backup/2010-02-27");
    TMemform &form = fx.build();
    control<MemoEdit>(&form, "jot")->appendLine("today");
    form.FormDestroy();
    // Only the file that was written needed one: the others are still the day's first versions.
    QCOMPARE(QDir(".dovetide-backup/2010-03-05").entryList(QDir::Files | QDir::Hidden), QStringList{"Jotter.txt"});
    QCOMPARE(fx.read(".dovetide-backup/2010-03-05/Jotter.txt"), store.at("Jotter.txt"));
    QCOMPARE(QDir(".dovetide-backup").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList({"2010-02-27", "2010-03-05"}));
    control<MemoEdit>(&form, "jot")->appendLine("again");
    form.FormDestroy();
    QCOMPARE(fx.read(".dovetide-backup/2010-03-05/Jotter.txt"), store.at("Jotter.txt"));
    QVERIFY(fx.platform.boxes.isEmpty());
    QVERIFY(fx.platform.messages.isEmpty());
}

// The day's backup of personal.txt, kept by an earlier run today.
void keepTodaysBackup(WindowFixture &fx)
{
    QVERIFY(QDir().mkpath(".dovetide-backup/2010-03-05"));
    fx.write(".dovetide-backup/2010-03-05/personal.txt", fx.read("personal.txt"));
}

void TestRecovery::memoGrownAtItsEndIsGrownInPlace_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("backupKept");
    QTest::addColumn<int>("at"); // where the text goes in; from the end when below 0 (-1: at the end)
    QTest::addColumn<bool>("inPlace");
    const QByteArray ordinary = ordinaryStore().at("personal.txt");
    QTest::newRow("typed at the end") << ordinary << true << -1 << true;
    // Growing changes the old file itself, so the day's backup is copied once the text first grows.
    QTest::newRow("the day's first write") << ordinary << false << -1 << true;
    QTest::newRow("typed before the end") << ordinary << true << 3 << false;
    QTest::newRow("typed before the last character") << ordinary << true << -2 << false;
    // The old bytes are not what the diary writes: the whole file is written, its line breaks CR LF.
    QTest::newRow("lone line breaks") << QByteArray("5/3/2010\nFriday\rA good day") << true << -1 << false;
}

void TestRecovery::memoGrownAtItsEndIsGrownInPlace()
{
#ifdef Q_OS_UNIX
    QFETCH(QByteArray, stored);
    QFETCH(bool, backupKept);
    QFETCH(int, at);
    QFETCH(bool, inPlace);
    auto store = ordinaryStore();
    store["personal.txt"] = stored;
    WindowFixture fx(store);
    if (backupKept) keepTodaysBackup(fx);
    const FileIdentity before = identityOf("personal.txt");
    TMemform &form = fx.build();
    auto *memo = control<MemoEdit>(&form, "persmemo");
    QString text = memo->memoText();
    const qsizetype where = at < 0 ? text.size() + 1 + at : at;
    memo->replaceRange(where, where, "typed\n");
    text.insert(where, "typed\n");
    form.FormDestroy();

    QCOMPARE(fx.read("personal.txt"), text.toLatin1().replace("\n", "\r\n"));
    QCOMPARE(identityOf("personal.txt").node == before.node, inPlace);
    QCOMPARE(fx.read(".dovetide-backup/2010-03-05/personal.txt"), stored);
    QCOMPARE(QDir().entryList({".dovetide-tmp-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
    QVERIFY(!journalExists());
    QVERIFY(fx.platform.boxes.isEmpty());
    QVERIFY(fx.platform.messages.isEmpty());
#else
    QSKIP("grows files in place only on POSIX systems");
#endif
}

void TestRecovery::textTypedAndTakenBackLeavesTheFile()
{
#ifdef Q_OS_UNIX
    WindowFixture fx(ordinaryStore());
    keepTodaysBackup(fx);
    const FileIdentity before = identityOf("personal.txt");
    TMemform &form = fx.build();
    auto *memo = control<MemoEdit>(&form, "persmemo");
    const qsizetype end = memo->memoText().size();
    memo->replaceRange(end, end, "typed");
    memo->replaceRange(end, end + 5, "");
    form.FormDestroy();
    QVERIFY(identityOf("personal.txt") == before);
    QVERIFY(!journalExists());
#else
    QSKIP("grows files in place only on POSIX systems");
#endif
}

void TestRecovery::growthCutShortIsTakenUp_data()
{
    // How much of the growth the killed run had written, and how: the bytes, or where a system wrote
    // nothing yet, zeros.
    QTest::addColumn<int>("written");
    QTest::addColumn<bool>("zeros");
    QTest::newRow("announced, nothing written") << 0 << false;
    QTest::newRow("half written") << 12 << false;
    QTest::newRow("written, its time not yet given") << 24 << false;
    QTest::newRow("zeros where nothing was written yet") << 24 << true;
    QTest::newRow("grown whole, the journal not told") << -1 << false;
}

void TestRecovery::growthCutShortIsTakenUp()
{
#ifdef Q_OS_UNIX
    QFETCH(int, written);
    QFETCH(bool, zeros);
    WindowFixture fx(ordinaryStore());
    keepTodaysBackup(fx);
    const QByteArray old = fx.read("personal.txt");
    const QString typed = "5/3/2010\nFriday\nA good day\ntyped before the crash";
    const QByteArray grown = "\r\ntyped before the crash";
    QCOMPARE(grown.size(), 24);
    TMemform &form = fx.build();
    control<MemoEdit>(&form, "persmemo")->appendLine("typed before the crash");
    // The shut-down's steps (form_destroy.cpp) up to the growth, which goes in the journal first.
    StoreKeeper &keeper = fx.ctx->keeper;
    QVERIFY(keeper.stageMemo(StoreFile::Personal, "personal.txt", typed));
    keeper.announceStaged();
    if (written < 0) {
        keeper.putInPlace(StoreFile::Personal);
    } else {
        QFile file("personal.txt");
        QVERIFY(file.open(QIODevice::Append));
        file.write(zeros ? QByteArray(written, '\0') : grown.first(written));
    }
    QCOMPARE(fx.read("personal.txt").size(), old.size() + (written < 0 ? grown.size() : written));
    // Killed then: what the journal was handed after the growth never reached it.
    fx.form.reset();
    fx.ctx.reset();

    TMemform &next = restart(fx);
    QVERIFY(keptJournals().isEmpty());
    QCOMPARE(control<MemoEdit>(&next, "persmemo")->memoText(), typed);
    // Cut back, the file takes the typing up again; grown whole, it holds it already.
    QCOMPARE(fx.read("personal.txt"), written < 0 ? old + grown : old);
    QCOMPARE(messageTexts(fx), written < 0 ? QStringList()
                                           : QStringList({"The diary did not end normally last time. What was "
                                                          "typed is back in the Personal memo."}));
    next.FormDestroy();
    QCOMPARE(fx.read("personal.txt"), old + grown);
    QVERIFY(!journalExists());
#else
    QSKIP("grows files in place only on POSIX systems");
#endif
}

void TestRecovery::readOnlyFolderKeepsTheTyping_data()
{
    QTest::addColumn<int>("fileMode");
    QTest::newRow("files the user may write") << 0644;
    QTest::newRow("files read-only too") << 0444;
}

// The store folder takes no journal: it is kept in the user's folder for the store, and taken up from
// there after a kill and after a shut-down that could not write the files.
void TestRecovery::readOnlyFolderKeepsTheTyping()
{
#ifdef Q_OS_UNIX
    QFETCH(int, fileMode);
    WindowFixture fx(ordinaryStore());
    const ReadOnlyStore store{mode_t(fileMode)};
    const QString fallback = fallbackFolderFor(QDir::current().canonicalPath())
                                 .replace(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                                          QDir("data").absolutePath());
    const QString typed = "5/3/2010\nFriday\nA good day\ntyped before the kill";
    QCOMPARE(store.run(fx,
                       [&](TMemform &form, AppContext &ctx, RecordingPlatform &platform) {
                           expect(texts(platform.messages) ==
                                      "The diary cannot add files to this folder, so what you type is kept in " +
                                          fallback +
                                          " until the end of the run saves it, and any text it cannot "
                                          "save goes there too.",
                                  "told at the first start: " + texts(platform.messages));
                           control<MemoEdit>(&form, "persmemo")->appendLine("typed before the kill");
                           ctx.journal.sync();
                           expect(ctx.journal.path() == fallback + "/.dovetide-journal", ctx.journal.path());
                       }),
             QString("<no error>"));
    QVERIFY(QFile::exists(fallback + "/.dovetide-journal"));

    bool writable = fileMode & S_IWUSR;
    const auto comesBack = [&](TMemform &form, AppContext &, RecordingPlatform &platform) {
        expect(texts(platform.messages) ==
                   "The diary did not end normally last time. What was typed is back in the Personal memo.",
               "the start says: " + texts(platform.messages));
        expect(control<MemoEdit>(&form, "persmemo")->memoText() == typed, "not back");
        form.FormDestroy();
        const QStringList cannot = texts(platform.boxes).split(" | ").filter("Cannot create file");
        // Only the memo typed into needs writing; the files as they were are left alone.
        expect(cannot.size() == (writable ? 0 : 1), "the end says: " + texts(platform.boxes));
        // The day's backups go to the user's folder too, so the end tells only of what it could not write.
        const QString unwritten = "personal.txt could not be written, so the diary's text for it is kept as \"" +
                                  fallback + "/personal (not saved 2010-03-05 09.30.00";
        expect(platform.messages.size() == (writable ? 1 : 2) &&
                   (writable || platform.messages[1].text.startsWith(unwritten)),
               "the end tells: " + texts(platform.messages));
    };
    QCOMPARE(store.run(fx, comesBack), QString("<no error>"));
    // The day's backup keeps the version a write replaced; a file that could not be opened for its new
    // text was never replaced, and needs none.
    const QString backup = fallback + "/.dovetide-backup/2010-03-05/personal.txt";
    QCOMPARE(QFile::exists(backup), writable);
    if (writable) QCOMPARE(bytesAt(backup), ordinaryStore().at("personal.txt"));
    if (!writable) {
        // Nothing could be written: the typing waits in the journal for the next start, which finds it
        // there once the folder takes files again.
        QCOMPARE(fx.read("personal.txt"), ordinaryStore().at("personal.txt"));
        QCOMPARE(bytesAt(fallback + "/personal (not saved 2010-03-05 09.30.00).txt"),
                 QByteArray(typed.toLatin1()).replace("\n", "\r\n"));
        QVERIFY(store.letWrite());
        writable = true;
        QCOMPARE(store.run(fx, comesBack), QString("<no error>"));
    } else {
        QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 7); // six and data
    }
    QCOMPARE(fx.read("personal.txt"), QByteArray(typed.toLatin1()).replace("\n", "\r\n"));
    QVERIFY(!QFile::exists(fallback + "/.dovetide-journal"));
#else
    QSKIP("needs POSIX permissions and fork");
#endif
}

// A page whose file was not read keeps its new text aside; where the store folder takes no file, in
// the user's folder for the store, and the box names it whole.
void TestRecovery::readOnlyFolderKeepsUnsavedTextInTheUsersFolder()
{
#ifdef Q_OS_UNIX
    std::map<QString, QByteArray> files = ordinaryStore();
    files.erase("Jotter.txt");
    WindowFixture fx(files);
    const ReadOnlyStore store{0644};
    const QString fallback = fallbackFolderFor(QDir::current().canonicalPath())
                                 .replace(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                                          QDir("data").absolutePath());
    const QString kept = fallback + "/personal (not saved 2010-03-05 09.30.00).txt";
    QCOMPARE(store.run(fx,
                       [&](TMemform &form, AppContext &, RecordingPlatform &platform) {
                           control<MemoEdit>(&form, "persmemo")->appendLine("typed");
                           platform.clear();
                           form.FormDestroy();
                           // The missing file cannot be made there, as on every start in such a folder.
                           expect(texts(platform.boxes) == "Cannot create file Jotter.txt.",
                                  "the end says: " + texts(platform.boxes));
                           expect(texts(platform.messages)
                                      .contains("so it was left as it is: the new text is kept as \"" + kept + "\"."),
                                  "the end says: " + texts(platform.messages));
                       }),
             QString("<no error>"));
    QCOMPARE(bytesAt(kept), QByteArray("persmemo\r\ntyped\r\n"));
    QCOMPARE(fx.read("personal.txt"), files.at("personal.txt"));
#else
    QSKIP("needs POSIX permissions and fork");
#endif
}

// Nowhere to keep the journal: the risk is told at every start, and the store is written as ever.
void TestRecovery::readOnlyFolderWithNoFolderOfTheUsersSaysSo()
{
#ifdef Q_OS_UNIX
    WindowFixture fx(ordinaryStore());
    const ReadOnlyStore store{0644};
    const auto run = [&](TMemform &form, AppContext &, RecordingPlatform &platform) {
        expect(texts(platform.messages) == "The diary cannot add files to this folder, nor to a folder of yours: "
                                           "what you type is saved only at the end of the run, and a crash "
                                           "before it would lose it.",
               "the start says: " + texts(platform.messages));
        control<MemoEdit>(&form, "persmemo")->appendLine("typed");
        QTest::qWait(300); // the journal's failed start comes back in that time, and is not told again
        expect(platform.boxes.isEmpty(), "typing says: " + texts(platform.boxes));
        form.FormDestroy();
        expect(platform.boxes.isEmpty(), "the end says: " + texts(platform.boxes));
    };
    // A data folder inside the store folder, which cannot be made.
    QCOMPARE(store.run(fx, run, "no data"), QString("<no error>"));
    QCOMPARE(store.run(fx, run, "no data"), QString("<no error>"));
    QCOMPARE(fx.read("personal.txt"), QByteArray("5/3/2010\r\nFriday\r\nA good day\r\ntyped\r\ntyped"));
#else
    QSKIP("needs POSIX permissions and fork");
#endif
}

// A disk so full that it takes neither the store, nor a copy, nor the journal: the shut-down reports
// the text as kept nowhere, so the window stays open; once there is room, the next one saves it all.
void TestRecovery::fullDiskKeepsTheWindowOpen()
{
#ifdef Q_OS_LINUX
    WindowFixture fx;
    QVERIFY(QDir().mkdir("disk"));
    const QByteArray folder = QFile::encodeName(QDir("disk").absolutePath());
    const SmallDisk disk(folder, "size=256k");
    if (!disk.mounted()) QSKIP("cannot mount a tmpfs here");
    const QString said = inChild([&] {
        expect(QDir::setCurrent(QString::fromLocal8Bit(folder)), "into the disk");
        for (const auto &[name, bytes] : ordinaryStore()) {
            QFile file(name);
            expect(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), "store written");
        }
        qputenv("XDG_DATA_HOME", folder + "/data"); // the user's folder on the same disk
        RecordingPlatform platform;
        AppContext ctx(platform, fx.clock, fx.regional);
        TMemform form(ctx);
        form.memoView();
        auto *memo = control<MemoEdit>(&form, "persmemo");
        memo->appendLine("typed before");
        ctx.journal.sync();
        {
            QFile filler("filler");
            expect(filler.open(QIODevice::WriteOnly), "filler");
            const QByteArray block(4096, 'f');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        memo->appendLine(QString(20000, QLatin1Char('p')));
        // Warned once the journal has failed and the typing paused, while there is time to make room.
        expect(QTest::qWaitFor([&] { return !platform.boxes.isEmpty(); }, 10000), "no warning while typing");
        expect(platform.boxes.constFirst().text.contains("can no longer be kept for the next start"), "the warning");
        platform.boxes.clear();
        expect(!form.FormDestroy(), "the end took the text as kept");
        expect(platform.boxes.size() >= 1, "no error box");
        for (const RecordingPlatform::Box &box : platform.boxes)
            expect(!box.text.contains("can no longer be kept"), "warned again at the end");

        expect(QFile::remove("filler"), "room made");
        expect(form.FormDestroy(), "the second end found no room");
        QFile personal("personal.txt");
        expect(personal.open(QIODevice::ReadOnly), "personal.txt");
        expect(personal.readAll() == "5/3/2010\r\nFriday\r\nA good day\r\ntyped before\r\n" + QByteArray(20000, 'p'),
               "personal.txt lacks the typing");
    });
    QCOMPARE(said, QStringLiteral("<no error>"));
#else
    QSKIP("needs a tmpfs");
#endif
}

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
