#include "ListCreatorBase.h"

#include "ListKinds.h"
#include "ListScreenLook.h"
#include "MaintenanceHub.h"
#include "SaveOverCheck.h"
#include "SpellingWordChecks.h"
#include "menu/MainMenu.h"
#include "platform/files/FileErrors.h"
#include "platform/files/PathResolver.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QTreeWidget>

ListCreatorBase::ListCreatorBase(Form *form)
    : m_form(*form)
{
}

ListCreatorBase::~ListCreatorBase() = default;

bool ListCreatorBase::mayLeave()
{
    return SpellingWordChecks::mayLeaveCreator(boolListDirty, [this] { return saveForLeaving(); });
}

void ListCreatorBase::leave(bool toMenu)
{
    if (boolDemoRunning)
        return;
    if (!mayLeave())
        return;
    if (toMenu)
        MainMenu::instance().Show();
    else
        MaintenanceHub::instance().Show();
    m_form.Unload();
}

void ListCreatorBase::deleteSelectedRow(QTreeWidget *list, const QString &before, int column,
                                        const QString &after)
{
    if (boolDemoRunning)
        return;
    QTreeWidgetItem *row = ListScreenLook::selectedRow(list);
    if (!row)
        return;
    if (Dialogs::instance().MsgBox(before + row->text(column) + after, vbYesNo) != vbYes)
        return;
    delete row;
    boolListDirty = true;
}

bool ListCreatorBase::containsAny(const QString &name, const QString &characters)
{
    for (QChar c : name)
        if (characters.contains(c))
            return true;
    return false;
}

bool ListCreatorBase::refuseName(QLineEdit *nameBox, const QString &message)
{
    Dialogs::instance().MsgBox(message);
    nameBox->setFocus();
    return false;
}

QString ListCreatorBase::pathToSave(QLineEdit *nameBox, const QString &kindWord,
                                    const QString &emptyMessage, const QString &forbidden,
                                    const QString &charsMessage)
{
    const QString name = nameBox->text();
    if (name.isEmpty()) {
        refuseName(nameBox, emptyMessage);
        return QString();
    }
    if (containsAny(name, forbidden)) {
        refuseName(nameBox, charsMessage);
        return QString();
    }
    // Said as what it is, not as the characters of the sentence above, which it does not hold.
    if (const QString c = PathResolver::refusedInNewName(name); !c.isEmpty()) {
        refuseName(nameBox, TextFile::controlDescription(QStringLiteral("name of the list"), c));
        return QString();
    }
    // "." and ".." hold none of the characters the sentence above names (where the kind's
    // rule allows a dot): they are refused as the folders they stand for.
    if (name == QLatin1String(".") || name == QLatin1String("..")) {
        refuseName(nameBox, PathResolver::dotsNameText(name));
        return QString();
    }
    if (!PathResolver::isBareFileName(name)) {
        refuseName(nameBox, charsMessage);
        return QString();
    }
    if (!PathResolver::fitsFileName(name)) {
        refuseName(nameBox, PathResolver::nameTooLongText());
        return QString();
    }
    const QString path = ListKinds::filePath(*ListKinds::byWord(kindWord), name);
    m_savingTo.clear();
    // A folder of the list's name cannot be overwritten: it is said at once, naming it, and
    // nothing is asked.
    try {
        FileErrors::checkNoFolderAt(path);
    } catch (const RuntimeError &e) {
        refuseName(nameBox, FileErrors::folderInTheWayText(e.description()));
        return QString();
    }
    // The data folder may be shared. A list this screen saved before is held against that
    // save, so that a change someone else made since is asked about, however used the author
    // is to "List Already Exists" for the list of their own; any other list is held as it is
    // while that question is open. The check itself comes with the write (writeList).
    const bool savedHere = m_lastSave && m_lastSave->path() == path;
    if (!m_lastSave) {
        m_lastSave.emplace(SaveOverCheck::nounOf(kindWord));
        // A list deleted since is simply written again, as a new one is: the screen holds it
        // whole, so nothing is lost.
        m_lastSave->setRemakesDeleted(true);
    }
    if (PathResolver::exists(path)) {
        if (!savedHere)
            m_lastSave->note(path, SaveOverCheck::sinceAsked());
        if (Dialogs::instance().MsgBox(
                QStringLiteral("There is already a list called ") + name +
                    QStringLiteral(". Do you want to overwrite it with this list?"),
                vbYesNo, QStringLiteral("List Already Exists")) != vbYes)
            return QString();
    }
    m_savingTo = path;
    m_savingKind = kindWord;
    m_savingName = name;
    return path;
}

bool ListCreatorBase::writeList(const std::function<void()> &write)
{
    return m_lastSave->save(m_savingTo, m_savingName, [&](bool) { write(); });
}

void ListCreatorBase::saved(const QString &message)
{
    m_savingTo.clear();
    boolListDirty = false;
    if (!boolDemoRunning)
        Dialogs::instance().MsgBox(message);
}
