/*
 * Pins down, with data-driven Qt tests, how a run of digits and points is spelled out in words.
 * Whole numbers are read in groups of three digits, each with a scale word; the part after a point
 * is read digit by digit; and in a longer text each number is replaced in place. Each _data slot
 * fills a table that the slot of the same name without the suffix reads row by row, so the column
 * names and types in the two must agree. The lower steps are also checked on their own: the scale
 * name for a digit count, a group with its scale word, the hundreds and a single word. A seeded
 * random run checks that no generated input keeps a digit or a point, except the plain result "0".
 */
#include "core/NumberWords.h"

#include <QtTest>

// Number words. Expected words are written with their blanks exactly; a doubled blank is part of
// what the words are built from (a scale word after "hundred" keeps both blanks).
class TestNumberWords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both columns are strings, so leading zeros and numbers longer than any built-in integer type
    // go in unchanged.
    void numberToWords_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("words");

        // Worked examples ("forty", never "fourty").
        QTest::newRow("5") << "5"
                           << "five";
        QTest::newRow("45") << "45"
                            << "forty five";
        QTest::newRow("100") << "100"
                             << "one hundred";
        // "and" joins a hundred to a nonzero tens-and-units part, so 105 reads "one hundred and
        // five" while 100 alone has no "and".
        QTest::newRow("105") << "105"
                             << "one hundred and five";
        QTest::newRow("250") << "250"
                             << "two hundred and fifty";
        QTest::newRow("1000") << "1000"
                              << "one thousand";
        // An "and" also comes before a last group under a hundred that follows a higher scale
        // (1005, 2020, 1000001), but not before a last group with hundreds in it, as 1500 shows.
        QTest::newRow("1005") << "1005"
                              << "one thousand and five";
        QTest::newRow("1500") << "1500"
                              << "one thousand five hundred";
        QTest::newRow("2020") << "2020"
                              << "two thousand and twenty";
        QTest::newRow("20000") << "20000"
                               << "twenty thousand";
        QTest::newRow("100000") << "100000"
                                << "one hundred  thousand";
        // The "and" also falls inside an upper group: 101 thousand reads "one hundred and one
        // thousand".
        QTest::newRow("101000") << "101000"
                                << "one hundred and one thousand";
        QTest::newRow("1000001") << "1000001"
                                 << "one million and one";
        QTest::newRow("12345678") << "12345678"
                                  << "twelve million three hundred and forty five thousand six "
                                     "hundred and seventy eight";
        // A whole part of zero alone comes back as the digit itself, while 007 drops its leading
        // zeros and reads "seven"; compare the rows "00" and "empty" further down.
        QTest::newRow("0") << "0"
                           << "0";
        QTest::newRow("007") << "007"
                             << "seven";
        // An empty or zero whole part before a point reads "zero" followed by two blanks. After
        // the point each digit is said on its own, so 3.14 gives "one four", not "fourteen".
        QTest::newRow("0.5") << "0.5"
                             << "zero  point five";
        QTest::newRow(".5") << ".5"
                            << "zero  point five";
        QTest::newRow("3.14") << "3.14"
                              << "three point one four";
        // A whole part that ends in a bare hundred keeps its trailing blank before " point", which
        // gives two blanks; 1000.5 has only one.
        QTest::newRow("100.5") << "100.5"
                               << "one hundred  point five";
        QTest::newRow("1000.5") << "1000.5"
                                << "one thousand point five";
        // A trailing point with no digits after it still says "point" and nothing more.
        QTest::newRow("7.") << "7."
                            << "seven point";

        // Edge cases.
        QTest::newRow("1000000") << "1000000"
                                 << "one million";
        QTest::newRow("2000500") << "2000500"
                                 << "two million five hundred";
        QTest::newRow("1001") << "1001"
                              << "one thousand and one";
        QTest::newRow("21000") << "21000"
                               << "twenty one thousand";
        QTest::newRow("00123") << "00123"
                               << "one hundred and twenty three";
        // Zeros after the point are said one by one, so 10.05 keeps "zero" before "five".
        QTest::newRow("10.05") << "10.05"
                               << "ten point zero five";

        // Every word of the table, and the groups' cases.
        QTest::newRow("13") << "13"
                            << "thirteen";
        QTest::newRow("19") << "19"
                            << "nineteen";
        QTest::newRow("40") << "40"
                            << "forty";
        QTest::newRow("99") << "99"
                            << "ninety nine";
        QTest::newRow("110") << "110"
                             << "one hundred and ten";
        QTest::newRow("999") << "999"
                             << "nine hundred and ninety nine";
        QTest::newRow("45000") << "45000"
                               << "forty five thousand";
        QTest::newRow("1010") << "1010"
                              << "one thousand and ten";
        // No "and" comes before a thousands group under a hundred when that group has its own
        // scale word, so 1050000 and 1005000 read without one.
        QTest::newRow("1050000") << "1050000"
                                 << "one million fifty thousand";
        QTest::newRow("1005000") << "1005000"
                                 << "one million five thousand";
        QTest::newRow("1200000") << "1200000"
                                 << "one million two hundred  thousand";
        QTest::newRow("1999999")
            << "1999999"
            << "one million nine hundred and ninety nine thousand nine hundred and ninety nine";
        // The 22-digit row below is beyond any built-in integer type, yet it is still read by its
        // digit count, because the input is a string.
        QTest::newRow("quintillion") << "1000000000000000000"
                                     << "one quintillion";
        QTest::newRow("sextillion") << "2000000000000000000000"
                                    << "two sextillion";
        // 118 digits leave a one-digit top group, and ScaleName gives "octotrigintillion" for 118,
        // the last word in its table.
        QTest::newRow("118 digits")
            << "1" + QString(117, QLatin1Char('0')) << "one octotrigintillion";
        // With 122 digits the top group is "10" (122 mod 3 = 2). ScaleName returns empty from 121
        // digits on, so that group gets no scale word, and the all-zero groups below add nothing,
        // leaving "ten".
        QTest::newRow("122 digits: no scale word")
            << "10" + QString(120, QLatin1Char('0')) << "ten";

        // Mended: a run with two points is read, never a failure.
        QTest::newRow("1.2.3") << "1.2.3"
                               << "one point two point three";
        // A lone point reads the same as "0.": "zero", two blanks, then "point" with nothing after
        // it.
        QTest::newRow(".") << "."
                           << "zero  point";
        QTest::newRow("0.") << "0."
                            << "zero  point";
        // "00" comes back as "0", like "0" itself, while the empty string reads "zero".
        QTest::newRow("00") << "00"
                            << "0";
        QTest::newRow("empty") << ""
                               << "zero";
        // A letter is not rejected: it stays in the result after the spelled digit, separated by a
        // blank.
        QTest::newRow("not a number") << "1a"
                                      << "one a";
    }
    // QCOMPARE on QString checks every character, so the blanks in the expected words must match
    // exactly.
    void numberToWords()
    {
        QFETCH(QString, number);
        QFETCH(QString, words);
        QCOMPARE(NumberToWords(number), words);
    }

    // Only runs of digits and points are replaced; brackets, operators, letters and commas stay as
    // they are. A minus sign becomes " minus " with blanks on both sides, which is why "-3" starts
    // with a blank, and "5E2" gets no power word here.
    void convertNumbersToWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("words");
        QTest::newRow("2-1") << "2-1"
                             << "two minus one";
        QTest::newRow("-3") << "-3"
                            << " minus three";
        QTest::newRow("(2+3)*4") << "(2+3)*4"
                                 << "(two+three)*four";
        QTest::newRow("5E2") << "5E2"
                             << "fiveEtwo";
        QTest::newRow("answer 3 over 4") << "3 over 4"
                                         << "three over four";
        QTest::newRow("answer -1 over 2") << "-1 over 2"
                                          << " minus one over two";
        QTest::newRow("answer 2 and 1 over 2") << "2 and 1 over 2"
                                               << "two and one over two";
        QTest::newRow("answer .3333") << ".3333"
                                      << "zero  point three three three three";
        QTest::newRow("no numbers") << "hello"
                                    << "hello";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("numbers side by side") << "1,2"
                                              << "one,two";
    }
    // The copy is passed because ConvertNumbersToWords writes the words back into its argument,
    // and the fetched row must stay as it was.
    void convertNumbersToWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, words);
        QString variable = text;
        QCOMPARE(ConvertNumbersToWords(variable), words);
        QCOMPARE(variable, words); // the caller's variable holds the words
    }

    // Digits is the total digit count of a number. Each scale word covers three counts (4 to 6
    // give thousand, 7 to 9 million, 19 to 21 quintillion), and counts up to 3 or from 121 on give
    // an empty name.
    void scaleName_data()
    {
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("name");
        QTest::newRow("3") << 3 << "";
        QTest::newRow("4") << 4 << "thousand";
        QTest::newRow("6") << 6 << "thousand";
        QTest::newRow("7") << 7 << "million";
        QTest::newRow("10") << 10 << "billion";
        QTest::newRow("13") << 13 << "trillion";
        QTest::newRow("18") << 18 << "quadrillion";
        QTest::newRow("19") << 19 << "quintillion";
        QTest::newRow("21") << 21 << "quintillion";
        QTest::newRow("22") << 22 << "sextillion";
        QTest::newRow("40") << 40 << "dodecillion";
        QTest::newRow("70") << 70 << "dovigintillion";
        QTest::newRow("100") << 100 << "dotrigintillion";
        QTest::newRow("109") << 109 << "quintrigintillion";
        QTest::newRow("118") << 118 << "octotrigintillion";
        QTest::newRow("120") << 120 << "octotrigintillion";
        QTest::newRow("121") << 121 << "";
    }
    // The column's int is narrowed to qint16; every row here is well inside that range.
    void scaleName()
    {
        QFETCH(int, digits);
        QFETCH(QString, name);
        QCOMPARE(ScaleName(qint16(digits)), name);
    }

    // The step column picks the function under test. "group" spells up to three digits and adds
    // the scale word with a blank on each side, and an all-zero group gives nothing, not even its
    // scale word. "hundreds" ends in a blank for a bare hundred ("100") but not for "007". "word"
    // spells up to two digits.
    void eachStepSpellsItsDigits_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("words");
        QTest::newRow("group 000") << "group"
                                   << "000"
                                   << "";
        QTest::newRow("group 100") << "group"
                                   << "100"
                                   << "one hundred  thousand ";
        QTest::newRow("group 5") << "group"
                                 << "5"
                                 << "five thousand ";
        QTest::newRow("group 045") << "group"
                                   << "045"
                                   << "forty five thousand ";
        QTest::newRow("hundreds 100") << "hundreds"
                                      << "100"
                                      << "one hundred ";
        QTest::newRow("hundreds 007") << "hundreds"
                                      << "007"
                                      << "seven";
        QTest::newRow("hundreds 000") << "hundreds"
                                      << "000"
                                      << "";
        QTest::newRow("word 05") << "word"
                                 << "05"
                                 << "five";
        QTest::newRow("word 90") << "word"
                                 << "90"
                                 << "ninety";
    }
    // The scale word is fixed to "thousand" for every group row; the other two steps take no scale
    // word.
    void eachStepSpellsItsDigits()
    {
        QFETCH(QString, step);
        QFETCH(QString, input);
        QFETCH(QString, words);
        const QString scale = QStringLiteral("thousand");
        if (step == QLatin1String("group"))
            QCOMPARE(GroupToWords(input, scale), words);
        else if (step == QLatin1String("hundreds"))
            QCOMPARE(HundredsToWords(input), words);
        else
            QCOMPARE(NumberWord(input), words);
    }

    // Any run of digits and points, of any length, is read without failing.
    void neverFails()
    {
        // Only digits and points are drawn, so the strings include empty runs, runs of points
        // alone and runs with several points.
        const QString chars = QStringLiteral("0123456789.");
        // A fixed seed makes the 5000 strings the same on every run, so a failure can be repeated;
        // QVERIFY2 prints the failing input.
        quint32 seed = 12345;
        for (int i = 0; i < 5000; ++i) {
            QString s;
            // Lengths run from 0 to 139, past the 120 digits that ScaleName names.
            const int len = int(seed % 140);
            for (int j = 0; j < len; ++j) {
                seed = seed * 1103515245u + 12345u;
                // The bits above the lowest 16 of the stepped seed pick one of the 11 characters.
                s += chars[int((seed >> 16) % quint32(chars.size()))];
            }
            // The seed is stepped once more, so the next length comes from a new value rather than
            // the one that chose the last character.
            seed = seed * 1103515245u + 12345u;
            const QString w = NumberToWords(s);
            QVERIFY2(!w.contains(QLatin1Char('.')), qPrintable(s));
            // A digit is allowed only when the whole result is "0", the one result seen in the
            // rows above that is a digit.
            for (QChar c : w)
                QVERIFY2(!c.isDigit() || w == QLatin1String("0"), qPrintable(s + " -> " + w));
        }
    }
};

// The moc include supplies the meta-object for the Q_OBJECT class declared in this .cpp file.
QTEST_GUILESS_MAIN(TestNumberWords)
#include "tst_numberwords.moc"
