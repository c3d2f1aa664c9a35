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
// A damaged PNG gives a null image, never more than a null image: the PNG library's errors
// end the decoding where they happen.

#include <QByteArray>
#include <QImage>
#include <QSize>

class PngDecoder
{
public:
    // The picture's size and bits a channel as its header gives them; false when the bytes do
    // not begin with a PNG's signature and header.
    static bool header(const QByteArray &png, QSize *size, int *bitsPerChannel);

    // The picture's pixels at size (no larger than its own; a larger size is taken as its
    // own), 8 bits a channel: RGB32, or ARGB32_Premultiplied when it has transparency. A null
    // image when the PNG is damaged or its decoding would take more than maxBytes. peakBytes,
    // when given, is set to the most the decoding held at once: the PNG library's memory and
    // the rows and picture made here.
    static QImage decode(const QByteArray &png, QSize size, qint64 maxBytes,
                         qint64 *peakBytes = nullptr);
};
