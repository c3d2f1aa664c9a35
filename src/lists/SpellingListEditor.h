#pragma once

// "Edit Spelling List": one saved spelling list changed in place. The Add Word area appends
// a word to the file at once, the Edit Word area corrects a double-clicked word and the
// Delete Word area removes the selected one; both rewrite the whole file from the list.
// Merlin can say a typed word from either area to test how it sounds.

#include "ListEditorBase.h"
#include "PronunciationTest.h"
#include "SpellingListFile.h"
#include "platform/ui/Form.h"

#include <QPointer>

class Agent;
class GraphicalButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

class SpellingListEditor : public SingleForm<SpellingListEditor>, public ListEditorBase
{
    Q_OBJECT
public:
    bool usesCharacters() const override;
    SpellingListEditor();
    ~SpellingListEditor() override;

    static QSize designedSize() { return QSize(11535, 8055); }

    QLabel *Image4;
    QLabel *Picture3, *Picture1, *Picture2; // Add, Edit and Delete Word areas
    QLabel *lblHead;
    QLineEdit *txtASpell, *txtAPronounce;
    QPlainTextEdit *txtASentence;
    QLineEdit *txtESpell, *txtEPronounce;
    QPlainTextEdit *txtESentence;
    QTreeWidget *List;
    GraphicalButton *cmdATest, *cmdATest2, *cmdAdd;
    GraphicalButton *cmdETest, *cmdETest2, *cmdSave;
    GraphicalButton *cmdDelete;
    GraphicalButton *cmdTips, *cmdHelp, *cmdBack, *cmdMenu;

    // The Add Word area's word appended to the file; false when refused or not written.
    bool AddWord();
    // The Edit Word area's word saved into its row and the file; false when not saved.
    bool SaveEditedWord();

    void List_Click();
    void List_DblClick();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &cancel) override;
    void Form_Terminate() override;

    Agent *Agent1();
    // Where the pronunciation test puts Merlin, in stage pixels: below the areas at the
    // list's left (EditorShort: lower, at the list's bottom edge).
    QPoint editorPlacement(PronunciationTest::Move move) const;

    // The list file, as resolved at activation.
    QString listPath() const { return m_path; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setColumnWidths() override;
    void readFile() override;
    bool editPending() const override;
    bool addPending() const override;
    bool saveEditArea() override { return SaveEditedWord(); }
    bool addFromAddArea() override { return AddWord(); }
    void cmdDelete_Click();
    void testPronunciation(const QString &button);
    // Every row but skip, with changed holding values.
    QList<SpellingListFile::Entry> entries(const QTreeWidgetItem *skip,
                                           const QTreeWidgetItem *changed,
                                           const SpellingListFile::Entry &values) const;
    // Writes every row but skip, with changed holding values; false when nothing was written.
    bool rewrite(QTreeWidgetItem *skip, QTreeWidgetItem *changed,
                 const SpellingListFile::Entry &values);

    QPointer<Agent> m_agent;
};
