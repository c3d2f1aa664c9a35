#include "ProgramFile.h"

#include "PathResolver.h"
#include "RegularFile.h"

#include <QFile>
#include <QPixmapCache>
#include <cerrno>
#include <unistd.h>

namespace ProgramFile {

namespace {

// Reads what was opened, no more than maxBytes; closes the descriptor.
bool readOpened(const RegularFile::Opened &o, QByteArray *bytes, qint64 maxBytes)
{
    bytes->clear();
    bool ok = o.st.st_size <= maxBytes;
    if (ok) {
        // A file that grows while it is read is still read no further than the limit.
        bytes->resize(qsizetype(o.st.st_size) + 1);
        qsizetype got = 0;
        while (got < bytes->size()) {
            const ssize_t n = ::read(o.fd, bytes->data() + got, size_t(bytes->size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            got += n;
            if (got == bytes->size() && got <= maxBytes)
                bytes->resize(qMin<qint64>(maxBytes + 1, got * 2));
        }
        bytes->resize(got);
        ok = ok && got <= maxBytes;
    }
    ::close(o.fd);
    if (!ok)
        bytes->clear();
    return ok;
}

RegularFile::Opened openProgramFile(const QString &path)
{
    return RegularFile::openFollowingLinks(QFile::encodeName(PathResolver::resolve(path)));
}

} // namespace

bool read(const QString &path, QByteArray *bytes, qint64 maxBytes)
{
    const RegularFile::Opened o = openProgramFile(path);
    if (o.outcome != RegularFile::Outcome::Opened) {
        bytes->clear();
        return false;
    }
    return readOpened(o, bytes, maxBytes);
}

QImage image(const QString &path)
{
    QByteArray bytes;
    if (!read(path, &bytes, kMaxPictureBytes))
        return {};
    return QImage::fromData(bytes);
}

QPixmap pixmap(const QString &path)
{
    const RegularFile::Opened o = openProgramFile(path);
    if (o.outcome != RegularFile::Outcome::Opened)
        return {};
    // The same picture is put on every screen (the buttons' face): decoded once while the
    // file stays as it was.
    const QString key = QStringLiteral("quorbel-program-file:%1:%2:%3.%4")
                            .arg(path)
                            .arg(qint64(o.st.st_size))
                            .arg(qint64(o.st.st_mtim.tv_sec))
                            .arg(qint64(o.st.st_mtim.tv_nsec));
    QPixmap picture;
    if (QPixmapCache::find(key, &picture)) {
        ::close(o.fd);
        return picture;
    }
    QByteArray bytes;
    if (!readOpened(o, &bytes, kMaxPictureBytes) || !picture.loadFromData(bytes))
        return {};
    QPixmapCache::insert(key, picture);
    return picture;
}

} // namespace ProgramFile
