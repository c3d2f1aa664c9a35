// Clips while the sound server goes away and comes back, under a real sound server of the
// test's own (scripts/sound-server, which records what its device plays and lets the test take
// the server away and bring it back on the same socket): a clip goes on to its end, silent
// while the server is away and heard again once it is back, and one started while the server
// is away ends all the same. The clip is the fireworks (about eleven seconds).

#include "platform/media/MediaPlayer.h"
#include "platform/ui/RuntimeError.h"
#include "support/SoundListener.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <cmath>

namespace {

constexpr int kRate = 16000; // the recording's: 16-bit samples, one channel
constexpr qint64 kFireworksMs = 10900;
// What a clip may take past its length: its start, and a new pipeline when the server goes
// and when it comes back, on a busy computer.
constexpr qint64 kBoundMs = 20000;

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

bool serverControl(const char *what)
{
    return QProcess::execute(QStringLiteral("bash"), {qEnvironmentVariable("SOUND_SERVER"),
                                                      QString::fromLatin1(what)}) == 0;
}

} // namespace

class tst_ClipServer : public QObject
{
    Q_OBJECT

    QWidget screen;
    MediaPlayer *player = nullptr;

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
        QElapsedTimer playing;
        playing.start();
        player->Play();
        QVERIFY(!finished.wait(3000));
        QVERIFY(serverControl("--stop"));
        runFor(1000);
        QVERIFY(serverControl("--start"));
        const qint64 back = Recording().end();
        QVERIFY2(finished.wait(int(kFireworksMs + kBoundMs)), "the fireworks did not end");
        QVERIFY2(playing.elapsed() >= kFireworksMs - 1500,
                 qPrintable(QStringLiteral("the fireworks ended after %1 s, before their end")
                                .arg(playing.elapsed() / 1000.0)));
        QCOMPARE(player->PlayState(), int(MediaPlayer::mpStopped));
        const double loudest = Recording().loudestSince(back);
        QVERIFY2(
            loudest > 300,
            qPrintable(
                QStringLiteral("no sound after the server came back (loudest %1)").arg(loudest)));
    }

    // A clip opened and started while the server is away, which comes back three seconds in:
    // the clip ends within its length and a bound, and its sound is heard once the server is
    // back.
    void aClipStartedWhileTheServerIsAwayEnds()
    {
        QVERIFY(serverControl("--stop"));
        open();
        QSignalSpy finished(player, &MediaPlayer::finished);
        QElapsedTimer playing;
        playing.start();
        player->Play();
        QVERIFY(!finished.wait(3000));
        QVERIFY(serverControl("--start"));
        const qint64 back = Recording().end();
        QVERIFY2(finished.wait(int(kFireworksMs + kBoundMs)),
                 "the clip started without the server did not end");
        QVERIFY2(playing.elapsed() >= kFireworksMs - 1500,
                 qPrintable(QStringLiteral("the clip ended after %1 s, before its end")
                                .arg(playing.elapsed() / 1000.0)));
        const double loudest = Recording().loudestSince(back);
        QVERIFY2(
            loudest > 300,
            qPrintable(
                QStringLiteral("no sound after the server came back (loudest %1)").arg(loudest)));
    }
};

QTEST_MAIN(tst_ClipServer)
#include "tst_clipserver.moc"
