#pragma once

// "Players": one name for each player. Next builds the players table and goes on to the list
// chooser or, for a lesson's closing quiz, straight to the game.

#include "platform/ui/Form.h"

#include <array>

class GraphicalButton;
class QLabel;
class QLineEdit;

class PlayerNamesScreen : public SingleForm<PlayerNamesScreen>
{
    Q_OBJECT
public:
    bool usesCharacters() const override;
    PlayerNamesScreen();

    std::array<QLabel *, 5> lblPlayer;
    std::array<QLineEdit *, 5> txtPlayer;
    GraphicalButton *cmdNext;
    GraphicalButton *cmdBack;
    GraphicalButton *cmdMenu;
    GraphicalButton *cmdHelp;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &cancel) override;
    void Form_Terminate() override;

    static QString rowCaption(int row);
    static QString missingNamesText(int players);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdMenu_Click();
    void cmdHelp_Click();
    // A lesson's closing quiz goes straight to the game screen with the list the lesson set.
    void startGame();
};
