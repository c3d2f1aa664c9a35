// The start-up screen: the branding file, the display check and the hand-over to the menu.

#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include "core/Common.h"
#include "core/SplashScreen.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {
// QVERIFY in a void helper records a failed open and returns from this helper only, so the calling
// test goes on without the file.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
// Writes a small 20 by 10 red bitmap under the name the splash looks for. Any picture that loads
// is enough to make the branding's logo non-null.
void writeLogo(const QString &folder)
{
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(folder + "/cdlogo.bmp", "BMP"));
}
} // namespace

class TestSplash : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init before every test function, so the shared Common values set by one row or
    // test do not carry into the next.
    void init() { Common::reset(); }

    // Each row gives the branding file's bytes, what sits where the logo should be, and the values
    // ReadBranding must return. The rows show that the product name is taken only when the file
    // has all six lines and the logo loads. Otherwise the name stays "Quorbel Game", while the
    // widths and phone may still be kept.
    void branding_data()
    {
        QTest::addColumn<QByteArray>("details"); // empty: no file
        QTest::addColumn<QString>("logo");       // "picture", "none", or what stands in its place
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("splashWidth");
        QTest::addColumn<int>("menuWidth");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("logoLoaded");
        // Six CRLF-ended lines: name, splash logo width, menu logo width, phone, then two numbers
        // the test never reads back.
        const QByteArray full = "Spell Star\r\n3000\r\n220\r\nCall 555 0100\r\n0\r\n16777215\r\n";
        QTest::newRow("no file") << QByteArray() << "picture"
                                 << "Quorbel Game" << 0 << 0 << "" << false;
        QTest::newRow("complete") << full << "picture"
                                  << "Spell Star" << 3000 << 220 << "Call 555 0100" << true;
        // With only three lines the widths are still read, but the name falls back and the logo is
        // not loaded, even though the picture exists.
        QTest::newRow("three lines") << QByteArray("Spell Star\r\n3000\r\n220\r\n") << "picture"
                                     << "Quorbel Game" << 3000 << 220 << "" << false;
        // A complete file without a logo keeps its widths and phone, yet the name falls back.
        QTest::newRow("no logo") << full << "none"
                                 << "Quorbel Game" << 3000 << 220 << "Call 555 0100" << false;
        // The logo is one of the program's own pictures: a link to it (an installer's) is
        // followed, and a FIFO in its place is a missing picture, never waited on.
        QTest::newRow("logo is a link") << full << "link"
                                        << "Spell Star" << 3000 << 220 << "Call 555 0100" << true;
        QTest::newRow("logo is a FIFO")
            << full << "fifo"
            << "Quorbel Game" << 3000 << 220 << "Call 555 0100" << false;
        // One line that is not a number makes the whole file count as absent. All values come back
        // as they do in the "no file" row.
        QTest::newRow("word for a width")
            << QByteArray("Spell Star\r\nwide\r\n220\r\nx\r\n0\r\n0\r\n") << "picture"
            << "Quorbel Game" << 0 << 0 << "" << false;
        // Lines may end in LF alone and carry spaces, and the last line needs no terminator. The
        // value 2500.5 reads as 2500.
        QTest::newRow("blanks and a fraction")
            << QByteArray("A\n 2500.5 \n 7 \nB\n1\n2") << "picture"
            << "A" << 2500 << 7 << "B" << true;
        // Eight raw bytes that are not text give the same defaults as a missing file.
        QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe\r\n\x80\x81", 8) << "picture"
                                << "Quorbel Game" << 0 << 0 << "" << false;
    }
    void branding()
    {
        QFETCH(QByteArray, details);
        QFETCH(QString, logo);
        // Each row gets a fresh folder, which is removed when the function returns.
        QTemporaryDir dir;
        if (!details.isEmpty())
            writeFile(dir.path() + "/Details.txt", details);
        const QString logoFile = dir.path() + "/cdlogo.bmp";
        if (logo == "picture") {
            writeLogo(dir.path());
        } else if (logo == "link") {
            QVERIFY(QDir(dir.path()).mkdir("elsewhere"));
            writeLogo(dir.path() + "/elsewhere");
            QVERIFY(QFile::link(dir.path() + "/elsewhere/cdlogo.bmp", logoFile));
        } else if (logo == "fifo") {
            QVERIFY(TestFiles::makeFifo(logoFile));
        }
        // A regression waits on the FIFO: let go after a while, so the test fails, not hangs.
        TestFiles::FifoWatchdog watchdog(logo == "fifo" ? QStringList{logoFile} : QStringList{});
        // ReadBranding takes the folder and finds both Details.txt and the logo inside it.
        const auto b = SplashScreen::ReadBranding(dir.path());
        QVERIFY2(!watchdog.fired(), "the splash waited on a FIFO in place of its logo");
        QTEST(b.productName, "name");
        QTEST(int(b.splashLogoWidth), "splashWidth");
        QTEST(int(b.menuLogoWidth), "menuWidth");
        QTEST(b.phone, "phone");
        QTEST(!b.logo.isNull(), "logoLoaded");
    }

    // Details.txt and cdlogo.bmp are found whatever case the installation spelt them in.
    void brandingFilesInAnyCase()
    {
        QTemporaryDir dir;
        writeFile(dir.path() + "/DETAILS.TXT", "Spell Star\r\n0\r\n0\r\n\r\n0\r\n0\r\n");
        writeLogo(dir.path());
        QVERIFY(QFile::rename(dir.path() + "/cdlogo.bmp", dir.path() + "/CDLogo.BMP"));
        const auto b = SplashScreen::ReadBranding(dir.path());
        QCOMPARE(b.productName, QString("Spell Star"));
        QVERIFY(!b.logo.isNull());
    }

    // The six lines are followed by 50 MiB of filler. The name must still come out of the first
    // line.
    void hugeBrandingFileIsReadOnlyAsFarAsNeeded()
    {
        QTemporaryDir dir;
        QByteArray big = "Big\r\n0\r\n0\r\n\r\n0\r\n0\r\n";
        big += QByteArray(50 * 1024 * 1024, 'x');
        writeFile(dir.path() + "/Details.txt", big);
        writeLogo(dir.path());
        const auto b = SplashScreen::ReadBranding(dir.path());
        QCOMPARE(b.productName, QString("Big"));
    }

    // Mode is the display's own description text, depth is in bits per pixel, and actualWidth is
    // the screen's measured width. The boxes column counts the message boxes shown before a forced
    // close.
    void displayCheck_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("actualWidth");
        QTest::addColumn<bool>("close");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<int>("boxes");
        const QString w800 = SplashScreen::warning800(), w800c = SplashScreen::warning800With256(),
                      w256 = SplashScreen::warning256();
        QTest::newRow("800x600x16")
            << "800 by 600 pixels,  65536 colors, 60Hz" << 16 << 800 << false << 800 << w800 << 0;
        QTest::newRow("800x600x8")
            << "800 by 600 pixels,  256 colors, 60Hz" << 8 << 800 << false << 800 << w800c << 0;
        QTest::newRow("800x600x4")
            << "800 by 600 pixels,  16 colors, 60Hz" << 4 << 800 << true << 0 << "" << 2;
        QTest::newRow("640x480") << "640 by 480 pixels,  True Color, 60Hz" << 32 << 640 << true << 0
                                 << "" << 2;
        QTest::newRow("1024x768x8")
            << "1024 by 768 pixels,  256 colors, 60Hz" << 8 << 1024 << false << 1024 << w256 << 0;
        QTest::newRow("1024x768x4")
            << "1024 by 768 pixels,  16 colors, 60Hz" << 4 << 1024 << false << 1024 << "" << 0;
        QTest::newRow("960x600") << "960 by 600 pixels,  True Color, 60Hz" << 32 << 960 << false
                                 << 960 << "" << 0;
        QTest::newRow("1280x1024")
            << "1280 by 1024 pixels,  True Color, 75Hz" << 32 << 1280 << false << 1280 << "" << 0;
        // The width read from the mode text decides, not the measured width. So this text gives
        // 1024, while the measured 10240 is ignored.
        QTest::newRow("10240 reads as 1024")
            << "10240 by 768 pixels,  True Color, 60Hz" << 32 << 10240 << false << 1024 << "" << 0;
        // No table entry matches the current mode: the screen's own width decides.
        QTest::newRow("no mode text, wide screen") << "" << 24 << 1920 << false << 1920 << "" << 0;
        QTest::newRow("no mode text, narrow screen") << "" << 24 << 640 << true << 0 << "" << 2;
    }
    // screenWidth is compared only when the program carries on. Every closing row has exactly two
    // boxes, and the last one says the program must close.
    void displayCheck()
    {
        QFETCH(QString, mode);
        QFETCH(int, depth);
        QFETCH(int, actualWidth);
        const auto v = SplashScreen::CheckDisplaySettings(mode, depth, actualWidth);
        QTEST(v.mustClose, "close");
        if (!v.mustClose)
            QTEST(v.screenWidth, "width");
        QTEST(v.warning, "warning");
        QTEST(int(v.messages.size()), "boxes");
        if (v.mustClose)
            QCOMPARE(v.messages.last(), QString("The program must close now"));
    }

    void messagesAreTheSixJoinedTexts()
    {
        // Six pieces means the narrow-screen text holds five CRLF joins.
        QCOMPARE(SplashScreen::tooNarrowText().split("\r\n").size(), 6);
        QVERIFY(SplashScreen::tooFewColoursText().startsWith(
            "The number of colors in your display settings \r\n"));
        QVERIFY(SplashScreen::warning800().contains("will  perform"));
    }

    // The pause ends on the start time rounded to a whole second, plus two. For example, 36010.4
    // rounds to 36010 and ends at 36012, and 36010.6 rounds to 36011 and ends at 36013. A tie such
    // as 36010.5 rounds to the even 36010, so it ends at 36012.
    void pauseEndsOnTheRoundedSecondPlusTwo_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("shownAt");
        QTest::newRow("10.4") << 36010.4 << 36012.0;
        QTest::newRow("10.6") << 36010.6 << 36013.0;
        QTest::newRow("10.5 rounds to even") << 36010.5 << 36012.0;
    }
    // TestEnv supplies the clock the splash reads. Pointing the program folder at an empty
    // temporary folder leaves no branding file, so the product name must be the default.
    void pauseEndsOnTheRoundedSecondPlusTwo()
    {
        QFETCH(double, start);
        QFETCH(double, shownAt);
        TestEnv env;
        QTemporaryDir dir;
        AppPaths::setProgramFolder(dir.path());
        env.clock.setSecondsSinceMidnight(start);
        SplashScreen &splash = SplashScreen::instance();
        QPointer<SplashScreen> guard(&splash);
        splash.Show();
        // QTRY_VERIFY keeps the event loop running until the splash has unloaded itself, so its
        // timed hand-over to the menu can happen.
        QTRY_VERIFY(!SplashScreen::isLoaded());
        QVERIFY(MainMenu::isLoaded());
        QCOMPARE(env.clock.secondsSinceMidnight(), shownAt);
        QCOMPARE(Common::strProductName, QString("Quorbel Game"));
        // Clears the program folder so later tests do not see this removed temporary folder.
        AppPaths::setProgramFolder({});
    }
};

// Builds the application object and runs every private slot as a test, calling init before each
// one.
QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
