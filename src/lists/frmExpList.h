#pragma once

// Export: copies a list or a lesson (with its folder of pictures and clips) of the kind's
// data sub-folder into any folder, under the name the user types. The target folder's files
// are listed beside it and show the new file after each copy; the screen stays open.

#include "platform/ui/Form.h"

#include <QString>

class DirBox;
class DriveBox;
class FileBox;
class GraphicalButton;
class QLabel;
class QLineEdit;
class RuntimeError;

class frmExpList : public SingleForm<frmExpList>
{
    Q_OBJECT
public:
    frmExpList();
    ~frmExpList() override;

    // The list kind ("Spell", "Quiz", "Math" or "Lesson"), set before Show.
    QString strList;

    QLabel *lblHead;
    FileBox *FileList;
    QLabel *Label1;
    DriveBox *Drive1;
    DirBox *Dir1;
    FileBox *File1;
    QLabel *Label2;
    QLineEdit *txtName;
    GraphicalButton *cmdExport;
    GraphicalButton *cmdHelp;
    GraphicalButton *cmdback;
    GraphicalButton *cmdExit;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &cancel) override;
    void Form_Terminate() override;

    static QString helpTopic() { return QStringLiteral("Exporting and Importing Lists.htm"); }
    static QSize designedSize() { return QSize(12600, 8700); }
    // This screen's error box: the standard error text up to its line break, then the
    // apology, ending as given. OK only: an error here never ends the program.
    static QString errorText(const RuntimeError &e, const QString &apology);

private:
    void Drive1_Change(const QString &path);
    void Dir1_Change();
    void FileList_Click();
    void cmdExport_Click();
    void ExportList(const QString &name);
    void ExportLesson(const QString &name);
    void cmdHelp_Click();
    void cmdback_Click();
    void cmdExit_Click();
    // Runs Back's or Main Menu's work, reporting an error in the OK box.
    void leave(const std::function<void()> &show);

    // The location the folder box is on: a location that cannot be read puts the location
    // box back on it.
    QString m_drive;
};
