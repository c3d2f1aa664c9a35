#pragma once

// "Create a Test": the teacher names a new math quiz, types each question in arithmetic
// notation or on the keypad, checks the answer the game will expect, collects the questions
// with their answers and their words in the list, and saves them as a math quiz file.
// The answer stored for a question is always worked out afresh when it is added: what the
// answer box shows is never stored.

#include "lists/ListCreatorBase.h"
#include "platform/ui/Form.h"

class GraphicalButton;
class MathKeypad;
class QLabel;
class QLineEdit;
class QTreeWidget;

class MathQuizCreator : public SingleForm<MathQuizCreator>, public ListCreatorBase
{
    Q_OBJECT
public:
    bool usesCharacters() const override;
    MathQuizCreator();
    ~MathQuizCreator() override;

    static QSize designedSize() { return QSize(11295, 8055); }

    QLabel *Image2;   // the whole screen's background
    QLabel *Picture1; // the input panel
    QLabel *lblHead;
    QLabel *Label13;
    QLineEdit *txtName;
    QLineEdit *txtQuest;
    QLineEdit *txtanswer;
    MathKeypad *Frame2;
    QTreeWidget *lvwList;
    GraphicalButton *cmdTest;
    GraphicalButton *cmdAdd;
    GraphicalButton *cmdSave;
    GraphicalButton *cmdDel;
    GraphicalButton *cmdHelp;
    GraphicalButton *cmdDemo;
    GraphicalButton *cmdBack;
    GraphicalButton *cmdMenu;
    GraphicalButton *cmdExitDemo;

    int intColWidth = 0;
    QString strQuizPath;

    // Evaluates the question box and, when it evaluates, appends its row (question without
    // blanks, answer, words) and empties the boxes. A question the evaluator refuses is
    // explained and stays in its box.
    void AddQuestionRow();
    // Writes the list as the named math quiz; false when nothing was written (a name
    // refused, overwriting declined, or the write failed, which is reported).
    bool SaveMathQuiz();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &cancel) override;

    static QString nameCharsMessage()
    {
        return QStringLiteral("Illegal character. Please don't use  \\~/ > < . * ? in the name "
                              "of the quiz");
    }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setColumnWidths();
    void cmdTest_Click();
    void cmdAdd_Click();
    void cmdDel_Click();
    void cmdSave_Click();
    bool saveForLeaving() override { return SaveMathQuiz(); }
};
