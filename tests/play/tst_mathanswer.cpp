/*
 * Table-driven QtTest cases for splitting a quiz line into expression, answer and question, and
 * for judging typed answers against decimal, fraction and mixed-number answers. Each *_data slot
 * fills a table through addCheckColumns and row, and QtTest runs the matching slot once for each
 * row. The decimal slot fills only the decimal box. The fraction and mixed slots hand off to
 * checkBoxes, which splits the typed text on '|' into the whole, numerator and denominator boxes.
 * The boxes a check should ignore hold text that is not a number, so the rows also prove which
 * boxes Check reads for each form of answer.
 */
#include "play/MathAnswer.h"
#include "play/MathLine.h"

#include <QtTest>

using Outcome = MathAnswer::Outcome;
using Box = MathAnswer::Box;
// Registering both enums as metatypes lets QtTest store them in table columns and read them back
// with QFETCH.
Q_DECLARE_METATYPE(MathAnswer::Outcome)
Q_DECLARE_METATYPE(MathAnswer::Box)

// Splitting a quiz line and judging what a player typed. In the tables, the boxes are given as
// whole|numerator|denominator for fractions; the outcome, and for a box that holds no number,
// which box the character speaks about.
class TestMathAnswer : public QObject
{
    Q_OBJECT

    static void addCheckColumns()
    {
        // The column order must match the order in which row streams its values, and every checked
        // table uses these four columns.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<Box>("box");
    }

    // Each row is named from the answer and the typed text, so a failing row reads like "3 over 4:
    // [|6|8]". The box defaults to None because only NotANumber rows name a box.
    static void row(const char *answer, const char *typed, Outcome outcome, Box box = Box::None)
    {
        QTest::addRow("%s: [%s]", answer, typed)
            << QString::fromUtf8(answer) << QString::fromUtf8(typed) << outcome << box;
    }

private Q_SLOTS:
    // The rows pin down that the first '_' ends the expression and the first '@' after it ends the
    // answer. Any '@' before the '_', and any later '_' or '@', stay as text: "a@b_c@d" gives
    // "a@b", "c" and "d". Nothing is trimmed.
    void parseMathLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("plain") << "5*6_30@five multiplied by six" << true
                               << QStringList{"5*6", "30", "five multiplied by six"};
        QTest::newRow("fraction") << "1|2+1|4_3 over 4@one over two plus one over four" << true
                                  << QStringList{"1|2+1|4", "3 over 4",
                                                 "one over two plus one over four"};
        QTest::newRow("further _ and @ stay in the words")
            << "5+6_11@five_plus @six@" << true << QStringList{"5+6", "11", "five_plus @six@"};
        QTest::newRow("@ before the _ belongs to the expression")
            << "a@b_c@d" << true << QStringList{"a@b", "c", "d"};
        QTest::newRow("nothing trimmed")
            << " 2 _ 2 @ two " << true << QStringList{" 2 ", " 2 ", " two "};
        QTest::newRow("empty fields") << "_@" << true << QStringList{"", "", ""};
        // A line without a '_', or with no '@' after it, is refused.
        QTest::newRow("no _") << "5+6@11" << false << QStringList{"", "", ""};
        QTest::newRow("no @ after the _") << "5@6_11" << false << QStringList{"", "", ""};
        QTest::newRow("empty line") << "" << false << QStringList{"", "", ""};
    }
    void parseMathLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, ok);
        QFETCH(QStringList, fields);
        MathLine parsed;
        // The expression is seeded with stale text so that the rows with ok false prove a failed
        // parse empties all three fields instead of leaving old values behind.
        parsed.strMathExpr = QStringLiteral("left over from before");
        QCOMPARE(MathLine::ParseMathLine(line, parsed), ok);
        QCOMPARE((QStringList{parsed.strMathExpr, parsed.strMathAnswer, parsed.strQuestion}),
                 fields);
    }

    // Lines the game leaves out when it reads a quiz: those it cannot split and those whose
    // answer it could not judge.
    void isPlayable_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("playable");
        // Playable answers include decimals with a leading point or sign and trailing zeros, "n
        // over d" fractions and "w and n over d" mixed numbers. An empty expression and question
        // are still accepted when the answer is readable.
        for (const char *good :
             {"5*6_30@x", "7/2_3.5@x", "1/3_.3333@x", "1|2-1_-1 over 2@x", "1|2+1|4_3 over 4@x",
              "5|2_2 and 1 over 2@x", "0|5_0 over 5@x", "_-.5@", "_2.50@"})
            QTest::newRow(good) << QString::fromLatin1(good) << true;
        // Unplayable lines include ones missing '_' or '@', an empty answer, a zero denominator,
        // number words, doubled or missing spaces around "over", a capital "Over", a missing
        // denominator, a denominator too long for 64 bits, exponents, commas and a trailing "and".
        for (const char *bad :
             {"5*6", "5*6_30", "_@", "_1 over 0@", "_three over four@", "_3 over  4@", "_3over4@",
              "_3 Over 4@", "_1 and 3 over@", "_1 over 99999999999999999999@", "_*ERR-DIV@",
              "_1e3@", "_1,5@", "_3 over 4 and@", "_ and over@"})
            QTest::newRow(bad) << QString::fromLatin1(bad) << false;
        // A newline anywhere in the answer makes it unplayable, even right after an otherwise
        // valid number, so the whole answer must match and not just its start.
        QTest::newRow("line end after the denominator") << "_3 over 4\n@" << false;
        QTest::newRow("line end after a number") << "_3\n@" << false;
    }
    void isPlayable()
    {
        QFETCH(QString, line);
        QFETCH(bool, playable);
        QCOMPARE(MathLine::IsPlayable(line), playable);
    }

    void isNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        // These are accepted: digits with at most one decimal point, one optional leading sign,
        // surrounding spaces, and digit runs of any length, since "12345678901234567890" is past
        // 64 bits.
        for (const char *yes : {"2", "2.5", " 2.5 ", "-4", "+2", ".5", "5.", "-.5", "007",
                                "12345678901234567890", "0", "-0"})
            QTest::newRow(yes) << QString::fromLatin1(yes) << true;
        // These are rejected: empty text, a sign or point alone, exponents, commas, hex forms,
        // doubled signs, inner spaces, and tabs or newlines, which are not trimmed the way spaces
        // are.
        for (const char *no : {"", " ", ".", "-", "+", "two", "1,5", "1e3", "1E3", "--3", "+-3",
                               "- 3", "1 5", "1.2.3", "2a", "&H10", "0x1F", "\t2", "2\n"})
            QTest::newRow(no) << QString::fromLatin1(no) << false;
        // Characters outside ASCII fail even when Unicode counts them as digits, so only 0 to 9
        // are digits here.
        QTest::newRow("pound sign") << QStringLiteral("£2") << false;
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0663") << false;
        QTest::newRow("full-width digit") << QStringLiteral("\uFF13") << false;
    }
    void isNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QCOMPARE(MathAnswer::IsNumber(text), number);
    }

    void decimal_data()
    {
        addCheckColumns();
        row("2.5", "2.5", Outcome::Right);
        row("2.5", "  2.5 ", Outcome::Right);
        // Values are compared, not text, so "2.50", "+02.5" and "2.5" with spaces around it all
        // match 2.5, and later "-0" matches 0.
        row("2.5", "2.50", Outcome::Right);
        row("2.5", "+02.5", Outcome::Right);
        row("2.5", "25", Outcome::Wrong);
        row("2.5", "-2.5", Outcome::Wrong);
        // An empty box is plainly Wrong, while text that IsNumber rejects is NotANumber and names
        // the decimal box.
        row("2.5", "", Outcome::Wrong);
        row("2.5", "two and a half", Outcome::NotANumber, Box::Decimal);
        row("2.5", "2,5", Outcome::NotANumber, Box::Decimal);
        row("30", "30.", Outcome::Right);
        row("30", "3e1", Outcome::NotANumber, Box::Decimal);
        row("2", "£2", Outcome::NotANumber, Box::Decimal);
        row("-3", "--3", Outcome::NotANumber, Box::Decimal);
        row("2", "+2", Outcome::Right);
        row("-.5", "-0.5", Outcome::Right);
        row(".5", ".5", Outcome::Right);
        row("0", "-0", Outcome::Right);
        row("-3", "3", Outcome::Wrong);
        // Compared exactly, never through floating point.
        row(".3333", "0.33330000000000000001", Outcome::Wrong);
        // These 20-digit values differ only in their last digit, past the roughly 16 significant
        // digits a double holds, so only an exact comparison tells them apart.
        row("12345678901234567890", "12345678901234567891", Outcome::Wrong);
        row("12345678901234567890", "12345678901234567890.0", Outcome::Right);
        // Only the decimal box is read for a decimal answer.
        row("30", "", Outcome::Wrong);
    }
    void decimal()
    {
        QFETCH(QString, answer);
        QFETCH(QString, typed);
        QFETCH(Outcome, outcome);
        QFETCH(Box, box);
        MathAnswer::Boxes boxes;
        boxes.decimal = typed;
        // The fraction boxes hold "x" so that, if they were read, a row would come out NotANumber
        // for the wrong box.
        boxes.whole = boxes.numerator = boxes.denominator = QStringLiteral("x");
        const MathAnswer::Result r = MathAnswer::Check(answer, boxes, QStringLiteral("tom"));
        QCOMPARE(r.outcome, outcome);
        QCOMPARE(r.box, box);
    }

    void fraction_data()
    {
        addCheckColumns();
        row("3 over 4", "|3|4", Outcome::Right);
        // Nearly right means equal in value but written with a larger numerator and denominator.
        // For example, 6/8 equals 3/4 because 6×4 = 3×8 = 24.
        row("3 over 4", "|6|8", Outcome::NearlyRight);
        // A sign may sit on both parts, or for a negative answer on either part, but the overall
        // sign must match. So -3/-4 is right for 3 over 4, while -6/8 is wrong.
        row("3 over 4", "|-3|-4", Outcome::Right);
        row("3 over 4", "|-6|-8", Outcome::NearlyRight);
        row("3 over 4", "|4|3", Outcome::Wrong);
        row("3 over 4", "|3|", Outcome::Wrong);
        row("3 over 4", "||4", Outcome::Wrong);
        // Each box is read as a number, so spaces, leading zeros and "3.0" are accepted. A value
        // that is not a whole number, like 1.5, makes the fraction Wrong, not NotANumber, even
        // though 1.5/2 equals 3/4.
        row("3 over 4", "| 3 |04", Outcome::Right);
        row("3 over 4", "|3.0|4", Outcome::Right);
        row("3 over 4", "|1.5|2", Outcome::Wrong);
        row("3 over 4", "|6|8.0", Outcome::NearlyRight);
        row("3 over 4", "|7|8", Outcome::Wrong);
        row("3 over 4", "|6|9", Outcome::Wrong);
        row("3 over 4", "|-6|8", Outcome::Wrong);
        row("3 over 4", "|3|-4", Outcome::Wrong);
        // Not larger: never nearly right even when equal in value.
        row("6 over 8", "|3|4", Outcome::Wrong);
        // A zero denominator, written as 0 or -0, is wrong in every form.
        row("3 over 4", "|0|0", Outcome::Wrong);
        row("3 over 4", "|3|0", Outcome::Wrong);
        row("3 over 4", "|3|-0", Outcome::Wrong);
        row("-3 over 4", "|-3|4", Outcome::Right);
        row("-3 over 4", "|3|-4", Outcome::Right);
        row("-3 over 4", "|-6|8", Outcome::NearlyRight);
        row("-3 over 4", "|6|-8", Outcome::NearlyRight);
        row("-3 over 4", "|6|8", Outcome::Wrong);
        row("-3 over 4", "|3|4", Outcome::Wrong);
        // A zero answer is right with 0 or -0 over the same denominator, but 0/8 is not even
        // nearly right although it equals 0 over 4.
        row("0 over 4", "|0|4", Outcome::Right);
        row("0 over 4", "|-0|4", Outcome::Right);
        row("0 over 4", "|5|4", Outcome::Wrong);
        row("0 over 4", "|0|8", Outcome::Wrong);
        // Numbers beyond 64 bits, and products beyond them, are wrong, never an overflow.
        row("3 over 4", "|30000000000000000000|40000000000000000000", Outcome::Wrong);
        // 9223372036854775808 is one more than the largest signed 64-bit value, so that
        // denominator cannot be held and the row is wrong.
        row("3 over 4", "|9223372036854775806|9223372036854775808", Outcome::Wrong);
        // 4611686018427387903 × 2 = 9223372036854775806, so this is exactly 1/2 with both parts
        // still inside 64 bits, and it is nearly right.
        row("1 over 2", "|4611686018427387903|9223372036854775806", Outcome::NearlyRight);
        // The smallest signed 64-bit value over 1 must be judged wrong against both 1 over 2 and
        // -1 over 2.
        row("1 over 2", "|-9223372036854775808|1", Outcome::Wrong);
        row("-1 over 2", "|-9223372036854775808|1", Outcome::Wrong);
        // Messages, in the order whole, numerator, denominator; the whole box is not read for
        // a plain fraction.
        row("3 over 4", "junk|3|4", Outcome::Right);
        // When both fraction boxes are bad, the numerator is named because it comes first.
        row("3 over 4", "|three|four", Outcome::NotANumber, Box::Numerator);
        row("3 over 4", "|3|four", Outcome::NotANumber, Box::Denominator);
        row("3 over 4", "|1,5|4", Outcome::NotANumber, Box::Numerator);
        row("3 over 4", "|3|4e0", Outcome::NotANumber, Box::Denominator);
    }
    void fraction() { checkBoxes(); }

    void mixed_data()
    {
        addCheckColumns();
        row("1 and 3 over 4", "1|3|4", Outcome::Right);
        // A mixed answer is nearly right when the boxes make the same value another way. "1|6|8",
        // "0|7|4", "0|14|8" and "2|-1|4" all equal 7/4, since 2 - 1/4 = 7/4.
        row("1 and 3 over 4", "1|6|8", Outcome::NearlyRight);
        row("1 and 3 over 4", "0|7|4", Outcome::NearlyRight);
        row("1 and 3 over 4", "0|14|8", Outcome::NearlyRight);
        row("1 and 3 over 4", "2|-1|4", Outcome::NearlyRight);
        // An empty whole box is wrong rather than read as 0, even though 7/4 has the right value.
        row("1 and 3 over 4", "|7|4", Outcome::Wrong);
        row("1 and 3 over 4", "1|3|", Outcome::Wrong);
        row("1 and 3 over 4", "1||4", Outcome::Wrong);
        row("1 and 3 over 4", "1|3|5", Outcome::Wrong);
        row("1 and 3 over 4", "2|3|4", Outcome::Wrong);
        // A 0 denominator is wrong, never a division by 0.
        row("1 and 3 over 4", "1|3|0", Outcome::Wrong);
        row("1 and 3 over 4", "1|0|0", Outcome::Wrong);
        row("1 and 3 over 4", "1|3|-0", Outcome::Wrong);
        // Close in floating point is not equal.
        row("1 and 1 over 3", "1|3333333333333333|10000000000000000", Outcome::Wrong);
        // 4000000000000000000/3000000000000000000 is exactly 4/3, which is 1 and 1/3, with both
        // parts below 2^63, so the row is nearly right.
        row("1 and 1 over 3", "0|4000000000000000000|3000000000000000000", Outcome::NearlyRight);
        // Whole and numerator at the signed 64-bit limits must still be judged wrong. For example,
        // -9223372036854775808 + 9223372036854775807 on its own is -1.
        row("1 and 1 over 3", "-9223372036854775808|9223372036854775807|1", Outcome::Wrong);
        row("1 and 1 over 3", "9223372036854775807|-9223372036854775807|3", Outcome::Wrong);
        // A whole box holding 1.5 is Wrong rather than NotANumber, even though 1.5 + 1/4 equals 1
        // and 3/4.
        row("1 and 3 over 4", "1.5|1|4", Outcome::Wrong);
        // A bad whole box is the one named, even when the numerator is bad as well.
        row("1 and 3 over 4", "one|3|4", Outcome::NotANumber, Box::Whole);
        row("1 and 3 over 4", "one|three|4", Outcome::NotANumber, Box::Whole);
        row("1 and 3 over 4", "1|three|four", Outcome::NotANumber, Box::Numerator);
        row("1 and 3 over 4", "1|3|four", Outcome::NotANumber, Box::Denominator);
    }
    void mixed() { checkBoxes(); }

    // An answer the game could not read (left out when the quiz is read) is never right.
    void unusableAnswerIsNeverRight()
    {
        MathAnswer::Boxes boxes;
        boxes.numerator = QStringLiteral("1");
        boxes.denominator = QStringLiteral("0");
        // Answers that IsPlayable rejects, such as a zero denominator or number words, come out
        // Wrong even when the boxes hold what the answer seems to say. An empty name is enough
        // here because only the outcome is compared.
        QCOMPARE(MathAnswer::Check(QStringLiteral("1 over 0"), boxes, {}).outcome, Outcome::Wrong);
        boxes.numerator = QStringLiteral("3");
        boxes.denominator = QStringLiteral("4");
        QCOMPARE(MathAnswer::Check(QStringLiteral("three over four"), boxes, {}).outcome,
                 Outcome::Wrong);
        boxes.decimal = QStringLiteral("3");
        QCOMPARE(MathAnswer::Check(QStringLiteral("three"), boxes, {}).outcome, Outcome::Wrong);
    }

    void messages()
    {
        // Each message carries the player's name and ends with "Try again.".
        const QString name = QStringLiteral("tom");
        MathAnswer::Boxes boxes;
        boxes.decimal = QStringLiteral("two");
        QCOMPARE(MathAnswer::Check(QStringLiteral("2.5"), boxes, name).message,
                 QStringLiteral("The answer can only contain numbers and decimal points tom. "
                                "Try again."));
        // The decimal box still holds "two", but a mixed answer does not read it, so the message
        // comes from the whole box alone.
        boxes.whole = QStringLiteral("one");
        QCOMPARE(MathAnswer::Check(QStringLiteral("1 and 3 over 4"), boxes, name).message,
                 QStringLiteral("The answer needs to be a number tom. Try again. Put the whole "
                                "number in the big box at the left, the numerator in the top box "
                                "and the denominator in the bottom box."));
        // The whole box still holds "one", but a plain fraction ignores it, so the denominator is
        // the box reported.
        boxes.numerator = QStringLiteral("3");
        boxes.denominator = QStringLiteral("four");
        QCOMPARE(MathAnswer::Check(QStringLiteral("3 over 4"), boxes, name).message,
                 QStringLiteral("The answer needs to be a number tom. Try again. Put the "
                                "numerator in the top box and the denominator in the bottom box."));
        boxes.numerator = QStringLiteral("6");
        boxes.denominator = QStringLiteral("8");
        QCOMPARE(MathAnswer::Check(QStringLiteral("3 over 4"), boxes, name).message,
                 QStringLiteral("That's nearly right tom, but you need to reduce it more. "
                                "Try again."));
        boxes.numerator = QStringLiteral("3");
        boxes.denominator = QStringLiteral("4");
        // A right answer gives an empty message.
        QCOMPARE(MathAnswer::Check(QStringLiteral("3 over 4"), boxes, name).message, QString());
    }

    void forms_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("form");
        QTest::newRow("30") << "30" << int(MathAnswer::Form::Decimal);
        QTest::newRow("3 over 4") << "3 over 4" << int(MathAnswer::Form::Fraction);
        QTest::newRow("1 and 3 over 4") << "1 and 3 over 4" << int(MathAnswer::Form::Mixed);
        // Only a lowercase "over" marks a fraction. Anything else, including "and" without "over",
        // falls back to Decimal.
        QTest::newRow("case-sensitive") << "3 OVER 4" << int(MathAnswer::Form::Decimal);
        QTest::newRow("and alone") << "1 and 2" << int(MathAnswer::Form::Decimal);
    }
    void forms()
    {
        QFETCH(QString, answer);
        QFETCH(int, form);
        QCOMPARE(int(MathAnswer::FormOf(answer)), form);
    }

private:
    static void checkBoxes()
    {
        QFETCH(QString, answer);
        QFETCH(QString, typed);
        QFETCH(Outcome, outcome);
        QFETCH(Box, box);
        // Splitting on '|' keeps empty parts, so "|3|4" gives an empty whole box and "1|3|" an
        // empty denominator. Every row must therefore hold exactly two bars.
        const QStringList parts = typed.split(QLatin1Char('|'));
        QCOMPARE(parts.size(), 3);
        MathAnswer::Boxes boxes;
        // The decimal box holds text that is not a number, so a fraction or mixed check that read
        // it would turn NotANumber.
        boxes.decimal = QStringLiteral("not read");
        boxes.whole = parts[0];
        boxes.numerator = parts[1];
        boxes.denominator = parts[2];
        const MathAnswer::Result r = MathAnswer::Check(answer, boxes, QStringLiteral("tom"));
        QCOMPARE(r.outcome, outcome);
        QCOMPARE(r.box, box);
        // Only NearlyRight and NotANumber carry a message; Right and Wrong must leave it empty.
        QCOMPARE(r.message.isEmpty(),
                 outcome != Outcome::NearlyRight && outcome != Outcome::NotANumber);
    }
};

// QTEST_GUILESS_MAIN runs the tests on a QCoreApplication, since nothing here needs widgets.
QTEST_GUILESS_MAIN(TestMathAnswer)
#include "tst_mathanswer.moc"
