/*
 * Turns a quiz file's record into a MathLine through the file reader's split; IsPlayable also
 * requires an answer that MathAnswer can read.
 */
#include "MathLine.h"

#include "MathAnswer.h"
#include "quizzes/MathQuizFile.h"

bool MathLine::ParseMathLine(const QString &line, MathLine &out)
{
    // The fields are reset first, so a line that fails to split leaves every field empty.
    out = MathLine();
    MathQuizFile::Entry entry;
    if (!MathQuizFile::splitRecord(line, entry))
        return false;
    out.strMathExpr = entry.question;
    out.strMathAnswer = entry.answer;
    out.strQuestion = entry.words;
    return true;
}

bool MathLine::IsPlayable(const QString &line)
{
    MathLine parsed;
    return ParseMathLine(line, parsed) && MathAnswer::IsUsableAnswer(parsed.strMathAnswer);
}
