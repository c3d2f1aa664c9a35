#include "RtfPictures.h"

#include <QBuffer>
#include <QImage>

QByteArray RtfPictures::hex(const char *format, QSize size, QColor colour, int lineLength)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (qstrcmp(format, "DIB") == 0) {
        image.save(&buffer, "BMP");
        bytes.remove(0, 14);
    } else {
        image.save(&buffer, format);
    }
    const QByteArray all = bytes.toHex();
    if (lineLength <= 0)
        return all;
    QByteArray lines;
    for (qsizetype i = 0; i < all.size(); i += lineLength)
        lines += all.mid(i, lineLength) + "\r\n";
    return lines;
}
