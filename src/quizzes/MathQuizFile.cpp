#include "MathQuizFile.h"

#include "core/EvalFunc.h"
#include "core/QuestionWords.h"
#include "lists/ListFile.h"

namespace {

const QChar kSep = u'_';
const QChar kAt = u'@';

QStringList records(const QList<MathQuizFile::Entry> &entries)
{
    QStringList out;
    out.reserve(entries.size());
    for (const MathQuizFile::Entry &e : entries)
        out.append(MathQuizFile::buildRecord(e));
    return out;
}

void checkNew(const QString &path, const QList<MathQuizFile::Entry> &entries)
{
    for (const MathQuizFile::Entry &e : entries) {
        for (const QString *f : {&e.question, &e.answer, &e.words}) {
            if (f->contains(kSep) || f->contains(kAt))
                ListFile::refuse(path, QStringLiteral("a question, answer or words hold "
                                                      "\"_\" or \"@\""));
        }
    }
}

} // namespace

std::optional<MathQuizFile::Entry> MathQuizFile::makeEntry(const QString &typed, QString *evalError)
{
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
    QString forRemoval = typed;
    e.question = RemoveSpaces(forRemoval);
    return e;
}

QString MathQuizFile::buildRecord(const Entry &entry)
{
    return entry.question + kSep + entry.answer + kAt + entry.words;
}

bool MathQuizFile::splitRecord(const QString &line, Entry &entry)
{
    entry = Entry();
    const qsizetype p = line.indexOf(kSep);
    if (p < 0) {
        entry.question = line;
        return false;
    }
    entry.question = line.left(p);
    const qsizetype q = line.indexOf(kAt, p + 1);
    if (q < 0) {
        entry.answer = line.mid(p + 1);
        return false;
    }
    entry.answer = line.mid(p + 1, q - p - 1);
    entry.words = line.mid(q + 1);
    return true;
}

void MathQuizFile::save(const QString &path, const QList<Entry> &entries)
{
    checkNew(path, entries);
    ListFile::writeRecords(path, records(entries));
}

void MathQuizFile::append(const QString &path, const Entry &entry)
{
    checkNew(path, {entry});
    ListFile::appendRecord(path, buildRecord(entry));
}

void MathQuizFile::rewrite(const QString &path, const QList<Entry> &entries)
{
    const QStringList lines = records(entries);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        Entry back;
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
                                 .arg(path));
        }
        out.append(e);
    }
    return out;
}

QStringList MathQuizFile::readForPlay(const QString &path)
{
    return ListFile::readLines(path);
}
