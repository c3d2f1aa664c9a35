#include "ListCopy.h"

#include "platform/files/FileErrors.h"
#include "platform/files/FileOps.h"
#include "platform/files/PathResolver.h"
#include "platform/ui/RuntimeError.h"

#include <QApplication>
#include <QFileInfo>

namespace ListCopy {

QString join(const QString &folder, const QString &name)
{
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + name;
    return folder + u'/' + name;
}

void checkName(const QString &typedName)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    bool ok = PathResolver::isBareFileName(typedName);
    for (const QChar c : typedName) {
        if (forbidden.contains(c))
            ok = false;
    }
    if (!ok)
        throw RuntimeError(FileErrors::BadFileName,
                           FileErrors::description(FileErrors::BadFileName));
}

bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo fa(PathResolver::resolve(a));
    const QFileInfo fb(PathResolver::resolve(b));
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

void copyList(const QString &src, const QString &dst)
{
    FileOps::copyFile(src, dst, true);
}

void copyLesson(const QString &srcFolder, const QString &srcName, const QString &dstFolder,
                const QString &dstName)
{
    const QString dstFile = join(dstFolder, dstName);
    const QString dstLessonFolder = join(dstFolder, QLatin1Char('L') + dstName);
    const bool folderWasThere = PathResolver::exists(dstLessonFolder);
    FileOps::copyFile(join(srcFolder, srcName), dstFile, false);
    try {
        FileOps::copyFolder(join(srcFolder, QLatin1Char('L') + srcName), dstLessonFolder);
    } catch (const RuntimeError &) {
        try {
            FileOps::deleteFile(dstFile);
        } catch (const RuntimeError &) {
        }
        if (!folderWasThere && PathResolver::isDir(dstLessonFolder)) {
            try {
                FileOps::deleteFolder(dstLessonFolder);
            } catch (const RuntimeError &) {
            }
        }
        throw;
    }
}

Hourglass::Hourglass()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_on = true;
}

Hourglass::~Hourglass()
{
    restore();
}

void Hourglass::restore()
{
    if (!m_on)
        return;
    m_on = false;
    QApplication::restoreOverrideCursor();
}

} // namespace ListCopy
