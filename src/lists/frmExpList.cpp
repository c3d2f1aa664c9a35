/*
 * Export screen: the user picks a list of the current kind from its folder, a target drive and
 * folder, and a name, and the list is copied there. A drive change drives the folder box, and a
 * folder change refills the file box that shows the target folder's contents. Export checks the
 * typed name through ListCopy, then either copies a single list file, asking before overwriting,
 * or copies a lesson, which is refused when the target exists. Errors are shown as the first line
 * of the standard error text plus an apology, and leaving shows the next screen before unloading
 * this one.
 */
#include "frmExpList.h"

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

#include <QLabel>
#include <QLineEdit>

frmExpList::frmExpList()
    : SingleForm(designedSize(), Placement::FullScreen)
{
    setCaption(QStringLiteral("Lists"));
    ListPicker::paintNavy(this);

    // Everything on this screen scales with the window: the lists of the kind on the left,
    // the target folder in the middle, the name and the buttons on the right.
    lblHead = ListPicker::makeHeading(this, QStringLiteral("Select a List to Export"));
    place(lblHead, 480, 240, 7800, 480);
    const QFont boxFont(QStringLiteral("Arial"), 10);
    FileList = new FileBox(this);
    FileList->setFont(boxFont);
    place(FileList, 480, 960, 3480, 7320);

    Label1 = ListPicker::makeCaption(this, QStringLiteral("Export To:"));
    place(Label1, 4320, 960, 2400, 360);
    Drive1 = new DriveBox(this);
    Drive1->setFont(boxFont);
    place(Drive1, 4320, 1380, 4200, 360);
    Dir1 = new DirBox(this);
    Dir1->setFont(boxFont);
    place(Dir1, 4320, 1860, 4200, 3000);
    File1 = new FileBox(this);
    File1->setFont(boxFont);
    place(File1, 4320, 4980, 4200, 3300);

    Label2 = ListPicker::makeCaption(this, QStringLiteral("Save as:"));
    place(Label2, 8880, 960, 2400, 360);
    txtName = new QLineEdit(this);
    txtName->setFont(boxFont);
    place(txtName, 8880, 1380, 3240, 375);

    cmdExport = ListPicker::makeButton(this, QStringLiteral("&Export"));
    cmdHelp = ListPicker::makeButton(this, QStringLiteral("&Help !"));
    cmdback = ListPicker::makeButton(this, QStringLiteral("&Back"));
    cmdExit = ListPicker::makeButton(this, QStringLiteral("&Main Menu"));
    int top = 2160;
    // The buttons are stacked 555 units apart, with tops at 2160, 2715, 3270 and 3825.
    for (GraphicalButton *b : {cmdExport, cmdHelp, cmdback, cmdExit}) {
        place(b, 8880, top, 1815, 435);
        top += 555;
    }

    // The members' names, for finding a control by name.
    lblHead->setObjectName(QStringLiteral("lblHead"));
    FileList->setObjectName(QStringLiteral("FileList"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File1->setObjectName(QStringLiteral("File1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    txtName->setObjectName(QStringLiteral("txtName"));
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdback->setObjectName(QStringLiteral("cmdback"));
    cmdExit->setObjectName(QStringLiteral("cmdExit"));

    // The chosen drive's path is passed along so that Drive1_Change can test it before anything
    // moves.
    connect(Drive1, &DriveBox::driveChosen, this,
            [this](const QString &path) { guarded([&] { Drive1_Change(path); }); });
    connect(Dir1, &DirBox::pathChanged, this, [this] { guarded([this] { Dir1_Change(); }); });
    connect(FileList, &QListWidget::itemSelectionChanged, this,
            [this] { guarded([this] { FileList_Click(); }); });
    onClick(cmdExport, [this] { cmdExport_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
    onClick(cmdback, [this] { cmdback_Click(); });
    onClick(cmdExit, [this] { cmdExit_Click(); });
}

frmExpList::~frmExpList() = default;

QString frmExpList::errorText(const RuntimeError &e, const QString &apology)
{
    const QString standard = Dialogs::standardErrorText(e.number(), e.description());
    // The standard text is kept up to and including its first CR LF, and the apology follows it on
    // the next line.
    const int lineBreak = standard.indexOf(QStringLiteral("\r\n"));
    return standard.left(lineBreak + 2) + apology;
}

void frmExpList::Form_Load()
{
    GraphicalButton::putGameFace({cmdExport, cmdHelp, cmdback, cmdExit});
}

void frmExpList::Form_Activate()
{
    // Every activation starts again at the home folder.
    Drive1->refill();
    // m_drive remembers the last drive that opened, so a failed drive change can go back to it.
    m_drive = Drive1->drive();
    Dir1->setPath(m_drive);
    // This is called directly so the target file box follows the folder box's new path.
    Dir1_Change();
    // A missing sub-folder lists empty; there is nothing to export from it.
    if (const ListKinds::Kind *kind = ListKinds::byWord(strList))
        FileList->setPath(ListKinds::folderPath(*kind));
}

void frmExpList::Drive1_Change(const QString &path)
{
    // On an inaccessible drive the drive box is put back and the folder and file boxes stay
    // unchanged.
    if (!DirBox::canOpen(path)) {
        Dialogs::instance().MsgBox(QStringLiteral("This drive is not accessable"), vbOKOnly,
                                   Dialogs::programTitle());
        // The folder box stays where it was, and so does the location it belongs to.
        Drive1->setDrive(m_drive);
        return;
    }
    // The drive is stored as the last good one only after canOpen has passed.
    m_drive = path;
    Dir1->setPath(path);
    Dir1_Change();
}

void frmExpList::Dir1_Change()
{
    File1->setPath(Dir1->path());
}

void frmExpList::FileList_Click()
{
    // When the selection is cleared the name is empty, and the typed name stays.
    const QString name = FileList->selectedName();
    if (!name.isEmpty())
        txtName->setText(name);
}

void frmExpList::cmdExport_Click()
{
    QString message;
    // Both missing inputs are reported together in one box.
    if (FileList->selectedName().isEmpty())
        message =
            QStringLiteral("Please select a list to export by clicking on the name of the list. ");
    if (txtName->text().isEmpty())
        message += QStringLiteral("Please enter a name for the list to be saved as. ");
    if (!message.isEmpty()) {
        Dialogs::instance().MsgBox(message, vbOKOnly, Dialogs::programTitle());
        return;
    }

    const QString name = txtName->text(); // exactly as typed
    try {
        // checkName throws for a bad name before any copy starts.
        ListCopy::checkName(name);
        // When strList is "Lesson", the lesson copy is used; every other kind copies one list
        // file.
        if (strList == QLatin1String("Lesson"))
            ExportLesson(name);
        else
            ExportList(name);
    } catch (const RuntimeError &e) {
        // A bad file name gets the list of forbidden characters; any other error gets the first
        // line of its standard text plus the apology.
        const QString text =
            e.number() == FileErrors::BadFileName
                ? QStringLiteral("A file name cannot contain any of the following characters: "
                                 "/ \\ : * ? \" <> | ")
                : errorText(e, QStringLiteral("We apologise for this inconvenience. "));
        Dialogs::instance().MsgBox(text, vbOKOnly, Dialogs::programTitle());
    }
}

void frmExpList::ExportList(const QString &name)
{
    // The source is the selected list in its kind's folder; the target is the typed name in the
    // chosen folder.
    const QString source = ListCopy::join(FileList->path(), FileList->selectedName());
    const QString target = ListCopy::join(Dir1->path(), name);
    // Exporting a list onto itself leaves it as it is.
    if (!ListCopy::sameFile(source, target)) {
        // The overwrite question is asked only when the target exists, and any answer but Yes
        // stops the export.
        if (PathResolver::exists(target) &&
            Dialogs::instance().MsgBox(QStringLiteral("The file ") + target +
                                           QStringLiteral(" already exists. Do you wish to "
                                                          "overwrite it?"),
                                       vbYesNo, Dialogs::programTitle()) != vbYes)
            return;
        ListCopy::copyList(source, target);
    }
    // The target folder's file list is refreshed and success is reported, even when source and
    // target were the same file.
    File1->refresh();
    Dialogs::instance().MsgBox(QStringLiteral("Export Successful"), vbOKOnly,
                               Dialogs::programTitle());
}

void frmExpList::ExportLesson(const QString &name)
{
    ListCopy::Hourglass hourglass;
    const QString target = ListCopy::join(Dir1->path(), name);
    // A lesson is never overwritten; an existing target stops the export before anything is
    // copied.
    if (PathResolver::exists(target)) {
        Dialogs::instance().MsgBox(QStringLiteral("The lesson ") + target +
                                       QStringLiteral(" already exists and cannot be overwritten."),
                                   vbOKOnly, Dialogs::programTitle());
        return;
    }
    ListCopy::copyLesson(FileList->path(), FileList->selectedName(), Dir1->path(), name);
    File1->refresh();
    hourglass.restore(); // the pointer is normal again for the message
    Dialogs::instance().MsgBox(QStringLiteral("Export Successful"), vbOKOnly,
                               Dialogs::programTitle());
}

void frmExpList::cmdHelp_Click()
{
    HtmlHelp(helpTopic());
}

void frmExpList::leave(const std::function<void()> &show)
{
    try {
        show();
        // If showing the next screen ends the program, this screen is not unloaded.
        if (Program::isEnding())
            return;
        Unload();
    } catch (const RuntimeError &e) {
        // If showing the next screen throws, the error is shown and this screen stays.
        Dialogs::instance().MsgBox(errorText(e, QStringLiteral("We apologise for this "
                                                               "inconvenience.")),
                                   vbOKOnly, Dialogs::programTitle());
    }
}

void frmExpList::cmdback_Click()
{
    leave([] { frmList::instance().Show(); });
}

void frmExpList::cmdExit_Click()
{
    leave([] { frmMenu1::instance().Show(); });
}

void frmExpList::Form_Unload(int &cancel)
{
    Q_UNUSED(cancel);
    HtmlHelpCloseAll();
}

void frmExpList::Form_Terminate()
{
    // The shared agent pointer and the pending request are cleared when the screen goes away.
    Common::objAgent = nullptr;
    Common::objRequest.reset();
}
