/*
 * Lets the user browse to a file with a location box, a folder box and a file box, type a save
 * name, and copy the file into the data folder of the kind named by strList; for "Lesson" it
 * copies the lesson together with its folder instead. A location change moves the folder box, and
 * a folder change refills the file box, so the three boxes always show one path. Picking a file
 * copies its name into the name box. m_drive keeps the last readable location so that an
 * unreadable one can be undone. strList must be set before the screen is shown, since Import reads
 * it.
 */
#include "frmImpList.h"

#include "DirBox.h"
#include "DriveBox.h"
#include "FileBox.h"
#include "ListCopy.h"
#include "ListKinds.h"
#include "ListPicker.h"
#include "core/Common.h"
#include "frmList.h"
#include "menu/frmMenu1.h"
#include "platform/files/FileErrors.h"
#include "platform/files/PathResolver.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/GraphicalButton.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

// Positions and sizes below are given in the units of designedSize, 12600 by 8700, and the comment
// below says they scale with the window.
frmImpList::frmImpList()
    : SingleForm(designedSize(), Placement::FullScreen)
{
    setCaption(QStringLiteral("Import List"));
    ListPicker::paintNavy(this);

    // Everything on this screen scales with the window. The source side sits in the frame
    // on the left; the name and the buttons are stacked on the right.
    Shape1 = ListPicker::makeFrame(this);
    place(Shape1, 360, 600, 6840, 7680);
    lblHead = ListPicker::makeHeading(this, QStringLiteral("Select a List to Import"));
    place(lblHead, 600, 720, 6360, 480);

    const QFont boxFont(QStringLiteral("Arial"), 10);
    Drive1 = new DriveBox(this);
    Drive1->setFont(boxFont);
    place(Drive1, 600, 1320, 6360, 360);
    Dir1 = new DirBox(this);
    Dir1->setFont(boxFont);
    place(Dir1, 600, 1800, 6360, 2880);
    FileList = new FileBox(this);
    FileList->setFont(boxFont);
    place(FileList, 600, 4800, 6360, 3360);

    Label2 = ListPicker::makeCaption(this, QStringLiteral("Save as:"));
    place(Label2, 7680, 1320, 2400, 360);
    txtName = new QLineEdit(this);
    txtName->setFont(boxFont);
    place(txtName, 7680, 1740, 4200, 375);

    cmdImport = ListPicker::makeButton(this, QStringLiteral("&Import"));
    cmdHelp = ListPicker::makeButton(this, QStringLiteral("&Help !"));
    cmdback = ListPicker::makeButton(this, QStringLiteral("&Back"));
    cmdExit = ListPicker::makeButton(this, QStringLiteral("&Main Menu"));
    // The four buttons share one column, each 555 below the last: their tops are 2520, 3075, 3630
    // and 4185, each 435 tall, leaving 120 between them.
    int top = 2520;
    for (GraphicalButton *b : {cmdImport, cmdHelp, cmdback, cmdExit}) {
        place(b, 7680, top, 1815, 435);
        top += 555;
    }

    // The members' names, for finding a control by name.
    Shape1->setObjectName(QStringLiteral("Shape1"));
    lblHead->setObjectName(QStringLiteral("lblHead"));
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1->setObjectName(QStringLiteral("Dir1"));
    FileList->setObjectName(QStringLiteral("FileList"));
    Label2->setObjectName(QStringLiteral("Label2"));
    txtName->setObjectName(QStringLiteral("txtName"));
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdback->setObjectName(QStringLiteral("cmdback"));
    cmdExit->setObjectName(QStringLiteral("cmdExit"));

    // The box signals form a chain: Drive1 leads to Dir1 through Drive1_Change, and Dir1 leads to
    // FileList through Dir1_Change.
    connect(Drive1, &DriveBox::driveChosen, this,
            [this](const QString &path) { guarded([&] { Drive1_Change(path); }); });
    connect(Dir1, &DirBox::pathChanged, this, [this] { guarded([this] { Dir1_Change(); }); });
    connect(FileList, &QListWidget::itemSelectionChanged, this,
            [this] { guarded([this] { FileList_Click(); }); });
    onClick(cmdImport, [this] { cmdImport_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
    onClick(cmdback, [this] { cmdback_Click(); });
    onClick(cmdExit, [this] { cmdExit_Click(); });
}

frmImpList::~frmImpList() = default;

void frmImpList::Form_Load()
{
    GraphicalButton::putGameFace({cmdImport, cmdHelp, cmdback, cmdExit});
}

void frmImpList::Form_Activate()
{
    // Every activation starts again at the home folder.
    Drive1->refill();
    // m_drive is set before the folder box moves, so a later unreadable choice has a location to
    // fall back to.
    m_drive = Drive1->drive();
    Dir1->setPath(m_drive);
    // Called directly so the file box is refilled for the folder just set.
    Dir1_Change();
}

void frmImpList::Drive1_Change(const QString &path)
{
    // For a location that cannot be opened, m_drive is not changed and the location box is put
    // back on it.
    if (!DirBox::canOpen(path)) {
        Dialogs::instance().MsgBox(QStringLiteral("This drive is not accessable"), vbOKOnly,
                                   Dialogs::programTitle());
        // The folder box stays where it was, and so does the location it belongs to.
        Drive1->setDrive(m_drive);
        return;
    }
    // m_drive changes only after canOpen has passed.
    m_drive = path;
    Dir1->setPath(path);
    Dir1_Change();
}

void frmImpList::Dir1_Change()
{
    FileList->setPath(Dir1->path());
}

void frmImpList::FileList_Click()
{
    // An empty selected name leaves whatever the user has typed in the name box.
    const QString name = FileList->selectedName();
    if (!name.isEmpty())
        txtName->setText(name);
}

void frmImpList::cmdImport_Click()
{
    // Both checks run, so with nothing picked and no name the single box shows both sentences, one
    // after the other.
    QString message;
    if (FileList->selectedName().isEmpty())
        message = QStringLiteral("Please select a list to import. ");
    if (txtName->text().isEmpty())
        message += QStringLiteral("Please enter a name for the list to be saved as. ");
    if (!message.isEmpty()) {
        Dialogs::instance().MsgBox(message, vbOKOnly, Dialogs::programTitle());
        return;
    }

    const QString name = txtName->text(); // exactly as typed
    try {
        // checkName throws for a name it refuses; the catch below turns FileErrors::BadFileName
        // into the list of forbidden characters.
        ListCopy::checkName(name);
        // A list's source is the file box's folder joined with the picked name; a lesson takes the
        // folder and the name separately.
        if (strList == QLatin1String("Lesson"))
            ImportLesson(name);
        else
            ImportList(ListCopy::join(FileList->path(), FileList->selectedName()), name);
    } catch (const RuntimeError &e) {
        if (e.number() == FileErrors::BadFileName) {
            Dialogs::instance().MsgBox(
                QStringLiteral("A file name cannot contain any of the following characters: / "
                               "\\ : * ? \" <> | "),
                vbOKOnly, Dialogs::programTitle());
        } else {
            // Any other RuntimeError goes to the standard error box.
            Dialogs::StandardError(e.number(), e.description()); // Yes ends the program
        }
    }
}

void frmImpList::ImportList(const QString &source, const QString &name)
{
    const ListKinds::Kind *kind = ListKinds::byWord(strList);
    // A kind word that byWord does not know ends the import with no copy and no message.
    if (!kind)
        return;
    const QString target = ListKinds::filePath(*kind, name);
    // Importing a list onto itself leaves it as it is.
    if (!ListCopy::sameFile(source, target)) {
        // An existing target needs a Yes; No returns with no copy and no message.
        if (PathResolver::exists(target) &&
            Dialogs::instance().MsgBox(QStringLiteral("The file ") + name +
                                           QStringLiteral(" already exists. Do you wish to "
                                                          "overwrite it?"),
                                       vbYesNo, Dialogs::programTitle()) != vbYes)
            return;
        ListCopy::copyList(source, target);
    }
    Dialogs::instance().MsgBox(QStringLiteral("Import Successful"), vbOKOnly,
                               Dialogs::programTitle());
}

void frmImpList::ImportLesson(const QString &name)
{
    // The hourglass lives for the whole function, so it also covers the message boxes below.
    ListCopy::Hourglass hourglass; // until the end of the click, the message included
    const ListKinds::Kind *kind = ListKinds::byWord(strList);
    const QString targetFolder = ListKinds::folderPath(*kind);
    // Lessons are never overwritten: an existing name ends the import with an explanation, and
    // nothing is copied.
    if (PathResolver::exists(ListCopy::join(targetFolder, name))) {
        Dialogs::instance().MsgBox(
            QStringLiteral("The lesson ") + name +
                QStringLiteral(" already exists and cannot be overwritten. If you wish you can "
                               "delete the existing lesson and then import the lesson again."),
            vbOKOnly, Dialogs::programTitle());
        return;
    }
    ListCopy::copyLesson(FileList->path(), FileList->selectedName(), targetFolder, name);
    Dialogs::instance().MsgBox(QStringLiteral("Import Successful"), vbOKOnly,
                               Dialogs::programTitle());
}

void frmImpList::cmdHelp_Click()
{
    HtmlHelp(helpTopic());
}

void frmImpList::cmdback_Click()
{
    // The list screen is shown before this one unloads.
    frmList::instance().Show();
    Unload();
}

void frmImpList::cmdExit_Click()
{
    frmMenu1::instance().Show();
    // When showing the menu has set the program ending, this screen is not unloaded.
    if (Program::isEnding())
        return;
    Unload();
}

void frmImpList::Form_Unload(int &cancel)
{
    Q_UNUSED(cancel);
    // Closes the help windows that cmdHelp may have opened.
    HtmlHelpCloseAll();
}

void frmImpList::Form_Terminate()
{
    // Clears the shared agent pointer and request object held in Common when this screen is
    // terminated.
    Common::objAgent = nullptr;
    Common::objRequest.reset();
}
