// The PNG decoder that makes pictures small and 8-bit as it reads them: every kind of PNG to
// the right colours at the smaller size, and damaged ones to nothing, without crashing.

#include "platform/richtext/PngDecoder.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <png.h>
#include <zlib.h>

namespace {

QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

void appendBytes(png_structp png, png_bytep data, size_t n)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))
        ->append(reinterpret_cast<char *>(data), qsizetype(n));
}

// The picture as an interlaced PNG of 16 bits a channel (Qt writes no interlaced PNG).
QByteArray interlacedPngOf(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGBX64);
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    QList<QByteArray> rows;
    QList<png_bytep> pointers;
    for (int y = 0; y < image.height(); ++y) {
        QByteArray row;
        const auto *pixels = reinterpret_cast<const quint16 *>(image.constScanLine(y));
        for (int x = 0; x < image.width() * 4; ++x) {
            if (x % 4 == 3)
                continue; // RGB alone
            row.append(char(pixels[x] >> 8));
            row.append(char(pixels[x] & 0xff));
        }
        rows << row;
    }
    for (QByteArray &row : rows)
        pointers << reinterpret_cast<png_bytep>(row.data());
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &out, appendBytes, nullptr);
        png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 16,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_write_image(png, pointers.data());
        png_write_end(png, nullptr);
    } else {
        out.clear();
    }
    png_destroy_write_struct(&png, &info);
    return out;
}

// A picture of 64 x 48: its left half one colour, its right half another.
QImage halves(QImage::Format format, QColor left, QColor right)
{
    QImage image(64, 48, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, x < 32 ? left : right);
    if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono)
        return image.convertToFormat(format, {left.rgba(), right.rgba()}, Qt::ThresholdDither);
    return image.convertToFormat(format);
}

bool near(QColor a, QColor b)
{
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
    void damagedPngsGiveNothing_data();
    void damagedPngsGiveNothing();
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
    QVERIFY(PngDecoder::header(png, &size, &headerBits));
    QCOMPARE(size, QSize(64, 48));
    QCOMPARE(headerBits, bits);

    for (const QSize shown : {QSize(32, 24), QSize(7, 5), QSize(64, 48), QSize(500, 500)}) {
        qint64 peak = 0;
        const QImage image = PngDecoder::decode(png, shown, 1 << 20, &peak);
        QCOMPARE(image.size(), shown.boundedTo(QSize(64, 48)));
        QVERIFY(image.depth() == 32);
        QVERIFY(peak >= image.sizeInBytes());
        QCOMPARE(image.hasAlphaChannel(), left.alpha() < 255 || right.alpha() < 255);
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
    QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
    for (const QPoint at : {QPoint(0, 0), QPoint(10, 7), QPoint(19, 14)})
        QVERIFY2(near(image.pixelColor(at), QColor(255, 0, 0, 128)),
                 qPrintable(image.pixelColor(at).name(QColor::HexArgb)));
}

void TestPngDecoder::damagedPngsGiveNothing_data()
{
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<qint64>("maxBytes");

    const QByteArray good = pngOf(halves(QImage::Format_RGBX64, Qt::red, Qt::blue));
    const qint64 enough = 1 << 20;
    QTest::newRow("cut in its pixels") << good.left(good.size() / 2) << enough;
    QTest::newRow("cut after its header") << good.left(33) << enough;
    QTest::newRow("not a PNG") << QByteArray("hello, world, this is not a picture") << enough;
    QTest::newRow("empty") << QByteArray() << enough;
    QByteArray checksum = good;
    const qsizetype pixels = checksum.indexOf("IDAT");
    checksum[pixels + 8] = char(checksum.at(pixels + 8) ^ 0x55);
    QTest::newRow("its pixels' checksum wrong") << checksum << enough;
    QByteArray header = good;
    header[20] = char(0x7f); // 2 billion rows high, and its header's checksum wrong
    QTest::newRow("a header that lies") << header << enough;
    QByteArray lying = good;
    lying[20] = char(0x7f);
    const QByteArray ihdr = lying.mid(12, 17);
    const quint32 crc = quint32(png_uint_32(
        crc32(0, reinterpret_cast<const Bytef *>(ihdr.constData()), uInt(ihdr.size()))));
    for (int i = 0; i < 4; ++i)
        lying[29 + i] = char(crc >> (24 - 8 * i));
    QTest::newRow("a header that lies with the right checksum") << lying << enough;
    QTest::newRow("more than it may take") << good << qint64(4000);
}

void TestPngDecoder::damagedPngsGiveNothing()
{
    QFETCH(QByteArray, png);
    QFETCH(qint64, maxBytes);
    qint64 peak = -1;
    QVERIFY(PngDecoder::decode(png, QSize(16, 12), maxBytes, &peak).isNull());
    QVERIFY(peak >= 0 && peak <= std::max<qint64>(maxBytes, 1 << 20));
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestPngDecoder t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_pngdecoder.moc"
