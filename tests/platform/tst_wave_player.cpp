// The wave player against a private PulseAudio server with a null sink: what reaches the sink's monitor is
// what was played. Also checks the embedded sounds and pictures are of the formats the window expects.
#include "platform/wave_player.h"
#include "wave_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/prctl.h>

#include <csignal>
#include <optional>

using namespace wave_fixture;

namespace {

// The rate the recorder is asked to deliver and the divisor that turns sample positions into
// seconds in soundingSpan(), so 22050 samples apart is one second. Both uses must keep to the same
// value.
constexpr int recordRate = 22050;

// A child that dies with the test, so a crashed test leaves no server behind.
void tieToParent(QProcess &process)
{
    // The modifier runs in the child between fork and exec, and the death signal stays set across
    // the exec. It takes effect only if installed before start().
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// Loud samples of a recording, as seconds from the first to the last; nullopt when all of it was quiet.
std::optional<double> soundingSpan(const QByteArray &s16)
{
    // The bytes are read in the host's own order, which matches the recorder's s16le on a
    // little-endian machine. A trailing odd byte is dropped by the division.
    const auto *samples = reinterpret_cast<const qint16 *>(s16.constData());
    const qsizetype count = s16.size() / 2;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < count; ++i) {
        // The fixture's tone peaks near 0.6 * 32767 = 19660, so 2000 lies well below it and above
        // faint noise. Samples near the tone's zero crossings are skipped too, which does no harm
        // since just the outermost loud ones are kept.
        if (std::abs(int(samples[i])) < 2000) continue;
        if (first < 0) first = i;
        last = i;
    }
    if (first < 0) return std::nullopt;
    // Loud samples at 1000 and 3205 give 2205 / 22050 = 0.1 s. Silence between the two ends counts
    // as part of the span, and a single loud sample gives 0.0, which is not the same as nullopt.
    return double(last - first) / recordRate;
}

// Neither this nor le16() checks bounds: the caller makes sure that the bytes from "at" on exist.
quint32 le32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 le16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// A resource that cannot be opened comes back empty, and the RIFF check in
// soundsHaveTheirFormats() then fails.
QByteArray resource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// One server is shared by the playback cases, which skip when serverUp_ is false. The case without
// a server and the check of the embedded sounds run either way.
class WavePlayerTest : public QObject {
    Q_OBJECT

    QTemporaryDir runtime_;
    // Declared after runtime_, so it is destroyed first and the server is gone before its
    // directory is removed.
    QProcess server_;
    bool serverUp_ = false;

    bool startServer();
    QByteArray record(const std::function<void()> &during, int milliseconds);
    int streamsOnServer();

private slots:
    void initTestCase();
    void cleanupTestCase();

    void noServerMeansNoOutputsAndSilence();
    void playsEveryFormatWhole_data();
    void playsEveryFormatWhole();
    void newSoundStopsThePlayingOne();
    void letsTheServerGoAfterTheSound();
    void malformedImagesAreSilent_data();
    void malformedImagesAreSilent();

    void soundsHaveTheirFormats_data();
    void soundsHaveTheirFormats();
};

// Returns true only once the server's socket exists, and only then points this process at it. It
// must run before a WavePlayer is used here, which initTestCase() sees to.
bool WavePlayerTest::startServer()
{
    const QString dir = runtime_.path();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", dir);
    env.insert("HOME", dir);
    server_.setProcessEnvironment(env);
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tieToParent(server_);
    // With -n the default script is not loaded, so the server has just the modules named here. The
    // idle time of -1 keeps it running between cases, when no client is connected.
    server_.start("pulseaudio", {"-n", "--daemonize=no", "--exit-idle-time=-1", "--log-level=error", "-L",
                                 "module-native-protocol-unix auth-anonymous=1", "-L",
                                 "module-null-sink sink_name=nullsink", "-L", "module-always-sink"});
    if (!server_.waitForStarted(5000)) return false;
    const QString socket = dir + "/pulse/native";
    // A started process is not yet a listening one, so this waits for the socket: 100 rounds of 50
    // ms, about 5 s. A server that dies meanwhile ends the wait at once.
    for (int i = 0; i < 100 && !QFile::exists(socket); ++i) {
        if (server_.state() != QProcess::Running) return false;
        QTest::qWait(50);
    }
    if (!QFile::exists(socket)) return false;
    // Qt's sound output and the recorder both reach the server through these.
    qputenv("XDG_RUNTIME_DIR", dir.toLocal8Bit());
    qputenv("PULSE_SERVER", ("unix:" + socket).toLocal8Bit());
    return true;
}

// Runs "during" while the null sink's monitor is being recorded, then goes on for the given time.
// An empty result means that the recorder never got going, and in that case "during" was not run.
QByteArray WavePlayerTest::record(const std::function<void()> &during, int milliseconds)
{
    QProcess parec;
    tieToParent(parec);
    parec.start("parec", {"-d", "nullsink.monitor", "--raw", "--format=s16le", "--channels=1",
                          QString("--rate=%1").arg(recordRate), "--latency-msec=20"});
    if (!parec.waitForStarted(5000)) return {};
    // The monitor streams silence from the moment it is connected; the first bytes mean it is listening.
    if (!QTest::qWaitFor([&] { return parec.bytesAvailable() > 0; }, 5000)) return {};
    // These first bytes are kept, so a recording that worked is not empty even when nothing was
    // played.
    QByteArray samples = parec.readAll();
    during();
    // qWait() keeps the event loop turning, so a player that depends on events can go on while the
    // recording runs.
    QTest::qWait(milliseconds);
    parec.terminate();
    parec.waitForFinished(3000);
    // What the recorder wrote before it ended is still buffered in the process object, and is
    // added here.
    return samples + parec.readAll();
}

// Playback streams the server holds open, from any client.
int WavePlayerTest::streamsOnServer()
{
    QProcess pactl;
    pactl.start("pactl", {"list", "short", "sink-inputs"});
    // A failed query gives -1, which cannot pass for "no streams". Otherwise pactl prints one line
    // per stream, so the line ends are counted.
    if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0) return -1;
    return int(pactl.readAllStandardOutput().count('\n'));
}

void WavePlayerTest::initTestCase()
{
    QVERIFY(runtime_.isValid());
    serverUp_ = startServer();
    if (!serverUp_) qWarning("pulseaudio could not be started: the playback cases skip");
}

void WavePlayerTest::cleanupTestCase()
{
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    if (!server_.waitForFinished(3000)) server_.kill();
}

void WavePlayerTest::noServerMeansNoOutputsAndSilence()
{
    // The empty directory holds no socket, and PULSE_SERVER names one that does not exist. The
    // settings go to the probe alone, so this process can still reach its own server.
    QTemporaryDir empty;
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", empty.path());
    env.insert("HOME", empty.path());
    env.insert("PULSE_SERVER", "unix:" + empty.path() + "/none");
    probe.setProcessEnvironment(env);
    probe.start(DT_SILENT_PROBE, QStringList());
    QVERIFY(probe.waitForFinished(20000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);
    QCOMPARE(probe.readAllStandardOutput().trimmed(), QByteArray("0"));
}

void WavePlayerTest::playsEveryFormatWhole_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<double>("seconds");
    // Short sounds first: those are the ones a player that stops at the end of its data loses.
    QTest::newRow("22050 Hz stereo 16-bit, 0.1 s") << toneWave(22050, 2, 16, 0.1) << 0.1;
    QTest::newRow("11025 Hz mono 8-bit, 0.1 s") << toneWave(11025, 1, 8, 0.1) << 0.1;
    QTest::newRow("22050 Hz mono 8-bit, 1.25 s") << toneWave(22050, 1, 8, 1.25) << 1.25;
    QTest::newRow("44100 Hz mono 16-bit, 0.5 s") << toneWave(44100, 1, 16, 0.5) << 0.5;
    const QByteArray half = toneSamples(22050, 1, 16, 0.3, 440);
    // The chunk claims 1 << 20 = 1048576 bytes, but 0.3 s holds 6615 samples, or 13230 bytes. What
    // is there must be played.
    QTest::newRow("data chunk claiming more than there is")
        << riff(fmtChunk(22050, 1, 16) + dataChunk(half, 1 << 20)) << 0.3;
    // The LIST chunk has the odd size 5, so a pad byte follows "abcde", and a reader that ignores
    // it misses the fmt chunk. The lengths are passed because the literals contain zero bytes.
    QTest::newRow("unknown chunks before and after fmt")
        << riff("LIST" + QByteArray("\x05\0\0\0abcde\0", 10) + fmtChunk(22050, 1, 16) + "fact" +
                QByteArray("\x04\0\0\0\0\0\0\0", 8) + dataChunk(half))
        << 0.3;
}

void WavePlayerTest::playsEveryFormatWhole()
{
    if (!serverUp_) QSKIP("no sound server");
    QFETCH(QByteArray, image);
    QFETCH(double, seconds);
    QCOMPARE(WavePlayer::outputCount(), 1);
    WavePlayer player;
    const QByteArray heard = record([&] { player.play(image); }, int(seconds * 1000) + 1200);
    const std::optional<double> span = soundingSpan(heard);
    QVERIFY2(span, "nothing was heard");
    // For the 0.1 s sounds this accepts 0.06 to 0.25 s, so a sound cut short fails and some delay
    // in the output does not.
    QVERIFY2(*span > seconds - 0.04 && *span < seconds + 0.15, qPrintable(QString("heard %1 s").arg(*span)));
}

void WavePlayerTest::newSoundStopsThePlayingOne()
{
    if (!serverUp_) QSKIP("no sound server");
    WavePlayer player;
    // The recording goes on for 2.2 s after the second sound starts, longer than the 1.7 s left of
    // the first, so a first sound that kept playing would be heard.
    const QByteArray heard = record(
        [&] {
            player.play(toneWave(22050, 1, 8, 2.0, 440));
            QTest::qWait(300);
            player.play(toneWave(22050, 1, 8, 0.1, 880));
            // A failure here leaves just the lambda: the case is marked failed, but the recording
            // is still finished.
            QCOMPARE(streamsOnServer(), 1);
        },
        2200);
    const std::optional<double> span = soundingSpan(heard);
    QVERIFY2(span, "nothing was heard");
    // 0.3 s of the first sound and 0.1 s of the second, and nothing of the first after that.
    QVERIFY2(*span > 0.3 && *span < 0.8, qPrintable(QString("heard %1 s").arg(*span)));
}

void WavePlayerTest::letsTheServerGoAfterTheSound()
{
    if (!serverUp_) QSKIP("no sound server");
    WavePlayer player;
    player.play(toneWave(11025, 1, 8, 0.1));
    // The stream has to be seen first, or the zero awaited next could be the one from before the
    // sound began.
    QTRY_COMPARE_WITH_TIMEOUT(streamsOnServer(), 1, 2000);
    QTRY_COMPARE_WITH_TIMEOUT(streamsOnServer(), 0, 5000);
}

void WavePlayerTest::malformedImagesAreSilent_data()
{
    QTest::addColumn<QByteArray>("image");
    const QByteArray tone = toneSamples(22050, 1, 16, 0.3, 440);
    const QByteArray fmt = fmtChunk(22050, 1, 16);
    const QByteArray whole = riff(fmt + dataChunk(tone));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header cut short") << whole.left(10);
    QTest::newRow("not RIFF") << "RIFX" + whole.mid(4);
    QTest::newRow("not WAVE") << whole.left(8) + "AVI " + whole.mid(12);
    QTest::newRow("no fmt chunk") << riff(dataChunk(tone));
    QTest::newRow("no data chunk") << riff(fmt);
    QTest::newRow("data before fmt") << riff(dataChunk(tone) + fmt);
    // The 8 bytes of chunk header promise 16 bytes, but only 10 follow.
    QTest::newRow("fmt chunk cut short") << riff(fmt.left(8 + 10));
    // The size is 0x7fffffff, the largest signed 32-bit value, so adding an offset to it in 32
    // bits would overflow.
    QTest::newRow("fmt chunk's size beyond the image") << riff(fmt.left(4) + QByteArray("\xff\xff\xff\x7f", 4));
    QTest::newRow("not PCM") << riff(fmtChunk(22050, 1, 16, 3) + dataChunk(tone));
    QTest::newRow("12-bit samples") << riff(fmtChunk(22050, 1, 12) + dataChunk(tone));
    QTest::newRow("no channels") << riff(fmtChunk(22050, 0, 16) + dataChunk(tone));
    QTest::newRow("no sample rate") << riff(fmtChunk(0, 1, 16) + dataChunk(tone));
    // A frame of two 16-bit channels takes 4 bytes, and 3 are given.
    QTest::newRow("less than one frame of data") << riff(fmtChunk(22050, 2, 16) + dataChunk(tone.left(3)));
}

void WavePlayerTest::malformedImagesAreSilent()
{
    if (!serverUp_) QSKIP("no sound server");
    QFETCH(QByteArray, image);
    WavePlayer player;
    const QByteArray heard = record([&] { player.play(image); }, 500);
    // Tells a recorder that failed from real silence, since soundingSpan() gives nullopt for both.
    QVERIFY(!heard.isEmpty());
    QVERIFY(!soundingSpan(heard));
}

void WavePlayerTest::soundsHaveTheirFormats_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("dataBytes");
    // The byte counts fix the lengths too: 24000 bytes at 4 per frame are 6000 frames, about 0.27
    // s.
    QTest::newRow("year") << ":/sounds/year.wav" << 22050 << 2 << 16 << 24000;
    QTest::newRow("click") << ":/sounds/click.wav" << 11025 << 1 << 8 << 5480;
    QTest::newRow("reminder") << ":/sounds/reminder.wav" << 22050 << 1 << 8 << 27558;
}

void WavePlayerTest::soundsHaveTheirFormats()
{
    QFETCH(QString, path);
    const QByteArray wave = resource(path);
    QVERIFY(wave.startsWith("RIFF") && wave.mid(8, 4) == "WAVE");
    // The RIFF size leaves out the 8 bytes of the tag and the size field itself.
    QCOMPARE(le32(wave, 4), quint32(wave.size() - 8));
    std::optional<QByteArray> fmt, data;
    for (qsizetype at = 12; at + 8 <= wave.size();) {
        const quint32 size = le32(wave, at + 4);
        // Checked before the chunk is cut out, since mid() would quietly return less than asked.
        QVERIFY(at + 8 + qsizetype(size) <= wave.size());
        if (wave.mid(at, 4) == "fmt ") fmt = wave.mid(at + 8, size);
        if (wave.mid(at, 4) == "data") data = wave.mid(at + 8, size);
        // Chunks start at even offsets: a size of 5 moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    QVERIFY(fmt && data);
    QCOMPARE(le16(*fmt, 0), quint16(1));
    QTEST(int(le16(*fmt, 2)), "channels");
    QTEST(int(le32(*fmt, 4)), "rate");
    QTEST(int(le16(*fmt, 14)), "bits");
    QTEST(int(data->size()), "dataBytes");
    // Starts and ends at rest, so playing it makes no click.
    const char rest = le16(*fmt, 14) == 8 ? char(0x80) : char(0);
    // The size was compared above, so there is a first and a last byte. For 16-bit sound these are
    // the low byte of the first sample and the high byte of the last.
    QCOMPARE(data->front(), rest);
    QCOMPARE(data->back(), rest);
}

QTEST_GUILESS_MAIN(WavePlayerTest)
#include "tst_wave_player.moc"
