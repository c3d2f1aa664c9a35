#pragma once

// The location box of the import and export screens: the places a teacher copies lists to
// and from. It offers the home folder, the root of the file system and every mounted volume
// that is ready (a memory stick, a network share); choosing one leads the folder box there.

#include <QComboBox>
#include <QList>
#include <QString>
#include <functional>

class DriveBox : public QComboBox
{
    Q_OBJECT
public:
    struct Location
    {
        QString label; // as the box shows it
        QString path;  // the folder it leads to
    };

    explicit DriveBox(QWidget *parent = nullptr);

    // The locations of this computer, now: home, root, then the ready volumes by path.
    static QList<Location> locations();
    // Tests give the box locations of their own; an empty function puts back the real ones.
    static void setLocationSource(std::function<QList<Location>()> source);

    // Lists the locations afresh and chooses the home folder, without signalling.
    void refill();
    // The chosen location's folder.
    QString drive() const;
    // Chooses the entry of this folder, without signalling; false when none leads there.
    bool setDrive(const QString &path);

Q_SIGNALS:
    // The user chose another location.
    void driveChosen(const QString &path);

private:
    bool m_filling = false;
};
