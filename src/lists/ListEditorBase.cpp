#include "ListEditorBase.h"

#include "ListKinds.h"
#include "ListSelectScreen.h"
#include "SpellingWordChecks.h"
#include "core/Common.h"
#include "menu/MainMenu.h"
#include "platform/files/FileErrors.h"
#include "platform/files/PathResolver.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/RuntimeError.h"

ListEditorBase::ListEditorBase(Form &form, const QString &kindWord, const QString &notAName)
    : m_form(form)
    , m_kindWord(kindWord)
    , m_notAName(notAName)
    , m_saveOver(SaveOverCheck::nounOf(kindWord))
{
}

ListEditorBase::~ListEditorBase() = default;

void ListEditorBase::activated()
{
    setColumnWidths();
    if (m_read)
        return;
    m_read = true;
    readFile();
}

void ListEditorBase::terminated()
{
    Common::objAgent = nullptr;
    Common::objRequest.reset();
}

QString ListEditorBase::openFile()
{
    m_path = ListKinds::filePath(*ListKinds::byWord(m_kindWord), strList);
    if (!PathResolver::isBareFileName(strList))
        throw RuntimeError(RuntimeError::FileNotFound, m_notAName.arg(strList));
    // Noted before the read: a change made while the file is being read is then taken for
    // one made after it, and asked about rather than lost.
    m_saveOver.note(m_path);
    return m_path;
}

void ListEditorBase::readFailed(const RuntimeError &e)
{
    m_path.clear();
    m_readError = e.description();
    m_readErrorNumber = e.number();
}

bool ListEditorBase::store(const std::function<void(bool whole)> &write)
{
    try {
        if (m_path.isEmpty())
            throw RuntimeError(m_readErrorNumber, m_readError);
        // The check and the write are one step, and what is noted afterwards is what this
        // screen wrote ("since you saved it" at the next question).
        return m_saveOver.save(m_path, strList, write);
    } catch (const RuntimeError &e) {
        return fileError(e);
    }
}

bool ListEditorBase::fileError(const RuntimeError &e)
{
    // A folder where the list's file goes (someone made one after the list was deleted) is
    // no fault of the program: the teacher is told what is in the way, and nothing offers to
    // close the program.
    if (FileErrors::isFolderInTheWay(e.number(), e.description()))
        Dialogs::instance().MsgBox(FileErrors::folderInTheWayText(e.description()));
    else
        Dialogs::StandardError(e.number(), e.description());
    return false;
}

void ListEditorBase::endEdit()
{
    boolEditSelected = false;
    m_editRow = nullptr;
}

bool ListEditorBase::mayLeave()
{
    return SpellingWordChecks::mayLeaveEditor(
        [this] { return editPending(); }, [this] { return saveEditArea(); },
        [this] { return addPending(); }, [this] { return addFromAddArea(); });
}

void ListEditorBase::leave(bool toMenu)
{
    if (!mayLeave())
        return;
    if (toMenu) {
        MainMenu::instance().Show();
    } else {
        ListSelectScreen &edit = ListSelectScreen::instance();
        edit.strAction = m_kindWord;
        edit.Show();
    }
    m_form.Unload();
}
