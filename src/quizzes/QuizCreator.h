#pragma once

// "Create a Quiz": the teacher names a new multiple-choice quiz, types each question with
// its four answers and the number of the right one, collects them in the list below and
// saves the list as a quiz file.

#include "QuizFile.h"
#include "lists/ListCreatorBase.h"
#include "platform/ui/Form.h"

class GraphicalButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;

class QuizCreator : public SingleForm<QuizCreator>, public ListCreatorBase
{
    Q_OBJECT
public:
    bool usesCharacters() const override;
    QuizCreator();
    ~QuizCreator() override;

    static QSize designedSize() { return QSize(12000, 9000); }

    QLabel *Image5;
    QLabel *Picture1;
    QLabel *lblHead;
    QLabel *Label13;
    QLineEdit *txtName;
    QPlainTextEdit *txtQuest;
    QLineEdit *txtAnsw[4];
    QLineEdit *txtCorrect;
    QTreeWidget *lvwList;
    GraphicalButton *cmdAdd;
    GraphicalButton *cmdSave;
    GraphicalButton *cmdDel;
    GraphicalButton *cmdHelp;
    GraphicalButton *cmdDemo;
    GraphicalButton *cmdBack;
    GraphicalButton *Command2; // Main Menu
    GraphicalButton *cmdExitDemo;

    int intColWidth = 0;
    QString strQuizPath;

    // Writes the list as the quiz named in txtName. False when nothing was written: no name,
    // a name that may not be a file name, or overwriting declined. A file error is thrown as
    // a RuntimeError for the caller to show (showSaveError shows it as Save Quiz does).
    bool SaveQuiz();
    // SaveQuiz with a file error shown: the number, a blank and the description.
    bool saveShowingErrors();

    void cmdAdd_Click();
    void cmdDel_Click();
    void cmdSave_Click();
    void cmdBack_Click();
    void Command2_Click();
    void cmdHelp_Click();

    // The questions of the list, in list order.
    QList<QuizFile::Entry> questions() const;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &cancel) override;

    static QString nameCharsMessage()
    {
        return QStringLiteral(
            "Please don't use the back slash \\ or / or tilde ~ or * in the name of the list");
    }
    static QString saveErrorText(const RuntimeError &e);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setColumnWidths();
    // A save that fails on the way out is shown as Save Quiz shows it, and the screen stays.
    bool saveForLeaving() override { return saveShowingErrors(); }
    bool m_activated = false;
};
