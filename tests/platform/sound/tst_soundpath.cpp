// The way from the program to a sound card, under a real sound server (run by
// scripts/sound-server, whose only device is a null sink with a recorder on it): hundreds of
// short sounds opened, played out, drained and stopped, as every spoken sentence is, with
// the click and a clip starting and stopping in between. A stream freed while the sound
// server's thread can still call back for it crashes this loop within seconds; it must run
// to its end.
//
//   QUORBEL_SOUND_CYCLES  how many sounds at most (200 unless set; the run under valgrind
//                         uses fewer); the loop also ends after a minute on a busy machine
//   QUORBEL_SOUND_CLIP=0  leaves the clips out (valgrind decodes video very slowly)

#include "platform/media/MediaPlayer.h"
#include "platform/sound/Sound.h"
#include "platform/speech/AudioOut.h"
#include "platform/speech/Utterance.h"
#include "platform/ui/EndProgram.h"
#include "support/SoundListener.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <memory>

namespace {

QVector<qint16> tone(int ms, double hz)
{
    QVector<qint16> samples(Utterance::SampleRate * ms / 1000);
    for (qsizetype i = 0; i < samples.size(); ++i)
        samples[i] = qint16(9000 * std::sin(2 * M_PI * hz * double(i) / Utterance::SampleRate));
    return samples;
}

} // namespace

class tst_SoundPath : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(AudioOut::hasDevice(),
                 "no sound device: this test runs under scripts/sound-server");
        QVERIFY(QFileInfo::exists(asset(QStringLiteral("Click7.wav"))));
    }

    // Each sound is played to its end (or cut off, one in four, as a Stop does), its stream
    // closed at once, and the next one opened straight after: the pattern of a character's
    // sentences. Clicks and a clip come and go across them.
    void hundredsOfSoundsOpenDrainAndStop()
    {
        bool ok = false;
        int cycles = qEnvironmentVariableIntValue("QUORBEL_SOUND_CYCLES", &ok);
        if (!ok || cycles <= 0)
            cycles = 200;
        const bool withClip = qEnvironmentVariable("QUORBEL_SOUND_CLIP") != QLatin1String("0");

        QWidget screen;
        screen.resize(160, 120);
        MediaPlayer *clip = withClip ? MediaPlayer::create(&screen) : nullptr;
        if (clip)
            clip->setGeometry(screen.rect());

        QRandomGenerator random(20261214);
        int played = 0, cut = 0, clips = 0;
        QElapsedTimer took;
        took.start();
        QDeadlineTimer enough(60000);
        for (int i = 0; i < cycles && !enough.hasExpired(); ++i) {
            AudioOut out;
            QVERIFY2(out.open(Utterance::SampleRate, 0.8),
                     qPrintable(QStringLiteral("sound %1 could not open the device").arg(i)));
            const int ms = 150 + int(random.bounded(201));
            out.append(tone(ms, 300 + 20 * (i % 20)));
            const bool cutOff = i % 4 == 3;
            QDeadlineTimer deadline(cutOff ? ms / 2 : ms + 3000);
            while (!deadline.hasExpired() && !out.drained() && !out.failed()) {
                out.pump();
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                QTest::qSleep(2);
            }
            QVERIFY2(!out.failed(), qPrintable(QStringLiteral("sound %1 failed").arg(i)));
            if (cutOff) {
                ++cut;
            } else {
                QVERIFY2(
                    out.drained(),
                    qPrintable(QStringLiteral("sound %1 (%2 ms) did not drain: %3 of %4 s played")
                                   .arg(i)
                                   .arg(ms)
                                   .arg(out.playedSeconds())
                                   .arg(out.appendedSeconds())));
                ++played;
            }
            out.stop();

            if (i % 3 == 1)
                QVERIFY(sndPlaySound(asset(QStringLiteral("Click7.wav"))));
            if (clip && i % 40 == 5) {
                clip->setFileName(asset(QStringLiteral("../tests/platform/media/short.mpg")));
                clip->Play();
                ++clips;
            } else if (clip && i % 40 == 25) {
                clip->Stop();
            }
        }
        StopSound();
        if (clip)
            clip->Stop();
        runFor(300);

        QVERIFY(played > 0 && cut > 0);
        // Every stream is closed at the server once its sound stopped.
        QCOMPARE(AudioOut::streamsOpen(), 0);
        qInfo("%d sounds played out, %d cut off, %d clips, %.1f s", played, cut, clips,
              took.elapsed() / 1000.0);
    }

    // A clip opened long before it plays (the fireworks are set up with the game and shown
    // at its end) is heard from its start, and heard again when played a second time.
    void clipSetLongBeforeItPlaysIsHeard()
    {
        if (qEnvironmentVariable("QUORBEL_SOUND_CLIP") == QLatin1String("0"))
            QSKIP("clips are left out of this run");
        QWidget screen;
        screen.resize(160, 120);
        MediaPlayer *clip = MediaPlayer::create(&screen);
        clip->setGeometry(screen.rect());
        clip->setFileName(asset(QStringLiteral("../tests/platform/media/short.mpg")));
        runFor(3000);

        for (int round = 1; round <= 2; ++round) {
            SoundListener listener;
            QVERIFY2(listener.start(), "the sound server gives no input to listen with");
            QSignalSpy ended(clip, &MediaPlayer::finished);
            clip->show();
            clip->Play();
            QCOMPARE(clip->PlayState(), int(MediaPlayer::mpPlaying));
            QVERIFY(listener.listenUntil([&] { return !ended.isEmpty(); }, 10000));
            QCOMPARE(ended.size(), 1);
            listener.listenUntil([] { return false; }, 300); // the last of its sound
            // The clip's tone, not silence.
            QVERIFY2(listener.loudest() > 300,
                     qPrintable(QStringLiteral("play %1: loudest %2 in %3 s")
                                    .arg(round)
                                    .arg(listener.loudest())
                                    .arg(listener.seconds())));
        }
    }

    // The click reaches the device, and a second click cuts the first short without harm.
    void clickIsHeard()
    {
        SoundListener listener;
        QVERIFY2(listener.start(), "the sound server gives no input to listen with");
        QVERIFY(sndPlaySound(asset(QStringLiteral("Click7.wav"))));
        runFor(5);
        QVERIFY(sndPlaySound(asset(QStringLiteral("Click7.wav"))));
        listener.listenUntil([] { return false; }, 800);
        QVERIFY2(listener.loudest() > 300,
                 qPrintable(QStringLiteral("loudest %1").arg(listener.loudest())));
        StopSound();
        runFor(100);
        QCOMPARE(AudioOut::streamsOpen(), 0);
    }

    // A sentence said at the faster pace of the real-window tests still reaches the device.
    void spedUpSpeechIsStillPlayed()
    {
        Utterance u(QStringLiteral("The quick brown fox jumps over the lazy dog."), {});
        SpeechOutput output;
        output.timeScale = 0.25;
        u.setOutput(output);
        bool heard = false;
        connect(&u, &Utterance::wordsChanged, this, [&] { heard = heard || u.isAudible(); });
        u.start();
        QTRY_VERIFY_WITH_TIMEOUT(u.isFinished(), 30000);
        QVERIFY(heard);
        QVERIFY(!u.isAudible());
        QCOMPARE(AudioOut::streamsOpen(), 0);
    }

    // The pattern of a sped-up game: short sentences one after the other, some stopped in
    // the middle, with a click between them. Every one opens and closes the device.
    void spedUpSentencesWithClicksBetween()
    {
        bool ok = false;
        int sentences = qEnvironmentVariableIntValue("QUORBEL_SOUND_CYCLES", &ok);
        if (!ok || sentences <= 0)
            sentences = 60;
        sentences = qMin(sentences, 60);
        const QStringList lines{QStringLiteral("Well done."), QStringLiteral("Try again."),
                                QStringLiteral("Spell the word cat."),
                                QStringLiteral("That is right, you are a star.")};
        QDeadlineTimer enough(60000);
        int said = 0;
        for (int i = 0; i < sentences && !enough.hasExpired(); ++i) {
            Utterance u(lines.at(i % lines.size()), {});
            SpeechOutput output;
            output.timeScale = i % 2 ? 0.25 : 0.1;
            u.setOutput(output);
            u.start();
            if (i % 3 == 2) {
                runFor(20 + 10 * (i % 5)); // cut off early, as a Stop does
                u.stop();
            } else {
                QTRY_VERIFY_WITH_TIMEOUT(u.isFinished(), 30000);
            }
            QVERIFY(!u.isAudible());
            if (i % 2 == 0)
                QVERIFY(sndPlaySound(asset(QStringLiteral("Click7.wav"))));
            ++said;
        }
        runFor(500);
        StopSound();
        runFor(300);
        QVERIFY(said > 0);
        QCOMPARE(AudioOut::streamsOpen(), 0);
    }
};

QTEST_MAIN(tst_SoundPath)
#include "tst_soundpath.moc"
