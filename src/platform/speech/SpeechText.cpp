#include "SpeechText.h"

namespace {

bool startsWithAt(const QString &text, qsizetype pos, QLatin1StringView what)
{
    // A pos at or past the end gives an empty view, which matches nothing.
    return QStringView(text).mid(pos).startsWith(what, Qt::CaseInsensitive);
}

void appendText(QList<SpeechItem> &items, const QString &spoken, const QString &shown)
{
    // Plain text, escaped backslashes included, is merged into one item, and spoken and shown stay
    // the same length there (a blank for each backslash). Mapped items are never merged, because
    // their spoken and shown texts must stay paired.
    if (!items.isEmpty() && items.last().kind == SpeechItem::Text && !items.last().mapped) {
        items.last().spoken += spoken;
        items.last().shown += shown;
        return;
    }
    SpeechItem item;
    item.spoken = spoken;
    item.shown = shown;
    items.append(item);
}

// \Pau=N\ at pos: the length of the tag and the pause, or 0 when it is not well formed.
qsizetype readPause(const QString &text, qsizetype pos, int &ms)
{
    static const QLatin1StringView head("\\pau=");
    if (!startsWithAt(text, pos, head))
        return 0;
    qsizetype i = pos + head.size();
    const qsizetype digitsStart = i;
    qint64 value = 0;
    // The check below 128 keeps out non-ASCII digits that isDigit accepts, so the subtraction of
    // '0' is valid.
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        // Digits past a million are skipped rather than added, so a long run cannot overflow
        // before the clamp below.
        if (value < 1000000)
            value = value * 10 + (text.at(i).unicode() - '0');
        ++i;
    }
    // "\Pau=\" or a tag without its closing backslash gives 0, and the backslash is then taken as
    // ordinary text.
    if (i == digitsStart || i >= text.size() || text.at(i) != QLatin1Char('\\'))
        return 0;
    ms = int(qBound(qint64(SpeechText::MinPauseMs), value, qint64(SpeechText::MaxPauseMs)));
    // Example: "\Pau=250\": five head characters and three digits put i at pos+8 on the backslash,
    // so the length is 9.
    return i + 1 - pos;
}

// \Map="spoken"="shown"\ at pos. The spoken text ends at the first "=" between quotes, so a
// stray quote inside it does no harm.
qsizetype readMap(const QString &text, qsizetype pos, QString &spoken, QString &shown)
{
    static const QLatin1StringView head("\\map=\"");
    if (!startsWithAt(text, pos, head))
        return 0;
    const qsizetype spokenStart = pos + head.size();
    const qsizetype middle = text.indexOf(QLatin1StringView("\"=\""), spokenStart);
    if (middle < 0)
        return 0;
    const qsizetype shownStart = middle + 3;
    const qsizetype end = text.indexOf(QLatin1StringView("\"\\"), shownStart);
    if (end < 0)
        return 0;
    spoken = text.mid(spokenStart, middle - spokenStart);
    shown = text.mid(shownStart, end - shownStart);
    return end + 2 - pos;
}

} // namespace

QList<SpeechItem> SpeechText::parse(const QString &text)
{
    QList<SpeechItem> items;
    qsizetype plainStart = 0;
    qsizetype i = 0;
    auto flushPlain = [&](qsizetype upTo) {
        if (upTo > plainStart) {
            const QString plain = text.mid(plainStart, upTo - plainStart);
            appendText(items, plain, plain);
        }
    };
    while (i < text.size()) {
        if (text.at(i) != QLatin1Char('\\')) {
            ++i;
            continue;
        }
        flushPlain(i);
        int ms = 0;
        QString spoken, shown;
        qsizetype len = 0;
        // Checked first, so a doubled backslash is never read as the start of a tag.
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\\')) {
            // An escaped backslash is shown but not said.
            appendText(items, QStringLiteral(" "), QStringLiteral("\\"));
            len = 2;
        } else if (startsWithAt(text, i, QLatin1StringView("\\emp\\"))) {
            SpeechItem item;
            item.kind = SpeechItem::Emphasis;
            items.append(item);
            len = 5;
        } else if ((len = readPause(text, i, ms)) > 0) {
            SpeechItem item;
            item.kind = SpeechItem::Pause;
            item.pauseMs = ms;
            items.append(item);
        } else if ((len = readMap(text, i, spoken, shown)) > 0) {
            SpeechItem item;
            item.spoken = spoken;
            item.shown = shown;
            item.mapped = true;
            items.append(item);
        } else {
            // No tag begins here: the backslash is an ordinary character of the text.
            appendText(items, QStringLiteral(" "), QStringLiteral("\\"));
            len = 1;
        }
        i += len;
        // Moves the start of plain text past the tag, so flushPlain never copies the tag itself.
        plainStart = i;
    }
    flushPlain(text.size());
    return items;
}

QString SpeechText::shownText(const QList<SpeechItem> &items)
{
    QString out;
    for (const SpeechItem &item : items)
        if (item.kind == SpeechItem::Text)
            out += item.shown;
    // simplified() trims the ends and collapses runs of whitespace, including the blanks that
    // stand in for backslashes.
    return out.simplified();
}

QString SpeechText::spokenText(const QList<SpeechItem> &items)
{
    QString out;
    for (const SpeechItem &item : items)
        if (item.kind == SpeechItem::Text)
            out += (item.mapped ? QStringLiteral(" ") + item.spoken + QStringLiteral(" ")
                                : item.spoken);
    return out.simplified();
}
