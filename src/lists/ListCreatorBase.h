#pragma once

// What the three list creators (spelling list, quiz, math quiz) share besides their look:
// the flags of unsaved rows and of the running demonstration, deleting the selected row,
// the rules of the name a list is saved under, "List Already Exists", and leaving with
// "Save list?". A screen derives from its SingleForm and from this.

#include "SaveOverCheck.h"

#include <QString>
#include <functional>
#include <optional>

class Form;
class QLineEdit;
class QTreeWidget;

class ListCreatorBase
{
public:
    bool boolListDirty = false;
    bool boolDemoRunning = false;
    bool boolStopDemo = false;

protected:
    explicit ListCreatorBase(Form *form);
    virtual ~ListCreatorBase();

    // Saves the list for "Save list?"; false when nothing was written.
    virtual bool saveForLeaving() = 0;

    // "Save list?" when rows are unsaved; true when the screen may go.
    bool mayLeave();
    // Back to the list hub or to the main menu; nothing while the demonstration runs.
    void leave(bool toMenu);

    // Deletes the selected row once the user says Yes to before + the row's text in column +
    // after. Removing a row is an unsaved change too: leaving then asks "Save list?".
    void deleteSelectedRow(QTreeWidget *list, const QString &before, int column,
                           const QString &after);

    // Whether the name holds one of the characters.
    static bool containsAny(const QString &name, const QString &characters);
    // The name is refused: the message shown and the name box given the focus. False, for
    // the caller to return.
    static bool refuseName(QLineEdit *nameBox, const QString &message);
    // The file the list is to be written to, of the kind ("Spell", "Quiz", "Math") and named
    // in the name box. Empty when there is no name (emptyMessage), when the name is no bare
    // file name or holds one of the forbidden characters (charsMessage), so that every road
    // to a save stays inside the kind's folder, or when a list of the name is there already
    // and the user does not let it be overwritten. The list is then written by writeList.
    QString pathToSave(QLineEdit *nameBox, const QString &kindWord, const QString &emptyMessage,
                       const QString &forbidden, const QString &charsMessage);
    // Writes the list to the file pathToSave gave, through write. The data folder may be
    // shared: when someone else changed the list since this screen saved it (or while "List
    // Already Exists" was open, or made it while this save went on), the user is asked first,
    // under the save lock (SaveOverCheck). A list deleted meanwhile is written again without a
    // question. False when nothing was written; a failed write throws as write throws.
    bool writeList(const std::function<void()> &write);
    // The list has been written (to the file pathToSave gave): nothing is unsaved, and the
    // user is told so unless the demonstration saved it.
    void saved(const QString &message);

private:
    Form &m_form;
    // The list this screen last saved, or the one it asked about, as it was then.
    std::optional<SaveOverCheck> m_lastSave;
    QString m_savingTo;
    QString m_savingKind;
    QString m_savingName;
};
