/*
 * Holds the reward and end-of-list rules as plain functions over data. Three constant columns
 * record how spelling, quiz and arithmetic differ, and each function reads the column passed in
 * rather than any shared state. Percentages are rounded half to even, and the rows built by
 * ranking() are what scoreboardText() walks. The scripted runs come back as lists of ScriptStep
 * values for the caller to play, waiting where a step asks.
 */
#include "GameScores.h"

#include <cfenv>
#include <cmath>

namespace {

// Positional fields in declaration order, from kind to boardAfterFireworks; spelling alone sets
// spellingEnds and endPleased, and leaves every flag before the opening false.
const RewardColumn kSpelling{RoundKind::Spelling,
                             false,
                             false,
                             false,
                             false,
                             QStringLiteral("Going well! Let me just check your score."),
                             true,
                             true,
                             false,
                             false};
// Quiz alone congratulates with all three in set one and moves repeated praise up; it also scores
// during review.
const RewardColumn kQuiz{RoundKind::Quiz,
                         true,
                         true,
                         true,
                         false,
                         QStringLiteral("Going well! Let me just check your score"),
                         false,
                         false,
                         false,
                         false};
// Arithmetic reports on the current player, scores in review, reshows the scoreboard before the
// end speeches and brings the blackboard back after the fireworks.
const RewardColumn kMath{RoundKind::Math,
                         false,
                         true,
                         false,
                         true,
                         QStringLiteral("Going well! let me just check your score"),
                         false,
                         false,
                         true,
                         true};

// Speech waits by default so consecutive lines are said in turn, while play() defaults to not
// waiting so the run goes on during an animation.
ScriptStep say(ScriptStep::Who who, const QString &text, bool wait = true)
{
    ScriptStep s;
    s.who = who;
    s.action = ScriptStep::Speak;
    s.text = text;
    s.wait = wait;
    return s;
}

ScriptStep play(ScriptStep::Who who, const QString &animation, bool wait = false)
{
    ScriptStep s;
    s.who = who;
    s.action = ScriptStep::Play;
    s.text = animation;
    s.wait = wait;
    return s;
}

ScriptStep moveTo(ScriptStep::Who who, int x, int y, bool wait)
{
    ScriptStep s;
    s.who = who;
    s.action = ScriptStep::MoveTo;
    s.x = x;
    s.y = y;
    s.wait = wait;
    return s;
}

ScriptStep announce()
{
    ScriptStep s;
    s.action = ScriptStep::AnnounceFinalScores;
    return s;
}

// Neither play waits, so Merlin and Genie turn together and the next step starts at once.
void looks(Script &s)
{
    s << play(ScriptStep::Merlin, QStringLiteral("Lookleft"))
      << play(ScriptStep::Genie, QStringLiteral("LookLeft"));
}

} // namespace

// Every kind other than Quiz or Math falls through to the spelling column.
const RewardColumn &RewardColumn::of(RoundKind kind)
{
    switch (kind) {
    case RoundKind::Quiz:
        return kQuiz;
    case RoundKind::Math:
        return kMath;
    case RoundKind::Spelling:
        break;
    }
    return kSpelling;
}

QString ScriptStep::line() const
{
    // Indexed by the Who value, so this order must follow the enum: Asker, Merlin, Genie, Peedy.
    static const char *const names[] = {"Asker", "Merlin", "Genie", "Peedy"};
    const QString who = QString::fromLatin1(names[this->who]);
    switch (action) {
    case Speak:
        return who + QStringLiteral(":Speak:") + text;
    case Play:
        return who + QStringLiteral(":Play:") + text;
    case MoveTo:
        return who + QStringLiteral(":MoveTo:%1,%2").arg(x).arg(y);
    case AnnounceFinalScores:
        break;
    }
    return QStringLiteral("AnnounceFinalScores");
}

int GameScores::roundHalfEven(double value)
{
    // The default rounding mode sends halves to the even neighbour.
    const int saved = std::fegetround();
    // Forces round-to-nearest for the one nearbyint call and restores the caller's mode after, so
    // halves go to the even neighbour: 12.5 gives 12, 37.5 gives 38.
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(saved);
    return static_cast<int>(r);
}

// Multiplies before dividing, the reverse of playerPercent; zero right answers or zero asked gives
// 0. Example: 3 of 8 is 37.5, rounded to 38.
int GameScores::onePlayerPercent(qint64 score, qint64 asked)
{
    if (score == 0 || asked == 0)
        return 0;
    return roundHalfEven(double(score) * 100.0 / double(asked));
}

// Only asked is checked for zero; the score is divided first and then scaled by 100.
int GameScores::playerPercent(qint64 score, qint64 asked)
{
    if (asked == 0)
        return 0;
    return roundHalfEven(double(score) / double(asked) * 100.0);
}

QVector<GameScores::Rank> GameScores::ranking(const PlayersTable &players)
{
    const int n = int(players.size());
    QVector<Rank> rows(n);
    // From the last player up: each goes in above the first row whose percentage is not
    // higher, so equal percentages end in the table's own order.
    for (int p = n - 1; p >= 0; --p) {
        // Column 1 of a row is read as the score and column 2 as the number asked.
        const int b = playerPercent(players[p][1].toLongLong(), players[p][2].toLongLong());
        // Example: percentages 50, 80, 50 in rows 0 to 2. Row 2 goes to the top, row 1 (80) goes
        // above it, and row 0 stops below 80, at the first row not higher, giving rows 1, 0, 2.
        int j = 0;
        while (j < n && rows[j].percent > b)
            ++j;
        // Unfilled rows hold percent 0 at the end, so j reaches n only for a percentage below 0,
        // and that player is left out.
        if (j >= n)
            continue;
        for (int k = n - 1; k > j; --k)
            rows[k] = rows[k - 1];
        rows[j] = Rank{p, b};
    }
    return rows;
}

// Any count other than four or five gets 24, zero included.
int GameScores::scoreboardPoints(int players)
{
    if (players == 4)
        return 20;
    if (players == 5)
        return 16;
    return 24;
}

QString GameScores::scoreboardText(const PlayersTable &players, const QVector<Rank> &ranking)
{
    const QString four = QStringLiteral("    ");
    // A single player ignores the ranking, uses onePlayerPercent and puts two spaces before the
    // percentage, as in "Sam    3 out of 4  75%".
    if (players.size() == 1) {
        const auto &p = players[0];
        return p[0] + four + p[1] + QStringLiteral(" out of ") + p[2] + QStringLiteral("  ") +
               QString::number(onePlayerPercent(p[1].toLongLong(), p[2].toLongLong())) +
               QStringLiteral("%\n");
    }
    QString text;
    for (const Rank &r : ranking) {
        // Ranked rows outside the players table are skipped rather than indexed.
        if (r.row < 0 || r.row >= players.size())
            continue;
        const auto &p = players[r.row];
        text += p[0] + four + p[1] + QStringLiteral(" out of ") + p[2] + QLatin1Char(' ') +
                QString::number(r.percent) + QStringLiteral("%\n");
    }
    return text;
}

int GameScores::praiseAfter(int drawn, int last, const RewardColumn &column)
{
    // Only a repeat is moved. In the quiz column 18 after 18 gives 17. In the others 5 after 5
    // gives 6, and 7 after 7 gives 6.
    if (drawn != last)
        return drawn;
    if (column.repeatMovesUpButEighteen)
        return drawn == 18 ? 17 : drawn + 1;
    return drawn <= 5 ? drawn + 1 : drawn - 1;
}

bool GameScores::scoreReportDue(const RewardColumn &column, bool reviewing, qint64 firstScore,
                                qint64 currentScore, int askedCount, int totalQuestions, int praise)
{
    // The report comes only outside review, above a score of 3, before the last question and after
    // praise phrase 4. Example: score 4 at question 5 of 10 with praise 4 reports.
    const qint64 score = column.reportOnCurrentPlayer ? currentScore : firstScore;
    return !reviewing && score > 3 && askedCount != totalQuestions && praise == 4;
}

QVector<GameScores::Congratulation> GameScores::congratulation(int set, const RewardColumn &column)
{
    const QString c = QStringLiteral("Congratulate");
    const QString c2 = QStringLiteral("Congratulate_2");
    // Sets 1 and 3 have their own rows; every other number, not only 2 and 4, gets the default
    // row.
    switch (set) {
    case 1:
        if (column.setOneAllCongratulate)
            return {{0, c}, {1, c}, {2, c}};
        return {{0, c2}, {1, c}, {2, c}};
    case 3:
        return {{1, c2}, {2, c}, {0, c2}};
    default: // sets 2 and 4 are the same
        return {{0, c}, {1, c2}, {2, c}};
    }
}

Script GameScores::endOfList(const RewardColumn &column, int variant, bool severalPlayers)
{
    using W = ScriptStep::Who;
    const bool spelling = column.spellingEnds;
    const QString greatJob = QStringLiteral("That's the end of the list. You did a great job!");
    const QString goodPlayers =
        severalPlayers ? QStringLiteral("That's right Merlin. These are good players I think!")
                       : QStringLiteral("That's right Merlin. This is a good player I think!");
    Script s;
    // Each variant adds exactly one announce step, and where it sits against looks() decides
    // whether the characters turn before or after the scores.
    switch (variant) {
    case 1:
        s << say(W::Asker, QStringLiteral("That's it. You finished the list. Well Done!"))
          << announce();
        if (!spelling)
            looks(s);
        break;
    case 2:
        // The unwaited middle half runs straight into the closing half as one spoken sentence.
        s << say(W::Asker, QStringLiteral("That was the last question."))
          << say(W::Asker,
                 QStringLiteral("Good job! It's good to know that each time you reach the end "
                                "of a list,"),
                 false)
          << say(W::Asker, QStringLiteral(" you're smarter than when you started!")) << announce();
        break;
    case 3:
        s << say(W::Merlin, greatJob) << say(W::Genie, goodPlayers) << announce();
        break;
    case 4:
        if (spelling) {
            s << say(W::Asker, QStringLiteral("That's the end of the list. Well Done!"))
              << announce();
            looks(s);
        } else {
            s << say(W::Asker, QStringLiteral("You've finished the list! Good job.")) << announce();
        }
        break;
    case 5:
        s << say(W::Merlin, greatJob) << say(W::Genie, goodPlayers)
          << say(W::Merlin, QStringLiteral("It's good to answer all the questions correctly, but "
                                           "it's most important to see that you are improving. "
                                           "You're getting smarter!"));
        if (spelling)
            looks(s);
        s << announce();
        break;
    // Variant 6 and any number outside 1 to 5 land here.
    default:
        s << say(W::Asker, spelling && severalPlayers
                               ? QStringLiteral("You are champions! The list is finished.")
                               : QStringLiteral("You are a champion! The list is finished."))
          << announce();
        break;
    }
    return s;
}

Script GameScores::fireworksIntroduction(int variant, bool width800, int charY,
                                         int scoreTopLessHeight)
{
    using W = ScriptStep::Who;
    Script s;
    switch (variant) {
    case 1:
        s << say(W::Peedy,
                 QStringLiteral("A perfect score here so you get the fireworks! I sure "
                                "do like those fireworks. I'll just move out of the way."));
        break;
    case 2:
        looks(s);
        s << say(W::Peedy, QStringLiteral("Hey Genie that was a perfect score. You know what that "
                                          "means. Here come the perfect score fireworks. I have "
                                          "to get out of the way when those fireworks go off."));
        break;
    case 3:
        looks(s);
        s << say(W::Peedy, QStringLiteral("Perfect scores mean we all get to watch the perfect "
                                          "score fireworks. When the fireworks go off birds need "
                                          "to be in a safe place."));
        break;
    case 4:
        // At 800 pixels wide Merlin moves without a wait, while Genie's and Peedy's moves are
        // waited for.
        if (width800) {
            s << moveTo(W::Merlin, -40, charY + 30, false)
              << moveTo(W::Genie, 110, scoreTopLessHeight + 60, true)
              << moveTo(W::Peedy, 80, charY - 70, true);
        } else {
            s << moveTo(W::Peedy, 170, charY - 130, true);
        }
        s << say(W::Peedy, QStringLiteral("The fireworks are coming for this perfect score. Hey "
                                          "Genie, is it OK if I perch here while the fireworks "
                                          "are going? It feels just like sitting on a statue. "
                                          "Lucky I'm not a pigeon hey Genie?"))
          << play(W::Genie, QStringLiteral("lookup")) << play(W::Genie, QStringLiteral("lookup"))
          << say(W::Genie, QStringLiteral("Peedy, my head isn't a bird perch."))
          << say(W::Peedy, QStringLiteral("Perfect scores mean fireworks! I get a good view of the "
                                          "fireworks from up here. You might say I'm just trying "
                                          "to keep a head of the game Genie."));
        break;
    case 5:
        s << say(W::Peedy, QStringLiteral("Great job. A perfect score means fireworks and I just "
                                          "love seeing the fireworks display, but I don't like "
                                          "the scorched tail feathers."));
        break;
    // This is the only run here that waits for an animation, Genie's "Surprised".
    default:
        looks(s);
        s << say(W::Peedy, QStringLiteral(" A perfect score here so you get the fireworks. I have "
                                          "to get out of the way and pretend I am a pigeon "
                                          "sitting on a statue."))
          << play(W::Genie, QStringLiteral("Surprised"), true);
        break;
    }
    return s;
}

QString GameScores::fireworksClosing(int variant)
{
    switch (variant) {
    case 1:
        return QStringLiteral("That was spectacular!");
    case 2:
        return QStringLiteral("That was awesome!");
    case 3:
        return QStringLiteral("That was great. Scary but good!");
    case 4:
        return QStringLiteral("That was incredible!");
    case 5:
        return QStringLiteral("I know you were a bit frightened Genie. You were shaking so much I "
                              "nearly fell off.");
    default:
        return QStringLiteral("What a great show!");
    }
}

QString GameScores::scoreSentence(const QString &spokenName, const QString &verb,
                                  const QString &score, const QString &asked)
{
    // "sam", "you scored", "3", "8" gives "sam, you scored 3 out of 8. ", and the trailing space
    // lets the next sentence follow.
    return spokenName + QStringLiteral(", ") + verb + QLatin1Char(' ') + score +
           QStringLiteral(" out of ") + asked + QStringLiteral(". ");
}
