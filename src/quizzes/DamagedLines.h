#pragma once

// The one message an editor shows when it opens a quiz or math quiz with lines that are not
// whole questions: which lines, in plain words, once for the whole file.

#include <QList>
#include <QString>

class DamagedLines
{
public:
    // "line 2", "lines 2 and 5", "lines 2, 3 and 5"; past twenty numbers the rest are
    // counted ("lines 1, 2, … 20 and 10 more").
    static QString lineWords(const QList<int> &lines);

    // In the <kind> "<name>", line 2 is not a whole question (<rule>). It is kept as it
    // stands; <advice>. The plural form for several lines. kind is "quiz" or "math quiz";
    // rule says what a whole question needs; adviceOne and adviceMany how to mend one line
    // or several.
    static QString message(const QString &kind, const QString &name, const QList<int> &lines,
                           const QString &rule, const QString &adviceOne,
                           const QString &adviceMany);
};
