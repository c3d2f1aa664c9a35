#include "SaveLock.h"

#include "FileErrors.h"
#include "PathResolver.h"
#include "SafeWrite.h"

#include "platform/ui/RuntimeError.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QString kLockPrefix = QStringLiteral(".quorbel-lock.");

std::atomic<qint64> g_clockOffset{0};

// The saves of this process in progress, by target. Saves run on the window's thread, but a
// SafeWrite elsewhere (a picture kept by another thread) asks too: the table is guarded.
QHash<QString, SaveLock *> &watched()
{
    static QHash<QString, SaveLock *> all;
    return all;
}

QMutex &watchedGuard()
{
    static QMutex guard;
    return guard;
}

QString keyOf(const QString &real)
{
    return real.toCaseFolded();
}

struct LockFile
{
    bool exists = false;
    bool regular = false;
    QByteArray content;
    time_t renewed = 0;
};

LockFile readLock(const QByteArray &path)
{
    LockFile lock;
    struct stat st
    {
    };
    if (::lstat(path.constData(), &st) != 0)
        return lock;
    lock.exists = true;
    lock.regular = S_ISREG(st.st_mode);
    lock.renewed = st.st_mtime;
    if (!lock.regular)
        return lock;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return lock;
    char buffer[1024];
    ssize_t n;
    do
        n = ::read(fd, buffer, sizeof buffer);
    while (n < 0 && errno == EINTR);
    if (n > 0)
        lock.content = QByteArray(buffer, int(n));
    ::close(fd);
    return lock;
}

QString field(const QByteArray &content, const char *name)
{
    const QByteArray key = QByteArray(name) + '=';
    for (const QByteArray &line : content.split('\n')) {
        if (line.startsWith(key))
            return QString::fromUtf8(line.mid(key.size()));
    }
    return QString();
}

// A lock no live save holds: its holder ended on this computer in this boot, or its age by the
// folder's clock (now) is out of the bound, either way.
bool isStale(const LockFile &lock, int olderThanSeconds, qint64 now)
{
    if (!lock.exists)
        return false;
    if (!lock.regular)
        return true; // a link or anything else is no lock of ours
    bool ok = false;
    const qint64 pid = field(lock.content, "process").toLongLong(&ok);
    if (ok && SaveLock::isGoneHere(field(lock.content, "computer"), field(lock.content, "boot"),
                                   pid))
        return true;
    return SaveLock::isOutOfBound(lock.renewed, now, olderThanSeconds);
}

// Takes a stale lock away. It is first moved aside under a name of this process's own, so that
// of two computers taking over one stale lock at once only one removes it: the other moves
// nothing, or moves the fresh lock the first just made, sees that it is not the stale one and
// puts it back.
void takeAway(const QByteArray &path, const LockFile &stale)
{
    const QByteArray aside = path + ".gone." + QByteArray::number(qint64(::getpid())) + '.' +
                             QByteArray::number(QRandomGenerator::global()->generate(), 16);
    if (::rename(path.constData(), aside.constData()) != 0)
        return;
    const LockFile moved = readLock(aside);
    if (stale.regular && (moved.content != stale.content || moved.renewed != stale.renewed)) {
        // Someone's fresh lock: back where it was, unless a third has made one meanwhile.
        if (::link(aside.constData(), path.constData()) == 0 || errno == EEXIST) {
            ::unlink(aside.constData());
        } else {
            ::rename(aside.constData(), path.constData());
        }
        return;
    }
    if (::unlink(aside.constData()) != 0)
        ::rmdir(aside.constData()); // an empty folder in the lock's place
}

} // namespace

SaveLock::SaveLock(const QString &path, int waitMilliseconds)
    : m_real(PathResolver::resolve(path))
{
    if (m_real.isEmpty()) {
        register_(); // no file to lock: the write says what is wrong
        return;
    }
    const QFileInfo info(m_real);
    m_lockPath = info.absolutePath() + u'/' + lockName(info.fileName());
    m_content = "Quorbel save lock\ncomputer=" + computer().toUtf8() + "\nboot=" +
                boot().toUtf8() + "\nprocess=" + QByteArray::number(qint64(::getpid())) +
                "\ntoken=" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) +
                '\n';
    struct timespec start
    {
    };
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        if (tryTake())
            break;
        struct timespec now
        {
        };
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const qint64 waited =
            (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (waited >= waitMilliseconds)
            return;
        // A little at a time, and not in step with the other waiting computer.
        std::this_thread::sleep_for(
            std::chrono::milliseconds(5 + QRandomGenerator::global()->bounded(20)));
    }
    register_();
}

SaveLock::~SaveLock()
{
    release();
}

bool SaveLock::tryTake()
{
    const QByteArray path = QFile::encodeName(m_lockPath);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd =
            ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            qint64 done = 0;
            while (done < m_content.size()) {
                const ssize_t n =
                    ::write(fd, m_content.constData() + done, m_content.size() - done);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                done += n;
            }
            ::close(fd);
            if (done < m_content.size()) {
                // A lock that does not name its holder would keep others out for the whole
                // bound: none at all, and the save goes on as where no lock can be made.
                ::unlink(path.constData());
                return true;
            }
            m_held = true;
            return true;
        }
        if (errno != EEXIST) {
            // No lock can be made here (a folder that takes no new file, a missing folder):
            // the save goes on unlocked, and its own write says what is wrong.
            return true;
        }
        const LockFile lock = readLock(path);
        if (!lock.exists)
            continue; // given up just now: try again at once
        // Its age is told by the folder's clock, found once for this save.
        const qint64 now = lock.regular ? lockFolderNow() : 0;
        if (!isStale(lock, kStaleSeconds, now)) {
            m_holderComputer = field(lock.content, "computer");
            m_holderBoot = field(lock.content, "boot");
            return false;
        }
        takeAway(path, lock);
    }
    return false;
}

qint64 SaveLock::lockFolderNow()
{
    // Found once a lock: the save's wait asks again every few milliseconds, and the offset
    // between the two clocks does not change in that time.
    if (!m_folderOffset) {
        const qint64 here = computerNow();
        m_folderOffset = folderNow(QFileInfo(m_lockPath).absolutePath()) - here;
    }
    return computerNow() + *m_folderOffset;
}

void SaveLock::register_()
{
    m_watching = true;
    const QMutexLocker locker(&watchedGuard());
    watched().insert(keyOf(m_real), this);
}

void SaveLock::unregister()
{
    if (!m_watching)
        return;
    m_watching = false;
    const QString key = keyOf(m_real);
    const QMutexLocker locker(&watchedGuard());
    if (watched().value(key) == this)
        watched().remove(key);
}

void SaveLock::release()
{
    unregister();
    if (!m_held)
        return;
    m_held = false;
    // Removed only while it is still this save's own: a lock taken over after this one was
    // judged stale belongs to the other save now.
    const QByteArray path = QFile::encodeName(m_lockPath);
    if (readLock(path).content == m_content)
        ::unlink(path.constData());
}

bool SaveLock::watches(const QString &realPath)
{
    const QMutexLocker locker(&watchedGuard());
    return watched().contains(keyOf(realPath));
}

void SaveLock::beforeRename(const QString &realPath, const QString &shownPath)
{
    const SaveLock *lock = nullptr;
    {
        const QMutexLocker locker(&watchedGuard());
        lock = watched().value(keyOf(realPath));
    }
    if (!lock || !lock->m_held)
        return;
    if (readLock(QFile::encodeName(lock->m_lockPath)).content == lock->m_content)
        return;
    throw RuntimeError(FileErrors::PathFileAccess,
                       QStringLiteral("%1: the save of %2 took so long that another computer "
                                      "took its turn; nothing was changed. Please save again")
                           .arg(FileErrors::description(FileErrors::PathFileAccess), shownPath));
}

void SaveLock::renamed(const QString &realPath, const FileStamp &stamp)
{
    SaveLock *lock = nullptr;
    {
        const QMutexLocker locker(&watchedGuard());
        lock = watched().value(keyOf(realPath));
    }
    if (!lock)
        return;
    lock->m_wrote = true;
    lock->m_written = stamp;
}

void SaveLock::renew(const QString &realPath)
{
    const SaveLock *lock = nullptr;
    {
        const QMutexLocker locker(&watchedGuard());
        lock = watched().value(keyOf(realPath));
    }
    if (!lock || !lock->m_held)
        return;
    // Renewed by writing its bytes again, so that the file server dates it by its own clock,
    // as it dated the lock when it was made (a time set from here would be this computer's).
    // Only while the file opened is still this save's lock: one moved aside by a take-over
    // is written harmlessly, another's never.
    const int fd = ::open(QFile::encodeName(lock->m_lockPath).constData(),
                          O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return;
    char buffer[1024];
    ssize_t n;
    do
        n = ::pread(fd, buffer, sizeof buffer, 0);
    while (n < 0 && errno == EINTR);
    if (n == lock->m_content.size() && QByteArray(buffer, int(n)) == lock->m_content) {
        ssize_t w;
        do
            w = ::pwrite(fd, lock->m_content.constData(), size_t(lock->m_content.size()), 0);
        while (w < 0 && errno == EINTR);
    }
    ::close(fd);
}

QString SaveLock::computer()
{
    static const QString name = [] {
        char buffer[256] = {};
        if (::gethostname(buffer, sizeof buffer - 1) != 0 || !buffer[0])
            return QStringLiteral("unknown");
        return QString::fromUtf8(buffer);
    }();
    return name;
}

QString SaveLock::boot()
{
    static const QString id = [] {
        QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        QString text = QString::fromLatin1(file.read(64)).trimmed().toLower();
        text.remove(u'-');
        static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
        return hex.match(text).hasMatch() ? text : QString();
    }();
    return id;
}

bool SaveLock::isThisBoot(const QString &computerName, const QString &bootId)
{
    return !bootId.isEmpty() && bootId == boot() && computerName == computer();
}

bool SaveLock::isGoneHere(const QString &computerName, const QString &bootId, qint64 pid)
{
    if (!isThisBoot(computerName, bootId) || pid <= 0 || pid > 0x7fffffff)
        return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

qint64 SaveLock::folderNow(const QString &realFolder)
{
    // A hidden file of the temporary files' naming, so that one left by a kill at this
    // instant is swept as theirs are.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const QByteArray probe = QFile::encodeName(SafeWrite::temporaryPath(realFolder));
        const int fd =
            ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        struct stat st
        {
        };
        const bool known = ::fstat(fd, &st) == 0;
        ::close(fd);
        ::unlink(probe.constData());
        if (known)
            return qint64(st.st_mtime);
        break;
    }
    return computerNow();
}

qint64 SaveLock::computerNow()
{
    return qint64(::time(nullptr)) + g_clockOffset.load();
}

void SaveLock::setClockOffsetForTests(qint64 seconds)
{
    g_clockOffset = seconds;
}

bool SaveLock::isOutOfBound(qint64 fileTime, qint64 folderNow, int bound)
{
    return folderNow - fileTime > bound || fileTime - folderNow > bound;
}

QString SaveLock::lockName(const QString &fileName)
{
    // The name's hash, so that any name (up to the longest a file may have) gives a lock name
    // that fits, and every letter case of it the same one.
    const QByteArray hash =
        QCryptographicHash::hash(fileName.toCaseFolded().toUtf8(), QCryptographicHash::Sha256);
    return kLockPrefix + QString::fromLatin1(hash.toHex().left(20));
}

bool SaveLock::isLockName(const QString &name)
{
    static const QRegularExpression re(
        QStringLiteral("^\\.quorbel-lock\\.[0-9a-f]{20}(\\.gone\\.[0-9]+\\.[0-9a-f]+)?$"));
    return re.match(name).hasMatch();
}

void SaveLock::removeIfStale(const QString &realLockPath, int olderThanSeconds, qint64 folderNow)
{
    const QByteArray path = QFile::encodeName(realLockPath);
    const LockFile lock = readLock(path);
    if (!lock.regular || !isStale(lock, std::max(olderThanSeconds, kStaleSeconds), folderNow))
        return;
    if (realLockPath.contains(QLatin1String(".gone.")))
        ::unlink(path.constData()); // moved aside by a take-over that never finished
    else
        takeAway(path, lock);
}
