// Clips while the sound server goes away and comes back, or hangs, under a real sound server
// of the test's own (scripts/sound-server, which records what its device plays and lets the
// test take the server away and bring it back on the same socket): a clip goes on to its end,
// silent while the server is away and heard again once it is back, and one started while the
// server is away ends all the same. A clip opened and started while the server hangs (stopped
// by a signal: it takes connections and answers nothing) opens and shows its pictures, and is
// heard once the server goes on; so is a sound, and a clip or sound through a server that hangs
// during its play. A clip whose server hangs or ends during its open, a few milliseconds in or
// later, opens and plays all the same. The clip program ends cleanly when its input ends during
// an open. The clip is the fireworks (about eleven seconds) or a clip ffmpeg makes, the sound a
// tone GStreamer writes.

#include "platform/media/MediaPlayer.h"
#include "platform/media/MediaProtocol.h"
#include "platform/media/RealMediaPlayer.h"
#include "platform/ui/RuntimeError.h"
#include "support/ClipProgram.h"
#include "support/SoundListener.h"
#include "support/TestSoundServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <csignal>
#include <limits>
#include <optional>

namespace {

constexpr int kRate = 16000; // the recording's: 16-bit samples, one channel
constexpr qint64 kFireworksMs = 10900;
// The clips ffmpeg makes for the test.
constexpr qint64 kClipMs = 8000;
constexpr QSize kClipSize(320, 240);
// A clip that stalls is ended by the player's watch once it has shown nothing for
// kSilentMs: a clip that ends within that time of the server's return ended by itself.
constexpr qint64 kEndAfterReturnMs = RealMediaPlayer::kSilentMs - 1000;

// When the player last painted a picture. A clip with pictures that the player's silence watch
// ended had shown none for kSilentMs; one that ended by itself showed them to its end, however
// slowly a loaded computer played it.
class LastPicture : public QObject
{
public:
    explicit LastPicture(MediaPlayer *player)
        : m_player(player)
    {
        player->installEventFilter(this);
    }
    // Never painted: as long ago as the test.
    qint64 sinceMs() const { return m_last.isValid() ? m_last.elapsed() : kNever; }
    static constexpr qint64 kNever = std::numeric_limits<qint64>::max();
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_player->PlayState() == MediaPlayer::mpPlaying)
            m_last.start();
        return false;
    }

private:
    MediaPlayer *m_player;
    QElapsedTimer m_last;
};
// The longest a clip that ended by itself may have shown no new picture before its end.
constexpr qint64 kLastPictureMs = RealMediaPlayer::kSilentMs / 2;

// What the sound server's device has played, as recorded by scripts/sound-server.
class Recording
{
public:
    qint64 end() const { return QFileInfo(path()).size() & ~qint64(1); }
    // How loud the loudest 50 ms since `from` was (root mean square).
    double loudestSince(qint64 from) const
    {
        QFile f(path());
        if (!f.open(QIODevice::ReadOnly) || !f.seek(from))
            return 0;
        const QByteArray bytes = f.readAll();
        const auto *s = reinterpret_cast<const qint16 *>(bytes.constData());
        const qsizetype count = bytes.size() / 2;
        const qsizetype window = kRate / 20;
        double loudest = 0;
        for (qsizetype a = 0; a + window <= count; a += window / 2) {
            double sum = 0;
            for (qsizetype i = a; i < a + window; ++i)
                sum += double(s[i]) * s[i];
            loudest = std::max(loudest, std::sqrt(sum / double(window)));
        }
        return loudest;
    }
    static QString path() { return qEnvironmentVariable("SOUND_SERVER_RECORD"); }
};

// How bright the brightest of the picture's pixels is (0 to 255): a dark surface shows none
// of a clip's pictures.
int brightest(const QImage &shot)
{
    int most = 0;
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4)
            most = qMax(most, qGray(shot.pixel(x, y)));
    return most;
}

} // namespace

class tst_ClipServer : public QObject
{
    Q_OBJECT

    QWidget screen;
    MediaPlayer *player = nullptr;

    QTemporaryDir made;

    // An eight-second tone as a WAV file, written by GStreamer's own encoder.
    QString eightSecondSound()
    {
        const QString path = made.filePath(QStringLiteral("tone.wav"));
        if (!QFileInfo::exists(path))
            QProcess::execute(QStringLiteral("gst-launch-1.0"),
                              {QStringLiteral("-q"), QStringLiteral("audiotestsrc"),
                               QStringLiteral("num-buffers=80"),
                               QStringLiteral("samplesperbuffer=1600"), QStringLiteral("!"),
                               QStringLiteral("audio/x-raw,rate=16000,channels=1"),
                               QStringLiteral("!"), QStringLiteral("wavenc"), QStringLiteral("!"),
                               QStringLiteral("filesink"), QStringLiteral("location=") + path});
        return path;
    }

    // What every clip here must have done by its end, whatever the server did meanwhile: played
    // its whole length (less a margin for its start) and been heard after the server came back
    // (the recording from `back` on). Empty when it did, else what went wrong.
    static QString playedWholeAndHeard(const QElapsedTimer &playing, qint64 lengthMs, qint64 back)
    {
        if (playing.elapsed() < lengthMs - 1500)
            return QStringLiteral("the clip ended after %1 s, before its end")
                .arg(playing.elapsed() / 1000.0);
        const double loudest = Recording().loudestSince(back);
        if (loudest <= 300)
            return QStringLiteral("no sound after the server came back (loudest %1)").arg(loudest);
        return {};
    }

    // The fireworks, their server back (started again or gone on) this moment: they end by
    // themselves, whole, and are heard from here on. Not ended by the silence watch: their
    // last picture came just before their end. A fault in words, else "".
    static QString endsWholeOnceTheServerIsBack(QSignalSpy &finished,
                                                const LastPicture &lastPicture,
                                                const QElapsedTimer &playing)
    {
        QElapsedTimer sinceReturn;
        sinceReturn.start();
        const qint64 back = Recording().end();
        if (!finished.wait(int(kFireworksMs + RealMediaPlayer::kSilentMs + 30000)))
            return QStringLiteral("the clip did not end");
        if (lastPicture.sinceMs() >= kLastPictureMs)
            return QStringLiteral("the clip ended %1 s after the server came back and %2 s after "
                                  "its last picture: ended by the silence watch")
                .arg(sinceReturn.elapsed() / 1000.0)
                .arg(lastPicture.sinceMs() / 1000.0);
        return playedWholeAndHeard(playing, kFireworksMs, back);
    }

    // A clip of lengthMs, a test picture of kClipSize and a tone, written by ffmpeg with these
    // arguments (once a run).
    QString clip(const QString &name, const QStringList &encoding, qint64 lengthMs = kClipMs)
    {
        const QString path = made.filePath(name);
        if (QFileInfo::exists(path))
            return path;
        const QString seconds = QString::number(lengthMs / 1000.0);
        QProcess::execute(
            QStringLiteral("ffmpeg"),
            QStringList{
                "-nostdin", "-v", "error", "-threads", "1", "-f", "lavfi", "-i",
                QStringLiteral("testsrc=size=%1x%2:rate=25:duration=%3")
                    .arg(kClipSize.width())
                    .arg(kClipSize.height())
                    .arg(seconds),
                "-f", "lavfi", "-i",
                QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds)} +
                encoding + QStringList{path});
        return path;
    }

    void open()
    {
        try {
            player->setFileName(asset(QStringLiteral("fireworks.mpg")));
        } catch (const RuntimeError &e) {
            QFAIL(qPrintable(e.description()));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(Recording::path()).isFile() &&
                     !qEnvironmentVariableIsEmpty("SOUND_SERVER"),
                 "this test runs under scripts/sound-server --record");
        screen.resize(320, 240);
        player = MediaPlayer::create(&screen);
        player->setGeometry(screen.rect());
        screen.show();
        player->show();
    }

    // The server restarts three seconds into the fireworks (away for a second): they go on to
    // their end rather than ending at the restart, and their sound is heard again.
    void fireworksGoOnThroughARestartOfTheServer()
    {
        open();
        QSignalSpy finished(player, &MediaPlayer::finished);
        LastPicture lastPicture(player);
        QElapsedTimer playing;
        playing.start();
        player->Play();
        QVERIFY(!finished.wait(3000));
        QVERIFY(TestSoundServer::control("--stop"));
        runFor(1000);
        QVERIFY(TestSoundServer::control("--start"));
        const QString fault = endsWholeOnceTheServerIsBack(finished, lastPicture, playing);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(player->PlayState(), int(MediaPlayer::mpStopped));
    }

    // A clip opened and started while the server is away, which comes back three seconds in:
    // the clip ends within its length and a bound, and its sound is heard once the server is
    // back.
    void aClipStartedWhileTheServerIsAwayEnds()
    {
        QVERIFY(TestSoundServer::control("--stop"));
        open();
        QSignalSpy finished(player, &MediaPlayer::finished);
        LastPicture lastPicture(player);
        QElapsedTimer playing;
        playing.start();
        player->Play();
        QVERIFY(!finished.wait(3000));
        QVERIFY(TestSoundServer::control("--start"));
        const QString fault = endsWholeOnceTheServerIsBack(finished, lastPicture, playing);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // The fireworks opened and started while the server hangs, which goes on four seconds
    // into the play: the file opens (the server's silence is not the file's fault), the
    // pictures show at once, the sound is heard once the server goes on, and the clip ends by
    // itself.
    void aClipOpenedWhileTheServerHangsShowsItsPicturesAtOnce()
    {
        TestSoundServer::FrozenServer frozen;
        QVERIFY2(frozen.frozen(), "the test's sound server could not be stopped");
        QElapsedTimer opening;
        opening.start();
        open();
        QVERIFY2(opening.elapsed() < MediaPlayer::kLoadTimeoutMs,
                 qPrintable(
                     QStringLiteral("the clip took %1 s to open").arg(opening.elapsed() / 1000.0)));
        QSignalSpy finished(player, &MediaPlayer::finished);
        LastPicture lastPicture(player);
        QElapsedTimer playing;
        playing.start();
        player->Play();
        // The fireworks' first rocket rises from the dark within a second of the start.
        QTRY_VERIFY2_WITH_TIMEOUT(brightest(player->grab().toImage()) > 60,
                                  "no picture while the server hangs", 10000);
        qInfo("the first bright picture %.1f s after Play", playing.elapsed() / 1000.0);
        QVERIFY(finished.isEmpty());
        while (playing.elapsed() < 4000)
            QTest::qWait(100);
        frozen.thaw();
        const QString fault = endsWholeOnceTheServerIsBack(finished, lastPicture, playing);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // A clip or a sound while the server hangs (stopped by a signal) at its open or during its
    // play, and goes on three seconds later: the file opens (the server's silence is not the
    // file's fault), plays by the clock to its end rather than waiting on the server, and is
    // heard once the server goes on.
    void aClipOrSoundPlaysToItsEndThroughAHangingServer_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("lengthMs");
        QTest::addColumn<bool>("atOpen"); // else 1.5 s into the play
        const QString sound = eightSecondSound();
        QTest::addRow("WAV sound, server hangs at its open") << sound << qint64(8000) << true;
        QTest::addRow("WAV sound, server hangs during its play") << sound << qint64(8000) << false;
        QTest::addRow("fireworks, server hangs during their play")
            << asset(QStringLiteral("fireworks.mpg")) << kFireworksMs << false;
    }
    void aClipOrSoundPlaysToItsEndThroughAHangingServer()
    {
        QFETCH(QString, file);
        QFETCH(qint64, lengthMs);
        QFETCH(bool, atOpen);
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
        std::optional<TestSoundServer::FrozenServer> frozen;
        if (atOpen) {
            frozen.emplace();
            QVERIFY2(frozen->frozen(), "the test's sound server could not be stopped");
        }
        QElapsedTimer opening;
        opening.start();
        try {
            player->setFileName(file);
        } catch (const RuntimeError &e) {
            QFAIL(qPrintable(QStringLiteral("the file did not open: ") + e.description()));
        }
        QVERIFY2(opening.elapsed() < MediaPlayer::kLoadTimeoutMs,
                 qPrintable(
                     QStringLiteral("the file took %1 s to open").arg(opening.elapsed() / 1000.0)));
        QSignalSpy finished(player, &MediaPlayer::finished);
        LastPicture lastPicture(player);
        QElapsedTimer playing;
        playing.start();
        player->Play();
        if (!atOpen) {
            QVERIFY(!finished.wait(1500));
            frozen.emplace();
            QVERIFY2(frozen->frozen(), "the test's sound server could not be stopped");
        }
        QVERIFY2(!finished.wait(3000), "the play ended while the server hung");
        frozen.reset(); // thawed
        const qint64 back = Recording().end();
        QVERIFY2(finished.wait(int(lengthMs + RealMediaPlayer::kSilentMs)), "the play did not end");
        if (player->sourceSize().isEmpty())
            QVERIFY2(
                playing.elapsed() < lengthMs + kEndAfterReturnMs,
                qPrintable(QStringLiteral("the play ended after %1 s: ended by the silence watch")
                               .arg(playing.elapsed() / 1000.0)));
        else
            QVERIFY2(lastPicture.sinceMs() < kLastPictureMs,
                     qPrintable(QStringLiteral("the clip ended %1 s after its last picture: "
                                               "ended by the silence watch")
                                    .arg(lastPicture.sinceMs() / 1000.0)));
        const QString fault = playedWholeAndHeard(playing, lengthMs, back);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // The server hangs (SIGSTOP) or ends a few milliseconds into a clip's open, after it has
    // answered the program's first question of the open, or later in it, and goes on or is
    // started again three seconds later, or stays gone: the clip opens all the same, with its
    // size and length (the server's silence or loss is not the file's fault), plays by the
    // clock to its end, and is heard once the server is back. The program has opened the clip
    // once before, so that the open timed here is not slowed by the program's own start.
    void aClipOpensWhateverTheServerDoesDuringItsOpen_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("server"); // "hangs", "restarts" or "ends"
        QTest::addColumn<int>("atMs");       // after the open was asked
        const QString mpeg =
            clip(QStringLiteral("clip.mpg"), {"-c:v", "mpeg1video", "-c:a", "mp2", "-f", "mpeg"});
        const QString h264 = clip(QStringLiteral("clip.mov"),
                                  {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac"});
        // A warm program takes some 200 ms to open these clips: the first answer comes a few
        // milliseconds in, and the pipeline with sound connects to the server after it.
        for (const int at : {5, 10, 20, 40})
            QTest::addRow("MPEG-1/MP2, server hangs %d ms into the open", at)
                << mpeg << "hangs" << at;
        for (const int at : {5, 20})
            QTest::addRow("H.264/AAC, server hangs %d ms into the open", at)
                << h264 << "hangs" << at;
        for (const int at : {5, 150}) {
            QTest::addRow("MPEG-1/MP2, server restarts %d ms into the open", at)
                << mpeg << "restarts" << at;
            QTest::addRow("H.264/AAC, server restarts %d ms into the open", at)
                << h264 << "restarts" << at;
        }
        QTest::addRow("MPEG-1/MP2, server ends 30 ms into the open") << mpeg << "ends" << 30;
        QTest::addRow("H.264/AAC, server ends 30 ms into the open") << h264 << "ends" << 30;
    }
    void aClipOpensWhateverTheServerDoesDuringItsOpen()
    {
        QFETCH(QString, file);
        QFETCH(QString, server);
        QFETCH(int, atMs);
        QVERIFY2(QFileInfo(file).isFile(), "ffmpeg did not make the clip");
        ClipProgram program;
        QVERIFY2(program.process().waitForStarted(10000), "the clip program did not start");
        const QByteArray encoded = MediaProtocol::encodePath(file);
        // What the program answers to the request of this serial (empty: nothing in time).
        auto answer = [&program](const QByteArray &serial, QDeadlineTimer deadline) {
            for (;;) {
                const ClipProgram::Said said = program.next(deadline);
                if (said.words.isEmpty() || said.words.value(1) == serial)
                    return said.words;
                if (said.words.value(0) == "frame")
                    program.send("next");
            }
        };
        program.send("open 1 " + encoded);
        QCOMPARE(answer("1", QDeadlineTimer(60000)).value(0), QByteArray("opened"));

        // Whatever happens, the server runs again when the row ends.
        struct Restart
        {
            ~Restart() { TestSoundServer::control("--start"); }
        } restart;
        std::optional<TestSoundServer::FrozenServer> frozen;
        program.send("open 2 " + encoded);
        QTest::qSleep(atMs);
        QElapsedTimer sinceAway;
        sinceAway.start();
        if (server == QLatin1String("hangs")) {
            frozen.emplace();
            QVERIFY2(frozen->frozen(), "the test's sound server could not be stopped");
        } else {
            QVERIFY2(TestSoundServer::end(), "the test's sound server could not be ended");
        }
        // The program bounds its own waits: a late answer is a "failed" one, not none at all.
        const QByteArrayList opened = answer("2", QDeadlineTimer(60000));
        qInfo("answered %.2f s after the server went", sinceAway.elapsed() / 1000.0);
        QVERIFY2(
            opened.value(0) == "opened",
            qPrintable(QStringLiteral("not opened: %1").arg(QString::fromUtf8(opened.join(' ')))));
        QCOMPARE(QSize(opened.value(2).toInt(), opened.value(3).toInt()), kClipSize);
        QVERIFY2(qAbs(opened.value(4).toLongLong() - kClipMs) <= 500,
                 qPrintable(QStringLiteral("said to last %1 ms").arg(opened.value(4).toInt())));

        QElapsedTimer playing;
        playing.start();
        program.send("play 3 1 " + encoded);
        const bool comesBack = server != QLatin1String("ends");
        qint64 back = -1; // where the recording stood when the server came back
        qint64 backInPlay = 0;
        int pictures = 0;
        QByteArrayList ended;
        const QDeadlineTimer deadline(kClipMs + RealMediaPlayer::kSilentMs + 20000);
        while (ended.isEmpty()) {
            if (comesBack && back < 0 && sinceAway.elapsed() >= 3000) {
                if (frozen)
                    frozen.reset(); // thawed
                else
                    QVERIFY2(TestSoundServer::control("--start"),
                             "the test's sound server did not start again");
                back = Recording().end();
                backInPlay = playing.elapsed();
            }
            const qint64 cue = comesBack && back < 0 ? 3000 - sinceAway.elapsed() : 1000;
            const ClipProgram::Said said =
                program.next(QDeadlineTimer(qBound<qint64>(1, cue, deadline.remainingTime())));
            if (said.words.isEmpty()) {
                QVERIFY2(!deadline.hasExpired(), "the clip did not end");
                QVERIFY2(program.process().state() == QProcess::Running, "the clip program ended");
            } else if (said.words.value(0) == "frame") {
                ++pictures;
                program.send("next");
            } else if (said.words.value(0) == "ended" && said.words.value(1) == "3") {
                ended = said.words;
            }
        }
        QVERIFY2(ended.size() <= 2 || ended.mid(2).join(' ').trimmed().isEmpty(),
                 qPrintable(QStringLiteral("the clip ended with: %1")
                                .arg(QString::fromUtf8(ended.mid(2).join(' ')))));
        QVERIFY2(pictures >= 10, qPrintable(QStringLiteral("%1 pictures").arg(pictures)));
        QVERIFY2(playing.elapsed() >= kClipMs - 1500,
                 qPrintable(QStringLiteral("the clip ended after %1 s, before its end")
                                .arg(playing.elapsed() / 1000.0)));
        // A loaded computer may take the server's own start past the last seconds of the
        // clip, which are played on without asking for the sound again.
        if (comesBack && backInPlay <= kClipMs - 3000) {
            const QString fault = playedWholeAndHeard(playing, kClipMs, back);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        } else if (comesBack) {
            qInfo("the server was back only %.1f s into the play: not listened for",
                  backInPlay / 1000.0);
        }
        program.process().closeWriteChannel();
        QVERIFY2(program.process().waitForFinished(30000), "the clip program did not end");
        QCOMPARE(program.process().exitCode(), 0);
    }

    // The server hangs a few milliseconds into a clip's open and stays so for fourteen
    // seconds: the program's connections to it are cut (the open waits on it), and the clip
    // opens and plays to its end without sound. Nothing of the program connects to the server
    // again on the thread that takes the pictures while it hangs (the backend's device list
    // did so every three seconds, holding that thread each time until the watch cut it again,
    // and the open never answered).
    void aClipOpensThroughALongHang()
    {
        constexpr qint64 kLengthMs = 20000;
        constexpr qint64 kHangMs = 14000;
        const QString file = clip(QStringLiteral("long.mpg"),
                                  {"-c:v", "mpeg1video", "-c:a", "mp2", "-f", "mpeg"}, kLengthMs);
        QVERIFY2(QFileInfo(file).isFile(), "ffmpeg did not make the clip");
        ClipProgram program(ClipProgram::Errors::Kept);
        QVERIFY2(program.process().waitForStarted(10000), "the clip program did not start");
        const QByteArray encoded = MediaProtocol::encodePath(file);
        auto answer = [&program](const QByteArray &serial) {
            for (;;) {
                const QByteArrayList said = program.next(QDeadlineTimer(60000)).words;
                if (said.isEmpty() || said.value(1) == serial)
                    return said;
                if (said.value(0) == "frame")
                    program.send("next");
            }
        };
        // Opened once with sound before, as a lesson's clips are.
        program.send("open 1 " + encoded);
        QCOMPARE(answer("1").value(0), QByteArray("opened"));

        struct Restart
        {
            ~Restart() { TestSoundServer::control("--start"); }
        } restart;
        std::optional<TestSoundServer::FrozenServer> frozen;
        const qsizetype errorsBefore = program.errors().size();
        program.send("open 2 " + encoded);
        QTest::qSleep(10);
        QElapsedTimer hanging;
        hanging.start();
        frozen.emplace();
        QVERIFY2(frozen->frozen(), "the test's sound server could not be stopped");
        const QByteArrayList opened = answer("2");
        QVERIFY2(opened.value(0) == "opened",
                 qPrintable(QString::fromUtf8("not opened: " + opened.join(' '))));
        program.send("play 3 1 " + encoded);
        QElapsedTimer playing;
        playing.start();
        QByteArray errorsWhileHanging;
        QByteArrayList ended;
        const QDeadlineTimer deadline(kLengthMs + RealMediaPlayer::kSilentMs + 60000);
        while (ended.isEmpty()) {
            if (frozen && hanging.elapsed() >= kHangMs) {
                errorsWhileHanging = program.errors().mid(errorsBefore);
                frozen.reset(); // thawed
            }
            const ClipProgram::Said said = program.next(QDeadlineTimer(200));
            if (said.words.value(0) == "frame") {
                program.send("next");
            } else if (said.words.value(0) == "ended" && said.words.value(1) == "3") {
                ended = said.words;
            } else if (said.words.isEmpty()) {
                QVERIFY2(!deadline.hasExpired(), "the clip did not end");
                QVERIFY2(program.process().state() == QProcess::Running, "the clip program ended");
            }
        }
        // Not asserted, since a loaded computer holds the main thread for reasons of its own
        // (each then cuts the question the program has out to the server), but told.
        qInfo("the watch cut connections %d times in the %.1f s the server hung",
              int(errorsWhileHanging.count("to it cut")), kHangMs / 1000.0);
        QVERIFY2(ended.size() <= 2 || ended.mid(2).join(' ').trimmed().isEmpty(),
                 qPrintable(QString::fromUtf8("the clip ended with: " + ended.mid(2).join(' '))));
        QVERIFY2(playing.elapsed() >= kLengthMs - 1500,
                 qPrintable(QStringLiteral("the clip ended after %1 s, before its end")
                                .arg(playing.elapsed() / 1000.0)));
        program.process().closeWriteChannel();
        QVERIFY2(program.process().waitForFinished(30000), "the clip program did not end");
        QCOMPARE(program.process().exitCode(), 0);
    }

    // The game lets the clip program go (its input ends) while it opens a file, the server
    // answering or hanging: the program ends by itself, cleanly.
    void theClipProgramEndsCleanlyWhenLetGoDuringAnOpen_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("hanging");
        const QString formats = asset(QStringLiteral("../tests/platform/media/formats"));
        for (const bool hanging : {false, true}) {
            const char *server = hanging ? "hanging server" : "server answering";
            QTest::addRow("fireworks, %s", server)
                << asset(QStringLiteral("fireworks.mpg")) << hanging;
            QTest::addRow("sound, %s", server) << formats + QStringLiteral("/sound.wav") << hanging;
            QTest::addRow("ASF clip, %s", server)
                << formats + QStringLiteral("/clip.wmv") << hanging;
        }
    }
    void theClipProgramEndsCleanlyWhenLetGoDuringAnOpen()
    {
        QFETCH(QString, file);
        QFETCH(bool, hanging);
        QVERIFY(QFileInfo(file).isFile());
        std::optional<TestSoundServer::FrozenServer> frozen;
        if (hanging) {
            frozen.emplace();
            QVERIFY2(frozen->frozen(), "the test's sound server could not be stopped");
        }
        for (int round = 0; round < 3; ++round) {
            QProcess program;
            program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            program.start(QDir(qEnvironmentVariable("QUORBEL_PROGRAM_DIR"))
                              .filePath(MediaProtocol::programName()),
                          {});
            QVERIFY2(program.waitForStarted(10000), "the clip program did not start");
            // The end of its input comes with the request: it is seen while the open waits.
            program.write("open 1 " + MediaProtocol::encodePath(file) + '\n');
            program.closeWriteChannel();
            QVERIFY2(program.waitForFinished(60000), "the clip program did not end");
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 0);
        }
    }
};

QTEST_MAIN(tst_ClipServer)
#include "tst_clipserver.moc"
