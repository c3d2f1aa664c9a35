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

FrozenServer::FrozenServer()
{
    QFile pidFile(qEnvironmentVariable("SOUND_SERVER_DIR") + QStringLiteral("/server.pid"));
    if (pidFile.open(QIODevice::ReadOnly))
        m_pid = pidFile.readAll().trimmed().toInt();
    if (m_pid <= 0 || ::kill(m_pid, SIGSTOP) != 0)
        m_pid = 0;
}

void FrozenServer::thaw()
{
    if (m_pid > 0)
        ::kill(m_pid, SIGCONT);
    m_pid = 0;
}

} // namespace TestSoundServer
