#pragma once

// The lines the game exchanges with its helper programs (the browser, the clip player): one
// message a line, words separated by one blank, the last word of a message holding the rest
// of its line.

#include <QByteArray>
#include <QByteArrayList>

namespace HelperLines {

// A line from its words (a line end in the last one becomes a blank).
inline QByteArray line(const QByteArrayList &words)
{
    QByteArray out = words.join(' ');
    out.replace('\n', ' ');
    out.replace('\r', ' ');
    out.append('\n');
    return out;
}

// A received line (without its line end) split into its first `count` words, the last of
// them holding the rest of the line.
inline QByteArrayList words(const QByteArray &received, int count)
{
    QByteArrayList out;
    qsizetype from = 0;
    while (from <= received.size() && out.size() < count - 1) {
        const qsizetype blank = received.indexOf(' ', from);
        if (blank < 0)
            break;
        out.append(received.mid(from, blank - from));
        from = blank + 1;
    }
    out.append(received.mid(from));
    return out;
}

} // namespace HelperLines
