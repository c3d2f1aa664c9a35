#include "MathQuizFile.h"

#include "lists/ListFile.h"

QStringList MathQuizFile::readForPlay(const QString &path)
{
    return ListFile::readLines(path);
}
