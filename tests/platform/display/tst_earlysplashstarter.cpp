#include "platform/display/EarlySplashGame.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

// The starter (`quorbel`) on a virtual X display of its own (the test is run through
// scripts/virtual-display), with a stand-in for the game beside it in a program folder of the
// test's own: a shell script that writes down its process number and the pipe it was given,
// then keeps the pipe or closes it, as the test asks. The picture is kept with the key of
// that folder, so the starter takes it for the splash of that game.
class TestEarlySplashStarter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_folder, m_cache, m_told;
    QImage m_picture;
    const QPoint m_at{300, 200};

    // The stand-in's words: "<process> <pipe>" once it runs.
    QStringList told() const
    {
        QFile f(m_told);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).simplified().split(QLatin1Char(' '));
    }

    bool waitTold(int ms) const
    {
        QElapsedTimer t;
        t.start();
        while (told().size() < 2 && t.elapsed() < ms)
            QThread::msleep(20);
        return told().size() >= 2;
    }

    // Whether the screen shows the picture where it goes, as the X server has it now.
    bool pictureShown() const
    {
        QProcess grab;
        grab.start(QStringLiteral("import"),
                   {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                    QStringLiteral("%1x%2+%3+%4")
                        .arg(m_picture.width())
                        .arg(m_picture.height())
                        .arg(m_at.x())
                        .arg(m_at.y()),
                    QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgb:-")});
        grab.waitForFinished(20000);
        const QByteArray rgb = grab.readAllStandardOutput();
        if (rgb.size() != m_picture.width() * m_picture.height() * 3)
            return false;
        const auto *p = reinterpret_cast<const uchar *>(rgb.constData());
        for (int y = 0; y < m_picture.height(); ++y)
            for (int x = 0; x < m_picture.width(); ++x, p += 3)
                if (qRgb(p[0], p[1], p[2]) != m_picture.pixel(x, y))
                    return false;
        return true;
    }

    bool waitFor(bool shown, int ms) const
    {
        QElapsedTimer t;
        t.start();
        do {
            if (pictureShown() == shown)
                return true;
            QThread::msleep(50);
        } while (t.elapsed() < ms);
        return false;
    }

    // Keeps the test's picture with that key, for a screen of that size.
    void keepPicture(const std::string &key, int screenWidth = 1024, int screenHeight = 768)
    {
        EarlySplash::Picture p;
        p.key = key;
        p.screenWidth = screenWidth;
        p.screenHeight = screenHeight;
        p.x = m_at.x();
        p.y = m_at.y();
        p.width = m_picture.width();
        p.height = m_picture.height();
        QVERIFY(EarlySplash::save(m_cache.toStdString(), p, m_picture.constBits(),
                                  std::size_t(m_picture.bytesPerLine())));
    }

    // Starts the starter of the test's folder; `mode` tells the stand-in what to do with the
    // pipe: keep it, or close it at once as the game does once its own splash is up. `how`
    // may take the X display away ("display") or start it with its standard input and output
    // closed ("streams").
    void start(QProcess &starter, const QString &mode, const QString &how = QString())
    {
        QFile::remove(m_told);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("STAND_IN_TELLS"), m_told);
        env.insert(QStringLiteral("STAND_IN_MODE"), mode);
        if (how == QLatin1String("display"))
            env.remove(QStringLiteral("DISPLAY"));
        starter.setProcessEnvironment(env);
        const QString program = m_folder + QStringLiteral("/quorbel");
        if (how == QLatin1String("streams"))
            starter.start(QStringLiteral("sh"),
                          {QStringLiteral("-c"), QStringLiteral("exec \"$0\" <&- >&-"), program});
        else
            starter.start(program, {});
        QVERIFY(starter.waitForStarted());
    }

    static void stop(QProcess &starter)
    {
        starter.kill();
        starter.waitForFinished();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display (run through scripts/virtual-display)");
        const QString program = qEnvironmentVariable("QUORBEL_PROGRAM_DIR");
        QVERIFY2(QFile::exists(program + QStringLiteral("/quorbel")), qPrintable(program));
        m_folder = m_dir.filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(m_folder));
        QVERIFY(QFile::copy(program + QStringLiteral("/quorbel"),
                            m_folder + QStringLiteral("/quorbel")));
        QFile game(m_folder + QStringLiteral("/quorbel-game"));
        QVERIFY(game.open(QIODevice::WriteOnly));
        game.write("#!/bin/sh\n"
                   "fd=${QUORBEL_EARLY_SPLASH_FD:-none}\n"
                   "if [ \"$STAND_IN_MODE\" = release ] && [ \"$fd\" != none ]; then\n"
                   "  eval \"exec $fd>&-\"\n"
                   "fi\n"
                   "echo \"$$ $fd\" > \"$STAND_IN_TELLS.part\"\n"
                   "mv \"$STAND_IN_TELLS.part\" \"$STAND_IN_TELLS\"\n"
                   "exec sleep 60\n");
        game.close();
        QVERIFY(game.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        m_cache = m_dir.filePath(QStringLiteral("cache/quorbel/splash"));
        m_told = m_dir.filePath(QStringLiteral("told"));

        // A picture no screen shows by chance: bands of colour.
        m_picture = QImage(120, 90, QImage::Format_RGB32);
        for (int y = 0; y < m_picture.height(); ++y)
            for (int x = 0; x < m_picture.width(); ++x)
                m_picture.setPixel(x, y, qRgb(40 + x, 200 - y, (x * y) % 256));
    }

    void init() { QFile::remove(m_cache); }

    // The picture is on screen, exactly, while the game runs in the starter's own process; it
    // goes when the game closes the pipe, and when the game dies.
    void thePictureShowsUntilTheGameLetsItGo()
    {
        keepPicture(EarlySplash::key(m_folder.toStdString()));
        for (const QString &mode : {QStringLiteral("keep"), QStringLiteral("release")}) {
            QProcess starter;
            start(starter, mode);
            QVERIFY(waitTold(10000));
            QCOMPARE(told().at(0).toLongLong(), qint64(starter.processId())); // the same process
            QVERIFY2(told().at(1) != QLatin1String("none"), "the game was given no pipe");
            if (mode == QLatin1String("keep")) {
                QVERIFY2(waitFor(true, 10000), "the picture did not show");
                QThread::msleep(500);
                QVERIFY2(pictureShown(), "the picture went while the game kept the pipe");
                stop(starter); // the game dies
                QVERIFY2(waitFor(false, 5000), "the picture stayed after the game died");
            } else {
                // Let go at once: it goes, if it ever showed.
                QVERIFY2(waitFor(false, 5000), "the picture stayed after the game let it go");
                QThread::msleep(500);
                QVERIFY(!pictureShown());
                stop(starter);
            }
        }
    }

    // Nothing is shown that does not belong to this game, this screen and this display.
    void aPictureThatDoesNotFitIsNotShown_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("another game's picture") << QStringLiteral("key");
        QTest::newRow("no picture kept") << QStringLiteral("none");
        QTest::newRow("another screen size") << QStringLiteral("screen");
        QTest::newRow("no X display") << QStringLiteral("display");
        // The pipe would take the numbers of the closed streams, which the game leaves alone.
        QTest::newRow("standard streams closed") << QStringLiteral("streams");
    }
    void aPictureThatDoesNotFitIsNotShown()
    {
        QFETCH(QString, what);
        const std::string key = EarlySplash::key(m_folder.toStdString());
        if (what == QLatin1String("key")) {
            keepPicture(key + " another");
        } else if (what == QLatin1String("screen")) {
            keepPicture(key, 1920, 1080);
        } else if (what == QLatin1String("display") || what == QLatin1String("streams")) {
            keepPicture(key);
        }
        QProcess starter;
        start(starter, QStringLiteral("keep"), what);
        QVERIFY(waitTold(10000)); // the game starts all the same
        QCOMPARE(told().at(0).toLongLong(), qint64(starter.processId()));
        if (what != QLatin1String("key") && what != QLatin1String("screen"))
            QCOMPARE(told().at(1), QStringLiteral("none")); // nothing split off at all
        QThread::msleep(1000);
        QVERIFY(!pictureShown());
        stop(starter);
    }

    // With no game beside it, the starter says so and fails.
    void noGameBesideIt()
    {
        QTemporaryDir empty;
        QVERIFY(QFile::copy(m_folder + QStringLiteral("/quorbel"),
                            empty.filePath(QStringLiteral("quorbel"))));
        QProcess starter;
        starter.start(empty.filePath(QStringLiteral("quorbel")), {});
        QVERIFY(starter.waitForFinished(10000));
        QCOMPARE(starter.exitCode(), 127);
        QVERIFY(starter.readAllStandardError().contains("quorbel-game"));
    }
};

QTEST_GUILESS_MAIN(TestEarlySplashStarter)
#include "tst_earlysplashstarter.moc"
