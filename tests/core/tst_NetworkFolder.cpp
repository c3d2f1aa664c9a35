// The shared data folder: which typed paths are taken, how a share path finds the folder
// where the share is mounted, and which folders the lists can really be kept in.

#include "core/NetworkFolder.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using NetworkFolder::Check;

// Tests for NetworkFolder: which typed paths count as shares or folders, dropping one trailing
// separator, finding a share in a mount table, matching a typed path to a real folder, and probing
// a folder with check.
class TestNetworkFolder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Only text starting with two backslashes, two slashes or one slash is taken; a single
    // backslash, a drive letter or a relative name is refused.
    void acceptablePaths_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("unc");
        QTest::addColumn<bool>("acceptable");
        QTest::newRow("unc") << R"(\\Server\Share\Lists\)" << true << true;
        QTest::newRow("unc with slashes") << "//server/share" << true << true;
        QTest::newRow("folder path") << "/mnt/lists" << false << true;
        QTest::newRow("one backslash") << R"(\Server\Share)" << false << false;
        QTest::newRow("no leading separator") << R"(Server\Share)" << false << false;
        QTest::newRow("drive letter") << R"(C:\Lists)" << false << false;
        QTest::newRow("relative") << "lists" << false << false;
        // A leading blank is not trimmed, so this text starts with no separator and is refused.
        QTest::newRow("blank first") << R"( \\Server\Share)" << false << false;
    }
    void acceptablePaths()
    {
        QFETCH(QString, typed);
        QFETCH(bool, unc);
        QFETCH(bool, acceptable);
        QCOMPARE(NetworkFolder::isUncPath(typed), unc);
        QCOMPARE(NetworkFolder::isAcceptable(typed), acceptable);
    }

    void oneTrailingSeparatorGoes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("backslash") << R"(\\srv\share\)"
                                   << R"(\\srv\share)";
        QTest::newRow("slash") << "/mnt/lists/"
                               << "/mnt/lists";
        // Only the last separator goes, so "/mnt/lists//" still ends in one slash.
        QTest::newRow("only one") << "/mnt/lists//"
                                  << "/mnt/lists/";
        QTest::newRow("none") << "/mnt/lists"
                              << "/mnt/lists";
        QTest::newRow("root stays") << "/"
                                    << "/";
        QTest::newRow("empty") << ""
                               << "";
    }
    void oneTrailingSeparatorGoes()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(NetworkFolder::withoutTrailingSeparator(path), expected);
    }

    void sharesFoundWhereTheyAreMounted_data()
    {
        QTest::addColumn<QString>("unc");
        QTest::addColumn<QString>("expected"); // under the test folder; "-" for none
        QTest::newRow("share itself") << R"(\\nas\lists)"
                                      << "nas";
        QTest::newRow("any case") << R"(\\NAS\Lists\)"
                                  << "nas";
        // The part below the share is matched to the existing folder "class 3" in any case and
        // comes back in that folder's spelling.
        QTest::newRow("folder in share, case matched") << R"(\\nas\lists\CLASS 3)"
                                                       << "nas/class 3";
        QTest::newRow("folder not there yet") << R"(\\nas\lists\new\)"
                                              << "nas/new";
        // Both //nas/lists and //nas/lists/sub cover this path; the longer source wins, so only
        // "x" is appended to deeper.
        QTest::newRow("deeper mount wins") << R"(\\nas\lists\sub\x)"
                                           << "deeper/x";
        QTest::newRow("escaped blanks in table") << R"(\\school\shared drive\k)"
                                                 << "with blank/k";
        QTest::newRow("smb3 type") << "//teacher/pub"
                                   << "teacher";
        // A desktop mount is found by the server and share inside the gvfs folder name, in any
        // case, whatever its domain and user fields; the rest of the path is kept as typed.
        QTest::newRow("desktop mount") << R"(\\Office\Docs\Year 2)"
                                       << "gvfs/office/Year 2";
        QTest::newRow("unknown share") << R"(\\nas\other)"
                                       << "-";
        // The only fileserver line is of type nfs4, which is not a share type, so nothing is found
        // although its mount point exists.
        QTest::newRow("nfs is not a share") << R"(\\fileserver\export)"
                                            << "-";
        QTest::newRow("server alone") << R"(\\nas)"
                                      << "-";
        // Names are compared whole: "lists" does not match "listsold".
        QTest::newRow("prefix of a name") << R"(\\nas\listsold)"
                                          << "-";
        QTest::newRow("not unc") << "/mnt/nas"
                                 << "-";
    }
    void sharesFoundWhereTheyAreMounted()
    {
        QFETCH(QString, unc);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(QDir().mkpath(root + "/nas/class 3"));
        QVERIFY(QDir().mkpath(root + "/deeper"));
        QVERIFY(QDir().mkpath(root + "/with blank"));
        QVERIFY(QDir().mkpath(root + "/teacher"));
        QVERIFY(QDir().mkpath(root + "/gvfs/smb-share:domain=HOME,server=office,share=docs,"
                                     "user=sam"));
        // An sftp mount of the same server sits beside the share, so only the smb-share folder may
        // be taken.
        QVERIFY(QDir().mkpath(root + "/gvfs/sftp:host=office"));
        QString spaced = root + "/with blank";
        spaced.replace(' ', "\\040");
        // Each line holds source, mount point, type, options and two numbers; the first line is
        // not a share and the last is malformed, and both must be passed over.
        const QString table = "/dev/vda / ext4 rw 0 0\n"
                              "//nas/lists " +
                              root +
                              "/nas cifs rw,relatime 0 0\n"
                              "//nas/lists/sub " +
                              root +
                              "/deeper cifs rw 0 0\n"
                              "//school/shared\\040drive " +
                              spaced +
                              " cifs rw 0 0\n"
                              "//teacher/pub " +
                              root +
                              "/teacher smb3 rw 0 0\n"
                              "fileserver:/export " +
                              root +
                              "/nas nfs4 rw 0 0\n"
                              "broken line\n";
        // The table text and gvfs folder are handed in, so the result depends only on what this
        // test builds.
        const QString got = NetworkFolder::resolveUnc(unc, table, root + "/gvfs");
        if (expected == "-") {
            QCOMPARE(got, QString());
        } else if (expected.startsWith("gvfs/office")) {
            // "gvfs/office" is 11 characters, so expected.mid(11) leaves "/Year 2" to append to
            // the real gvfs folder name.
            QCOMPARE(got, root + "/gvfs/smb-share:domain=HOME,server=office,share=docs,user=sam" +
                              expected.mid(11));
        } else {
            QCOMPARE(got, root + "/" + expected);
        }
    }

    // localFolder gives the existing folder for a typed path, and an empty string for a relative
    // name or a share not mounted here.
    void localFolderOfTypedPaths()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.path() + "/Lists"));
        // A typed folder path is matched to the folder's real spelling.
        QCOMPARE(NetworkFolder::localFolder(dir.path() + "/LISTS/"), dir.path() + "/Lists");
        QCOMPARE(NetworkFolder::localFolder("lists"), QString());
        // A share that is not mounted here has no folder.
        QCOMPARE(NetworkFolder::localFolder(R"(\\no-such-server-here\share)"), QString());
    }

    // check gives Ok only for an existing folder it can write into; a missing path, a file, a path
    // under a file and an empty path are all Missing.
    void checkTriesTheFolderForReal()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(QDir().mkpath(root + "/ok"));
        QFile file(root + "/plain");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QCOMPARE(NetworkFolder::check(root + "/ok"), Check::Ok);
        QCOMPARE(NetworkFolder::check(root + "/missing"), Check::Missing);
        QCOMPARE(NetworkFolder::check(root + "/plain"), Check::Missing);
        // Under a file nothing can exist, whoever asks (root included).
        QCOMPARE(NetworkFolder::check(root + "/plain/sub"), Check::Missing);
        QCOMPARE(NetworkFolder::check(QString()), Check::Missing);
        // The probe file does not stay behind.
        QCOMPARE(
            QDir(root + "/ok").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
    }

    // NotWritable is tried as another user, since a privileged user could write into the folder
    // whatever its mode bits say.
    void readOnlyFolderIsNotWritable()
    {
        QTemporaryDir dir;
        const QString ro = dir.path() + "/ro";
        QVERIFY(QDir().mkpath(ro));
        Unprivileged::openUp(dir.path());
        QVERIFY(QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther |
                                              QFileDevice::ReadGroup | QFileDevice::ExeGroup));
        // The lambda gives 0 only when check says NotWritable; a negative code means no
        // unprivileged user could be used.
        const int code = Unprivileged::run(
            [&] { return NetworkFolder::check(ro) == Check::NotWritable ? 0 : 1; });
        // Owner write comes back before the result is judged, so neither a skip nor a failure
        // leaves the folder read-only.
        QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner);
        if (code < 0)
            QSKIP("no unprivileged user to try a read-only folder with");
        QCOMPARE(code, 0);
    }
};

QTEST_GUILESS_MAIN(TestNetworkFolder)
#include "tst_NetworkFolder.moc"
