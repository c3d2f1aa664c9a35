/*
 * Cuts a stored list line into fields at a given run of separators, joins fields back with them,
 * and checks whether any field holds one.
 */
#include "RecordLine.h"

QString RecordLine::join(const QStringList &fields, QStringView seps)
{
    QString out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        out += fields.at(i);
        // With one separator fewer than fields the last field ends the line: fields a, b, c with
        // seps "_@" give "a_b@c".
        if (i < seps.size())
            out += seps.at(i);
    }
    return out;
}

bool RecordLine::holdsSeparator(const QStringList &fields, QStringView seps)
{
    for (const QString &field : fields) {
        for (const QChar sep : seps) {
            if (field.contains(sep))
                return true;
        }
    }
    return false;
}

qsizetype RecordLine::split(const QString &line, QStringView seps, std::span<QString *const> fields)
{
    // The line may be one of the fields it is cut into: its text is held until the end.
    const QString text = line;
    const qsizetype count = qsizetype(fields.size());
    // Only as many cuts as both separators and fields allow.
    const qsizetype most = qMin(seps.size(), count);
    qsizetype found = 0;
    qsizetype start = 0;
    while (found < most) {
        const qsizetype cut = text.indexOf(seps.at(found), start);
        if (cut < 0)
            break;
        *fields[found] = text.mid(start, cut - start);
        start = cut + 1;
        ++found;
    }
    // Example: "a_b_c_d" with seps "__" into three fields gives a, b, then the rest "c_d", and
    // returns 2.
    qsizetype next = found;
    if (next < count)
        *fields[next++] = text.mid(start);
    for (; next < count; ++next)
        fields[next]->clear();
    return found;
}
