#pragma once

// Import List: copies a list or a lesson (with its folder of pictures and clips) from any
// folder into the kind's data sub-folder, under the name the user types. The screen stays
// open after each copy.

#include "platform/ui/Form.h"

#include <QString>

class DirBox;
class DriveBox;
class FileBox;
class GraphicalButton;
class QFrame;
class QLabel;
class QLineEdit;

class frmImpList : public SingleForm<frmImpList>
{
    Q_OBJECT
public:
    frmImpList();
    ~frmImpList() override;

    // The list kind ("Spell", "Quiz", "Math" or "Lesson"), set before Show.
    QString strList;

    QFrame *Shape1;
    QLabel *lblHead;
    DriveBox *Drive1;
    DirBox *Dir1;
    FileBox *FileList;
    QLabel *Label2;
    QLineEdit *txtName;
    GraphicalButton *cmdImport;
    GraphicalButton *cmdHelp;
    GraphicalButton *cmdback;
    GraphicalButton *cmdExit;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &cancel) override;
    void Form_Terminate() override;

    static QString helpTopic() { return QStringLiteral("Exporting and Importing Lists.htm"); }
    static QSize designedSize() { return QSize(12600, 8700); }

private:
    void Drive1_Change(const QString &path);
    void Dir1_Change();
    void FileList_Click();
    void cmdImport_Click();
    void ImportList(const QString &source, const QString &name);
    void ImportLesson(const QString &name);
    void cmdHelp_Click();
    void cmdback_Click();
    void cmdExit_Click();

    // The location the folder box is on: a location that cannot be read puts the location
    // box back on it.
    QString m_drive;
};
