#include "SafeWrite.h"

#include "FileErrors.h"
#include "PathResolver.h"
#include "SaveLock.h"

#include "platform/ui/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <optional>
#include <utility>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::function<bool(const QString &)> g_fault;

// ".quorbel-save.<computer>.<boot>.<process id>.<six letters or digits>": hidden, so no
// listing of the file layer shows it, and of a form no user's file is likely to have. The
// computer, its boot and the process tell who writes it, so that one whose writer has ended
// can go at once (earlier versions named the computer and the process, or the process alone:
// theirs go by age, as cloned computers share a name).
const QString kTempPrefix = QStringLiteral(".quorbel-save.");
// A temporary file of another computer (whose processes cannot be looked at) goes once it has
// not been written for this long: no save is that slow while it still runs.
constexpr int kStaleSeconds = 60 * 60;
// A folder is swept at most this often by the saves of one run.
constexpr int kSweepSeconds = 10 * 60;

const QRegularExpression &tempPattern()
{
    static const QRegularExpression re(QStringLiteral(
        "^\\.quorbel-save\\.(?:([A-Za-z0-9_%-]{1,120})\\.(?:([0-9a-f]{32})\\.)?)?([0-9]{1,10})\\."
        "[A-Za-z0-9]{6}$"));
    return re;
}

// The computer's name as a part of a file name: anything but letters, digits, "-" and "_"
// written as "%" and its code, so the name splits back at its dots.
QString computerInName()
{
    static const QString name = [] {
        QString out;
        for (const char c : SaveLock::computer().toUtf8().left(40)) {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '-' || c == '_')
                out += QLatin1Char(c);
            else
                out += QStringLiteral("%%1").arg(uint(uchar(c)), 2, 16, QLatin1Char('0')).toUpper();
        }
        return out;
    }();
    return name;
}

QString computerFromName(const QString &inName)
{
    QByteArray out;
    for (qsizetype i = 0; i < inName.size(); ++i) {
        if (inName.at(i) == u'%' && i + 2 < inName.size()) {
            out += char(inName.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += inName.at(i).toLatin1();
        }
    }
    return QString::fromUtf8(out);
}

// Sweeps a folder after a save in it, now and then: what killed saves of this computer left
// goes as soon as a later save comes, with no listing needed.
void sweepNowAndThen(const QString &realFolder)
{
    static QMutex guard; // a SafeWrite may run on another thread (a picture kept)
    static QHash<QString, time_t> swept;
    const time_t now = ::time(nullptr);
    {
        const QMutexLocker locker(&guard);
        auto it = swept.constFind(realFolder);
        if (it != swept.constEnd() && now >= it.value() && now - it.value() < kSweepSeconds)
            return;
        swept.insert(realFolder, now);
    }
    SafeWrite::removeStaleTemporaries(realFolder);
}

QString randomLetters()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < 6; ++i)
        s += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))]);
    return s;
}

} // namespace

QString SafeWrite::temporaryPath(const QString &realFolder)
{
    const QString boot = SaveLock::boot();
    return realFolder + u'/' + kTempPrefix + computerInName() + u'.' +
           (boot.isEmpty() ? QString() : boot + u'.') + QString::number(::getpid()) + u'.' +
           randomLetters();
}

SafeWrite::SafeWrite(const QString &realPath, const QString &shownPath)
    : m_real(realPath)
    , m_shown(PathResolver::resolve(shownPath)) // named in errors as this system writes it
{
    const QFileInfo info(m_real);
    const QString folder = info.absolutePath();
    // An existing file that may not be written is not replaced behind its owner's back.
    struct stat st
    {
    };
    const QByteArray realName = QFile::encodeName(m_real);
    const bool exists = ::lstat(realName.constData(), &st) == 0;
    const bool regular = exists && S_ISREG(st.st_mode);
    int err = 0;
    if (regular && ::access(realName.constData(), W_OK) != 0) {
        err = errno;
    } else {
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_temp = temporaryPath(folder);
            m_fd = ::open(QFile::encodeName(m_temp).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (m_fd >= 0 || errno != EEXIST)
                break;
        }
        if (m_fd < 0)
            err = errno;
    }
    if (m_fd < 0) {
        m_temp.clear();
        // Say in words what is wrong: the file itself is read-only, or its folder takes no
        // new file (the save's temporary file goes there first).
        const QFileInfo dir(folder);
        QString why;
        if (regular && (err == EACCES || err == EPERM || err == EROFS) &&
            ::access(realName.constData(), W_OK) != 0)
            why = QStringLiteral("the file is read-only");
        else if (dir.isDir() && (!dir.isWritable() || err == EROFS || err == EACCES))
            why = QStringLiteral("the folder \"%1\" cannot be written").arg(dir.filePath());
        if (!why.isEmpty())
            throw RuntimeError(
                FileErrors::PermissionDenied,
                QStringLiteral("%1: %2 (%3)")
                    .arg(FileErrors::description(FileErrors::PermissionDenied), why, m_shown));
        FileErrors::raiseFor(QFile(m_real), m_shown, err);
    }
    // The new file keeps the permissions the old one had.
    if (regular)
        ::fchmod(m_fd, st.st_mode & 07777);
    if (SaveLock::watches(m_real))
        m_hash.emplace(FileStamp::kHash);
}

SafeWrite::~SafeWrite()
{
    discard(); // an exception left the write unfinished: keep the old file
}

void SafeWrite::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(QFile::encodeName(m_temp).constData());
        m_temp.clear();
    }
}

void SafeWrite::fail(int err)
{
    discard();
    if (err == ENOSPC || err == EDQUOT)
        throw RuntimeError(FileErrors::DiskFull,
                           QStringLiteral("%1: the disk has no room for the whole of the file "
                                          "(%2); nothing was changed")
                               .arg(FileErrors::description(FileErrors::DiskFull), m_shown));
    FileErrors::raiseFor(QFile(m_real), m_shown, err);
}

void SafeWrite::write(const char *data, qint64 size)
{
    if (m_fd < 0)
        FileErrors::raise(FileErrors::PathFileAccess, m_shown);
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(n < 0 ? errno : ENOSPC);
        if (m_hash)
            m_hash->addData(QByteArrayView(data, n));
        m_size += n;
        data += n;
        size -= n;
    }
}

void SafeWrite::finish()
{
    if (m_fd < 0)
        FileErrors::raise(FileErrors::PathFileAccess, m_shown);
    if (g_fault && g_fault(m_real)) {
        // As a full disk: everything but the last byte reached the disk.
        fail(ENOSPC);
    }
    // Every byte on the disk before the old file goes: a full disk or a failing device shows
    // here (some file systems report it only now), while the old file is still in place.
    if (::fdatasync(m_fd) != 0 && errno != EINVAL)
        fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        fail(errno);
}

void SafeWrite::commit()
{
    finish();
    try {
        SaveLock::beforeRename(m_real, m_shown);
    } catch (const RuntimeError &) {
        discard();
        throw;
    }
    if (::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_real).constData()) != 0)
        fail(errno);
    m_temp.clear();
    if (m_hash)
        SaveLock::renamed(m_real, FileStamp::ofWritten(m_size, m_hash->result()));
    sweepNowAndThen(QFileInfo(m_real).absolutePath());
}

QString SafeWrite::commitAside()
{
    finish();
    return std::exchange(m_temp, QString());
}

void SafeWrite::putInPlace(const QString &aside, const QString &realPath, const QString &shownPath)
{
    if (::rename(QFile::encodeName(aside).constData(), QFile::encodeName(realPath).constData()) ==
        0) {
        sweepNowAndThen(QFileInfo(realPath).absolutePath());
        return;
    }
    const int err = errno;
    ::unlink(QFile::encodeName(aside).constData());
    FileErrors::raiseFor(QFile(realPath), PathResolver::resolve(shownPath), err);
}

void SafeWrite::cancel()
{
    discard();
}

bool SafeWrite::isTemporaryName(const QString &name)
{
    return tempPattern().match(name).hasMatch() || SaveLock::isLockName(name);
}

void SafeWrite::removeStaleTemporaries(const QString &realFolder)
{
    const QByteArray folder = QFile::encodeName(realFolder);
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    // Ages are told by the folder's own clock, found once a leftover is to be judged by age.
    std::optional<qint64> now;
    const auto folderNow = [&] {
        if (!now)
            now = SaveLock::folderNow(realFolder);
        return *now;
    };
    QStringList locks;
    while (const dirent *e = ::readdir(dir)) {
        if (e->d_name[0] != '.')
            continue;
        const QString name = QFile::decodeName(e->d_name);
        if (SaveLock::isLockName(name)) {
            locks << realFolder + u'/' + name;
            continue;
        }
        const QRegularExpressionMatch m = tempPattern().match(name);
        if (!m.hasMatch())
            continue;
        const QString writer =
            m.captured(1).isEmpty() ? QString() : computerFromName(m.captured(1));
        const QString boot = m.captured(2);
        const qint64 pid = m.captured(3).toLongLong();
        // Never one of this process's own saves (nor, to be safe, one of a name that could be
        // this process's: without a boot, or of an earlier version's naming).
        if (pid == ::getpid() && (writer.isEmpty() || writer == SaveLock::computer()) &&
            (boot.isEmpty() || boot == SaveLock::boot()))
            continue;
        const QByteArray full = folder + '/' + e->d_name;
        struct stat st
        {
        };
        if (::lstat(full.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // Its writer has ended on this computer in this boot, or (another computer's, a clone
        // of the same name, or a process number used again) its age is out of the bound.
        const bool ended = SaveLock::isGoneHere(writer, boot, pid);
        if (!ended && !SaveLock::isOutOfBound(qint64(st.st_mtime), folderNow(), kStaleSeconds))
            continue;
        ::unlink(full.constData()); // a failure only leaves a hidden file where it was
    }
    ::closedir(dir);
    for (const QString &lock : locks)
        SaveLock::removeIfStale(lock, SaveLock::kStaleSeconds, folderNow());
}

void SafeWrite::setFaultForTests(std::function<bool(const QString &realPath)> fault)
{
    g_fault = std::move(fault);
}
