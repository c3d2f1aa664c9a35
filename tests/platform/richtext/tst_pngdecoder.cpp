// The PNG decoder that makes pictures small and 8-bit as it reads them: every kind of PNG to
// the right colours at the smaller size, and damaged ones to nothing, without crashing.

#include "platform/richtext/PngDecoder.h"
#include "support/RtfPictures.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <functional>
#include <png.h>
#include <zlib.h>

namespace {

// Qt's PNG writer picks the PNG's colour type and bit depth from the image's format, which the
// rows of kindsOfPng_data rely on: RGBX64 is expected back at 16 bits a channel and Mono at one
// bit.
QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The picture as a PNG of 16 bits a channel, interlaced when asked; lowBytes, when given, makes
// each sample's low byte, else it is the high byte again.
QByteArray png16Of(const QImage &picture, bool interlaced,
                   const std::function<int(int x, int y, int channel)> &lowBytes = {})
{
    return RtfPictures::png16(picture, interlaced, lowBytes);
}

QByteArray interlacedPngOf(const QImage &picture)
{
    return png16Of(picture, true);
}

// A picture of 64 x 48: its left half one colour, its right half another.
QImage halves(QImage::Format format, QColor left, QColor right)
{
    // The colours are drawn in ARGB32 first and converted afterwards, so every target format
    // starts from the same two exact colours.
    QImage image(64, 48, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, x < 32 ? left : right);
    // Indexed and one-bit pictures get a colour table of just the two colours, and threshold
    // dithering maps each pixel to one of them without mixing.
    if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono)
        return image.convertToFormat(format, {left.rgba(), right.rgba()}, Qt::ThresholdDither);
    return image.convertToFormat(format);
}

bool near(QColor a, QColor b)
{
    // Two fully transparent colours count as equal whatever their RGB, because a premultiplied
    // result keeps no colour at zero alpha. The tolerance of 3 a channel absorbs rounding from
    // 16-to-8-bit reduction and averaging.
    if (a.alpha() == 0 && b.alpha() == 0)
        return true;
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 &&
           qAbs(a.blue() - b.blue()) <= 3 && qAbs(a.alpha() - b.alpha()) <= 3;
}

} // namespace

class TestPngDecoder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void kindsOfPng_data();
    void kindsOfPng();
    void smallerPixelsAreTheMeanOfThoseTheyStandFor();
    void realLowBytesCostAboutWhatTheEightBitTwinDoes_data();
    void realLowBytesCostAboutWhatTheEightBitTwinDoes();
    void damagedPngsGiveNothing_data();
    void damagedPngsGiveNothing();
    void bytesFedAsTheyCome_data();
    void bytesFedAsTheyCome();
};

void TestPngDecoder::kindsOfPng_data()
{
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QColor>("left");
    QTest::addColumn<QColor>("right");

    const QColor red(200, 30, 30), blue(20, 40, 220), halfBlue(20, 40, 220, 128);
    const auto row = [&](const char *name, QImage::Format format, int bits, QColor left,
                         QColor right) {
        QTest::newRow(name) << pngOf(halves(format, left, right)) << bits << left << right;
    };
    row("RGB, 16 bits a channel", QImage::Format_RGBX64, 16, red, blue);
    row("RGBA, 16 bits a channel, half transparent", QImage::Format_RGBA64, 16, red, halfBlue);
    row("grey, 16 bits", QImage::Format_Grayscale16, 16, QColor(40, 40, 40), QColor(210, 210, 210));
    row("grey, 8 bits", QImage::Format_Grayscale8, 8, QColor(40, 40, 40), QColor(210, 210, 210));
    row("palette with a transparent colour", QImage::Format_Indexed8, 8, red, QColor(0, 0, 0, 0));
    row("one bit a pixel", QImage::Format_Mono, 1, Qt::black, Qt::white);
    row("RGB, 8 bits a channel", QImage::Format_RGB32, 8, red, blue);
    row("RGBA, 8 bits a channel, half transparent", QImage::Format_ARGB32, 8, red, halfBlue);
    // Built through png16Of with interlacing on, so the decoder's pass-by-pass reading is held to
    // the same two colours as the row-by-row cases.
    QTest::newRow("interlaced RGB, 16 bits a channel")
        << interlacedPngOf(halves(QImage::Format_RGBX64, red, blue)) << 16 << red << blue;
}

void TestPngDecoder::kindsOfPng()
{
    QFETCH(QByteArray, png);
    QFETCH(int, bits);
    QFETCH(QColor, left);
    QFETCH(QColor, right);
    QSize size;
    int headerBits = 0;
    // The header alone gives the full size and the bit depth a channel, before any decoding.
    QVERIFY(PngDecoder::header(png, &size, &headerBits));
    QCOMPARE(size, QSize(64, 48));
    QCOMPARE(headerBits, bits);

    for (const QSize shown : {QSize(32, 24), QSize(7, 5), QSize(64, 48), QSize(500, 500)}) {
        qint64 peak = 0;
        const QImage image = PngDecoder::decode(png, shown, 1 << 20, &peak);
        QCOMPARE(image.size(), shown.boundedTo(QSize(64, 48)));
        QVERIFY(image.depth() == 32);
        // The reported peak must count at least the returned image's own bytes.
        QVERIFY(peak >= image.sizeInBytes());
        QCOMPARE(image.hasAlphaChannel(), left.alpha() < 255 || right.alpha() < 255);
        // The middle row's first and last columns lie far from the boundary at x = 32, so
        // averaging cannot mix the two halves there.
        const int y = image.height() / 2;
        const QColor l = image.pixelColor(0, y), r = image.pixelColor(image.width() - 1, y);
        QVERIFY2(near(l, left), qPrintable(l.name(QColor::HexArgb)));
        QVERIFY2(near(r, right), qPrintable(r.name(QColor::HexArgb)));
    }
}

void TestPngDecoder::smallerPixelsAreTheMeanOfThoseTheyStandFor()
{
    // A checkerboard of opaque red and transparent white at half its size: each pixel stands
    // for two of each, so it is red at half opacity (the transparent white adds no colour).
    QImage board(40, 30, QImage::Format_RGBA64);
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x)
            board.setPixelColor(x, y, (x + y) % 2 ? QColor(255, 0, 0) : QColor(255, 255, 255, 0));
    const QImage image = PngDecoder::decode(pngOf(board), QSize(20, 15), 1 << 20);
    // Averaging premultiplied pixels, the four source pixels give red (255 + 255 + 0 + 0) / 4 ≈
    // 128 and alpha ≈ 128, which is opaque red at half alpha once unpremultiplied.
    QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
    for (const QPoint at : {QPoint(0, 0), QPoint(10, 7), QPoint(19, 14)})
        QVERIFY2(near(image.pixelColor(at), QColor(255, 0, 0, 128)),
                 qPrintable(image.pixelColor(at).name(QColor::HexArgb)));
}

void TestPngDecoder::realLowBytesCostAboutWhatTheEightBitTwinDoes_data()
{
    QTest::addColumn<bool>("interlaced");
    QTest::newRow("in rows") << false;
    QTest::newRow("interlaced") << true;
}

void TestPngDecoder::realLowBytesCostAboutWhatTheEightBitTwinDoes()
{
    // A 600 x 400 picture of 16 bits a channel whose low bytes are real (noise, so its PNG is
    // near twice its 8-bit twin's), shown at 60 x 40: the same colours as the twin's, and its
    // decoding never holds the picture whole, interlaced (in passes over the whole of it) or
    // not: about what the twin's holds.
    QFETCH(bool, interlaced);
    QImage picture(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 255 / 600, y * 255 / 400, 128 + (x - y) / 8));
    quint32 noise = 7;
    const QByteArray deep = png16Of(picture, interlaced, [&noise](int, int, int) {
        noise = noise * 1664525u + 1013904223u;
        // Only the top 8 bits of the generator are kept, giving a sample byte in 0 to 255.
        return int(noise >> 24);
    });
    const QByteArray twin = pngOf(picture);
    // Noise in the low bytes does not compress, so the 16-bit file must be more than twice the
    // size of its 8-bit twin.
    QVERIFY2(deep.size() > 2 * twin.size(), qPrintable(QString::number(deep.size())));
    const QSize shown(60, 40);
    qint64 deepPeak = 0, twinPeak = 0;
    // 64 MiB is far above what either decode needs, so the cap never decides the result here; only
    // the reported peaks are compared.
    const QImage image = PngDecoder::decode(deep, shown, 64 << 20, &deepPeak);
    const QImage eightBit = PngDecoder::decode(twin, shown, 64 << 20, &twinPeak);
    QCOMPARE(image.size(), shown);
    for (const QPoint at : {QPoint(0, 0), QPoint(30, 20), QPoint(59, 39), QPoint(45, 5)})
        QVERIFY2(near(image.pixelColor(at), eightBit.pixelColor(at)),
                 qPrintable(image.pixelColor(at).name() + eightBit.pixelColor(at).name()));
    const QString peaks = QStringLiteral("16-bit %1 bytes, 8-bit %2").arg(deepPeak).arg(twinPeak);
    QVERIFY2(deepPeak <= 2 * twinPeak, qPrintable(peaks));
    // 600 * 400 * 4 / 2 = 480000 bytes, half of one whole 8-bit RGBA copy of the picture.
    QVERIFY2(deepPeak < 600 * 400 * 4 / 2, qPrintable(peaks));
}

void TestPngDecoder::damagedPngsGiveNothing_data()
{
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<qint64>("maxBytes");

    const QByteArray good = pngOf(halves(QImage::Format_RGBX64, Qt::red, Qt::blue));
    const qint64 enough = 1 << 20;
    QTest::newRow("cut in its pixels") << good.left(good.size() / 2) << enough;
    // 33 bytes are the 8-byte PNG signature plus the complete IHDR chunk (length, type, 13 data
    // bytes, CRC), so the header can be read but no pixels follow.
    QTest::newRow("cut after its header") << good.left(33) << enough;
    QTest::newRow("not a PNG") << QByteArray("hello, world, this is not a picture") << enough;
    QTest::newRow("empty") << QByteArray() << enough;
    QByteArray checksum = good;
    const qsizetype pixels = checksum.indexOf("IDAT");
    // indexOf finds the chunk type; 4 bytes on, its data begins, so +8 flips a byte inside the
    // compressed pixels and the chunk's CRC no longer matches.
    checksum[pixels + 8] = char(checksum.at(pixels + 8) ^ 0x55);
    QTest::newRow("its pixels' checksum wrong") << checksum << enough;
    QByteArray header = good;
    // Byte 20 is the high byte of the IHDR height, which sits at bytes 16 to 19 for width and 20
    // to 23 for height.
    header[20] = char(0x7f); // 2 billion rows high, and its header's checksum wrong
    QTest::newRow("a header that lies") << header << enough;
    QByteArray lying = good;
    lying[20] = char(0x7f);
    // From offset 12, the 17 bytes are the chunk type and its 13 data bytes, the span the PNG CRC
    // covers.
    const QByteArray ihdr = lying.mid(12, 17);
    const quint32 crc = quint32(png_uint_32(
        crc32(0, reinterpret_cast<const Bytef *>(ihdr.constData()), uInt(ihdr.size()))));
    // The new CRC is written big-endian into bytes 29 to 32, so only the absurd height is left to
    // reject.
    for (int i = 0; i < 4; ++i)
        lying[29 + i] = char(crc >> (24 - 8 * i));
    QTest::newRow("a header that lies with the right checksum") << lying << enough;
    // A cap of 4000 bytes is expected to be too small for this undamaged PNG, so here the limit
    // alone must give a null image.
    QTest::newRow("more than it may take") << good << qint64(4000);
}

void TestPngDecoder::damagedPngsGiveNothing()
{
    QFETCH(QByteArray, png);
    QFETCH(qint64, maxBytes);
    // Starting at -1 proves that decode wrote a peak even when it failed.
    qint64 peak = -1;
    QVERIFY(PngDecoder::decode(png, QSize(16, 12), maxBytes, &peak).isNull());
    QVERIFY(peak >= 0 && peak <= std::max<qint64>(maxBytes, 1 << 20));
}

void TestPngDecoder::bytesFedAsTheyCome_data()
{
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<bool>("damaged");

    QImage picture(90, 70, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 255 / 90, y * 255 / 70, 100));
    const auto noise = [](int x, int y, int c) { return (x * 131 + y * 71 + c * 29) & 0xff; };
    const QByteArray deep = png16Of(picture, false, noise);
    QTest::newRow("16 bits a channel, real low bytes") << deep << false;
    QTest::newRow("16 bits a channel, real low bytes, interlaced")
        << png16Of(picture, true, noise) << false;
    QTest::newRow("8 bits a channel, half transparent")
        << pngOf(halves(QImage::Format_ARGB32, Qt::red, QColor(20, 40, 220, 128))) << false;
    QByteArray checksum = deep;
    const qsizetype pixels = checksum.indexOf("IDAT");
    // A byte 36 bytes into the first IDAT chunk's data is flipped, so the damage lies inside the
    // compressed rows rather than the chunk header.
    checksum[pixels + 40] = char(checksum.at(pixels + 40) ^ 0x55);
    QTest::newRow("its pixels' checksum wrong") << checksum << true;
    // Dropping the last 12 bytes removes the closing IEND chunk, which is exactly 12 bytes long,
    // so the file stops just short of its end.
    QTest::newRow("cut before its end") << deep.chopped(12) << true;
}

void TestPngDecoder::bytesFedAsTheyCome()
{
    // A PNG fed a few bytes at a time, cut anywhere (in its signature, a chunk's length, a
    // row): the picture it is whole, or nothing when it is damaged.
    QFETCH(QByteArray, png);
    QFETCH(bool, damaged);
    const QSize shown(17, 13);
    const QImage whole = PngDecoder::decode(png, shown, 1 << 20);
    QCOMPARE(whole.isNull(), damaged);
    // Pieces of 1 and 7 bytes split the signature and chunk lengths; 500 splits rows and chunks.
    for (const int piece : {1, 7, 500}) {
        PngDecoder decoder(shown, 1 << 20);
        bool fed = true;
        // The last piece is whatever remains: for a 1003-byte PNG and pieces of 500, that is 500,
        // 500, then 3.
        for (qsizetype at = 0; at < png.size(); at += piece)
            fed = decoder.feed(png.constData() + at,
                               size_t(std::min<qsizetype>(piece, png.size() - at)));
        const QImage image = decoder.finish();
        // Feeding in pieces must give exactly the one-shot result, and a null image where that
        // result was null.
        QCOMPARE(image, whole);
        // fed holds only the last feed's answer, so peakBytes is checked only when that answer was
        // a success on an undamaged PNG.
        if (fed && !damaged)
            QVERIFY(decoder.peakBytes() > 0);
        // Once finish has run, the decoder refuses further bytes.
        QVERIFY(!decoder.feed("x", 1)); // taken once
    }
}

int main(int argc, char **argv)
{
    // Defaults to Qt's offscreen platform so the test runs without a display, unless the
    // environment already names a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestPngDecoder t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_pngdecoder.moc"
