#include "ListEditorBase.h"

#include "ListKinds.h"
#include "ListSelectScreen.h"
#include "SpellingWordChecks.h"
#include "core/Common.h"
#include "menu/MainMenu.h"
#include "platform/files/PathResolver.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/RuntimeError.h"

ListEditorBase::ListEditorBase(Form &form, const QString &kindWord, const QString &notAName,
                               const QString &gone)
    : m_form(form)
    , m_kindWord(kindWord)
    , m_notAName(notAName)
    , m_gone(gone)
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
    return m_path;
}

void ListEditorBase::readFailed(const RuntimeError &e)
{
    m_path.clear();
    m_readError = e.description();
    m_readErrorNumber = e.number();
}

void ListEditorBase::checkFile() const
{
    if (m_path.isEmpty())
        throw RuntimeError(m_readErrorNumber, m_readError);
    if (!PathResolver::exists(m_path))
        throw RuntimeError(RuntimeError::FileNotFound, m_gone.arg(PathResolver::resolve(m_path)));
}

bool ListEditorBase::fileError(const RuntimeError &e)
{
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
