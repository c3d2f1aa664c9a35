#include "PathResolver.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <climits>

namespace PathResolver {

namespace {

// Finds the entry of dir whose name equals name without regard to case. With several such
// entries (possible on a case-sensitive disk) the exact spelling wins, then the first in
// sorted order, so the answer never depends on the order the disk lists them in.
QString matchEntry(const QString &dir, const QString &name)
{
    const QString exact =
        dir.isEmpty() ? name : (dir.endsWith(u'/') ? dir + name : dir + u'/' + name);
    if (QFileInfo::exists(exact) || QFileInfo(exact).isSymLink())
        return name;
    // The folder is read unsorted and only the names that match are compared: sorting a
    // folder of thousands of lists for every look-up made each import of a list slow.
    QDirIterator it(dir.isEmpty() ? QStringLiteral(".") : dir,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QString best;
    while (it.hasNext()) {
        it.next();
        const QString e = it.fileName();
        if (e.compare(name, Qt::CaseInsensitive) == 0 && (best.isEmpty() || e.compare(best) < 0))
            best = e;
    }
    return best;
}

bool hasNul(const QString &path)
{
    return path.contains(QChar(0));
}

} // namespace

QString resolve(const QString &path)
{
    if (path.isEmpty() || hasNul(path))
        return path;
    QString p = path;
    p.replace(u'\\', u'/');

    QString prefix;
    if (p.startsWith(QStringLiteral("//"))) {
        prefix = QStringLiteral("//");
    } else if (p.startsWith(u'/')) {
        prefix = QStringLiteral("/");
    }
    const QStringList parts = p.mid(prefix.size()).split(u'/', Qt::SkipEmptyParts);

    QString current = prefix;
    bool stillOnDisk = true;
    for (const QString &part : parts) {
        QString name = part;
        if (stillOnDisk && part != QStringLiteral(".") && part != QStringLiteral("..")) {
            const QString found = matchEntry(current, part);
            if (found.isEmpty())
                stillOnDisk = false; // the rest cannot exist: keep it as written
            else
                name = found;
        }
        if (current.isEmpty() || current.endsWith(u'/'))
            current += name;
        else
            current += u'/' + name;
    }
    return current;
}

bool exists(const QString &path)
{
    if (path.isEmpty() || hasNul(path))
        return false;
    return QFileInfo::exists(resolve(path));
}

bool isFile(const QString &path)
{
    if (path.isEmpty() || hasNul(path))
        return false;
    return QFileInfo(resolve(path)).isFile();
}

bool isDir(const QString &path)
{
    if (path.isEmpty() || hasNul(path))
        return false;
    return QFileInfo(resolve(path)).isDir();
}

bool isLink(const QString &path)
{
    if (path.isEmpty() || hasNul(path))
        return false;
    return QFileInfo(resolve(path)).isSymLink();
}

bool fitsFileName(const QString &name, int extraBytes)
{
    return QFile::encodeName(name).size() + extraBytes <= NAME_MAX;
}

QString dotsNameText(const QString &name)
{
    return QStringLiteral("A list cannot be called \"%1\": that name stands for a folder. "
                          "Please choose another name.")
        .arg(name);
}

QString nameTooLongText()
{
    return QStringLiteral("This name is too long to be the name of a file. Please choose a "
                          "shorter name.");
}

bool reordersText(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

QString refusedInNewName(const QString &name)
{
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (c.category() == QChar::Other_Control || u == 0x2028 || u == 0x2029 || reordersText(c))
            return QString(c);
    }
    return {};
}

bool isBareFileName(const QString &name)
{
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace PathResolver
