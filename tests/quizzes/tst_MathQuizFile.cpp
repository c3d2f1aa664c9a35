/*
 * Checks how typed sums become stored quiz records and how those records travel through files.
 * MathQuizFile::makeEntry evaluates a typed question into an Entry, or gives an error code through
 * its pointer. save, append and rewrite write each Entry as question, '_', answer, '@', words and
 * a CRLF. splitRecord and readForEdit read those lines back. The tests share one temporary folder
 * whose MathList subfolder initTestCase creates before any test writes into it, so initTestCase
 * must run first.
 */
#include "quizzes/MathQuizFile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace TestFiles;
using Entry = MathQuizFile::Entry;

class tst_MathQuizFile : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files written by one test stay in the folder for the
    // rest of the run. Each test writes to its own file name.
    QTemporaryDir m_dir;
    QString file(const QString &name) const { return m_dir.filePath("MathList/" + name); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(QDir().mkpath(m_dir.filePath("MathList"))); }

    // A typed question becomes its record: blanks removed, the evaluator's answer, the words.
    void makeEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("record");
        // The record keeps the question without its blanks: "5 + 6" is stored as "5+6", followed
        // by the answer 11 and the words.
        QTest::newRow("whole") << "5 + 6" << QByteArray("5+6_11@five plus six");
        QTest::newRow("decimal") << "7/2" << QByteArray("7/2_3.5@seven divided by two");
        // With '|' fractions the answer stays a fraction: 1|2 + 1|4 gives "3 over 4" rather than
        // 0.75.
        QTest::newRow("fraction") << "1|2 + 1|4"
                                  << QByteArray("1|2+1|4_3 over 4@one over two plus one over four");
        // A decimal point anywhere makes the whole answer decimal: ".75" with no leading zero. The
        // words hold two blanks between "zero" and "point", and the row pins them exactly.
        QTest::newRow("fraction with a point is decimal")
            << "1|2+.25" << QByteArray("1|2+.25_.75@one over two plus zero  point two five");
        // 'e' is read as a power here: 2e3 is 2 to the power 3, so the answer is 8.
        QTest::newRow("lower-case power") << "2e3" << QByteArray("2e3_8@two to the power of three");
    }

    void makeEntry()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, record);
        // The entry is both saved and read back, so the bytes on disk and the parsed Entry are
        // checked against each other.
        const std::optional<Entry> e = MathQuizFile::makeEntry(typed);
        QVERIFY(e.has_value());
        MathQuizFile::save(file("Made"), {*e});
        QCOMPARE(fileBytes(file("Made")), record + "\r\n");
        QCOMPARE(MathQuizFile::readForEdit(file("Made")), QList<Entry>{*e});
    }

    void makeEntryRefusesWhatDoesNotEvaluate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::newRow("division by 0") << "5/0"
                                       << "*ERR-DIV";
        QTest::newRow("empty") << ""
                               << "*ERR-?";
        QTest::newRow("a letter") << "5+x"
                                  << "*ERR-TOKEN";
        QTest::newRow("an underscore") << "5_6"
                                       << "*ERR-TOKEN";
        QTest::newRow("101 characters") << "1+" + QString("1+").repeated(49) + "11"
                                        << "*ERR-LENGTH";
    }

    void makeEntryRefusesWhatDoesNotEvaluate()
    {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QString got;
        // The error code comes only through the pointer. The refused call returns an empty
        // optional.
        QVERIFY(!MathQuizFile::makeEntry(typed, &got).has_value());
        QCOMPARE(got, code);
    }

    void hundredCharactersAreStored()
    {
        // "1 + " 49 times is 196 characters, or 98 without blanks. Adding "10" makes 100, and the
        // sum is 49 × 1 + 10 = 59.
        const QString typed = QString("1 + ").repeated(49) + "10"; // 100 without blanks
        const std::optional<Entry> e = MathQuizFile::makeEntry(typed);
        QVERIFY(e.has_value());
        QCOMPARE(e->question.size(), 100);
        QCOMPARE(e->answer, QString("59"));
    }

    void splitRecord_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<Entry>("entry");
        QTest::newRow("record") << "5*6_30@five multiplied by six" << true
                                << Entry{"5*6", "30", "five multiplied by six"};
        // The line is cut at its first '_', and what follows is cut at its first '@'. Later '@'
        // and '_' stay in the words.
        QTest::newRow("further @ and _ stay in the words")
            << "1+1_2@one @ plus _ one" << true << Entry{"1+1", "2", "one @ plus _ one"};
        // The first '_' is at index 3, so "a@b" is the question. The rest, "c@d", splits into
        // answer "c" and words "d".
        QTest::newRow("@ before the _ is question") << "a@b_c@d" << true << Entry{"a@b", "c", "d"};
        // Without '@' the call returns false but still fills the question and answer it found.
        QTest::newRow("no @") << "5+6_11" << false << Entry{"5+6", "11", ""};
        // Without '_' the whole line becomes the question.
        QTest::newRow("no _") << "5+6@11" << false << Entry{"5+6@11", "", ""};
        QTest::newRow("empty") << "" << false << Entry{};
    }

    void splitRecord()
    {
        QFETCH(QString, line);
        QFETCH(bool, whole);
        QFETCH(Entry, entry);
        Entry got;
        QCOMPARE(MathQuizFile::splitRecord(line, got), whole);
        QCOMPARE(got, entry);
    }

    void readForEditReportsBrokenLines()
    {
        // Holds four lines: "broken" has no separators, the third is empty and the last has no
        // CRLF. readForEdit keeps broken lines as rows and reports each with its 1-based line
        // number.
        putBytes(file("Edit"), "5+6_11@five plus six\r\nbroken\r\n\r\n2*2_4@two times two");
        QStringList problems;
        const QList<Entry> rows = MathQuizFile::readForEdit(file("Edit"), &problems);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(1).question, QString("broken"));
        QCOMPARE(rows.at(3).words, QString("two times two"));
        QCOMPARE(problems.size(), 2);
        QVERIFY(problems.at(0).startsWith("Line 2 "));
        QVERIFY(problems.at(1).startsWith("Line 3 "));
    }

    void readRewriteIsByteIdentical()
    {
        // Lines with extra '@' and '_' are included so that a read followed by a rewrite must give
        // back exactly the bytes that were read.
        const QByteArray bytes = "5+6_11@five plus six\r\n1|2+1|4_3 over 4@one over two plus "
                                 "one over four\r\n1+1_2@one @ plus _ one\r\n"
                                 "x_a_b@c\r\n";
        putBytes(file("Round"), bytes);
        MathQuizFile::rewrite(file("Round"), MathQuizFile::readForEdit(file("Round")));
        QCOMPARE(fileBytes(file("Round")), bytes);
    }

    void appendEndsAnUnterminatedLine()
    {
        // The file ends without CRLF, so append must end that line before it adds its own record.
        putBytes(file("Add"), "5+6_11@five plus six");
        MathQuizFile::append(file("Add"), *MathQuizFile::makeEntry("2*3"));
        QCOMPARE(fileBytes(file("Add")),
                 QByteArray("5+6_11@five plus six\r\n2*3_6@two multiplied by three\r\n"));
    }

    void refusalsLeaveTheFile_data()
    {
        // Selects the call that the lambda below makes, and lets one data table cover all three
        // writers.
        QTest::addColumn<int>("op"); // 0 save, 1 append, 2 rewrite
        QTest::addColumn<Entry>("entry");
        QTest::newRow("save: @ in the words") << 0 << Entry{"1+1", "2", "one @ one"};
        QTest::newRow("save: _ in the answer") << 0 << Entry{"1+1", "2_", "w"};
        QTest::newRow("append: _ in the question") << 1 << Entry{"1_1", "2", "w"};
        QTest::newRow("append: line break") << 1 << Entry{"1+1", "2", "one\r\nplus one"};
        QTest::newRow("rewrite: _ in the question") << 2 << Entry{"1_1", "2", "w"};
        QTest::newRow("rewrite: @ in the answer") << 2 << Entry{"1+1", "2@", "w"};
        QTest::newRow("rewrite: line break") << 2 << Entry{"1+1", "2", "w\n"};
    }

    void refusalsLeaveTheFile()
    {
        QFETCH(int, op);
        QFETCH(Entry, entry);
        putBytes(file("Keep"), "old_1@x\r\n");
        // errorNumberOf runs the lambda and returns the error number it raised. Each of these
        // entries holds a separator or a line break and must raise 5.
        QCOMPARE(errorNumberOf([&] {
                     if (op == 0)
                         MathQuizFile::save(file("Keep"), {entry});
                     else if (op == 1)
                         MathQuizFile::append(file("Keep"), entry);
                     else
                         MathQuizFile::rewrite(file("Keep"), {entry});
                 }),
                 5);
        // A refused entry must leave the earlier bytes in place, so the refusal has to come before
        // the file is opened for writing.
        QCOMPARE(fileBytes(file("Keep")), QByteArray("old_1@x\r\n"));
    }
};

QTEST_GUILESS_MAIN(tst_MathQuizFile)
#include "tst_MathQuizFile.moc"
