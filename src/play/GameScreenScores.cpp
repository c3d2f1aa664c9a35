// The scoreboard and the reward for a right answer: the congratulations, the point, the
// praise, and Peedy's report of the scores when one is due.

#include "GameScreen.h"

#include "core/Common.h"
#include "platform/ui/Random.h"

#include <QTextCursor>
#include <QTextEdit>

namespace {

// The shared counters are decimal text.
qint64 number(const QString &text)
{
    // Surrounding spaces are ignored; " 12 " gives 12, and text that is not a number gives 0.
    return text.trimmed().toLongLong();
}

} // namespace

void GameScreen::setScoreboard(const QString &text, double points)
{
    // The whole text is made white at the given size, and the cursor goes back to the start so
    // that the box shows its top.
    txtScore->setPlainText(text);
    QTextCursor cursor(txtScore->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(Qt::white);
    format.setFontPointSize(points);
    cursor.mergeCharFormat(format);
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::Start);
    txtScore->setTextCursor(cursor);
}

void GameScreen::ShowScores()
{
    const int players = int(Common::strPlayers.size());
    // Several players are ranked afresh on each update; a single player keeps whatever ranking was
    // there before.
    if (players > 1)
        intRanking = GameScores::ranking(Common::strPlayers);
    setScoreboard(GameScores::scoreboardText(Common::strPlayers, intRanking),
                  GameScores::scoreboardPoints(players));
}

void GameScreen::RewardRightAnswer()
{
    const RewardColumn &col = column();
    Random::Randomize();
    // Draws a congratulation set from 1 to 4; the characters not in the set keep a null request.
    const int set = static_cast<int>(Random::Rnd() * 4 + 1);
    RequestPtr congratulations[3];
    for (const auto &c : GameScores::congratulation(set, col))
        congratulations[c.character] = Common::character(c.character).Play(c.animation);
    objGameRequest = congratulations[0];
    objGameRequest2 = congratulations[1];
    objGameRequest3 = congratulations[2];

    const int player = m_turns.intCurPlayer;
    // The point is given only to a player in range, and during a review only if the column allows
    // it.
    if (player >= 0 && player < Common::strPlayers.size() &&
        (col.scoresInReview || !boolReviewing)) {
        QString &score = Common::strPlayers[player][1];
        // The counter is stored as text: "3" becomes "4".
        score = QString::number(number(score) + 1);
    }
    ShowScores();

    Random::Randomize();
    const int drawn = static_cast<int>(Random::Rnd() * 18 + 1);
    // The clamp keeps the praise within 1 to 18 for the praise list; it is remembered so that the
    // next draw can take it into account.
    const int praise = std::clamp(GameScores::praiseAfter(drawn, intLastPraise, col), 1, 18);
    intLastPraise = praise;

    for (const RequestPtr &r : congratulations)
        if (!waitFor(r))
            return;

    objGameRequest = asker().Speak(Common::strPraise[praise] + QStringLiteral(" ") + spokenName() +
                                   QStringLiteral("."));
    if (!waitFor(objGameRequest))
        return;

    // The first player's score and the current player's score feed the decision on whether Peedy
    // reports.
    const qint64 first = Common::strPlayers.isEmpty() ? 0 : number(Common::strPlayers[0][1]);
    const qint64 current = player >= 0 && player < Common::strPlayers.size()
                               ? number(Common::strPlayers[player][1])
                               : 0;
    if (!GameScores::scoreReportDue(col, boolReviewing, first, current, m_turns.intAskedCount,
                                    m_turns.intTotalQuestions, praise))
        return;
    Character &peedy = Common::character(Common::kPeedy);
    objGameRequest = peedy.Speak(col.reportOpening);
    if (!waitFor(objGameRequest))
        return;
    objGameRequest = peedy.Play(QStringLiteral("Process"));
    if (!waitFor(objGameRequest))
        return;
    QList<int> rows;
    // A game of one reads row 0; otherwise the rows follow the ranking that ShowScores has just
    // refreshed.
    if (Common::strPlayers.size() == 1)
        rows << 0;
    else
        for (const auto &r : std::as_const(intRanking))
            rows << r.row;
    for (int row : rows) {
        const auto &p = Common::strPlayers[row];
        Common::objRequest2 = peedy.Speak(GameScores::scoreSentence(
            Common::speechSafe(p[0].toLower()), QStringLiteral("your score is"), p[1], p[2]));
        if (!waitFor(Common::objRequest2))
            return;
    }
}
