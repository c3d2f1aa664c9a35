/*
 * Checks ScreenInfo, which reads the screen size, colour depth, refresh rate, dots per inch,
 * display-mode table and font table from the installed display layer when it is built, and keeps
 * those values. Each slot fills a FakeDisplayLayer, builds a ScreenInfo and compares what it
 * reports. init installs a fresh fake and a cleared ScriptedDialogs before every slot and cleanup
 * removes both, so no test sees another's modes, fonts or boxes. Mode changes go back through the
 * layer; the tests check its recorded changes and result codes, the boxes shown, and the
 * RuntimeError raised for an index outside the table.
 */
#include "core/ScreenInfo.h"
#include "platform/display/DisplayLayer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RuntimeError.h"

#include <QtTest>

// Lets QList<DisplayMode> be a column in currentMode_data.
Q_DECLARE_METATYPE(DisplayMode)

class TestScreenInfo : public QObject
{
    Q_OBJECT

private:
    // Kept as a member so that the pointer given to DisplayLayer::install stays valid for the
    // whole slot.
    FakeDisplayLayer m_display;
    ScriptedDialogs m_dialogs;

private Q_SLOTS:
    // FontTable is reset because it carries over between ScreenInfo objects, as
    // secondInstanceListsEveryFontTwice shows.
    void init()
    {
        m_display = FakeDisplayLayer();
        DisplayLayer::install(&m_display);
        m_dialogs.clear();
        Dialogs::install(&m_dialogs);
        FontTable::resetForTests();
    }
    void cleanup()
    {
        DisplayLayer::install(nullptr);
        Dialogs::install(nullptr);
    }

    // Twips per pixel is 1440 divided by the dots per inch: 1440/120 = 12 across and 1440/96 = 15
    // down. Width and Height are the pixel size times those values, and the current mode is entry
    // 1, the one that matches.
    void gathersTheScreen()
    {
        m_display.setCurrent(1280, 1024, 32, 75);
        m_display.setDpi(120, 96);
        m_display.setModes({{1024, 768, 32, 60, 0}, {1280, 1024, 32, 75, 0}});
        ScreenInfo info;
        QCOMPARE(info.WidthInPixels(), 1280);
        QCOMPARE(info.HeightInPixels(), 1024);
        QCOMPARE(info.BitsPerPixel(), 32);
        QCOMPARE(info.VerticalRefresh(), 75);
        QCOMPARE(info.TwipsPerPixelX(), 12.0f);
        QCOMPARE(info.TwipsPerPixelY(), 15.0f);
        QCOMPARE(info.Width(), 1280 * 12.0f);
        QCOMPARE(info.Height(), 1024 * 15.0f);
        QCOMPARE(info.DisplayModesCount(), 2);
        QCOMPARE(info.CurrentDisplayMode(), 1);
    }

    // Dots per inch of zero or below give zero twips, and the width in twips is zero as well.
    void unknownDpiGivesZeroTwips()
    {
        m_display.setDpi(0, -3);
        ScreenInfo info;
        QCOMPARE(info.TwipsPerPixelX(), 0.0f);
        QCOMPARE(info.TwipsPerPixelY(), 0.0f);
        QCOMPARE(info.Width(), 0.0f);
    }

    // With no screen every count and size stays at zero, and every indexed text is empty.
    // CurrentDisplayMode is 0 here, not the -1 given when a table has no match.
    void noScreenKeepsStartValues()
    {
        m_display.setAvailable(false);
        ScreenInfo info;
        QCOMPARE(info.WidthInPixels(), 0);
        QCOMPARE(info.BitsPerPixel(), 0);
        QCOMPARE(info.DisplayModesCount(), 0);
        QCOMPARE(info.FontCount(), 0);
        QCOMPARE(info.CurrentDisplayMode(), 0);
        QCOMPARE(info.DisplayModesText(0), QString());
        QCOMPARE(info.Fonts(0), QString());
    }

    // The colour text comes from the bit depth: 32 reads "True Color", and other depths give 2 to
    // that power (8 gives 256, 4 gives 16). Two blanks come before the colour part, and a refresh
    // of 0 is printed as it is.
    void modeText_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("refresh");
        QTest::addColumn<QString>("text");
        QTest::newRow("true colour")
            << 1024 << 768 << 32 << 60 << "1024 by 768 pixels,  True Color, 60Hz";
        QTest::newRow("256 colours")
            << 800 << 600 << 8 << 72 << "800 by 600 pixels,  256 colors, 72Hz";
        QTest::newRow("16 bits") << 1280 << 720 << 16 << 50
                                 << "1280 by 720 pixels,  65536 colors, 50Hz";
        QTest::newRow("24 bits") << 1920 << 1080 << 24 << 144
                                 << "1920 by 1080 pixels,  16777216 colors, 144Hz";
        QTest::newRow("no refresh given")
            << 640 << 480 << 4 << 0 << "640 by 480 pixels,  16 colors, 0Hz";
    }
    void modeText()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, depth);
        QFETCH(int, refresh);
        QFETCH(QString, text);
        // The mode under test sits at index 1, behind a filler mode, so the lookup is checked past
        // the first entry.
        m_display.setModes({{320, 200, 8, 70, 0}, {width, height, depth, refresh, 0}});
        ScreenInfo info;
        QCOMPARE(info.DisplayModesText(1), text);
    }

    // Any index outside the table gives empty text, including both ends of the 16-bit range.
    void modeTextOutsideTableIsEmpty()
    {
        m_display.setModes({{1024, 768, 32, 60, 0}});
        ScreenInfo info;
        for (int index : {-1, 1, 2, -32768, 32767})
            QCOMPARE(info.DisplayModesText(index), QString());

        m_display.setModes({});
        ScreenInfo empty;
        QCOMPARE(empty.DisplayModesCount(), 0);
        QCOMPARE(empty.DisplayModesText(0), QString());
    }

    // Width, height and depth must match 1024x768x32 exactly; an exact refresh wins, otherwise the
    // nearest refresh does, and on a tie the lower index does. So 60 picks entry 2 over the
    // earlier entry 1; 80 is 5 away from both 75 (entry 1) and 85 (entry 4), so entry 1 is kept;
    // 90 picks entry 4; and with no size match the result is -1.
    void currentMode_data()
    {
        QTest::addColumn<QList<DisplayMode>>("modes");
        QTest::addColumn<int>("refresh");
        QTest::addColumn<int>("expected");
        const QList<DisplayMode> modes = {{800, 600, 32, 60, 0},
                                          {1024, 768, 32, 75, 0},
                                          {1024, 768, 32, 60, 0},
                                          {1024, 768, 16, 60, 0},
                                          {1024, 768, 32, 85, 0}};
        QTest::newRow("exact rate beats an earlier entry") << modes << 60 << 2;
        QTest::newRow("exact rate, first entry") << modes << 75 << 1;
        // Drivers report 59.95 Hz as 59 or the default rate as 0 or 1.
        QTest::newRow("nearest rate below") << modes << 59 << 2;
        QTest::newRow("default rate reported as 1") << modes << 1 << 2;
        QTest::newRow("nearest rate above") << modes << 90 << 4;
        QTest::newRow("tie keeps the lower index") << modes << 80 << 1;
        QTest::newRow("size not in table")
            << QList<DisplayMode>{{800, 600, 32, 60, 0}, {1024, 768, 16, 60, 0}} << 60 << -1;
        QTest::newRow("empty table") << QList<DisplayMode>{} << 60 << -1;
    }
    void currentMode()
    {
        QFETCH(QList<DisplayMode>, modes);
        QFETCH(int, refresh);
        QFETCH(int, expected);
        m_display.setCurrent(1024, 768, 32, refresh);
        m_display.setModes(modes);
        ScreenInfo info;
        QCOMPARE(info.CurrentDisplayMode(), expected);
        // -1 is also passed to DisplayModesText, which must give empty text for it.
        if (expected < 0)
            QCOMPARE(info.DisplayModesText(info.CurrentDisplayMode()), QString());
    }

    // All 102 modes are kept; the last one, at index 101, is 640 + 101 = 741 wide.
    void manyModesAllKept()
    {
        QList<DisplayMode> modes;
        for (int i = 0; i < 102; ++i)
            modes.append({640 + i, 480, 32, 60, 0});
        m_display.setModes(modes);
        ScreenInfo info;
        QCOMPARE(info.DisplayModesCount(), 102);
        QCOMPARE(info.DisplayModesText(101), QString("741 by 480 pixels,  True Color, 60Hz"));
        QCOMPARE(info.DisplayModesText(102), QString());
    }

    // The second argument of FontInfo selects a field. A font index out of range gives an empty
    // string; a field of 15 or -1 gives an invalid QVariant.
    void fontTable()
    {
        QList<DisplayFont> fonts(3);
        fonts[0] = {"Liberation Serif", 400, false, false, false, true, DisplayLayer::Roman};
        fonts[1] = {"DejaVu Sans Mono", 700, true, false, true, true, DisplayLayer::Modern};
        fonts[2] = {"Dingbats", 400, false, true, false, false, DisplayLayer::Decorative};
        m_display.setFonts(fonts);
        ScreenInfo info;
        QCOMPARE(info.FontCount(), 3);
        QCOMPARE(info.Fonts(0), QString("Liberation Serif"));
        QCOMPARE(info.Fonts(2), QString("Dingbats"));
        QCOMPARE(info.Fonts(3), QString());
        QCOMPARE(info.Fonts(-1), QString());

        QCOMPARE(info.FontInfo(1, 4).toInt(), 700);           // weight
        QCOMPARE(info.FontInfo(1, 5).toInt(), 1);             // italic
        QCOMPARE(info.FontInfo(1, 12).toInt(), 1 | (3 << 4)); // fixed pitch, modern
        QCOMPARE(info.FontInfo(0, 12).toInt(), 2 | (1 << 4)); // variable pitch, roman
        QCOMPARE(info.FontInfo(2, 8).toInt(), 2);             // symbol character set
        QCOMPARE(info.FontInfo(0, 8).toInt(), 0);
        QCOMPARE(info.FontInfo(0, 14).toInt(), 4); // outline font
        QCOMPARE(info.FontInfo(2, 14).toInt(), 1); // bitmap font
        QCOMPARE(info.FontInfo(1, 13).toString(), QString("DejaVu Sans Mono"));
        QVERIFY(!info.FontInfo(0, 15).isValid());
        QVERIFY(!info.FontInfo(0, -1).isValid());
        QCOMPARE(info.FontInfo(3, 0), QVariant(QString()));
    }

    // Face names are cut at the first NUL character, so a name that starts with one is empty.
    void faceNameStopsAtNul()
    {
        m_display.setFontFamilies({QString("Odd") + QChar(0) + "Tail", QString(QChar(0)) + "X"});
        ScreenInfo info;
        QCOMPARE(info.Fonts(0), QString("Odd"));
        QCOMPARE(info.Fonts(1), QString());
        QCOMPARE(info.FontInfo(0, 13).toString(), QString("Odd"));
    }

    // Each new instance adds the layer's fonts to a font table that instances share, so the second
    // one counts six. Each instance keeps the count it was built with and gives empty text past
    // it.
    void secondInstanceListsEveryFontTwice()
    {
        m_display.setFontFamilies({"Alpha", "Beta", "Gamma"});
        ScreenInfo first;
        QCOMPARE(first.FontCount(), 3);
        ScreenInfo second;
        QCOMPARE(second.FontCount(), 6);
        QCOMPARE(second.Fonts(3), QString("Alpha"));
        QCOMPARE(second.Fonts(5), QString("Gamma"));
        // The first instance keeps the table it was made with.
        QCOMPARE(first.FontCount(), 3);
        QCOMPARE(first.Fonts(3), QString());
    }

    // The whole table entry, flags included, reaches the layer once; the call returns 0 and shows
    // no box.
    void setDisplayModePassesTheMode()
    {
        m_display.setModes({{800, 600, 16, 72, 0}, {1024, 768, 32, 60, DisplayLayer::Interlaced}});
        ScreenInfo info;
        QCOMPARE(info.SetDisplayMode(1), 0);
        QCOMPARE(m_display.changes().size(), 1);
        QCOMPARE(m_display.changes().first(),
                 (DisplayMode{1024, 768, 32, 60, DisplayLayer::Interlaced}));
        QVERIFY(m_dialogs.shown().isEmpty());
    }

    // Both indexes raise RuntimeError number 9 before anything reaches the layer.
    void setDisplayModeOutsideTableIsError9()
    {
        m_display.setModes({{1024, 768, 32, 60, 0}});
        ScreenInfo info;
        for (int index : {-1, 1}) {
            try {
                info.SetDisplayMode(index);
                QFAIL("no error raised");
            } catch (const RuntimeError &e) {
                QCOMPARE(e.number(), 9);
            }
        }
        QVERIFY(m_display.changes().isEmpty());
    }

    // ChangeDisplayMode returns the layer's code unchanged. 1 brings an information box about
    // restarting; -1, -2 and -5 bring an OK-only box; 0, -6 and 2 bring none. The style is
    // compared only when a box is expected.
    void changeDisplayModeMessages_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("style");
        const QString unable = "Unable to change to the selected mode.";
        const QString restart =
            "The new display settings won't take effect until you restart Windows.";
        QTest::newRow("changed") << 0 << QString() << 0;
        QTest::newRow("restart") << 1 << restart << int(vbInformation);
        QTest::newRow("failed") << -1 << unable << int(vbOKOnly);
        QTest::newRow("bad mode") << -2 << unable << int(vbOKOnly);
        QTest::newRow("bad param") << -5 << unable << int(vbOKOnly);
        QTest::newRow("bad dual view") << -6 << QString() << 0;
        QTest::newRow("unknown positive") << 2 << QString() << 0;
    }
    void changeDisplayModeMessages()
    {
        QFETCH(int, result);
        QFETCH(QString, message);
        QFETCH(int, style);
        m_display.setModes({{1024, 768, 32, 60, 0}});
        m_display.setChangeResult(result);
        ScreenInfo info;
        QCOMPARE(info.ChangeDisplayMode(0), result);
        if (message.isEmpty()) {
            QVERIFY(m_dialogs.shown().isEmpty());
        } else {
            QCOMPARE(m_dialogs.shown().size(), 1);
            QCOMPARE(m_dialogs.shown().first().prompt, message);
            QCOMPARE(m_dialogs.shown().first().style, style);
        }
    }

    // The values read at construction stay in place: after the change, the width and mode index
    // remain 1024 and 1, although the layer now reports 800 by 600.
    void infoIsNotRefreshedAfterAChange()
    {
        m_display.setModes({{800, 600, 32, 60, 0}, {1024, 768, 32, 60, 0}});
        ScreenInfo info;
        info.ChangeDisplayMode(0);
        m_display.setCurrent(800, 600, 32, 60);
        QCOMPARE(info.WidthInPixels(), 1024);
        QCOMPARE(info.CurrentDisplayMode(), 1);
    }
};

QTEST_MAIN(TestScreenInfo)
#include "tst_screeninfo.moc"
