// The real player and its clip program, as the game uses them, with no audio device: opening
// files (missing, not a clip, our own clips), playing a short clip to its end, stopping, and
// the clip program that decodes them.
// short.mpg is a 0.6 s, 64 x 48 blue picture with a tone (MPEG-1 video, MP2 sound).

#include "platform/media/MediaPlayer.h"
#include "platform/media/RealMediaPlayer.h"
#include "platform/ui/EndProgram.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <csignal>
#include <memory>

class tst_RealMediaPlayer : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> screen;
    QTemporaryDir dir;

    MediaPlayer *newPlayer()
    {
        MediaPlayer *player = MediaPlayer::create(screen.get());
        player->setGeometry(0, 0, 320, 240);
        return player;
    }
    static QString shortClip()
    {
        return QDir(qEnvironmentVariable("QUORBEL_ASSETS"))
            .filePath(QStringLiteral("../tests/platform/media/short.mpg"));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(QFileInfo::exists(shortClip())); }
    void init()
    {
        MediaPlayer::setFactory({});
        screen = std::make_unique<QWidget>();
        screen->resize(320, 240);
    }
    void cleanup() { screen.reset(); }

    // The clip is decoded in the clip program, never in the game: there an MPEG-1 clip (the
    // fireworks' kind) is decoded by libmpeg2, not by the ffmpeg libraries; the game itself
    // loads no GStreamer at all. Once the clip has ended, the clip program ends a moment
    // later, giving back everything it held.
    void clipsAreDecodedInTheClipProgram()
    {
        auto *player = static_cast<RealMediaPlayer *>(newPlayer());
        QSignalSpy finished(player, &MediaPlayer::finished);
        player->setFileName(shortClip());
        screen->show();
        player->show();
        player->Play();
        const qint64 pid = player->programProcessId();
        QVERIFY(pid > 0);
        QVERIFY(finished.wait(10000));
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY2(!mapped.contains("libavcodec"), "the clip was decoded by ffmpeg");
        QVERIFY2(mapped.contains("libmpeg2"), "the clip was not decoded by libmpeg2");
        QFile own(QStringLiteral("/proc/self/maps"));
        QVERIFY(own.open(QIODevice::ReadOnly));
        const QByteArray ownMapped = own.readAll();
        QVERIFY2(!ownMapped.contains("libgst"), "GStreamer was loaded into the game");
        QVERIFY2(!ownMapped.contains("gstreamermediaplugin"), "the media backend was loaded");
        QTRY_COMPARE_WITH_TIMEOUT(player->programProcessId(), qint64(0),
                                  RealMediaPlayer::kKeepMs + 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)), 10000);
        // It plays again, on a new clip program.
        player->Play();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.count(), 2);
    }

    // A clip program that dies while its clip plays ends the clip: nobody waits for ever.
    void aClipProgramThatDiesEndsItsClip()
    {
        const QString assets = qEnvironmentVariable("QUORBEL_ASSETS");
        auto *player = static_cast<RealMediaPlayer *>(newPlayer());
        QSignalSpy finished(player, &MediaPlayer::finished);
        player->setFileName(assets + QStringLiteral("/fireworks.mpg"));
        player->Play();
        QTRY_COMPARE_WITH_TIMEOUT(player->PlayState(), int(MediaPlayer::mpPlaying), 5000);
        QVERIFY(::kill(pid_t(player->programProcessId()), SIGKILL) == 0);
        QVERIFY(finished.wait(5000));
        QCOMPARE(player->PlayState(), int(MediaPlayer::mpStopped));
        // The next play starts a new one.
        player->setFileName(shortClip());
        player->Play();
        QVERIFY(finished.wait(10000));
    }

    // A clip program that stops answering while its clip plays (no picture comes, no position
    // moves) ends the clip once it has been silent a while, and is ended itself: nobody waits
    // for ever, and the next play starts a new one.
    void aClipProgramThatFreezesEndsItsClip()
    {
        const QString assets = qEnvironmentVariable("QUORBEL_ASSETS");
        auto *player = static_cast<RealMediaPlayer *>(newPlayer());
        QSignalSpy finished(player, &MediaPlayer::finished);
        player->setFileName(assets + QStringLiteral("/fireworks.mpg"));
        screen->show();
        player->show();
        player->Play();
        QTRY_COMPARE_WITH_TIMEOUT(player->PlayState(), int(MediaPlayer::mpPlaying), 5000);
        const qint64 pid = player->programProcessId();
        QVERIFY(pid > 0);
        // Frozen once it has shown its first pictures (a clip frozen before that is given
        // longer: kStartMs).
        QTest::qWait(2000);
        QVERIFY(::kill(pid_t(pid), SIGSTOP) == 0);
        QElapsedTimer frozen;
        frozen.start();
        QVERIFY(finished.wait(RealMediaPlayer::kStartMs + 15000));
        QVERIFY2(frozen.elapsed() >= RealMediaPlayer::kSilentMs - 3000,
                 "the clip ended before its program had been silent for long");
        QCOMPARE(player->PlayState(), int(MediaPlayer::mpStopped));
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)), 15000);
        player->setFileName(shortClip());
        player->Play();
        QVERIFY(finished.wait(10000));
    }

    // Without its clip program the player cannot play, and says why.
    void noClipProgram()
    {
        QTemporaryDir empty;
        const QByteArray was = qgetenv("QUORBEL_PROGRAM_DIR");
        qputenv("QUORBEL_PROGRAM_DIR", empty.path().toLocal8Bit());
        MediaPlayer *player = newPlayer();
        QString description;
        int error = 0;
        try {
            player->setFileName(shortClip());
        } catch (const RuntimeError &e) {
            error = e.number();
            description = e.description();
        }
        qputenv("QUORBEL_PROGRAM_DIR", was);
        QCOMPARE(error, MediaPlayer::kCannotPlay);
        QVERIFY2(description.contains(QLatin1String("quorbel-media")), qPrintable(description));
        QVERIFY(!player->isLoaded());
    }

    void filesThatCannotBePlayed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // empty: not written
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason"); // why it cannot be played, in words
        QTest::newRow("missing") << "none.mpg" << QByteArray() << int(RuntimeError::FileNotFound)
                                 << QString();
        QTest::newRow("text named as a clip")
            << "notes.mpg" << QByteArray("These are not pictures.\r\n") << MediaPlayer::kCannotPlay
            << "it is not a clip or sound this program can read";
        QTest::newRow("empty file") << "empty.mpg" << QByteArray("\0", 0)
                                    << MediaPlayer::kCannotPlay << "the file is empty";
        QTest::newRow("letters named as a clip")
            << "noise.avi" << QByteArray(4096, '\x5a') << MediaPlayer::kCannotPlay
            << "it holds text, not a clip or sound";
        QByteArray binary(4096, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char((i * 131 + 7) % 251);
        QTest::newRow("bytes of no kind named as a clip")
            << "noise.wmv" << binary << MediaPlayer::kCannotPlay
            << "it is not a clip or sound this program can read";
        // AIFF-C sounds: one compressed in a way no decoder here reads is named by its kind; an
        // IMA4 one cut off before its first packet is damaged. Neither is told in the
        // decoder's words.
        auto aifc = [](const QByteArray &kind, const QByteArray &sound) {
            const QByteArray comm = QByteArray("\0\1\0\0\0\1\0\x10", 8) +
                                    QByteArray("\x40\x0B\xFA\0\0\0\0\0\0\0", 10) + kind +
                                    QByteArray("\0\0", 2);
            QByteArray body = "AIFCCOMM" + QByteArray("\0\0\0", 3) + char(comm.size()) + comm +
                              "SSND" + QByteArray("\0\0", 2) + char((sound.size() + 8) >> 8) +
                              char((sound.size() + 8) & 0xFF) + QByteArray(8, '\0') + sound;
            return "FORM" + QByteArray("\0\0", 2) + char(body.size() >> 8) +
                   char(body.size() & 0xFF) + body;
        };
        QTest::newRow("AIFF-C compressed as MACE 6:1")
            << "voice.aifc" << aifc("MAC6", binary.left(2000)) << MediaPlayer::kCannotPlay
            << "the sound is compressed in a way this program cannot play (\"MAC6\")";
        QTest::newRow("IMA4 AIFF-C cut off")
            << "voice.aifc" << aifc("ima4", binary.left(20)) << MediaPlayer::kCannotPlay
            << "the file is damaged, or is not what its name says";
    }
    void filesThatCannotBePlayed()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, error);
        QFETCH(QString, reason);
        const QString path = dir.filePath(name);
        if (error != RuntimeError::FileNotFound)
            TestFiles::putBytes(path, bytes);
        MediaPlayer *player = newPlayer();
        QElapsedTimer timer;
        timer.start();
        QString description;
        try {
            player->setFileName(path);
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number(), error);
            description = e.description();
        }
        QVERIFY(!description.isEmpty());
        // Why, in words a teacher can act on, not the decoder's.
        QCOMPARE(MediaPlayer::cannotPlayReason(description), reason);
        // Refused at once, not by the time-out.
        QVERIFY(timer.elapsed() < MediaPlayer::kLoadTimeoutMs);
        QVERIFY(!player->isLoaded());
        QCOMPARE(player->sourceSize(), QSize(0, 0));
        player->Play();
        QCOMPARE(player->PlayState(), int(MediaPlayer::mpStopped));
        // The player is still usable afterwards.
        player->setFileName(shortClip());
        QVERIFY(player->isLoaded());
    }

    void aShortClipPlaysToItsEnd()
    {
        MediaPlayer *player = newPlayer();
        QSignalSpy finished(player, &MediaPlayer::finished);
        player->setFileName(shortClip());
        QVERIFY(player->isLoaded());
        QCOMPARE(player->sourceSize(), QSize(64, 48));
        QCOMPARE(player->PlayState(), int(MediaPlayer::mpStopped));
        screen->show();
        player->show();
        player->setVolume(-600);
        player->Play();
        QTRY_COMPARE_WITH_TIMEOUT(player->PlayState(), int(MediaPlayer::mpPlaying), 5000);
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(player->PlayState(), int(MediaPlayer::mpStopped));
        // It was drawn: the clip's blue fills the surface.
        const QImage shot = player->grab().toImage();
        const QColor middle = shot.pixelColor(shot.width() / 2, shot.height() / 2);
        QVERIFY2(middle.blue() > middle.red() + 40, qPrintable(middle.name()));
        // And it plays again from the start.
        player->Play();
        QVERIFY(finished.wait(10000));
    }

    void stoppingIsNoEnd()
    {
        MediaPlayer *player = newPlayer();
        QSignalSpy finished(player, &MediaPlayer::finished);
        player->setFileName(shortClip());
        player->Play();
        QTRY_COMPARE_WITH_TIMEOUT(player->PlayState(), int(MediaPlayer::mpPlaying), 5000);
        MediaPlayer::StopAll();
        QCOMPARE(player->PlayState(), int(MediaPlayer::mpStopped));
        QTest::qWait(900);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(player->PlayState(), int(MediaPlayer::mpStopped));
    }

    // A sound with no pictures opens with a picture size of 0 x 0 and plays to its end.
    void soundOnlyHasNoPicture()
    {
        const int rate = 8000;
        const int samples = rate * 3 / 10;
        QByteArray data;
        for (int i = 0; i < samples; ++i) {
            const qint16 v = qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
            data.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
        }
        auto le32 = [](quint32 v) {
            QByteArray b;
            for (int i = 0; i < 4; ++i)
                b.append(char((v >> (8 * i)) & 0xff));
            return b;
        };
        auto le16 = [le32](quint16 v) { return le32(v).left(2); };
        const QByteArray wav = "RIFF" + le32(36 + data.size()) + "WAVEfmt " + le32(16) + le16(1) +
                               le16(1) + le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" +
                               le32(data.size()) + data;
        const QString path = dir.filePath(QStringLiteral("tone.wav"));
        TestFiles::putBytes(path, wav);
        MediaPlayer *player = newPlayer();
        QSignalSpy finished(player, &MediaPlayer::finished);
        player->setFileName(path);
        QVERIFY(player->isLoaded());
        QCOMPARE(player->sourceSize(), QSize(0, 0));
        player->Play();
        QVERIFY(finished.wait(10000));
    }

    void theFireworksClipOpens()
    {
        const QString assets = qEnvironmentVariable("QUORBEL_ASSETS");
        QVERIFY(!assets.isEmpty());
        MediaPlayer *player = newPlayer();
        player->setFileName(assets + QStringLiteral("/fireworks.mpg"));
        QCOMPARE(player->sourceSize(), QSize(640, 480));
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tst_RealMediaPlayer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_realmediaplayer.moc"
