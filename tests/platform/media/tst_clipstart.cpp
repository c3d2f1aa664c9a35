// The fireworks heard from their first sound on a busy computer: the test keeps every core
// busy and listens to what the sound server plays (run under scripts/sound-server). A clip
// whose sound output starts late must begin late, not part way through. What is measured is
// the clip's own timeline: the pitch of the first rocket's whistle, which rises as it flies,
// tells how far into the whistle the first sound heard is; and its bang comes a fixed time
// after the whistle began, unless sound in between was skipped.

#include "platform/media/MediaPlayer.h"
#include "platform/ui/RuntimeError.h"
#include "support/SoundListener.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <cmath>
#include <optional>
#include <sched.h>
#include <thread>
#include <vector>

namespace {

constexpr int kRate = SoundListener::kRate;
// As heard on a quiet computer: the whistle's first sound at about 1,230 Hz; 1,450 Hz a tenth
// of a second in, 1,600 Hz two tenths in; the bang 1.0 s after its first sound.
constexpr double kHighestFirstPitch = 1520;
constexpr double kBangAfterWhistle = 1.0;
constexpr double kBangTolerance = 0.025;

struct Heard
{
    const qint16 *samples;
    qsizetype count;

    double loudness(qsizetype from, qsizetype n) const
    {
        double sum = 0;
        for (qsizetype i = from; i < from + n; ++i)
            sum += double(samples[i]) * samples[i];
        return std::sqrt(sum / double(n));
    }
    // Its pitch, from how often it crosses nought (with some hysteresis against the noise).
    double pitch(qsizetype from, qsizetype n) const
    {
        const double threshold = 0.3 * loudness(from, n);
        int side = 0, rises = 0;
        for (qsizetype i = from; i < from + n; ++i) {
            if (side <= 0 && samples[i] > threshold) {
                side = 1;
                ++rises;
            } else if (side >= 0 && samples[i] < -threshold) {
                side = -1;
            }
        }
        return rises * double(kRate) / double(n);
    }
    // Where sound begins (louder than about 2% of full scale), or -1.
    qsizetype firstSound() const
    {
        const qsizetype window = kRate / 100;
        for (qsizetype i = 0; i + window <= count; i += window / 2)
            if (loudness(i, window) > 600)
                return i;
        return -1;
    }
    // Where the last sound ends, or -1.
    qsizetype lastSound() const
    {
        const qsizetype window = kRate / 100;
        for (qsizetype i = count - window; i >= 0; i -= window / 2)
            if (loudness(i, window) > 600)
                return i + window;
        return -1;
    }
    // The first bang after `from`: loud and low, where the whistle is high. Or -1.
    qsizetype firstBang(qsizetype from) const
    {
        const qsizetype window = kRate / 40;
        for (qsizetype i = from; i + window <= count; i += kRate / 200)
            if (loudness(i, window) > 3000 && pitch(i, window) < 400)
                return i;
        return -1;
    }
};

// Busy loops on every core the test may use, as on a classroom computer doing other work.
class BusyCores
{
public:
    BusyCores()
    {
        cpu_set_t cores;
        int count = 2;
        if (sched_getaffinity(0, sizeof cores, &cores) == 0)
            count = CPU_COUNT(&cores);
        const int loops = qMin(4 * count, 12);
        for (int i = 0; i < loops; ++i)
            m_loops.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
    }
    ~BusyCores()
    {
        m_stop = true;
        for (auto &loop : m_loops)
            loop.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_loops;
};

// A clip played as on a busy classroom computer: a player on a small screen, every core kept
// busy, and what the sound server plays heard by a listener.
struct BusyPlayback
{
    QWidget screen;
    MediaPlayer *player = nullptr;
    SoundListener listener;
    std::optional<BusyCores> busy;
    std::optional<QSignalSpy> ended;

    // Starts the clip (a path in the assets folder); empty when it plays, else why not.
    QString play(const QString &fromAssets)
    {
        screen.resize(320, 240);
        player = MediaPlayer::create(&screen);
        player->setGeometry(screen.rect());
        if (!listener.start())
            return QStringLiteral("no sound server to listen to: run under scripts/sound-server");
        busy.emplace();
        try {
            player->setFileName(QDir(qEnvironmentVariable("QUORBEL_ASSETS")).filePath(fromAssets));
        } catch (const RuntimeError &e) {
            return e.description();
        }
        ended.emplace(player, &MediaPlayer::finished);
        screen.show();
        player->show();
        player->Play();
        return {};
    }

    Heard heard() const
    {
        return Heard{reinterpret_cast<const qint16 *>(listener.sound().constData()),
                     listener.sound().size() / 2};
    }
};

} // namespace

class tst_ClipStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fireworksFromTheirWhistleOnABusyComputer()
    {
        BusyPlayback playback;
        const QString why = playback.play(QStringLiteral("fireworks.mpg"));
        QVERIFY2(why.isEmpty(), qPrintable(why));

        // Until the first bang has been heard, with a little to spare.
        auto bangHeard = [&] {
            const Heard h = playback.heard();
            const qsizetype first = h.firstSound();
            return first >= 0 && h.count > first + qsizetype(1.5 * kRate);
        };
        QVERIFY2(playback.listener.listenUntil(
                     [&] { return bangHeard() || !playback.ended->isEmpty(); }, 150000),
                 "the fireworks were not heard");
        playback.player->Stop();

        const Heard h = playback.heard();
        const qsizetype first = h.firstSound();
        QVERIFY2(first >= 0, "nothing heard");
        const double pitch = h.pitch(first, kRate / 25);
        QVERIFY2(pitch < kHighestFirstPitch,
                 qPrintable(QStringLiteral("the first sound is at %1 Hz: the whistle was heard "
                                           "from part way through")
                                .arg(pitch)));
        const qsizetype bang = h.firstBang(first);
        QVERIFY2(bang >= 0, "no bang heard after the whistle");
        const double bangAfter = double(bang - first) / kRate;
        qInfo("first sound at %.0f Hz; the bang %.3f s after it", pitch, bangAfter);
        QVERIFY2(std::abs(bangAfter - kBangAfterWhistle) < kBangTolerance,
                 qPrintable(QStringLiteral("the bang came %1 s after the whistle began, not %2 s: "
                                           "sound between them was skipped")
                                .arg(bangAfter)
                                .arg(kBangAfterWhistle)));
    }

    // A lesson's MPEG clip as GStreamer writes it, on a busy computer: a second of a tone from
    // its first moment, with a moving picture whose first timestamp comes half a second after
    // the tone's. All of the tone is heard, not its last part only.
    void aLessonClipFromItsFirstSoundOnABusyComputer()
    {
        BusyPlayback playback;
        const QString why =
            playback.play(QStringLiteral("../tests/platform/media/formats/clip-mpeg1-psmux.mpe"));
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QVERIFY2(playback.listener.listenUntil([&] { return !playback.ended->isEmpty(); }, 60000),
                 "the clip did not end");
        playback.listener.listenUntil([] { return false; }, 500);
        const Heard h = playback.heard();
        const qsizetype first = h.firstSound();
        QVERIFY2(first >= 0, "nothing heard");
        const double heard = double(h.lastSound() - first) / kRate;
        qInfo("the tone was heard for %.3f s", heard);
        QVERIFY2(heard > 0.8, qPrintable(QStringLiteral("only %1 s of the clip's one second "
                                                        "tone was heard")
                                             .arg(heard)));
    }
};

QTEST_MAIN(tst_ClipStart)
#include "tst_clipstart.moc"
