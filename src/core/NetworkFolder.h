#pragma once

#include <QString>

// The shared data folder that several computers use: how a path typed on the settings
// screen becomes a folder on this computer, and whether the lists can live there.
//
// A Windows share is typed as "\\server\share\folder". Here a share is reached where it is
// mounted: a CIFS/SMB mount listed in the mount table, or a share the desktop opened
// (GVfs, under /run/user/<uid>/gvfs). A plain absolute folder path ("/mnt/lists") is taken
// as it is.
namespace NetworkFolder {

enum class Check {
    Ok,          // a folder we can create files in
    Missing,     // nothing there, or not a folder
    NotWritable, // a folder, but files cannot be created in it
};

// "\\server\share..." (either slash).
bool isUncPath(const QString &text);
// What the path box accepts: a UNC path or an absolute folder path.
bool isAcceptable(const QString &text);

// One trailing separator removed ("C:\" became "C:" on Windows); the root "/" stays.
QString withoutTrailingSeparator(const QString &path);

// The local folder of a UNC path, or empty when its share is not mounted here. mountTable is
// the text of /proc/self/mounts; gvfsRoot the folder where the desktop mounts shares.
QString resolveUnc(const QString &unc, const QString &mountTable, const QString &gvfsRoot);
// The same against this computer's mount table and desktop mounts.
QString resolveUnc(const QString &unc);

// The folder a typed path means here: a UNC path through resolveUnc (empty when the share
// is not mounted), an absolute path with its existing names matched without regard to case.
QString localFolder(const QString &typed);

// Tries the folder for real: a file is created and removed again, since permission bits
// say nothing for root or for network file systems that check on the server.
Check check(const QString &folder);

} // namespace NetworkFolder
