#include "SafeWrite.h"

#include "FileErrors.h"

#include "platform/ui/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace {
std::function<bool(const QString &)> g_fault;
}

SafeWrite::SafeWrite(const QString &realPath, const QString &shownPath)
    : m_file(realPath)
    , m_real(realPath)
    , m_shown(shownPath)
{
    // Never write in place: a failure must leave the old file.
    m_file.setDirectWriteFallback(false);
    if (!m_file.open(QIODevice::WriteOnly)) {
        m_done = true;
        const int err = errno;
        // Say in words what is wrong: the file itself is read-only, or its folder takes no
        // new file (the save's temporary file goes there first).
        const QFileInfo info(m_real);
        const QFileInfo folder(info.absolutePath());
        QString why;
        if (info.exists() && !info.isWritable())
            why = QStringLiteral("the file is read-only");
        else if (folder.isDir() && (!folder.isWritable() || err == EROFS))
            why = QStringLiteral("the folder \"%1\" cannot be written").arg(folder.filePath());
        if (!why.isEmpty())
            throw RuntimeError(
                FileErrors::PermissionDenied,
                QStringLiteral("%1: %2 (%3)")
                    .arg(FileErrors::description(FileErrors::PermissionDenied), why, m_shown));
        FileErrors::raiseFor(m_file, m_shown, err);
    }
}

SafeWrite::~SafeWrite()
{
    if (!m_done)
        m_file.cancelWriting(); // an exception left the write unfinished: keep the old file
}

void SafeWrite::fail(int err)
{
    m_done = true;
    m_file.cancelWriting();
    if (err == ENOSPC || err == EDQUOT)
        throw RuntimeError(FileErrors::DiskFull,
                           QStringLiteral("%1: the disk has no room for the whole of the file "
                                          "(%2); nothing was changed")
                               .arg(FileErrors::description(FileErrors::DiskFull), m_shown));
    FileErrors::raiseFor(m_file, m_shown, err);
}

void SafeWrite::write(const char *data, qint64 size)
{
    if (size <= 0)
        return;
    if (m_file.write(data, size) != size)
        fail(errno);
}

void SafeWrite::commit()
{
    if (g_fault && g_fault(m_real)) {
        // As a full disk: everything but the last byte reached the disk.
        fail(ENOSPC);
    }
    // QSaveFile::commit() has been seen to report success although the buffered last write
    // failed with a full disk, leaving an empty file in place of the old one: flush and check
    // here, while the old file is still in place.
    errno = 0;
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
        fail(errno != 0 ? errno : EIO);
    m_done = true;
    if (!m_file.commit())
        FileErrors::raiseFor(m_file, m_shown);
}

void SafeWrite::cancel()
{
    if (!m_done) {
        m_done = true;
        m_file.cancelWriting();
    }
}

void SafeWrite::replaceLink(const QString &realPath, const QString &shownPath)
{
    if (!QFileInfo(realPath).isSymLink())
        return;
    if (!QFile::remove(realPath))
        FileErrors::raise(FileErrors::PermissionDenied, shownPath);
}

void SafeWrite::setFaultForTests(std::function<bool(const QString &realPath)> fault)
{
    g_fault = std::move(fault);
}
