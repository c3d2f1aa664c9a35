#include "QuizFile.h"

#include "lists/ListFile.h"

QStringList QuizFile::readForPlay(const QString &path)
{
    return ListFile::readLines(path);
}
