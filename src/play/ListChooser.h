#pragma once

// "Choose a List": the player picks the spelling list, quiz, math quiz or lesson to play
// from the files of the kind's data folder. On a first visit Genie introduces the kind and
// offers the guided demo of making one. The lesson editors use the same screen, centred and
// modal, to pick a lesson's closing quiz.

#include "ChooserKind.h"
#include "platform/agent/Agent.h"
#include "platform/ui/Form.h"

#include <QPointer>
#include <QVariant>

class GraphicalButton;
class QLabel;
class QListWidget;
class QFrame;

class ListChooser : public SingleForm<ListChooser>
{
    Q_OBJECT
public:
    ListChooser();
    ~ListChooser() override;

    QLabel *Label1;
    QLabel *lblmsg;
    QListWidget *File2;
    QFrame *Shape1;
    GraphicalButton *cmdDemo;
    GraphicalButton *cmdHelp;
    GraphicalButton *cmdMenu;
    GraphicalButton *cmdBack;
    GraphicalButton *cmdCancel;
    GraphicalButton *cmdNext;
    QLabel *lblLessonLink;
    QLabel *Label2;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &cancel) override;
    void Form_Terminate() override;

    // The screen's own Agent control, made on first use; the characters are loaded through
    // it when the shared connection is gone.
    Agent *Agent1();

    // The guided demo of making a list of this kind: Genie takes the player to the menu and
    // the chooser waits, hidden, until the creating screen closes it.
    void StartMakeListDemo();

    // A value of the program's registry key under HKEY_LOCAL_MACHINE, as text ("" when the
    // key or the value is missing). Never fails on the registry's errors.
    static QString GetMachineValue(const QString &KeyName, const QString &ValueName);
    // Writes the value (ValueType 1: text) into an existing key; a key that cannot be opened
    // makes the write do nothing. A run-time error shows the standard error box.
    static void SetMachineValue(const QString &KeyName, const QString &ValueName,
                                const QVariant &Value, qint32 ValueType);

    // The listed folder as the game stores paths (data folder, "\", the kind's sub-folder);
    // empty when the kind lists nothing.
    QString folderPath() const { return m_path; }
    QStringList fileNames() const;
    // Where Genie points: the top left corner of the list, in stage pixels.
    QPoint listPointOnStage() const;

    static QString designedHeading() { return QStringLiteral("Choose a spelling list"); }
    static QString lessonDownloadAddress()
    {
        return QStringLiteral("https://www.quorbel.org/lessons");
    }
    static QSize designedSize() { return QSize(12000, 9000); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdMenu_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void cmdDemo_Click();
    void Label2_Click();
    void File2_Click();
    void File2_DblClick();

    void listFolder(const ChooserKind &kind);
    void lessonLayout();
    bool introductionGivenBefore(const QString &record);
    void runIntroduction(const ChooserKind &kind);
    void enableButtons(bool on);
    QString selectedName() const;

    // The hand-overs to the screens that take the chosen file.
    void startGame();
    void startLesson();
    // The lesson screen's closing quiz; false when the quiz was refused (reason shown).
    bool setLessonQuiz(bool editLesson, const QString &name, const QString &tag);
    void openDownloadPage();

    QString m_path;
    Agent *m_agent = nullptr;
    bool m_activating = false;
};
