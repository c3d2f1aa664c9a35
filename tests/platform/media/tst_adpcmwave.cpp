// ADPCM WAV sounds rewritten as PCM for the player: the samples are those ffmpeg's decoders
// give for the same file (Microsoft and Yamaha ADPCM to the sample; IMA ADPCM within the
// rounding its steps leave), mono and stereo, as many as the file says it holds; blocks made
// to push the decoder past its sums stay in range; anything else gives nothing, and the player
// opens the file itself.

#include "platform/media/AdpcmWave.h"
#include "platform/media/PcmWave.h"

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

class tst_AdpcmWave : public QObject
{
    Q_OBJECT

    static QByteArray le32(quint32 v)
    {
        QByteArray b(4, '\0');
        qToLittleEndian<quint32>(v, b.data());
        return b;
    }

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
        QTest::newRow("Yamaha, mono") << "adpcm_yamaha" << 1 << 22050 << 0;
        QTest::newRow("Yamaha, stereo") << "adpcm_yamaha" << 2 << 44100 << 0;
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
                 codec == "adpcm_ms"    ? AdpcmWave::kMicrosoftAdpcm
                 : codec == "adpcm_ima_wav" ? AdpcmWave::kImaAdpcm
                                            : AdpcmWave::kYamahaAdpcm);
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

    // Microsoft ADPCM blocks no encoder writes: coefficients at full scale in the header, a
    // step in a block's header below the least, and codes that keep growing the step. Each
    // sample stays where the sums put it, worked out by hand: the prediction is taken whole
    // and the step never leaves its bounds, so nothing wraps round.
    void craftedMicrosoftBlocks_data()
    {
        QTest::addColumn<QVector<int>>("coefficients"); // pairs
        QTest::addColumn<QByteArray>("block");          // mono: pair, step, sample, older sample
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("sample");
        auto block = [](int pair, int delta, int s1, int s2, const QByteArray &codes) {
            QByteArray b(7, '\0');
            b[0] = char(pair);
            qToLittleEndian<qint16>(qint16(delta), b.data() + 1);
            qToLittleEndian<qint16>(qint16(s1), b.data() + 3);
            qToLittleEndian<qint16>(qint16(s2), b.data() + 5);
            return b + codes;
        };
        // (-32768 * -32768) * 2 / 256 is far above full scale.
        QTest::newRow("both coefficients and samples at full scale")
            << QVector<int>{-32768, -32768} << block(0, 16, -32768, -32768, QByteArray(2, 0)) << 2
            << 32767;
        // Codes of -8 treble the step each time: after 40 of them it is at its most, and a code
        // of +7 then reaches full scale from the bottom.
        QTest::newRow("a step grown without end")
            << QVector<int>{256, 0}
            << block(0, 32767, 0, 0, QByteArray(20, '\x88') + QByteArray("\x77", 1)) << 2 + 40
            << 32767;
        QTest::newRow("a step below the least is the least")
            << QVector<int>{256, 0} << block(0, -100, 1000, 1000, "\x10") << 2 << 1016;
    }
    void craftedMicrosoftBlocks()
    {
        QFETCH(QVector<int>, coefficients);
        QFETCH(QByteArray, block);
        QFETCH(int, at);
        QFETCH(int, sample);
        QByteArray format(22 + 2 * coefficients.size(), '\0');
        qToLittleEndian<quint16>(AdpcmWave::kMicrosoftAdpcm, format.data());
        qToLittleEndian<quint16>(1, format.data() + 2);            // mono
        qToLittleEndian<quint32>(22050, format.data() + 4);        // samples a second
        qToLittleEndian<quint16>(block.size(), format.data() + 12); // block size
        qToLittleEndian<quint16>(4, format.data() + 14);           // bits a sample
        qToLittleEndian<quint16>(coefficients.size() / 2, format.data() + 20);
        for (int i = 0; i < coefficients.size(); ++i)
            qToLittleEndian<qint16>(coefficients[i], format.data() + 22 + 2 * i);
        const QByteArray wave = "RIFF" + le32(4 + 8 + format.size() + 8 + block.size()) + "WAVE" +
                                "fmt " + le32(format.size()) + format + "data" +
                                le32(block.size()) + block;
        const QByteArray pcm = AdpcmWave::convert(wave);
        QVERIFY(at < 2 + 2 * (block.size() - 7));
        QCOMPARE(pcm.size(), 44 + 2 * (2 + 2 * (block.size() - 7)));
        QCOMPARE(qFromLittleEndian<qint16>(pcm.constData() + 44 + 2 * at), qint16(sample));
    }

    // The copy is written a piece at a time: its header goes first, sized for the most the
    // sound can take (RF64, with its sizes in 64 bits, past what a WAV header can say), and is
    // written again at the end with the bytes there are; bytes past the file's own count of
    // samples are left out.
    void theCopysHeaderSaysWhatFollows_data()
    {
        QTest::addColumn<qint64>("most");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("written");
        QTest::addColumn<QByteArray>("kind");
        QTest::newRow("WAV") << qint64(4000) << qint64(4000) << 3000 << QByteArray("RIFF");
        QTest::newRow("WAV, cut at the count of samples")
            << qint64(4000) << qint64(1000) << 1000 << QByteArray("RIFF");
        QTest::newRow("RF64 past 4 GB") << (qint64(5) << 30) << (qint64(5) << 30) << 3000
                                        << QByteArray("RF64");
    }
    void theCopysHeaderSaysWhatFollows()
    {
        QFETCH(qint64, most);
        QFETCH(qint64, limit);
        QFETCH(int, written);
        QFETCH(QByteArray, kind);
        QBuffer out;
        QVERIFY(out.open(QIODevice::ReadWrite));
        PcmWave::Writer writer(out, 2, 16, 44100, most);
        writer.setLimit(limit);
        for (int i = 0; i < 3; ++i)
            memset(writer.next(1000), 0x11 * (i + 1), 1000);
        QVERIFY(writer.finish());
        const QByteArray file = out.data();
        const auto *b = reinterpret_cast<const uchar *>(file.constData());
        QCOMPARE(file.left(4), kind);
        qsizetype fmt = 12;
        if (kind == "RF64") {
            QCOMPARE(file.mid(8, 8), QByteArray("WAVEds64"));
            QCOMPARE(qFromLittleEndian<quint32>(b + 4), 0xFFFFFFFFu);
            QCOMPARE(qFromLittleEndian<quint64>(b + 20), quint64(file.size() - 8));
            QCOMPARE(qFromLittleEndian<quint64>(b + 28), quint64(written));
            QCOMPARE(qFromLittleEndian<quint64>(b + 36), quint64(written / 4)); // frames
            fmt = 12 + 8 + 28;
        } else {
            QCOMPARE(qFromLittleEndian<quint32>(b + 4), quint32(file.size() - 8));
        }
        QCOMPARE(file.mid(fmt, 4), QByteArray("fmt "));
        QCOMPARE(qFromLittleEndian<quint16>(b + fmt + 8), quint16(1)); // PCM
        QCOMPARE(qFromLittleEndian<quint16>(b + fmt + 10), quint16(2));
        QCOMPARE(file.mid(fmt + 24, 4), QByteArray("data"));
        QCOMPARE(qFromLittleEndian<quint32>(b + fmt + 28),
                 kind == "RF64" ? 0xFFFFFFFFu : quint32(written));
        QCOMPARE(file.size(), fmt + 32 + written);
        QCOMPARE(file.back(), char(0x11 * ((written + 999) / 1000)));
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
