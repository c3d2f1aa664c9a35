/*
 * Makes picture data for rich text fixtures. hex() draws a one-colour image with Qt and returns it
 * hex-encoded, optionally split into CR LF lines. png16 builds 16-bit RGB rows itself and writes
 * them through libpng, whose output appendBytes collects into a QByteArray.
 */
#include "RtfPictures.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <png.h>

namespace {

void appendBytes(png_structp png, png_bytep data, size_t n)
{
    // The io pointer is the QByteArray that png16 hands to png_set_write_fn.
    static_cast<QByteArray *>(png_get_io_ptr(png))
        ->append(reinterpret_cast<char *>(data), qsizetype(n));
}

} // namespace

QByteArray RtfPictures::hex(const char *format, QSize size, QColor colour, int lineLength)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (qstrcmp(format, "DIB") == 0) {
        image.save(&buffer, "BMP");
        // Removes the 14-byte BMP file header, leaving the bitmap's info header first.
        bytes.remove(0, 14);
    } else {
        image.save(&buffer, format);
    }
    const QByteArray all = bytes.toHex();
    if (lineLength <= 0)
        return all;
    QByteArray lines;
    // For example, 300 hex characters with lineLength 128 give lines of 128, 128 and 44
    // characters, each ending in CR LF.
    for (qsizetype i = 0; i < all.size(); i += lineLength)
        lines += all.mid(i, lineLength) + "\r\n";
    return lines;
}

QByteArray RtfPictures::png16(const QImage &picture, bool interlaced,
                              const std::function<int(int x, int y, int channel)> &lowBytes)
{
    // RGBX64 stores four 16-bit values per pixel; the fourth is skipped below.
    const QImage image = picture.convertToFormat(QImage::Format_RGBX64);
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    QList<QByteArray> rows;
    QList<png_bytep> pointers;
    for (int y = 0; y < image.height(); ++y) {
        QByteArray row;
        const auto *pixels = reinterpret_cast<const quint16 *>(image.constScanLine(y));
        // x counts samples: x / 4 is the pixel and x % 4 the channel.
        for (int x = 0; x < image.width() * 4; ++x) {
            if (x % 4 == 3)
                continue; // RGB alone
            // PNG stores 16-bit samples high byte first.
            row.append(char(pixels[x] >> 8));
            row.append(char(lowBytes ? lowBytes(x / 4, y, x % 4) : pixels[x] & 0xff));
        }
        rows << row;
    }
    for (QByteArray &row : rows)
        pointers << reinterpret_cast<png_bytep>(row.data());
    // libpng reports a write error by jumping back here with a non-zero value; the partial output
    // is then dropped and an empty array returned.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &out, appendBytes, nullptr);
        png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 16,
                     PNG_COLOR_TYPE_RGB, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_write_image(png, pointers.data());
        png_write_end(png, nullptr);
    } else {
        out.clear();
    }
    // Frees the libpng structures on both the success path and the error path.
    png_destroy_write_struct(&png, &info);
    return out;
}
