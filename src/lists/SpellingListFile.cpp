/*
 * Turns spelling-list entries into one-line records of three fields joined by a two-underscore
 * separator, and back again, reading and writing the lines through ListFile. save and append
 * refuse new entries whose fields hold the separator, rewrite refuses entries that do not survive
 * a join and split, and readForEdit splits each line while readForPlay returns the lines unsplit.
 */
#include "SpellingListFile.h"

#include "ListFile.h"
#include "RecordLine.h"

namespace {

const QStringView kSeps = u"__";

// Words typed by the author: no field may hold the separator.
void checkNew(const QString &path, const QList<SpellingListFile::Entry> &entries)
{
    for (const SpellingListFile::Entry &e : entries) {
        // Any field of any entry that holds the separator refuses the list through
        // ListFile::refuse.
        if (RecordLine::holdsSeparator({e.spelling, e.pronunciation, e.sentence}, kSeps))
            ListFile::refuse(path, QStringLiteral("a word, pronunciation or sentence holds \"_\""));
    }
}

} // namespace

QString SpellingListFile::buildRecord(const Entry &entry)
{
    return RecordLine::join({entry.spelling, entry.pronunciation, entry.sentence}, kSeps);
}

SpellingListFile::Entry SpellingListFile::splitRecord(const QString &line)
{
    Entry e;
    // Any field that split does not fill stays the empty string Entry starts with.
    QString *const fields[] = {&e.spelling, &e.pronunciation, &e.sentence};
    RecordLine::split(line, kSeps, fields);
    return e;
}

void SpellingListFile::save(const QString &path, const QList<Entry> &entries)
{
    checkNew(path, entries);
    ListFile::writeRecords(path, RecordLine::lines(entries, &buildRecord));
}

void SpellingListFile::append(const QString &path, const Entry &entry)
{
    checkNew(path, {entry});
    ListFile::appendRecord(path, buildRecord(entry));
}

void SpellingListFile::rewrite(const QString &path, const QList<Entry> &entries)
{
    const QStringList lines = RecordLine::lines(entries, &buildRecord);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Instead of checkNew, each record must split back into the entry it came from; a spelling
        // holding the separator would split into different fields and be refused.
        if (splitRecord(lines.at(i)) != entries.at(i))
            ListFile::refuse(path, QStringLiteral("a word or pronunciation holds \"_\""));
    }
    ListFile::writeRecords(path, lines);
}

QList<SpellingListFile::Entry> SpellingListFile::readForEdit(const QString &path)
{
    const QStringList lines = ListFile::readLines(path);
    QList<Entry> out;
    out.reserve(lines.size());
    for (const QString &line : lines)
        out.append(splitRecord(line));
    return out;
}

QStringList SpellingListFile::readForPlay(const QString &path)
{
    return ListFile::readLines(path);
}
