// AIFF sounds rewritten as WAV for the player: the samples come through unchanged in value,
// in WAV's byte order and sign; IMA4, mu-law and A-law sounds come out as 16-bit samples, the
// laws' as ffmpeg decodes them; anything else gives nothing (the player then opens the file
// itself).

#include "platform/media/AiffToWave.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

QByteArray be16(quint16 v)
{
    QByteArray b(2, 0);
    qToBigEndian<quint16>(v, b.data());
    return b;
}
QByteArray be32(quint32 v)
{
    QByteArray b(4, 0);
    qToBigEndian<quint32>(v, b.data());
    return b;
}
// 80-bit extended form of a whole sample rate.
QByteArray extended(quint32 rate)
{
    int exponent = 31;
    while (!(rate & 0x80000000u)) {
        rate <<= 1;
        --exponent;
    }
    QByteArray b = be16(quint16(16383 + exponent));
    b += be32(rate);
    b += be32(0);
    return b;
}

QByteArray chunk(const char *id, const QByteArray &body)
{
    QByteArray c = QByteArray(id, 4) + be32(quint32(body.size())) + body;
    if (body.size() & 1)
        c += '\0';
    return c;
}

QByteArray aiff(int channels, int bits, quint32 rate, const QByteArray &samples,
                const QByteArray &kind = {})
{
    const int width = bits / 8;
    const quint32 frames = kind == "ima4" ? quint32(samples.size() / (34 * channels))
                                          : quint32(samples.size() / (width * channels));
    QByteArray comm = be16(quint16(channels)) + be32(frames) + be16(quint16(bits)) +
                      extended(rate);
    if (!kind.isEmpty())
        comm += kind + QByteArray("\x04none", 5); // the kind and its name, a Pascal string
    const QByteArray form = QByteArray(kind.isEmpty() ? "AIFF" : "AIFC") + chunk("COMM", comm) +
                            chunk("SSND", be32(0) + be32(0) + samples);
    return QByteArray("FORM") + be32(quint32(form.size())) + form;
}

struct Wave
{
    int format = 0, channels = 0, bits = 0;
    quint32 rate = 0;
    QByteArray data;
};

Wave readWave(const QByteArray &w)
{
    Wave out;
    if (!w.startsWith("RIFF") || w.mid(8, 4) != "WAVE")
        return out;
    qsizetype pos = 12;
    while (pos + 8 <= w.size()) {
        const QByteArray id = w.mid(pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(w.constData() + pos + 4);
        const char *body = w.constData() + pos + 8;
        if (id == "fmt ") {
            out.format = qFromLittleEndian<quint16>(body);
            out.channels = qFromLittleEndian<quint16>(body + 2);
            out.rate = qFromLittleEndian<quint32>(body + 4);
            out.bits = qFromLittleEndian<quint16>(body + 14);
        } else if (id == "data") {
            out.data = w.mid(pos + 8, size);
        }
        pos += 8 + size + (size & 1);
    }
    return out;
}

// One IMA4 packet: its two-byte header and 32 bytes of codes (the rest nought).
QByteArray ima4Packet(quint16 header, const QByteArray &codes = {})
{
    return be16(header) + codes + QByteArray(32 - codes.size(), '\0');
}

QVector<qint16> samplesOf(const QByteArray &data)
{
    QVector<qint16> out;
    for (qsizetype i = 0; i + 1 < data.size(); i += 2)
        out.append(qFromLittleEndian<qint16>(data.constData() + i));
    return out;
}

QByteArray fixture(const QString &name)
{
    QFile f(QDir(qEnvironmentVariable("QUORBEL_ASSETS"))
                .filePath(QStringLiteral("../tests/platform/media/formats/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_AiffToWave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The same tone made as WAV, AIFF and AIFF-C by the sound tool: each AIFF comes out as the
    // WAV's samples (the tool dithers each file apart, so they may differ in the last bit).
    void theSameToneAsTheWaveFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("AIFF") << "sound.aiff";
        QTest::newRow("AIFF-C") << "sound.aifc";
    }
    void theSameToneAsTheWaveFile()
    {
        QFETCH(QString, file);
        const Wave expected = readWave(fixture(QStringLiteral("sound.wav")));
        QVERIFY(!expected.data.isEmpty());
        const Wave got = readWave(AiffToWave::convert(fixture(file)));
        QCOMPARE(got.format, 1);
        QCOMPARE(got.channels, expected.channels);
        QCOMPARE(got.bits, expected.bits);
        QCOMPARE(got.rate, expected.rate);
        QCOMPARE(got.data.size(), expected.data.size());
        int worst = 0;
        for (qsizetype i = 0; i + 1 < got.data.size(); i += 2)
            worst = qMax(worst, qAbs(qFromLittleEndian<qint16>(got.data.constData() + i) -
                                     qFromLittleEndian<qint16>(expected.data.constData() + i)));
        QVERIFY2(worst <= 2, qPrintable(QStringLiteral("samples differ by %1").arg(worst)));
    }

    void samples_data()
    {
        QTest::addColumn<QByteArray>("aiff");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QByteArray>("data"); // the WAV's data, or empty: not converted

        QTest::newRow("16-bit big-endian")
            << aiff(1, 16, 22050, QByteArray("\x12\x34\xFF\xFE", 4)) << 1 << 16 << 22050
            << QByteArray("\x34\x12\xFE\xFF", 4);
        QTest::newRow("8-bit signed becomes unsigned")
            << aiff(1, 8, 8000, QByteArray("\x00\x7F\x80\xFF", 4)) << 1 << 8 << 8000
            << QByteArray("\x80\xFF\x00\x7F", 4);
        QTest::newRow("24-bit stereo")
            << aiff(2, 24, 44100, QByteArray("\x01\x02\x03\x04\x05\x06", 6)) << 2 << 24 << 44100
            << QByteArray("\x03\x02\x01\x06\x05\x04", 6);
        QTest::newRow("AIFF-C little-endian kept as it is")
            << aiff(1, 16, 48000, QByteArray("\x12\x34", 2), "sowt") << 1 << 16 << 48000
            << QByteArray("\x12\x34", 2);
        QTest::newRow("AIFF-C uncompressed")
            << aiff(1, 16, 11025, QByteArray("\x12\x34", 2), "NONE") << 1 << 16 << 11025
            << QByteArray("\x34\x12", 2);
        QTest::newRow("a last half frame is dropped")
            << aiff(1, 16, 22050, QByteArray("\x12\x34\x56", 3)) << 1 << 16 << 22050
            << QByteArray("\x34\x12", 2);

        QTest::newRow("IMA4 shorter than a packet")
            << aiff(1, 16, 22050, QByteArray(33, '\x11'), "ima4") << 0 << 0 << 0
            << QByteArray();
        // The laws' codes at silence and at full scale, either way (the header's sample size
        // says 8 or 16 as the tool pleases; a code is one byte whatever it says).
        QTest::newRow("mu-law")
            << aiff(1, 8, 8000, QByteArray("\xFF\x7F\x80\x00", 4), "ulaw") << 1 << 16 << 8000
            << QByteArray::fromHex("000000007c7d8482");
        QTest::newRow("mu-law, named in capitals, said to be 16-bit")
            << aiff(1, 16, 8000, QByteArray("\x80\x00", 2), "ULAW") << 1 << 16 << 8000
            << QByteArray::fromHex("7c7d8482");
        QTest::newRow("A-law stereo")
            << aiff(2, 8, 8000, QByteArray("\xD5\x55\xAA\x2A", 4), "alaw") << 2 << 16 << 8000
            << QByteArray::fromHex("0800f8ff007e0082");
        QTest::newRow("compressed AIFF-C left to the decoders")
            << aiff(1, 16, 22050, QByteArray("\x12\x34", 2), "GSM ") << 0 << 0 << 0
            << QByteArray();
        QTest::newRow("12-bit samples")
            << aiff(1, 12, 22050, QByteArray("\x12\x34", 2)) << 0 << 0 << 0 << QByteArray();
        QTest::newRow("no sound in it") << aiff(1, 16, 22050, {}) << 0 << 0 << 0 << QByteArray();
        QTest::newRow("cut off in its header")
            << aiff(1, 16, 22050, QByteArray("\x12\x34", 2)).left(30) << 0 << 0 << 0
            << QByteArray();
        QTest::newRow("not an AIFF") << QByteArray("RIFF\0\0\0\0WAVEfmt ", 16) << 0 << 0 << 0
                                     << QByteArray();
        QTest::newRow("empty") << QByteArray() << 0 << 0 << 0 << QByteArray();
    }
    void samples()
    {
        QFETCH(QByteArray, aiff);
        QFETCH(int, channels);
        QFETCH(int, bits);
        QFETCH(int, rate);
        QFETCH(QByteArray, data);
        const QByteArray wave = AiffToWave::convert(aiff);
        if (data.isEmpty()) {
            QVERIFY(wave.isEmpty());
            return;
        }
        const Wave got = readWave(wave);
        QCOMPARE(got.format, 1);
        QCOMPARE(got.channels, channels);
        QCOMPARE(got.bits, bits);
        QCOMPARE(int(got.rate), rate);
        QCOMPARE(got.data, data);
        QCOMPARE(qFromLittleEndian<quint32>(wave.constData() + 4), quint32(wave.size() - 8));
    }

    // IMA4 codes worked out by hand: each step of the predictor is an eighth of the step
    // size plus the parts the code's bits name, its sign the code's top bit; the step index
    // moves by the code's size, and a packet starts again from its own header.
    void ima4DecodesKnownSamples_data()
    {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<QVector<qint16>>("first"); // its first samples
        QTest::newRow("from silence, up and down")
            << ima4Packet(0x0000, QByteArray("\x70\x8F", 2))
            << QVector<qint16>{0, 11, -19, -23};
        QTest::newRow("predictor and step index from the header")
            << ima4Packet(0x1234) << QVector<qint16>{4608 + 1060 / 8};
        QTest::newRow("a step index past the table is its last; the sum stops at full scale")
            << ima4Packet(0x807F, QByteArray("\x88\x07", 2))
            << QVector<qint16>{-32768, -32768, -32768 + 3385 + 6771 + 13543 + 27086};
        QTest::newRow("the sum stops at full scale upwards")
            << ima4Packet(0x7FD8, QByteArray("\x07", 1)) << QVector<qint16>{32767};
    }
    void ima4DecodesKnownSamples()
    {
        QFETCH(QByteArray, packet);
        QFETCH(QVector<qint16>, first);
        const QVector<qint16> got =
            AiffToWave::decodeIma4Packet(reinterpret_cast<const uchar *>(packet.constData()));
        QCOMPARE(got.size(), 64);
        QCOMPARE(got.mid(0, first.size()), first);
    }

    // Channels take turns packet by packet; the WAV has them sample by sample. A last packet
    // cut short is left out.
    void ima4StereoInterleaved()
    {
        const QByteArray packets = ima4Packet(0x0100) + ima4Packet(0xFF00) +
                                   ima4Packet(0x0200) + ima4Packet(0xFE00) +
                                   QByteArray(20, '\x11');
        const QByteArray file = aiff(2, 16, 22050, packets, "ima4");
        QCOMPARE(AiffToWave::compression(file), QByteArray("ima4"));
        const Wave got = readWave(AiffToWave::convert(file));
        QCOMPARE(got.format, 1);
        QCOMPARE(got.channels, 2);
        QCOMPARE(got.bits, 16);
        QCOMPARE(int(got.rate), 22050);
        const QVector<qint16> samples = samplesOf(got.data);
        QCOMPARE(samples.size(), 2 * 2 * 64);
        // Codes of nought at the smallest step leave the predictor where it is.
        for (int i = 0; i < 64; ++i) {
            QCOMPARE(samples[2 * i], qint16(256));
            QCOMPARE(samples[2 * i + 1], qint16(-256));
            QCOMPARE(samples[128 + 2 * i], qint16(512));
            QCOMPARE(samples[128 + 2 * i + 1], qint16(-512));
        }
    }

    // The tone of the WAV file, compressed by our own encoder (scripts/make-media-fixtures):
    // it comes back close to the original.
    void ima4FixtureIsTheTone()
    {
        const QByteArray file = fixture(QStringLiteral("sound-ima4.aifc"));
        QCOMPARE(AiffToWave::compression(file), QByteArray("ima4"));
        const Wave expected = readWave(fixture(QStringLiteral("sound.wav")));
        const Wave got = readWave(AiffToWave::convert(file));
        QCOMPARE(got.channels, 1);
        QCOMPARE(got.rate, expected.rate);
        const QVector<qint16> a = samplesOf(expected.data), b = samplesOf(got.data);
        // Whole packets: the last is filled out with silence.
        QCOMPARE(b.size(), (a.size() + 63) / 64 * 64);
        double error = 0, signal = 0;
        for (qsizetype i = 0; i < a.size(); ++i) {
            error += double(a[i] - b[i]) * (a[i] - b[i]);
            signal += double(a[i]) * a[i];
        }
        QVERIFY2(error < signal / 1000,
                 qPrintable(QStringLiteral("noise %1 of the signal").arg(error / signal)));
    }

    // mu-law and A-law AIFF-C as ffmpeg writes them (made as the test runs): the samples are
    // those its decoders give for the same file.
    void lawsDecodeAsFfmpegDoes_data()
    {
        QTest::addColumn<QString>("codec");
        QTest::addColumn<int>("channels");
        QTest::newRow("mu-law, mono") << "pcm_mulaw" << 1;
        QTest::newRow("mu-law, stereo") << "pcm_mulaw" << 2;
        QTest::newRow("A-law, mono") << "pcm_alaw" << 1;
        QTest::newRow("A-law, stereo") << "pcm_alaw" << 2;
    }
    void lawsDecodeAsFfmpegDoes()
    {
        QFETCH(QString, codec);
        QFETCH(int, channels);
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        QVERIFY2(!ffmpeg.isEmpty(), "ffmpeg makes the sounds: run scripts/install-deps");
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("sound.aifc"));
        auto run = [&](const QStringList &args) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(ffmpeg, QStringList{"-nostdin", "-v", "error", "-threads", "1"} + args);
            return p.waitForFinished(60000) && p.exitCode() == 0 ? p.readAllStandardOutput()
                                                                 : QByteArray("failed");
        };
        QCOMPARE(run({"-f", "lavfi", "-i",
                      "aevalsrc=sin(2*PI*(300+400*t)*t)|0.01*sin(2*PI*660*t):s=22050:d=0.7",
                      "-ac", QString::number(channels), "-c:a", codec, "-f", "aiff", file}),
                 QByteArray());
        const QByteArray expected = run({"-i", file, "-f", "s16le", "-c:a", "pcm_s16le", "-"});
        QVERIFY(expected.size() > 1000);
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const Wave got = readWave(AiffToWave::convert(in.readAll()));
        QCOMPARE(got.format, 1);
        QCOMPARE(got.channels, channels);
        QCOMPARE(got.bits, 16);
        QCOMPARE(got.rate, quint32(22050));
        QVERIFY(got.data == expected);
    }

    // A sound chunk that claims more than the file holds plays what is there.
    void aSoundChunkLongerThanTheFile()
    {
        QByteArray a = aiff(1, 16, 22050, QByteArray("\x12\x34\x56\x78", 4));
        const qsizetype ssnd = a.indexOf("SSND");
        qToBigEndian<quint32>(1000000, a.data() + ssnd + 4);
        QCOMPARE(readWave(AiffToWave::convert(a)).data, QByteArray("\x34\x12\x78\x56", 4));
    }
};

QTEST_MAIN(tst_AiffToWave)
#include "tst_aifftowave.moc"
