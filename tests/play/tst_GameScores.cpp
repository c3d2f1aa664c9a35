// The rules of rewards, scoreboard and the end of a list, for the three kinds of round.

#include "play/GameScores.h"

#include <QTest>

namespace {
PlayersTable table(const QList<QStringList> &rows)
{
    // value() gives an empty string for a missing column, and the fourth column defaults to "0".
    PlayersTable t;
    for (const QStringList &r : rows)
        t.append({r.value(0), r.value(1), r.value(2), r.value(3, QStringLiteral("0"))});
    return t;
}

QStringList lines(const Script &s)
{
    QStringList out;
    for (const ScriptStep &step : s)
        out << step.line() + (step.wait ? QStringLiteral(" (wait)") : QString());
    return out;
}
} // namespace

// Declaring RoundKind as a metatype lets it be a column in the data-driven tests.
Q_DECLARE_METATYPE(RoundKind)

class TestGameScores : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scoreboard_data()
    {
        // Each row gives the players (name, right answers, questions asked), the expected
        // scoreboard text, and the points value for that many players.
        QTest::addColumn<QList<QStringList>>("players");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("points");
        // Each line is the name, four spaces, "R out of A", then the percentage. With one player,
        // two spaces come before the percentage; with more players, one space.
        QTest::newRow("one player, 3 of 4")
            << QList<QStringList>{{"Ann", "3", "4"}} << "Ann    3 out of 4  75%\n"
            << 24;
        QTest::newRow("one player, none right")
            << QList<QStringList>{{"Ann", "0", "4"}} << "Ann    0 out of 4  0%\n"
            << 24;
        // With nothing asked, the percentage is 0%.
        QTest::newRow("one player, nothing asked yet")
            << QList<QStringList>{{"Ann", "0", "0"}} << "Ann    0 out of 0  0%\n"
            << 24;
        // Halves round to the even neighbour. For example, 12.5 gives 12 and 37.5 gives 38, and in
        // the five-player row 62.5 gives 62 and 87.5 gives 88.
        QTest::newRow("one player, 1 of 8: 12.5 goes down to 12")
            << QList<QStringList>{{"Ann", "1", "8"}} << "Ann    1 out of 8  12%\n"
            << 24;
        QTest::newRow("one player, 3 of 8: 37.5 goes up to 38")
            << QList<QStringList>{{"Ann", "3", "8"}} << "Ann    3 out of 8  38%\n"
            << 24;
        QTest::newRow("two players, best first")
            << QList<QStringList>{{"Ann", "1", "2"}, {"Bob", "2", "2"}}
            << "Bob    2 out of 2 100%\nAnn    1 out of 2 50%\n"
            << 24;
        // Players with equal percentages keep the order they were entered in.
        QTest::newRow("ties keep the order of entry")
            << QList<QStringList>{{"Cy", "1", "2"}, {"Ann", "2", "2"}, {"Bob", "2", "2"}}
            << "Ann    2 out of 2 100%\nBob    2 out of 2 100%\nCy    1 out of 2 50%\n"
            << 24;
        // Points fall with the number of players: 24 for one to three, 20 for four, and 16 for
        // five. D, with nothing asked, ranks among the 0% players after A and B, by entry order.
        QTest::newRow("four players at 20 points")
            << QList<QStringList>{{"A", "0", "1"},
                                  {"B", "0", "1"},
                                  {"C", "1", "1"},
                                  {"D", "0", "0"}}
            << "C    1 out of 1 100%\nA    0 out of 1 0%\nB    0 out of 1 0%\nD    0 out of 0 0%\n"
            << 20;
        QTest::newRow("five players at 16 points, 12.5 and 37.5 rounded to even")
            << QList<QStringList>{{"A", "1", "8"},
                                  {"B", "3", "8"},
                                  {"C", "5", "8"},
                                  {"D", "7", "8"},
                                  {"E", "0", "8"}}
            << "D    7 out of 8 88%\nC    5 out of 8 62%\nB    3 out of 8 38%\nA    1 out of 8 "
               "12%\nE    0 out of 8 0%\n"
            << 16;
        // Names go into the text exactly as typed, with no escaping of markup or backslashes.
        QTest::newRow("names as typed, markup and all")
            << QList<QStringList>{{"<b>Zo\\e</b>", "1", "1"}}
            << "<b>Zo\\e</b>    1 out of 1  100%\n"
            << 24;
    }
    void scoreboard()
    {
        QFETCH(QList<QStringList>, players);
        QFETCH(QString, text);
        QFETCH(int, points);
        const PlayersTable t = table(players);
        // The ranking is computed once and passed to scoreboardText, which lists players in that
        // order.
        const auto ranking = GameScores::ranking(t);
        QCOMPARE(GameScores::scoreboardText(t, ranking), text);
        QCOMPARE(GameScores::scoreboardPoints(int(t.size())), points);
    }

    void rankingRows()
    {
        const PlayersTable t =
            table({{"A", "1", "4"}, {"B", "3", "4"}, {"C", "1", "4"}, {"D", "4", "4"}});
        using R = GameScores::Rank;
        // Each Rank holds the player's row index and percentage. Here D (row 3) is at 100 and B
        // (row 1) at 75, then A and C at 25 in entry order.
        QCOMPARE(GameScores::ranking(t), (QVector<R>{{3, 100}, {1, 75}, {0, 25}, {2, 25}}));
    }

    void praiseAfterARepeat_data()
    {
        // praiseAfter takes the drawn praise, the last praise shown, and the reward column of the
        // kind.
        QTest::addColumn<RoundKind>("kind");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("praise");
        // A drawn praise that differs from the last one is kept as drawn.
        QTest::newRow("first praise of the screen") << RoundKind::Spelling << 7 << 0 << 7;
        QTest::newRow("no repeat") << RoundKind::Quiz << 4 << 3 << 4;
        // When the drawn praise repeats the last one, a neighbour is used instead. Spelling and
        // math share the same cases.
        for (RoundKind k : {RoundKind::Spelling, RoundKind::Math}) {
            const char *n = k == RoundKind::Spelling ? "spelling" : "math";
            QTest::addRow("%s: 1 becomes 2", n) << k << 1 << 1 << 2;
            QTest::addRow("%s: 5 becomes 6", n) << k << 5 << 5 << 6;
            QTest::addRow("%s: 6 becomes 5", n) << k << 6 << 6 << 5;
            QTest::addRow("%s: 18 becomes 17", n) << k << 18 << 18 << 17;
        }
        // Quiz differs at 6, which goes up to 7 instead of down to 5. For all three kinds, 18 goes
        // down to 17.
        QTest::newRow("quiz: 5 becomes 6") << RoundKind::Quiz << 5 << 5 << 6;
        QTest::newRow("quiz: 6 becomes 7") << RoundKind::Quiz << 6 << 6 << 7;
        QTest::newRow("quiz: 17 becomes 18") << RoundKind::Quiz << 17 << 17 << 18;
        QTest::newRow("quiz: 18 becomes 17") << RoundKind::Quiz << 18 << 18 << 17;
    }
    void praiseAfterARepeat()
    {
        QFETCH(RoundKind, kind);
        QFETCH(int, drawn);
        QFETCH(int, last);
        QFETCH(int, praise);
        QCOMPARE(GameScores::praiseAfter(drawn, last, RewardColumn::of(kind)), praise);
    }

    void scoreReport_data()
    {
        // The columns are the kind, whether the round is a review, the first and current players'
        // scores, the questions asked so far, and the praise drawn.
        QTest::addColumn<RoundKind>("kind");
        QTest::addColumn<bool>("reviewing");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("praise");
        QTest::addColumn<bool>("due");
        // Ten questions in the game.
        QTest::newRow("spelling, all four hold")
            << RoundKind::Spelling << false << 4 << 0 << 5 << 4 << true;
        // Each spelling row from here breaks one condition of the first row: praise 5 instead of
        // 4, a first-player score of 3, the tenth of ten questions, or a review round.
        QTest::newRow("spelling, other phrase")
            << RoundKind::Spelling << false << 4 << 4 << 5 << 5 << false;
        QTest::newRow("spelling, first player at 3")
            << RoundKind::Spelling << false << 3 << 9 << 5 << 4 << false;
        QTest::newRow("spelling, last question")
            << RoundKind::Spelling << false << 4 << 4 << 10 << 4 << false;
        QTest::newRow("spelling, review round")
            << RoundKind::Spelling << true << 4 << 4 << 5 << 4 << false;
        // Quiz, like spelling, reads the first player's score, and the current player's score does
        // not matter.
        QTest::newRow("quiz, first player's score counts")
            << RoundKind::Quiz << false << 4 << 1 << 5 << 4 << true;
        QTest::newRow("quiz, not the current player's")
            << RoundKind::Quiz << false << 1 << 4 << 5 << 4 << false;
        // Math reads the current player's score instead of the first player's.
        QTest::newRow("math, current player's score counts")
            << RoundKind::Math << false << 1 << 4 << 5 << 4 << true;
        QTest::newRow("math, not the first player's")
            << RoundKind::Math << false << 4 << 1 << 5 << 4 << false;
    }
    void scoreReport()
    {
        QFETCH(RoundKind, kind);
        QFETCH(bool, reviewing);
        QFETCH(int, first);
        QFETCH(int, current);
        QFETCH(int, asked);
        QFETCH(int, praise);
        QFETCH(bool, due);
        QCOMPARE(GameScores::scoreReportDue(RewardColumn::of(kind), reviewing, first, current,
                                            asked, 10, praise),
                 due);
    }

    void reportOpenings()
    {
        // The three openings differ only in the final full stop and the case of let, and each is
        // compared exactly.
        QCOMPARE(RewardColumn::of(RoundKind::Spelling).reportOpening,
                 QStringLiteral("Going well! Let me just check your score."));
        QCOMPARE(RewardColumn::of(RoundKind::Quiz).reportOpening,
                 QStringLiteral("Going well! Let me just check your score"));
        QCOMPARE(RewardColumn::of(RoundKind::Math).reportOpening,
                 QStringLiteral("Going well! let me just check your score"));
    }

    void congratulations_data()
    {
        QTest::addColumn<RoundKind>("kind");
        QTest::addColumn<int>("set");
        QTest::addColumn<QStringList>("plays");
        // Each play is written as character index and animation. Sets 2 and 4 both give this list,
        // for any kind.
        const QStringList set24{"0:Congratulate", "1:Congratulate_2", "2:Congratulate"};
        // Set 1 depends on the kind: character 0 plays Congratulate_2 for spelling and math, but
        // for quiz all three characters play Congratulate.
        QTest::newRow("spelling 1")
            << RoundKind::Spelling << 1
            << QStringList{"0:Congratulate_2", "1:Congratulate", "2:Congratulate"};
        QTest::newRow("quiz 1: all three")
            << RoundKind::Quiz << 1
            << QStringList{"0:Congratulate", "1:Congratulate", "2:Congratulate"};
        QTest::newRow("math 1") << RoundKind::Math << 1
                                << QStringList{"0:Congratulate_2", "1:Congratulate",
                                               "2:Congratulate"};
        QTest::newRow("2") << RoundKind::Quiz << 2 << set24;
        // Set 3 also changes the order of the characters, to 1, 2, then 0.
        QTest::newRow("3: Genie first, Merlin last")
            << RoundKind::Spelling << 3
            << QStringList{"1:Congratulate_2", "2:Congratulate", "0:Congratulate_2"};
        QTest::newRow("4 as 2") << RoundKind::Math << 4 << set24;
    }
    void congratulations()
    {
        QFETCH(RoundKind, kind);
        QFETCH(int, set);
        QFETCH(QStringList, plays);
        QStringList got;
        for (const auto &c : GameScores::congratulation(set, RewardColumn::of(kind)))
            got << QStringLiteral("%1:%2").arg(c.character).arg(c.animation);
        QCOMPARE(got, plays);
    }

    void endOfList_data()
    {
        QTest::addColumn<RoundKind>("kind");
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("several");
        QTest::addColumn<QStringList>("steps");
        // AnnounceFinalScores is a step with no speaker. The two looks differ in case, Lookleft
        // for Merlin and LookLeft for Genie, and must match exactly.
        const QString ann = "AnnounceFinalScores";
        const QString ml = "Merlin:Play:Lookleft", gl = "Genie:Play:LookLeft";
        const QString great =
            "Merlin:Speak:That's the end of the list. You did a great job! (wait)";
        const QString one =
            "Genie:Speak:That's right Merlin. This is a good player I think! (wait)";
        const QString many =
            "Genie:Speak:That's right Merlin. These are good players I think! (wait)";
        const QString smarter = "Merlin:Speak:It's good to answer all the questions correctly, but "
                                "it's most important to see that you are improving. You're getting "
                                "smarter! (wait)";
        const QString v1 = "Asker:Speak:That's it. You finished the list. Well Done! (wait)";
        // Variant 2 splits its second speech over two steps: the first has no wait, and the second
        // starts with a space. The variant is the same for any kind and player count.
        const QStringList v2{"Asker:Speak:That was the last question. (wait)",
                             "Asker:Speak:Good job! It's good to know that each time you reach "
                             "the end of a list,",
                             "Asker:Speak: you're smarter than when you started! (wait)", ann};
        QTest::newRow("spelling 1") << RoundKind::Spelling << 1 << false << QStringList{v1, ann};
        // In variant 1, the two looks follow the scores for quiz and math but not for spelling,
        // and the player count changes nothing.
        QTest::newRow("quiz 1: looks after the scores")
            << RoundKind::Quiz << 1 << false << QStringList{v1, ann, ml, gl};
        QTest::newRow("math 1") << RoundKind::Math << 1 << true << QStringList{v1, ann, ml, gl};
        QTest::newRow("spelling 2") << RoundKind::Spelling << 2 << false << v2;
        QTest::newRow("quiz 2") << RoundKind::Quiz << 2 << true << v2;
        // Variant 3 picks Genie's singular or plural line according to several.
        QTest::newRow("spelling 3, one player")
            << RoundKind::Spelling << 3 << false << QStringList{great, one, ann};
        QTest::newRow("math 3, several")
            << RoundKind::Math << 3 << true << QStringList{great, many, ann};
        // Variant 4 has a different line for each kind, and only spelling adds the looks.
        QTest::newRow("spelling 4: looks after the scores")
            << RoundKind::Spelling << 4 << false
            << QStringList{"Asker:Speak:That's the end of the list. Well Done! (wait)", ann, ml,
                           gl};
        QTest::newRow("quiz 4") << RoundKind::Quiz << 4 << false
                                << QStringList{
                                       "Asker:Speak:You've finished the list! Good job. (wait)",
                                       ann};
        // Variant 5 puts the looks before the scores for spelling and leaves them out for math.
        QTest::newRow("spelling 5: looks before the scores")
            << RoundKind::Spelling << 5 << true << QStringList{great, many, smarter, ml, gl, ann};
        QTest::newRow("math 5: no looks")
            << RoundKind::Math << 5 << false << QStringList{great, one, smarter, ann};
        QTest::newRow("spelling 6, one player")
            << RoundKind::Spelling << 6 << false
            << QStringList{"Asker:Speak:You are a champion! The list is finished. (wait)", ann};
        // Variant 6 uses the plural for several players in spelling only; quiz stays singular.
        QTest::newRow("spelling 6, several: champions")
            << RoundKind::Spelling << 6 << true
            << QStringList{"Asker:Speak:You are champions! The list is finished. (wait)", ann};
        QTest::newRow("quiz 6, several: still a champion")
            << RoundKind::Quiz << 6 << true
            << QStringList{"Asker:Speak:You are a champion! The list is finished. (wait)", ann};
    }
    void endOfList()
    {
        QFETCH(RoundKind, kind);
        QFETCH(int, variant);
        QFETCH(bool, several);
        QFETCH(QStringList, steps);
        QCOMPARE(lines(GameScores::endOfList(RewardColumn::of(kind), variant, several)), steps);
    }

    void fireworksIntroductions_data()
    {
        // The columns are the variant, whether w800 is set, and the expected steps. Every row
        // passes 100 and 90 as the two positions.
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("w800");
        QTest::addColumn<QStringList>("steps");
        const QString ml = "Merlin:Play:Lookleft", gl = "Genie:Play:LookLeft";
        const QString perch = "Peedy:Speak:The fireworks are coming for this perfect score. Hey "
                              "Genie, is it OK if I perch here while the fireworks are going? It "
                              "feels just like sitting on a statue. Lucky I'm not a pigeon hey "
                              "Genie? (wait)";
        const QStringList rest4{perch, "Genie:Play:lookup", "Genie:Play:lookup",
                                "Genie:Speak:Peedy, my head isn't a bird perch. (wait)",
                                "Peedy:Speak:Perfect scores mean fireworks! I get a good view of "
                                "the fireworks from up here. You might say I'm just trying to keep "
                                "a head of the game Genie. (wait)"};
        // Stand line 100; the scoreboard's top less its height 90.
        QTest::newRow("1") << 1 << false
                           << QStringList{"Peedy:Speak:A perfect score here so you get the "
                                          "fireworks! I sure do like those fireworks. I'll just "
                                          "move out of the way. (wait)"};
        // Variant 3 opens with both looks before Peedy speaks.
        QTest::newRow("3") << 3 << true
                           << QStringList{ml, gl,
                                          "Peedy:Speak:Perfect scores mean we all get to watch the "
                                          "perfect score fireworks. When the fireworks go off "
                                          "birds need to be in a safe place. (wait)"};
        // With w800 set, variant 4 first moves all three characters, Merlin without a wait.
        // Otherwise only Peedy moves, to a different spot. Both cases then end with the shared
        // rest4 tail.
        QTest::newRow("4 at 800") << 4 << true
                                  << QStringList{"Merlin:MoveTo:-40,130",
                                                 "Genie:MoveTo:110,150 (wait)",
                                                 "Peedy:MoveTo:80,30 (wait)"} +
                                         rest4;
        QTest::newRow("4 wider") << 4 << false
                                 << QStringList{"Peedy:MoveTo:170,-30 (wait)"} + rest4;
        // Variant 6 keeps the leading space of Peedy's line, and Genie's Surprised step is waited
        // for.
        QTest::newRow("6: the leading blank, Surprised waited for")
            << 6 << false
            << QStringList{
                   ml, gl,
                   "Peedy:Speak: A perfect score here so you get the fireworks. I have to "
                   "get out of the way and pretend I am a pigeon sitting on a statue. (wait)",
                   "Genie:Play:Surprised (wait)"};
    }
    void fireworksIntroductions()
    {
        QFETCH(int, variant);
        QFETCH(bool, w800);
        QFETCH(QStringList, steps);
        QCOMPARE(lines(GameScores::fireworksIntroduction(variant, w800, 100, 90)), steps);
    }

    void scoreSentences()
    {
        // The sentence is the name, a comma, the phrase, "R out of A" and a full stop, ending in a
        // space.
        QCOMPARE(GameScores::scoreSentence("ann", "you scored", "3", "4"),
                 QStringLiteral("ann, you scored 3 out of 4. "));
        QCOMPARE(GameScores::scoreSentence("bob", "your score is", "0", "1"),
                 QStringLiteral("bob, your score is 0 out of 1. "));
    }
};

QTEST_GUILESS_MAIN(TestGameScores)
#include "tst_GameScores.moc"
