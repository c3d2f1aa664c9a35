/*
 * Runs the one browser program as a child process and carries lines between it and the windows
 * that use it. openWindow() starts the process when needed and gives each window a number; send()
 * writes protocol lines to its input, and readOutput() splits its output into lines that handle()
 * passes to the window with that number. forget() drops a window, and when none is left the
 * single-shot idle timer calls retire(), which closes the program's input and kills it ten seconds
 * later if it is still running. processGone() reports the remaining windows closed when the
 * current process ends, and shutdown() flushes and closes its input at program end.
 */
#include "BrowserHelper.h"

#include "BrowserProtocol.h"
#include "RealBrowserWindow.h"
#include "platform/HelperProgram.h"
#include "platform/ui/EndProgram.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace {
BrowserHelper *g_browserHelper = nullptr;
// One minute by default; forget() reads it each time it starts the idle timer, so setIdleTime()
// affects only timers started afterwards.
int g_idleTime = 60 * 1000;
// Names removed from the system environment each time start() launches the process;
// leaveOutOfEnvironment() keeps duplicates out.
QStringList g_leftOut;
} // namespace

BrowserHelper &BrowserHelper::instance()
{
    // Never destroyed: windows may still report after the application's teardown began.
    if (!g_browserHelper)
        g_browserHelper = new BrowserHelper;
    return *g_browserHelper;
}

BrowserHelper::BrowserHelper()
{
    m_idle.setSingleShot(true);
    // The emptiness check stops the program from being retired when a window opened after the
    // timer was started.
    connect(&m_idle, &QTimer::timeout, this, [this] {
        if (m_windows.isEmpty())
            retire();
    });
}

void BrowserHelper::leaveOutOfEnvironment(const QString &name)
{
    if (!g_leftOut.contains(name))
        g_leftOut.append(name);
}

int BrowserHelper::idleTime()
{
    return g_idleTime;
}

void BrowserHelper::setIdleTime(int milliseconds)
{
    g_idleTime = milliseconds;
}

bool BrowserHelper::running() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

qint64 BrowserHelper::processId() const
{
    return running() ? m_process->processId() : 0;
}

bool BrowserHelper::start()
{
    if (running())
        return true;
    // Registered once, on the first start, so shutdown() runs at program end however often the
    // process is restarted.
    if (!m_shutdownRegistered) {
        m_shutdownRegistered = true;
        Program::addShutdownStep([] { BrowserHelper::instance().shutdown(); });
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : g_leftOut)
        environment.remove(name);
    // Its messages (and the web engine's) go where the game's own go.
    QString why;
    QProcess *process = HelperProgram::start(
        BrowserProtocol::programName(), this, environment,
        [this](QProcess *from) {
            // Output from a process that was already retired is not read, so its late reports
            // reach no window.
            if (from == m_process)
                readOutput();
        },
        [this](QProcess *from) { processGone(from); }, &why);
    // Overwritten on every attempt, so it always describes the latest start.
    m_startFailure = why;
    if (!process)
        return false;
    m_process = process;
    // A new process must not inherit a partial line left by the old one.
    m_buffer.clear();
    return true;
}

int BrowserHelper::openWindow(RealBrowserWindow *window, const QRect &place, quintptr owner)
{
    m_idle.stop();
    if (!start())
        return 0;
    // Ids count up from 1 and are not reused, even across restarts of the program.
    const int id = m_nextId++;
    m_windows.insert(id, window);
    send({"new", QByteArray::number(id), QByteArray::number(place.x()),
          QByteArray::number(place.y()), QByteArray::number(place.width()),
          QByteArray::number(place.height()), QByteArray::number(qulonglong(owner))});
    return id;
}

void BrowserHelper::send(const QByteArrayList &words)
{
    if (running())
        m_process->write(BrowserProtocol::line(words));
}

void BrowserHelper::forget(int id)
{
    if (!m_windows.remove(id))
        return;
    if (m_windows.isEmpty() && running())
        m_idle.start(g_idleTime);
}

void BrowserHelper::readOutput()
{
    m_buffer.append(m_process->readAllStandardOutput());
    qsizetype end;
    // Only complete lines are handled, and a trailing fragment waits in m_buffer for the next
    // read: "loading 3\nloa" handles "loading 3" and keeps "loa".
    while ((end = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        handle(line);
    }
}

void BrowserHelper::handle(const QByteArray &line)
{
    // At most three words, so the last word of a title line keeps the rest of the line, blanks
    // included.
    const QByteArrayList w = BrowserProtocol::words(line, 3);
    if (w.size() < 2)
        return;
    bool ok = false;
    const int id = w.at(1).toInt(&ok);
    if (!ok)
        return;
    // An unknown id and a window already destroyed both give a null QPointer, and the line is
    // dropped.
    if (const QPointer<RealBrowserWindow> window = m_windows.value(id))
        window->report(w.at(0), w.size() > 2 ? w.at(2) : QByteArray());
}

void BrowserHelper::processGone(QProcess *process)
{
    // A retired process that ends later is only deleted, because its windows are no longer tracked
    // here.
    if (process != m_process) {
        process->deleteLater();
        return;
    }
    m_process = nullptr;
    m_idle.stop();
    process->deleteLater();
    // Its windows went with it.
    const auto windows = m_windows;
    m_windows.clear();
    for (const QPointer<RealBrowserWindow> &window : windows) {
        if (window)
            window->programGone();
    }
}

void BrowserHelper::retire()
{
    if (!running())
        return;
    // Its input ends and it leaves; a window opened meanwhile starts a new one.
    QProcess *process = m_process;
    // Cleared first so running() is false and the next openWindow() starts a fresh process while
    // this one winds down.
    m_process = nullptr;
    process->closeWriteChannel();
    // The process is the timer's context, so the kill is skipped if the process object is deleted
    // first.
    QTimer::singleShot(10000, process, [process] {
        if (process->state() != QProcess::NotRunning)
            process->kill();
    });
}

void BrowserHelper::shutdown()
{
    if (!running())
        return;
    // The game leaves at once after its shutdown steps: what is still to be sent (the
    // closes of its windows) is written now, and the end of its input tells the program
    // to close whatever is left and leave.
    for (int i = 0; i < 20 && m_process->bytesToWrite() > 0; ++i)
        m_process->waitForBytesWritten(100);
    // The loop above bounds the flush to twenty waits of 100 ms before the input is closed.
    m_process->closeWriteChannel();
    m_process->waitForBytesWritten(100);
}
