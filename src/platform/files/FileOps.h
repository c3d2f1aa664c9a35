#pragma once

#include <QString>
#include <QStringList>

class QFile;

// Copying and deleting files and folders, for import, export and deletion of lists and
// lessons. Paths are stored paths ("\" separators, names in any case). Every failure throws
// a RuntimeError with the run time's number: 53 file not found, 58 file already exists,
// 70 permission denied, 75 path/file access error, 76 path not found.
namespace FileOps {

// Atomic: the copy appears whole under its name or not at all (a full disk, 61, leaves an
// existing dst byte for byte). An existing dst is replaced only with overwrite (else 58).
// A src that is a symbolic link is missing (53), one that is not a regular file (a FIFO, a
// device) is refused (75, "not a file"); a dst that is a link is replaced by the copy, never
// written through.
void copyFile(const QString &src, const QString &dst, bool overwrite);
// The first half of a copy that is to be put in place later, with other writes (a lesson's
// pictures once its file is written): src is copied whole beside dst under a hidden temporary
// name, which is returned (empty when dst is src itself, and nothing is to be done). placeCopy
// renames it over dst; dropCopy removes it. The checks and errors are copyFile's with
// overwrite. Left by a kill, the copy is swept as any save's temporary file is.
QString copyFileAside(const QString &src, const QString &dst);
void placeCopy(const QString &aside, const QString &dst);
void dropCopy(const QString &aside);
// Copies src and everything in it into dst (created when missing); files already in dst
// are replaced. Symbolic links (to files or folders) are left out: they may lead out of the
// program's folders or round in a loop. A src that is itself a link is missing (76).
void copyFolder(const QString &src, const QString &dst);
// Read-only files are deleted too, as the game's deletions expect.
void deleteFile(const QString &path);
// The folder with everything in it, read-only files and sub-folders included.
void deleteFolder(const QString &path);
// Creates the folder and any missing folders above it; an existing folder is left as it is.
void makeFolder(const QString &path);
// Opens a file to read it (realPath on disk; shownPath named in errors), only when it is a
// regular file: checked without blocking, so a FIFO or a device never stalls the program.
// 53 missing (its folder too) or a symbolic link (never followed), 75 a folder or
// anything that is not a file ("... is not a file", naming it), 70 permission denied.
void openToRead(QFile &file, const QString &realPath, const QString &shownPath);
// Names (not paths) of the files in folder, no sub-folders, hidden files or symbolic links,
// sorted without regard to case. 76 when the folder is missing. Temporary files that saves
// cut short left there long ago (SafeWrite) are removed first.
// unusable (when given) receives the files left out because their names cannot be used:
// bytes that are not valid text (a disk from another machine), shown as best they can be.
QStringList listFiles(const QString &folder, QStringList *unusable = nullptr);

} // namespace FileOps
