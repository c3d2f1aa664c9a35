/*
 * Helpers for file tests: reading and writing bytes, catching run-time error numbers, and making
 * FIFOs. Running work against a time limit is handled either on a worker thread (finishesWithin)
 * or beside the test's thread (FifoWatchdog). Both free a blocked FIFO reader in the same way:
 * every 10 ms they open the FIFO for writing without blocking and close it at once, until the work
 * is over.
 */
#include "TestFiles.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>
#include <QThread>
#include <atomic>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace TestFiles {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

void putBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // QVERIFY returns from this function on failure, so nothing is written then.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

int errorNumberOf(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const RuntimeError &e) {
        // Only RuntimeError is caught; any other exception passes on to the caller.
        return e.number();
    }
    return 0;
}

bool makeFifo(const QString &path)
{
    // Mode 0600 gives the FIFO to its owner only.
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool finishesWithin(const std::function<void()> &fn, const QString &fifoPath, int seconds)
{
    std::atomic<bool> done{false};
    // The worker writes thrown, and this thread reads it only after join, which orders the two.
    std::exception_ptr thrown;
    std::thread worker([&] {
        try {
            fn();
        } catch (...) {
            thrown = std::current_exception();
        }
        done = true;
    });
    const QDeadlineTimer deadline(seconds * 1000);
    while (!done && !deadline.hasExpired())
        QThread::msleep(10);
    // Taken before the reader is let go, so work that ends only because it was freed still counts
    // as late.
    const bool inTime = done;
    // Let go of a reader blocked on the FIFO: a writer's open wakes a blocked open, and the
    // writer's close ends a blocked read.
    const QByteArray fifo = QFile::encodeName(fifoPath);
    while (!done) {
        // With O_NONBLOCK, opening the write end while no reader waits fails at once instead of
        // blocking, so the loop just tries again until the worker is done.
        const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        QThread::msleep(10);
    }
    worker.join();
    if (thrown)
        std::rethrow_exception(thrown);
    return inTime;
}

FifoWatchdog::FifoWatchdog(const QStringList &fifoPaths, int seconds)
{
    QList<QByteArray> fifos;
    for (const QString &p : fifoPaths)
        fifos << QFile::encodeName(p);
    // fifos is copied into the thread because the list in the constructor goes away.
    m_thread = std::thread([this, fifos, seconds] {
        const QDeadlineTimer deadline(seconds * 1000);
        while (!m_stop && !deadline.hasExpired())
            QThread::msleep(10);
        while (!m_stop) {
            // Once set, fired stays true for the rest of the watchdog's life.
            m_fired = true;
            // A writer's open wakes a blocked open, and its close ends a blocked read.
            for (const QByteArray &fifo : fifos) {
                const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            }
            QThread::msleep(10);
        }
    });
}

FifoWatchdog::~FifoWatchdog()
{
    m_stop = true;
    m_thread.join();
}

} // namespace TestFiles
