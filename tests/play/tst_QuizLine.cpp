/*
 * Tests the parsing of one quiz line: a question, four answers and the number of the right answer,
 * separated by "_". ParseQuizLine fills a QuizLine and returns whether the line can be played, and
 * IsPlayable must agree with it on every row. After a failed parse, the question and answers must
 * be empty and the right answer 0, even if the QuizLine held text before. PlayableLines keeps the
 * usable lines of a list in their order and reports how many it dropped.
 */
#include "play/QuizLine.h"

#include <QTest>

class tst_QuizLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parseQuizLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("playable");
        QTest::addColumn<QStringList>("texts"); // question and the four answers
        QTest::addColumn<int>("correct");
        // In a playable line, a single ASCII digit from 1 to 4 follows the fifth "_". Only the
        // first character after it counts, so "10_" reads as 1 and "4 extra_x_y" as 4. The last
        // "_" may be missing, and blanks inside fields are kept.
        const QStringList capitals{"Which city is the capital of France?", "Rome", "Paris",
                                   "Madrid", "Berlin"};
        QTest::newRow("good, second answer right")
            << "Which city is the capital of France?_Rome_Paris_Madrid_Berlin_2_" << true
            << capitals << 2;
        QTest::newRow("no sixth _") << "Which city is the capital of France?_Rome_Paris_Madrid_"
                                       "Berlin_2"
                                    << true << capitals << 2;
        QTest::newRow("two digits read as the first")
            << "q_a_b_c_d_10_" << true << QStringList{"q", "a", "b", "c", "d"} << 1;
        QTest::newRow("text after the digit ignored")
            << "q_a_b_c_d_4 extra_x_y" << true << QStringList{"q", "a", "b", "c", "d"} << 4;
        QTest::newRow("blanks and equal answers kept")
            << " q _x_x_x_ x _3_" << true << QStringList{" q ", "x", "x", "x", " x "} << 3;
        QTest::newRow("empty fields") << "_____1_" << true << QStringList{"", "", "", "", ""} << 1;
        QTest::newRow("markup is text") << "<b>q</b>_<i>a</i>_b_c_d_1_" << true
                                        << QStringList{"<b>q</b>", "<i>a</i>", "b", "c", "d"} << 1;
        // Unplayable rows expect five empty texts and 0, because the test checks what a failed
        // parse leaves behind.
        const QStringList none{"", "", "", "", ""};
        QTest::newRow("blank line") << "" << false << none << 0;
        QTest::newRow("no _") << "just a question" << false << none << 0;
        QTest::newRow("four _") << "q_a_b_c_d" << false << none << 0;
        QTest::newRow("five _, nothing after") << "q_a_b_c_d_" << false << none << 0;
        QTest::newRow("digit 0") << "q_a_b_c_d_0_" << false << none << 0;
        QTest::newRow("digit 5") << "q_a_b_c_d_5_" << false << none << 0;
        QTest::newRow("digit 9") << "q_a_b_c_d_9_" << false << none << 0;
        QTest::newRow("letter") << "q_a_b_c_d_x_" << false << none << 0;
        QTest::newRow("blank before the digit") << "q_a_b_c_d_ 2_" << false << none << 0;
        QTest::newRow("sixth _ right after the fifth") << "q_a_b_c_d__2" << false << none << 0;
        QTest::newRow("another script's digit") << "q_a_b_c_d_\u0662_" << false << none << 0;
    }

    void parseQuizLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, playable);
        QFETCH(QStringList, texts);
        QFETCH(int, correct);
        QuizLine q;
        // This value is set before parsing so that a failing row proves the parse clears the
        // question instead of keeping it.
        q.strQuestion = "stale";
        QCOMPARE(QuizLine::ParseQuizLine(line, q), playable);
        QCOMPARE(QuizLine::IsPlayable(line), playable);
        QCOMPARE((QStringList{q.strQuestion, q.answer(1), q.answer(2), q.answer(3), q.answer(4)}),
                 texts);
        QCOMPARE(q.dblCorrectAnswer, double(correct));
        // Rows 1 to 4 are the answers; numbers outside that range, such as 0 and 5, give an empty
        // string.
        QCOMPARE(q.answer(0), QString());
        QCOMPARE(q.answer(5), QString());
    }

    void longLines()
    {
        // Fields of 400 and 200 characters must come back whole.
        const QString question(400, u'q');
        const QString answer(200, u'a');
        QuizLine q;
        QVERIFY(QuizLine::ParseQuizLine(question + "_" + answer + "_b_c_" + answer + "_3_", q));
        QCOMPARE(q.strQuestion, question);
        QCOMPARE(q.strAnswer1, answer);
        QCOMPARE(q.strAnswer4, answer);
        QCOMPARE(q.dblCorrectAnswer, 3.0);
    }

    void playableLines()
    {
        int leftOut = -1;
        // Of the five lines, the blank one, the one whose digit is 7 and the one with too few
        // fields are dropped, so leftOut is 3. The line without its last "_" is kept.
        const QStringList kept = QuizLine::PlayableLines(
            {"q1_a_b_c_d_1_", "", "q2_a_b_c_d_7_", "q3_a_b_c_d_4", "q_a_b"}, &leftOut);
        QCOMPARE(kept, (QStringList{"q1_a_b_c_d_1_", "q3_a_b_c_d_4"}));
        QCOMPARE(leftOut, 3);
        // An empty list gives an empty result and sets leftOut back from 3 to 0.
        QCOMPARE(QuizLine::PlayableLines({}, &leftOut), QStringList());
        QCOMPARE(leftOut, 0);
    }
};

QTEST_GUILESS_MAIN(tst_QuizLine)
#include "tst_QuizLine.moc"
