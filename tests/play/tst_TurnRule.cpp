// The turn rule: how many questions a game has, who answers, who asks, and which line.

#include "platform/ui/Random.h"
#include "play/TurnRule.h"

#include <QSet>
#include <QTest>

// Exercises TurnRule with generated lines and, where the order matters, scripted random draws;
// each row of the per-player table is credited in column 2 by countAsked.
class TestTurnRule : public QObject
{
    Q_OBJECT

    static QStringList lines(int n)
    {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << QStringLiteral("line %1").arg(i);
        return out;
    }

private Q_SLOTS:
    // Runs after every test, so draws scripted in one test cannot leak into the next.
    void cleanup() { Random::reset(); }

    void questionsInAGame_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("players");
        QTest::addColumn<int>("questions");
        // The total is the line count rounded down to a multiple of the players: 7 lines and 3
        // players give 2 rounds, so 6 questions.
        QTest::newRow("7 lines, 3 players") << 7 << 3 << 6;
        QTest::newRow("5 lines, 5 players") << 5 << 5 << 5;
        // With fewer lines than players, not even one round fits, so the game has no questions.
        QTest::newRow("4 lines, 5 players") << 4 << 5 << 0;
        QTest::newRow("1 line, 1 player") << 1 << 1 << 1;
        QTest::newRow("10 lines, 4 players") << 10 << 4 << 8;
        QTest::newRow("32767 lines, 2 players") << 32767 << 2 << 32766;
    }
    // After start, nobody has been asked yet and both player and character are -1.
    void questionsInAGame()
    {
        QFETCH(int, lines);
        QFETCH(int, players);
        QFETCH(int, questions);
        TurnRule t;
        t.start(this->lines(lines), players);
        QCOMPARE(t.intTotalQuestions, questions);
        QCOMPARE(t.intAskedCount, 0);
        QCOMPARE(t.intCurPlayer, -1);
        QCOMPARE(t.intCurChar, -1);
    }

    void playerCharacterAndItemRunOn_data()
    {
        QTest::addColumn<int>("players");
        QTest::addColumn<QList<double>>("draws");
        // (player, character, item) for each question
        QTest::addColumn<QList<QList<int>>>("run");
        // Four lines; the draws fall on asked lines before they find a new one.
        QTest::newRow("two players")
            << 2 << QList<double>{0.0, 0.0, 0.3, 0.9, 0.3, 0.6}
            << QList<QList<int>>{{0, 0, 0}, {1, 1, 1}, {0, 2, 3}, {1, 0, 2}};
        // The character index runs 0, 1, 2, 0 whatever the player count, here with a single
        // player.
        QTest::newRow("one player still rotates the characters")
            << 1 << QList<double>{0.5, 0.75, 0.1, 0.3}
            << QList<QList<int>>{{0, 0, 2}, {0, 1, 3}, {0, 2, 0}, {0, 0, 1}};
        // Four lines round down to three questions for three players, so one line is never asked.
        QTest::newRow("three players, four lines: three questions")
            << 3 << QList<double>{0.99, 0.0, 0.26}
            << QList<QList<int>>{{0, 0, 3}, {1, 1, 0}, {2, 2, 1}};
    }
    void playerCharacterAndItemRunOn()
    {
        QFETCH(int, players);
        QFETCH(QList<double>, draws);
        QFETCH(QList<QList<int>>, run);
        TurnRule t;
        QVector<std::array<QString, 4>> table(players, {QStringLiteral("x"), "0", "0", "0"});
        t.start(lines(4), players);
        Random::script(draws);
        QList<QList<int>> got;
        // Each turn must yield a line index, and countAsked must follow nextTurn to credit the
        // current player.
        while (!t.isFinished()) {
            QVERIFY(t.nextTurn() >= 0);
            got << QList<int>{t.intCurPlayer, t.intCurChar, t.intCurItem};
            t.countAsked(table);
        }
        QCOMPARE(got, run);
        // Each player was asked as many questions as the others.
        for (const auto &row : table)
            QCOMPARE(row[2].toInt(), t.intTotalQuestions / players);
    }

    // 61 lines and 3 players give 60 questions, which leaves exactly one line unasked.
    void noLineIsAskedTwice()
    {
        TurnRule t;
        QVector<std::array<QString, 4>> table(3, {QStringLiteral("x"), "0", "0", "0"});
        t.start(lines(61), 3);
        QSet<int> seen;
        while (!t.isFinished()) {
            const int i = t.nextTurn();
            QVERIFY(!seen.contains(i));
            seen.insert(i);
            t.countAsked(table);
        }
        QCOMPARE(seen.size(), 60);
        // With every line but one asked, the next draw can only find that one.
        QCOMPARE(t.nextTurn(), [&] {
            // Finds the one index the game never drew.
            for (int i = 0; i < 61; ++i)
                if (!seen.contains(i))
                    return i;
            return -1;
        }());
    }

    void aDrawWithNothingLeftEnds()
    {
        TurnRule t;
        // An empty list gives zero questions, and drawItem returns -1 instead of looping.
        t.start({}, 1);
        QCOMPARE(t.intTotalQuestions, 0);
        QCOMPARE(t.drawItem(), -1); // an empty list never hangs the draw
        // With its only line asked, a later draw again finds nothing and returns -1.
        t.start({QStringLiteral("only")}, 1);
        QVector<std::array<QString, 4>> table(1, {QStringLiteral("x"), "0", "0", "0"});
        QCOMPARE(t.nextTurn(), 0);
        t.countAsked(table);
        QCOMPARE(t.drawItem(), -1);
        QCOMPARE(table[0][2], QStringLiteral("1"));
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestTurnRule)
#include "tst_TurnRule.moc"
