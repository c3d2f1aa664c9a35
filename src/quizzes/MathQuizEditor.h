#pragma once

// "Edit a Math Quiz": one saved math quiz changed in place. The Add area appends a question
// to the file at once, the Edit area corrects a double-clicked question and the Delete area
// removes the selected one; both rewrite the whole file from the list. Every answer stored
// is worked out afresh from its question; the answer boxes only show it.

#include "lists/ListEditorBase.h"
#include "platform/ui/Form.h"

class GraphicalButton;
class MathKeypad;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

class MathQuizEditor : public SingleForm<MathQuizEditor>, public ListEditorBase
{
    Q_OBJECT
public:
    bool usesCharacters() const override;
    MathQuizEditor();
    ~MathQuizEditor() override;

    static QSize designedSize() { return QSize(11535, 8055); }

    QLabel *Image4;
    QLabel *Picture1, *Picture2, *Picture3; // Edit, Add and Delete areas
    QLabel *lblHead;
    QPlainTextEdit *txtAQuestion;
    QLineEdit *txtAAnswer;
    QLineEdit *txtEQuestion;
    QLineEdit *txtEanswer;
    MathKeypad *Frame4;
    QTreeWidget *lvwList;
    GraphicalButton *cmdATest, *cmdAdd;
    GraphicalButton *cmdETest, *cmdSave;
    GraphicalButton *cmdDelete;
    GraphicalButton *cmdHelp, *cmdBack, *cmdMenu;

    // The Add area's question appended to the file and the list; false when refused or not
    // written.
    bool AddMathQuestion();
    // The Edit area's question written into the row it was loaded from, and the file
    // rewritten; false when not saved.
    bool SaveEditedMathQuestion();

    void lvwList_Click();
    void lvwList_DblClick();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &cancel) override;
    void Form_Terminate() override;

    // The quiz file, as resolved at activation; empty when it could not be read.
    QString quizPath() const { return m_path; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setColumnWidths() override;
    void readFile() override;
    bool editPending() const override;
    bool addPending() const override;
    bool saveEditArea() override { return SaveEditedMathQuestion(); }
    bool addFromAddArea() override { return AddMathQuestion(); }
    void checkAnswer(const QString &question, QLineEdit *answerBox);
    void cmdDelete_Click();
    void keypadClicked(const QString &symbol);
    // The lines of every row but skip.
    QStringList lines(const QTreeWidgetItem *skip) const;
    // Writes every row but skip; false when nothing was written (a file error has been
    // reported).
    bool rewrite(const QTreeWidgetItem *skip);
};
