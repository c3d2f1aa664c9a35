#include "HelperProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString HelperProgram::path(const QString &name)
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    if (QFileInfo(beside).isExecutable())
        return beside;
    const QString programDir = qEnvironmentVariable("QUORBEL_PROGRAM_DIR");
    if (!programDir.isEmpty()) {
        const QString there = QDir(programDir).filePath(name);
        if (QFileInfo(there).isExecutable())
            return there;
    }
    return beside;
}
