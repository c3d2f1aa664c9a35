/*
 * Fills a combo box with places to browse: a replaceable static source when one is set, otherwise
 * home, root and the mounted volumes that pass a filter. Each entry stores its folder as item
 * data. m_filling is set around refill and setDrive so that only the user's own choices emit
 * driveChosen.
 */
#include "DriveBox.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

namespace {

// A function-local static shared by every box; while it is empty, locations() reads the real
// system.
std::function<QList<DriveBox::Location>()> &locationSource()
{
    static std::function<QList<DriveBox::Location>()> source;
    return source;
}

bool startsWithFolder(const QString &path, const QString &folder)
{
    // Compares whole path parts: "/mnt" matches "/mnt/usb" but not "/mntx".
    return path == folder || path.startsWith(folder + u'/');
}

// Volumes a teacher copies lists to or from: memory sticks and discs mounted by the desktop,
// disks mounted by hand and network shares. The system's own mounts (kernel file systems,
// boot partitions, snaps, containers' layers) are not places for lists.
bool isUserVolume(const QStorageInfo &v)
{
    const QString root = v.rootPath();
    if (root == QStringLiteral("/"))
        return false; // offered as the root already
    // The desktop's mount places are checked before the system list, so "/run/media/..." is kept
    // even though "/run" is excluded below.
    for (const char *where : {"/media", "/mnt", "/run/media"}) {
        if (startsWithFolder(root, QLatin1String(where)))
            return true;
    }
    for (const char *system : {"/boot", "/efi", "/snap", "/proc", "/sys", "/dev", "/run", "/var",
                               "/usr", "/etc", "/tmp"}) {
        if (startsWithFolder(root, QLatin1String(system)))
            return false;
    }
    const QByteArray type = v.fileSystemType();
    static const QList<QByteArray> network = {"nfs",   "nfs4",  "cifs",      "smb3",
                                              "smbfs", "sshfs", "fuse.sshfs"};
    // Anything else is kept only if it sits on a real block device or has a network file-system
    // type.
    return v.device().startsWith("/dev/") || network.contains(type);
}

} // namespace

DriveBox::DriveBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 after clear() carries no path, so it is ignored.
        if (!m_filling && index >= 0)
            Q_EMIT driveChosen(itemData(index).toString());
    });
}

QList<DriveBox::Location> DriveBox::locations()
{
    if (locationSource())
        return locationSource()();
    QList<Location> out;
    out.append({QStringLiteral("Home folder (") + QDir::homePath() + u')', QDir::homePath()});
    out.append({QStringLiteral("Computer (/)"), QStringLiteral("/")});
    QList<Location> volumes;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady() || !isUserVolume(v))
            continue;
        // An unlabelled volume reports its root path as its name; the last path part is shown
        // instead, so "/data/backup" becomes "backup".
        const QString name =
            v.displayName() == v.rootPath() ? QFileInfo(v.rootPath()).fileName() : v.displayName();
        volumes.append({name + QStringLiteral(" (") + v.rootPath() + u')', v.rootPath()});
    }
    // Only the volumes are sorted; home and root stay first.
    std::sort(volumes.begin(), volumes.end(),
              [](const Location &a, const Location &b) { return a.path < b.path; });
    out.append(volumes);
    return out;
}

void DriveBox::setLocationSource(std::function<QList<Location>()> source)
{
    locationSource() = std::move(source);
}

void DriveBox::refill()
{
    m_filling = true;
    clear();
    for (const Location &l : locations())
        addItem(l.label, l.path);
    // The first entry is home unless a test source gives another order.
    setCurrentIndex(count() > 0 ? 0 : -1);
    m_filling = false;
}

QString DriveBox::drive() const
{
    return currentIndex() >= 0 ? itemData(currentIndex()).toString() : QString();
}

bool DriveBox::setDrive(const QString &path)
{
    // Matches the stored path exactly, with no cleaning of the string.
    const int index = findData(path);
    if (index < 0)
        return false;
    m_filling = true;
    setCurrentIndex(index);
    m_filling = false;
    return true;
}
