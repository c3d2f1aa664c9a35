#pragma once

// What the import and export screens share: the location box, the folder box and its file
// box, the "Save as:" name and the four buttons on the navy screen; the location and folder
// handling; choosing a list; checking the name and copying on Import or Export, and
// reporting a name a file cannot have. A screen derives from its SingleForm and from this,
// builds its controls in its own order with the builders below, and copies in its own way.

#include <QSize>
#include <QString>
#include <functional>

class DirBox;
class DriveBox;
class FileBox;
class Form;
class GraphicalButton;
class QLabel;
class QLineEdit;
class RuntimeError;

class ListTransferBase
{
public:
    // The list kind ("Spell", "Quiz", "Math" or "Lesson"), set before Show.
    QString strList;

    QLabel *lblHead = nullptr;
    // The box the list to copy is chosen in; choosing one puts its name into txtName.
    FileBox *FileList = nullptr;
    DriveBox *Drive1 = nullptr;
    DirBox *Dir1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *txtName = nullptr;
    GraphicalButton *cmdHelp = nullptr;
    GraphicalButton *cmdback = nullptr;
    GraphicalButton *cmdExit = nullptr;

    static QString helpTopic() { return QStringLiteral("Exporting and Importing Lists.htm"); }
    static QSize designedSize() { return QSize(12600, 8700); }

protected:
    explicit ListTransferBase(Form &form);
    virtual ~ListTransferBase();

    // --- Building (the screen calls these in its own order) ---------------------------
    // A file box in the boxes' font at its designed place.
    FileBox *makeFileBox(const char *name, int left, int top, int width, int height);
    // Drive1 at the top, Dir1 below it, and below that the file box that lists Dir1's
    // folder, which is returned.
    FileBox *makeFolderBoxes(const char *filesName, int left, int top, int width, int dirHeight,
                             int filesHeight);
    // "Save as:" with txtName under it, and the four buttons stacked from buttonsTop: the
    // screen's own action, Help, Back and Main Menu.
    GraphicalButton *makeNameAndButtons(const char *actionName, const QString &actionCaption,
                                        int left, int top, int nameWidth, int buttonsTop);
    // Connects the boxes and the buttons; the action runs the screen's click.
    void connectControls(const std::function<void()> &actionClick);

    // --- Handling ------------------------------------------------------------------------
    // Form_Load: the game's button faces.
    void putGameFaces();
    // Every activation starts again at the home folder.
    void startAtHome();
    // The action's click: a list must be chosen (noListMessage otherwise) and a name typed;
    // the name is checked as a bare file name, then copyLesson or copyList copies.
    void copyClick(const QString &noListMessage);
    virtual void copyList(const QString &name) = 0;
    virtual void copyLesson(const QString &name) = 0;
    // Any error of the copy but a name a file cannot have.
    virtual void reportCopyError(const RuntimeError &e) = 0;
    virtual void cmdback_Click() = 0;
    virtual void cmdExit_Click() = 0;

    // Copies a list file onto target, asking first whether to overwrite a file that is there
    // ("The file " + shownName + ...). Copying a list onto itself leaves it as it is. False
    // when the user said No.
    static bool copyListFile(const QString &source, const QString &target,
                             const QString &shownName);
    // An OK box under the program's title.
    static void tell(const QString &message);
    // Form_Unload and Form_Terminate.
    static void closeHelp();
    static void releaseAgent();

    Form &m_form;

private:
    void Drive1_Change(const QString &path);
    void Dir1_Change();
    void FileList_Click();

    GraphicalButton *m_action = nullptr;
    // The file box that lists Dir1's folder.
    FileBox *m_folderFiles = nullptr;
    // The location the folder box is on: a location that cannot be read puts the location
    // box back on it.
    QString m_drive;
};
