#include "ImportScreen.h"

#include "FileBox.h"
#include "ListCopy.h"
#include "ListKinds.h"
#include "ListPicker.h"
#include "MaintenanceHub.h"
#include "menu/MainMenu.h"
#include "platform/files/FileErrors.h"
#include "platform/files/PathResolver.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/GraphicalButton.h"

#include <QFrame>
#include <QLabel>

ImportScreen::ImportScreen()
    : SingleForm(designedSize(), Placement::FullScreen)
    , ListTransferBase(static_cast<Form &>(*this))
{
    setCaption(QStringLiteral("Import List"));
    ListPicker::paintNavy(this);

    // Everything on this screen scales with the window. The source side sits in the frame
    // on the left; the name and the buttons are stacked on the right.
    Shape1 = ListPicker::makeFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    place(Shape1, 360, 600, 6840, 7680);
    lblHead = ListPicker::makeHeading(this, QStringLiteral("Select a List to Import"));
    lblHead->setObjectName(QStringLiteral("lblHead"));
    place(lblHead, 600, 720, 6360, 480);

    FileList = makeFolderBoxes("FileList", 600, 1320, 6360, 2880, 3360);
    cmdImport = makeNameAndButtons("cmdImport", QStringLiteral("&Import"), 7680, 1320, 4200, 2520);
    connectControls([this] { cmdImport_Click(); });
}

ImportScreen::~ImportScreen() = default;

void ImportScreen::Form_Load()
{
    putGameFaces();
}

void ImportScreen::Form_Activate()
{
    startAtHome();
}

void ImportScreen::cmdImport_Click()
{
    copyClick(QStringLiteral("Please select a list to import. "));
}

void ImportScreen::reportCopyError(const RuntimeError &e)
{
    // A folder in the place of the list is in the way, not a fault: said, with nothing to end.
    if (FileErrors::isFolderInTheWay(e.number(), e.description()))
        tell(e.description() + QStringLiteral(". Nothing was imported."));
    else
        Dialogs::StandardError(e.number(), e.description()); // Yes ends the program
}

void ImportScreen::copyList(const QString &name)
{
    const QString source = ListCopy::join(FileList->path(), FileList->selectedName());
    const ListKinds::Kind *kind = ListKinds::byWord(strList);
    if (!kind)
        return;
    // Only a file of the kind being imported is copied.
    const QString why = ListCopy::whyNotOfKind(strList, source, FileList->selectedName());
    if (!why.isEmpty()) {
        tell(why);
        return;
    }
    // Importing a list onto itself leaves it as it is.
    if (!copyListFile(source, ListKinds::filePath(*kind, name), name))
        return;
    tell(QStringLiteral("Import Successful"));
}

void ImportScreen::copyLesson(const QString &name)
{
    ListCopy::Hourglass hourglass; // until the end of the click, the message included
    const ListKinds::Kind *kind = ListKinds::byWord(strList);
    const QString targetFolder = ListKinds::folderPath(*kind);
    // A folder of the lesson's name is no lesson: it is said as what is in the way.
    FileErrors::checkNoFolderAt(ListCopy::join(targetFolder, name));
    if (PathResolver::exists(ListCopy::join(targetFolder, name))) {
        tell(QStringLiteral("The lesson ") + name +
             QStringLiteral(" already exists and cannot be overwritten. If you wish you can "
                            "delete the existing lesson and then import the lesson again."));
        return;
    }
    const QString why =
        ListCopy::whyNotOfKind(strList, ListCopy::join(FileList->path(), FileList->selectedName()),
                               FileList->selectedName());
    if (!why.isEmpty()) {
        tell(why);
        return;
    }
    ListCopy::copyLesson(FileList->path(), FileList->selectedName(), targetFolder, name);
    tell(QStringLiteral("Import Successful"));
}

void ImportScreen::cmdback_Click()
{
    MaintenanceHub::instance().Show();
    Unload();
}

void ImportScreen::cmdExit_Click()
{
    MainMenu::instance().Show();
    if (Program::isEnding())
        return;
    Unload();
}

void ImportScreen::Form_Unload(int &cancel)
{
    Q_UNUSED(cancel);
    closeHelp();
}

void ImportScreen::Form_Terminate()
{
    releaseAgent();
}

// A screen of its own: characters an earlier screen left standing leave it.
bool ImportScreen::usesCharacters() const
{
    return false;
}
