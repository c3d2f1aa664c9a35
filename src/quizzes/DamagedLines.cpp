/*
 * Builds the wording of the damaged-lines message from a list of line numbers. The singular or
 * plural phrases are chosen by whether exactly one line is given.
 */
#include "DamagedLines.h"

#include <QStringList>

namespace {
constexpr qsizetype kListedAtMost = 20;
}

QString DamagedLines::lineWords(const QList<int> &lines)
{
    if (lines.isEmpty())
        return QString();
    if (lines.size() == 1)
        return QStringLiteral("line ") + QString::number(lines.first());
    QStringList shown;
    for (qsizetype i = 0; i < lines.size() && i < kListedAtMost; ++i)
        shown.append(QString::number(lines.at(i)));
    QString text = QStringLiteral("lines ");
    // Past twenty lines there is no final "and" between numbers: 25 lines give the first 20
    // numbers, then " and 5 more".
    if (lines.size() > kListedAtMost)
        return text + shown.join(QStringLiteral(", ")) +
               QStringLiteral(" and %1 more").arg(lines.size() - kListedAtMost);
    const QString last = shown.takeLast();
    return text + shown.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString DamagedLines::message(const QString &kind, const QString &name, const QList<int> &lines,
                              const QString &rule, const QString &adviceOne,
                              const QString &adviceMany)
{
    // An empty list takes the plural forms, with an empty text for the lines.
    const bool one = lines.size() == 1;
    return QStringLiteral("In the %1 \"%2\", %3 %4 (%5). %6; %7.")
        .arg(kind, name, lineWords(lines),
             one ? QStringLiteral("is not a whole question")
                 : QStringLiteral("are not whole questions"),
             rule,
             one ? QStringLiteral("It is kept as it stands")
                 : QStringLiteral("They are kept as they stand"),
             one ? adviceOne : adviceMany);
}
