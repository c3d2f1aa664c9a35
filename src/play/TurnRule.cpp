/*
 * Holds the list's lines with their asked flags, together with the turn counters the rounds read.
 * start builds both, nextTurn draws a line and moves the player and character on, and countAsked
 * marks the line once it has been asked.
 */
#include "TurnRule.h"

#include "platform/ui/Random.h"

#include <algorithm>
#include <cmath>

void TurnRule::start(const QStringList &lines, int players)
{
    m_players = std::max(1, players);
    strItems.clear();
    strItems.reserve(lines.size());
    for (const QString &l : lines)
        strItems.append(Item{l, false});
    // Rounds down to a multiple of the player count: 11 lines for 3 players give 9 questions.
    intTotalQuestions = (lineCount() / m_players) * m_players;
    intAskedCount = 0;
    intCurPlayer = -1;
    intCurChar = -1;
    intCurItem = 0;
}

void TurnRule::reset()
{
    intAskedCount = 0;
    intTotalQuestions = 0;
}

int TurnRule::drawItem()
{
    const int n = lineCount();
    if (std::none_of(strItems.cbegin(), strItems.cend(), [](const Item &i) { return !i.asked; }))
        return -1;
    Random::Randomize();
    while (true) {
        // The clamp keeps the index inside the list whatever Rnd returns; the loop ends because
        // the check above found an unasked line.
        const int i = std::clamp(static_cast<int>(std::floor(Random::Rnd() * n)), 0, n - 1);
        if (!strItems[i].asked) {
            intCurItem = i;
            return i;
        }
    }
}

void TurnRule::advance()
{
    // Characters cycle through 0, 1 and 2; from the start value -1, the first call gives character
    // 0 and player 0.
    intCurChar = intCurChar >= 2 ? 0 : intCurChar + 1;
    intCurPlayer = intCurPlayer >= m_players - 1 ? 0 : intCurPlayer + 1;
}

int TurnRule::nextTurn()
{
    const int i = drawItem();
    advance();
    return i;
}

void TurnRule::countAsked(QVector<std::array<QString, 4>> &playersTable)
{
    if (intCurItem >= 0 && intCurItem < lineCount())
        strItems[intCurItem].asked = true;
    ++intAskedCount;
    if (intCurPlayer >= 0 && intCurPlayer < playersTable.size()) {
        QString &asked = playersTable[intCurPlayer][2];
        // The count is kept as text, and text that is not a number reads as 0.
        asked = QString::number(asked.toLongLong() + 1);
    }
}
