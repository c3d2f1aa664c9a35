// AIFF sounds rewritten as WAV for the player: the samples come through unchanged in value,
// in WAV's byte order and sign, and anything that is not a plain AIFF gives nothing (the
// player then opens the file itself).

#include "platform/media/AiffToWave.h"

#include <QDir>
#include <QFile>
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
    QByteArray comm = be16(quint16(channels)) +
                      be32(quint32(samples.size() / (width * channels))) + be16(quint16(bits)) +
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

        QTest::newRow("compressed AIFF-C left to the decoders")
            << aiff(1, 16, 22050, QByteArray("\x12\x34", 2), "ulaw") << 0 << 0 << 0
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
