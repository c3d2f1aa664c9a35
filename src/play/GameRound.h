#pragma once

// One kind of round on the game screen: spelling, multiple choice or arithmetic.
//
// The game screen (GameScreen) does everything the kinds share: the entrance and greeting,
// reading the list, the players-versus-lines check, the turn rule (TurnRule), the rewards,
// the scoreboard, the end of the list, the final scores and the fireworks, Play Again, Menu,
// Exit Game and Help. What is asked and how an answer is judged belongs to the kind, which
// plugs in as a GameRound. The screen makes one round per opening, for Common::strGameKind,
// through GameRound::create(); a new kind adds one line there.
//
// What the screen calls, in the order a game runs:
//
//   readList(path)         activation, while Merlin says "Good luck!": the list's lines,
//                          unparsed (the kind's own readForPlay). A RuntimeError shows the
//                          standard error box and the game goes back to the players screen.
//   canUse(line)           each line read: false leaves it out. The screen then tells the
//                          player once, after "Good luck!", which lines were left out, and
//                          plays only the lines kept (a list with none is too short).
//   resetGame()            activation step 1 and Play Again: forget what the last game kept
//                          (review words ...).
//   layOut()               activation step 3: show or hide what the kind needs
//                          (the board, the answer list ...).
//   startFirstQuestion()   activation step 13: e.g. show txtAnswer, then askNext(). Not called
//                          when the game was stopped (the list too short).
//   go()                   GO (the button, Enter, or the characters' "go" command), after the
//                          screen has disabled GO, Hint, Pass and Replay and emptied lblHint.
//                          Not called while the characters still answer a try of the very
//                          answer GO would judge (see answering() below).
//   pass(), hint(), replay()   the buttons Pass, Hint and Replay.
//   column()               the kind's column of the reward rules (GameScores.h).
//
// Errors: startFirstQuestion() runs under the activation's trap (a RuntimeError shows the
// standard error box). go(), pass(), hint() and replay() run under the buttons' trap.
//
// What a round uses of the screen (GameScreen.h has the details):
//   - its controls, public members named as the game names them: txtAnswer, lblHint,
//     lblListName, txtScore, cmdGo, cmdPass, cmdHint, cmdReplay, fmeQuiz, lvwAnswer,
//     fraBoard, txtAnswerWhole, txtAnswerNumerator, txtAnswerDenom, Shape1..3, Timer1,
//     Picture1;
//   - screen.turns(): the TurnRule (lines, asked flags, intTotalQuestions, intAskedCount,
//     intCurPlayer, intCurChar, intCurItem); turns().nextTurn() draws the line and moves the
//     player and the character on; screen.countAsked() records the question as asked;
//   - screen.intHintLetters, screen.boolReviewing, screen.intCharY, the request slots
//     screen.objGameRequest .. objGameRequest4;
//   - screen.asker() (the asking character), screen.spokenName() (the current player's name
//     in lower case, safe to put into speech), screen.playerName(row) (as typed);
//   - screen.waitFor(request): false when the game has gone (the screen unloaded, the
//     program ending): return at once, touching nothing;
//   - screen.setAnswerButtons(enabled): GO, Pass, Hint and Replay together;
//   - screen.RewardRightAnswer(), screen.ShowScores(), screen.SpeakEndOfList().
//
// Outside text (words, answers, questions from the list) is shown as plain text, and goes
// into speech through Common::speechSafe() so that it cannot add speech tags.

#include "GameScores.h"
#include "platform/agent/Agent.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class GameScreen;

class GameRound
{
public:
    explicit GameRound(GameScreen &screen)
        : m_screen(screen)
    {
    }
    virtual ~GameRound() = default;
    GameRound(const GameRound &) = delete;
    GameRound &operator=(const GameRound &) = delete;

    // The kind's column of the reward rules.
    virtual const RewardColumn &column() const = 0;

    // The list's lines for the game. Throws RuntimeError when the list cannot be read.
    virtual QStringList readList(const QString &path) = 0;
    // Whether the game can ask this line. Lines it cannot are left out of the game.
    virtual bool canUse(const QString &line) const
    {
        Q_UNUSED(line);
        return true;
    }

    virtual void resetGame() {}
    virtual void layOut() {}
    virtual void startFirstQuestion() = 0;

    virtual void go() = 0;
    virtual void pass() {}
    virtual void hint() {}
    virtual void replay() {}

    GameScreen &screen() const { return m_screen; }

    // A try answered with the question left open (one player's miss, an answer that is not a
    // number): the characters' answer is queued and GO is enabled again at once. While that
    // answer is still being said, GO on the same answer does nothing: a held or hammered
    // Enter would otherwise queue the same answer again and again, each judged anew. Another
    // answer is a new try, judged at once.
    //
    // The answer GO would judge now, as one text; kinds that never leave a question open
    // after a try keep the empty text.
    virtual QString answerNow() const { return {}; }
    // The round notes the try it has just answered: what was judged and the last request
    // of the characters' answer (its end ends the answer).
    void answering(const QString &answer, const RequestPtr &lastRequest);
    // True while the noted answer is still being said and GO would judge the same answer.
    bool stillAnswering() const;
    // The next try (or a pass) leaves the noted one behind.
    void forgetAnswer();

    // The round for this game kind ("Spelling", "Quiz", "Math"), or null for a kind the game
    // cannot play.
    static std::unique_ptr<GameRound> create(const QString &gameKind, GameScreen &screen);
    // Tests: rounds of their own; an empty factory restores the game's.
    using Factory = std::function<std::unique_ptr<GameRound>(const QString &, GameScreen &)>;
    static void setFactory(Factory factory);

private:
    GameScreen &m_screen;
    QString m_answered;
    RequestPtr m_answer;
};
