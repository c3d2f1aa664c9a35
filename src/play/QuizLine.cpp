#include "QuizLine.h"

namespace {

const QChar kSep = u'_';

} // namespace

QString QuizLine::answer(int k) const
{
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
    out = QuizLine();
    qsizetype cuts[5];
    qsizetype from = 0;
    for (qsizetype &cut : cuts) {
        cut = line.indexOf(kSep, from);
        if (cut < 0)
            return false;
        from = cut + 1;
    }
    if (from >= line.size())
        return false;
    const QChar digit = line.at(from);
    if (digit < u'1' || digit > u'4')
        return false;
    out.strQuestion = line.left(cuts[0]);
    out.strAnswer1 = line.mid(cuts[0] + 1, cuts[1] - cuts[0] - 1);
    out.strAnswer2 = line.mid(cuts[1] + 1, cuts[2] - cuts[1] - 1);
    out.strAnswer3 = line.mid(cuts[2] + 1, cuts[3] - cuts[2] - 1);
    out.strAnswer4 = line.mid(cuts[3] + 1, cuts[4] - cuts[3] - 1);
    out.dblCorrectAnswer = digit.unicode() - u'0';
    return true;
}

bool QuizLine::IsPlayable(const QString &line)
{
    QuizLine ignored;
    return ParseQuizLine(line, ignored);
}

QStringList QuizLine::PlayableLines(const QStringList &lines, int *leftOut)
{
    QStringList kept;
    kept.reserve(lines.size());
    for (const QString &line : lines) {
        if (IsPlayable(line))
            kept.append(line);
    }
    if (leftOut)
        *leftOut = int(lines.size() - kept.size());
    return kept;
}
