#include "DeleteListScreen.h"

#include "ListKinds.h"
#include "ListPicker.h"
#include "MaintenanceHub.h"
#include "SaveOverCheck.h"
#include "core/Common.h"
#include "menu/MainMenu.h"
#include "platform/files/FileOps.h"
#include "platform/files/PathResolver.h"
#include "platform/files/SaveLock.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/GraphicalButton.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>

#include <exception>

DeleteListScreen::DeleteListScreen()
    : SingleForm(designedSize(), Placement::FullScreen)
{
    setCaption(QStringLiteral("Delete a List"));
    ListPicker::paintNavy(this);

    // Everything on this screen scales with the window.
    Shape1 = ListPicker::makeFrame(this);
    place(Shape1, 480, 720, 2775, 7050);
    File1 = ListPicker::makeFileList(this, QStringLiteral("Arial"));
    place(File1, 600, 840, 2535, 6810);

    lblHead = ListPicker::makeHeading(this, QStringLiteral("Select a List to Delete"));
    place(lblHead, 600, 180, 7800, 480);

    cmdDel = ListPicker::makeButton(this, QStringLiteral("&Delete List"));
    cmdHelp = ListPicker::makeButton(this, QStringLiteral("&Help !"));
    cmdback = ListPicker::makeButton(this, QStringLiteral("&Back"));
    cmdExit = ListPicker::makeButton(this, QStringLiteral("&Main Menu"));
    int top = 6000;
    for (GraphicalButton *b : {cmdDel, cmdHelp, cmdback, cmdExit}) {
        place(b, 3480, top, 1575, 375);
        top += 480;
    }

    // The members' names, for finding a control by name.
    File1->setObjectName(QStringLiteral("File1"));
    Shape1->setObjectName(QStringLiteral("Shape1"));
    lblHead->setObjectName(QStringLiteral("lblHead"));
    cmdDel->setObjectName(QStringLiteral("cmdDel"));
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdback->setObjectName(QStringLiteral("cmdback"));
    cmdExit->setObjectName(QStringLiteral("cmdExit"));

    onClick(cmdDel, [this] { cmdDel_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
    onClick(cmdback, [this] { cmdback_Click(); });
    onClick(cmdExit, [this] { cmdExit_Click(); });
}

DeleteListScreen::~DeleteListScreen() = default;

QString DeleteListScreen::selectedName() const
{
    return ListPicker::selectedName(File1);
}

void DeleteListScreen::Form_Load()
{
    GraphicalButton::putGameFace({cmdDel, cmdHelp, cmdback, cmdExit});
}

void DeleteListScreen::Form_Activate()
{
    guarded([this] { ListPicker::fill(File1, strList); });
}

void DeleteListScreen::cmdDel_Click()
{
    const QString name = selectedName();
    if (name.isEmpty()) {
        Dialogs::instance().MsgBox(
            QStringLiteral("Please select a list to delete by clicking on the name of the list."),
            vbOKOnly, Dialogs::programTitle());
        return;
    }
    if (Dialogs::instance().MsgBox(QStringLiteral("Are you sure you want to delete ") + name +
                                       QLatin1Char('?'),
                                   vbYesNo, QStringLiteral("Confirm Delete")) != vbYes)
        return;

    const ListKinds::Kind *kind = ListKinds::byWord(strList);
    if (kind) {
        const QString file = ListKinds::filePath(*kind, name);
        const bool lesson = kind->word == QLatin1String("Lesson");
        // The data folder may be shared: the delete holds the lock a save holds, so that it
        // comes before or after another copy's save of this list or lesson, never in the
        // middle of it (a lesson would come back without its folder). No box is shown while
        // the lock is held: a failure is told once it is given up.
        std::exception_ptr fileFailure;
        std::exception_ptr folderFailure;
        for (;;) {
            SaveLock lock(file);
            if (!lock.mayWrite()) {
                const SaveOverCheck words(SaveOverCheck::nounOf(kind->word));
                if (Dialogs::instance().MsgBox(words.busyDeleteText(name, lock.holderComputer(),
                                                                    lock.holderIsThisComputer()),
                                               vbRetryCancel | vbExclamation,
                                               SaveOverCheck::busyTitle()) == vbRetry)
                    continue;
                return;
            }
            try {
                FileOps::deleteFile(file);
            } catch (...) {
                fileFailure = std::current_exception();
            }
            // A lesson's pictures and clips go with it, but only once the lesson itself is
            // gone: a lesson whose file could not be deleted keeps its folder.
            if (lesson && !PathResolver::exists(file)) {
                // A lesson folder that is a symbolic link is the link alone: it goes, and what
                // it points to stays untouched.
                const QString folder = ListKinds::lessonFolderPath(name);
                SaveLock::renew(PathResolver::resolve(file));
                try {
                    if (PathResolver::isLink(folder))
                        FileOps::deleteFile(folder);
                    else
                        FileOps::deleteFolder(folder);
                } catch (...) {
                    folderFailure = std::current_exception();
                }
            }
            break;
        }
        // A failure shows the error box; after No the next statement runs.
        for (const std::exception_ptr &failure : {fileFailure, folderFailure}) {
            if (!failure)
                continue;
            guarded([&] { std::rethrow_exception(failure); });
            if (Program::isEnding())
                return;
        }
    }
    // The deleted name leaves the list; the screen stays for further deletions.
    guarded([this] { ListPicker::fill(File1, strList); });
}

void DeleteListScreen::cmdHelp_Click()
{
    HtmlHelp(MaintenanceHub::helpTopic());
}

void DeleteListScreen::cmdback_Click()
{
    MaintenanceHub::instance().Show();
    Unload();
}

void DeleteListScreen::cmdExit_Click()
{
    guarded([] { MainMenu::instance().Show(); });
    if (Program::isEnding())
        return;
    Unload();
}

void DeleteListScreen::Form_Unload(int &cancel)
{
    Q_UNUSED(cancel);
    HtmlHelpCloseAll();
}

void DeleteListScreen::Form_Terminate()
{
    Common::objAgent = nullptr;
    Common::objRequest.reset();
}

// A screen of its own: characters an earlier screen left standing leave it.
bool DeleteListScreen::usesCharacters() const
{
    return false;
}
