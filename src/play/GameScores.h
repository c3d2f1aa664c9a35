#pragma once

// The rules of the game's rewards and its end, with no screen attached: how the players are
// ranked and their percentages rounded, the scoreboard's text and size, which praise phrase
// follows which, when Peedy reads out the scores, what the characters say at the end of a
// list and before the fireworks. Each kind of round (spelling, quiz, arithmetic) has its own
// column of differences, kept here as data.

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

using PlayersTable = QVector<std::array<QString, 4>>;

enum class RoundKind { Spelling, Quiz, Math };

// What differs between the kinds in the reward, the end of a list and the fireworks.
struct RewardColumn
{
    RoundKind kind;
    // Congratulation set 1: all three play "Congratulate" (else the set's own table row).
    bool setOneAllCongratulate;
    // A right answer scores even while a review round runs.
    bool scoresInReview;
    // A praise phrase that repeats the last one: true moves only 18 down (to 17) and every
    // other phrase up; false moves 1 to 5 up and 6 to 18 down.
    bool repeatMovesUpButEighteen;
    // The score report looks at the current player's score (else the first player's).
    bool reportOnCurrentPlayer;
    QString reportOpening;
    // The end-of-list speeches of the spelling column (else those of quiz and arithmetic).
    bool spellingEnds;
    // Before the end speeches: the asker plays "Pleased" / the scoreboard is shown again.
    bool endPleased;
    bool endShowsScoreboard;
    // After the fireworks the blackboard comes back instead of the scoreboard.
    bool boardAfterFireworks;

    static const RewardColumn &of(RoundKind kind);
};

// One thing a character does in a scripted run (the end of a list, a fireworks introduction).
struct ScriptStep
{
    enum Who { Asker, Merlin, Genie, Peedy };
    enum Action { Speak, Play, MoveTo, AnnounceFinalScores };
    Who who = Asker;
    Action action = Speak;
    QString text; // what is spoken or played
    int x = 0, y = 0;
    bool wait = false; // the run waits for this request before going on

    // "Asker:Speak:text", "Merlin:Play:Lookleft", "Peedy:MoveTo:170,-30", "AnnounceFinalScores"
    QString line() const;
};
using Script = QVector<ScriptStep>;

class GameScores
{
public:
    // Rounds half to the even neighbour, as the game has always rounded percentages.
    static int roundHalfEven(double value);
    // One player: 0 for no right answers, else score x 100 / asked.
    static int onePlayerPercent(qint64 score, qint64 asked);
    // Several players: 0 when nothing was asked, else score / asked x 100.
    static int playerPercent(qint64 score, qint64 asked);

    struct Rank
    {
        int row = 0;     // row of the players table
        int percent = 0; // that player's percentage
        bool operator==(const Rank &o) const { return row == o.row && percent == o.percent; }
    };
    // The players best first; equal percentages keep their order in the table.
    static QVector<Rank> ranking(const PlayersTable &players);
    // The scoreboard's points: 24 for one to three players, 20 for four, 16 for five.
    static int scoreboardPoints(int players);
    // The scoreboard's text, one line per player ending in a line feed; names as typed.
    static QString scoreboardText(const PlayersTable &players, const QVector<Rank> &ranking);

    // The praise phrase (1 to 18) after drawing `drawn` when `last` was spoken before.
    static int praiseAfter(int drawn, int last, const RewardColumn &column);
    // Whether Peedy reads out the scores after a right answer.
    static bool scoreReportDue(const RewardColumn &column, bool reviewing, qint64 firstScore,
                               qint64 currentScore, int askedCount, int totalQuestions, int praise);

    // The congratulation plays of set k (1 to 4): (character index, animation) in call order.
    struct Congratulation
    {
        int character;
        QString animation;
    };
    static QVector<Congratulation> congratulation(int set, const RewardColumn &column);

    // The end-of-list run of variant v (1 to 6).
    static Script endOfList(const RewardColumn &column, int variant, bool severalPlayers);
    // The fireworks introduction of variant v. width800: the screen is 800 pixels wide;
    // charY: the characters' stand line; scoreTopLessHeight: the scoreboard's top less its
    // height (pixels).
    static Script fireworksIntroduction(int variant, bool width800, int charY,
                                        int scoreTopLessHeight);
    // Peedy's line after the fireworks, by end variant.
    static QString fireworksClosing(int variant);

    // The sentence that reads one player's score. verb: "your score is" or "you scored".
    static QString scoreSentence(const QString &spokenName, const QString &verb,
                                 const QString &score, const QString &asked);
};
