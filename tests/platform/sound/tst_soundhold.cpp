// Sound that holds when the computer is not quiet, under a real sound server of the test's
// own (scripts/sound-server, which records what its device plays and lets the test take the
// server away and bring it back on the same socket):
// - the sound server goes away for several seconds while a character speaks: the game goes
//   on silently, and the next sentence and the next click after it is back are heard;
// - the sound server hangs (stopped by a signal: alive, taking connections, answering
//   nothing): sentences and clicks go on by the clock without waiting for it, and the next
//   sentence after it answers again is heard; the output's name is never waited for, and is
//   filled in once the server answers; a hang longer than the client library waits leaves
//   no stream of ours on the server once it answers;
// - a long sentence said at its own pace while busy loops take the test's cores and the
//   game's own thread is held up now and then has no hole in its sound.

#include "core/SystemInfoWindow.h"
#include "platform/sound/Sound.h"
#include "platform/speech/AudioOut.h"
#include "platform/speech/Synthesizer.h"
#include "platform/speech/Utterance.h"
#include "support/SoundListener.h"
#include "support/TestSoundServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QTreeWidget>
#include <atomic>
#include <cmath>
#include <csignal>
#include <sched.h>
#include <sys/resource.h>
#include <thread>

namespace {

constexpr int kRate = 16000; // the recording's: 16-bit samples, one channel

// What the sound server's device has played, as recorded by scripts/sound-server.
class Recording
{
public:
    Recording()
        : m_path(qEnvironmentVariable("SOUND_SERVER_RECORD"))
    {
    }
    bool usable() const { return !m_path.isEmpty() && QFileInfo(m_path).isFile(); }
    qint64 end() const { return QFileInfo(m_path).size() & ~qint64(1); }
    QVector<qint16> since(qint64 from) const
    {
        QFile f(m_path);
        if (!f.open(QIODevice::ReadOnly) || !f.seek(from))
            return {};
        const QByteArray bytes = f.readAll();
        QVector<qint16> samples(bytes.size() / 2);
        memcpy(samples.data(), bytes.constData(), size_t(samples.size()) * 2);
        return samples;
    }
    // How loud the loudest 50 ms since `from` was (root mean square), waiting up to ms for
    // the recorder to write down what was played.
    double loudestSince(qint64 from, int ms) const
    {
        QDeadlineTimer deadline(ms);
        double loudest = 0;
        do {
            const QVector<qint16> s = since(from);
            const qsizetype window = kRate / 20;
            for (qsizetype a = 0; a + window <= s.size(); a += window / 2) {
                double sum = 0;
                for (qsizetype i = a; i < a + window; ++i)
                    sum += double(s.at(i)) * s.at(i);
                loudest = qMax(loudest, std::sqrt(sum / window));
            }
            if (loudest > 300)
                break;
            runFor(100);
        } while (!deadline.hasExpired());
        return loudest;
    }

private:
    QString m_path;
};

// The streams playing on the test's sound server now (all of them ours: the recorder records),
// or -1 when the server could not be asked.
int streamsOnServer()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"),
                {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    if (!pactl.waitForFinished(20000) || pactl.exitStatus() != QProcess::NormalExit ||
        pactl.exitCode() != 0)
        return -1;
    int n = 0;
    for (const QByteArray &line : pactl.readAllStandardOutput().split('\n'))
        n += line.trimmed().isEmpty() ? 0 : 1;
    return n;
}

// The value the system information window shows for the sound output.
QString soundOutputShown(const SystemInfoWindow &window)
{
    for (int i = 0; i < window.list()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = window.list()->topLevelItem(i);
        if (row->text(0).trimmed() == SystemInfo::soundOutputName())
            return row->text(1);
    }
    return {};
}

QVector<qint16> tone(int ms)
{
    QVector<qint16> samples(qsizetype(Utterance::SampleRate) * ms / 1000);
    for (qsizetype i = 0; i < samples.size(); ++i)
        samples[i] = qint16(9000 * std::sin(2 * M_PI * 400 * double(i) / Utterance::SampleRate));
    return samples;
}

double cpuSeconds()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// Says the text to its end (or gives up after the time); true when it finished.
bool say(const QString &text, int ms = 30000)
{
    Utterance u(text, {});
    u.start();
    QDeadlineTimer deadline(ms);
    while (!u.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return u.isFinished();
}

// The longest run of samples no louder than the quietest a tone can be, between the first
// and the last loud sample, in seconds.
double longestHole(const QVector<qint16> &s)
{
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < s.size(); ++i)
        if (std::abs(s.at(i)) > 1000) {
            if (first < 0)
                first = i;
            last = i;
        }
    qsizetype longest = 0, run = 0;
    for (qsizetype i = first; first >= 0 && i <= last; ++i) {
        run = std::abs(s.at(i)) <= 64 ? run + 1 : 0;
        longest = qMax(longest, run);
    }
    return double(longest) / kRate;
}

} // namespace

class tst_SoundHold : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(AudioOut::hasDevice(),
                 "no sound device: this test runs under scripts/sound-server");
        QVERIFY2(Recording().usable() && !qEnvironmentVariableIsEmpty("SOUND_SERVER"),
                 "this test runs under scripts/sound-server --record");
    }

    // These two come before any test listens through Qt Multimedia (SoundListener): its own
    // client of the sound server, once made, reconnects on the test's thread and would wait
    // there for a server that hangs.
    // The server goes away while one thread asks for the output's name (as the speech's
    // loading in the background does) and the other opens sounds, so the two meet around a
    // connection being made and lost. Then it goes away again, and the one that comes back
    // hangs: the first sound after the loss begins a new connection, which the caller does
    // not wait for, and the sound goes on by the clock. Once the server answers, sound is
    // heard again.
    void aNewConnectionIsNeverWaitedFor()
    {
        Recording heard;
        QVERIFY(say(QStringLiteral("Hello again.")));
        {
            std::atomic<bool> asking{true};
            std::atomic<int> asked{0};
            std::thread asker([&] {
                while (asking) {
                    AudioOut::deviceName();
                    ++asked;
                    QThread::msleep(10);
                }
            });
            const auto joinAsker = qScopeGuard([&] {
                asking = false;
                asker.join();
            });
            QVERIFY(TestSoundServer::control("--stop"));
            QElapsedTimer away;
            away.start();
            for (int i = 0; away.elapsed() < 2500; ++i) {
                if (i == 100)
                    QVERIFY(TestSoundServer::control("--start"));
                AudioOut out;
                if (out.open(Utterance::SampleRate, 1.0))
                    out.append(tone(50));
                runFor(10);
            }
            QVERIFY(TestSoundServer::control("--start"));
            QVERIFY(asked > 0);
        }

        QVERIFY(TestSoundServer::control("--stop"));
        runFor(300);
        QVERIFY(TestSoundServer::control("--start"));
        TestSoundServer::FrozenServer frozen;
        QVERIFY2(frozen.frozen(), "the test's sound server could not be stopped");
        runFor(1200); // a retry is due
        QElapsedTimer call;
        call.start();
        {
            AudioOut out;
            const bool opened = out.open(Utterance::SampleRate, 1.0);
            out.append(tone(400));
            const qint64 openMs = call.elapsed();
            QVERIFY2(openMs < 1500,
                     qPrintable(QStringLiteral("opening a sound took %1 ms").arg(openMs)));
            if (opened)
                QTRY_VERIFY_WITH_TIMEOUT(out.failed() || out.drained(), 5000);
        }
        runFor(1100);
        QVERIFY(say(QStringLiteral("One more time."), 15000));

        frozen.thaw();
        runFor(1500);
        const qint64 from = heard.end();
        QVERIFY(say(QStringLiteral("Back again.")));
        QVERIFY2(heard.loudestSince(from, 3000) > 300,
                 "the first sentence after the server answered was not heard");
        QCOMPARE(AudioOut::streamsOpen(), 0);
    }

    // The server hangs in the middle of a sentence: that sentence ends on the clock of the
    // server's last account, and the output's name is still given at once. A sentence said
    // while it hangs ends within a few seconds of its length (nothing is heard from the
    // server, so after a moment its words go on by the clock), a click meanwhile returns at
    // once, and once the server answers again the next sentence is heard.
    void sentencesGoOnWhileTheServerHangs()
    {
        Recording heard;
        auto endsWithin = [](Utterance &u, double seconds) {
            QElapsedTimer took;
            took.start();
            while (!u.isFinished() && took.elapsed() < qint64(seconds * 1000))
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            return u.isFinished() && u.wordsShown() == u.wordCount();
        };
        Utterance playing(QStringLiteral("Listen carefully, here comes the next word."), {});
        playing.prepare();
        QTRY_VERIFY_WITH_TIMEOUT(playing.duration() > 0, 10000);
        playing.start();
        QTRY_VERIFY_WITH_TIMEOUT(playing.position() > 0.3, 10000);
        TestSoundServer::FrozenServer frozen;
        QVERIFY2(frozen.frozen(), "the test's sound server could not be stopped");
        // The system information asks for the output's name on the window's thread.
        QElapsedTimer asked;
        asked.start();
        QVERIFY(!AudioOut::deviceName().isEmpty());
        QVERIFY2(asked.elapsed() < 1000,
                 qPrintable(QStringLiteral("the output's name took %1 ms").arg(asked.elapsed())));
        QVERIFY2(endsWithin(playing, playing.duration() + 8),
                 "the sentence playing when the server hung did not end");

        Utterance u(QStringLiteral("Now spell the word elephant for me, please."), {});
        u.prepare();
        QTRY_VERIFY_WITH_TIMEOUT(u.duration() > 0, 10000);
        const double length = u.duration();
        QElapsedTimer took;
        took.start();
        u.start();
        runFor(100);
        QElapsedTimer click;
        click.start();
        QVERIFY(sndPlaySound(asset(QStringLiteral("Click7.wav"))));
        QVERIFY2(click.elapsed() < 1500,
                 qPrintable(QStringLiteral("the click took %1 ms").arg(click.elapsed())));
        QVERIFY2(endsWithin(u, length + 8),
                 qPrintable(QStringLiteral("%1 s of speech not over after %2 s")
                                .arg(length)
                                .arg(took.elapsed() / 1000.0)));

        frozen.thaw();
        runFor(1500); // the server is tried again a second after it last said nothing
        const qint64 from = heard.end();
        QVERIFY(say(QStringLiteral("There you are.")));
        QVERIFY2(heard.loudestSince(from, 3000) > 300,
                 "the first sentence after the server answered again was not heard");
        StopSound();
        runFor(100);
        QCOMPARE(AudioOut::streamsOpen(), 0);
    }

    // The server restarts and the new one hangs before it takes the game's connection: the
    // output's name (the system information asks for it on the window's thread) is answered
    // at once as not known yet, and the system information window says so and fills the
    // name in once the server answers.
    void theOutputNameIsFilledInOnceTheServerAnswers()
    {
        QVERIFY(TestSoundServer::control("--stop"));
        runFor(300);
        QVERIFY(TestSoundServer::control("--start"));
        TestSoundServer::FrozenServer frozen;
        QVERIFY2(frozen.frozen(), "the test's sound server could not be stopped");
        runFor(1200); // a new connection is due at the next ask
        for (int ask = 0; ask < 3; ++ask) {
            QElapsedTimer asked;
            asked.start();
            bool known = true;
            const QString name = AudioOut::deviceName(&known);
            QVERIFY2(asked.elapsed() < 1000,
                     qPrintable(QStringLiteral("the output's name took %1 ms, the connection "
                                               "being made")
                                    .arg(asked.elapsed())));
            QVERIFY2(!known && name.isEmpty(), qPrintable(name));
        }

        QElapsedTimer opened;
        opened.start();
        QVERIFY(SystemInfoWindow::open());
        const auto closeWindow = qScopeGuard([] {
            if (SystemInfoWindow *w = SystemInfoWindow::current())
                delete w;
        });
        QVERIFY2(
            opened.elapsed() < 1000,
            qPrintable(
                QStringLiteral("the system information took %1 ms to open").arg(opened.elapsed())));
        SystemInfoWindow &window = *SystemInfoWindow::current();
        const QString before = soundOutputShown(window);
        QVERIFY2(before.startsWith(QStringLiteral("Looking for it")), qPrintable(before));
        runFor(1000);
        QCOMPARE(soundOutputShown(window), before);

        frozen.thaw();
        // The null sink of scripts/sound-server is described as "Null".
        QTRY_COMPARE_WITH_TIMEOUT(soundOutputShown(window), QStringLiteral("Null"), 15000);
        bool known = false;
        QCOMPARE(AudioOut::deviceName(&known), QStringLiteral("Null"));
        QVERIFY(known);
        for (const SystemInfoItem &item : window.items())
            if (item.name == SystemInfo::soundOutputName())
                QCOMPARE(item.value, QStringLiteral("Null"));
    }

    // The server hangs for longer than the client library waits for it to make a stream
    // (30 s): the library gives up on the streams asked for early in the hang, and the
    // server still makes them when it answers again. None of them, nor any other sound given
    // up meanwhile, is left on the server once it answers; and the next sentence is heard.
    void noStreamIsLeftAfterAHangLongerThanTheLibraryWaits()
    {
        Recording heard;
        runFor(1500); // a server that was tried a moment ago is tried again
        QVERIFY(say(QStringLiteral("Ready.")));
        QTRY_COMPARE_WITH_TIMEOUT(streamsOnServer(), 0, 10000);

        TestSoundServer::FrozenServer frozen;
        QVERIFY2(frozen.frozen(), "the test's sound server could not be stopped");
        QElapsedTimer hung;
        hung.start();
        // Sounds at the start of the hang, whose streams the library gives up on, and one
        // near its end, which the server makes after it answers.
        auto soundsUntil = [&](qint64 untilMs) {
            while (hung.elapsed() < untilMs) {
                {
                    AudioOut out;
                    if (out.open(Utterance::SampleRate, 1.0)) {
                        out.append(tone(300));
                        QTRY_VERIFY_WITH_TIMEOUT(out.failed() || out.drained(), 10000);
                    }
                }
                QVERIFY(sndPlaySound(asset(QStringLiteral("Click7.wav"))));
                runFor(1200); // the server is left alone for a second after it said nothing
            }
        };
        soundsUntil(4000);
        QVERIFY(say(QStringLiteral("Still waiting."), 20000));
        while (hung.elapsed() < 34000)
            runFor(200);
        soundsUntil(36000);
        StopSound();
        runFor(100);
        QCOMPARE(AudioOut::streamsOpen(), 0);
        frozen.thaw();

        QTRY_COMPARE_WITH_TIMEOUT(streamsOnServer(), 0, 20000);
        runFor(1500);
        const qint64 from = heard.end();
        QVERIFY(say(QStringLiteral("Here I am again.")));
        QVERIFY2(heard.loudestSince(from, 3000) > 300,
                 "the first sentence after the server answered was not heard");
        runFor(300);
        QCOMPARE(streamsOnServer(), 0);
    }

    // The server goes away in the middle of a sentence and stays away for six seconds (a
    // slow restart of the desktop's sound service): the sentence ends on the clock, a
    // sentence and a click while it is away end silently without a wait, nothing looks for
    // the server in a loop, and once it is back the next sentence and the next click are
    // heard.
    void speechAndClickAreHeardAgainAfterTheServerWasAway()
    {
        Recording heard;
        qint64 from = heard.end();
        QVERIFY(say(QStringLiteral("Hello.")));
        QVERIFY2(heard.loudestSince(from, 3000) > 300, "the first sentence was not heard");

        auto *speaking = new Utterance(QStringLiteral("I am going to spell a very long word for "
                                                      "you, so listen to every letter."),
                                       {});
        speaking->start();
        QTRY_VERIFY_WITH_TIMEOUT(speaking->position() > 0.3, 10000);
        QElapsedTimer away;
        away.start();
        const double cpuBefore = cpuSeconds();
        QVERIFY(TestSoundServer::control("--stop"));
        QTRY_VERIFY_WITH_TIMEOUT(speaking->isFinished(), 30000);
        delete speaking;

        QElapsedTimer quick;
        quick.start();
        QVERIFY(say(QStringLiteral("Are you there?"), 15000));
        QVERIFY(sndPlaySound(asset(QStringLiteral("Click7.wav"))));
        QVERIFY2(quick.elapsed() < 10000, "speech waited for the server that is away");
        while (away.elapsed() < 6000)
            runFor(50);
        const double cpuAway = cpuSeconds() - cpuBefore;
        // A loop looking for the server would take a core to itself.
        QVERIFY2(cpuAway < 0.5 * away.elapsed() / 1000.0,
                 qPrintable(QStringLiteral("%1 s of processor time in %2 s away")
                                .arg(cpuAway)
                                .arg(away.elapsed() / 1000.0)));
        QVERIFY(TestSoundServer::control("--start"));

        from = heard.end();
        QVERIFY(say(QStringLiteral("I am back.")));
        QVERIFY2(heard.loudestSince(from, 3000) > 300,
                 "the first sentence after the server came back was not heard");
        runFor(300);
        // A click is too short for the server's own recorder alone to be sure of: it is
        // listened for as the click test does, on a stream of the test's own.
        SoundListener listener;
        QVERIFY2(listener.start(), "the sound server gives no input to listen with");
        // The listening stream is under way before the click, or its start is missed.
        listener.listenUntil([] { return false; }, 300);
        QVERIFY(sndPlaySound(asset(QStringLiteral("Click7.wav"))));
        listener.listenUntil([] { return false; }, 800);
        QVERIFY2(listener.loudest() > 300,
                 qPrintable(QStringLiteral("the click after the server came back was not "
                                           "heard (loudest %1)")
                                .arg(listener.loudest())));
        StopSound();
        runFor(100);
        QCOMPARE(AudioOut::streamsOpen(), 0);
    }

    // Seven seconds of speech with no silence of its own (a tone stands in for the voice),
    // said while busy loops run on every core the test may use and the game's own thread is
    // held up twice for longer than a moment: the device hears it without a hole, and the
    // sentence does not end before its sound has been heard.
    void longSentenceHasNoHoleOnABusyComputer()
    {
        Synthesizer::setBackend([](const QString &text, const SynthVoice &) {
            SynthResult r;
            r.ok = true;
            r.sampleRate = Utterance::SampleRate;
            r.samples.resize(qsizetype(text.size()) * Utterance::SampleRate / 28);
            for (qsizetype i = 0; i < r.samples.size(); ++i)
                r.samples[i] =
                    qint16(9000 * std::sin(2 * M_PI * 300 * double(i) / Utterance::SampleRate));
            return r;
        });
        const QString sentence = QStringLiteral(
            "Listen carefully, because this is a long sentence that goes on and on about "
            "elephants and their trunks and the things they carry from the river to the "
            "village every single morning of the year");
        Utterance u(sentence, {});
        u.prepare();
        QTRY_VERIFY_WITH_TIMEOUT(u.duration() > 0, 10000);
        const double length = u.duration();
        QVERIFY2(length > 5, qPrintable(QString::number(length)));

        cpu_set_t cores;
        CPU_ZERO(&cores);
        const int coreCount =
            sched_getaffinity(0, sizeof(cores), &cores) == 0 ? CPU_COUNT(&cores) : 2;
        QList<QProcess *> busy;
        for (int i = 0; i < qBound(2, 3 * coreCount, 12); ++i) {
            auto *p = new QProcess(this);
            p->start(QStringLiteral("sh"),
                     {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
            busy << p;
        }

        runFor(500); // what came before is written down first
        Recording heard;
        const qint64 from = heard.end();
        QElapsedTimer took;
        took.start();
        u.start();
        bool stalledOnce = false, stalledTwice = false;
        while (!u.isFinished() && took.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // The game's thread held up (a long drawing, a page of text laid out) for longer
            // than a device's own buffer lasts.
            if (!stalledOnce && u.position() > 1.5) {
                stalledOnce = true;
                QThread::msleep(700);
            } else if (!stalledTwice && u.position() > 4.0) {
                stalledTwice = true;
                QThread::msleep(700);
            }
        }
        const double said = took.elapsed() / 1000.0;
        const int loops = int(busy.size());
        for (QProcess *p : busy) {
            p->kill();
            p->waitForFinished(5000);
        }
        qDeleteAll(busy);
        Synthesizer::setBackend({});
        QVERIFY(u.isFinished());
        QVERIFY(stalledTwice);
        QVERIFY2(said >= length - 0.1,
                 qPrintable(QStringLiteral("%1 s of sound said in %2 s").arg(length).arg(said)));

        runFor(500);
        QVector<qint16> samples;
        QDeadlineTimer wait(5000);
        do {
            samples = heard.since(from);
            runFor(100);
        } while (samples.size() < qsizetype(length * kRate) && !wait.hasExpired());
        const double hole = longestHole(samples);
        qInfo("%.1f s of sound said in %.1f s beside %d busy loops; longest hole %.3f s", length,
              said, loops, hole);
        QVERIFY2(hole <= 0.05, qPrintable(QStringLiteral("a hole of %1 s").arg(hole)));
    }
};

QTEST_MAIN(tst_SoundHold)
#include "tst_soundhold.moc"
