// The window's first paint comes before the memo view is built: the start-up's effects all happen
// before it, in their order, and whatever reaches the memo view early builds it first and then acts.

#include "window_fixture.h"

#include "app/memo_view.h"
#include "memo/memo_edit.h"
#include "settings/configure_page.h"
#include "settings/typed_limit_edit.h"
#include "store/journal.h"
#include "widgets/day_calendar.h"
#include "widgets/grad_label.h"
#include "widgets/speed_button.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Every box and sound of the platform, in the order they came.
class SequencePlatform : public RecordingPlatform {
public:
    // One list for boxes, messages and sounds together, since the base class keeps error boxes and
    // messages in lists of their own and so loses the order between them.
    QStringList sequence;

    void errorBox(const QString &title, const QString &text) override
    {
        sequence << "error: " + text;
        RecordingPlatform::errorBox(title, text);
    }
    void messageBox(const QString &title, const QString &text) override
    {
        // Only the text up to the first full stop is kept, so a recovery message reads the same
        // whichever pages it goes on to name.
        sequence << "message: " + text.section(QLatin1Char('.'), 0, 0);
        RecordingPlatform::messageBox(title, text);
    }
    void playWave(const QByteArray &waveImage) override
    {
        sequence << QStringLiteral("sound");
        RecordingPlatform::playWave(waveImage);
    }
};

// Windows made by start() report to sequencePlatform, while those made by the inherited build()
// report to the fixture's own platform. A killed run set up beforehand therefore leaves nothing in
// the sequence.
struct Fixture : WindowFixture {
    using WindowFixture::WindowFixture;
    SequencePlatform sequencePlatform;
    // Makes the window and stops there, with no show() and no memoView(), so a test sees what the
    // constructor alone has done.
    TMemform &start()
    {
        // The window holds a reference to the context, so the context is made first. Any earlier
        // window must be gone by now, or it would be left with a destroyed context.
        ctx = std::make_unique<AppContext>(sequencePlatform, clock, regional);
        form = std::make_unique<TMemform>(*ctx);
        return *form;
    }
};

// Looks the view up by type and object name among all the window's descendants; asking
// form.memoView() instead would build it.
bool memoViewBuilt(const TMemform &form)
{
    return form.findChild<MemoView *>(QStringLiteral("Mountpanel")) != nullptr;
}

// A run that typed and was killed: its journal is left for the next start.
void killedRunTyped(WindowFixture &fx, const QString &typed)
{
    control<MemoEdit>(&fx.build(), "persmemo")->appendLine(typed);
    // Puts the typed line on disk in the journal. The window then goes without FormDestroy(),
    // which would have saved the text and removed the journal.
    fx.ctx->journal.sync();
    // The window goes before the context it refers to.
    fx.form.reset();
    fx.ctx.reset();
}

} // namespace

class TestFirstPaint : public QObject {
    Q_OBJECT

private slots:
    void startUpEffectsComeBeforeTheMemoView_data();
    void startUpEffectsComeBeforeTheMemoView();
    void builtOnceTheWindowIsPainted();
    void earlyActionsBuildFirst_data();
    void earlyActionsBuildFirst();
    void recoveredTypingGoesOnAfterTheBuild();
};

void TestFirstPaint::startUpEffectsComeBeforeTheMemoView_data()
{
    QTest::addColumn<QByteArray>("conf");
    QTest::addColumn<bool>("journalLeft");
    QTest::addColumn<QStringList>("sequence");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("personal");
    const QString recovery = "message: The diary did not end normally last time";
    // The ordinary store's Personal memo as the edit shows it, with bare line feeds where the file
    // has CR LF.
    const QString text = "5/3/2010\nFriday\nA good day";
    // The third line of conf.txt is the fixture's own day, 5 March 2010, so the reminder sounds
    // and its text becomes the caption.
    QTest::newRow("reminder due") << QByteArray("255\r\n0\r\n05/03/2010\r\nParty\r\n12") << false
                                  << QStringList({"sound"}) << "Party" << text;
    // The same date is due here, but the unreadable first line gives an error box, no sound, and
    // the ordinary caption.
    QTest::newRow("bad colour") << QByteArray("x\r\n0\r\n05/03/2010\r\nParty\r\n12") << false
                                << QStringList({"error: 'x' is not a valid integer value."}) << "Dovetide 1.5" << text;
    QTest::newRow("reminder, then the journal") << QByteArray("255\r\n0\r\n05/03/2010\r\nParty\r\n12") << true
                                                << QStringList({"sound", recovery}) << "Party" << text + "\ntyped";
    // The fault is in the last line, after the date and the reminder, and still no reminder comes.
    // The error box precedes the journal's message.
    QTest::newRow("bad size, then the journal")
        << QByteArray("255\r\n0\r\n05/03/2010\r\nParty\r\nbig") << true
        << QStringList({"error: 'big' is not a valid integer value.", recovery}) << "Dovetide 1.5" << text + "\ntyped";
}

void TestFirstPaint::startUpEffectsComeBeforeTheMemoView()
{
    QFETCH(QByteArray, conf);
    QFETCH(bool, journalLeft);
    QFETCH(QStringList, sequence);
    QFETCH(QString, title);
    QFETCH(QString, personal);
    auto store = ordinaryStore();
    store["conf.txt"] = conf;
    Fixture fx(store);
    if (journalLeft) killedRunTyped(fx, "typed");
    TMemform &form = fx.start();
    QVERIFY(!memoViewBuilt(form));
    QCOMPARE(fx.sequencePlatform.sequence, sequence);
    QCOMPARE(control<GradLabel>(&form, "Grad")->caption(), title);

    // Building the view adds no effect of its own, and it shows what the start-up and the journal gave.
    form.memoView();
    // The whole list is compared again, so a box or sound repeated by the build would make it
    // longer and fail.
    QCOMPARE(fx.sequencePlatform.sequence, sequence);
    QCOMPARE(control<MemoEdit>(&form, "persmemo")->memoText(), personal);
    QCOMPARE(control<QLineEdit>(&form, "datehold")->text(), QString("05/03/2010"));
}

void TestFirstPaint::builtOnceTheWindowIsPainted()
{
    WindowFixture fx(ordinaryStore());
    TMemform &form = fx.buildUnpainted();
    QVERIFY(!memoViewBuilt(form));
    QVERIFY(fx.showActive());
    // Runs the event loop until the view exists. Nothing here calls memoView(), so the build must
    // come from the window itself once it is shown.
    QTRY_VERIFY(memoViewBuilt(form));
    QVERIFY(!form.memoViewShown());
    QCOMPARE(control<MemoEdit>(&form, "busmemo")->memoText(), QString("Meeting\n"));
    QCOMPARE(control<MemoEdit>(&form, "busmemo")->backgroundColour(), 255);
    // The calendar view keeps the focus and lies on top, as in the layout.
    QCOMPARE(QApplication::focusWidget(), form.findChild<QWidget *>("gotoyear"));
    // Qt keeps child widgets in stacking order, the later ones on top, so a higher index means
    // nearer the user.
    const QObjectList views = form.findChild<QWidget *>("clientArea")->children();
    QVERIFY(views.indexOf(form.findChild<QWidget *>("Mountpanel")) <
            views.indexOf(form.findChild<QWidget *>("facade")));
}

void TestFirstPaint::earlyActionsBuildFirst_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("memoViewShown");
    QTest::addColumn<QByteArray>("personal");
    QTest::addColumn<QByteArray>("conf");
    const QByteArray stored = ordinaryStore().at("personal.txt");
    const QByteArray settings = ordinaryStore().at("conf.txt");
    // The click adds the day's heading to the stored memo: 15 March 2010 was a Monday.
    QTest::newRow("day click") << "day" << true << stored + "\r\n15/3/2010\r\nMonday" << settings;
    QTest::newRow("Alt+V") << "viewer" << true << stored << settings;
    // The click empties the date and reminder lines of conf.txt, keeps the other three, and leaves
    // the memo view hidden.
    QTest::newRow("title click") << "title" << false << stored << QByteArray("255\r\n8388608\r\n\r\n\r\n12");
    QTest::newRow("Escape") << "escape" << false << stored << settings;
}

// Each action comes once the window is shown, before the event loop has run once, so before the first
// paint.
void TestFirstPaint::earlyActionsBuildFirst()
{
    QFETCH(QString, action);
    QFETCH(bool, memoViewShown);
    QFETCH(QByteArray, personal);
    QFETCH(QByteArray, conf);
    WindowFixture fx(ordinaryStore());
    TMemform &form = fx.buildUnpainted();
    QSignalSpy ends(&form, &TMemform::endRequested);
    form.show();
    QVERIFY(!memoViewBuilt(form));
    if (action == "day") {
        auto *mwf = control<DayCalendar>(&form, "mwf");
        QTest::mouseClick(mwf, Qt::LeftButton, {}, mwf->dayRect(QDate(2010, 3, 15)).center());
    } else if (action == "viewer") {
        // The key goes to an edit that takes characters, so the window has to act on Alt+V before
        // the edit does.
        QTest::keyClick(control<QLineEdit>(&form, "gotoyear"), Qt::Key_V, Qt::AltModifier);
    } else if (action == "title") {
        QTest::mouseClick(control<GradLabel>(&form, "Grad"), Qt::LeftButton);
    } else {
        QTest::keyClick(control<QLineEdit>(&form, "gotoyear"), Qt::Key_Escape);
    }
    QCOMPARE(form.memoViewShown(), memoViewShown);
    // Escape only asks for the end through the signal; the shut-down itself is called below for
    // each row.
    QCOMPARE(ends.size(), action == "escape" ? 1 : 0);
    if (memoViewShown) QCOMPARE(fx.ctx->activePage.caption(), QString("Personal"));

    // The shut-down writes the store, so the comparisons below would show text lost or changed by
    // acting on a view that was not ready.
    form.FormDestroy();
    QCOMPARE(fx.boxTexts(), QStringList());
    QCOMPARE(fx.read("personal.txt"), personal);
    QCOMPARE(fx.read("conf.txt"), conf);
    QCOMPARE(fx.read("Jotter.txt"), ordinaryStore().at("Jotter.txt"));
}

// The journal's records of this run build on the text it took up before the memo view existed.
void TestFirstPaint::recoveredTypingGoesOnAfterTheBuild()
{
    WindowFixture fx(ordinaryStore());
    killedRunTyped(fx, "first run");
    TMemform &second = fx.buildUnpainted();
    // The first run started from an ordinary store and said nothing, so the one message is the
    // second run's recovery, told before its memo view was built.
    QCOMPARE(fx.platform.messages.size(), 1);
    auto *mwf = control<DayCalendar>(&second, "mwf");
    QTest::mouseClick(mwf, Qt::LeftButton, {}, mwf->dayRect(QDate(2010, 3, 15)).center());
    // This run is killed too, so personal.txt still holds only the stored text, and both additions
    // below can come only from the journal.
    fx.ctx->journal.sync();
    fx.form.reset();
    fx.ctx.reset();

    TMemform &third = fx.build();
    // The stored text, then the first run's line, then the second run's heading. Records counted
    // from the file's text without "first run" would not give this result.
    QCOMPARE(control<MemoEdit>(&third, "persmemo")->memoText(),
             QString("5/3/2010\nFriday\nA good day\nfirst run\n15/3/2010\nMonday"));
}

QTEST_MAIN(TestFirstPaint)
#include "tst_first_paint.moc"
