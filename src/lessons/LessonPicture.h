#pragma once

// Reading a lesson's picture or background file. The picture is decoded at the size it will
// be shown at, so a photograph of many megapixels costs only what the screen shows of it.
//
// Errors, as run-time errors whose description names the file:
//   - 53: the file does not exist (names match without regard to case).
//   - 481 (Invalid picture): it cannot be decoded; it is a Windows metafile (WMF or EMF),
//     which the program does not draw; or its picture is bigger than the decoder's
//     allocation limit.
// A file of no bytes is an empty picture: a null image and no error.

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

namespace LessonPicture {

// The size to decode at, given the picture's own size in pixels (an invalid size keeps the
// picture's own).
using SizeFor = std::function<QSize(QSize natural)>;

QImage read(const QString &path, const SizeFor &sizeFor = {});

// True for the bytes of a Windows metafile (placeable or plain WMF, or EMF).
bool isMetafile(const QByteArray &head);

} // namespace LessonPicture
