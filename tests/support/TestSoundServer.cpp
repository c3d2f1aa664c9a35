/*
 * Drives the test's sound server through its script and the process id it writes to server.pid
 * under SOUND_SERVER_DIR. end terminates the server; FrozenServer pauses and resumes it with
 * signals.
 */
#include "TestSoundServer.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <csignal>

namespace TestSoundServer {

bool control(const char *what)
{
    const QString script = qEnvironmentVariable("SOUND_SERVER");
    return QProcess::execute(QStringLiteral("bash"), {script, QString::fromLatin1(what)}) == 0;
}

namespace {

pid_t serverPid()
{
    QFile pidFile(qEnvironmentVariable("SOUND_SERVER_DIR") + QStringLiteral("/server.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return 0;
    // A missing or non-numeric file gives 0, which every caller treats as no server.
    return pidFile.readAll().trimmed().toInt();
}

} // namespace

bool end()
{
    const pid_t pid = serverPid();
    if (pid <= 0 || ::kill(pid, SIGTERM) != 0)
        return false;
    // The script waits for it to go and ends its recorder.
    return control("--stop");
}

FrozenServer::FrozenServer()
{
    m_pid = serverPid();
    // 0 marks the server as not frozen, so thaw then sends nothing.
    if (m_pid <= 0 || ::kill(m_pid, SIGSTOP) != 0)
        m_pid = 0;
}

void FrozenServer::thaw()
{
    if (m_pid > 0)
        ::kill(m_pid, SIGCONT);
    // Cleared so a later thaw, or the destructor, signals nothing again.
    m_pid = 0;
}

} // namespace TestSoundServer
