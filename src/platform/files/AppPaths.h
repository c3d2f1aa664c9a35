#pragma once

#include <QString>

// Where the program's own files live. The program folder is the executable's folder, as the
// game has always expected: the build copies the assets beside the executable, so Set,
// Lintro, the pictures and the local data sub-folders sit there and are writable.
// Tests point it at a temporary folder.
class AppPaths
{
public:
    static QString programFolder();
    // Tests; an empty dir restores the default (the executable's folder).
    static void setProgramFolder(const QString &dir);
    // programFolder + "/" + name, with existing names matched without regard to case.
    static QString programFile(const QString &name);
};
