/*
 * Tests how SpellingListFile reads, splits, saves, appends and rewrites spelling-list files in a
 * temporary "Lists" folder. Each record is spelling, pronunciation and sentence joined by
 * underscores and ended by CR LF, stored one byte per character. The checks compare raw file bytes
 * through the TestFiles helpers putBytes and fileBytes. Each refusal is checked by the error
 * number that errorNumberOf reports for the call. initTestCase must create the folder before any
 * other test writes into it.
 */
#include "lists/SpellingListFile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace TestFiles;
using Entry = SpellingListFile::Entry;

class tst_SpellingListFile : public QObject
{
    Q_OBJECT

private:
    // Lives for the whole test case, so files stay between tests; each test first overwrites or
    // removes the file it uses.
    QTemporaryDir m_dir;
    QString lists() const { return m_dir.filePath("Lists"); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(QDir().mkpath(lists())); }

    void saveWritesExactBytes_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<QByteArray>("bytes");
        // An empty list gives an empty file, not a lone line end, because each record carries its
        // own CR LF.
        QTest::newRow("no words") << QList<Entry>{} << QByteArray();
        QTest::newRow("word alone") << QList<Entry>{{"cat", "", ""}} << QByteArray("cat__\r\n");
        QTest::newRow("all fields")
            << QList<Entry>{{"cat", "kat", "The cat sat."}, {"dog", "", "A dog."}}
            << QByteArray("cat_kat_The cat sat.\r\ndog__A dog.\r\n");
        QTest::newRow("blanks kept")
            << QList<Entry>{{" a ", "  ", " s "}} << QByteArray(" a _  _ s \r\n");
        // The accented letter takes a single byte in the file, not the two bytes of UTF-8.
        QTest::newRow("8-bit accent")
            << QList<Entry>{{"café", "", ""}} << QByteArray("caf\xE9__\r\n");
        QTest::newRow("empty spelling") << QList<Entry>{{"", "", ""}} << QByteArray("__\r\n");
    }

    void saveWritesExactBytes()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(QByteArray, bytes);
        const QString file = lists() + "/week1";
        // Writing old contents first shows that save replaces the file rather than adding to it.
        putBytes(file, "old contents\r\n");
        SpellingListFile::save(file, entries);
        QCOMPARE(fileBytes(file), bytes);
        // Reading the saved file must give back the same entries, blanks and the empty spelling
        // included.
        QCOMPARE(SpellingListFile::readForEdit(file), entries);
    }

    void saveKeepsTheExistingName()
    {
        putBytes(lists() + "/Week2", "old__\r\n");
        // The path uses backslashes and other letter case, yet the existing "Week2" is written and
        // no second file appears.
        SpellingListFile::save(m_dir.path() + "\\lists\\week2", {{"new", "", ""}});
        QCOMPARE(fileBytes(lists() + "/Week2"), QByteArray("new__\r\n"));
        QVERIFY(!QFile::exists(lists() + "/week2"));
    }

    void splitRecord_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<Entry>("entry");
        QTest::newRow("no separator") << "cat" << Entry{"cat", "", ""};
        QTest::newRow("one separator") << "cat_kat" << Entry{"cat", "kat", ""};
        QTest::newRow("one separator at the end") << "cat_" << Entry{"cat", "", ""};
        QTest::newRow("two") << "cat_kat_The cat." << Entry{"cat", "kat", "The cat."};
        // Only the first two underscores split the line, so "a_b_c_d_e" leaves "c_d_e" as the
        // sentence.
        QTest::newRow("more: the sentence keeps them") << "a_b_c_d_e" << Entry{"a", "b", "c_d_e"};
        QTest::newRow("empty line") << "" << Entry{"", "", ""};
        QTest::newRow("separators only") << "__" << Entry{"", "", ""};
        QTest::newRow("blanks kept") << " a _ b _ c " << Entry{" a ", " b ", " c "};
    }

    void splitRecord()
    {
        QFETCH(QString, line);
        QFETCH(Entry, entry);
        QCOMPARE(SpellingListFile::splitRecord(line), entry);
    }

    // Whatever shape a stored line has, reading it for editing and writing the list back
    // changes no byte (lines that are not whole records get both separators).
    void readRewriteIsByteIdentical_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("rewritten");
        const QByteArray whole = "cat_kat_The cat sat.\r\ndog__\r\n a _ b _ c \r\n"
                                 "a_b_c_d_e\r\n__\r\ncaf\xE9__\r\n";
        QTest::newRow("whole records") << whole << whole;
        QTest::newRow("empty") << QByteArray() << QByteArray();
        // Lines with fewer than two separators are padded: "dog_dawg" becomes "dog_dawg_" and an
        // empty line becomes "__".
        QTest::newRow("short lines get their separators")
            << QByteArray("cat\r\ndog_dawg\r\n\r\n") << QByteArray("cat__\r\ndog_dawg_\r\n__\r\n");
        // A 40,000-character sentence survives reading and rewriting unchanged.
        QTest::newRow("a 40,000-character sentence")
            << QByteArray("w__") + QByteArray(40000, 's') + "\r\n"
            << QByteArray("w__") + QByteArray(40000, 's') + "\r\n";
    }

    void readRewriteIsByteIdentical()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, rewritten);
        const QString file = lists() + "/round";
        putBytes(file, bytes);
        SpellingListFile::rewrite(file, SpellingListFile::readForEdit(file));
        QCOMPARE(fileBytes(file), rewritten);
    }

    void appendEndsAnUnterminatedLine_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // "<missing>" is a marker: the file is removed and not written again, so append has to
        // create it.
        QTest::newRow("missing file") << QByteArray("<missing>") << QByteArray("new_nu_\r\n");
        QTest::newRow("empty file") << QByteArray() << QByteArray("new_nu_\r\n");
        QTest::newRow("terminated")
            << QByteArray("cat__\r\n") << QByteArray("cat__\r\nnew_nu_\r\n");
        QTest::newRow("unterminated")
            << QByteArray("cat__\r\ndog__") << QByteArray("cat__\r\ndog__\r\nnew_nu_\r\n");
        // The file's UTF-8 accent comes back as one byte, so append writes the earlier lines out
        // again rather than only adding bytes at the end.
        QTest::newRow("UTF-8 is written back 8-bit")
            << QByteArray("caf\xC3\xA9__\r\n") << QByteArray("caf\xE9__\r\nnew_nu_\r\n");
    }

    void appendEndsAnUnterminatedLine()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QString file = lists() + "/append";
        QFile::remove(file);
        if (before != "<missing>")
            putBytes(file, before);
        SpellingListFile::append(file, {"new", "nu", ""});
        QCOMPARE(fileBytes(file), after);
    }

    // A refused save, append or rewrite leaves the old file exactly as it was.
    void refusalsLeaveTheFile_data()
    {
        QTest::addColumn<int>("op"); // 0 save, 1 append, 2 rewrite
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<int>("number");
        // Every row expects error 5: an underscore in any field, a CR or LF, or a character with
        // no 8-bit form.
        QTest::newRow("save: _ in the sentence") << 0 << Entry{"a", "", "x_y"} << 5;
        QTest::newRow("save: _ in the spelling") << 0 << Entry{"a_b", "", ""} << 5;
        QTest::newRow("save: line break") << 0 << Entry{"a", "", "one\r\ntwo"} << 5;
        QTest::newRow("save: lone LF") << 0 << Entry{"a", "", "one\ntwo"} << 5;
        QTest::newRow("save: unencodable") << 0 << Entry{"\u4e00", "", ""} << 5;
        QTest::newRow("append: _ in the pronunciation") << 1 << Entry{"a", "_", ""} << 5;
        QTest::newRow("append: line break") << 1 << Entry{"a\r", "", ""} << 5;
        QTest::newRow("rewrite: _ in the pronunciation") << 2 << Entry{"a", "b_c", ""} << 5;
        QTest::newRow("rewrite: _ in the spelling") << 2 << Entry{"a_", "", ""} << 5;
        QTest::newRow("rewrite: line break") << 2 << Entry{"a", "", "x\ny"} << 5;
    }

    void refusalsLeaveTheFile()
    {
        QFETCH(int, op);
        QFETCH(Entry, entry);
        QFETCH(int, number);
        const QString file = lists() + "/keep";
        putBytes(file, "cat__\r\n");
        // The refused entry follows a valid one, so a call that wrote records one by one before
        // failing would leave "dog__" behind.
        const QList<Entry> list{{"dog", "", ""}, entry};
        QCOMPARE(errorNumberOf([&] {
                     if (op == 0)
                         SpellingListFile::save(file, list);
                     else if (op == 1)
                         SpellingListFile::append(file, entry);
                     else
                         SpellingListFile::rewrite(file, list);
                 }),
                 number);
        QCOMPARE(fileBytes(file), QByteArray("cat__\r\n"));
        // QDir::Hidden also lists leftover temporary files starting with "keep", so this shows a
        // refused write leaves none.
        QCOMPARE(QDir(lists()).entryList({"keep*"}, QDir::Files | QDir::Hidden),
                 QStringList{"keep"});
    }

    void recordLimit()
    {
        const QString file = lists() + "/big";
        // 32767 records of "w__\r\n" take 5 bytes each, 163,835 bytes in all; a 32768th record
        // gets error 5 from append, save and rewrite alike.
        QList<Entry> list(32767, Entry{"w", "", ""});
        SpellingListFile::save(file, list);
        QCOMPARE(QFileInfo(file).size(), qint64(32767 * 5));
        // The file is full: one more word is refused and the file stays as it was.
        QCOMPARE(errorNumberOf([&] { SpellingListFile::append(file, {"x", "", ""}); }), 5);
        QCOMPARE(QFileInfo(file).size(), qint64(32767 * 5));
        list.append(Entry{"x", "", ""});
        QCOMPARE(errorNumberOf([&] { SpellingListFile::save(file, list); }), 5);
        QCOMPARE(errorNumberOf([&] { SpellingListFile::rewrite(file, list); }), 5);
        QCOMPARE(QFileInfo(file).size(), qint64(32767 * 5));
    }

    void missingFolder()
    {
        QCOMPARE(errorNumberOf([&] {
                     // Saving into a folder that does not exist gives error 76; reading a file
                     // that does not exist gives 53.
                     SpellingListFile::save(m_dir.filePath("NoSuch/list"), {{"a", "", ""}});
                 }),
                 76);
        QCOMPARE(errorNumberOf([&] { SpellingListFile::readForEdit(lists() + "/none"); }), 53);
    }
};

QTEST_GUILESS_MAIN(tst_SpellingListFile)
#include "tst_SpellingListFile.moc"
