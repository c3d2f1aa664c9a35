#include "FileOps.h"

#include "FileErrors.h"
#include "PathResolver.h"
#include "RegularFile.h"
#include "SafeWrite.h"

#include "platform/ui/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileOps {

namespace {

// Copies the file; aside (when given) receives the copy kept under its temporary name
// instead of put in place (SafeWrite::commitAside).
void copyResolved(const QString &realSrc, const QString &realDst, const QString &shownSrc,
                  const QString &shownDst, QString *aside = nullptr)
{
    QFile in;
    openToRead(in, realSrc, shownSrc);
    SafeWrite out(realDst, shownDst);
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            out.cancel();
            FileErrors::raiseFor(in, shownSrc);
        }
        if (n == 0)
            break;
        out.write(buffer, n);
    }
    if (aside)
        *aside = out.commitAside();
    else
        out.commit();
}

void replaceLink(const QString &real)
{
    if (QFileInfo(real).isSymLink() && !QFile::remove(real))
        FileErrors::raise(FileErrors::PermissionDenied, real);
}

void makeWritable(const QString &real)
{
    QFile::setPermissions(real, QFile::permissions(real) | QFileDevice::WriteOwner |
                                    QFileDevice::ReadOwner | QFileDevice::ExeOwner);
}

// Removes a folder tree. A folder is made writable before its entries are removed, so
// read-only folders inside a lesson folder go as well. Links are removed, never followed.
bool removeTree(const QString &real)
{
    makeWritable(real);
    QDir dir(real);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    bool ok = true;
    for (const QFileInfo &e : entries) {
        if (e.isDir() && !e.isSymLink()) {
            ok = removeTree(e.absoluteFilePath()) && ok;
        } else if (!QFile::remove(e.absoluteFilePath())) {
            ok = false;
        }
    }
    return QDir().rmdir(real) && ok;
}

void copyTree(const QString &realSrc, const QString &realDst, int depth)
{
    // A very deep tree means something is wrong (a mount inside itself); stop rather than recurse
    // on.
    if (depth > 64)
        FileErrors::raise(FileErrors::PathFileAccess, realSrc);
    // A link where a folder goes is replaced by a folder of our own: the copy never goes where
    // the link points (it may lead out of the program's folders).
    replaceLink(realDst);
    if (!QFileInfo(realDst).isDir() && !QDir().mkpath(realDst))
        FileErrors::raise(FileErrors::PermissionDenied, realDst);
    const QFileInfoList entries = QDir(realSrc).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &e : entries) {
        const QString target = realDst + u'/' + e.fileName();
        if (e.isSymLink())
            continue; // a link may lead out of the folder (or round in a loop): left out
        if (SafeWrite::isTemporaryName(e.fileName()))
            continue; // what is left of a save that never finished
        if (e.isDir()) {
            copyTree(e.absoluteFilePath(), target, depth + 1);
        } else {
            if (QFileInfo(target).isDir())
                FileErrors::raise(FileErrors::PathFileAccess, target);
            copyResolved(e.absoluteFilePath(), target, e.absoluteFilePath(), target);
        }
    }
}

} // namespace

namespace {

// copyFile's checks, and the copy itself (kept aside when aside is given).
void copyChecked(const QString &src, const QString &dst, bool overwrite, QString *aside)
{
    const QString realSrc = PathResolver::resolve(src);
    const QFileInfo srcInfo(realSrc);
    // Only a regular file is copied: a link (never followed), a FIFO or a device is refused
    // before anything is written.
    {
        QFile probe;
        openToRead(probe, realSrc, src);
    }
    const QString realDst = PathResolver::resolve(dst);
    const QFileInfo dstInfo(realDst);
    if (dstInfo.isDir() && !dstInfo.isSymLink())
        FileErrors::raiseFolderInTheWay(dst);
    if (dstInfo.exists() && !overwrite)
        FileErrors::raise(FileErrors::FileAlreadyExists, dst);
    if (!QFileInfo(dstInfo.absolutePath()).isDir())
        FileErrors::raise(FileErrors::PathNotFound, dst);
    if (dstInfo.exists() && srcInfo.canonicalFilePath() == dstInfo.canonicalFilePath())
        return; // copying a file onto itself leaves it as it is
    copyResolved(realSrc, realDst, src, dst, aside);
}

} // namespace

void copyFile(const QString &src, const QString &dst, bool overwrite)
{
    copyChecked(src, dst, overwrite, nullptr);
}

QString copyFileAside(const QString &src, const QString &dst)
{
    QString aside;
    copyChecked(src, dst, true, &aside);
    return aside;
}

void placeCopy(const QString &aside, const QString &dst)
{
    if (aside.isEmpty())
        return;
    SafeWrite::putInPlace(aside, PathResolver::resolve(dst), dst);
}

void dropCopy(const QString &aside)
{
    if (!aside.isEmpty())
        ::unlink(QFile::encodeName(aside).constData());
}

void copyFolder(const QString &src, const QString &dst)
{
    const QString realSrc = PathResolver::resolve(src);
    if (!QFileInfo(realSrc).isDir() || QFileInfo(realSrc).isSymLink())
        FileErrors::raise(FileErrors::PathNotFound, src);
    const QString realDst = PathResolver::resolve(dst);
    const QFileInfo dstInfo(realDst);
    if (!dstInfo.isSymLink() && dstInfo.exists() && !dstInfo.isDir())
        FileErrors::raise(FileErrors::FileAlreadyExists, dst);
    const QString canonSrc = QFileInfo(realSrc).canonicalFilePath();
    const QString absDst = QFileInfo(realDst).absoluteFilePath();
    // A copy into itself would never end.
    if (absDst == canonSrc || absDst.startsWith(canonSrc + u'/'))
        FileErrors::raise(FileErrors::PathFileAccess, dst);
    copyTree(realSrc, realDst, 0);
}

void deleteFile(const QString &path)
{
    const QString real = PathResolver::resolve(path);
    const QFileInfo info(real);
    if (!info.exists() && !info.isSymLink())
        FileErrors::raise(FileErrors::FileNotFound, path);
    if (info.isDir() && !info.isSymLink())
        FileErrors::raise(FileErrors::PathFileAccess, path);
    QFile f(real);
    if (!f.remove())
        FileErrors::raise(FileErrors::PermissionDenied, path);
}

void deleteFolder(const QString &path)
{
    const QString real = PathResolver::resolve(path);
    const QFileInfo info(real);
    if (!info.isDir() || info.isSymLink())
        FileErrors::raise(FileErrors::PathNotFound, path);
    if (!removeTree(real))
        FileErrors::raise(FileErrors::PermissionDenied, path);
}

void makeFolder(const QString &path)
{
    const QString real = PathResolver::resolve(path);
    const QFileInfo info(real);
    if (info.isDir())
        return;
    if (info.exists())
        FileErrors::raise(FileErrors::FileAlreadyExists, path);
    if (!QDir().mkpath(real))
        FileErrors::raise(FileErrors::PermissionDenied, path);
}

void openToRead(QFile &file, const QString &realPath, const QString &shownPath)
{
    const RegularFile::Opened o = RegularFile::open(QFile::encodeName(realPath).constData());
    switch (o.outcome) {
    case RegularFile::Outcome::Opened:
        if (!file.open(o.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(o.fd);
            FileErrors::raise(FileErrors::PathFileAccess, shownPath);
        }
        return;
    case RegularFile::Outcome::Missing:
        FileErrors::raise(FileErrors::FileNotFound, shownPath);
    case RegularFile::Outcome::Link:
        FileErrors::raiseLink(shownPath);
    case RegularFile::Outcome::Folder:
        FileErrors::raise(FileErrors::PathFileAccess, shownPath);
    case RegularFile::Outcome::NotAFile:
        throw RuntimeError(FileErrors::PathFileAccess,
                           QStringLiteral("%1: \"%2\" is not a file")
                               .arg(FileErrors::description(FileErrors::PathFileAccess),
                                    PathResolver::resolve(shownPath)));
    case RegularFile::Outcome::Failed:
        break;
    }
    FileErrors::raiseFor(QFile(realPath), shownPath, o.error);
}

QStringList listFiles(const QString &folder, QStringList *unusable)
{
    const QString real = PathResolver::resolve(folder);
    if (!QFileInfo(real).isDir())
        FileErrors::raise(FileErrors::PathNotFound, folder);
    SafeWrite::removeStaleTemporaries(real);
    // Links are left out: a list that is a link may lead out of the program's folders.
    QStringList names;
    for (const QFileInfo &e : QDir(real).entryInfoList(QDir::Files)) {
        if (e.isFile() && !e.isSymLink())
            names << e.fileName();
    }
    const auto byName = [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    };
    std::sort(names.begin(), names.end(), byName);
    if (unusable) {
        // A name whose bytes are not valid text does not survive the trip through a string,
        // so Qt cannot even look at the file: it is found from the folder's raw names.
        unusable->clear();
        const QByteArray rawFolder = QFile::encodeName(real);
        if (DIR *d = opendir(rawFolder.constData())) {
            while (const dirent *e = readdir(d)) {
                const QByteArray raw(e->d_name);
                if (raw.startsWith('.') || QFile::encodeName(QFile::decodeName(raw)) == raw)
                    continue;
                struct stat st;
                const QByteArray full = rawFolder + '/' + raw;
                if (lstat(full.constData(), &st) == 0 && S_ISREG(st.st_mode))
                    unusable->append(QFile::decodeName(raw));
            }
            closedir(d);
        }
        std::sort(unusable->begin(), unusable->end(), byName);
    }
    return names;
}

} // namespace FileOps
