#include "ExportScreen.h"

#include "DirBox.h"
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

#include <QLabel>

ExportScreen::ExportScreen()
    : SingleForm(designedSize(), Placement::FullScreen)
    , ListTransferBase(static_cast<Form &>(*this))
{
    setCaption(QStringLiteral("Lists"));
    ListPicker::paintNavy(this);

    // Everything on this screen scales with the window: the lists of the kind on the left,
    // the target folder in the middle, the name and the buttons on the right.
    lblHead = ListPicker::makeHeading(this, QStringLiteral("Select a List to Export"));
    lblHead->setObjectName(QStringLiteral("lblHead"));
    place(lblHead, 480, 240, 7800, 480);
    FileList = makeFileBox("FileList", 480, 960, 3480, 7320);

    Label1 = ListPicker::makeCaption(this, QStringLiteral("Export To:"));
    Label1->setObjectName(QStringLiteral("Label1"));
    place(Label1, 4320, 960, 2400, 360);
    File1 = makeFolderBoxes("File1", 4320, 1380, 4200, 3000, 3300);

    cmdExport = makeNameAndButtons("cmdExport", QStringLiteral("&Export"), 8880, 960, 3240, 2160);
    connectControls([this] { cmdExport_Click(); });
}

ExportScreen::~ExportScreen() = default;

QString ExportScreen::errorText(const RuntimeError &e, const QString &apology)
{
    const QString standard = Dialogs::standardErrorText(e.number(), e.description());
    const int lineBreak = standard.indexOf(QStringLiteral("\r\n"));
    return standard.left(lineBreak + 2) + apology;
}

void ExportScreen::Form_Load()
{
    putGameFaces();
}

void ExportScreen::Form_Activate()
{
    startAtHome();
    // A missing sub-folder lists empty; there is nothing to export from it.
    if (const ListKinds::Kind *kind = ListKinds::byWord(strList))
        FileList->setPath(ListKinds::folderPath(*kind));
}

void ExportScreen::cmdExport_Click()
{
    copyClick(
        QStringLiteral("Please select a list to export by clicking on the name of the list. "));
}

void ExportScreen::reportCopyError(const RuntimeError &e)
{
    // A folder where the copy would go is in the way, not a fault: said, naming it.
    if (FileErrors::isFolderInTheWay(e.number(), e.description()))
        tell(e.description() + QStringLiteral(". Nothing was exported."));
    else
        tell(errorText(e, QStringLiteral("We apologise for this inconvenience. ")));
}

void ExportScreen::copyList(const QString &name)
{
    const QString source = ListCopy::join(FileList->path(), FileList->selectedName());
    const QString target = ListCopy::join(Dir1->path(), name);
    // Exporting a list onto itself leaves it as it is.
    if (!copyListFile(source, target, target))
        return;
    File1->refresh();
    tell(QStringLiteral("Export Successful"));
}

void ExportScreen::copyLesson(const QString &name)
{
    ListCopy::Hourglass hourglass;
    const QString target = ListCopy::join(Dir1->path(), name);
    // A folder of the lesson's name is no lesson: it is said as what is in the way.
    FileErrors::checkNoFolderAt(target);
    if (PathResolver::exists(target)) {
        tell(QStringLiteral("The lesson ") + target +
             QStringLiteral(" already exists and cannot be overwritten."));
        return;
    }
    ListCopy::copyLesson(FileList->path(), FileList->selectedName(), Dir1->path(), name);
    File1->refresh();
    hourglass.restore(); // the pointer is normal again for the message
    tell(QStringLiteral("Export Successful"));
}

void ExportScreen::leave(const std::function<void()> &show)
{
    try {
        show();
        if (Program::isEnding())
            return;
        Unload();
    } catch (const RuntimeError &e) {
        tell(errorText(e, QStringLiteral("We apologise for this inconvenience.")));
    }
}

void ExportScreen::cmdback_Click()
{
    leave([] { MaintenanceHub::instance().Show(); });
}

void ExportScreen::cmdExit_Click()
{
    leave([] { MainMenu::instance().Show(); });
}

void ExportScreen::Form_Unload(int &cancel)
{
    Q_UNUSED(cancel);
    closeHelp();
}

void ExportScreen::Form_Terminate()
{
    releaseAgent();
}

// A screen of its own: characters an earlier screen left standing leave it.
bool ExportScreen::usesCharacters() const
{
    return false;
}
