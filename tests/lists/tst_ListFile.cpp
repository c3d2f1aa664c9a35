/*
 * Writes chosen bytes into one temporary folder and checks what the list readers make of them:
 * either the lines they return or the number of the RuntimeError they throw. readAllKinds runs the
 * spelling, quiz and math readers on the same file, so every data row checks all three at once.
 * The limit and refusal tests build files exactly at, and one past, ListFile::kMaxRecords and
 * kMaxBytes, and check that the error text names the path with forward slashes only.
 */
#include "lists/ListFile.h"
#include "lists/SpellingListFile.h"
#include "platform/ui/RuntimeError.h"
#include "quizzes/MathQuizFile.h"
#include "quizzes/QuizFile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace TestFiles;

// The reading and writing every list kind shares, and the game's reader of each kind.
class tst_ListFile : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole run, so each slot uses its own file names, and readForPlay
    // rewrites "list" on every row.
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The game's readers of all three kinds must give the same answer for the same bytes.
    static QStringList readAllKinds(const QString &path)
    {
        const QStringList a = SpellingListFile::readForPlay(path);
        const QStringList b = QuizFile::readForPlay(path);
        const QStringList c = MathQuizFile::readForPlay(path);
        // qFatal stops the whole test process, not just the current row.
        if (a != b || a != c)
            qFatal("the three readers differ");
        return a;
    }

private Q_SLOTS:
    void readForPlay_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // An empty file gives an empty list, while the lone line end row below gives one empty
        // item.
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("one line") << QByteArray("cat__\r\n") << QStringList{"cat__"};
        QTest::newRow("no final line end")
            << QByteArray("cat__\r\ndog") << QStringList{"cat__", "dog"};
        // A final line end closes the last item without starting another, so four line ends give
        // four items, not five.
        QTest::newRow("blank lines are items")
            << QByteArray("a\r\n\r\nb\r\n\r\n") << QStringList{"a", "", "b", ""};
        QTest::newRow("a lone line end") << QByteArray("\r\n") << QStringList{""};
        QTest::newRow("LF only") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("lines of any shape")
            << QByteArray("no underscore\r\n_\r\na_b_c_d_e_f_g_h\r\n")
            << QStringList{"no underscore", "_", "a_b_c_d_e_f_g_h"};
        // Bytes that are not valid UTF-8 are taken as 8-bit code-page text, as the expected column
        // shows.
        QTest::newRow("8-bit accent") << QByteArray("caf\xE9__\r\n") << QStringList{"café__"};
        QTest::newRow("8-bit quotes of the code page")
            << QByteArray("\x93hi\x94_\x80\r\n") << QStringList{"“hi”_€"};
        QTest::newRow("UTF-8 with accents")
            << QByteArray("caf\xC3\xA9__\r\n") << QStringList{"café__"};
        QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                             "cat__\r\n")
                                               << QStringList{"cat__"};
        // One bad sequence sends the whole file to 8-bit, so the valid UTF-8 pair at its start is
        // read as two characters as well.
        QTest::newRow("broken UTF-8 is 8-bit")
            << QByteArray("\xC3\xA9 caf\xE9\r\n") << QStringList{"Ã© café"};
        QTest::newRow("a 40,000-character line") << QByteArray(40000, 'x') + "\r\n"
                                                 << QStringList{QString(40000, u'x')};
    }

    void readForPlay()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        putBytes(path("list"), bytes);
        QCOMPARE(readAllKinds(path("list")), lines);
    }

    void readForPlayLimits()
    {
        QByteArray full;
        // Exactly kMaxRecords lines is the most that is accepted; the "over" file adds one more
        // line.
        for (int i = 0; i < ListFile::kMaxRecords; ++i)
            full += "w__\r\n";
        putBytes(path("full"), full);
        QCOMPARE(readAllKinds(path("full")).size(), ListFile::kMaxRecords);
        putBytes(path("over"), full + "w__\r\n");
        // One record past the limit is refused with error 6 instead of being read in part.
        QCOMPARE(errorNumberOf([&] { readAllKinds(path("over")); }), 6);
    }

    void readForPlayRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::newRow("missing") << "missing" << 53;
        QTest::newRow("a folder") << "folder" << 75;
        QTest::newRow("UTF-16 cut short") << "utf16" << 75; // a whole one is read

        QTest::newRow("binary") << "binary" << 75;
        QTest::newRow("over 16 MB") << "huge" << 7;
    }

    void readForPlayRefusals()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        QDir().mkpath(path("folder"));
        // Eleven bytes: the two-byte mark and nine more, an odd count that leaves the last UTF-16
        // unit half written.
        putBytes(path("utf16"), QByteArray("\xFF\xFE"
                                           "c\0a\0t\0\r\0\n",
                                           11));
        putBytes(path("binary"), QByteArray("ab\0cd", 5));
        {
            QFile f(path("huge"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // resize makes a file one byte over kMaxBytes without writing its contents, and the
            // block closes it before it is read.
            QVERIFY(f.resize(ListFile::kMaxBytes + 1));
        }
        try {
            // Joined with "\\" as the program joins its folders; named with "/" all the same.
            SpellingListFile::readForPlay(m_dir.path() + "\\" + name);
            QFAIL("no error");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number(), number);
            // The description must name the file in its "/" form, although it was asked for with
            // "\\".
            QVERIFY2(e.description().contains(path(name)), qPrintable(e.description()));
            QVERIFY2(!e.description().contains('\\'), qPrintable(e.description()));
        }
    }

    void readForPlayFindsAnyCase()
    {
        QDir().mkpath(path("QList"));
        putBytes(path("QList/Capitals"), "q_a_b_c_d_2_\r\n");
        // The folder and file are made in mixed case and asked for in lower case with "\\", so the
        // reader must match names without regard to case.
        QCOMPARE(QuizFile::readForPlay(m_dir.path() + "\\qlist\\capitals"),
                 QStringList{"q_a_b_c_d_2_"});
    }
};

QTEST_GUILESS_MAIN(tst_ListFile)
#include "tst_ListFile.moc"
