#pragma once

#include "FileStamp.h"

#include <QByteArray>
#include <QString>

// The lock one save holds on a file of a data folder that several classroom computers share,
// from the check that the file is still what the screen read to the rename that replaces it:
// two teachers pressing Save at one moment then save one after the other, and the second sees
// the first one's file (and is asked about it) instead of replacing it unseen.
//
// The lock is a hidden file beside the target (lockName), made with O_CREAT | O_EXCL, which a
// mounted network share honours as a local disk does. It names the computer (its host name)
// and the process that hold it. A lock is stale, and taken over, when its holder is a process
// of this computer that is no longer running, or when it was last renewed more than
// kStaleSeconds ago: every save holds its lock for well under a second (a lesson renews it
// before each file it copies), so a lock that old is one whose holder was killed or lost its
// connection; the clocks of the computers sharing a folder are taken to agree within a few
// seconds. A holder whose lock was taken over all the same finds out just before its rename,
// and that save fails with a message rather than replacing the other's file.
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
    bool holderIsThisComputer() const { return m_holderComputer == computer(); }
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
    // Whether a process of the named computer has certainly ended: only a process of this
    // computer can be looked at, and only one that no longer exists counts (a number used
    // again by a new process keeps its files, to be safe).
    static bool isGoneHere(const QString &computer, qint64 pid);
    // The hidden lock file's name for a file name (names matched without regard to case).
    static QString lockName(const QString &fileName);
    static bool isLockName(const QString &name);
    // Removes a lock file of realFolder left by a save that never finished, when stale by
    // olderThanSeconds (kStaleSeconds or more) or by its holder having ended here.
    static void removeIfStale(const QString &realLockPath, int olderThanSeconds);

private:
    bool tryTake();
    void register_();
    void unregister();

    QString m_real;     // the target, as SafeWrite names it
    QString m_lockPath; // the lock file
    QByteArray m_content;
    QString m_holderComputer;
    bool m_held = false;
    bool m_watching = false;
    bool m_wrote = false;
    FileStamp m_written;
};
