#include "SpellingListFile.h"

#include "ListFile.h"

QStringList SpellingListFile::readForPlay(const QString &path)
{
    return ListFile::readLines(path);
}
