#pragma once

// "Number of Players": how many play, one to five. The Play buttons of the menu open it, as
// do a lesson's closing quiz, the game screen when a list is too short for the players, and
// Back on the player-names screen.

#include "platform/ui/Form.h"

#include <array>

class GraphicalButton;
class QLabel;
class QRadioButton;

class PlayerCountScreen : public SingleForm<PlayerCountScreen>
{
    Q_OBJECT
public:
    bool usesCharacters() const override;
    PlayerCountScreen();

    QLabel *Label1;
    std::array<QRadioButton *, 5> opt; // opt1 .. opt5
    GraphicalButton *cmdNext;
    GraphicalButton *cmdBack;
    GraphicalButton *cmdHelp;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &cancel) override;
    void Form_Terminate() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdHelp_Click();
};
