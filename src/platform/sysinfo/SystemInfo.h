#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The facts a user (or whoever helps them on the telephone) needs when something does not
// work: the operating system, the machine, the display, sound and speech, and where the
// program and its lists live. The about box's system-information window shows them.
struct SystemInfoItem
{
    QString group; // "System", "Display", "Sound and speech", "Program"
    QString name;
    QString value;
};

namespace SystemInfo {

// Everything at once, in the order the window lists it. Never throws: a fact that cannot be
// found reads "Unknown".
QList<SystemInfoItem> gather(const QString &programFolder, const QString &dataFolder);

// The sound output's fact: its name, or that there is none. Never waits for the sound server:
// while the connection to it is being made, it says so and *known (when given) is false; a
// later call has the answer.
QString soundOutputText(bool *known = nullptr);
inline QString soundOutputName()
{
    return QStringLiteral("Sound output");
}

// The list as plain text, one "name: value" line per fact under each group's name, for the
// window's Copy button.
QString asText(const QList<SystemInfoItem> &items);

// The readers of the kernel's files, apart so that tests can give them a sample.
QString processorFrom(const QByteArray &cpuinfo);                  // "model name" of /proc/cpuinfo
qint64 memoryKbFrom(const QByteArray &meminfo, const char *field); // "MemTotal" ...
// "8.0 GB", "512 MB": the size of a number of kilobytes as a person reads it.
QString sizeText(qint64 kilobytes);

QString unknownText();

} // namespace SystemInfo
