#pragma once

// The multiple-choice round on the game screen: the character whose turn it is reads a
// question to the player, four numbered answers appear in the answer list, the player
// clicks one and presses GO. A right answer is rewarded; a wrong one hears the right
// answer. Each question is answered once: there is no retry, hint or pass, and Replay
// repeats the question without the player's name.
//
// When the answers appear: while the question is spoken, once the clock is more than 4 s
// past the second the question began; otherwise when Timer1 fires, which the round starts
// with 6000 ms just before the first question of a game and with 100 ms after each GO,
// once the next question has been spoken. The wait on the question's speech asks the
// clock to wake it when the 4 s are up, so it sleeps until then.
//
// Lines without five "_" and a number 1 to 4 after the fifth are left out when the list
// is read (canUse): a question met in the middle of a game can always be answered and
// corrected.

#include "GameRound.h"
#include "QuizLine.h"

#include <QMetaObject>
#include <QPixmap>
#include <array>

class QuizGameRound : public GameRound
{
public:
    explicit QuizGameRound(GameScreen &screen);
    ~QuizGameRound() override;

    const RewardColumn &column() const override;
    QStringList readList(const QString &path) override;
    bool canUse(const QString &line) const override;

    void resetGame() override;
    void layOut() override;
    void startFirstQuestion() override;

    void go() override;
    void replay() override;

    // Asks the next question, or ends the list. Returns once the question has been spoken.
    void AskNextQuizQuestion();
    // Fills the question and the four answer rows from a line the game can use.
    void ParseQuizLine(const QString &line);
    // Timer1: the answers are shown, and the timer stops.
    void Timer1_Timer();

    // The question being asked.
    const QuizLine &current() const { return m_line; }
    // The sentence that asked it: "<name>, <question>".
    const QString &spokenQuestion() const { return strSpokenQuestion; }
    // The clock's second (rounded) at which the wait on the question began.
    double clockStart() const { return lngClockStart; }

    // The answers show once the clock is this far past the second the question began.
    static constexpr double kAnswersAfterSeconds = 4.0;
    // Timer1's intervals: before the first question of a game, and after each GO.
    static constexpr int kFirstQuestionMs = 6000;
    static constexpr int kAfterGoMs = 100;

    // The number pictures of the answer rows, "Answer1.png" to "Answer4.png" in the program
    // folder.
    static QString numberPictureName(int k);

private:
    bool waitForQuestion();
    // The question stays open: GO and Replay can be used again.
    void reopen();
    void sizeRows();

    QuizLine m_line;
    QString strSpokenQuestion;
    bool boolClockStarted = false;
    double lngClockStart = 0;
    std::array<QPixmap, 4> m_numbers;
    QMetaObject::Connection m_timerConnection;
};
