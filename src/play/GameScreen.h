#pragma once

// The game screen: Merlin, Genie and Peedy come in, greet the players and ask the questions
// of one list, one player after another, until the list is finished; then the final scores
// and, after a perfect score, the fireworks. What is asked and how answers are judged is
// the business of the kind of round (GameRound.h); the screen does what every kind shares
// and offers the rounds its controls and services.

#include "GameRound.h"
#include "GameScores.h"
#include "TurnRule.h"
#include "platform/agent/Agent.h"
#include "platform/ui/Form.h"

#include <QPointer>
#include <memory>

class Blackboard;
class GraphicalButton;
class MediaPlayer;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTextEdit;
class QTimer;

class GameScreen : public SingleForm<GameScreen>
{
    Q_OBJECT
public:
    GameScreen();
    ~GameScreen() override;

    // The designed size of the screen, in twips.
    static QSize designedSize() { return QSize(12840, 9600); }

    // Controls. Those on the background picture (Picture1) are placed in its coordinates.
    QLabel *lblListName;
    QLabel *Picture1;
    QFrame *Shape1;
    QFrame *Shape2;
    QFrame *Shape3;
    QTextEdit *txtScore;
    Blackboard *fraBoard; // the arithmetic blackboard
    QLineEdit *txtAnswer;
    QLineEdit *txtAnswerWhole;
    QLineEdit *txtAnswerNumerator;
    QLineEdit *txtAnswerDenom;
    QLabel *lblHint;
    QGroupBox *fmeQuiz;
    QListWidget *lvwAnswer;
    GraphicalButton *cmdGo;
    GraphicalButton *cmdPass;
    GraphicalButton *cmdHint;
    GraphicalButton *cmdReplay;
    GraphicalButton *cmdAgain;
    GraphicalButton *cmdNew;
    GraphicalButton *cmdExit;
    GraphicalButton *cmdHelp;
    MediaPlayer *MediaPlayer1;
    QTimer *Timer1; // the quiz round's: stopped until a round starts it
    // The screen's own Agent control, made on first use.
    Agent *Agent1();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &cancel) override;
    void Form_Terminate() override;

    // --- For the rounds (GameRound.h) ---
    GameRound *round() const { return m_round.get(); }
    TurnRule &turns() { return m_turns; }
    const TurnRule &turns() const { return m_turns; }
    // The current line counts as asked (its flag, the game's count, the player's count).
    void countAsked();
    // The character asking the current question.
    Character &asker() const;
    // A player's name as typed; the current player's in lower case, safe for speech.
    QString playerName(int row) const;
    QString spokenName() const;
    // Waits for the request (complete, failed or interrupted). False when the game has gone
    // (the screen unloaded, the program ending): the caller returns at once.
    bool waitFor(const RequestPtr &request);
    // GO, Pass, Hint and Replay.
    void setAnswerButtons(bool enabled);
    // The reward rules of the round being played.
    const RewardColumn &column() const;
    bool alive() const;

    int intCharY = 0;
    int intHintLetters = 0;
    bool boolReviewing = false;
    RequestPtr objGameRequest;
    RequestPtr objGameRequest2;
    RequestPtr objGameRequest3;
    RequestPtr objGameRequest4;

    // Rewards, scoreboard and the end of a list.
    void RewardRightAnswer();
    void ShowScores();
    void SpeakEndOfList();
    void AnnounceFinalScores();
    void ShowFireworks();
    // Stops everything the three characters are doing; the activation then asks nothing.
    void StopCharacters();

    // --- What tests look at ---
    bool gameAborted() const { return boolGameAborted; }
    int lastPraise() const { return intLastPraise; }
    int endVariant() const { return intEndVariant; }
    const QVector<GameScores::Rank> &ranking() const { return intRanking; }
    // The lines the kind left out of the last list read (1-based line numbers).
    const QList<int> &leftOutLines() const { return m_leftOut; }
    // The characters' command (a voice or menu command), as the Agent control delivers it.
    void Agent1_Command(const QString &name);
    // The stand places of Merlin, Genie and Peedy for this stand line and screen width.
    static QPoint standPlace(int character, int charY, int screenWidth);
    // The text of the message naming the lines a kind cannot use.
    static QString leftOutMessage(const QString &listName, const QList<int> &lines);

    // The arithmetic answer boxes at this screen size: the whole-number box on the left,
    // the numerator above the denominator on its right, none overlapping another, each at
    // least kMinAnswerBox pixels and wide enough for a two-digit number in its font.
    static constexpr QSize kMinAnswerBox{44, 30};
    void placeFractionBoxes();
    // The star map behind the game, drawn at the size of its picture box: the box holds that
    // one picture, not the file's as well as a scaled copy of it (six megabytes at 1024 x 768).
    void showSky();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void runActivation();
    bool trap(const std::function<void()> &body);
    void rebind();
    void connectCommands();
    bool greetingWait(const RequestPtr &request);
    void speechFailed();
    void tooShort();
    bool runScript(const Script &script);
    Character &who(ScriptStep::Who w) const;
    void setScoreboard(const QString &text, double points);
    void showClip();
    void stopClip();
    void readList();

    void cmdGo_Click();
    void cmdPass_Click();
    void cmdHint_Click();
    void cmdReplay_Click();
    void cmdAgain_Click();
    void cmdNew_Click();
    void cmdExit_Click();
    void cmdHelp_Click();
    void txtAnswer_Change();
    void onAgentCommand(const QString &characterId, const QString &name);

    std::unique_ptr<GameRound> m_round;
    TurnRule m_turns;
    QStringList m_lines;
    QList<int> m_leftOut;
    bool m_listUnreadable = false;
    bool boolGameAborted = false;
    int intLastPraise = 0;
    int intEndVariant = 0;
    QVector<GameScores::Rank> intRanking;
    QPointer<Agent> m_agent;
    bool m_activating = false;
    // This activation could not bind the characters again (their files are missing or
    // damaged, and the user chose to go on): the steps that need them are left out.
    bool m_noCharacters = false;
    bool m_clipReady = false;
    bool m_clipPlaying = false;
};
