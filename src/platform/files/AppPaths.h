#pragma once

#include <QByteArray>
#include <QString>

// Where the program's own files live. The program folder is the executable's folder, as the
// game has always expected: the build copies the assets beside the executable, so Set,
// Lintro, the pictures and the local data sub-folders sit there and are writable.
// Tests point it at a temporary folder.
//
// A folder is found by the bytes the system names it with. Qt names files by text (UTF-8), so
// a folder whose name is not valid UTF-8 (one named in another encoding, such as a Latin-1
// "café") would be looked for under another name and its files never found; such a folder is
// reached through a link of the program's own, in a private folder made for the run, whose
// path is plain text.
class AppPaths
{
public:
    static QString programFolder();
    // Tests; an empty dir restores the default (the executable's folder).
    static void setProgramFolder(const QString &dir);
    // programFolder + "/" + name, with existing names matched without regard to case.
    static QString programFile(const QString &name);

    // The executable's folder, as found by findExecutableFolder (before it: Qt's own answer).
    // Never changed by tests: the program's helpers, characters and help pages are there.
    static QString executableFolder();
    // Called once at start, before any thread runs: finds the executable's folder by its bytes.
    // Empty when it was found; otherwise the words of the one box that says its name cannot be
    // used and what to do.
    static QString findExecutableFolder();
    // The folder findExecutableFolder found, or empty; safe to read on any thread after it.
    static QString foundExecutableFolder();
    // The executable's folder as the system names it (from /proc/self/exe).
    static QByteArray executableFolderBytes();

    // A path Qt can use for the existing folder named by bytes: its own name when that is
    // valid text, otherwise a link to it in the run's private folder. Empty when no link can
    // be made. The links and their folder go when the program ends normally.
    static QString usableFolder(const QByteArray &bytes);
    // Whether a path's bytes come back unchanged from its text, so Qt can open it by that text.
    static bool isUsableAsText(const QByteArray &bytes);
};
