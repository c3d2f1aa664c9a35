/*
 * Builds and runs the controls the list import and export screens share, on a form the screen
 * passes in. The screen calls makeFolderBoxes and makeNameAndButtons, sets FileList, and then
 * calls connectControls, which needs all of them in place. From there, choosing a location moves
 * the folder box. A change of folder moves the file box to the new folder. Choosing a file in
 * FileList proposes its name in txtName. The action button runs copyClick, which checks the name,
 * calls the screen's copyList or copyLesson, and turns bad-name errors into messages, while two
 * event filters keep a proposed name easy to replace.
 */
#include "ListTransferBase.h"

#include "DirBox.h"
#include "DriveBox.h"
#include "FileBox.h"
#include "ListCopy.h"
#include "ListPicker.h"
#include "core/Common.h"
#include "platform/files/FileErrors.h"
#include "platform/files/PathResolver.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/GraphicalButton.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {
QFont boxFont()
{
    return QFont(QStringLiteral("Arial"), 10);
}

// The name a click on a file puts into "Save as" is a proposal: while the box still holds it,
// it is all selected, also when the box is clicked into, so that what the user types
// replaces it rather than joining it.
const char *const kProposedName = "proposedName";

// The name is also kept in a dynamic property so the filters can later tell whether the box still
// holds the proposal or the user has changed it.
void proposeName(QLineEdit *box, const QString &name)
{
    box->setText(name);
    box->selectAll();
    box->setProperty(kProposedName, name);
}

class SelectProposedName : public QObject
{
public:
    // Parented to the box, so the filter is deleted with it and needs no owner.
    explicit SelectProposedName(QLineEdit *box)
        : QObject(box)
        , m_box(box)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An empty box is left alone; any text that differs from the stored proposal counts as the
        // user's own and keeps its cursor.
        if (watched == m_box && event->type() == QEvent::FocusIn && !m_box->text().isEmpty() &&
            m_box->text() == m_box->property(kProposedName).toString()) {
            // After the mouse press that gave the focus, which puts the cursor where it fell.
            QTimer::singleShot(0, m_box, [box = QPointer<QLineEdit>(m_box)] {
                // Unless typing has already replaced the proposal.
                if (box && box->text() == box->property(kProposedName).toString())
                    box->selectAll();
            });
        }
        // Never consumes the event, so the line edit still takes the focus normally.
        return false;
    }

private:
    QLineEdit *m_box;
};

// Typing in the file list once a file is chosen goes into "Save as", as if the box had been
// clicked: it replaces the proposed name, or goes on from the end of a name the user typed.
// The arrow keys and the other keys that move go on walking the list.
class TypingGoesToTheName : public QObject
{
public:
    // Parented to the list, so the filter lives exactly as long as it.
    TypingGoesToTheName(FileBox *list, QLineEdit *name)
        : QObject(list)
        , m_list(list)
        , m_name(name)
    {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_list || event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Only printable text with no Ctrl, Alt or Meta is redirected; arrow, paging and other
        // moving keys have no printable text and stay with the list. Nothing happens until a file
        // is selected and the name box can take input.
        if (text.isEmpty() || !text.at(0).isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ||
            m_list->selectedName().isEmpty() || !m_name->isVisible() || !m_name->isEnabled())
            return false;
        // The focus moves first so the re-sent key lands in an active editor, at a selection or at
        // the end.
        m_name->setFocus(Qt::OtherFocusReason);
        if (m_name->text() == m_name->property(kProposedName).toString())
            m_name->selectAll();
        else
            m_name->end(false);
        // A copy is sent to the name box; returning true keeps the list's own type-ahead search
        // from also acting on the key.
        QKeyEvent typed(key->type(), key->key(), key->modifiers(), text, key->isAutoRepeat(),
                        ushort(key->count()));
        QCoreApplication::sendEvent(m_name, &typed);
        return true;
    }

private:
    FileBox *m_list;
    QLineEdit *m_name;
};
} // namespace

ListTransferBase::ListTransferBase(Form &form)
    : m_form(form)
{
}

ListTransferBase::~ListTransferBase() = default;

FileBox *ListTransferBase::makeFileBox(const char *name, int left, int top, int width, int height)
{
    // The form is the parent; place sets the box's designed geometry.
    auto *box = new FileBox(&m_form);
    box->setFont(boxFont());
    box->setObjectName(QLatin1String(name));
    m_form.place(box, left, top, width, height);
    return box;
}

FileBox *ListTransferBase::makeFolderBoxes(const char *filesName, int left, int top, int width,
                                           int dirHeight, int filesHeight)
{
    Drive1 = new DriveBox(&m_form);
    Drive1->setFont(boxFont());
    Drive1->setObjectName(QStringLiteral("Drive1"));
    // Layout example: with top 600 and dirHeight 2000, Drive1 is 360 high at 600, Dir1 starts at
    // 1080, and the file box at 1080 + 2000 + 120 = 3200.
    m_form.place(Drive1, left, top, width, 360);
    Dir1 = new DirBox(&m_form);
    Dir1->setFont(boxFont());
    Dir1->setObjectName(QStringLiteral("Dir1"));
    m_form.place(Dir1, left, top + 480, width, dirHeight);
    // Kept so Dir1_Change can move this box whenever the folder changes.
    m_folderFiles = makeFileBox(filesName, left, top + 480 + dirHeight + 120, width, filesHeight);
    return m_folderFiles;
}

GraphicalButton *ListTransferBase::makeNameAndButtons(const char *actionName,
                                                      const QString &actionCaption, int left,
                                                      int top, int nameWidth, int buttonsTop)
{
    Label2 = ListPicker::makeCaption(&m_form, QStringLiteral("Save as:"));
    Label2->setObjectName(QStringLiteral("Label2"));
    m_form.place(Label2, left, top, 2400, 360);
    txtName = new QLineEdit(&m_form);
    txtName->setFont(boxFont());
    txtName->setObjectName(QStringLiteral("txtName"));
    m_form.place(txtName, left, top + 420, nameWidth, 375);
    // Owned by txtName, as above.
    new SelectProposedName(txtName);

    m_action = ListPicker::makeButton(&m_form, actionCaption);
    m_action->setObjectName(QLatin1String(actionName));
    cmdHelp = ListPicker::makeButton(&m_form, QStringLiteral("&Help !"));
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdback = ListPicker::makeButton(&m_form, QStringLiteral("&Back"));
    cmdback->setObjectName(QStringLiteral("cmdback"));
    cmdExit = ListPicker::makeButton(&m_form, QStringLiteral("&Main Menu"));
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Buttons 435 high are placed 555 apart, leaving 120 between them: buttonsTop 5000 gives 5000,
    // 5555, 6110 and 6665, in the order action, Help, Back, Main Menu.
    int buttonTop = buttonsTop;
    for (GraphicalButton *b : {m_action, cmdHelp, cmdback, cmdExit}) {
        m_form.place(b, left, buttonTop, 1815, 435);
        buttonTop += 555;
    }
    return m_action;
}

void ListTransferBase::connectControls(const std::function<void()> &actionClick)
{
    QObject::connect(Drive1, &DriveBox::driveChosen, &m_form,
                     [this](const QString &path) { Form::guarded([&] { Drive1_Change(path); }); });
    QObject::connect(Dir1, &DirBox::pathChanged, &m_form,
                     [this] { Form::guarded([this] { Dir1_Change(); }); });
    QObject::connect(FileList, &QListWidget::itemSelectionChanged, &m_form,
                     [this] { Form::guarded([this] { FileList_Click(); }); });
    // Redirects typing from FileList into txtName, so both must exist by now.
    new TypingGoesToTheName(FileList, txtName);
    m_form.onClick(m_action, actionClick);
    m_form.onClick(cmdHelp, [] { HtmlHelp(helpTopic()); });
    m_form.onClick(cmdback, [this] { cmdback_Click(); });
    m_form.onClick(cmdExit, [this] { cmdExit_Click(); });
}

void ListTransferBase::putGameFaces()
{
    GraphicalButton::putGameFace({m_action, cmdHelp, cmdback, cmdExit});
}

void ListTransferBase::startAtHome()
{
    // The drive box is refilled before its drive is read, so m_drive starts from a current entry.
    // Dir1_Change is called directly so that the file box always follows the new folder.
    Drive1->refill();
    m_drive = Drive1->drive();
    Dir1->setPath(m_drive);
    Dir1_Change();
}

void ListTransferBase::Drive1_Change(const QString &path)
{
    // m_drive is updated only after this check, so it always names the last location that could be
    // opened, and the drive box is put back on it.
    if (!DirBox::canOpen(path)) {
        tell(QStringLiteral("This drive is not accessable"));
        // The folder box stays where it was, and so does the location it belongs to.
        Drive1->setDrive(m_drive);
        return;
    }
    m_drive = path;
    Dir1->setPath(path);
    Dir1_Change();
}

void ListTransferBase::Dir1_Change()
{
    m_folderFiles->setPath(Dir1->path());
}

void ListTransferBase::FileList_Click()
{
    // Clearing the selection gives an empty name, and then txtName keeps what it had.
    const QString name = FileList->selectedName();
    if (!name.isEmpty())
        proposeName(txtName, name);
}

void ListTransferBase::copyClick(const QString &noListMessage)
{
    // Both checks run, so when there is no list and no name, the two messages appear together in
    // one box.
    QString message;
    if (FileList->selectedName().isEmpty())
        message = noListMessage;
    if (txtName->text().isEmpty())
        message += QStringLiteral("Please enter a name for the list to be saved as. ");
    if (!message.isEmpty()) {
        tell(message);
        return;
    }

    const QString name = txtName->text(); // exactly as typed
    // A lesson's folder is "L" and the name: the name leaves room for it.
    const int extra = strList == QLatin1String("Lesson") ? 1 : 0;
    try {
        ListCopy::checkName(name, extra);
        if (strList == QLatin1String("Lesson"))
            copyLesson(name);
        else
            copyList(name);
    } catch (const RuntimeError &e) {
        // Only bad-name errors are explained here, most specific first: length, then a reason
        // ListCopy gives, then the generic character list when the description is the standard
        // one. A bad-name error with any other description goes to the screen's reportCopyError,
        // like every other error.
        if (e.number() == FileErrors::BadFileName && !PathResolver::fitsFileName(name, extra))
            tell(PathResolver::nameTooLongText());
        else if (e.number() == FileErrors::BadFileName && !ListCopy::whyNotAName(name).isEmpty())
            tell(ListCopy::whyNotAName(name));
        else if (e.number() == FileErrors::BadFileName &&
                 e.description() == FileErrors::description(FileErrors::BadFileName))
            tell(QStringLiteral("A file name cannot contain any of the following characters: / "
                                "\\ : * ? \" <> | "));
        else
            reportCopyError(e);
    }
}

bool ListTransferBase::copyListFile(const QString &source, const QString &target,
                                    const QString &shownName)
{
    // This comes before the folder check and the question, so copying a list onto itself asks and
    // changes nothing.
    if (ListCopy::sameFile(source, target))
        return true;
    // A folder of that name cannot be overwritten: said at once (reportCopyError), with
    // nothing asked.
    FileErrors::checkNoFolderAt(target);
    // The question is asked only when the target exists; any answer but Yes leaves the target
    // untouched.
    if (PathResolver::exists(target) &&
        Dialogs::instance().MsgBox(QStringLiteral("The file ") + shownName +
                                       QStringLiteral(" already exists. Do you wish to "
                                                      "overwrite it?"),
                                   vbYesNo, Dialogs::programTitle()) != vbYes)
        return false;
    ListCopy::copyList(source, target);
    return true;
}

void ListTransferBase::tell(const QString &message)
{
    Dialogs::instance().MsgBox(message, vbOKOnly, Dialogs::programTitle());
}

void ListTransferBase::closeHelp()
{
    HtmlHelpCloseAll();
}

void ListTransferBase::releaseAgent()
{
    // Drops the shared agent and request references held in Common.
    Common::objAgent = nullptr;
    Common::objRequest.reset();
}
