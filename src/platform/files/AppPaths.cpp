/*
 * Keeps the program and executable folders, and makes a folder whose name is not valid text
 * reachable through a symbolic link in a private folder of the run. findExecutableFolder reads the
 * executable's folder as bytes from /proc/self/exe and passes them to usableFolder. usableFolder
 * returns the name as text when it survives the round trip, else a link made in privateFolder.
 * privateFolder is created once, after sweeping the leftovers of killed runs, and
 * removePrivateFolder is registered both at exit and as a shutdown step; g_links lets the same
 * bytes reuse their link.
 */
#include "AppPaths.h"

#include "PathResolver.h"

#include "platform/ui/EndProgram.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Empty means no override: programFolder falls back to the executable's folder.
QString g_programFolder;
// Set only when findExecutableFolder got a usable path; while empty, Qt's applicationDirPath
// answers.
QString g_executableFolder;
// The run's private folder (bytes) and the links made in it, by the folder each leads to.
QByteArray g_privateFolder;
QHash<QByteArray, QString> g_links;

// Leftover folders are known by this prefix followed by the creating process id, as privateFolder
// names them.
constexpr char kPrivatePrefix[] = "quorbel-links-";

// May run twice (atexit and the shutdown step); the second call finds both globals empty and does
// nothing. Links go first because rmdir removes only an empty folder.
void removePrivateFolder()
{
    for (const QString &link : std::as_const(g_links))
        ::unlink(QFile::encodeName(link).constData());
    g_links.clear();
    if (!g_privateFolder.isEmpty())
        ::rmdir(g_privateFolder.constData());
    g_privateFolder.clear();
}

// Takes away the private folders of runs that ended without removing theirs (a kill): only
// folders of this user, of our naming, whose process is gone, and in them only links.
void removeLeftFolders(const QByteArray &base)
{
    DIR *dir = ::opendir(base.constData());
    if (!dir)
        return;
    while (const dirent *e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (!name.startsWith(kPrivatePrefix))
            continue;
        bool ok = false;
        // The pid is the text between the prefix and the next '-': for "quorbel-links-4321-aB3xYz"
        // it is 4321.
        const pid_t pid = name.mid(qstrlen(kPrivatePrefix)).split('-').value(0).toInt(&ok);
        // A folder is taken only when kill(pid, 0) fails with ESRCH (no such process); a live
        // owner, or one this user may not signal (EPERM), keeps it.
        if (!ok || pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        const QByteArray folder = base + '/' + name;
        struct stat st
        {
        };
        // lstat, so a link bearing our name is never followed into; the owner check leaves other
        // users' folders alone.
        if (::lstat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::getuid())
            continue;
        if (DIR *inner = ::opendir(folder.constData())) {
            while (const dirent *l = ::readdir(inner)) {
                const QByteArray link = folder + '/' + l->d_name;
                // Only links are unlinked; if anything else is inside, the rmdir below fails and
                // the folder stays.
                if (::lstat(link.constData(), &st) == 0 && S_ISLNK(st.st_mode))
                    ::unlink(link.constData());
            }
            ::closedir(inner);
        }
        ::rmdir(folder.constData());
    }
    ::closedir(dir);
}

bool isFolder(const QByteArray &bytes)
{
    struct stat st
    {
    };
    return ::stat(bytes.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder of the run's own, readable by this user alone, with a plain-text path: under the
// user's runtime folder (emptied at logout) when it has one, else under /tmp.
QByteArray privateFolder()
{
    // An empty result, when no base worked, is tried again on the next call.
    if (!g_privateFolder.isEmpty())
        return g_privateFolder;
    QList<QByteArray> bases;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && AppPaths::isUsableAsText(runtime) && isFolder(runtime))
        bases << runtime;
    bases << QByteArrayLiteral("/tmp");
    for (const QByteArray &base : std::as_const(bases)) {
        removeLeftFolders(base);
        QByteArray name = base + '/' + kPrivatePrefix + QByteArray::number(::getpid()) + "-XXXXXX";
        // mkdtemp fills in the six X's in place and creates the folder with mode 0700.
        if (::mkdtemp(name.data())) {
            g_privateFolder = name;
            // Gone however the program ends: normally, or at once through EndProgram.
            std::atexit(removePrivateFolder);
            Program::addShutdownStep(removePrivateFolder);
            break;
        }
    }
    return g_privateFolder;
}

} // namespace

QString AppPaths::programFolder()
{
    if (!g_programFolder.isEmpty())
        return g_programFolder;
    return executableFolder();
}

void AppPaths::setProgramFolder(const QString &dir)
{
    QString d = dir;
    // size > 1 keeps a lone "/" as the root; "dir//" becomes "dir".
    while (d.size() > 1 && (d.endsWith(u'/') || d.endsWith(u'\\')))
        d.chop(1);
    g_programFolder = d;
}

QString AppPaths::programFile(const QString &name)
{
    return PathResolver::resolve(programFolder() + u'/' + name);
}

QString AppPaths::executableFolder()
{
    if (!g_executableFolder.isEmpty())
        return g_executableFolder;
    return QCoreApplication::applicationDirPath();
}

QString AppPaths::foundExecutableFolder()
{
    return g_executableFolder;
}

QByteArray AppPaths::executableFolderBytes()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    // A result that fills the buffer may be cut short, so it is refused; readlink adds no
    // terminator, hence the explicit length.
    if (n <= 0 || n >= ssize_t(sizeof buffer))
        return {};
    QByteArray path(buffer, n);
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {};
    // An executable in the root keeps "/": "/app" gives "/", "/opt/q/app" gives "/opt/q".
    path.truncate(slash == 0 ? 1 : slash);
    return path;
}

QString AppPaths::findExecutableFolder()
{
    const QByteArray bytes = executableFolderBytes();
    if (bytes.isEmpty())
        return {}; // no /proc: Qt's own answer stands
    const QString usable = usableFolder(bytes);
    if (!usable.isEmpty()) {
        g_executableFolder = usable;
        return {};
    }
    return QStringLiteral("Quorbel cannot use the name of the folder it is installed in (\"%1\"): "
                          "the name is not valid text, and no other way to that folder could be "
                          "made. Please give the folder a name of letters, digits and spaces, or "
                          "move the program to such a folder, then start Quorbel again.")
        .arg(QFile::decodeName(bytes));
}

bool AppPaths::isUsableAsText(const QByteArray &bytes)
{
    // A name in another encoding loses or changes bytes on the way through text, so the comparison
    // fails.
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

QString AppPaths::usableFolder(const QByteArray &bytes)
{
    if (isUsableAsText(bytes))
        return QFile::decodeName(bytes);
    if (const auto it = g_links.constFind(bytes); it != g_links.cend())
        return *it;
    const QByteArray folder = privateFolder();
    if (folder.isEmpty())
        return {};
    // Numbered by count: the first link is folder1, the next folder2.
    const QByteArray link = folder + "/folder" + QByteArray::number(g_links.size() + 1);
    if (::symlink(bytes.constData(), link.constData()) != 0)
        return {};
    const QString usable = QFile::decodeName(link);
    g_links.insert(bytes, usable);
    return usable;
}
