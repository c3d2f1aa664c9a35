/*
 * Turns typed math questions into three-field records and reads them back, checking each record
 * before ListFile writes it. makeEntry works out the answer and words once from the typed
 * question; buildRecord and splitRecord are inverses over the separators "_" then "@". save and
 * append refuse any separator in a new field. rewrite instead checks that each line reads back as
 * its own entry, because words read from a file may hold further separators. readForEdit keeps one
 * entry per file line even when a line is incomplete.
 */
#include "MathQuizFile.h"

#include "core/Evaluator.h"
#include "core/QuestionWords.h"
#include "lists/ListFile.h"
#include "lists/RecordLine.h"
#include "platform/files/PathResolver.h"

namespace {

const QStringView kMathSeps = u"_@";

// Each entry with "_" or "@" in any of its three fields is handed to ListFile::refuse before
// anything is written.
void checkNew(const QString &path, const QList<MathQuizFile::Entry> &entries)
{
    for (const MathQuizFile::Entry &e : entries) {
        if (RecordLine::holdsSeparator({e.question, e.answer, e.words}, kMathSeps))
            ListFile::refuse(path, QStringLiteral("a question, answer or words hold "
                                                  "\"_\" or \"@\""));
    }
}

} // namespace

std::optional<MathQuizFile::Entry> MathQuizFile::makeEntry(const QString &typed, QString *evalError)
{
    // EvaluateQuestion takes its argument by reference, so it gets a copy and whatever it does to
    // it cannot reach QuestionToWords below.
    QString copy = typed;
    const QString answer = EvaluateQuestion(copy);
    if (IsEvalError(answer)) {
        if (evalError)
            *evalError = answer;
        return std::nullopt;
    }
    Entry e;
    e.answer = answer;
    e.words = QuestionToWords(typed);
    // RemoveSpaces also works on its own copy, so typed stays as entered.
    QString forRemoval = typed;
    e.question = RemoveSpaces(forRemoval);
    return e;
}

QString MathQuizFile::buildRecord(const Entry &entry)
{
    return RecordLine::join({entry.question, entry.answer, entry.words}, kMathSeps);
}

bool MathQuizFile::splitRecord(const QString &line, Entry &entry)
{
    QString *const fields[] = {&entry.question, &entry.answer, &entry.words};
    // True only when both separators were found: "3+4_7@three plus four" gives question "3+4",
    // answer "7" and words "three plus four".
    return RecordLine::split(line, kMathSeps, fields) == kMathSeps.size();
}

void MathQuizFile::save(const QString &path, const QList<Entry> &entries)
{
    checkNew(path, entries);
    ListFile::writeRecords(path, RecordLine::lines(entries, &buildRecord));
}

void MathQuizFile::append(const QString &path, const Entry &entry)
{
    checkNew(path, {entry});
    ListFile::appendRecord(path, buildRecord(entry));
}

void MathQuizFile::rewrite(const QString &path, const QList<Entry> &entries)
{
    // A round-trip test replaces checkNew here, since words read from a file may hold "_" or "@".
    // Question "a_b" with answer "1" makes "a_b_1@..."; that splits to question "a" and answer
    // "b_1", differs, and is refused.
    const QStringList lines = RecordLine::lines(entries, &buildRecord);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        Entry back;
        // The split's result is ignored: a line missing a separator leaves an entry that differs
        // from the original and is refused by the comparison.
        splitRecord(lines.at(i), back);
        if (back != entries.at(i))
            ListFile::refuse(path, QStringLiteral("a question holds \"_\" or an answer \"@\""));
    }
    ListFile::writeRecords(path, lines);
}

QList<MathQuizFile::Entry> MathQuizFile::readForEdit(const QString &path, QStringList *problems)
{
    const QStringList lines = ListFile::readLines(path);
    QList<Entry> out;
    out.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        Entry e;
        if (!splitRecord(lines.at(i), e) && problems) {
            problems->append(QStringLiteral("Line %1 of the math quiz \"%2\" is not a whole "
                                            "question (it needs \"_\" and then \"@\").")
                                 .arg(i + 1)
                                 .arg(PathResolver::resolve(path)));
        }
        // Incomplete lines are still appended, so entry i stays line i + 1 and a rewrite keeps
        // every line.
        out.append(e);
    }
    return out;
}

QStringList MathQuizFile::readForPlay(const QString &path)
{
    return ListFile::readLines(path);
}
