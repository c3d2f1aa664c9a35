// Reading a lesson's picture file: the kinds a lesson offers, decoding at the size shown,
// an empty file, and the files that are refused with a reason naming them (missing, not a
// picture, a metafile, a picture too big to decode).

#include "lessons/LessonPicture.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Builds picture bytes in memory: a solid dark green RGB32 image of the given size, written
// through a QBuffer in the named format. The tests make all their files from these bytes, so no
// picture files are needed on disk beforehand.
QByteArray encoded(QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer has to be open for writing before save can put anything into bytes.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
} // namespace

// Every test writes into one temporary folder that lives as long as the test object, so data rows
// that reuse a name such as "Picture1.jpg" overwrite the earlier file.
class tst_LessonPicture : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Writes the bytes under the temporary folder and returns the full path, which is the form
    // LessonPicture::read takes.
    QString put(const QString &name, const QByteArray &bytes)
    {
        TestFiles::putBytes(dir.filePath(name), bytes);
        return dir.filePath(name);
    }

private Q_SLOTS:
    void kindsALessonUses_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::newRow("jpg") << "JPG" << encoded({120, 80}, "JPG") << QSize(120, 80);
        // Qt writes no GIF: a 1 x 1 one by hand.
        QTest::newRow("gif") << "GIF"
                             << QByteArray::fromHex("47494638396101000100800000000000ffffff21f904"
                                                    "01000000002c00000000010001000002024401003b")
                             << QSize(1, 1);
        QTest::newRow("bmp") << "BMP" << encoded({120, 80}, "BMP") << QSize(120, 80);
        QTest::newRow("png") << "PNG" << encoded({120, 80}, "PNG") << QSize(120, 80);
    }
    void kindsALessonUses()
    {
        QFETCH(QString, suffix);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        // The file is written with a lower-case name, for example "moon.jpg", and is then read
        // back through a stored name such as "...\MOON.JPG".
        const QString path = put("moon." + suffix.toLower(), bytes);
        QCOMPARE(LessonPicture::read(path).size(), size);
        // Stored names match in any letter case, with "\" as a separator.
        QString stored = QDir::toNativeSeparators(dir.path()) + "\\MOON." + suffix;
        QCOMPARE(LessonPicture::read(stored).size(), size);
    }

    void decodedAtTheSizeShown()
    {
        // read passes the picture's natural size to the callback and decodes at the size the
        // callback returns. Here a 4000 x 3000 photograph comes back at 800 x 600, and the test
        // checks both the size seen and the size returned.
        const QString path = put("photo.jpg", encoded({4000, 3000}, "JPG"));
        QSize seen;
        const QImage image = LessonPicture::read(path, [&](QSize natural) {
            seen = natural;
            return QSize(800, 600);
        });
        QCOMPARE(seen, QSize(4000, 3000));
        QCOMPARE(image.size(), QSize(800, 600));
    }

    void anEmptyFileIsAnEmptyPicture()
    {
        // An empty file gives a null image rather than a RuntimeError.
        QVERIFY(LessonPicture::read(put("blank.bmp", {})).isNull());
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("why");
        // Each of these is a short header followed by padding. In the emf bytes, " EMF" starts
        // after 4 + 36 = 40 bytes.
        QByteArray wmf = QByteArray::fromHex("d7cdc69a") + QByteArray(40, '\0');
        QByteArray plainWmf = QByteArray::fromHex("010009000003") + QByteArray(30, '\1');
        QByteArray emf =
            QByteArray::fromHex("01000000") + QByteArray(36, '\0') + " EMF" + QByteArray(20, '\0');
        // Every refusal has the same error number. "why" is a phrase that the description must
        // contain, along with the file name.
        QTest::newRow("not a picture") << QByteArray("just some words") << 481 << "cannot";
        QTest::newRow("a damaged jpeg")
            << encoded({64, 64}, "JPG").left(40) << 481 << "cannot be decoded";
        QTest::newRow("placeable wmf") << wmf << 481 << "metafile";
        QTest::newRow("plain wmf") << plainWmf << 481 << "metafile";
        QTest::newRow("emf") << emf << 481 << "metafile";
    }
    void refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, error);
        QFETCH(QString, why);
        // Every row uses the same ".jpg" name, so a refusal depends on the bytes and not on the
        // suffix.
        const QString path = put("Picture1.jpg", bytes);
        try {
            LessonPicture::read(path);
            QFAIL("no error");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number(), error);
            QVERIFY2(e.description().contains("Picture1.jpg"), qPrintable(e.description()));
            QVERIFY2(e.description().contains(why), qPrintable(e.description()));
        }
    }

    void missingFilesAndFolders()
    {
        // errorNumberOf runs the call and returns the number of the error it raised. A missing
        // file gives 53, while a folder with a picture's name gives 481, the same number as
        // unreadable content.
        QCOMPARE(TestFiles::errorNumberOf([&] { LessonPicture::read(dir.filePath("none.gif")); }),
                 53);
        QDir(dir.path()).mkpath("folder.jpg");
        QCOMPARE(TestFiles::errorNumberOf([&] { LessonPicture::read(dir.filePath("folder.jpg")); }),
                 481);
    }

    // A picture that is a symbolic link is never followed (it may lead out of the lesson's
    // folder): missing, and said as a link, naming it; a FIFO is refused without waiting on it.
    void linksAndSpecialFiles()
    {
        // The link's target is a readable PNG, so the refusal can only come from the link itself.
        const QString outside = put("outside.png", encoded({8, 8}, "PNG"));
        QVERIFY(QFile::link(outside, dir.filePath("link.png")));
        try {
            LessonPicture::read(dir.filePath("link.png"));
            QFAIL("a link was followed");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number(), 53);
            QCOMPARE(e.description(), "\"" + dir.filePath("link.png") +
                                          "\" is a symbolic link, which this program does not "
                                          "follow");
        }
        const QString fifo = dir.filePath("fifo.png");
        QVERIFY(TestFiles::makeFifo(fifo));
        int error = 0;
        // finishesWithin fails the check if reading the FIFO does not return in time. The result
        // is copied out through error so it can be compared after the wait.
        QVERIFY2(TestFiles::finishesWithin(
                     [&] { error = TestFiles::errorNumberOf([&] { LessonPicture::read(fifo); }); },
                     fifo),
                 "the reader waited on a FIFO");
        QCOMPARE(error, 481);
    }

    // A picture past the decoder's allocation limit is refused before it is decoded, even
    // when it would be shown smaller.
    void pastTheAllocationLimit()
    {
        // The allocation limit applies to the whole process, so the old value is saved here and
        // put back on both the failing and the passing path. The limit is set in megabytes. A 1000
        // x 1000 image needs several megabytes once decoded, which is over the limit of 1.
        const int limit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(1);
        const QString path = put("huge.png", encoded({1000, 1000}, "PNG"));
        try {
            // The callback asks for 100 x 100, yet the refusal still comes. The description names
            // the natural 1000 x 1000 size.
            LessonPicture::read(path, [](QSize) { return QSize(100, 100); });
            QImageReader::setAllocationLimit(limit);
            QFAIL("no error");
        } catch (const RuntimeError &e) {
            QImageReader::setAllocationLimit(limit);
            QCOMPARE(e.number(), 481);
            QVERIFY(e.description().contains("huge.png"));
            QVERIFY(e.description().contains("1000 x 1000"));
        }
    }

    void metafileSignatures()
    {
        // isMetafile looks at bytes alone. BMP data, PNG data and a two-byte run must all be
        // rejected.
        QVERIFY(!LessonPicture::isMetafile(encoded({8, 8}, "BMP")));
        QVERIFY(!LessonPicture::isMetafile(encoded({8, 8}, "PNG")));
        QVERIFY(!LessonPicture::isMetafile(QByteArray::fromHex("0100")));
    }
};

// Runs under a QCoreApplication, because decoding images needs no widgets.
QTEST_GUILESS_MAIN(tst_LessonPicture)
#include "tst_LessonPicture.moc"
