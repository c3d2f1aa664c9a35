#include "SpeechPlan.h"

#include <QRegularExpression>

#include <limits>

namespace {

// The first piece of a speech is its first phrase, made on its own so that the character
// starts talking (and the balloon opens) as soon as those few words are ready; the rest is
// made while it talks. The phrase ends at a comma once it has this many words ...
constexpr int FirstChunkClauseWords = 3;
// ... or, in a sentence with no early comma, after this many words, when enough of the
// sentence follows that the cut does not leave a word or two on their own.
constexpr int FirstPhraseWords = 4;
constexpr int FirstPhraseMinRest = 3;

bool isSentenceEnd(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?');
}

bool isClauseEnd(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char(':');
}

int countWords(const QString &text)
{
    return int(text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size());
}

// Words of text from pos to the end of its sentence; a sentence that runs on past the end of
// text (into a tag and the text after it) counts as long.
int wordsLeftInSentence(const QString &text, qsizetype pos)
{
    int words = 0;
    bool inWord = false;
    for (qsizetype i = pos; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            inWord = false;
            continue;
        }
        if (!inWord)
            ++words;
        inWord = true;
        const bool atEnd = i + 1 >= text.size() || text.at(i + 1).isSpace();
        if (atEnd && isSentenceEnd(c))
            return words;
    }
    return std::numeric_limits<int>::max() / 2;
}

bool hasSpeakable(const QString &text)
{
    for (QChar c : text)
        if (c.isLetterOrNumber())
            return true;
    return false;
}

class Builder
{
public:
    QList<SpeechChunk> out;

    void addPlain(const QString &spoken, const QString &shown)
    {
        // spoken and shown are the same length: they differ only where a backslash is
        // shown and not said.
        qsizetype start = 0;
        for (qsizetype i = 0; i < spoken.size(); ++i) {
            const QChar c = spoken.at(i);
            const bool atEnd = i + 1 >= spoken.size() || spoken.at(i + 1).isSpace();
            bool cut = false;
            if (atEnd && isSentenceEnd(c))
                cut = true;
            else if (atEnd && isClauseEnd(c) && isFirst() &&
                     countWords(m_current.spoken + spoken.mid(start, i + 1 - start)) >=
                         FirstChunkClauseWords)
                cut = true;
            // A word's end inside the text (never its last character: the word may go on
            // after a tag).
            else if (i + 1 < spoken.size() && spoken.at(i + 1).isSpace() && !c.isSpace() &&
                     isFirst() &&
                     countWords(m_current.spoken + spoken.mid(start, i + 1 - start)) >=
                         FirstPhraseWords &&
                     wordsLeftInSentence(spoken, i + 1) >= FirstPhraseMinRest)
                cut = true;
            if (cut) {
                appendPlainPart(spoken.mid(start, i + 1 - start), shown.mid(start, i + 1 - start));
                finish();
                start = i + 1;
            }
        }
        appendPlainPart(spoken.mid(start), shown.mid(start));
    }

    void addMapped(const QString &spoken, const QString &shown)
    {
        const QString said = SpeechPlan::speakable(spoken);
        const qsizetype from = m_current.spoken.size() + 1;
        m_current.spoken += QLatin1Char(' ') + said + QLatin1Char(' ');
        const qsizetype to = from + said.size();
        const QStringList words =
            shown.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        static const QRegularExpression word(QStringLiteral("\\S+"));
        auto it = word.globalMatch(shown);
        int i = 0;
        while (it.hasNext()) {
            const auto m = it.next();
            BalloonWord w;
            w.text = m.captured();
            w.from = from;
            w.to = to;
            w.mapped = true;
            w.fraction = words.size() > 1 ? double(i) / words.size() : 0.0;
            w.shownEnd = m_shownPos + m.capturedEnd();
            m_current.words.append(w);
            ++i;
        }
        m_shownPos += shown.size();
    }

    void addEmphasis()
    {
        // The emphasis falls on the next word said, wherever it begins.
        m_current.emphasis.append(m_current.spoken.size());
    }

    void addPause(int ms)
    {
        finish();
        SpeechChunk pause;
        pause.pauseMs = ms;
        out.append(pause);
    }

    void finish()
    {
        if (!m_current.words.isEmpty() || hasSpeakable(m_current.spoken))
            out.append(m_current);
        m_current = SpeechChunk();
    }

private:
    bool isFirst() const
    {
        for (const SpeechChunk &c : out)
            if (c.pauseMs == 0)
                return false;
        return true;
    }

    void appendPlainPart(const QString &spoken, const QString &shown)
    {
        if (spoken.isEmpty())
            return;
        const qsizetype base = m_current.spoken.size();
        m_current.spoken += SpeechPlan::speakable(spoken);
        static const QRegularExpression word(QStringLiteral("\\S+"));
        auto it = word.globalMatch(shown);
        while (it.hasNext()) {
            const auto m = it.next();
            BalloonWord w;
            w.text = m.captured();
            w.from = base + m.capturedStart();
            w.to = base + m.capturedEnd();
            w.shownEnd = m_shownPos + m.capturedEnd();
            m_current.words.append(w);
        }
        m_shownPos += shown.size();
    }

    SpeechChunk m_current;
    qsizetype m_shownPos = 0;
};

} // namespace

QString SpeechPlan::speakable(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() < 128) {
            out += (c.isPrint() ? c : QLatin1Char(' '));
            continue;
        }
        // é -> e, ü -> u ...; anything else the voice cannot say becomes a blank.
        const QString base = QString(c).normalized(QString::NormalizationForm_KD);
        const QChar first = base.isEmpty() ? QChar() : base.at(0);
        if (first.unicode() > 32 && first.unicode() < 127)
            out += first;
        else if (c == QChar(0x2019) || c == QChar(0x2018))
            out += QLatin1Char('\'');
        else
            out += QLatin1Char(' ');
    }
    // A backslash means nothing to us here; keep the voice from reading it out.
    out.replace(QLatin1Char('\\'), QLatin1Char(' '));
    return out;
}

QList<SpeechChunk> SpeechPlan::chunks(const QList<SpeechItem> &items)
{
    Builder b;
    for (const SpeechItem &item : items) {
        switch (item.kind) {
        case SpeechItem::Text:
            if (item.mapped)
                b.addMapped(item.spoken, item.shown);
            else
                b.addPlain(item.spoken, item.shown);
            break;
        case SpeechItem::Emphasis:
            b.addEmphasis();
            break;
        case SpeechItem::Pause:
            b.addPause(item.pauseMs);
            break;
        }
    }
    b.finish();
    return b.out;
}

ChunkTiming SpeechPlan::align(const SpeechChunk &chunk, const QList<SpokenToken> &tokens,
                              double duration)
{
    // Where each token sits in the spoken text: searched in order, so a word said twice is
    // tied to its own place.
    QList<qsizetype> offsets;
    qsizetype cursor = 0;
    for (const SpokenToken &t : tokens) {
        qsizetype at =
            t.text.isEmpty() ? -1 : chunk.spoken.indexOf(t.text, cursor, Qt::CaseInsensitive);
        if (at < 0)
            at = cursor;
        else
            cursor = at + t.text.size();
        offsets.append(at);
    }
    const double lastEnd = tokens.isEmpty() ? 0.0 : tokens.last().end;
    auto firstFrom = [&](qsizetype from) -> int {
        for (int i = 0; i < offsets.size(); ++i)
            if (offsets.at(i) >= from)
                return i;
        return -1;
    };

    ChunkTiming timing;
    double previous = 0.0;
    for (const BalloonWord &w : chunk.words) {
        double t = lastEnd;
        int first = -1, last = -1;
        for (int i = 0; i < offsets.size(); ++i)
            if (offsets.at(i) >= w.from && offsets.at(i) < qMax(w.to, w.from + 1)) {
                if (first < 0)
                    first = i;
                last = i;
            }
        if (first >= 0) {
            t = tokens.at(first).start;
            if (w.mapped)
                t += w.fraction * (tokens.at(last).end - tokens.at(first).start);
        } else {
            const int next = firstFrom(w.from);
            if (next >= 0)
                t = tokens.at(next).start;
        }
        t = qBound(previous, t, qMax(previous, duration));
        timing.wordTimes.append(t);
        previous = t;
    }
    for (qsizetype pos : chunk.emphasis) {
        const int i = firstFrom(pos);
        if (i >= 0)
            timing.emphasis.append({tokens.at(i).start, tokens.at(i).end});
    }
    return timing;
}
