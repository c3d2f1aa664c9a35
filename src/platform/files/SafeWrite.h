#pragma once

#include <QCryptographicHash>
#include <QString>
#include <functional>
#include <optional>

// One atomic write of a file: the bytes go to a temporary file beside the target, and only
// when every byte has reached the disk does the temporary file replace the target. A write
// that fails anywhere (a full disk included, even at its last byte) removes the temporary
// file, leaves the old file byte for byte as it was and throws a RuntimeError naming the
// file (61 for a full disk). Used by every save and copy of the file layer.
//
// The target's name is replaced by a rename, so a symbolic link under that name is replaced by
// the new file and nothing is ever written where the link pointed.
//
// The temporary file is hidden and named as only this program names its temporary files
// (isTemporaryName), so a save cut short by a kill between its write and its rename leaves
// nothing that a chooser or an import listing would offer; removeStaleTemporaries takes such
// leftovers away.
class SafeWrite
{
public:
    // realPath is where the file goes; shownPath is the name errors give.
    SafeWrite(const QString &realPath, const QString &shownPath);
    ~SafeWrite();
    SafeWrite(const SafeWrite &) = delete;
    SafeWrite &operator=(const SafeWrite &) = delete;

    void write(const char *data, qint64 size);
    // Checks that every byte reached the disk, then renames over the target.
    void commit();
    // Checks that every byte reached the disk and keeps the file under its temporary name,
    // which it returns, for a caller that puts several files in place only once another is
    // written (a lesson's pictures after the lesson file): putInPlace renames it over the
    // target, and a caller that gives up removes it. Left by a kill, it is swept as any
    // temporary file is.
    QString commitAside();
    // Renames a file commitAside kept over realPath; throws (naming shownPath) when it cannot,
    // and the kept file is then removed.
    static void putInPlace(const QString &aside, const QString &realPath, const QString &shownPath);
    // A new temporary file name in realFolder, of this computer, this boot and this process.
    static QString temporaryPath(const QString &realFolder);
    // Abandons the write: the target stays as it was.
    void cancel();

    // Whether a file name is one this program gives its temporary files or its save locks.
    static bool isTemporaryName(const QString &name);
    // Removes from the folder the temporary files and locks of saves that never finished: only
    // names of our own making, only regular files, never one of this process's own saves, and
    // only ones no live writer holds: a temporary file whose writer (named in it) is a process
    // of this computer in this boot that has ended goes at once; one of another computer (or
    // of a clone of this one, of the same name), whose processes cannot be seen from here,
    // only once untouched for an hour by the folder's own clock, or dated ahead of it by more
    // than that (that computer may still be writing it); a lock when SaveLock finds it stale.
    // Every listing of a folder and every save into it (now and then) sweep it, and the menu
    // sweeps the data folders and the lesson folders.
    static void removeStaleTemporaries(const QString &realFolder);

    // Tests: while set, a write whose target the predicate accepts fails at its last byte as a
    // full disk makes it fail. An empty function ends the fault.
    static void setFaultForTests(std::function<bool(const QString &realPath)> fault);

private:
    [[noreturn]] void fail(int err);
    void finish();
    void discard();

    int m_fd = -1;
    qint64 m_size = 0;
    // The bytes' hash, for a save whose lock keeps the stamp of what it wrote (SaveLock).
    std::optional<QCryptographicHash> m_hash;
    QString m_real;
    QString m_temp;
    QString m_shown;
};
