#pragma once

// Deleting lists and lessons (a lesson together with its folder of pictures and clips).
// The screen stays open for further deletions.

#include "platform/ui/Form.h"

#include <QString>

class GraphicalButton;
class QFrame;
class QLabel;
class QListWidget;

class DeleteListScreen : public SingleForm<DeleteListScreen>
{
    Q_OBJECT
public:
    bool usesCharacters() const override;
    DeleteListScreen();
    ~DeleteListScreen() override;

    // The list kind ("Spell", "Quiz", "Math" or "Lesson"), set before every Show.
    QString strList;

    QListWidget *File1;
    QFrame *Shape1;
    QLabel *lblHead;
    GraphicalButton *cmdDel;
    GraphicalButton *cmdHelp;
    GraphicalButton *cmdback;
    GraphicalButton *cmdExit;

    // The selected name, empty when none is.
    QString selectedName() const;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &cancel) override;
    void Form_Terminate() override;

    static QSize designedSize() { return QSize(12600, 8700); }

private:
    void cmdDel_Click();
    void cmdHelp_Click();
    void cmdback_Click();
    void cmdExit_Click();
};
