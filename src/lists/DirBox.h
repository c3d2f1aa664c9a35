#pragma once

// The folder box of the import and export screens: the open folder with the folders above
// it, each a row the user can go back up to, and below them its sub-folders. A double click
// (or Enter) on a row opens that folder. Hidden folders are left out, and so are folders
// whose names the game's paths cannot hold.

#include <QListWidget>
#include <QString>

class DirBox : public QListWidget
{
    Q_OBJECT
public:
    explicit DirBox(QWidget *parent = nullptr);

    // The open folder (an absolute path, "/" at the root).
    QString path() const { return m_path; }
    // Opens the folder, without signalling. A folder that cannot be read opens with no
    // sub-folders.
    void setPath(const QString &path);
    // True when the folder exists and its entries can be read.
    static bool canOpen(const QString &path);
    // The folder of a row.
    static QString rowPath(const QListWidgetItem *row);
    // The sub-folders of folder as the box lists them (names, sorted without regard to case).
    static QStringList subFolders(const QString &folder);

Q_SIGNALS:
    // The user opened another folder.
    void pathChanged(const QString &path);

private:
    QString m_path;
};
