/*
 * Checks the file operations against real folders made in temporary directories: copying files and
 * folders, deleting them, making folders and listing files. Paths are often given with backslashes
 * and in another letter case than on disk, and each call must still find the real entry. Failures
 * are checked by the error number a call raises. After a refused operation, the test checks that
 * the files already there are left as they were.
 */
#include "platform/files/FileOps.h"
#include "platform/ui/RuntimeError.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestFiles.h"

using namespace TestFiles;

namespace {

// Writes the bytes to the path, making any missing parent folders first, so nested test files need
// no separate setup. QVERIFY inside a void helper returns only from the helper, so a failed open
// leaves the calling test running.
void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Returns the whole content, or the text "<missing>" when the file cannot be opened, so a
// comparison with the expected bytes fails visibly instead of matching an empty file.
QByteArray get(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

} // namespace

class tst_FileOps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copyFile()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath("Lists/Week1");
        put(a, "w\r\n");
        QDir().mkpath(dir.filePath("Export"));
        // Source and target are spelled in another case and with backslashes; the copy lands in
        // the existing Export folder under the name as written, Week1.
        FileOps::copyFile(dir.path() + "\\lists\\week1", dir.path() + "\\export\\Week1", false);
        QCOMPARE(get(dir.filePath("Export/Week1")), QByteArray("w\r\n"));

        put(a, "new\r\n");
        // Without replace, copying onto an existing file raises 58 and keeps the old content, as
        // the next line checks.
        QCOMPARE(errorNumberOf([&] { FileOps::copyFile(a, dir.filePath("Export/Week1"), false); }),
                 58);
        QCOMPARE(get(dir.filePath("Export/Week1")), QByteArray("w\r\n"));
        // The target written as export/WEEK1 resolves to the existing Export/Week1, so that file
        // is overwritten and no second file is made beside it.
        FileOps::copyFile(a, dir.filePath("export/WEEK1"), true); // replaces the existing file
        QCOMPARE(get(dir.filePath("Export/Week1")), QByteArray("new\r\n"));
        // Copying a file onto itself with replace must leave its content whole.
        FileOps::copyFile(a, a, true);
        QCOMPARE(get(a), QByteArray("new\r\n"));
    }

    void copyFileErrors()
    {
        QTemporaryDir dir;
        put(dir.filePath("a"), "x");
        // A missing source gives 53, a missing target folder 76 and a folder as source 75; none of
        // them leaves a file b behind.
        QCOMPARE(errorNumberOf(
                     [&] { FileOps::copyFile(dir.filePath("none"), dir.filePath("b"), true); }),
                 53);
        QCOMPARE(errorNumberOf(
                     [&] { FileOps::copyFile(dir.filePath("a"), dir.filePath("no/b"), true); }),
                 76);
        QCOMPARE(errorNumberOf([&] { FileOps::copyFile(dir.path(), dir.filePath("b"), true); }),
                 75);
        QVERIFY(!QFile::exists(dir.filePath("b")));
    }

    void copyFolderCopiesEverything()
    {
        QTemporaryDir dir;
        put(dir.filePath("Lessons/LSun/pic.bmp"), "P");
        put(dir.filePath("Lessons/LSun/sub/clip.wav"), "W");
        put(dir.filePath("Target/LSun/pic.bmp"), "old");
        // Copying into an existing target folder replaces the file already there and adds the
        // nested sub folder with its file.
        FileOps::copyFolder(dir.path() + "\\lessons\\lsun", dir.path() + "\\target\\LSun");
        QCOMPARE(get(dir.filePath("Target/LSun/pic.bmp")), QByteArray("P"));
        QCOMPARE(get(dir.filePath("Target/LSun/sub/clip.wav")), QByteArray("W"));
        // A missing source folder gives 76.
        QCOMPARE(
            errorNumberOf([&] { FileOps::copyFolder(dir.filePath("none"), dir.filePath("x")); }),
            76);
        // into itself would never end
        QVERIFY(errorNumberOf([&] {
                    FileOps::copyFolder(dir.filePath("Lessons"), dir.filePath("Lessons/LSun/x"));
                }) != 0);
    }

    void copyFolderDoesNotFollowFolderLinks()
    {
        QTemporaryDir dir;
        put(dir.filePath("src/a"), "A");
        // The link inside src points back to src itself, so following it would recurse without
        // end; the copy must leave it out.
        QVERIFY(QFile::link(dir.filePath("src"), dir.filePath("src/loop")));
        FileOps::copyFolder(dir.filePath("src"), dir.filePath("dst"));
        QCOMPARE(get(dir.filePath("dst/a")), QByteArray("A"));
        QVERIFY(!QFileInfo::exists(dir.filePath("dst/loop")));
    }

    void deleteFolderTakesReadOnlyContents()
    {
        QTemporaryDir dir;
        put(dir.filePath("LSun/pic.bmp"), "P");
        put(dir.filePath("LSun/deep/x"), "X");
        // A read-only file and a folder without write permission must still be removed with
        // everything in them.
        QFile::setPermissions(dir.filePath("LSun/pic.bmp"), QFile::ReadOwner);
        QFile::setPermissions(dir.filePath("LSun/deep"), QFile::ReadOwner | QFile::ExeOwner);
        put(dir.filePath("outside"), "O");
        // This link points to a file outside the folder; deleting the folder removes the link
        // alone.
        QVERIFY(QFile::link(dir.filePath("outside"), dir.filePath("LSun/link")));
        FileOps::deleteFolder(dir.path() + "\\lsun");
        QVERIFY(!QFileInfo::exists(dir.filePath("LSun")));
        QCOMPARE(get(dir.filePath("outside")), QByteArray("O")); // a link goes, its target stays
        // Once the folder is gone, deleting it again gives 76.
        QCOMPARE(errorNumberOf([&] { FileOps::deleteFolder(dir.filePath("LSun")); }), 76);
    }

    void deleteFile()
    {
        QTemporaryDir dir;
        put(dir.filePath("QList/Capitals"), "c");
        QFile::setPermissions(dir.filePath("QList/Capitals"), QFile::ReadOwner);
        // The file is read-only, yet deleteFile removes it.
        FileOps::deleteFile(dir.path() + "\\qlist\\capitals");
        QVERIFY(!QFileInfo::exists(dir.filePath("QList/Capitals")));
        // A second delete of the removed file gives 53; deleteFile on a folder gives 75 and leaves
        // the folder in place.
        QCOMPARE(errorNumberOf([&] { FileOps::deleteFile(dir.filePath("QList/Capitals")); }), 53);
        QCOMPARE(errorNumberOf([&] { FileOps::deleteFile(dir.filePath("QList")); }), 75);
        QVERIFY(QFileInfo(dir.filePath("QList")).isDir());
    }

    void deleteInReadOnlyFolderIsRefused()
    {
        QTemporaryDir dir;
        // The folder is opened to another user and ro is made read-only for everyone, so that user
        // cannot remove f. The owner's write right is given back before any check, so the
        // temporary folder can still be removed when the test skips.
        Unprivileged::openUp(dir.path());
        put(dir.filePath("ro/f"), "F");
        QFile::setPermissions(dir.filePath("ro"), QFile::ReadOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::ExeOther);
        const int code = Unprivileged::run(
            [&] { return errorNumberOf([&] { FileOps::deleteFile(dir.filePath("ro/f")); }); });
        QFile::setPermissions(dir.filePath("ro"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A negative code is taken as no unprivileged user being available.
        if (code < 0)
            QSKIP("no unprivileged user to test permissions with");
        QCOMPARE(code, 70);
        QCOMPARE(get(dir.filePath("ro/f")), QByteArray("F"));
    }

    void makeFolder()
    {
        QTemporaryDir dir;
        FileOps::makeFolder(dir.path() + "\\Net\\Lists");
        QVERIFY(QFileInfo(dir.filePath("Net/Lists")).isDir());
        // Asking again in another case finds the existing path and makes no second folder.
        FileOps::makeFolder(dir.path() + "\\net\\lists"); // already there: nothing to do
        QCOMPARE(QDir(dir.filePath("Net")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{"Lists"});
        put(dir.filePath("file"), "x");
        // A file already at the path gives 58.
        QCOMPARE(errorNumberOf([&] { FileOps::makeFolder(dir.filePath("file")); }), 58);
    }

    void listFilesSortsWithoutCase()
    {
        QTemporaryDir dir;
        // The .hidden file and the Folder subfolder must not appear; the other names come back
        // sorted without regard to case.
        for (const char *n : {"beta", "Alpha", "gamma", "Delta", ".hidden"})
            put(dir.filePath(QString("Lists/") + n), "x");
        QDir().mkpath(dir.filePath("Lists/Folder"));
        QCOMPARE(FileOps::listFiles(dir.path() + "\\lists"),
                 (QStringList{"Alpha", "beta", "Delta", "gamma"}));
        QCOMPARE(errorNumberOf([&] { FileOps::listFiles(dir.filePath("none")); }), 76);
    }
};

QTEST_GUILESS_MAIN(tst_FileOps)
#include "tst_FileOps.moc"
