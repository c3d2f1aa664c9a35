#pragma once

// Choosing the list (or lesson) to edit: the names in the kind's data sub-folder, and Next
// hands the chosen name to the kind's editor.

#include "platform/ui/Form.h"

#include <QString>
#include <QVariant>

class GraphicalButton;
class QFrame;
class QLabel;
class QListWidget;

class ListSelectScreen : public SingleForm<ListSelectScreen>
{
    Q_OBJECT
public:
    bool usesCharacters() const override;
    ListSelectScreen();
    ~ListSelectScreen() override;

    // The list kind ("Spell", "Quiz", "Math" or "Lesson"), set before every Show.
    QVariant strAction;

    QListWidget *File1;
    QFrame *Shape1;
    QLabel *lblHead;
    QLabel *lblmsg;
    GraphicalButton *cmdOK;
    GraphicalButton *cmdHelp;
    GraphicalButton *cmdBack;
    GraphicalButton *cmdMenu;

    // The selected name, empty when none is.
    QString selectedName() const;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &cancel) override;
    void Form_Terminate() override;

    static QSize designedSize() { return QSize(12600, 8700); }

private:
    void File1_Click();
    void cmdOK_Click();
    void cmdHelp_Click();
    void cmdBack_Click();
    void cmdMenu_Click();
};
