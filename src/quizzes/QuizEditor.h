#pragma once

// "Edit Quiz": one saved quiz changed in place. The Add area appends a question to the file
// at once, the Edit area corrects a double-clicked question and the Delete area removes the
// selected one; both of those rewrite the whole file from the list.

#include "QuizFile.h"
#include "lists/ListEditorBase.h"
#include "platform/ui/Form.h"

class GraphicalButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

class QuizEditor : public SingleForm<QuizEditor>, public ListEditorBase
{
    Q_OBJECT
public:
    bool usesCharacters() const override;
    QuizEditor();
    ~QuizEditor() override;

    static QSize designedSize() { return QSize(12000, 9000); }

    QLabel *Image9;
    QLabel *Image10, *Image11, *Image12; // the Add, Edit and Delete areas
    QLabel *lblHead;
    QPlainTextEdit *txtAQuestion;
    QLineEdit *txtAAnsw[4];
    QLineEdit *txtACorrect;
    QPlainTextEdit *txtEQuestion;
    QLineEdit *txtEAnsw[4];
    QLineEdit *txtECorrect;
    QTreeWidget *lvwList;
    GraphicalButton *cmdAdd, *cmdSave, *cmdDelete;
    GraphicalButton *cmdHelp, *cmdBack, *cmdMenu;

    // The Add area's question appended to the file; false when refused or not written.
    bool AddQuizQuestion();
    // The Edit area's question saved into the row it was loaded from and the file; false
    // when not saved.
    bool SaveEditedQuizQuestion();

    void cmdDelete_Click();
    void lvwList_Click();
    void lvwList_DblClick();
    void cmdBack_Click();
    void cmdMenu_Click();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &cancel) override;
    void Form_Terminate() override;

    // The quiz file, as resolved at activation (empty when it could not be read).
    QString quizPath() const { return m_path; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setColumnWidths() override;
    void readFile() override;
    bool editPending() const override;
    bool addPending() const override;
    bool saveEditArea() override { return SaveEditedQuizQuestion(); }
    bool addFromAddArea() override { return AddQuizQuestion(); }
    void clearEditArea();
    void clearAddArea();
    // The records of every row but skip, with changed holding values.
    QStringList records(const QTreeWidgetItem *skip, const QTreeWidgetItem *changed,
                        const QuizFile::Entry &values) const;
    // Writes every row but skip, with changed holding values; false when nothing was written.
    bool rewrite(const QTreeWidgetItem *skip, const QTreeWidgetItem *changed,
                 const QuizFile::Entry &values);
};
