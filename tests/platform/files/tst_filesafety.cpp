// What the shared file layer promises on every path that reads, writes or copies a user's
// file: a write that fails (a full disk, even at its last byte) keeps the old file byte for
// byte and says so naming the file; CR, LF and CR LF are all line ends; a UTF-16 list is read;
// a symbolic link is never followed out of the program's folders, nor is a folder that is one
// ever written into; a FIFO or a device is refused, naming it, without waiting on it; a document
// or a lesson too large to be one is refused before it is read; an empty list imports; a save cut
// short leaves nothing a chooser offers.

#include "support/TestFiles.h"

#include "lessons/LessonFile.h"
#include "lessons/LessonRowList.h"
#include "lists/ListCopy.h"
#include "lists/ListFile.h"
#include "lists/ListKinds.h"
#include "lists/SpellingListFile.h"
#include "platform/display/EarlySplash.h"
#include "platform/display/EarlySplashGame.h"
#include "platform/files/AppPaths.h"
#include "platform/files/FileOps.h"
#include "platform/files/ProgramFile.h"
#include "platform/files/SafeWrite.h"
#include "platform/files/SaveLock.h"
#include "platform/files/TextFile.h"
#include "platform/richtext/DocumentFile.h"
#include "platform/sound/Sound.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RuntimeError.h"
#include "quizzes/MathQuizFile.h"
#include "quizzes/QuizFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QUrl>
#include <cstdio>
#include <dirent.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace TestFiles;

namespace {

const QByteArray kOld = "old_kept_exactly\r\nsecond_line_\r\n";

// The description of the error fn raises (empty when none).
QString errorTextOf(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const RuntimeError &e) {
        return e.description();
    }
    return {};
}

// The most memory the test has held so far, in KiB.
long peakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Makes every write whose target's name ends with suffix fail at its last byte, as a full
// disk makes it fail, for as long as it lives.
struct FullDisk
{
    explicit FullDisk(const QString &suffix)
    {
        SafeWrite::setFaultForTests(
            [suffix](const QString &real) { return real.endsWith(suffix); });
    }
    ~FullDisk() { SafeWrite::setFaultForTests({}); }
};

} // namespace

class tst_filesafety : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &rel) const { return m_dir.filePath(rel); }

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *sub : {"Lists", "QList", "MathList", "Lessons/Lweek", "outside", "stick"})
            QVERIFY(QDir().mkpath(path(sub)));
    }

    // Every kind of save and the copy behind import, export and the lesson editor: on a full
    // disk the old file stays byte for byte, no temporary file is left, and the error is the
    // disk-full one, naming the file.
    void fullDiskKeepsTheOldFile_data()
    {
        using Save = std::function<void(const QString &)>;
        QTest::addColumn<Save>("save");
        QTest::newRow("text file") << Save([](const QString &p) {
            TextFile::writeLines(p, {"a", "b"});
        });
        QTest::newRow("spelling list") << Save([](const QString &p) {
            SpellingListFile::rewrite(p, {{"cat", "", "The cat sat."}});
        });
        QTest::newRow("spelling word added") << Save([](const QString &p) {
            SpellingListFile::append(p, {"dog", "", ""});
        });
        QTest::newRow("quiz") << Save([](const QString &p) {
            QuizFile::rewrite(p, {{"Capital of France?", "Rome", "Paris", "Madrid", "Oslo", "2"}});
        });
        QTest::newRow("math quiz") << Save([](const QString &p) {
            MathQuizFile::rewrite(p, {{"2+2", "4", "two plus two"}});
        });
        QTest::newRow("lesson") << Save([](const QString &p) {
            LessonFile::save(p, {{"Speech", "Hello", {}}}, {}, LessonFile::CopyPolicy::Replace);
        });
        QTest::newRow("copy") << Save([this](const QString &p) {
            putBytes(path("stick/new"), QByteArray(200000, 'x'));
            FileOps::copyFile(path("stick/new"), p, true);
        });
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(std::function<void(const QString &)>, save);
        const QString target = path("Lessons/Target");
        putBytes(target, kOld);
        const QStringList before = QDir(path("Lessons")).entryList(QDir::Files);
        QString text;
        {
            FullDisk full("/Target");
            QCOMPARE(errorNumberOf([&] { save(target); }), 61);
            text = errorTextOf([&] { save(target); });
        }
        QVERIFY2(text.contains("Disk full") && text.contains("Target"), qPrintable(text));
        QCOMPARE(fileBytes(target), kOld);
        QCOMPARE(QDir(path("Lessons")).entryList(QDir::Files), before);
        // Without the fault the same save goes through.
        save(target);
        QVERIFY(fileBytes(target) != kOld);
    }

    // A new lesson whose save meets a full disk, at its picture's copy or at the lesson file
    // itself, leaves no lesson folder behind, and the message names the file that did not fit
    // by its path as this system writes it.
    void fullDiskLeavesNoLessonFolder_data()
    {
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("named");
        QTest::newRow("at the picture") << "/pic.png"
                                        << "Lessons/LLes/pic.png";
        QTest::newRow("at the lesson file") << "/Les"
                                            << "Lessons/Les";
    }
    void fullDiskLeavesNoLessonFolder()
    {
        QFETCH(QString, full);
        QFETCH(QString, named);
        putBytes(path("stick/pic.png"), "a picture");
        // The data folder's path as the game builds it, with "\" between its parts.
        const QString lesson = m_dir.path() + "\\Lessons\\Les";
        QString text;
        {
            FullDisk disk(full);
            text = errorTextOf([&] {
                LessonFile::save(lesson,
                                 {{"Picture", path("stick/pic.png"), path("stick/pic.png")}}, {},
                                 LessonFile::CopyPolicy::Replace);
            });
        }
        QVERIFY2(text.contains("Disk full") && text.contains(path(named)), qPrintable(text));
        QVERIFY2(!text.contains('\\'), qPrintable(text));
        QVERIFY(!QFileInfo::exists(path("Lessons/LLes")));
        QVERIFY(!QFileInfo::exists(path("Lessons/Les")));
        // The same save on a disk with room makes both.
        LessonFile::save(lesson, {{"Picture", path("stick/pic.png"), path("stick/pic.png")}}, {},
                         LessonFile::CopyPolicy::Replace);
        QCOMPARE(fileBytes(path("Lessons/LLes/pic.png")), QByteArray("a picture"));
        QVERIFY(QFile::remove(path("Lessons/Les")));
        QVERIFY(QDir(path("Lessons/LLes")).removeRecursively());
    }

    // The same on a real file system filled to the brim (needs root to mount a tiny tmpfs).
    void realFullDiskKeepsTheOldFile()
    {
        if (geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        QTemporaryDir mountPoint;
        if (QProcess::execute("mount",
                              {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mountPoint.path()}) != 0)
            QSKIP("no tmpfs could be mounted here");
        const auto unmount = qScopeGuard([&] { QProcess::execute("umount", {mountPoint.path()}); });
        const QString quiz = mountPoint.filePath("Quiz");
        putBytes(quiz, kOld);
        // Fill what is left but a few bytes, so the save's last write meets a full disk.
        QFile filler(mountPoint.filePath("filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(512, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        QStringList records;
        for (int i = 0; i < 20; ++i)
            records << QStringLiteral("Question %1?_a_b_c_d_1_").arg(i);
        QCOMPARE(errorNumberOf([&] { ListFile::writeRecords(quiz, records); }), 61);
        QCOMPARE(fileBytes(quiz), kOld);
        QCOMPARE(QDir(mountPoint.path()).entryList(QDir::Files, QDir::Name),
                 QStringList({"Quiz", "filler"}));
    }

    // CR alone (an old editor's), LF alone and mixes of the three are line ends, and a file read
    // then written back keeps every line (with CR LF).
    void lineEndsOfEveryKind_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        const QStringList three = {"q1_a_b_c_d_1_", "q2_a_b_c_d_2_", "q3_a_b_c_d_3_"};
        QTest::newRow("CR LF") << QByteArray("q1_a_b_c_d_1_\r\nq2_a_b_c_d_2_\r\nq3_a_b_c_d_3_\r\n")
                               << three;
        QTest::newRow("CR") << QByteArray("q1_a_b_c_d_1_\rq2_a_b_c_d_2_\rq3_a_b_c_d_3_\r") << three;
        QTest::newRow("LF") << QByteArray("q1_a_b_c_d_1_\nq2_a_b_c_d_2_\nq3_a_b_c_d_3_") << three;
        QTest::newRow("mixed") << QByteArray("q1_a_b_c_d_1_\rq2_a_b_c_d_2_\nq3_a_b_c_d_3_\r\n")
                               << three;
        QTest::newRow("CR, blank lines kept") << QByteArray("q1_a_b_c_d_1_\r\rq3_a_b_c_d_3_\r")
                                              << QStringList{"q1_a_b_c_d_1_", "", "q3_a_b_c_d_3_"};
        QTest::newRow("LF CR is two line ends")
            << QByteArray("q1_a_b_c_d_1_\n\rq3_a_b_c_d_3_")
            << QStringList{"q1_a_b_c_d_1_", "", "q3_a_b_c_d_3_"};
    }
    void lineEndsOfEveryKind()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const QString quiz = path("QList/Ends");
        putBytes(quiz, bytes);
        QCOMPARE(ListFile::readLines(quiz), lines);
        // An edit of the first question, written back as the editor writes: every line stays.
        QList<QuizFile::Entry> entries = QuizFile::readForEdit(quiz);
        QCOMPARE(entries.size(), int(lines.size() - lines.count(QString())));
        entries[0].question = "changed";
        QuizFile::rewrite(quiz, entries);
        const QStringList back = ListFile::readLines(quiz);
        QCOMPARE(back.size(), entries.size());
        QCOMPARE(back.first(), QStringLiteral("changed_a_b_c_d_1_"));
        QCOMPARE(back.last(), lines.last());
        QVERIFY(!fileBytes(quiz).contains("\r\r") && !fileBytes(quiz).contains("\n\n"));
    }

    // A list a text editor saved as Unicode (UTF-16 with its byte-order mark) is read as its
    // text; written back it is in the 8-bit format.
    void unicodeListIsRead_data()
    {
        QTest::addColumn<bool>("littleEndian");
        QTest::newRow("UTF-16 LE") << true;
        QTest::newRow("UTF-16 BE") << false;
    }
    void unicodeListIsRead()
    {
        QFETCH(bool, littleEndian);
        const QString text = QString::fromUtf8("café_kafay_A café.\r\nnaïve__\r\n");
        QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (const QChar c : text) {
            const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
            bytes += littleEndian ? QByteArray{&lo, 1} + QByteArray{&hi, 1}
                                  : QByteArray{&hi, 1} + QByteArray{&lo, 1};
        }
        const QString list = path("Lists/Unicode");
        putBytes(list, bytes);
        QCOMPARE(
            SpellingListFile::readForPlay(list),
            QStringList({QString::fromUtf8("café_kafay_A café."), QString::fromUtf8("naïve__")}));
        SpellingListFile::append(list, {"dog", "", ""});
        QCOMPARE(fileBytes(list),
                 QByteArray("caf\xE9_kafay_A caf\xE9.\r\nna\xEFve__\r\ndog__\r\n"));
        // A damaged one (an odd byte count) is refused, not misread.
        putBytes(list, QByteArray("\xFF\xFE"
                                  "a\0b",
                                  5));
        QCOMPARE(errorNumberOf([&] { ListFile::readLines(list); }), 75);
    }

    // A link in a data folder that leads outside is never followed: reading it is reading a
    // missing file, a chooser does not list it, a folder copy (export, import of a lesson)
    // leaves it out, a copy from it copies nothing, and a save or copy onto it replaces the
    // link instead of writing where it points.
    void linksAreNeverFollowed()
    {
        const QString secret = path("outside/secret");
        putBytes(secret, "secret\r\n");
        QVERIFY(QDir().mkpath(path("outside/folder")));
        putBytes(path("outside/folder/inner"), "inner\r\n");
        putBytes(path("QList/Real"), "q_a_b_c_d_1_\r\n");
        QVERIFY(QFile::link(secret, path("QList/Linked")));
        QVERIFY(QFile::link(secret, path("Lessons/Lweek/link.txt")));
        QVERIFY(QFile::link(path("outside/folder"), path("Lessons/Lweek/sub")));
        putBytes(path("Lessons/Lweek/own.txt"), "own\r\n");

        QCOMPARE(errorNumberOf([&] { ListFile::readLines(path("QList/Linked")); }), 53);
        QCOMPARE(errorNumberOf([&] { QuizFile::readForPlay(path("qlist/linked")); }), 53);
        QTextDocument doc;
        QCOMPARE(errorNumberOf([&] { DocumentFile::load(path("Lessons/Lweek/link.txt"), doc); }),
                 53);
        const QStringList listed = FileOps::listFiles(path("QList"));
        QVERIFY(listed.contains("Real") && !listed.contains("Linked"));

        // Export of a lesson folder and import of a file that is a link.
        FileOps::copyFolder(path("Lessons/Lweek"), path("stick/Lweek"));
        QCOMPARE(
            QDir(path("stick/Lweek"))
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
            QStringList{"own.txt"});
        QCOMPARE(errorNumberOf(
                     [&] { FileOps::copyFile(path("QList/Linked"), path("stick/Copied"), true); }),
                 53);
        QVERIFY(!QFile::exists(path("stick/Copied")));
        QVERIFY(QFile::link(path("outside/folder"), path("Lessons/Lfolderlink")));
        QCOMPARE(errorNumberOf(
                     [&] { FileOps::copyFolder(path("Lessons/Lfolderlink"), path("stick/Lout")); }),
                 76);

        // A save over the link and a copy onto one (a lesson save copying a picture of the
        // same name) write a file of our own in its place.
        QuizFile::rewrite(path("QList/Linked"), {{"q", "a", "b", "c", "d", "1"}});
        putBytes(path("stick/picture.png"), "picture");
        FileOps::copyFile(path("stick/picture.png"), path("Lessons/Lweek/link.txt"), true);
        QCOMPARE(fileBytes(secret), QByteArray("secret\r\n"));
        QVERIFY(!QFileInfo(path("QList/Linked")).isSymLink());
        QCOMPARE(fileBytes(path("QList/Linked")), QByteArray("q_a_b_c_d_1_\r\n"));
        QCOMPARE(fileBytes(path("Lessons/Lweek/link.txt")), QByteArray("picture"));
    }

    // A list whose name holds bytes that are not valid text (from another machine's disk)
    // cannot be opened through a name, so it is not offered; but it never goes silently
    // missing: one box names it, once in a run.
    void nameThatIsNotTextIsReported()
    {
        QVERIFY(QDir().mkpath(path("Odd")));
        putBytes(path("Odd/good"), "cat__\r\n");
        const QByteArray raw = QFile::encodeName(path("Odd/")) + "week\xE9"
                                                                 "1";
        FILE *f = fopen(raw.constData(), "w");
        QVERIFY(f);
        fputs("cat__\r\n", f);
        fclose(f);
        ScriptedDialogs dialogs;
        Dialogs::install(&dialogs);
        const auto restore = qScopeGuard([] { Dialogs::install(nullptr); });
        QCOMPARE(ListKinds::usableNames(path("Odd")), QStringList{"good"});
        QCOMPARE(dialogs.prompts().size(), 1);
        QVERIFY2(dialogs.prompts().first().contains("\"week\uFFFD1\""),
                 qPrintable(dialogs.prompts().first()));
        QCOMPARE(ListKinds::usableNames(path("Odd")), QStringList{"good"});
        QCOMPARE(dialogs.prompts().size(), 1);
    }

    // A program folder, or a home folder, whose name is not valid text (a Latin-1 "café") is
    // found by the bytes the system names it with: its files are read and written there, and
    // nothing is made under a name of replacement characters instead.
    void folderNamedInAnotherEncoding_data()
    {
        QTest::addColumn<QString>("use");
        QTest::newRow("program folder") << "program";
        QTest::newRow("cache under a home folder") << "cache";
    }
    void folderNamedInAnotherEncoding()
    {
        QFETCH(QString, use);
        const QByteArray parent = QFile::encodeName(path("encodings"));
        QVERIFY(QDir().mkpath(path("encodings")));
        // Qt can neither list nor remove such names: the test removes them as the system does.
        const auto remove = qScopeGuard([this] {
            QProcess::execute("rm", {"-rf", path("encodings")});
        });
        const QByteArray folder = parent + "/caf\xE9-" + use.toLatin1();
        QVERIFY(::mkdir(folder.constData(), 0700) == 0);
        QVERIFY(!AppPaths::isUsableAsText(folder));
        if (use == "program") {
            FILE *f = fopen((folder + "/Set").constData(), "w");
            QVERIFY(f);
            fputs("Intro\r\npw\r\nlocal\r\n", f);
            fclose(f);
            const QString usable = AppPaths::usableFolder(folder);
            QVERIFY(!usable.isEmpty());
            QCOMPARE(TextFile::readLines(usable + "/set"), QStringList({"Intro", "pw", "local"}));
            TextFile::writeText(usable + "/Lintro", "1");
            QCOMPARE(FileOps::listFiles(usable), QStringList({"Lintro", "Set"}));
            QVERIFY(QFileInfo(usable + "/Set").isFile());
            QCOMPARE(AppPaths::usableFolder(folder), usable); // one way there in a run
        } else {
            const std::string cache = (folder + "/.cache/quorbel/splash").toStdString();
            EarlySplash::Picture picture;
            picture.key = "test";
            picture.screenWidth = picture.screenHeight = 100;
            picture.width = picture.height = 2;
            const std::uint8_t pixels[16] = {};
            QVERIFY(EarlySplash::save(cache, picture, pixels, 8));
            EarlySplash::Picture back;
            QVERIFY(EarlySplash::read(cache, back));
            QCOMPARE(back.key, std::string("test"));
        }
        // Nothing was made under the name the bytes would be read as.
        QStringList made;
        DIR *d = opendir(parent.constData());
        QVERIFY(d);
        while (const dirent *e = readdir(d)) {
            if (qstrcmp(e->d_name, ".") != 0 && qstrcmp(e->d_name, "..") != 0)
                made << QString::fromLatin1(e->d_name);
        }
        closedir(d);
        QCOMPARE(made, QStringList{QString::fromLatin1("caf\xE9-") + use});
    }

    // A file too large to read at all is refused (naming the file and why) from its size
    // alone, before a byte of it is read; the document keeps what it held.
    void hugeDocumentIsRefused()
    {
        const QString big = path("Lessons/Lweek/big.rtf");
        {
            QFile f(big);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("{\\rtf1 ");
            QVERIFY(f.resize(DocumentFile::kMaxFileBytes + 1)); // sparse: NULs after the header
        }
        QTextDocument doc;
        doc.setPlainText("before");
        const QString text = errorTextOf([&] { DocumentFile::load(big, doc); });
        QVERIFY2(text.contains("big.rtf") && text.contains("too large"), qPrintable(text));
        QCOMPARE(errorNumberOf([&] { DocumentFile::load(big, doc); }),
                 DocumentFile::kInvalidFileFormat);
        QCOMPARE(doc.toPlainText(), QStringLiteral("before"));
    }

    // A lesson file of gigabytes (sparse, so it costs the disk nothing) is refused from its size
    // before a byte is read, by every road that reads a lesson: the player, the editor and
    // Import. Reading it whole would take its size in memory, or end in an allocation failure.
    void hugeLessonIsRefusedAtOnce_data()
    {
        using Reader = std::function<QString(const QString &)>;
        QTest::addColumn<qint64>("size");
        QTest::addColumn<Reader>("reader");
        const Reader play = [](const QString &p) {
            return errorTextOf([&] { LessonFile::readElements(p); });
        };
        const Reader edit = [](const QString &p) {
            return errorTextOf([&] { LessonFile::read(p); });
        };
        const Reader import = [](const QString &p) {
            return ListCopy::whyNotOfKind("Lesson", p, "Huge");
        };
        const Reader importAsList = [](const QString &p) {
            return ListCopy::whyNotOfKind("Spell", p, "Huge");
        };
        for (const qint64 gb : {3, 40}) {
            const qint64 size = gb * 1024 * 1024 * 1024;
            const QString tag = QString::number(gb) + " GB, ";
            QTest::newRow(qPrintable(tag + "play")) << size << play;
            QTest::newRow(qPrintable(tag + "edit")) << size << edit;
            QTest::newRow(qPrintable(tag + "import of a lesson")) << size << import;
            QTest::newRow(qPrintable(tag + "import of a list")) << size << importAsList;
        }
    }
    void hugeLessonIsRefusedAtOnce()
    {
        QFETCH(qint64, size);
        QFETCH(std::function<QString(const QString &)>, reader);
        const QString huge = path("Lessons/Huge");
        {
            QFile f(huge);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (!f.resize(size))
                QSKIP("this file system takes no sparse file of that size");
        }
        const auto remove = qScopeGuard([&] { QFile::remove(huge); });
        const long before = peakMemoryKb();
        const QString text = reader(huge);
        QVERIFY2(text.contains("Huge") &&
                     (text.contains("longer than any lesson can be") || text.contains("too large")),
                 qPrintable(text));
        // Nothing of the file was read: the peak memory grew by far less than the file's size.
        QVERIFY2(peakMemoryKb() - before < 64 * 1024,
                 qPrintable(QString::number(peakMemoryKb() - before)));
    }

    // Import takes only a file of the kind being imported, read with the kind's own reader.
    void importTakesOnlyItsKind_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("taken");
        const QByteArray lesson = [this] {
            const QString p = path("stick/lesson");
            LessonFile::save(p, {{"Speech", "Hello", {}}}, {}, LessonFile::CopyPolicy::Replace);
            return fileBytes(p);
        }();
        const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
        QTest::newRow("spelling list") << "Spell" << QByteArray("cat__\r\n") << true;
        QTest::newRow("lesson as a list") << "Spell" << lesson << false;
        QTest::newRow("picture as a list") << "Spell" << png << false;
        QTest::newRow("binary without NUL") << "Spell" << QByteArray("\x01\x02\x03_x\r\n") << false;
        QTest::newRow("no usable line") << "Spell" << QByteArray("\r\n_x_y\r\n") << false;
        QTest::newRow("quiz") << "Quiz" << QByteArray("q_a_b_c_d_1_\r\n") << true;
        QTest::newRow("spelling list as a quiz") << "Quiz" << QByteArray("cat__\r\n") << false;
        QTest::newRow("math quiz")
            << "Math"
            << (MathQuizFile::buildRecord({"2+2", "4", "two plus two"}) + "\r\n").toLatin1()
            << true;
        QTest::newRow("quiz as a math quiz") << "Math" << QByteArray("q_a_b_c_d_1_\r\n") << false;
        QTest::newRow("lesson") << "Lesson" << lesson << true;
        QTest::newRow("list as a lesson") << "Lesson" << QByteArray("cat__\r\n") << false;
    }
    void importTakesOnlyItsKind()
    {
        QFETCH(QString, word);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, taken);
        const QString file = path("stick/Offered");
        putBytes(file, bytes);
        const QString why = ListCopy::whyNotOfKind(word, file, "Offered");
        QCOMPARE(why.isEmpty(), taken);
        if (!taken)
            QVERIFY2(why.contains("\"Offered\"") && why.contains("cannot be imported"),
                     qPrintable(why));
    }

    // A FIFO (or a device) where a file is expected is refused as "not a file", naming it, at
    // once: every reader opens without waiting and looks at what it opened before reading. A
    // reader that waited would stay blocked for ever; the time-out turns that into a failure.
    void specialFilesAreRefusedWithoutWaiting_data()
    {
        using Reader = std::function<QString(const QString &)>;
        QTest::addColumn<QString>("special");
        QTest::addColumn<Reader>("reader");
        const auto errorOf = [](const std::function<void(const QString &)> &fn) {
            return Reader([fn](const QString &p) { return errorTextOf([&] { fn(p); }); });
        };
        const Reader text = errorOf([](const QString &p) { TextFile::readBytes(p); });
        const Reader list = errorOf([](const QString &p) { ListFile::readLines(p); });
        const Reader document = errorOf([](const QString &p) {
            QTextDocument doc;
            DocumentFile::load(p, doc);
        });
        const Reader lesson = errorOf([](const QString &p) { LessonFile::read(p); });
        const Reader copy =
            errorOf([this](const QString &p) { FileOps::copyFile(p, path("stick/Copied"), true); });
        const Reader importList = [](const QString &p) {
            return ListCopy::whyNotOfKind("Spell", p, QFileInfo(p).fileName());
        };
        const Reader importLesson = [](const QString &p) {
            return ListCopy::whyNotOfKind("Lesson", p, QFileInfo(p).fileName());
        };
        // The check of a picked picture's first bytes, on the authoring screen's own thread.
        const Reader pickedPicture = [](const QString &p) {
            return LessonRowList::pictureChoiceProblem(p);
        };
        for (const char *special : {"fifo", "/dev/null"}) {
            const QString tag = special[0] == '/' ? QStringLiteral("device, ") : "FIFO, ";
            QTest::newRow(qPrintable(tag + "text file")) << special << text;
            QTest::newRow(qPrintable(tag + "list")) << special << list;
            QTest::newRow(qPrintable(tag + "document")) << special << document;
            QTest::newRow(qPrintable(tag + "lesson")) << special << lesson;
            QTest::newRow(qPrintable(tag + "copy")) << special << copy;
            QTest::newRow(qPrintable(tag + "import of a list")) << special << importList;
            QTest::newRow(qPrintable(tag + "import of a lesson")) << special << importLesson;
            QTest::newRow(qPrintable(tag + "picked picture")) << special << pickedPicture;
        }
    }
    void specialFilesAreRefusedWithoutWaiting()
    {
        QFETCH(QString, special);
        QFETCH(std::function<QString(const QString &)>, reader);
        const QString fifo = path("stick/fifo");
        QFile::remove(fifo);
        QVERIFY(makeFifo(fifo));
        const QString file = special == "fifo" ? fifo : special;
        QString text;
        QVERIFY2(finishesWithin([&] { text = reader(file); }, fifo), "the reader waited");
        QVERIFY2(text.contains("not a file") && text.contains(QFileInfo(file).fileName()),
                 qPrintable(text));
        QVERIFY(!QFile::exists(path("stick/Copied")));
    }

    // The program's own files (its pictures, the click, the character art) are opened as every
    // file is: a FIFO or a device in the place of one is missing, refused at once, never waited
    // on; unlike a user's file, a link among them is followed, as an installer may make them.
    void ownFilesFollowLinksButNeverWait_data()
    {
        using Read = std::function<bool(const QString &)>; // true when something was read
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Read>("read");
        QByteArray png;
        {
            QImage picture(4, 4, QImage::Format_RGB32);
            picture.fill(Qt::blue);
            QBuffer buffer(&png);
            QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
        }
        const QByteArray wave = fileBytes(qEnvironmentVariable("QUORBEL_ASSETS") + "/Click7.wav");
        QCOMPARE(wave.left(4), QByteArray("RIFF"));
        const Read bytes = [](const QString &p) {
            QByteArray b;
            return ProgramFile::read(p, &b, ProgramFile::kMaxPictureBytes) && !b.isEmpty();
        };
        const Read picture = [](const QString &p) { return !ProgramFile::image(p).isNull(); };
        const Read click = [](const QString &p) { return Sound::isPlayableWave(p); };
        for (const char *kind : {"file", "link", "fifo", "device", "folder", "missing"}) {
            QTest::addRow("%s, bytes", kind) << kind << QByteArray("art") << bytes;
            QTest::addRow("%s, picture", kind) << kind << png << picture;
            QTest::addRow("%s, click", kind) << kind << wave << click;
        }
    }
    void ownFilesFollowLinksButNeverWait()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, content);
        using Read = std::function<bool(const QString &)>;
        QFETCH(Read, read);
        QTemporaryDir program;
        const QString file = program.filePath("own");
        const QString outside = path("outside/own");
        putBytes(outside, content);
        if (kind == "file")
            putBytes(file, content);
        else if (kind == "link")
            QVERIFY(QFile::link(outside, file));
        else if (kind == "fifo")
            QVERIFY(makeFifo(file));
        else if (kind == "device")
            QVERIFY(QFile::link("/dev/zero", file)); // followed, and then not a file
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(file));
        bool got = false;
        QVERIFY2(finishesWithin([&] { got = read(file); }, file), "the reader waited");
        QCOMPARE(got, kind == "file" || kind == "link");
    }

    // A lesson folder that is a link to a folder outside is never written into: a lesson save
    // that copies a picked picture and an import of a lesson of that name each put a folder of
    // their own in its place, and the outside folder stays as it was.
    void linkedLessonFolderIsNeverWrittenThrough_data()
    {
        using Write = std::function<void()>;
        QTest::addColumn<QString>("name");
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("written");
        putBytes(path("stick/sun.png"), "sun picture");
        QVERIFY(QDir().mkpath(path("stick/Lsolar")));
        putBytes(path("stick/Lsolar/moon.png"), "moon picture");
        LessonFile::save(path("stick/solar"), {{"Picture", "moon.png", {}}}, {},
                         LessonFile::CopyPolicy::OnlyWhenAbsent);
        QTest::newRow("lesson save, a new lesson") << "saved" << Write([this] {
            LessonFile::save(path("Lessons/saved"), {{"Picture", "sun.png", path("stick/sun.png")}},
                             {}, LessonFile::CopyPolicy::Replace);
        }) << "sun.png";
        QTest::newRow("lesson save, an edit") << "edited" << Write([this] {
            LessonFile::save(path("Lessons/edited"),
                             {{"Picture", "sun.png", path("stick/sun.png")}}, {},
                             LessonFile::CopyPolicy::OnlyWhenAbsent);
        }) << "sun.png";
        QTest::newRow("import of a lesson") << "imported" << Write([this] {
            ListCopy::copyLesson(path("stick"), "solar", path("Lessons"), "imported");
        }) << "moon.png";
    }
    void linkedLessonFolderIsNeverWrittenThrough()
    {
        QFETCH(QString, name);
        QFETCH(std::function<void()>, write);
        QFETCH(QString, written);
        const QString outside = path("outside/L" + name);
        QVERIFY(QDir().mkpath(outside));
        putBytes(outside + "/sun.png", "the user's own sun");
        putBytes(outside + "/moon.png", "the user's own moon");
        const QString folder = path("Lessons/L" + name);
        QVERIFY(QFile::link(outside, folder));
        write();
        QCOMPARE(fileBytes(outside + "/sun.png"), QByteArray("the user's own sun"));
        QCOMPARE(fileBytes(outside + "/moon.png"), QByteArray("the user's own moon"));
        QCOMPARE(QDir(outside).entryList(QDir::Files), QStringList({"moon.png", "sun.png"}));
        QVERIFY(!QFileInfo(folder).isSymLink() && QFileInfo(folder).isDir());
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{written});
    }

    // A list without a word or a question (no bytes at all, or blank lines only) is a list the
    // creators and editors save themselves: Import takes it, of every kind. Files with
    // something in them still have to be of the kind imported.
    void emptyListsImport_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("taken");
        for (const char *word : {"Spell", "Quiz", "Math"}) {
            QTest::newRow(qPrintable(QString(word) + ", no bytes")) << word << QByteArray() << true;
            QTest::newRow(qPrintable(QString(word) + ", blank lines"))
                << word << QByteArray("\r\n\r\n  \r\n") << true;
            QTest::newRow(qPrintable(QString(word) + ", a line of nothing usable"))
                << word << QByteArray("\r\n_x_\r\n") << false;
        }
        QTest::newRow("lesson, no bytes") << "Lesson" << QByteArray() << false;
    }
    void emptyListsImport()
    {
        QFETCH(QString, word);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, taken);
        const QString file = path("stick/Empty");
        putBytes(file, bytes);
        const QString why = ListCopy::whyNotOfKind(word, file, "Empty");
        QVERIFY2(why.isEmpty() == taken, qPrintable(why));
        if (taken) {
            // And the copy behind Import keeps it as it is.
            FileOps::copyFile(file, path("MathList/Empty"), true);
            QCOMPARE(fileBytes(path("MathList/Empty")), bytes);
        }
    }

    // A save cut short between its write and its rename (a kill at that instant) leaves only a
    // hidden temporary file of our own naming: no listing offers it, and once it is old, the
    // next listing of its folder takes it away. Nothing else is touched: not a fresh one (a
    // save on another computer sharing the folder may be writing it), not one of this
    // process's, not a user's file that merely looks alike.
    void aCutSaveLeavesNothingToChoose()
    {
        QVERIFY(QDir().mkpath(path("Cut")));
        putBytes(path("Cut/Week"), "cat__\r\n");
        // What a save has on the disk just before its rename.
        QStringList during;
        {
            SafeWrite::setFaultForTests([&](const QString &) {
                during = QDir(path("Cut")).entryList(QDir::Files | QDir::Hidden);
                return false;
            });
            const auto restore = qScopeGuard([] { SafeWrite::setFaultForTests({}); });
            SpellingListFile::rewrite(path("Cut/Week"), {{"dog", "", ""}});
        }
        QCOMPARE(during.size(), 2);
        const QString temp = during.at(0) == "Week" ? during.at(1) : during.at(0);
        QVERIFY2(temp.startsWith('.') && SafeWrite::isTemporaryName(temp), qPrintable(temp));
        QCOMPARE(QDir(path("Cut")).entryList(QDir::Files | QDir::Hidden), QStringList{"Week"});

        // Leftovers of saves that were killed.
        const auto leave = [this](const QString &name, int ageSeconds) {
            putBytes(path("Cut/" + name), "dog__\r\n");
            const time_t when = time(nullptr) - ageSeconds;
            const utimbuf times{when, when};
            QVERIFY(utime(QFile::encodeName(path("Cut/" + name)).constData(), &times) == 0);
        };
        const QString own = QString::number(getpid());
        leave(".quorbel-save.1.AbC123", 2 * 3600);       // old, another process's: removed
        leave(".quorbel-save.2.XyZ789", 60);             // fresh: kept
        leave(".quorbel-save." + own + ".Own456", 7200); // this process's: kept
        leave(".quorbel-save.3.short", 7200);            // not of our naming: kept
        leave(".quorbel-save.4.AbC123.bak", 7200);       // not of our naming: kept
        QVERIFY(QFile::link(path("Cut/Week"), path("Cut/.quorbel-save.5.Link00")));
        QCOMPARE(FileOps::listFiles(path("Cut")), QStringList{"Week"});
        QCOMPARE(ListKinds::usableNames(path("Cut")), QStringList{"Week"});
        QStringList left = QDir(path("Cut")).entryList(QDir::Files | QDir::Hidden | QDir::System);
        QStringList kept = {".quorbel-save.2.XyZ789",           ".quorbel-save.3.short",
                            ".quorbel-save.4.AbC123.bak",       ".quorbel-save.5.Link00",
                            ".quorbel-save." + own + ".Own456", "Week"};
        left.sort();
        kept.sort();
        QCOMPARE(left, kept);
        // A lesson folder's copy (export, import) leaves them out too.
        FileOps::copyFolder(path("Cut"), path("stick/Cut"));
        QCOMPARE(QDir(path("stick/Cut")).entryList(QDir::Files | QDir::Hidden),
                 QStringList({".quorbel-save.3.short", ".quorbel-save.4.AbC123.bak", "Week"}));
    }

    // A save killed between its write and its rename leaves a temporary file that names its
    // computer, its boot and its process (a killed save's lock, the same). The next save in the
    // folder takes it away at once when its writer was a process of this computer, in this
    // boot, that has ended; one whose writer may still be running (a live process here, a
    // clone of this computer of the same name, any process of another computer, which cannot
    // be looked at from here, or a name of an earlier version that tells no boot) stays until
    // its age passes the bound (an hour, a lock 30 s) either way: by the folder's clock, a file
    // dated ahead of it by more than the bound is as stale as one that old, so a computer
    // whose clock runs ahead never shuts a file.
    void leftoversOfKilledSaves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("ageSeconds"); // negative: dated ahead
        QTest::addColumn<bool>("removed");
        // This computer's clock less the folder's: ages are told by the folder's clock alone.
        QTest::addColumn<qint64>("clockOffset");

        QProcess done;
        done.start("true");
        const QString ended = QString::number(done.processId());
        done.waitForFinished();
        const QString live = QString::number(getppid());
        const QString here =
            QString::fromLatin1(QUrl::toPercentEncoding(SaveLock::computer(), {}, ".~%"));
        const QString boot = SaveLock::boot();
        QVERIFY(!boot.isEmpty());
        const QString otherBoot = QString(boot).replace(0, 1, boot.startsWith('0') ? "1" : "0");
        const auto temp = [](const QString &computer, const QString &bootId, const QString &pid) {
            return ".quorbel-save." + computer + "." + (bootId.isEmpty() ? "" : bootId + ".") +
                   pid + ".AbC123";
        };
        constexpr int years = -10 * 365 * 24 * 3600;
        QTest::newRow("this boot, writer ended, fresh")
            << temp(here, boot, ended) << QByteArray("dog__") << 5 << true << qint64(0);
        QTest::newRow("this boot, writer running, fresh")
            << temp(here, boot, live) << QByteArray("dog__") << 5 << false << qint64(0);
        QTest::newRow("this boot, writer running, two hours")
            << temp(here, boot, live) << QByteArray("dog__") << 7200 << true << qint64(0);
        QTest::newRow("this computer's name, another boot, fresh")
            << temp(here, otherBoot, ended) << QByteArray("dog__") << 5 << false << qint64(0);
        QTest::newRow("this computer's name, another boot, two hours")
            << temp(here, otherBoot, ended) << QByteArray("dog__") << 7200 << true << qint64(0);
        QTest::newRow("earlier naming without a boot, writer ended, fresh")
            << temp(here, "", ended) << QByteArray("dog__") << 5 << false << qint64(0);
        QTest::newRow("another computer, fresh")
            << temp("Classroom-7", boot, ended) << QByteArray("dog__") << 600 << false << qint64(0);
        QTest::newRow("another computer, two hours")
            << temp("Classroom-7", boot, ended) << QByteArray("dog__") << 7200 << true << qint64(0);
        QTest::newRow("another computer, dated a minute ahead")
            << temp("Classroom-7", otherBoot, ended) << QByteArray("dog__") << -60 << false
            << qint64(0);
        QTest::newRow("another computer, dated two hours ahead")
            << temp("Classroom-7", otherBoot, ended) << QByteArray("dog__") << -7200 << true
            << qint64(0);
        QTest::newRow("another computer, dated years ahead")
            << temp("Classroom-7", otherBoot, ended) << QByteArray("dog__") << years << true
            << qint64(0);
        const QString lock = SaveLock::lockName("Other");
        const auto holder = [](const QString &computer, const QString &bootId,
                               const QString &pid) {
            return QByteArray("Quorbel save lock\ncomputer=") + computer.toUtf8() +
                   (bootId.isNull() ? QByteArray() : "\nboot=" + bootId.toUtf8()) +
                   "\nprocess=" + pid.toUtf8() + "\ntoken=7\n";
        };
        const QString computer = SaveLock::computer();
        QTest::newRow("lock, this boot, holder ended")
            << lock << holder(computer, boot, ended) << 1 << true << qint64(0);
        QTest::newRow("lock, this boot, holder running")
            << lock << holder(computer, boot, live) << 1 << false << qint64(0);
        QTest::newRow("lock, this computer's name, another boot, fresh")
            << lock << holder(computer, otherBoot, ended) << 1 << false << qint64(0);
        QTest::newRow("lock, this computer's name, another boot, not renewed for 40 s")
            << lock << holder(computer, otherBoot, ended) << 40 << true << qint64(0);
        QTest::newRow("lock of an earlier version without a boot, holder ended, fresh")
            << lock << holder(computer, QString(), ended) << 1 << false << qint64(0);
        QTest::newRow("lock of an earlier version without a boot, not renewed for 40 s")
            << lock << holder(computer, QString(), ended) << 40 << true << qint64(0);
        QTest::newRow("lock, another computer, fresh")
            << lock << holder("Classroom-7", boot, ended) << 5 << false << qint64(0);
        QTest::newRow("lock, another computer, not renewed for 40 s")
            << lock << holder("Classroom-7", boot, ended) << 40 << true << qint64(0);
        QTest::newRow("lock, another computer, dated 10 s ahead")
            << lock << holder("Classroom-7", otherBoot, ended) << -10 << false << qint64(0);
        QTest::newRow("lock, another computer, dated a minute ahead")
            << lock << holder("Classroom-7", otherBoot, ended) << -60 << true << qint64(0);
        QTest::newRow("lock, another computer, dated years ahead")
            << lock << holder("Classroom-7", otherBoot, ended) << years << true << qint64(0);
        constexpr qint64 hour = 3600;
        QTest::newRow("another computer, fresh, this computer's clock two hours ahead")
            << temp("Classroom-7", otherBoot, ended) << QByteArray("dog__") << 600 << false
            << 2 * hour;
        QTest::newRow("another computer, two hours, this computer's clock two hours behind")
            << temp("Classroom-7", otherBoot, ended) << QByteArray("dog__") << 7200 << true
            << -2 * hour;
        QTest::newRow("lock, another computer, fresh, this computer's clock a minute ahead")
            << lock << holder("Classroom-7", otherBoot, ended) << 5 << false << qint64(60);
        QTest::newRow("lock, another computer, not renewed for 40 s, this computer's clock years "
                      "behind")
            << lock << holder("Classroom-7", otherBoot, ended) << 40 << true << qint64(years);
    }
    void leftoversOfKilledSaves()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, ageSeconds);
        QFETCH(bool, removed);
        QFETCH(qint64, clockOffset);
        SaveLock::setClockOffsetForTests(clockOffset);
        const auto rightClock = qScopeGuard([] { SaveLock::setClockOffsetForTests(0); });
        // A folder of its own for each row: a run sweeps a folder now and then, not at every
        // save.
        static int round = 0;
        const QString folder = path("Killed" + QString::number(++round));
        QVERIFY(QDir().mkpath(folder));
        putBytes(folder + "/Week", "cat__\r\n");
        putBytes(folder + "/" + name, content);
        const time_t when = time(nullptr) - ageSeconds;
        const utimbuf times{when, when};
        QVERIFY(utime(QFile::encodeName(folder + "/" + name).constData(), &times) == 0);

        SpellingListFile::rewrite(folder + "/Week", {{"dog", "", ""}});
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        QStringList expected{"Week"};
        if (!removed)
            expected << name;
        left.sort();
        expected.sort();
        QCOMPARE(left, expected);
    }
};

QTEST_GUILESS_MAIN(tst_filesafety)
#include "tst_filesafety.moc"
