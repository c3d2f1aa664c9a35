#pragma once

#include <QString>

// Paths as the game stores them: "\" or "/" as separators, and folder and file names spelt
// in any letter case ("QList", "Qlist", "qList" all name the same folder).
namespace PathResolver {

// Turns a stored path into the real path on disk: each existing component is matched
// without regard to case (an exact match wins); components that don't exist are kept as
// written. A UNC path "\\server\share\x" becomes "//server/share/x". Repeated separators
// collapse and a trailing separator is dropped (the root stays "/").
QString resolve(const QString &path);

bool exists(const QString &path);
bool isFile(const QString &path);
bool isDir(const QString &path);
// True when the path's last component is a symbolic link (whether or not it leads anywhere).
// The file layer never follows such a link: it may lead out of the program's folders.
bool isLink(const QString &path);

// A name a user typed (list title, import name) must never lead outside its folder: true
// only for a bare file name: not empty, no "/" or "\", not "." or "..", no control characters.
bool isBareFileName(const QString &name);
// The first character a new name (one about to be given to a file) may not hold, or an empty
// string: a control character, a line or paragraph separator (U+2028, U+2029: the choosers
// would break the name there), or a mark that turns the text after it round (an embedding, an
// override or an isolate, U+202A to U+202E and U+2066 to U+2069), with which the name, and the
// names beside it, would show reordered in the choosers. Names already on the disk are still
// read: this only keeps such names from being made.
QString refusedInNewName(const QString &name);
// Whether the character is one of those marks that turn the text after them round.
bool reordersText(QChar c);
// Whether a name (with extraBytes more, as the "L" of a lesson folder) fits in one file name
// of this system: 255 bytes as the name is written on the disk, where a letter such as "é"
// takes two.
bool fitsFileName(const QString &name, int extraBytes = 0);
// What is said of a name that does not fit.
QString nameTooLongText();
// What is said of the name "." or "..", which names a folder, never a file.
QString dotsNameText(const QString &name);

} // namespace PathResolver
