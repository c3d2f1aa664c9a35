/*
 * Checks the asset folder named by QUORBEL_ASSETS. Each shipped picture must load at its expected
 * size, and the bitmaps must be uncompressed 24-bit. The click must be a short 16-bit mono PCM
 * wave. The data folders must exist with no branding file, and the example branding file must have
 * six CR LF lines with numbers on four of them. initTestCase must run first, because every other
 * test builds its paths from the folder it sets.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <QtTest>

// The pictures, the click and the example branding file that the game ships: each must
// be in the form the screens load it in.
class TestProgramAssets : public QObject
{
    Q_OBJECT

private:
    QDir m_assets;

    // Returns an empty array instead of failing when the file cannot be opened, so the size and
    // header checks that follow are the ones that fail.
    QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QByteArray assets = qgetenv("QUORBEL_ASSETS");
        QVERIFY2(!assets.isEmpty(), "QUORBEL_ASSETS is not set");
        m_assets = QDir(QString::fromLocal8Bit(assets));
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::newRow("logo") << "cdlogo.bmp" << QSize(338, 238);
        QTest::newRow("button face") << "bBut.bmp" << QSize(160, 40);
        QTest::newRow("background") << "bgnew.jpg" << QSize(1024, 768);
        QTest::newRow("night sky") << "StarMap.jpg" << QSize(1024, 768);
        QTest::newRow("night sky, 256 colours") << "StarMap.gif" << QSize(1024, 768);
    }
    void pictures()
    {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QImage img(m_assets.filePath(file));
        QVERIFY2(!img.isNull(), qPrintable(file));
        QCOMPARE(img.size(), size);
        if (file.endsWith(".bmp")) {
            // Plain 24-bit, uncompressed, as every bitmap reader knows it.
            const QByteArray d = read(m_assets.filePath(file));
            QCOMPARE(d.left(2), QByteArray("BM"));
            // In the bitmap info header, offset 28 holds bits per pixel and offset 30 the
            // compression method, where zero means none.
            QCOMPARE(qFromLittleEndian<quint16>(d.constData() + 28), quint16(24));
            QCOMPARE(qFromLittleEndian<quint32>(d.constData() + 30), quint32(0));
        }
    }

    void clickSound()
    {
        const QByteArray d = read(m_assets.filePath("Click7.wav"));
        // A canonical wave header is 44 bytes, so at least one byte of samples must follow it.
        QVERIFY(d.size() > 44);
        QCOMPARE(d.mid(0, 4), QByteArray("RIFF"));
        QCOMPARE(d.mid(8, 8), QByteArray("WAVEfmt "));
        const char *fmt = d.constData() + 20;
        QCOMPARE(qFromLittleEndian<quint16>(fmt), quint16(1));       // PCM
        QCOMPARE(qFromLittleEndian<quint16>(fmt + 2), quint16(1));   // mono
        QCOMPARE(qFromLittleEndian<quint16>(fmt + 14), quint16(16)); // 16-bit
        const quint32 rate = qFromLittleEndian<quint32>(fmt + 4);
        QCOMPARE(d.mid(36, 4), QByteArray("data"));
        const quint32 bytes = qFromLittleEndian<quint32>(d.constData() + 40);
        // The data chunk must run exactly to the end of the file, with no chunk after it.
        QCOMPARE(qsizetype(bytes), d.size() - 44);
        // Each mono 16-bit sample is two bytes: at 44100 Hz, 2646 bytes are 1323 samples, which is
        // 30 ms.
        const double ms = 1000.0 * bytes / 2 / rate;
        QVERIFY2(ms >= 20 && ms <= 80, qPrintable(QString::number(ms)));
        // Audible, not clipped, and silent at both ends so it does not pop.
        const auto *s = reinterpret_cast<const qint16 *>(d.constData() + 44);
        const int n = int(bytes / 2);
        int peak = 0;
        for (int i = 0; i < n; ++i)
            peak = std::max(peak, std::abs(int(qFromLittleEndian(s[i]))));
        // A peak of 32767 would mean the loudest samples reach the 16-bit limit.
        QVERIFY(peak > 8000 && peak < 32767);
        QVERIFY(std::abs(qFromLittleEndian(s[0])) < 3000);
        QVERIFY(std::abs(qFromLittleEndian(s[n - 1])) < 3000);
    }

    void dataFoldersAndNoBranding()
    {
        for (const char *folder : {"Lists", "QList", "MathList", "Lessons"})
            QVERIFY2(m_assets.exists(folder), folder);
        // Without a branding file the game calls itself by its built-in name.
        QVERIFY(!m_assets.exists("Details.txt"));
    }

    void exampleBrandingFile()
    {
        const QByteArray d = read(m_assets.filePath("../docs/Details.example.txt"));
        QVERIFY(d.endsWith("\r\n"));
        QList<QByteArray> lines = d.split('\n');
        // Splitting on LF leaves an empty piece after the final CR LF, hence seven pieces and the
        // removeLast below.
        QCOMPARE(lines.size(), 7); // six lines, each ended by CR LF
        lines.removeLast();
        for (const QByteArray &line : lines)
            QVERIFY(line.endsWith('\r'));
        // The second, third, fifth and sixth lines must each read as a whole number once the CR
        // and surrounding spaces are removed.
        for (int i : {1, 2, 4, 5}) {
            bool ok = false;
            lines[i].chopped(1).trimmed().toLongLong(&ok);
            QVERIFY2(ok, lines[i].constData());
        }
    }
};

QTEST_MAIN(TestProgramAssets)
#include "tst_programassets.moc"
