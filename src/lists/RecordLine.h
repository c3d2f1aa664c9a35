#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>

// One stored line of a list file, as fields and separators. Each kind of list keeps a record
// as its fields in order, a separator after each but (for some kinds) the last:
//   spelling "_" pronunciation "_" sentence
//   question "_" answer "@" words
//   question "_" answer1 "_" answer2 "_" answer3 "_" answer4 "_" correct "_"
// Every reader and writer of those files cuts and joins its lines here, so that a line read
// and written back keeps its bytes, a damaged one included.
class RecordLine
{
public:
    // Each entry as its stored line (build gives it), in order.
    template <typename Entry>
    static QStringList lines(const QList<Entry> &entries, QString (*build)(const Entry &))
    {
        QStringList out;
        out.reserve(entries.size());
        for (const Entry &e : entries)
            out.append(build(e));
        return out;
    }

    // True when one of the fields holds one of the separators: stored, it would cut the line
    // somewhere else.
    static bool holdsSeparator(const QStringList &fields, QStringView seps);

    // The fields in order, field i followed by seps[i] when there is one. Nothing is checked.
    static QString join(const QStringList &fields, QStringView seps);

    // Cuts a line at its separators: the first seps[0], then the first seps[1] after that, and
    // so on, up to one separator a field. Field i is the text before cut i. When the cuts run
    // out before the fields do, the next field is the rest of the line (further separators
    // included) and any after it are empty; when every field ends at a cut, what follows the
    // last cut is not kept. Nothing is trimmed. Returns how many separators were found.
    static qsizetype split(const QString &line, QStringView seps, std::span<QString *const> fields);
};
