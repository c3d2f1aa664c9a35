/*
 * Checks how stored paths, written with either slash and in any letter case, are matched to real
 * entries on disk. It also covers the existence checks, the bare file name test and the program
 * folder setting. A fixed tree of folders and files is made once in a temporary directory and
 * shared by all test functions. One function makes its own pair of folders to test names that
 * differ only in case.
 */
#include "platform/files/AppPaths.h"
#include "platform/files/PathResolver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_PathResolver : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString root() const { return m_dir.path(); }

private Q_SLOTS:
    // Pic.BMP has a mixed-case extension, so lookups in another case must return that exact
    // spelling; the files stay empty because only their names matter.
    void initTestCase()
    {
        QDir d(root());
        d.mkpath("QList");
        d.mkpath("Lessons/LMy Lesson");
        d.mkpath("MathList");
        QFile f(root() + "/QList/Capitals");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QFile g(root() + "/Lessons/LMy Lesson/Pic.BMP");
        QVERIFY(g.open(QIODevice::WriteOnly));
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("real"); // relative to the test folder
        // Each row gives a path relative to the test folder and the real path it must resolve to.
        // A part that matches nothing on disk is kept as written, and so is every part after it,
        // as the lists/week1 row shows.
        QTest::newRow("exact") << "/QList/Capitals"
                               << "/QList/Capitals";
        QTest::newRow("lower case folder") << "/qlist/Capitals"
                                           << "/QList/Capitals";
        QTest::newRow("both in other case") << "/QLIST/capitals"
                                            << "/QList/Capitals";
        QTest::newRow("backslashes") << "\\Qlist\\CAPITALS"
                                     << "/QList/Capitals";
        QTest::newRow("mixed separators, doubled") << "\\\\lessons//lmy lesson\\pic.bmp"
                                                   << "/Lessons/LMy Lesson/Pic.BMP";
        QTest::newRow("missing file kept as written") << "\\qlist\\New Quiz"
                                                      << "/QList/New Quiz";
        QTest::newRow("missing folder, rest as written") << "\\lists\\week1"
                                                         << "/lists/week1";
        QTest::newRow("trailing separator dropped") << "\\mathlist\\"
                                                    << "/MathList";
        // An empty stored path resolves to the test folder itself.
        QTest::newRow("the folder itself") << ""
                                           << "";
    }
    void resolve()
    {
        QFETCH(QString, stored);
        QFETCH(QString, real);
        QCOMPARE(PathResolver::resolve(root() + stored), root() + real);
    }

    void uncPathKeepsItsDoubleSlash()
    {
        // A leading pair of backslashes becomes a leading double slash, not a single one. A
        // drive-letter path only has its separators turned into slashes.
        QCOMPARE(PathResolver::resolve("\\\\server\\share\\Lists"),
                 QString("//server/share/Lists"));
        QVERIFY(!PathResolver::exists("\\\\server\\share\\Lists"));
        QCOMPARE(PathResolver::resolve("C:\\Games\\Lists"), QString("C:/Games/Lists"));
        QCOMPARE(PathResolver::resolve("/"), QString("/"));
        QCOMPARE(PathResolver::resolve(QString()), QString());
    }

    void existsIsFileIsDir()
    {
        QVERIFY(PathResolver::isDir(root() + "\\qlist"));
        QVERIFY(!PathResolver::isFile(root() + "\\qlist"));
        QVERIFY(PathResolver::isFile(root() + "\\QLIST\\capitals"));
        QVERIFY(PathResolver::exists(root() + "/lessons/LMY LESSON"));
        QVERIFY(!PathResolver::exists(root() + "/qlist/capitals/x"));
        QVERIFY(!PathResolver::exists(QString()));
        // A path with a NUL character inside is not a folder.
        QVERIFY(!PathResolver::isDir(root() + QChar(0) + "x"));
    }

    void exactSpellingWinsOverAnotherCase()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("data");
        QDir(dir.path()).mkdir("Data");
        // When two folders differ only in case, an exact spelling picks its own folder, while
        // DATA, which matches neither exactly, gets Data.
        QCOMPARE(PathResolver::resolve(dir.path() + "/Data"), dir.path() + "/Data");
        QCOMPARE(PathResolver::resolve(dir.path() + "/data"), dir.path() + "/data");
        QCOMPARE(PathResolver::resolve(dir.path() + "/DATA"), dir.path() + "/Data"); // first sorted
    }

    void bareFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bare");
        // A bare name may hold blanks, dots and accented letters. It may not hold a separator of
        // either kind, be made only of dots, or contain a control character, counting DEL and the
        // 0x80-0x9F block.
        QTest::newRow("plain") << "Week1" << true;
        QTest::newRow("blanks and dots") << "My list. v2" << true;
        QTest::newRow("accented") << QString::fromUtf8("caf\xc3\xa9") << true;
        QTest::newRow("dots inside") << "a..b" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("climbs out") << "..\\..\\Set" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("tab") << "a\tb" << false;
        QTest::newRow("newline") << "a\nb" << false;
        QTest::newRow("nul") << QString("a") + QChar(0) << false;
        QTest::newRow("delete char") << QString("a") + QChar(0x7F) << false;
        QTest::newRow("C1 control") << QString("a") + QChar(0x85) << false;
    }
    void bareFileName()
    {
        QFETCH(QString, name);
        QFETCH(bool, bare);
        QCOMPARE(PathResolver::isBareFileName(name), bare);
    }

    void appPaths()
    {
        // With no folder set, the program folder is the application's own. A trailing slash on a
        // set folder is dropped. programFile finds an existing entry in any case, so qlist gives
        // QList, and keeps a missing name such as Set as written. Setting an empty string goes
        // back to the application folder, which keeps later tests unaffected.
        QCOMPARE(AppPaths::programFolder(), QCoreApplication::applicationDirPath());
        AppPaths::setProgramFolder(root() + "/");
        QCOMPARE(AppPaths::programFolder(), root());
        QCOMPARE(AppPaths::programFile("qlist"), root() + "/QList");
        QCOMPARE(AppPaths::programFile("Set"), root() + "/Set");
        AppPaths::setProgramFolder(QString());
        QCOMPARE(AppPaths::programFolder(), QCoreApplication::applicationDirPath());
    }
};

QTEST_GUILESS_MAIN(tst_PathResolver)
#include "tst_PathResolver.moc"
