#pragma once

#include <QSaveFile>
#include <QString>
#include <functional>

// One atomic write of a file: the bytes go to a temporary file beside the target, and only
// when every byte has reached the disk does the temporary file replace the target. A write
// that fails anywhere (a full disk included, even at its last byte) removes the temporary
// file, leaves the old file byte for byte as it was and throws a RuntimeError naming the
// file (61 for a full disk). Used by every save and copy of the file layer.
class SafeWrite
{
public:
    // realPath is where the file goes; shownPath is the name errors give.
    SafeWrite(const QString &realPath, const QString &shownPath);
    ~SafeWrite();
    SafeWrite(const SafeWrite &) = delete;
    SafeWrite &operator=(const SafeWrite &) = delete;

    void write(const char *data, qint64 size);
    // Flushes, checks that nothing failed, then renames over the target.
    void commit();
    // Abandons the write: the target stays as it was.
    void cancel();

    // A symbolic link under the target's name is taken away before the write, so the new file
    // takes its place in the folder and nothing is written where the link pointed.
    static void replaceLink(const QString &realPath, const QString &shownPath);

    // Tests: while set, a write whose target the predicate accepts fails at its last byte as a
    // full disk makes it fail. An empty function ends the fault.
    static void setFaultForTests(std::function<bool(const QString &realPath)> fault);

private:
    [[noreturn]] void fail(int err);

    QSaveFile m_file;
    QString m_real;
    QString m_shown;
    bool m_done = false;
};
