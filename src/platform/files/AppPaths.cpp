#include "AppPaths.h"

#include "PathResolver.h"

#include <QCoreApplication>

namespace {
QString g_programFolder;
}

QString AppPaths::programFolder()
{
    if (!g_programFolder.isEmpty())
        return g_programFolder;
    return QCoreApplication::applicationDirPath();
}

void AppPaths::setProgramFolder(const QString &dir)
{
    QString d = dir;
    while (d.size() > 1 && (d.endsWith(u'/') || d.endsWith(u'\\')))
        d.chop(1);
    g_programFolder = d;
}

QString AppPaths::programFile(const QString &name)
{
    return PathResolver::resolve(programFolder() + u'/' + name);
}
