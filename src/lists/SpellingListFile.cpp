#include "SpellingListFile.h"

#include "ListFile.h"

namespace {

const QChar kSep = u'_';

QStringList records(const QList<SpellingListFile::Entry> &entries)
{
    QStringList out;
    out.reserve(entries.size());
    for (const SpellingListFile::Entry &e : entries)
        out.append(SpellingListFile::buildRecord(e));
    return out;
}

// Words typed by the author: no field may hold the separator.
void checkNew(const QString &path, const QList<SpellingListFile::Entry> &entries)
{
    for (const SpellingListFile::Entry &e : entries) {
        if (e.spelling.contains(kSep) || e.pronunciation.contains(kSep) ||
            e.sentence.contains(kSep))
            ListFile::refuse(path, QStringLiteral("a word, pronunciation or sentence holds \"_\""));
    }
}

} // namespace

QString SpellingListFile::buildRecord(const Entry &entry)
{
    return entry.spelling + kSep + entry.pronunciation + kSep + entry.sentence;
}

SpellingListFile::Entry SpellingListFile::splitRecord(const QString &line)
{
    Entry e;
    const qsizetype p = line.indexOf(kSep);
    if (p < 0) {
        e.spelling = line;
        return e;
    }
    e.spelling = line.left(p);
    const qsizetype q = line.indexOf(kSep, p + 1);
    if (q < 0) {
        e.pronunciation = line.mid(p + 1);
        return e;
    }
    e.pronunciation = line.mid(p + 1, q - p - 1);
    e.sentence = line.mid(q + 1);
    return e;
}

void SpellingListFile::save(const QString &path, const QList<Entry> &entries)
{
    checkNew(path, entries);
    ListFile::writeRecords(path, records(entries));
}

void SpellingListFile::append(const QString &path, const Entry &entry)
{
    checkNew(path, {entry});
    ListFile::appendRecord(path, buildRecord(entry));
}

void SpellingListFile::rewrite(const QString &path, const QList<Entry> &entries)
{
    const QStringList lines = records(entries);
    for (qsizetype i = 0; i < entries.size(); ++i) {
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
