/*
 * Builds the list of facts for the system-information window and turns it into plain text. The
 * operating system, kernel and host name come from QSysInfo, the processor and memory from the
 * kernel's /proc files, the screen from DisplayLayer, and sound and voices from AudioOut and
 * Synthesizer. The program's version and its folders, with their free space, come last. gather
 * appends each fact as a SystemInfoItem in the order System, Display, Sound and speech, Program,
 * and asText relies on items of one group being next to each other. A fact that cannot be found
 * becomes unknownText.
 */
#include "SystemInfo.h"

#include "platform/display/DisplayLayer.h"
#include "platform/speech/AudioOut.h"
#include "platform/speech/Synthesizer.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>

namespace SystemInfo {

namespace {

QByteArray readProcFile(const QString &path)
{
    // The kernel's files report a size of 0, so read until the end rather than by size.
    QFile f(path);
    // A file that cannot be opened gives an empty array: processorFrom then finds nothing, and
    // memoryKbFrom gives -1.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString orUnknown(const QString &text)
{
    // Text that is only whitespace counts as missing; otherwise the trimmed text is returned.
    return text.trimmed().isEmpty() ? unknownText() : text.trimmed();
}

QString folderText(const QString &folder)
{
    if (folder.isEmpty())
        return unknownText();
    QString text = QDir::toNativeSeparators(folder);
    // The volume that holds the folder. Its free bytes are divided by 1024 because sizeText takes
    // kilobytes.
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.isReady())
        text += QStringLiteral(" (%1 free)").arg(sizeText(storage.bytesAvailable() / 1024));
    else
        text += QStringLiteral(" (not available)");
    return text;
}

} // namespace

QString soundOutputText(bool *known)
{
    bool isKnown = true;
    const QString name = AudioOut::deviceName(&isKnown);
    // The caller's flag is written only when a pointer was given.
    if (known)
        *known = isKnown;
    // This is checked before the empty name so that a sound server that has not answered is not
    // reported as having no output.
    if (!isKnown)
        return QStringLiteral("Looking for it (the sound server has not answered yet)");
    if (name.isEmpty())
        return QStringLiteral("No sound output found (speech runs silently, balloons still show)");
    return name;
}

QString unknownText()
{
    return QStringLiteral("Unknown");
}

QString processorFrom(const QByteArray &cpuinfo)
{
    // The first line with a wanted key wins, and lines without a colon are skipped. For example,
    // "model name\t: Intel Core" gives the key "model name" and the value "Intel Core".
    for (const QByteArray &line : cpuinfo.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = line.left(colon).trimmed();
        // x86 says "model name"; ARM boards often only say "Hardware" or "Model".
        if (key == "model name" || key == "Model" || key == "Hardware" || key == "cpu model")
            return QString::fromUtf8(line.mid(colon + 1).trimmed());
    }
    return {};
}

qint64 memoryKbFrom(const QByteArray &meminfo, const char *field)
{
    // The colon is added so that only the whole field name matches: "MemTotal:" and not a longer
    // name that starts with it.
    const QByteArray wanted = QByteArray(field) + ':';
    for (const QByteArray &line : meminfo.split('\n')) {
        if (!line.startsWith(wanted))
            continue;
        // "MemTotal:    16318480 kB" becomes "16318480 kB", whose first part is 16318480. A line
        // with nothing after the colon gives an empty first part, whose conversion fails, so -1 is
        // returned.
        const QList<QByteArray> parts = line.mid(wanted.size()).simplified().split(' ');
        bool ok = false;
        const qint64 value = parts.value(0).toLongLong(&ok);
        return ok ? value : -1;
    }
    return -1;
}

QString sizeText(qint64 kilobytes)
{
    // Negative means unknown, which matches the -1 of memoryKbFrom.
    if (kilobytes < 0)
        return unknownText();
    const double mb = kilobytes / 1024.0;
    // 8388608 kB is 8192 MB and reads "8.0 GB"; 524288 kB reads "512 MB".
    if (mb >= 1024.0)
        return QStringLiteral("%1 GB").arg(mb / 1024.0, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(qRound64(mb));
}

QList<SystemInfoItem> gather(const QString &programFolder, const QString &dataFolder)
{
    QList<SystemInfoItem> items;
    const QString sys = QStringLiteral("System");
    items << SystemInfoItem{sys, QStringLiteral("Operating system"),
                            orUnknown(QSysInfo::prettyProductName())};
    items << SystemInfoItem{
        sys, QStringLiteral("Kernel"),
        orUnknown(QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion())};
    items << SystemInfoItem{sys, QStringLiteral("Computer name"),
                            orUnknown(QSysInfo::machineHostName())};

    QString cpu = processorFrom(readProcFile(QStringLiteral("/proc/cpuinfo")));
    if (cpu.isEmpty())
        cpu = unknownText();
    cpu += QStringLiteral(" (%1, %2 threads)")
               .arg(QSysInfo::currentCpuArchitecture())
               .arg(QThread::idealThreadCount());
    items << SystemInfoItem{sys, QStringLiteral("Processor"), cpu};

    const QByteArray meminfo = readProcFile(QStringLiteral("/proc/meminfo"));
    const qint64 total = memoryKbFrom(meminfo, "MemTotal");
    const qint64 available = memoryKbFrom(meminfo, "MemAvailable");
    // Only a missing total makes the whole fact Unknown; a missing MemAvailable shows as "(Unknown
    // available)".
    items << SystemInfoItem{
        sys, QStringLiteral("Memory"),
        total < 0 ? unknownText()
                  : QStringLiteral("%1 (%2 available)").arg(sizeText(total), sizeText(available))};

    const QString disp = QStringLiteral("Display");
    DisplayLayer &display = DisplayLayer::instance();
    // Without a screen the group gets the single fact "Screen".
    if (display.available()) {
        const QSize size = display.screenSize();
        items << SystemInfoItem{
            disp, QStringLiteral("Screen size"),
            QStringLiteral("%1 by %2 pixels").arg(size.width()).arg(size.height())};
        items << SystemInfoItem{disp, QStringLiteral("Colour depth"),
                                QStringLiteral("%1 bits per pixel").arg(display.depth())};
        const int hz = display.refreshRate();
        items << SystemInfoItem{disp, QStringLiteral("Refresh rate"),
                                hz > 0 ? QStringLiteral("%1 Hz").arg(hz) : unknownText()};
    } else {
        items << SystemInfoItem{disp, QStringLiteral("Screen"), QStringLiteral("No screen found")};
    }

    const QString sound = QStringLiteral("Sound and speech");
    items << SystemInfoItem{sound, soundOutputName(), orUnknown(soundOutputText())};
    const QStringList voices = Synthesizer::voiceNames();
    items << SystemInfoItem{sound, QStringLiteral("Speech voices"),
                            voices.isEmpty() ? QStringLiteral("None")
                                             : voices.join(QStringLiteral(", "))};

    const QString prog = QStringLiteral("Program");
    items << SystemInfoItem{prog, QStringLiteral("Version"), QStringLiteral(QUORBEL_VERSION)};
    items << SystemInfoItem{
        prog, QStringLiteral("Qt version"),
        QStringLiteral("%1 (built with %2)")
            .arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR))};
    items << SystemInfoItem{prog, QStringLiteral("Program folder"), folderText(programFolder)};
    items << SystemInfoItem{prog, QStringLiteral("Data folder"), folderText(dataFolder)};
    return items;
}

QString asText(const QList<SystemInfoItem> &items)
{
    QString text;
    QString group;
    for (const SystemInfoItem &item : items) {
        // group starts empty, so the first item always opens a heading. A blank line comes before
        // every heading but the first, giving "System\n  Kernel: ...\n\nDisplay\n...".
        if (item.group != group) {
            if (!text.isEmpty())
                text += QLatin1Char('\n');
            group = item.group;
            text += group + QLatin1Char('\n');
        }
        text += QStringLiteral("  %1: %2\n").arg(item.name, item.value);
    }
    return text;
}

} // namespace SystemInfo
