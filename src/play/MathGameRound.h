#pragma once

// The arithmetic round on the game screen: the character reads the question to the player
// whose turn it is, the expression goes up on the blackboard, and the player answers in one
// box (a number) or in numerator and denominator boxes, with a whole-number box for a mixed
// number. A right answer is rewarded; a fraction equal in value but not reduced is sent back
// ("nearly right"); a wrong one is tried again by a single player, while with several players
// the character says the answer and the turn moves on. Pass gives the question up and hears
// the answer; Replay repeats the question.
//
// Lines that do not split into expression, answer and words, or whose answer is in none of
// the forms the evaluator writes, are left out when the list is read (canUse).
//
// While Pass is giving the answer and the next question is being asked, GO, Pass and Replay
// are disabled, as they are after GO: a second Pass there would give the answer again and
// skip a question.

#include "GameRound.h"
#include "MathLine.h"

class MathGameRound : public GameRound
{
public:
    explicit MathGameRound(GameScreen &screen);

    const RewardColumn &column() const override;
    QStringList readList(const QString &path) override;
    bool canUse(const QString &line) const override;

    void resetGame() override;
    void layOut() override;
    void startFirstQuestion() override;

    void go() override;
    QString answerNow() const override;
    void pass() override;
    void replay() override;

    // Asks the next question, or ends the list. Returns once the question has been spoken.
    void AskNextMathProblem();

    // The question on the board.
    const MathLine &current() const { return m_line; }
    // The sentence that asked it: "<name>, What is <question in words>?".
    const QString &spokenQuestion() const { return strSpokenQuestion; }
    // The scoreboard goes this long after a question began, if the question is still being
    // spoken by then.
    static constexpr double kScoreboardSeconds = 3.0;

private:
    // Waits for the question being spoken; the scoreboard goes once the clock has passed the
    // question's start (to the whole second) by more than kScoreboardSeconds.
    bool waitForQuestion();
    // The character says the answer, the scores are updated (still hidden), and once the
    // character is done the board is cleared and the next question asked.
    void GiveAnswer();
    // The question stays open: GO, Pass and Replay are usable again.
    void reopen();

    MathLine m_line;
    QString strSpokenQuestion;
    bool boolClockStarted = false;
    double lngClockStart = 0;
};
