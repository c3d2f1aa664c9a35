#pragma once

// Small helpers the file tests share.

#include "platform/ui/RuntimeError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <thread>

namespace TestFiles {
// The file's bytes, or "<missing>" when it cannot be read.
QByteArray fileBytes(const QString &path);
// Writes the bytes as they are (fails the running test when the file cannot be written).
void putBytes(const QString &path, const QByteArray &bytes);
// The run-time error number fn raises, or 0 when it raises none.
int errorNumberOf(const std::function<void()> &fn);
// Makes a FIFO (a named pipe) at path; false when it cannot be made.
bool makeFifo(const QString &path);
// Runs fn on a thread of its own and waits for it at most `seconds`. Past that, whatever is
// blocked on the FIFO at fifoPath is let go (a writer opens it and closes it again), so a
// reader that waits on a FIFO fails its test instead of hanging it. True when fn finished in
// time. An exception fn throws is thrown again here.
bool finishesWithin(const std::function<void()> &fn, const QString &fifoPath, int seconds = 20);

// For code that must run on the test's own thread (screens): while it lives, a thread of its
// own watches the FIFOs. Past `seconds` it lets go of whatever is blocked on them, again and
// again until it is destroyed, so a screen that waits on one goes on and its test fails
// (fired()) instead of hanging.
class FifoWatchdog
{
public:
    FifoWatchdog(const QStringList &fifoPaths, int seconds = 20);
    ~FifoWatchdog();
    bool fired() const { return m_fired; }
    FifoWatchdog(const FifoWatchdog &) = delete;
    FifoWatchdog &operator=(const FifoWatchdog &) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};
} // namespace TestFiles
