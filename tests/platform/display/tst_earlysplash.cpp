#include "support/TestFiles.h"

#include "platform/display/EarlySplashGame.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The kept picture of the splash, its key and the pipe the game adopts. The starter shows
// whatever this file says, before anything else of the program runs: a damaged or foreign file
// must never be shown, and a change to what the splash looks like must make the old picture
// useless.
class TestEarlySplash : public QObject
{
    Q_OBJECT

    static EarlySplash::Picture picture(int w, int h)
    {
        EarlySplash::Picture p;
        p.key = "game=1:2.3 details=none";
        p.screenWidth = 1024;
        p.screenHeight = 768;
        p.x = 263;
        p.y = 168;
        p.width = w;
        p.height = h;
        return p;
    }

    // Pixels of a picture w x h in rows of `stride` bytes, each byte telling its place.
    static QByteArray rows(int w, int h, int stride)
    {
        QByteArray bytes(stride * h, '\xee');
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w * 4; ++x)
                bytes[y * stride + x] = char((x * 7 + y * 13) & 0xff);
        return bytes;
    }

private Q_SLOTS:
    void aSavedPictureReadsBackAsSaved()
    {
        QTemporaryDir dir;
        // The folders on the way are made; rows padded past the picture's width lose the pad.
        const std::string path = dir.filePath("cache/quorbel/splash").toStdString();
        const int w = 5, h = 3, stride = 5 * 4 + 12;
        const QByteArray bytes = rows(w, h, stride);
        QVERIFY(EarlySplash::save(path, picture(w, h),
                                  reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                  stride));
        EarlySplash::Picture back;
        QVERIFY(EarlySplash::read(path, back));
        QCOMPARE(back.key, picture(w, h).key);
        QCOMPARE(back.screenWidth, 1024);
        QCOMPARE(back.screenHeight, 768);
        QCOMPARE(back.x, 263);
        QCOMPARE(back.y, 168);
        QCOMPARE(back.width, w);
        QCOMPARE(back.height, h);
        QCOMPARE(int(back.pixels.size()), w * h * 4);
        for (int y = 0; y < h; ++y)
            QCOMPARE(QByteArray(back.pixels.data() + y * w * 4, w * 4),
                     bytes.mid(y * stride, w * 4));
        // Nothing but the picture is left in its folder.
        QCOMPARE(QDir(dir.filePath("cache/quorbel")).entryList(QDir::Files),
                 QStringList{QStringLiteral("splash")});

        // Saved again over it, with another size.
        const QByteArray small = rows(2, 2, 8);
        QVERIFY(EarlySplash::save(path, picture(2, 2),
                                  reinterpret_cast<const std::uint8_t *>(small.constData()), 8));
        QVERIFY(EarlySplash::read(path, back));
        QCOMPARE(back.width, 2);
        QCOMPARE(QByteArray(back.pixels.data(), 16), small);
    }

    void aDamagedOrForeignFileIsNeverShown_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QByteArray head = "quorbel-splash 1\nkey\n1024 768 0 0 2 1\n";
        const QByteArray pixels(8, 'p');
        QTest::newRow("whole") << head + pixels; // the one that reads
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("another program's file") << QByteArray("\x89PNG\r\n\x1a\n") + pixels;
        QTest::newRow("a later format") << "quorbel-splash 2\nkey\n1024 768 0 0 2 1\n" + pixels;
        QTest::newRow("pixels cut short") << head + pixels.left(7);
        QTest::newRow("more after the pixels") << head + pixels + "x";
        QTest::newRow("no size") << "quorbel-splash 1\nkey\n1024 768 0 0\n" + pixels;
        QTest::newRow("words in the size")
            << "quorbel-splash 1\nkey\n1024 768 0 0 2 one\n" + pixels;
        QTest::newRow("no width") << "quorbel-splash 1\nkey\n1024 768 0 0 0 1\n" + pixels;
        QTest::newRow("negative") << "quorbel-splash 1\nkey\n1024 768 0 0 -2 -1\n" + pixels;
        QTest::newRow("huge") << "quorbel-splash 1\nkey\n1024 768 0 0 100000 100000\n" + pixels;
        // The largest size allowed, in a file far too small to hold it: refused from the
        // file's size, before any pixel is read.
        QTest::newRow("the largest size in a small file")
            << "quorbel-splash 1\nkey\n1024 768 0 0 8192 8192\n" + QByteArray(400, 'p');
        QTest::newRow("no screen") << "quorbel-splash 1\nkey\n0 0 0 0 2 1\n" + pixels;
        QTest::newRow("a key without end") << "quorbel-splash 1\n" + QByteArray(10000, 'k');
    }
    void aDamagedOrForeignFileIsNeverShown()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QFile file(dir.filePath("splash"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        EarlySplash::Picture p;
        const bool whole = QByteArray(QTest::currentDataTag()) == "whole";
        QCOMPARE(EarlySplash::read(file.fileName().toStdString(), p), whole);
        if (!whole)
            QVERIFY(p.pixels.empty());
    }

    // A link at the cache (to one of the user's files) is never read through, and the save
    // puts the picture in its place without touching the file it pointed to. A FIFO there is
    // neither waited on by the reader nor by the save, which replaces it. A reader that waited
    // would block for ever: the time-out turns that into a failure.
    void aLinkOrAFifoAtTheCacheIsReplaced_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("link to a user's file") << false;
        QTest::newRow("FIFO") << true;
    }
    void aLinkOrAFifoAtTheCacheIsReplaced()
    {
        QFETCH(bool, fifo);
        QTemporaryDir dir;
        const QString cache = dir.filePath("splash");
        const QString users = dir.filePath("thesis.txt");
        const QByteArray words = "two years of work\n";
        {
            QFile f(users);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(words);
        }
        if (fifo)
            QVERIFY(::mkfifo(QFile::encodeName(cache).constData(), 0600) == 0);
        else
            QVERIFY(QFile::link(users, cache));
        // What the user's file would hold had the link been followed: a whole picture.
        const QByteArray bytes = rows(2, 2, 8);
        const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());

        bool readBack = true, saved = false;
        QVERIFY2(TestFiles::finishesWithin(
                     [&] {
                         EarlySplash::Picture p;
                         readBack = EarlySplash::read(cache.toStdString(), p);
                         saved = EarlySplash::save(cache.toStdString(), picture(2, 2), data, 8);
                     },
                     cache),
                 "the reader or the save waited on the cache");
        QVERIFY(!readBack);
        QVERIFY(saved);
        const QFileInfo info(cache);
        QVERIFY(!info.isSymLink() && info.isFile());
        EarlySplash::Picture back;
        QVERIFY(EarlySplash::read(cache.toStdString(), back));
        QCOMPARE(QByteArray(back.pixels.data(), 16), bytes);
        QFile f(users);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), words);
    }

    void noPictureIsSavedWhereItCouldNotBeRead()
    {
        QTemporaryDir dir;
        const QByteArray bytes = rows(2, 2, 8);
        const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
        EarlySplash::Picture twoLines = picture(2, 2);
        twoLines.key = "one\ntwo";
        QVERIFY(!EarlySplash::save(dir.filePath("a").toStdString(), twoLines, data, 8));
        QVERIFY(!EarlySplash::save(dir.filePath("b").toStdString(), picture(0, 2), data, 8));
        QVERIFY(!EarlySplash::save(std::string(), picture(2, 2), data, 8));
        // A folder that cannot be made.
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(
            !EarlySplash::save(dir.filePath("file/splash").toStdString(), picture(2, 2), data, 8));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("file")});
    }

    void theKeyChangesWithWhatTheSplashShows()
    {
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString();
        auto write = [&](const QString &name, const QByteArray &content) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        };
        const std::string none = EarlySplash::key(folder);
        QCOMPARE(EarlySplash::key(folder), none); // the same folder, the same key

        write(QStringLiteral("quorbel-game"), "game");
        const std::string withGame = EarlySplash::key(folder);
        QVERIFY(withGame != none);
        // The branding files, found in any letter case, as the game finds them.
        write(QStringLiteral("DETAILS.TXT"), "Our School\n0\n0\n\n\n\n");
        const std::string withDetails = EarlySplash::key(folder);
        QVERIFY(withDetails != withGame);
        write(QStringLiteral("CdLogo.bmp"), "BM");
        const std::string withLogo = EarlySplash::key(folder);
        QVERIFY(withLogo != withDetails);
        write(QStringLiteral("DETAILS.TXT"), "Another School\n0\n0\n\n\n\n");
        QVERIFY(EarlySplash::key(folder) != withLogo);

        // The scaling of the screen.
        const std::string before = EarlySplash::key(folder);
        qputenv("QT_SCALE_FACTOR", "2");
        const std::string scaled = EarlySplash::key(folder);
        qunsetenv("QT_SCALE_FACTOR");
        QVERIFY(scaled != before);
        QCOMPARE(EarlySplash::key(folder), before);
        // A setting that holds a line break still gives a key of one line.
        qputenv("QT_FONT_DPI", "96\n1024 768 0 0 2 1");
        QVERIFY(EarlySplash::key(folder).find('\n') == std::string::npos);
        qunsetenv("QT_FONT_DPI");
    }

    void theCacheFolderIsTheUsers()
    {
        const QByteArray cache = qgetenv("XDG_CACHE_HOME");
        const QByteArray home = qgetenv("HOME");
        qputenv("XDG_CACHE_HOME", "/tmp/c");
        QCOMPARE(EarlySplash::cachePath(), std::string("/tmp/c/quorbel/splash"));
        qputenv("XDG_CACHE_HOME", "relative"); // not a folder to use
        qputenv("HOME", "/home/pupil");
        QCOMPARE(EarlySplash::cachePath(), std::string("/home/pupil/.cache/quorbel/splash"));
        qunsetenv("XDG_CACHE_HOME");
        qunsetenv("HOME");
        QCOMPARE(EarlySplash::cachePath(), std::string());
        qputenv("XDG_CACHE_HOME", cache);
        qputenv("HOME", home);
    }

    // The game adopts only a pipe, keeps it from the programs it starts, and closes it when its
    // own splash is up; the other end then reads the end.
    void theGameAdoptsOnlyAPipe()
    {
        // A number that is no pipe (the test's own standard error), and words, are left alone.
        for (const char *value : {"2", "x", "", "99999999999"}) {
            qputenv(EarlySplash::kPipeVariable, value);
            EarlySplash::adoptPipe();
            QVERIFY(!EarlySplash::pipeAdopted());
            QVERIFY(!qEnvironmentVariableIsSet(EarlySplash::kPipeVariable));
        }
        const int file = ::open("/dev/null", O_RDONLY);
        qputenv(EarlySplash::kPipeVariable, QByteArray::number(file));
        EarlySplash::adoptPipe();
        QVERIFY(!EarlySplash::pipeAdopted());
        ::close(file);

        int fds[2];
        QCOMPARE(::pipe(fds), 0);
        qputenv(EarlySplash::kPipeVariable, QByteArray::number(fds[1]));
        EarlySplash::adoptPipe();
        QVERIFY(EarlySplash::pipeAdopted());
        QVERIFY(!qEnvironmentVariableIsSet(EarlySplash::kPipeVariable));
        QVERIFY(::fcntl(fds[1], F_GETFD) & FD_CLOEXEC);
        EarlySplash::release();
        QVERIFY(!EarlySplash::pipeAdopted());
        char c = 0;
        QCOMPARE(::read(fds[0], &c, 1), ssize_t(0)); // the end, as the picture's process sees it
        ::close(fds[0]);
        EarlySplash::release(); // a second time does nothing
    }
};

QTEST_GUILESS_MAIN(TestEarlySplash)
#include "tst_earlysplash.moc"
