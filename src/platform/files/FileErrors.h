#pragma once

#include <QFileDevice>
#include <QString>

// The run-time error numbers of the file layer and how a Qt file failure maps onto them.
namespace FileErrors {

enum Number {
    InvalidProcedureCall = 5,
    OutOfMemory = 7,
    BadFileName = 52,
    FileNotFound = 53,
    DeviceIO = 57,
    FileAlreadyExists = 58,
    DiskFull = 61,
    PermissionDenied = 70,
    PathFileAccess = 75,
    PathNotFound = 76,
};

QString description(int number);
// Throws RuntimeError(number) whose description names the file, so a box can say which.
[[noreturn]] void raise(int number, const QString &path);
// Picks the number from what the device reports (permission, missing folder, full disk ...).
// err is the system's reason when the caller saved it (0: read errno now).
[[noreturn]] void raiseFor(const QFileDevice &file, const QString &path, int err = 0);
// A file whose name is a symbolic link, which no reader follows: missing to every caller (53),
// but said as it is, naming it.
[[noreturn]] void raiseLink(const QString &path);
// Whether an error is raiseLink's, so a box that says a file is missing can say why.
bool isLink(int number, const QString &description);
// A folder stands where a file is to be written (75), said as that, naming it: nothing is
// wrong with the program or the disk, and moving the folder away lets the save through.
[[noreturn]] void raiseFolderInTheWay(const QString &path);
// Raises raiseFolderInTheWay's error when a folder (not a link to one, which a save replaces)
// stands at the path. A screen asks it before it offers to overwrite what is there: a folder
// cannot be overwritten, and is said at once.
void checkNoFolderAt(const QString &path);
// Whether an error is raiseFolderInTheWay's, also inside a description that adds to it, so a
// box can say so rather than offer to close the program.
bool isFolderInTheWay(int number, const QString &description);
// What a save that met a folder in its way says: nothing was saved, the description (naming
// the folder), and what to do.
QString folderInTheWayText(const QString &description);

} // namespace FileErrors
