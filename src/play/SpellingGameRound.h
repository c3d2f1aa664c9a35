#pragma once

// The spelling round on the game screen: a character reads a word out while its balloon
// shows "*****", the player types the word and presses GO.
//
// One player tries a missed word again: the character says so and asks the word again, the
// automatic hint appears under the answer box, and the word is kept for a review round once
// the list is done; a review round asks the missed words in the order they were missed, and
// goes on until a round passes without a miss. With several players a miss ends the turn:
// the character spells the word out (the banner at the top shows it) and the next player
// gets the next word; there is no review round.
//
// Hint says the first letters of the word, one more at each press; Pass gives the word and
// moves on; Replay asks the word again. While Pass gives the word, GO, Pass, Hint and Replay
// are all disabled, as they are while GO works: a second Pass there would skip a question,
// and once the list is over nothing can be answered any more.
//
// The rules themselves (splitting a line, judging an answer, the hint, when a review round
// starts, the speeches) are SpellingRound's.

#include "GameRound.h"

#include <QString>
#include <QStringList>

class SpellingGameRound : public GameRound
{
public:
    explicit SpellingGameRound(GameScreen &screen);

    const RewardColumn &column() const override;
    QStringList readList(const QString &path) override;

    void resetGame() override;
    void startFirstQuestion() override;

    void go() override;
    QString answerNow() const override;
    void pass() override;
    void hint() override;
    void replay() override;

    // Asks the next word, starts a review round, or ends the list.
    void AskNextWord();
    // Shows the word in the banner and spells it out; returns once it has been spelled.
    void SayCorrectSpelling(const QString &word);

    // What tests look at.
    const QStringList &reviewWords() const { return strReviewWords; }
    const QStringList &reviewMissed() const { return strReviewMissed; }
    const QString &currentWord() const { return strCurWord; }
    const QString &currentLine() const { return m_line; }

private:
    QStringList strReviewWords = {QString()};
    QStringList strReviewMissed = {QString()};
    QString strCurWord;
    // The line being asked (from the list or the review words) and what is said for it.
    QString m_line;
    QString m_spoken;
};
