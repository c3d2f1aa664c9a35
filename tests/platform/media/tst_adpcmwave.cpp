// ADPCM WAV sounds rewritten as PCM for the player: the samples are those ffmpeg's decoders
// give for the same file (Microsoft ADPCM to the sample; IMA ADPCM within the rounding its
// steps leave), mono and stereo, as many as the file says it holds; anything else gives
// nothing, and the player opens the file itself.

#include "platform/media/AdpcmWave.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

class tst_AdpcmWave : public QObject
{
    Q_OBJECT

    static QByteArray ffmpeg(const QStringList &args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
                QStringList{"-nostdin", "-v", "error", "-threads", "1"} + args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return {};
        return p.readAllStandardOutput();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(),
                 "ffmpeg makes the sounds: run scripts/install-deps");
    }

    void decodesAsFfmpegDoes_data()
    {
        QTest::addColumn<QString>("codec");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("mostApart"); // the largest difference allowed in a sample
        QTest::newRow("Microsoft, mono") << "adpcm_ms" << 1 << 22050 << 0;
        QTest::newRow("Microsoft, stereo") << "adpcm_ms" << 2 << 44100 << 0;
        QTest::newRow("IMA, mono") << "adpcm_ima_wav" << 1 << 11025 << 64;
        QTest::newRow("IMA, stereo") << "adpcm_ima_wav" << 2 << 22050 << 64;
    }
    void decodesAsFfmpegDoes()
    {
        QFETCH(QString, codec);
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(int, mostApart);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("sound.wav"));
        // A rising tone in one channel and a steady one in the other, with a length that
        // leaves the last block part full.
        QVERIFY(ffmpeg({"-f", "lavfi", "-i",
                        QStringLiteral("aevalsrc=sin(2*PI*(300+400*t)*t)|0.5*sin(2*PI*660*t):"
                                       "s=%1:d=1.37")
                            .arg(rate),
                        "-ac", QString::number(channels), "-c:a", codec, file})
                    .size() == 0);
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray wave = in.readAll();
        QCOMPARE(AdpcmWave::formatTag(wave.left(4096)),
                 codec == "adpcm_ms" ? AdpcmWave::kMicrosoftAdpcm : AdpcmWave::kImaAdpcm);
        const QByteArray expected = ffmpeg({"-i", file, "-f", "s16le", "-c:a", "pcm_s16le", "-"});
        QVERIFY(!expected.isEmpty());

        const QByteArray pcm = AdpcmWave::convert(wave);
        QVERIFY(pcm.size() > 44);
        QCOMPARE(pcm.left(4), QByteArray("RIFF"));
        QCOMPARE(qFromLittleEndian<quint16>(pcm.constData() + 20), quint16(1)); // PCM
        QCOMPARE(int(qFromLittleEndian<quint16>(pcm.constData() + 22)), channels);
        QCOMPARE(qFromLittleEndian<quint32>(pcm.constData() + 24), quint32(rate));
        QCOMPARE(qFromLittleEndian<quint32>(pcm.constData() + 40), quint32(pcm.size() - 44));
        QCOMPARE(pcm.size() - 44, expected.size());
        const auto *ours = reinterpret_cast<const qint16 *>(pcm.constData() + 44);
        const auto *theirs = reinterpret_cast<const qint16 *>(expected.constData());
        int apart = 0;
        for (qsizetype i = 0; i < expected.size() / 2; ++i)
            apart = qMax(apart, qAbs(int(ours[i]) - int(theirs[i])));
        QVERIFY2(apart <= mostApart, qPrintable(QStringLiteral("%1 apart").arg(apart)));
    }

    void anythingElseGivesNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray pcmHeader = QByteArray::fromHex("52494646"
                                                         "24000000"
                                                         "57415645"
                                                         "666d7420"
                                                         "10000000"
                                                         "0100"
                                                         "0100"
                                                         "44ac0000"
                                                         "88580100"
                                                         "0200"
                                                         "1000"
                                                         "64617461"
                                                         "00000000");
        QByteArray msNoData = pcmHeader.left(20) + QByteArray::fromHex("0200");
        msNoData += pcmHeader.mid(22, 14);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("plain PCM WAV") << pcmHeader + QByteArray(64, '\0');
        QTest::newRow("not RIFF") << QByteArray("FORM....AIFF");
        QTest::newRow("ADPCM, no sound") << msNoData;
        QTest::newRow("ADPCM, cut in its header") << msNoData.left(30);
    }
    void anythingElseGivesNothing()
    {
        QFETCH(QByteArray, file);
        QVERIFY(AdpcmWave::convert(file).isEmpty());
    }
};

QTEST_MAIN(tst_AdpcmWave)
#include "tst_adpcmwave.moc"
