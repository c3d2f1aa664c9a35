// The media player's rules, through the fake backend: what a screen sees when it gives a
// file, plays, stops, changes the volume, and when the program ends.

#include "platform/media/FakeMedia.h"
#include "platform/ui/EndProgram.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Each test gets a fresh TestEnv and screen from init, while dir lives as long as the test object,
// so init writes its files again before every test.
class tst_MediaPlayer : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<QWidget> screen;
    QTemporaryDir dir;

    MediaPlayer *newPlayer() { return MediaPlayer::create(screen.get()); }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnv>();
        screen = std::make_unique<QWidget>();
        QVERIFY(dir.isValid());
        // The bytes are arbitrary. The fake backend decides what plays by name, through
        // setUnplayable and setPictureSize, not by content.
        TestFiles::putBytes(dir.filePath(QStringLiteral("Fireworks.mpg")), "any bytes");
        TestFiles::putBytes(dir.filePath(QStringLiteral("notes.txt")), "hello");
        // A folder whose name looks like a clip. It exists, so opening it gives kCannotPlay rather
        // than FileNotFound.
        QDir(dir.path()).mkpath(QStringLiteral("Clips.mpg"));
    }
    void cleanup()
    {
        screen.reset();
        env.reset();
    }

    void openingAFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("exact name") << "Fireworks.mpg" << 0 << true;
        QTest::newRow("any letter case") << "FIREWORKS.MPG" << 0 << true;
        // The whole path uses backslashes. For example, a dir at /tmp/x becomes
        // \tmp\x\Fireworks.mpg, built at 411, and it must still open.
        QTest::newRow("stored separators") << "\\Fireworks.mpg" << 0 << true;
        QTest::newRow("missing") << "nothing.mpg" << int(RuntimeError::FileNotFound) << false;
        // This name goes through dir.filePath, so only the part after the dir holds a backslash.
        // The folder "gone" does not exist, so the result is FileNotFound.
        QTest::newRow("missing folder")
            << "gone\\Fireworks.mpg" << int(RuntimeError::FileNotFound) << false;
        QTest::newRow("a folder") << "Clips.mpg" << MediaPlayer::kCannotPlay << false;
        QTest::newRow("backend refuses") << "notes.txt" << MediaPlayer::kCannotPlay << false;
    }
    void openingAFile()
    {
        QFETCH(QString, name);
        QFETCH(int, error);
        QFETCH(bool, loaded);
        env->media.setUnplayable({QStringLiteral("notes.txt")});
        // The size is registered under the lower-case name, yet every loaded row expects 640 x
        // 480, including "FIREWORKS.MPG".
        env->media.setPictureSize(QStringLiteral("fireworks.mpg"), QSize(640, 480));
        MediaPlayer *player = newPlayer();
        const QString path = name.startsWith(QLatin1Char('\\'))
                                 ? QDir::toNativeSeparators(dir.path()).replace('/', '\\') + name
                                 : dir.filePath(name);
        // errorNumberOf runs the call and gives the error number it raised. Rows that load expect
        // 0.
        QCOMPARE(TestFiles::errorNumberOf([&] { player->setFileName(path); }), error);
        QCOMPARE(player->isLoaded(), loaded);
        // FileName reports the path exactly as given, even when opening failed.
        QCOMPARE(player->FileName(), path);
        QCOMPARE(player->sourceSize(), loaded ? QSize(640, 480) : QSize(0, 0));
        // Nothing plays after a failed open.
        player->Play();
        QCOMPARE(player->PlayState(),
                 loaded ? int(MediaPlayer::mpPlaying) : int(MediaPlayer::mpStopped));
    }

    void aFailedOpenClosesTheClipBefore()
    {
        MediaPlayer *player = newPlayer();
        // In Manual mode a clip ends only through finishAll, so the first clip is still playing
        // when the second open fails.
        env->media.setMode(FakeMediaEngine::Mode::Manual);
        player->setFileName(dir.filePath(QStringLiteral("Fireworks.mpg")));
        player->Play();
        QSignalSpy finished(player, &MediaPlayer::finished);
        QCOMPARE(TestFiles::errorNumberOf(
                     [&] { player->setFileName(dir.filePath(QStringLiteral("x.mpg"))); }),
                 int(RuntimeError::FileNotFound));
        QCOMPARE(player->PlayState(), int(MediaPlayer::mpStopped));
        QCOMPARE(player->ImageSourceWidth(), 0);
        QCOMPARE(finished.count(), 0);
        // The failed open stops the playing clip with a backend Stop call, without emitting
        // finished (checked at 436).
        QVERIFY(env->media.callLines().contains(QStringLiteral("Stop")));
    }

    void aNewPlayerIsHiddenAndSettingAFileDoesNotPlay()
    {
        MediaPlayer *player = newPlayer();
        screen->show();
        QVERIFY(!player->isVisible());
        player->setFileName(dir.filePath(QStringLiteral("Fireworks.mpg")));
        QCOMPARE(player->PlayState(), int(MediaPlayer::mpStopped));
        player->setFileName(QString());
        QVERIFY(!player->isLoaded());
        QCOMPARE(player->sourceSize(), QSize(0, 0));
    }

    void aClipRunsToItsEnd()
    {
        env->media.setMode(FakeMediaEngine::Mode::Manual);
        MediaPlayer *player = newPlayer();
        QSignalSpy finished(player, &MediaPlayer::finished);
        QSignalSpy states(player, &MediaPlayer::playStateChanged);
        player->setFileName(dir.filePath(QStringLiteral("Fireworks.mpg")));
        player->raise();
        player->show();
        player->Play();
        QCOMPARE(player->PlayState(), int(MediaPlayer::mpPlaying));
        player->Pause();
        QCOMPARE(player->PlayState(), int(MediaPlayer::mpPaused));
        player->Play();
        env->media.finishAll();
        QCOMPARE(player->PlayState(), int(MediaPlayer::mpStopped));
        QCOMPARE(finished.count(), 1);
        // Four state changes: playing, paused, playing again, then stopped by finishAll.
        QCOMPARE(states.count(), 4);
        // An ended clip plays again from the start.
        player->Play();
        QCOMPARE(player->PlayState(), int(MediaPlayer::mpPlaying));
        // Stop is the caller's own doing: no finished.
        player->Stop();
        QCOMPARE(finished.count(), 1);
        // The backend log holds only the bare file name, not the folder. raise() adds no entry,
        // and the last Play is the replay after the end.
        QCOMPARE(env->media.callLines(), (QStringList{"FileName:Fireworks.mpg", "Show", "Play",
                                                      "Pause", "Play", "Play", "Stop"}));
    }

    // No Manual mode here, so the fake ends the clip by itself once the event loop runs.
    // finished.wait gives it up to one second.
    void autoFinishEndsTheClipOnTheNextEventPass()
    {
        MediaPlayer *player = newPlayer();
        QSignalSpy finished(player, &MediaPlayer::finished);
        player->setFileName(dir.filePath(QStringLiteral("Fireworks.mpg")));
        player->Play();
        QCOMPARE(player->PlayState(), int(MediaPlayer::mpPlaying));
        QVERIFY(finished.wait(1000));
        QCOMPARE(player->PlayState(), int(MediaPlayer::mpStopped));
        // A clip stopped before the pass does not end twice.
        player->Play();
        player->Stop();
        // This lets any pending end pass run. The count stays 1, so a Stop before that pass
        // cancels the end.
        QTest::qWait(20);
        QCOMPARE(finished.count(), 1);
    }

    void volume_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("kept");
        QTest::addColumn<double>("gain");
        QTest::newRow("full") << 0 << 0 << 1.0;
        // Gains follow from hundredths of a decibel: -1500 gives 10^(-15/20) ≈ 0.17783, and -600
        // gives 10^(-0.3) ≈ 0.50119. The 1e-4 tolerance lets -10000 (1e-5) count as 0.
        QTest::newRow("speech over a clip") << -1500 << -1500 << 0.17783;
        QTest::newRow("after the speech") << -600 << -600 << 0.50119;
        QTest::newRow("silent") << -10000 << -10000 << 0.0;
        // Volume() keeps 0, and gainFor(300) must also give 1.0, where 10^(3/20) would be about
        // 1.41. The level is therefore capped before the gain is worked out.
        QTest::newRow("above full") << 300 << 0 << 1.0;
        QTest::newRow("below silent") << -20000 << -10000 << 0.0;
    }
    void volume()
    {
        QFETCH(int, set);
        QFETCH(int, kept);
        QFETCH(double, gain);
        MediaPlayer *player = newPlayer();
        player->setVolume(set);
        QCOMPARE(player->Volume(), kept);
        // gainFor is given the raw value set, not the kept one, so it must apply the same limits
        // itself.
        QVERIFY(qAbs(MediaPlayer::gainFor(set) - gain) < 1e-4);
        // The volume outlives a new file.
        player->setFileName(dir.filePath(QStringLiteral("Fireworks.mpg")));
        QCOMPARE(player->Volume(), kept);
    }

    void theEndOfTheProgramStopsEveryClip()
    {
        env->media.setMode(FakeMediaEngine::Mode::Manual);
        MediaPlayer *a = newPlayer();
        MediaPlayer *b = newPlayer();
        // This player never gets a file. The log at 540 shows just two Stop calls, so program end
        // sends nothing for it.
        MediaPlayer *idle = newPlayer();
        Q_UNUSED(idle);
        QSignalSpy finished(a, &MediaPlayer::finished);
        a->setFileName(dir.filePath(QStringLiteral("Fireworks.mpg")));
        b->setFileName(dir.filePath(QStringLiteral("Fireworks.mpg")));
        a->Play();
        b->Play();
        b->Pause();
        // The log is cleared so that it holds only what EndProgram causes. The paused b gets a
        // Stop as well as the playing a.
        env->media.clearCalls();
        EndProgram();
        QVERIFY(env->programEnded());
        QCOMPARE(a->PlayState(), int(MediaPlayer::mpStopped));
        QCOMPARE(b->PlayState(), int(MediaPlayer::mpStopped));
        QCOMPARE(env->media.callLines(), (QStringList{"Stop", "Stop"}));
        // Stops caused by program end emit no finished signal, just as a caller's own Stop does.
        QCOMPARE(finished.count(), 0);
        // Once the program is ending nothing starts again.
        a->Play();
        QCOMPARE(a->PlayState(), int(MediaPlayer::mpStopped));
    }
};

QTEST_MAIN(tst_MediaPlayer)
#include "tst_mediaplayer.moc"
