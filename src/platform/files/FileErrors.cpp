/*
 * Turns file-layer failures into RuntimeError exceptions numbered as in FileErrors::Number, whose
 * text names the file. raise, raiseLink and raiseFolderInTheWay build and throw them; isLink and
 * isFolderInTheWay later recognise their own errors by a fixed piece of the description, so those
 * pieces tie the two sides together. raiseFor maps a failed QFileDevice first by errno, then by
 * Qt's coarser error kind.
 */
#include "FileErrors.h"

#include "PathResolver.h"
#include "platform/ui/RuntimeError.h"

#include <QFileInfo>
#include <cerrno>

namespace FileErrors {

// Numbers not listed, such as FileNotFound (53), PermissionDenied (70) and PathNotFound (76), take
// RuntimeError's standard text.
QString description(int number)
{
    switch (number) {
    case OutOfMemory:
        return QStringLiteral("Out of memory");
    case BadFileName:
        return QStringLiteral("Bad file name or number");
    case DeviceIO:
        return QStringLiteral("Device I/O error");
    case FileAlreadyExists:
        return QStringLiteral("File already exists");
    case DiskFull:
        return QStringLiteral("Disk full");
    case PathFileAccess:
        return QStringLiteral("Path/File access error");
    default:
        return RuntimeError::standardDescription(number);
    }
}

void raise(int number, const QString &path)
{
    QString text = description(number);
    // A path is shown as this system writes it: stored paths may join their parts with "\".
    if (!path.isEmpty())
        text += QStringLiteral(" (") + PathResolver::resolve(path) + u')';
    throw RuntimeError(number, text);
}

namespace {
// isLink matches on this ending, so raiseLink's message must keep it last.
const QString kLinkTail =
    QStringLiteral("\" is a symbolic link, which this program does not follow");
}

void raiseLink(const QString &path)
{
    throw RuntimeError(FileNotFound, u'"' + PathResolver::resolve(path) + kLinkTail);
}

bool isLink(int number, const QString &description)
{
    return number == FileNotFound && description.endsWith(kLinkTail);
}

namespace {
// Matched with contains rather than endsWith, because a caller's description may add text after
// it.
const QString kFolderTail = QStringLiteral("is a folder, so no file can be saved in its place");
}

void raiseFolderInTheWay(const QString &path)
{
    throw RuntimeError(PathFileAccess,
                       u'"' + PathResolver::resolve(path) + QStringLiteral("\" ") + kFolderTail);
}

void checkNoFolderAt(const QString &path)
{
    const QFileInfo info(PathResolver::resolve(path));
    // A link to a folder passes: a save replaces the link itself.
    if (info.isDir() && !info.isSymLink())
        raiseFolderInTheWay(path);
}

bool isFolderInTheWay(int number, const QString &description)
{
    return number == PathFileAccess && description.contains(kFolderTail);
}

QString folderInTheWayText(const QString &description)
{
    QString text = description.trimmed();
    if (!text.endsWith(u'.'))
        text += u'.';
    // Capitalises the first letter so the description reads as a sentence after "Your changes have
    // not been saved."
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return QStringLiteral("Your changes have not been saved. ") + text +
           QStringLiteral(" Please move or rename that folder, then save again.");
}

void raiseFor(const QFileDevice &file, const QString &path, int savedErr)
{
    // errno still holds the system's reason for the failed call; Qt's own error kinds are too
    // coarse to tell a missing folder from a refused permission.
    const int err = savedErr != 0 ? savedErr : errno;
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
        raise(PermissionDenied, path);
    case ENOENT:
    case ENOTDIR:
        // The file's folder present means the file is missing (53); the folder absent means the
        // path is (76).
        raise(QFileInfo(QFileInfo(file.fileName()).absolutePath()).isDir() ? FileNotFound
                                                                           : PathNotFound,
              path);
    case ENOSPC:
    case EDQUOT:
        raise(DiskFull, path);
    case EISDIR:
        raiseFolderInTheWay(path);
    case EIO:
        raise(DeviceIO, path);
    case ENAMETOOLONG:
        // Thrown directly so the text says why the name is refused, not just which name.
        throw RuntimeError(BadFileName,
                           description(BadFileName) +
                               QStringLiteral(": the name is too long for a file name (") +
                               PathResolver::resolve(path) + u')');
    default:
        break;
    }
    // Every case above throws, so this is reached only for an errno not listed there, 0 included.
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        raise(PermissionDenied, path);
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
        raise(DeviceIO, path);
    default:
        // Any other kind, NoError included, becomes 75.
        raise(PathFileAccess, path);
    }
}

} // namespace FileErrors
