#include "HelperProgram.h"

#include "platform/files/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>

QString HelperProgram::path(const QString &name)
{
    // The executable's folder as found at start (by its bytes, before any thread), else read
    // from the kernel rather than from QCoreApplication, so that the sound module can be found
    // on a worker thread.
    const QByteArray bytes = AppPaths::executableFolderBytes();
    const QString folder = AppPaths::isUsableAsText(bytes) ? QFile::decodeName(bytes)
                                                           : AppPaths::foundExecutableFolder();
    const QString beside = QDir(folder).filePath(name);
    if (QFileInfo::exists(beside))
        return beside;
    const QString programDir = qEnvironmentVariable("QUORBEL_PROGRAM_DIR");
    if (!programDir.isEmpty()) {
        const QString there = QDir(programDir).filePath(name);
        if (QFileInfo::exists(there))
            return there;
    }
    return beside;
}

QProcess *HelperProgram::start(const QString &name, QObject *owner,
                               const QProcessEnvironment &environment,
                               const std::function<void(QProcess *)> &onOutput,
                               const std::function<void(QProcess *)> &onGone, QString *why)
{
    auto *process = new QProcess(owner);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setProcessEnvironment(environment);
    const QString program = path(name);
    process->start(program, QStringList());
    if (!process->waitForStarted(10000)) {
        *why = QStringLiteral("%1 could not be started: %2").arg(program, process->errorString());
        std::fprintf(stderr, "quorbel: %s\n", qPrintable(*why));
        delete process;
        return nullptr;
    }
    // Connected once it runs: from here on, however it ends (a crash too), finished() says so.
    QObject::connect(process, &QProcess::readyReadStandardOutput, owner,
                     [process, onOutput] { onOutput(process); });
    QObject::connect(process, &QProcess::finished, owner, [process, onGone] { onGone(process); });
    return process;
}
