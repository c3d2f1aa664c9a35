#pragma once

// Pictures for rich text fixtures, made on the spot.

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <functional>

class QImage;

namespace RtfPictures {
// A picture of one colour in a file format, as the hex a document holds; "DIB" is a .bmp
// without its file header. With lineLength, the hex is written in lines of that many
// characters, CR LF ended, as word processors write it.
QByteArray hex(const char *format, QSize size, QColor colour, int lineLength = 0);

// The picture as a PNG of 16 bits a channel written by libpng (Qt writes no interlaced PNG),
// interlaced when asked; lowBytes, when given, makes each sample's low byte (as a scanner's
// or a camera's raw converter has real ones), else it is the high byte again.
QByteArray png16(const QImage &picture, bool interlaced,
                 const std::function<int(int x, int y, int channel)> &lowBytes = {});
} // namespace RtfPictures
