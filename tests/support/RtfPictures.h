#pragma once

// Pictures for rich text fixtures, made on the spot.

#include <QByteArray>
#include <QColor>
#include <QSize>

namespace RtfPictures {
// A picture of one colour in a file format, as the hex a document holds; "DIB" is a .bmp
// without its file header. With lineLength, the hex is written in lines of that many
// characters, CR LF ended, as word processors write it.
QByteArray hex(const char *format, QSize size, QColor colour, int lineLength = 0);
} // namespace RtfPictures
