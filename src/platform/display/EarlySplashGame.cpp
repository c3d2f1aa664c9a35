/*
 * Writes the picture file that EarlySplash::read() parses, and holds the pipe to the starter's
 * picture. keepPictureOf() grabs the shown window and works out its place in device pixels. If the
 * kept file already holds the same header and bytes it stops; otherwise save() writes the header
 * lines and then the rows. adoptPipe(), pipeAdopted() and release() share g_pipe, which only
 * adoptPipe() sets.
 */
#include "EarlySplashGame.h"

#include "platform/files/AppPaths.h"
#include "platform/files/SafeWrite.h"
#include "platform/ui/RuntimeError.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace EarlySplash {

namespace {
// -1 when there is no pipe; release() closes it and sets -1 again.
int g_pipe = -1;

// Makes the folder and those above it that are missing, by the bytes of its path.
bool makeFolders(const std::string &folder)
{
    // The search starts at 1 to skip the root's slash. "/a/b/c" makes "/a", then "/a/b", then the
    // whole path once find() gives npos. The final stat is needed because EEXIST is also reported
    // for a plain file.
    for (std::size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (at == std::string::npos)
            break;
    }
    struct stat st
    {
    };
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
} // namespace

bool save(const std::string &path, const Picture &header, const std::uint8_t *rows,
          std::size_t stride)
{
    // These are the limits read() enforces. A newline in the key would split its line and make the
    // file unreadable.
    if (path.empty() || header.width <= 0 || header.height <= 0 || header.width > kMaxSide ||
        header.height > kMaxSide || header.key.find('\n') != std::string::npos)
        return false;
    // The folder is made and found by its bytes: a home folder whose name is not valid text
    // (named in another encoding) would otherwise get a new folder named by that text.
    const std::size_t slash = path.rfind('/');
    // A path with no folder, or with the root as its folder, is refused.
    if (slash == std::string::npos || slash == 0 || !makeFolders(path.substr(0, slash)))
        return false;
    const QString folder = AppPaths::usableFolder(QByteArray::fromStdString(path.substr(0, slash)));
    if (folder.isEmpty())
        return false;
    const QString file = folder + u'/' + QString::fromStdString(path.substr(slash + 1));
    // The layout read() expects: the magic line, the key line, then the six numbers on one line.
    const std::string head = std::string(kMagic) + '\n' + header.key + '\n' +
                             std::to_string(header.screenWidth) + ' ' +
                             std::to_string(header.screenHeight) + ' ' + std::to_string(header.x) +
                             ' ' + std::to_string(header.y) + ' ' + std::to_string(header.width) +
                             ' ' + std::to_string(header.height) + '\n';
    try {
        SafeWrite out(file, file);
        out.write(head.data(), qint64(head.size()));
        // Each row writes width * 4 bytes, so any padding past the width in `stride` is left out.
        for (int row = 0; row < header.height; ++row)
            out.write(reinterpret_cast<const char *>(rows + row * stride),
                      qint64(header.width) * 4);
        out.commit();
    } catch (const RuntimeError &) {
        return false; // a picture not kept only means no early picture next time
    }
    return true;
}

void keepPictureOf(QWidget *window)
{
    const std::string path = cachePath();
    if (path.empty() || !window->isVisible() ||
        QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    QScreen *display = window->screen();
    if (!display)
        return;
    // Window coordinates are logical and the grab is in device pixels. At ratio 1.5, x = 100
    // becomes 150.
    const qreal ratio = window->devicePixelRatioF();
    const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Padded rows are refused, since the file and the memcmp below assume exactly width * 4 bytes
    // per row.
    if (image.isNull() || image.bytesPerLine() != image.width() * 4)
        return;
    Picture picture;
    // Keyed by the folder's bytes, as the starter, which reads them from the system, keys it.
    picture.key = key(AppPaths::executableFolderBytes().toStdString());
    const QRect desktop = display->virtualGeometry();
    picture.screenWidth = qRound(desktop.width() * ratio);
    picture.screenHeight = qRound(desktop.height() * ratio);
    picture.x = qRound(window->x() * ratio);
    picture.y = qRound(window->y() * ratio);
    picture.width = image.width();
    picture.height = image.height();

    Picture kept;
    const std::size_t bytes = std::size_t(image.sizeInBytes());
    if (read(path, kept) && kept.key == picture.key && kept.screenWidth == picture.screenWidth &&
        kept.screenHeight == picture.screenHeight && kept.x == picture.x && kept.y == picture.y &&
        kept.width == picture.width && kept.height == picture.height &&
        kept.pixels.size() == bytes &&
        std::memcmp(kept.pixels.data(), image.constBits(), bytes) == 0)
        return;
    // A failed save is ignored.
    save(path, picture, image.constBits(), std::size_t(image.bytesPerLine()));
}

void adoptPipe()
{
    const char *value = std::getenv(kPipeVariable);
    if (!value)
        return;
    char *end = nullptr;
    const long fd = std::strtol(value, &end, 10);
    struct stat st
    {
    };
    // Descriptors 0 to 2 are never taken. The number must be whole decimal text, and the
    // descriptor must be open on a FIFO.
    if (end != value && *end == '\0' && fd > 2 && fd < 65536 && ::fstat(int(fd), &st) == 0 &&
        S_ISFIFO(st.st_mode)) {
        g_pipe = int(fd);
        ::fcntl(g_pipe, F_SETFD, FD_CLOEXEC);
    }
    ::unsetenv(kPipeVariable);
}

bool pipeAdopted()
{
    return g_pipe >= 0;
}

void release()
{
    // Calling this again, or without a pipe, does nothing.
    if (g_pipe < 0)
        return;
    ::close(g_pipe);
    g_pipe = -1;
}

} // namespace EarlySplash
