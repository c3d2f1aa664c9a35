/*
 * Turns a typed UNC or absolute path into a folder on this computer and tests whether files can be
 * created there. resolveUnc splits a UNC path into its parts. It then scans the mount table for
 * CIFS/SMB mounts whose source parts are a case-insensitive prefix of it, and joins the leftover
 * parts under the longest such mount point. Failing that, it matches "smb-share:" entries under
 * the GVfs folder by server and share. localFolder chooses between that and PathResolver::resolve,
 * and check probes the result with a temporary file.
 */
#include "NetworkFolder.h"

#include "platform/files/PathResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>
#include <QUrl>
#include <unistd.h>

namespace NetworkFolder {

namespace {

const QRegularExpression &separators()
{
    // Any run of backslashes or slashes counts as one separator, so with SkipEmptyParts
    // "\\nas//lists\" splits into "nas" and "lists".
    static const QRegularExpression re(QStringLiteral("[\\\\/]+"));
    return re;
}

// "server", "share", "folder" ... of "\\server\share\folder\".
QStringList uncParts(const QString &unc)
{
    return unc.split(separators(), Qt::SkipEmptyParts);
}

// The mount table writes blanks and a few other characters as octal escapes ("\040").
QString unescapeMountField(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        // Only a backslash followed by exactly three octal digits is decoded ("a\040b" becomes "a
        // b"); any other backslash is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = false;
            const int code = digits.toInt(&ok, 8);
            if (ok && digits.size() == 3) {
                out += char(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return QString::fromUtf8(out);
}

bool startsWithParts(const QStringList &whole, const QStringList &prefix)
{
    // A prefix of fewer than two parts never matches, so every match names at least a server and a
    // share.
    if (prefix.size() < 2 || prefix.size() > whole.size())
        return false;
    for (int i = 0; i < prefix.size(); ++i)
        if (whole[i].compare(prefix[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

QString joinLocal(const QString &mountPoint, const QStringList &rest)
{
    QString path = mountPoint;
    for (const QString &part : rest) {
        // Avoids a double slash when the mount point is "/" or already ends in one.
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        path += part;
    }
    return PathResolver::resolve(path);
}

} // namespace

bool isUncPath(const QString &text)
{
    return text.startsWith(QLatin1String("\\\\")) || text.startsWith(QLatin1String("//"));
}

bool isAcceptable(const QString &text)
{
    return isUncPath(text) || text.startsWith(QLatin1Char('/'));
}

QString withoutTrailingSeparator(const QString &path)
{
    if (path.size() > 1 && (path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/'))))
        return path.left(path.size() - 1);
    return path;
}

QString resolveUnc(const QString &unc, const QString &mountTable, const QString &gvfsRoot)
{
    if (!isUncPath(unc))
        return {};
    const QStringList wanted = uncParts(unc);
    if (wanted.size() < 2)
        return {};

    // The mount that covers most of the path wins: a share may be mounted whole and one of
    // its folders again somewhere else.
    QString best;
    qsizetype bestLength = 0;
    QStringList bestRest;
    const QList<QByteArray> lines = mountTable.toUtf8().split('\n');
    for (const QByteArray &line : lines) {
        // simplified collapses runs of blanks so the fields come out as source, mount point, type
        // and the rest.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3)
            continue;
        const QByteArray type = fields[2];
        if (type != "cifs" && type != "smb3" && type != "smbfs")
            continue;
        const QStringList source = uncParts(unescapeMountField(fields[0]));
        // Strictly longer wins, so among equally long matches the first line stays. For
        // "\\nas\share\lists\x", mounts of //nas/share and //nas/share/lists both match; the
        // second has 3 parts and wins, leaving "x" to append.
        if (!startsWithParts(wanted, source) || source.size() <= bestLength)
            continue;
        best = unescapeMountField(fields[1]);
        bestLength = source.size();
        bestRest = wanted.mid(source.size());
    }
    if (!best.isEmpty())
        return joinLocal(best, bestRest);

    // Shares opened from the desktop's file manager: "smb-share:server=nas,share=lists".
    if (gvfsRoot.isEmpty())
        return {};
    const QStringList entries = QDir(gvfsRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (!entry.startsWith(QLatin1String("smb-share:")))
            continue;
        QString server, share;
        // mid(10) drops "smb-share:"; values are percent-decoded, and keys other than server and
        // share are ignored.
        for (const QString &pair : entry.mid(10).split(QLatin1Char(','))) {
            const int eq = pair.indexOf(QLatin1Char('='));
            if (eq < 0)
                continue;
            const QString key = pair.left(eq);
            const QString value = QUrl::fromPercentEncoding(pair.mid(eq + 1).toUtf8());
            if (key == QLatin1String("server"))
                server = value;
            else if (key == QLatin1String("share"))
                share = value;
        }
        if (startsWithParts(wanted, {server, share}))
            return joinLocal(QDir(gvfsRoot).filePath(entry), wanted.mid(2));
    }
    return {};
}

QString resolveUnc(const QString &unc)
{
    QString table;
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    // An unreadable mount table leaves the text empty, so only desktop mounts are tried.
    if (mounts.open(QIODevice::ReadOnly))
        table = QString::fromUtf8(mounts.readAll());
    QString gvfs = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Falls back to the usual per-user runtime folder when XDG_RUNTIME_DIR is unset.
    if (gvfs.isEmpty())
        gvfs = QStringLiteral("/run/user/%1").arg(::getuid());
    return resolveUnc(unc, table, gvfs + QStringLiteral("/gvfs"));
}

QString localFolder(const QString &typed)
{
    if (isUncPath(typed))
        return resolveUnc(typed);
    if (typed.startsWith(QLatin1Char('/')))
        return PathResolver::resolve(typed);
    // Relative paths come back empty, the same answer as an unmounted share.
    return {};
}

Check check(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return Check::Missing;
    // The XXXXXX becomes a unique suffix, and the file is removed when probe goes out of scope, so
    // a passing check leaves nothing behind.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".quorbel-test-XXXXXX")));
    if (!probe.open())
        return Check::NotWritable;
    return Check::Ok;
}

} // namespace NetworkFolder
