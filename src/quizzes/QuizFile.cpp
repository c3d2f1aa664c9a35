/*
 * Reads and writes quiz files as lines of six fields, each field followed by "_". buildRecord and
 * splitRecord turn an Entry into a line and back. checkNew decides whether a question typed by the
 * author may be stored, and save and append refuse anything it rejects. rewrite checks only for
 * separators, so rows the author did not change are written back as read. readForEdit keeps every
 * line that holds a "_" and reports each one that does not split whole. readForPlay hands the game
 * the raw lines.
 */
#include "QuizFile.h"

#include "lists/ListFile.h"
#include "lists/RecordLine.h"
#include "platform/files/PathResolver.h"

namespace {

const QChar kSep = u'_';
// Every field, the correct number included, is followed by "_".
const QStringView kQuizSeps = u"______";

// The field order here sets both the record layout and the order in which checkNew reports.
QStringList fields(const QuizFile::Entry &e)
{
    return {e.question, e.answer1, e.answer2, e.answer3, e.answer4, e.correct};
}

void checkAllNew(const QString &path, const QList<QuizFile::Entry> &entries)
{
    // Every entry with a reason is passed to ListFile::refuse with the file's path, before
    // anything is written.
    for (const QuizFile::Entry &e : entries) {
        const QString why = QuizFile::checkNew(e);
        if (!why.isEmpty())
            ListFile::refuse(path, why);
    }
}

} // namespace

QString QuizFile::buildRecord(const Entry &entry)
{
    return RecordLine::join(fields(entry), kQuizSeps);
}

bool QuizFile::splitRecord(const QString &line, Entry &entry)
{
    QString *const parts[] = {&entry.question, &entry.answer1, &entry.answer2,
                              &entry.answer3,  &entry.answer4, &entry.correct};
    // The correct number runs to its own "_" or, when that is missing, to the end of the line.
    const qsizetype found = RecordLine::split(line, kQuizSeps, parts);
    // Five or more counts as whole, so a line missing only the "_" after the correct number is
    // still whole.
    if (found >= 5)
        return true;
    // A line cut short keeps only the fields whose "_" was found.
    parts[found]->clear();
    return false;
}

QString QuizFile::checkNew(const Entry &entry)
{
    static const char *const names[] = {"the question", "answer 1", "answer 2",
                                        "answer 3",     "answer 4", "the correct number"};
    const QStringList f = fields(entry);
    // The first field that fails decides the message. An empty correct number gives "the correct
    // number is empty", while "5" passes this loop and fails the range test below.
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
    ListFile::writeRecords(path, RecordLine::lines(entries, &buildRecord));
}

void QuizFile::append(const QString &path, const Entry &entry)
{
    checkAllNew(path, {entry});
    ListFile::appendRecord(path, buildRecord(entry));
}

void QuizFile::rewrite(const QString &path, const QList<Entry> &entries)
{
    for (const Entry &e : entries) {
        // Only the separator test runs here, so a damaged entry that was left untouched, such as
        // one with an empty field, is still written.
        if (RecordLine::holdsSeparator(fields(e), kQuizSeps))
            ListFile::refuse(path, QStringLiteral("a question or answer holds \"_\""));
    }
    ListFile::writeRecords(path, RecordLine::lines(entries, &buildRecord));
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
        // A line without "_" gives no entry; a cut-short line is kept with the fields it had. Both
        // are reported.
        const bool any = lines.at(i).contains(kSep);
        if (any)
            out.append(e);
        if (problems) {
            problems->append(
                any ? QStringLiteral("Line %1 of the quiz \"%2\" has fewer than six fields.")
                          .arg(i + 1)
                          .arg(PathResolver::resolve(path))
                    : QStringLiteral("Line %1 of the quiz \"%2\" is not a question and was "
                                     "left out.")
                          .arg(i + 1)
                          .arg(PathResolver::resolve(path)));
        }
    }
    return out;
}

QStringList QuizFile::readForPlay(const QString &path)
{
    return ListFile::readLines(path);
}
