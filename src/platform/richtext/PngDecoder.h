#pragma once

// A PNG decoded at the size it is shown and at 8 bits a channel while it is read: each row is
// made 8-bit as it comes out of the PNG library and added into the row of the smaller picture
// it falls in, so neither the picture's own size nor its 16 bits a channel are ever held
// whole (of 16 bits the high byte is kept). An interlaced picture comes in seven passes,
// each over the whole of it: each pass's pixels are added into sums of every pixel of the
// smaller picture (16 bytes each), so it is held whole only where the smaller picture is
// nearly its own size and those sums would take more. Qt's PNG reader scales while it reads
// only pictures of 8 bits a channel; one of 16
// it decodes whole at 8 bytes a pixel, which for a camera-sized picture shown small is most
// of the time and memory a document takes. The rich text reader decodes such pictures here.
//
//   qint64 peak = 0;
//   const QImage image = PngDecoder::decode(png, QSize(96, 96), limit, &peak);
//   if (image.isNull()) ... // damaged, or more than limit to decode
//
// or, as the PNG's bytes come (from a document's hexadecimal, say), so that they are never
// held whole either:
//
//   PngDecoder decoder(QSize(96, 96), limit);
//   while (...) decoder.feed(bytes, n); // false once it has failed: the rest is not needed
//   const QImage image = decoder.finish();
//
// A damaged PNG gives a null image, never more than a null image: the PNG library's errors
// end the decoding where they happen.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <memory>

struct PngDecoding;

class PngDecoder
{
public:
    // A decoding of the pixels at size (no larger than the picture's own; a larger size is
    // taken as its own), holding no more than maxBytes at once.
    PngDecoder(QSize size, qint64 maxBytes);
    ~PngDecoder();
    PngDecoder(const PngDecoder &) = delete;
    PngDecoder &operator=(const PngDecoder &) = delete;

    // The PNG's next bytes, decoded as far as they go. False once the decoding has failed
    // (damaged, or more than maxBytes): bytes after are passed over.
    bool feed(const char *bytes, size_t count);

    // The picture, once every byte was fed: 8 bits a channel, RGB32, or
    // ARGB32_Premultiplied when it has transparency. A null image when the PNG is damaged,
    // cut short or would take more than maxBytes to decode.
    QImage finish();

    // The most the decoding held at once: the PNG library's memory (the bytes it was fed and
    // has not used yet among them) and the rows and picture made here.
    qint64 peakBytes() const;

    // The picture's size and bits a channel as its header gives them; false when the bytes do
    // not begin with a PNG's signature and header.
    static bool header(const QByteArray &png, QSize *size, int *bitsPerChannel);

    // The pixels of a PNG held whole, as finish() gives them. peakBytes, when given, is set to
    // peakBytes().
    static QImage decode(const QByteArray &png, QSize size, qint64 maxBytes,
                         qint64 *peakBytes = nullptr);

private:
    std::unique_ptr<PngDecoding> d;
};
