#pragma once

// The text a character is asked to say, with its output tags read:
//   \Emp\                    the next word is said with emphasis
//   \Pau=N\                  a pause of N milliseconds (held to 50..600)
//   \Map="spoken"="shown"\   say one text while the balloon shows another
// Tag names are matched in any case. "\\" is a literal backslash. Nothing else is read as a
// tag: a backslash that begins no well-formed tag is plain text, so text from outside (list
// words, player names) can never switch the voice or the balloon to something else.

#include <QList>
#include <QString>

struct SpeechItem
{
    enum Kind { Text, Emphasis, Pause };
    Kind kind = Text;
    QString spoken;      // Text: what the voice says
    QString shown;       // Text: what the balloon shows
    bool mapped = false; // Text: came from \Map\, so spoken and shown may differ
    int pauseMs = 0;     // Pause

    bool operator==(const SpeechItem &o) const
    {
        return kind == o.kind && spoken == o.spoken && shown == o.shown && mapped == o.mapped &&
               pauseMs == o.pauseMs;
    }
};

class SpeechText
{
public:
    static constexpr int MinPauseMs = 50;
    static constexpr int MaxPauseMs = 600;

    // Splits text into its items; neighbouring plain text is joined into one item.
    static QList<SpeechItem> parse(const QString &text);
    // What the balloon shows for the whole text, blanks run together.
    static QString shownText(const QList<SpeechItem> &items);
    // What the voice says, pauses and emphasis left out.
    static QString spokenText(const QList<SpeechItem> &items);
};
