#pragma once

#include <QString>
#include <QStringList>

class SpellingListFile
{
public:
    // Every line of the file for the game, unparsed: blank lines included, a line end after
    // the last line adds no empty item, an empty file gives no lines. Throws RuntimeError on
    // any failure (53 missing, 75 a folder or not text, 6 over 32,767 lines, 7 over 16 MB ...)
    // with a description that names the file.
    static QStringList readForPlay(const QString &path);
};
