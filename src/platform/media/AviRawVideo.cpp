#include "AviRawVideo.h"

#include <QtEndian>
#include <cstdlib>

namespace {

quint32 word(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint32 fourcc(const char *text)
{
    return qFromLittleEndian<quint32>(text);
}

// The first stream of pictures: its header (strh) and format (strf) chunks, found in the
// header list between `from` and `to`. False when there is none.
bool findPictureStream(const QByteArray &head, qsizetype from, qsizetype to, QByteArray *strh,
                       QByteArray *strf)
{
    qsizetype at = from;
    while (at + 8 <= to) {
        const quint32 id = word(head, at);
        const qsizetype size = word(head, at + 4);
        const qsizetype body = at + 8;
        if (size > to - body)
            return false;
        if (id == fourcc("LIST") && size >= 4) {
            const quint32 type = word(head, body);
            if (type == fourcc("hdrl") || type == fourcc("strl")) {
                QByteArray h, f;
                if (type == fourcc("strl")) {
                    // One stream: its strh, then its strf.
                    qsizetype in = body + 4;
                    while (in + 8 <= body + size) {
                        const quint32 inner = word(head, in);
                        const qsizetype innerSize = word(head, in + 4);
                        if (innerSize > body + size - in - 8)
                            break;
                        if (inner == fourcc("strh"))
                            h = head.mid(in + 8, innerSize);
                        else if (inner == fourcc("strf"))
                            f = head.mid(in + 8, innerSize);
                        in += 8 + innerSize + (innerSize & 1);
                    }
                    if (h.size() >= 32 && word(h, 0) == fourcc("vids") && f.size() >= 40) {
                        *strh = h;
                        *strf = f;
                        return true;
                    }
                } else if (findPictureStream(head, body + 4, body + size, strh, strf)) {
                    return true;
                }
            }
        }
        at = body + size + (size & 1);
    }
    return false;
}

} // namespace

AviRawVideo::Layout AviRawVideo::read(const QByteArray &head)
{
    Layout layout;
    if (head.size() < 12 || word(head, 0) != fourcc("RIFF") || word(head, 8) != fourcc("AVI "))
        return layout;
    QByteArray strh, strf;
    if (!findPictureStream(head, 12, head.size(), &strh, &strf))
        return layout;
    const qint32 width = qint32(word(strf, 4));
    const qint32 storedHeight = qint32(word(strf, 8));
    const int bits = qFromLittleEndian<quint16>(strf.constData() + 14);
    const quint32 compression = word(strf, 16);
    const quint32 scale = word(strh, 20);
    const quint32 rate = word(strh, 24);
    const qint64 height = std::llabs(qint64(storedHeight));
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return layout;

    // GStreamer's name for the layout, and whether its rows are as GStreamer reads them:
    // the AVI rows are as long as the picture (RGB rows padded to four bytes, as GStreamer's
    // are), GStreamer's planes of quarter width are read with rows padded to four bytes.
    const char *format = nullptr;
    bool rowsMatch = true;
    const bool rgb = compression == 0 || compression == fourcc("DIB ") ||
                     compression == fourcc("RGB ") || compression == fourcc("RAW ");
    if (rgb && bits == 16) {
        format = "RGB15";
    } else if (compression == fourcc("Y41B")) {
        format = "Y41B";
        rowsMatch = width % 16 == 0;
    } else if (compression == fourcc("YVU9") || compression == fourcc("YUV9")) {
        format = compression == fourcc("YVU9") ? "YVU9" : "YUV9";
        rowsMatch = width % 16 == 0;
    } else {
        return layout;
    }
    if (!rowsMatch) {
        layout.unreadable = true;
        return layout;
    }
    // A DIB with a positive height is stored bottom row first; YUV planes never are.
    layout.bottomUp = rgb && storedHeight > 0;
    layout.caps = QByteArrayLiteral("video/x-raw, format=(string)") + format + ", width=(int)" +
                  QByteArray::number(width) + ", height=(int)" + QByteArray::number(height) +
                  ", pixel-aspect-ratio=(fraction)1/1";
    if (scale > 0 && rate > 0)
        layout.caps +=
            ", framerate=(fraction)" + QByteArray::number(rate) + "/" + QByteArray::number(scale);
    return layout;
}
