/*
 * Splits a quiz line at its first five underscores into a question, four answers and a
 * correct-answer number 1 to 4. It filters a list down to the lines that split this way. A failed
 * split leaves every field at its default.
 */
#include "QuizLine.h"

#include "lists/RecordLine.h"

namespace {

// The five separators the split looks for; their count is also the result a successful split must
// report.
const QStringView kSeps = u"_____";

} // namespace

QString QuizLine::answer(int k) const
{
    // Any k outside 1 to 4 gives an empty text.
    switch (k) {
    case 1:
        return strAnswer1;
    case 2:
        return strAnswer2;
    case 3:
        return strAnswer3;
    case 4:
        return strAnswer4;
    default:
        return {};
    }
}

bool QuizLine::ParseQuizLine(const QString &line, QuizLine &out)
{
    QString rest;
    QString *const fields[] = {&out.strQuestion, &out.strAnswer1, &out.strAnswer2,
                               &out.strAnswer3,  &out.strAnswer4, &rest};
    // The game needs only the first five "_" and the digit right after the fifth.
    if (RecordLine::split(line, kSeps, fields) == kSeps.size() && !rest.isEmpty() &&
        rest.front() >= u'1' && rest.front() <= u'4') {
        // For a line "Q_a_b_c_d_3_", rest starts with '3', giving 3.0. For "...d_10", only '1' is
        // read.
        out.dblCorrectAnswer = rest.front().unicode() - u'0';
        return true;
    }
    // On failure the whole output is reset, so no partly filled line remains.
    out = QuizLine();
    return false;
}

bool QuizLine::IsPlayable(const QString &line)
{
    QuizLine ignored;
    return ParseQuizLine(line, ignored);
}

QStringList QuizLine::PlayableLines(const QStringList &lines, int *leftOut)
{
    QStringList kept;
    // At most every line is kept, so reserving the input size is enough.
    kept.reserve(lines.size());
    for (const QString &line : lines) {
        if (IsPlayable(line))
            kept.append(line);
    }
    if (leftOut)
        *leftOut = int(lines.size() - kept.size());
    return kept;
}
