#pragma once

// What the three list editors (spelling list, quiz, math quiz) share besides their look: the
// name of the file they change, the file read once a visit and checked before every write,
// the row being edited, and leaving with "Save Changes?" for an area left pending. A screen
// derives from its SingleForm and from this, and answers the hooks below.

#include "SaveOverCheck.h"

#include <QString>
#include <functional>

class Form;
class QTreeWidget;
class QTreeWidgetItem;
class RuntimeError;

class ListEditorBase
{
public:
    // The bare file name of the list, set before the screen is shown.
    QString strList;

    bool boolEditSelected = false;
    bool boolEditDirty = false;
    bool boolAddDirty = false;

protected:
    // kindWord: the list kind ("Spell", "Quiz", "Math"); notAName: the error for a name that is
    // not a bare file name, "%1" the name.
    ListEditorBase(Form &form, const QString &kindWord, const QString &notAName);
    virtual ~ListEditorBase();

    // The hooks: the list box's columns fitted to its width, the file read into the list,
    // whether an area holds changes not stored, and storing each area.
    virtual void setColumnWidths() = 0;
    virtual void readFile() = 0;
    virtual bool editPending() const = 0;
    virtual bool addPending() const = 0;
    virtual bool saveEditArea() = 0;
    virtual bool addFromAddArea() = 0;

    // Activation: the columns fitted, and the file read the first time only. The screen
    // activates again when a dialog of ours closes, and reading again would list every row
    // twice.
    void activated();
    void resized() { setColumnWidths(); }
    // The screen is gone: it holds no characters.
    static void terminated();

    // The file of the list named strList, kept as the file written later, and what it holds
    // now noted (just before it is read); raises "not a name" when strList is no bare file
    // name, so that nothing outside the kind's folder is opened or written.
    QString openFile();
    // The file could not be read: the list stays empty and nothing is ever written over the
    // file; every later add, save and delete reports the same error.
    void readFailed(const RuntimeError &e);
    // Every write of the editor: write(whole) runs once the file may be written, and what it
    // then holds is noted. The data folder may be shared: when someone else has changed or
    // deleted the list since the editor read it (or last wrote it), the user is asked first,
    // and No writes nothing and keeps the screen as it is. whole is true then (after Yes), so
    // that a write that would only add a line writes the editor's whole list instead. A
    // failure is shown in the standard error box. False when nothing was written.
    bool store(const std::function<void(bool whole)> &write);
    // The standard error box; false, for the caller to return.
    static bool fileError(const RuntimeError &e);

    // No row is being edited any more.
    void endEdit();

    // "Save Changes?" when an area is pending; true when the screen may go.
    bool mayLeave();
    // Back to the hub (the kind's maintenance screen) or to the main menu.
    void leave(bool toMenu);

    QString m_path; // empty when the list could not be read
    // The row the Edit area was loaded from: Save Changes writes into it, wherever the
    // selection has moved since.
    QTreeWidgetItem *m_editRow = nullptr;

private:
    Form &m_form;
    QString m_kindWord;
    QString m_notAName;
    SaveOverCheck m_saveOver;
    QString m_readError;
    int m_readErrorNumber = 0;
    bool m_read = false;
};
