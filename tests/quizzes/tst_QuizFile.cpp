/*
 * Tests how QuizFile reads and writes multiple-choice quiz files in a QList folder inside a
 * temporary directory. In these files each question is one line of six fields, each ended by "_",
 * and the line ends in CRLF. Each test writes raw bytes with putBytes, calls save, append,
 * rewrite, readForEdit or checkNew, and compares the result or the bytes read back with fileBytes.
 * The cases cover exact output bytes and how readForEdit splits damaged lines and reports them by
 * line number. They also cover byte-identical round trips, and that a field checkNew refuses stops
 * save, append and rewrite with error 5 before the file changes.
 */
#include "quizzes/QuizFile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace TestFiles;
using Entry = QuizFile::Entry;

// Every test shares one temporary folder and reuses file names such as "Quiz" and "Keep", so each
// test first writes the bytes it starts from.
class tst_QuizFile : public QObject
{
    Q_OBJECT

private:
    // The temporary directory is removed with the test object, taking every quiz file written here
    // with it.
    QTemporaryDir m_dir;
    // All test files sit in the QList subfolder, which initTestCase creates.
    QString file(const QString &name) const { return m_dir.filePath("QList/" + name); }
    // A valid entry whose correct number "2" points at "Paris"; tests change one field of it to
    // make a bad entry.
    static Entry good() { return {"Capital of France?", "Rome", "Paris", "Madrid", "Berlin", "2"}; }

private Q_SLOTS:
    // The QList folder is made once before the first test, and a failure here stops the whole run.
    void initTestCase() { QVERIFY(QDir().mkpath(m_dir.filePath("QList"))); }

    void saveWritesExactBytes_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<QByteArray>("bytes");
        // An empty list must leave a zero-byte file, not a lone line ending.
        QTest::newRow("no questions") << QList<Entry>{} << QByteArray();
        QTest::newRow("one") << QList<Entry>{good()}
                             << QByteArray("Capital of France?_Rome_Paris_Madrid_Berlin_2_\r\n");
        // Leading and trailing blanks are kept as written, equal answers are allowed, and the
        // expected bytes show each "é" written as the single byte E9 rather than as UTF-8.
        QTest::newRow("blanks, equal answers, accents")
            << QList<Entry>{{" q ", "é", "é", "é", " é ", "4"}, good()}
            << QByteArray(" q _\xE9_\xE9_\xE9_ \xE9 _4_\r\n"
                          "Capital of France?_Rome_Paris_Madrid_Berlin_2_\r\n");
    }

    void saveWritesExactBytes()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(QByteArray, bytes);
        // The file starts with other content, so save must replace it, including for the empty
        // list, rather than add to it.
        putBytes(file("Quiz"), "old\r\n");
        // The path uses backslashes and a lower-case "qlist", while the check reads "QList/Quiz",
        // so save must reach the same file despite the separators and letter case.
        QuizFile::save(m_dir.path() + "\\qlist\\Quiz", entries);
        QCOMPARE(fileBytes(file("Quiz")), bytes);
        QStringList problems;
        // Reading the saved file must give back exactly the entries saved, with nothing reported.
        QCOMPARE(QuizFile::readForEdit(file("Quiz"), &problems), entries);
        QCOMPARE(problems, QStringList());
    }

    // The editor's split. A line lacking its last "_" keeps its number (the game plays it);
    // shorter lines keep what can be found and are reported; a line with no "_" is no row.
    void readForEdit_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("row");
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<bool>("reported");
        QTest::newRow("whole") << QByteArray("q_a_b_c_d_3_") << true
                               << Entry{"q", "a", "b", "c", "d", "3"} << false;
        QTest::newRow("text after the sixth _ dropped")
            << QByteArray("q_a_b_c_d_3_extra_more") << true << Entry{"q", "a", "b", "c", "d", "3"}
            << false;
        QTest::newRow("no final _")
            << QByteArray("q_a_b_c_d_3") << true << Entry{"q", "a", "b", "c", "d", "3"} << false;
        QTest::newRow("two-digit number kept")
            << QByteArray("q_a_b_c_d_10_") << true << Entry{"q", "a", "b", "c", "d", "10"} << false;
        QTest::newRow("four _") << QByteArray("q_a_b_c_d") << true
                                << Entry{"q", "a", "b", "c", "", ""} << true;
        QTest::newRow("one _") << QByteArray("q_a") << true << Entry{"q", "", "", "", "", ""}
                               << true;
        QTest::newRow("no _") << QByteArray("just text") << false << Entry{} << true;
        QTest::newRow("empty line") << QByteArray("") << false << Entry{} << true;
        // Six "_" with nothing between them form a row of empty fields that is not reported,
        // because the split only counts separators.
        QTest::newRow("empty fields") << QByteArray("______") << true << Entry{} << false;
    }

    void readForEdit()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, row);
        QFETCH(Entry, entry);
        QFETCH(bool, reported);
        putBytes(file("Edit"), "a_1_2_3_4_1_\r\n" + line + "\r\nz_1_2_3_4_4_\r\n");
        QStringList problems;
        const QList<Entry> rows = QuizFile::readForEdit(file("Edit"), &problems);
        // A line with no "_" gives no row, leaving only the two neighbours.
        QCOMPARE(rows.size(), row ? 3 : 2);
        QCOMPARE(rows.first().question, QString("a"));
        QCOMPARE(rows.last().question, QString("z"));
        if (row)
            QCOMPARE(rows.at(1), entry);
        // Each damaged line gives exactly one problem, and the problem names its line.
        QCOMPARE(problems.size(), reported ? 1 : 0);
        if (reported)
            QVERIFY2(problems.first().startsWith("Line 2 "), qPrintable(problems.first()));
    }

    void readRewriteIsByteIdentical()
    {
        // The bytes hold blanks around fields, two identical lines and a question of 33000 bytes;
        // the round trip must keep each of them byte for byte, with no trimming, merging or length
        // cut.
        const QByteArray bytes = "Capital of France?_Rome_Paris_Madrid_Berlin_2_\r\n"
                                 " q _ a _ b _ c _ d _4_\r\n"
                                 "same_x_x_x_x_1_\r\nsame_x_x_x_x_1_\r\n" +
                                 QByteArray(33000, 'q') + "_a_b_c_d_3_\r\n";
        putBytes(file("Round"), bytes);
        QuizFile::rewrite(file("Round"), QuizFile::readForEdit(file("Round")));
        QCOMPARE(fileBytes(file("Round")), bytes);
        // A line the game plays without its last "_" is mended, never damaged.
        putBytes(file("Round"), "q_a_b_c_d_3\r\n");
        QuizFile::rewrite(file("Round"), QuizFile::readForEdit(file("Round")));
        QCOMPARE(fileBytes(file("Round")), QByteArray("q_a_b_c_d_3_\r\n"));
    }

    void appendEndsAnUnterminatedLine()
    {
        // The file ends without CRLF, so append must end that line first; otherwise the new
        // question would join the last one.
        putBytes(file("Add"), "q_a_b_c_d_1_");
        QuizFile::append(file("Add"), good());
        QCOMPARE(fileBytes(file("Add")),
                 QByteArray("q_a_b_c_d_1_\r\nCapital of France?_Rome_Paris_Madrid_Berlin_2_\r\n"));
    }

    void checkNew_data()
    {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("why");
        QTest::newRow("good") << good() << "";
        // A single blank counts as text, so only a truly empty field is refused.
        QTest::newRow("blank answer is text") << Entry{"q", " ", "b", "c", "d", "1"} << "";
        QTest::newRow("empty question")
            << Entry{"", "a", "b", "c", "d", "1"} << "the question is empty";
        QTest::newRow("empty answer 3")
            << Entry{"q", "a", "b", "", "d", "1"} << "answer 3 is empty";
        QTest::newRow("_ in answer 4")
            << Entry{"q", "a", "b", "c", "d_", "1"} << "answer 4 holds \"_\"";
        QTest::newRow("line break in the question")
            << Entry{"q\r\nq", "a", "b", "c", "d", "1"} << "the question holds a line break";
        QTest::newRow("empty number")
            << Entry{"q", "a", "b", "c", "d", ""} << "the correct number is empty";
        // Only one of the exact strings "1" to "4" is accepted. "10" is refused here even though
        // readForEdit keeps it when reading, and "01" and " 1" are refused despite their value.
        for (const char *n : {"0", "5", "10", "01", " 1", "x"}) {
            QTest::addRow("number '%s'", n)
                << Entry{"q", "a", "b", "c", "d", n} << "the correct number must be 1, 2, 3 or 4";
        }
    }

    // Every refusal of checkNew stops save and append before the file is touched.
    void checkNew()
    {
        QFETCH(Entry, entry);
        QFETCH(QString, why);
        QCOMPARE(QuizFile::checkNew(entry), why);
        putBytes(file("Keep"), "old\r\n");
        // errorNumberOf runs the call and gives the error number it raised, with 0 when none was
        // raised; save gets a good entry first, so a refusal must come before anything is written.
        const int save = errorNumberOf([&] { QuizFile::save(file("Keep"), {good(), entry}); });
        const int append = errorNumberOf([&] { QuizFile::append(file("Keep"), entry); });
        if (why.isEmpty()) {
            QCOMPARE(save, 0);
            QCOMPARE(append, 0);
        } else {
            QCOMPARE(save, 5);
            QCOMPARE(append, 5);
            // After both refusals the file still holds its starting bytes.
            QCOMPARE(fileBytes(file("Keep")), QByteArray("old\r\n"));
        }
    }

    // An answer holding "_" or a question holding a line break would move the fields that follow
    // it, so rewrite refuses them with error 5 and leaves the file as it was.
    void rewriteRefusesAShiftingField()
    {
        putBytes(file("Keep"), "old\r\n");
        Entry e = good();
        e.answer2 = "a_b";
        QCOMPARE(errorNumberOf([&] { QuizFile::rewrite(file("Keep"), {e}); }), 5);
        e = good();
        e.question = "two\nlines";
        QCOMPARE(errorNumberOf([&] { QuizFile::rewrite(file("Keep"), {e}); }), 5);
        QCOMPARE(fileBytes(file("Keep")), QByteArray("old\r\n"));
    }
};

// Runs the tests without a GUI application, since only files are involved.
QTEST_GUILESS_MAIN(tst_QuizFile)
#include "tst_QuizFile.moc"
