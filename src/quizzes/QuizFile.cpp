#include "QuizFile.h"

#include "lists/ListFile.h"

namespace {

const QChar kSep = u'_';

QStringList fields(const QuizFile::Entry &e)
{
    return {e.question, e.answer1, e.answer2, e.answer3, e.answer4, e.correct};
}

QStringList records(const QList<QuizFile::Entry> &entries)
{
    QStringList out;
    out.reserve(entries.size());
    for (const QuizFile::Entry &e : entries)
        out.append(QuizFile::buildRecord(e));
    return out;
}

void checkAllNew(const QString &path, const QList<QuizFile::Entry> &entries)
{
    for (const QuizFile::Entry &e : entries) {
        const QString why = QuizFile::checkNew(e);
        if (!why.isEmpty())
            ListFile::refuse(path, why);
    }
}

} // namespace

QString QuizFile::buildRecord(const Entry &entry)
{
    QString out;
    for (const QString &f : fields(entry)) {
        out += f;
        out += kSep;
    }
    return out;
}

bool QuizFile::splitRecord(const QString &line, Entry &entry)
{
    entry = Entry();
    QString *const parts[] = {&entry.question, &entry.answer1, &entry.answer2,
                              &entry.answer3,  &entry.answer4, &entry.correct};
    qsizetype start = 0;
    for (int i = 0; i < 5; ++i) {
        const qsizetype p = line.indexOf(kSep, start);
        if (p < 0)
            return false;
        *parts[i] = line.mid(start, p - start);
        start = p + 1;
    }
    const qsizetype end = line.indexOf(kSep, start);
    entry.correct = end < 0 ? line.mid(start) : line.mid(start, end - start);
    return true;
}

QString QuizFile::checkNew(const Entry &entry)
{
    static const char *const names[] = {"the question", "answer 1", "answer 2",
                                        "answer 3",     "answer 4", "the correct number"};
    const QStringList f = fields(entry);
    for (int i = 0; i < f.size(); ++i) {
        const QString name = QString::fromLatin1(names[i]);
        if (f.at(i).isEmpty())
            return name + QStringLiteral(" is empty");
        if (f.at(i).contains(kSep))
            return name + QStringLiteral(" holds \"_\"");
        if (f.at(i).contains(u'\r') || f.at(i).contains(u'\n'))
            return name + QStringLiteral(" holds a line break");
    }
    static const QStringList numbers = {QStringLiteral("1"), QStringLiteral("2"),
                                        QStringLiteral("3"), QStringLiteral("4")};
    if (!numbers.contains(entry.correct))
        return QStringLiteral("the correct number must be 1, 2, 3 or 4");
    return {};
}

void QuizFile::save(const QString &path, const QList<Entry> &entries)
{
    checkAllNew(path, entries);
    ListFile::writeRecords(path, records(entries));
}

void QuizFile::append(const QString &path, const Entry &entry)
{
    checkAllNew(path, {entry});
    ListFile::appendRecord(path, buildRecord(entry));
}

void QuizFile::rewrite(const QString &path, const QList<Entry> &entries)
{
    for (const Entry &e : entries) {
        for (const QString &f : fields(e)) {
            if (f.contains(kSep))
                ListFile::refuse(path, QStringLiteral("a question or answer holds \"_\""));
        }
    }
    ListFile::writeRecords(path, records(entries));
}

QList<QuizFile::Entry> QuizFile::readForEdit(const QString &path, QStringList *problems)
{
    const QStringList lines = ListFile::readLines(path);
    QList<Entry> out;
    out.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        Entry e;
        if (splitRecord(lines.at(i), e)) {
            out.append(e);
            continue;
        }
        const bool any = lines.at(i).contains(kSep);
        if (any)
            out.append(e);
        if (problems) {
            problems->append(
                any ? QStringLiteral("Line %1 of the quiz \"%2\" has fewer than six fields.")
                          .arg(i + 1)
                          .arg(path)
                    : QStringLiteral("Line %1 of the quiz \"%2\" is not a question and was "
                                     "left out.")
                          .arg(i + 1)
                          .arg(path));
        }
    }
    return out;
}

QStringList QuizFile::readForPlay(const QString &path)
{
    return ListFile::readLines(path);
}
