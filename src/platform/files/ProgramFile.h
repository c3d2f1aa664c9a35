#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

// The program's own files: its pictures (bBut.bmp, cdlogo.bmp, bgnew.jpg, StarMap.*, the answer
// numbers), the click, the character art. They are opened as every reader opens a file
// (RegularFile: never waiting on a FIFO or a device, and only a regular file is read), except
// that a link among them is followed, as an installer may make them. One that cannot be had is
// missing: the screen keeps its designed look, as it does when the file is not there.
namespace ProgramFile {

// More than any picture of ours; a file larger than this is not read at all.
constexpr qint64 kMaxPictureBytes = 64 * 1024 * 1024;

// The whole file at path (a path on disk), when it is a regular file (or a link to one) of at
// most maxBytes. False, with bytes emptied, when it is missing, a folder, a FIFO, a device,
// larger than maxBytes or cannot be read.
bool read(const QString &path, QByteArray *bytes, qint64 maxBytes);

// One of the program's own pictures; a null picture when the file cannot be had or decoded.
QImage image(const QString &path);
QPixmap pixmap(const QString &path);

} // namespace ProgramFile
