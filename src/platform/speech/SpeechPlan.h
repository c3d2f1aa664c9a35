#pragma once

// How a speech is cut into pieces for the synthesiser and how the balloon's words are tied
// to the sound. A speech is synthesised a sentence at a time, so the first words can be
// heard while the rest is still being made; a pause is a silent piece of its own.

#include "SpeechText.h"

#include <QList>
#include <QString>

// One word the balloon shows, tied to the part of the spoken text that says it.
struct BalloonWord
{
    QString text;
    qsizetype from = 0; // range in the chunk's spoken text
    qsizetype to = 0;
    bool mapped = false;    // shown in place of other spoken words (\Map\)
    double fraction = 0.0;  // mapped: how far through the spoken range it appears
    qsizetype shownEnd = 0; // where the word ends in the whole shown text
};

struct SpeechChunk
{
    QString spoken;  // for the synthesiser (only characters it can say), empty for a pause
    int pauseMs = 0; // a pause: silence of this length
    QList<BalloonWord> words;
    QList<qsizetype> emphasis; // positions in spoken where an emphasised word begins
};

// A word as the synthesiser said it: its text and where it starts and ends, in seconds.
struct SpokenToken
{
    QString text;
    double start = 0.0;
    double end = 0.0;
};

struct ChunkTiming
{
    QList<double> wordTimes; // when each balloon word appears, seconds from the chunk's start
    QList<QPair<double, double>> emphasis; // stretches of sound said with emphasis
};

class SpeechPlan
{
public:
    static QList<SpeechChunk> chunks(const QList<SpeechItem> &items);
    static QList<SpeechChunk> chunks(const QString &text)
    {
        return chunks(SpeechText::parse(text));
    }

    // The characters the synthesiser is given, one for one (accents dropped, anything it
    // cannot say made a blank), so positions in both texts agree.
    static QString speakable(const QString &text);

    // Ties the balloon words to the synthesiser's tokens; duration is the chunk's length.
    static ChunkTiming align(const SpeechChunk &chunk, const QList<SpokenToken> &tokens,
                             double duration);
};
