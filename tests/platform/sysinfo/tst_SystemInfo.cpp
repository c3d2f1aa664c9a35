// The facts of the system-information window: the kernel files' readers, and that the list
// names every group a helper asks about.

#include "platform/display/DisplayLayer.h"
#include "platform/sysinfo/SystemInfo.h"

#include <QTemporaryDir>
#include <QTest>

// Tests SystemInfo's readers of kernel text (processor and memory) and its size formatting on
// bytes given here, then gather() and asText() with a fake display layer installed. The text
// readers and sizeText are called directly, so they need no display or files.
class TestSystemInfo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One row per kind of cpuinfo text: the first "model name" value, a Hardware line when no
    // model name is present, and an empty result when neither appears or the input is empty.
    void processor_data()
    {
        QTest::addColumn<QByteArray>("cpuinfo");
        QTest::addColumn<QString>("expected");
        // Two model name lines: only the first is expected, kept whole with its "@" and clock
        // speed.
        QTest::newRow("x86") << QByteArray("processor\t: 0\nvendor_id\t: GenuineIntel\n"
                                           "model name\t: Intel(R) Core(TM) i5-8250U CPU @ "
                                           "1.60GHz\nmodel name\t: second\n")
                             << "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz";
        // No model name line here, so the Hardware value is expected even though a Model line
        // follows it.
        QTest::newRow("arm board") << QByteArray("processor : 0\nBogoMIPS : 108.00\n\n"
                                                 "Hardware : BCM2835\nModel : Raspberry Pi 4\n")
                                   << "BCM2835";
        QTest::newRow("nothing known") << QByteArray("processor : 0\nflags : fpu\n") << "";
        QTest::newRow("empty") << QByteArray() << "";
    }
    // processorFrom works on the bytes alone, so each row is checked without reading the running
    // machine's files.
    void processor()
    {
        QFETCH(QByteArray, cpuinfo);
        QFETCH(QString, expected);
        QCOMPARE(SystemInfo::processorFrom(cpuinfo), expected);
    }

    // memoryKbFrom returns the number for the named key in kB, and -1 both for a key that is
    // absent and for a value that is not a number.
    void memory()
    {
        const QByteArray meminfo = "MemTotal:        8048576 kB\nMemFree:  100 kB\n"
                                   "MemAvailable:    4024288 kB\n";
        QCOMPARE(SystemInfo::memoryKbFrom(meminfo, "MemTotal"), 8048576);
        QCOMPARE(SystemInfo::memoryKbFrom(meminfo, "MemAvailable"), 4024288);
        QCOMPARE(SystemInfo::memoryKbFrom(meminfo, "SwapTotal"), -1);
        QCOMPARE(SystemInfo::memoryKbFrom("MemTotal: lots kB\n", "MemTotal"), -1);
    }

    // Worked numbers: 512 * 1024 = 524288 kB shows as "512 MB"; 8048576 kB / 1048576 = 7.68 shows
    // as "7.7 GB", with one decimal; 0 stays in megabytes; -1, the readers' "not found", shows as
    // "Unknown".
    void sizes_data()
    {
        QTest::addColumn<qint64>("kb");
        QTest::addColumn<QString>("text");
        QTest::newRow("megabytes") << qint64(512 * 1024) << "512 MB";
        QTest::newRow("gigabytes") << qint64(8048576) << "7.7 GB";
        QTest::newRow("zero") << qint64(0) << "0 MB";
        QTest::newRow("unknown") << qint64(-1) << "Unknown";
    }
    void sizes()
    {
        QFETCH(qint64, kb);
        QFETCH(QString, text);
        QCOMPARE(SystemInfo::sizeText(kb), text);
    }

    // The data folder path ends in "/gone", which does not exist, so its item takes the "not
    // available" form. The fake layer is uninstalled straight after gather and before any check,
    // so a failing check cannot leave the local fake installed.
    void gatherNamesEverythingAHelperAsks()
    {
        FakeDisplayLayer display;
        display.setCurrent(1280, 1024, 24, 75);
        DisplayLayer::install(&display);
        QTemporaryDir program;
        const auto items = SystemInfo::gather(program.path(), program.path() + "/gone");
        DisplayLayer::install(nullptr);

        QHash<QString, QString> byName;
        QStringList groups;
        // Every item must carry a value. Groups are recorded in first-seen order, so the
        // comparison below also checks the order of the groups.
        for (const SystemInfoItem &i : items) {
            QVERIFY2(!i.value.isEmpty(), qPrintable(i.name));
            byName.insert(i.name, i.value);
            if (!groups.contains(i.group))
                groups << i.group;
        }
        QCOMPARE(groups, (QStringList{"System", "Display", "Sound and speech", "Program"}));
        for (const char *name : {"Operating system", "Kernel", "Processor", "Memory",
                                 "Sound output", "Speech voices", "Qt version"})
            QVERIFY2(byName.contains(name), name);
        QCOMPARE(byName.value("Screen size"), QString("1280 by 1024 pixels"));
        QCOMPARE(byName.value("Colour depth"), QString("24 bits per pixel"));
        QCOMPARE(byName.value("Refresh rate"), QString("75 Hz"));
        // The program folder item begins with the folder's path and also mentions free space.
        QVERIFY(byName.value("Program folder").startsWith(program.path()));
        QVERIFY(byName.value("Program folder").contains("free"));
        QCOMPARE(byName.value("Data folder"), program.path() + "/gone (not available)");
        QCOMPARE(byName.value("Version"), QString(QUORBEL_VERSION));

        // asText writes each group name on its own line, followed by its items indented two spaces
        // as "name: value".
        const QString text = SystemInfo::asText(items);
        QVERIFY(text.startsWith("System\n  Operating system: "));
        QVERIFY(text.contains("\nDisplay\n  Screen size: 1280 by 1024 pixels\n"));
    }

    // With no screen available there is no Screen size item, and some item says "No screen found".
    // An empty program folder path gives "Unknown".
    void noScreen()
    {
        FakeDisplayLayer display;
        display.setAvailable(false);
        DisplayLayer::install(&display);
        const auto items = SystemInfo::gather(QString(), QString());
        DisplayLayer::install(nullptr);
        bool said = false;
        for (const SystemInfoItem &i : items) {
            QVERIFY(i.name != "Screen size");
            said = said || i.value == "No screen found";
            if (i.name == "Program folder")
                QCOMPARE(i.value, QString("Unknown"));
        }
        QVERIFY(said);
    }
};

QTEST_MAIN(TestSystemInfo)
#include "tst_SystemInfo.moc"
