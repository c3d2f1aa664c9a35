/*
 * Checks that a wave file is judged playable before it is played. Each case writes a hand-built
 * RIFF wave (or raw bytes) into a temporary folder. Sound::isPlayableWave and sndPlaySound must
 * then agree: 8-, 16- and 32-bit integer PCM play, while other formats, truncated files, an absurd
 * chunk size, garbage and empty input do not. Other tests cover missing paths and folders, and the
 * empty path that stops sound. They also check that playing returns quickly, finds the file
 * whatever the letter case, and starts nothing once EndProgram has run.
 */
#include "platform/sound/Sound.h"
#include "platform/ui/EndProgram.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// A short wave file: mono, 22050 Hz, the given number of samples (16-bit integers unless
// told otherwise).
QByteArray wave(int samples, quint16 format = 1, bool withData = true, quint16 bits = 16)
{
    auto le32 = [](quint32 v) {
        QByteArray b(4, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    auto le16 = [](quint16 v) {
        QByteArray b(2, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    const int bytes = bits / 8;
    // The fmt body holds the format tag, one channel, 22050 Hz, bytes per second as rate times
    // sample size, block align and bits; for 8-bit this gives 22050 bytes per second and an align
    // of 1.
    QByteArray fmt =
        le16(format) + le16(1) + le32(22050) + le32(22050 * bytes) + le16(bytes) + le16(bits);
    QByteArray data(samples * bytes, '\0');
    // Only 16-bit samples get a sawtooth; other sizes keep zero samples.
    if (bits == 16) {
        for (int i = 0; i < samples; ++i)
            qToLittleEndian<qint16>(qint16((i % 50) * 400 - 10000), data.data() + 2 * i);
    }
    // 16 is the fmt body's size: 2+2+4+4+2+2 bytes.
    QByteArray body = "WAVE" + QByteArray("fmt ") + le32(16) + fmt;
    if (withData)
        body += "data" + le32(quint32(data.size())) + data;
    else
        body += "LIST" + le32(4) + "INFO";
    // The RIFF size counts everything after its own field, starting at "WAVE".
    return "RIFF" + le32(quint32(body.size())) + body;
}

QString put(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

} // namespace

class tst_Sound : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void waveCheck_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("playable");
        QByteArray cutShort = wave(2000);
        // The fmt body spans bytes 20 to 36, so 30 bytes cut it off midway.
        cutShort.truncate(30);
        QByteArray hugeChunk = wave(100);
        // Offset 16 is just past "RIFF", its size, "WAVE" and "fmt ", which is the fmt chunk's
        // size field.
        qToLittleEndian<quint32>(0xFFFFFFF0u, hugeChunk.data() + 16); // fmt chunk size
        QTest::newRow("PCM") << wave(2000) << true;
        QTest::newRow("8-bit PCM") << wave(2000, 1, true, 8) << true;
        QTest::newRow("32-bit PCM") << wave(2000, 1, true, 32) << true;
        QTest::newRow("float") << wave(2000, 3, true, 32) << false;
        QTest::newRow("24-bit PCM") << wave(2000, 1, true, 24) << false;
        QTest::newRow("compressed") << wave(2000, 0x55) << false;
        QTest::newRow("no data chunk") << wave(2000, 1, false) << false;
        QTest::newRow("cut short") << cutShort << false;
        QTest::newRow("absurd chunk size") << hugeChunk << false;
        QTest::newRow("garbage") << QByteArray(4096, '\x5a') << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void waveCheck()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, playable);
        QTemporaryDir dir;
        const QString path = put(dir, "s.wav", bytes);
        QCOMPARE(Sound::isPlayableWave(path), playable);
        QCOMPARE(sndPlaySound(path), playable);
        QTest::qWait(50); // let the effect load (or fail) with no audio device
        StopSound();
    }

    void missingFileOrFolderIsHarmless()
    {
        QTemporaryDir dir;
        QVERIFY(!sndPlaySound(dir.filePath("Click7.wav")));
        QVERIFY(!sndPlaySound(dir.path()));
        QVERIFY(!sndPlaySound(dir.filePath("Click7.wav"), false));
        QVERIFY(sndPlaySound(QString())); // stops whatever plays
    }

    void neverWaitsAndEndsCleanly()
    {
        QTemporaryDir dir;
        const QString path = put(dir, "Click7.WAV", wave(22050 * 3)); // three seconds
        QElapsedTimer t;
        t.start();
        // The name on disk differs from this one only in letter case, yet it still plays.
        QVERIFY(sndPlaySound(dir.filePath("click7.wav"), false));
        QVERIFY(sndPlaySound(path)); // replaces the first
        // Both calls must return long before the three-second sound could finish.
        QVERIFY(t.elapsed() < 2000);
        QTest::qWait(100);

        int ended = 0;
        Program::setEndHook([&](int) { ++ended; });
        EndProgram();
        QCOMPARE(ended, 1);
        QVERIFY(!sndPlaySound(path)); // nothing starts while the program ends
        Program::setEndHook({});
        Program::resetForTests();
        QTest::qWait(50);
    }
};

QTEST_MAIN(tst_Sound)
#include "tst_Sound.moc"
