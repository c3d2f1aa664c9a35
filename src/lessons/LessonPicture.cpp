/*
 * Opens a lesson's picture as a regular file, refuses Windows metafiles and pictures too big to
 * decode, and decodes the rest into a QImage. read resolves the path, opens it through
 * RegularFile, and hands the descriptor to a QFile that then owns it. It peeks the first 64 bytes
 * for isMetafile, then lets QImageReader check, size and decode the picture, optionally scaled to
 * a size the caller derives from the natural one.
 */
#include "LessonPicture.h"

#include "platform/files/FileErrors.h"
#include "platform/files/PathResolver.h"
#include "platform/files/RegularFile.h"
#include "platform/ui/RuntimeError.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstring>
#include <unistd.h>

namespace LessonPicture {

namespace {

[[noreturn]] void invalid(const QString &path, const QString &why)
{
    throw RuntimeError(
        RuntimeError::InvalidPicture,
        QStringLiteral("The picture %1 cannot be shown: %2.").arg(QFileInfo(path).fileName(), why));
}

// A little-endian 16-bit value at byte offset at; the caller guarantees at + 1 is inside b, e.g.
// bytes 0x01 0x00 give 1.
quint16 word(const QByteArray &b, int at)
{
    return quint16(quint8(b.at(at))) | quint16(quint8(b.at(at + 1))) << 8;
}

} // namespace

bool isMetafile(const QByteArray &head)
{
    if (head.size() >= 4 && head.startsWith(QByteArray::fromHex("d7cdc69a")))
        return true; // placeable WMF
    // The size test of 44 keeps mid(40, 4) within the header.
    if (head.size() >= 44 && word(head, 0) == 1 && word(head, 2) == 0 &&
        head.mid(40, 4) == QByteArrayLiteral(" EMF"))
        return true; // EMF
    if (head.size() >= 18 && (word(head, 0) == 1 || word(head, 0) == 2) && word(head, 2) == 9 &&
        (word(head, 4) == 0x100 || word(head, 4) == 0x300))
        return true; // plain WMF: type, header size in words, version
    return false;
}

QImage read(const QString &path, const SizeFor &sizeFor)
{
    const QString real = PathResolver::resolve(path);
    // Opened as every reader opens a file: a symbolic link is never followed (it may lead out
    // of the lesson's folder) and is said as such, and a FIFO or a device is never waited on.
    const RegularFile::Opened o = RegularFile::open(QFile::encodeName(real).constData());
    switch (o.outcome) {
    case RegularFile::Outcome::Opened:
        break;
    case RegularFile::Outcome::Missing:
        FileErrors::raise(FileErrors::FileNotFound, path);
    case RegularFile::Outcome::Link:
        FileErrors::raiseLink(path);
    case RegularFile::Outcome::Folder:
        invalid(path, QStringLiteral("it is a folder"));
    case RegularFile::Outcome::NotAFile:
        invalid(path, QStringLiteral("it is not a file"));
    case RegularFile::Outcome::Failed:
        invalid(path, QStringLiteral("it cannot be read (%1)")
                          .arg(QString::fromLocal8Bit(std::strerror(o.error))));
    }
    QFile file;
    // The descriptor is closed by hand here because the open failed, so the handle was never taken
    // over.
    if (!file.open(o.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(o.fd);
        invalid(path, QStringLiteral("it cannot be read (%1)").arg(file.errorString()));
    }
    // An empty file yields a null image, not an error, so callers must test for one.
    if (o.st.st_size == 0)
        return {};
    const QByteArray head = file.peek(64);
    if (isMetafile(head))
        invalid(path, QStringLiteral("it is a Windows metafile (WMF or EMF), and this program "
                                     "does not draw metafiles"));

    QImageReader reader(&file);
    // The stored orientation is kept, so natural matches the pixels that are decoded.
    reader.setAutoTransform(false);
    if (!reader.canRead())
        invalid(path, QStringLiteral("it is not a picture this program can read"));
    const QSize natural = reader.size();
    // A picture bigger than the decoder will allocate is refused before any of it is read.
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    // With an allocation limit of 256 MB (268,435,456 bytes), a picture of 10000 x 8000 needs
    // 320,000,000 bytes at four per pixel and is refused; a limit of 0 skips the check.
    if (natural.isValid() && limitBytes > 0 &&
        qint64(natural.width()) * natural.height() * 4 > limitBytes)
        invalid(path, QStringLiteral("its picture of %1 x %2 pixels is too big to open")
                          .arg(natural.width())
                          .arg(natural.height()));
    if (sizeFor && natural.isValid()) {
        const QSize wanted = sizeFor(natural);
        // Scaling is asked for only when it changes something, so a sizeFor returning the natural
        // or an empty size decodes at full size.
        if (wanted.isValid() && !wanted.isEmpty() && wanted != natural)
            reader.setScaledSize(wanted);
    }
    QImage image = reader.read();
    if (image.isNull())
        invalid(path, QStringLiteral("it cannot be decoded (%1)").arg(reader.errorString()));
    return image;
}

} // namespace LessonPicture
