/*
 * Checks the display layer's description of the screen, its mode table and its font list against
 * what Qt reports, along with its answers to mode changes. Under a platform other than xcb, the
 * table must hold exactly the current mode and even that switch fails. Under X, switching to the
 * current mode succeeds and an unknown mode is refused. The last slot puts a fake layer in front
 * of the real one through install and removes it again.
 */
#include "platform/display/DisplayLayer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

// The real display layer. Under the offscreen platform there is no X display, so the
// layer must describe the one screen Qt knows and refuse to switch modes. Run under Xvfb
// (QT_QPA_PLATFORM=xcb xvfb-run -s "-screen 0 1024x768x24" ...) it lists the X modes.
class TestDisplayLayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void describesThePrimaryScreen()
    {
        DisplayLayer &d = DisplayLayer::instance();
        QVERIFY(d.available());
        const QScreen *s = QGuiApplication::primaryScreen();
        // screenSize is in device pixels, so Qt's logical geometry is scaled by the device pixel
        // ratio: 1024x768 at ratio 2 is expected as 2048x1536.
        QCOMPARE(d.screenSize(), s->geometry().size() * s->devicePixelRatio());
        QCOMPARE(d.depth(), s->depth());
        QVERIFY(d.depth() > 0);
        QVERIFY(d.logicalDpiX() > 0);
        QVERIFY(d.logicalDpiY() > 0);
    }

    void modeTableHoldsTheCurrentMode()
    {
        DisplayLayer &d = DisplayLayer::instance();
        const QList<DisplayMode> modes = d.modes();
        QVERIFY(!modes.isEmpty());
        bool found = false;
        for (const DisplayMode &m : modes) {
            // Each listed mode must carry the current depth, so the table offers no mode of
            // another depth.
            QCOMPARE(m.depth, d.depth()); // the running display has one depth
            if (m.width == d.screenSize().width() && m.height == d.screenSize().height())
                found = true;
        }
        QVERIFY(found);
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            // Without X the table has a single entry, whose refresh must equal the layer's refresh
            // rate.
            QCOMPARE(modes.size(), 1);
            QCOMPARE(modes.first().refresh, d.refreshRate());
        }
    }

    void listsTheFonts()
    {
        const QList<DisplayFont> fonts = DisplayLayer::instance().fonts();
        QVERIFY(!fonts.isEmpty());
        QStringList families;
        for (const DisplayFont &f : fonts) {
            QVERIFY(!f.family.isEmpty());
            // Weights are expected on the 100 to 1000 scale.
            QVERIFY(f.weight >= 100 && f.weight <= 1000);
            families.append(f.family);
        }
        // removeDuplicates returns how many entries it removed, so zero means no family is listed
        // twice.
        QCOMPARE(families.removeDuplicates(), 0); // one entry per typeface
    }

    void refusesAnotherDepth()
    {
        DisplayLayer &d = DisplayLayer::instance();
        // Only the depth differs from the current mode: 8, or 32 when the current depth is 8, so a
        // depth of 24 gives 8. The answer must be ChangeBadMode.
        DisplayMode m{d.screenSize().width(), d.screenSize().height(), d.depth() == 8 ? 32 : 8,
                      d.refreshRate(), 0};
        QCOMPARE(d.changeMode(m), int(DisplayLayer::ChangeBadMode));
    }

    void modeSwitchWithoutX()
    {
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            QSKIP("an X display is present");
        DisplayLayer &d = DisplayLayer::instance();
        const DisplayMode current = d.modes().first();
        // Even the current mode, taken from the table, gives ChangeFailed without X, which is
        // distinct from the ChangeBadMode answer for a mode that does not fit.
        QCOMPARE(d.changeMode(current), int(DisplayLayer::ChangeFailed));
    }

    void modeSwitchToTheCurrentModeOnX()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("no X display");
        DisplayLayer &d = DisplayLayer::instance();
        for (const DisplayMode &m : d.modes()) {
            if (m.width == d.screenSize().width() && m.height == d.screenSize().height()) {
                QCOMPARE(d.changeMode(m), int(DisplayLayer::ChangeSuccessful));
                return;
            }
        }
        QFAIL("current mode not listed");
    }

    void unknownModeOnX()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("no X display");
        DisplayLayer &d = DisplayLayer::instance();
        // A 12345x17 size at 61 Hz is used as a mode not found in the list, and must give
        // ChangeBadMode.
        QCOMPARE(d.changeMode(DisplayMode{12345, 17, d.depth(), 61, 0}),
                 int(DisplayLayer::ChangeBadMode));
    }

    void installAndRestore()
    {
        // The fake is set to 640x480, depth 8, 70 Hz. install(nullptr) puts the real layer back,
        // which shows in the depth matching the primary screen again.
        FakeDisplayLayer fake;
        fake.setCurrent(640, 480, 8, 70);
        DisplayLayer::install(&fake);
        QCOMPARE(DisplayLayer::instance().screenSize(), QSize(640, 480));
        DisplayLayer::install(nullptr);
        QCOMPARE(DisplayLayer::instance().depth(), QGuiApplication::primaryScreen()->depth());
    }
};

// QTEST_MAIN creates the GUI application that supplies the screens the layer reads.
QTEST_MAIN(TestDisplayLayer)
#include "tst_displaylayer.moc"
