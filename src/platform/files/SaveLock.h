#pragma once

#include "FileStamp.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The lock one save holds on a file of a data folder that several classroom computers share,
// from the check that the file is still what the screen read to the rename that replaces it:
// two teachers pressing Save at one moment then save one after the other, and the second sees
// the first one's file (and is asked about it) instead of replacing it unseen.
//
// The lock is a hidden file beside the target (lockName), made with O_CREAT | O_EXCL, which a
// mounted network share honours as a local disk does. It names the computer (its host name),
// the computer's boot (classroom computers cloned from one image share a host name, never a
// boot) and the process that hold it. A lock is stale, and taken over, when its holder is a
// process of this computer and this boot that is no longer running, or when its age is more
// than kStaleSeconds either way: every save holds its lock for well under a second (a lesson
// renews it before each file it copies), so a lock that old is one whose holder was killed or
// lost its connection. The age is judged by the folder's own clock, the time the file server
// gives a file just made there, never by this computer's: a lock dated ahead of that clock by
// more than the bound was made by a computer (or a server) whose clock was wrong, and no
// computer's clock can shut a file. A holder whose lock was taken over all the same finds out
// just before its rename, and that save fails with a message rather than replacing the
// other's file. A delete of a list or lesson holds the same lock.
//
// While a lock is held (or could not be made at all, as in a folder that takes no file, where
// the save itself then says what is wrong) the file's SafeWrite records what it wrote: the
// stamp of the bytes this process wrote, never a second reading of the file.
class SaveLock
{
public:
    static constexpr int kStaleSeconds = 30;
    // How long a save waits for another's lock before telling the teacher.
    static constexpr int kWaitMilliseconds = 2000;

    // Takes the lock for the file at path (the file need not exist), waiting up to
    // waitMilliseconds while another holds it. Never throws.
    explicit SaveLock(const QString &path, int waitMilliseconds = kWaitMilliseconds);
    ~SaveLock();
    SaveLock(const SaveLock &) = delete;
    SaveLock &operator=(const SaveLock &) = delete;

    // False while another holds the lock: nothing may be written.
    bool mayWrite() const { return m_watching; }
    // The computer named by the lock that kept this one out, and whether it is this one (a
    // second copy of the program here). Empty when the lock names none.
    QString holderComputer() const { return m_holderComputer; }
    bool holderIsThisComputer() const { return isThisBoot(m_holderComputer, m_holderBoot); }
    // The stamp of the last bytes SafeWrite put in the file under this lock; Missing state
    // when nothing was written.
    bool wrote() const { return m_wrote; }
    const FileStamp &written() const { return m_written; }
    // Gives the lock up (the destructor does it too).
    void release();

    // SafeWrite's side. Whether a write to realPath is watched (its bytes are to be stamped).
    static bool watches(const QString &realPath);
    // Just before the rename: throws a RuntimeError naming shownPath when the lock on
    // realPath was taken over by another computer meanwhile.
    static void beforeRename(const QString &realPath, const QString &shownPath);
    // Just after the rename: what realPath now holds, as written.
    static void renamed(const QString &realPath, const FileStamp &stamp);
    // Renews the lock held on realPath, if any, so that a long save is not taken for a
    // stale one.
    static void renew(const QString &realPath);

    // This computer's name as locks and temporary files give it.
    static QString computer();
    // This boot of this computer (32 hexadecimal digits), empty when the system does not tell.
    static QString boot();
    // Whether a process named by computer and boot is one of this computer in this boot (its
    // number then means a process that can be looked at here).
    static bool isThisBoot(const QString &computer, const QString &boot);
    // Whether such a process has certainly ended: only a process of this computer in this
    // boot can be looked at, and only one that no longer exists counts (a number used again by
    // a new process keeps its files, to be safe). A name without a boot (an earlier version's)
    // is never judged so.
    static bool isGoneHere(const QString &computer, const QString &boot, qint64 pid);
    // The folder's own clock (seconds since 1970): the time the file system gives a file just
    // made in realFolder, which on a mounted share is the file server's. This computer's clock
    // when no file can be made there.
    static qint64 folderNow(const QString &realFolder);
    // This computer's clock (seconds since 1970). No age is judged by it: it only carries the
    // folder's clock, found once, through a save's wait for a lock.
    static qint64 computerNow();
    // Tests: this computer's clock is set off the system's (and so the folder's) by seconds, as
    // on a computer whose clock is wrong beside a file server whose clock is right.
    static void setClockOffsetForTests(qint64 seconds);
    // Whether a file of that time is older than bound seconds by the folder's clock now, or
    // dated ahead of it by more than bound.
    static bool isOutOfBound(qint64 fileTime, qint64 folderNow, int bound);
    // The hidden lock file's name for a file name (names matched without regard to case).
    static QString lockName(const QString &fileName);
    static bool isLockName(const QString &name);
    // Removes a lock file of realFolder left by a save that never finished, when stale by
    // olderThanSeconds (kStaleSeconds or more) at the folder's time folderNow, or by its
    // holder having ended here.
    static void removeIfStale(const QString &realLockPath, int olderThanSeconds, qint64 folderNow);

private:
    bool tryTake();
    qint64 lockFolderNow();
    void register_();
    void unregister();

    QString m_real;     // the target, as SafeWrite names it
    QString m_lockPath; // the lock file
    QByteArray m_content;
    QString m_holderComputer;
    QString m_holderBoot;
    // The folder's clock less this computer's, once a lock had to be judged.
    std::optional<qint64> m_folderOffset;
    bool m_held = false;
    bool m_watching = false;
    bool m_wrote = false;
    FileStamp m_written;
};
