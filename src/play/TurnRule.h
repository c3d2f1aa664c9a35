#pragma once

// Whose turn it is, who asks, and which line of the list comes next. The game screen keeps
// one of these per game; every kind of round follows it for each new question.
//
// The game asks (lines integer-divided by players) x players questions, so every player gets
// the same number. Each question goes to the next player and is asked by the next character
// (Merlin, Genie, Peedy, Merlin ...), both moving on by one: with two players Merlin asks
// player 0, Genie player 1, Peedy player 0, Merlin player 1. The line is drawn at random
// among those not asked yet in this game.

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

class TurnRule
{
public:
    struct Item
    {
        QString line;
        bool asked = false;
    };

    // A new game over these lines for this many players (1 to 5): nothing asked, nobody's
    // turn yet (player and character -1).
    void start(const QStringList &lines, int players);
    // Play Again: no questions asked or planned until the next start().
    void reset();

    int lineCount() const { return int(strItems.size()); }
    int players() const { return m_players; }
    // Every question of the game has been asked.
    bool isFinished() const { return intAskedCount == intTotalQuestions; }

    const QString &line(int index) const { return strItems[index].line; }
    const QString &currentLine() const { return strItems[intCurItem].line; }
    bool isAsked(int index) const { return strItems[index].asked; }

    // Draws a line not asked yet: the generator is reseeded once, then numbers are drawn
    // until one names an unasked line. Sets and returns intCurItem; -1 (and intCurItem left
    // alone) when every line has been asked, so a draw can never go on for ever.
    int drawItem();
    // The next player and the next character.
    void advance();
    // Draws the item and moves the turn on, as every new question does.
    int nextTurn();
    // The current line has been asked: its flag is set, the game's count goes up and so does
    // the current player's questions-asked count (column 2 of the players table).
    void countAsked(QVector<std::array<QString, 4>> &playersTable);

    // The game's state, named as the rounds know it. Rounds with a review round of their own
    // move intAskedCount and intCurItem themselves.
    QVector<Item> strItems;
    int intTotalQuestions = 0;
    int intAskedCount = 0;
    int intCurPlayer = -1;
    int intCurChar = -1;
    int intCurItem = 0;

private:
    int m_players = 1;
};
