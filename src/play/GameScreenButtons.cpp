// The game screen's buttons (GO, Pass, Hint and Replay hand over to the round; Play Again,
// Menu, Exit Game and Help), the answer box's echo on the scoreboard, and the characters'
// commands.

#include "GameScreen.h"

#include "core/Common.h"
#include "menu/MainMenu.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/RuntimeError.h"
#include "platform/ui/Waits.h"

#include <QLabel>
#include <QLineEdit>

void GameScreen::cmdGo_Click()
{
    if (m_round) {
        // The characters are still answering this very answer: pressing GO again changes
        // nothing.
        if (m_round->stillAnswering())
            return;
        m_round->forgetAnswer();
    }
    setAnswerButtons(false);
    lblHint->clear();
    if (m_round)
        m_round->go();
}

void GameScreen::cmdPass_Click()
{
    if (m_round) {
        m_round->forgetAnswer();
        m_round->pass();
    }
}

void GameScreen::cmdHint_Click()
{
    if (m_round)
        m_round->hint();
}

void GameScreen::cmdReplay_Click()
{
    if (m_round)
        m_round->replay();
}

void GameScreen::cmdAgain_Click()
{
    stopClip();
    m_turns.reset();
    boolReviewing = false;
    if (m_round)
        m_round->resetGame();
    for (auto &p : Common::strPlayers) {
        p[1] = QStringLiteral("0");
        p[2] = QStringLiteral("0");
    }
    cmdAgain->setEnabled(false);
    cmdNew->setEnabled(false);
    if (m_activating)
        return;
    m_activating = true;
    runActivation();
    m_activating = false;
}

void GameScreen::cmdNew_Click()
{
    stopClip();
    MainMenu::instance().Show();
    Unload();
}

void GameScreen::cmdExit_Click()
{
    // Goodbye from the three, then the end. Whatever a character cannot do, the program
    // still ends.
    auto attempt = [](const std::function<void()> &body) {
        try {
            body();
        } catch (const RuntimeError &) {
        }
    };
    attempt([] {
        Common::character(Common::kGenie).Show();
        Common::character(Common::kPeedy).Show();
    });
    for (int c = 0; c < 3; ++c)
        attempt([c] { Common::character(c).StopAll(); });
    attempt([this] {
        objGameRequest = Common::character(Common::kMerlin)
                             .Speak(QStringLiteral("Sorry you have to go. Bye now."));
        Waits::WaitForRequest(objGameRequest, this);
    });
    if (Program::isEnding())
        return;
    attempt([this] {
        for (int c = 0; c < 3; ++c)
            objGameRequest = Common::character(c).Play(QStringLiteral("Wave"));
        Waits::WaitForRequest(objGameRequest, this);
    });
    if (Program::isEnding())
        return;
    attempt([this] {
        objGameRequest =
            Common::character(Common::kPeedy).Speak(QStringLiteral("See you next time."));
        Waits::WaitForRequest(objGameRequest, this);
    });
    if (Program::isEnding())
        return;
    objGameRequest.reset();
    Common::objRequest.reset();
    Common::objCharacters = {};
    HtmlHelpCloseAll();
    stopClip();
    EndProgram();
}

void GameScreen::cmdHelp_Click()
{
    HtmlHelp(QStringLiteral("Playing the Game.htm"));
}

void GameScreen::txtAnswer_Change()
{
    const QString text = txtAnswer->text();
    if (text.isEmpty())
        return;
    setScoreboard(text, 40);
}

void GameScreen::onAgentCommand(const QString &characterId, const QString &name)
{
    Q_UNUSED(characterId);
    if (!alive())
        return;
    guarded([&] { Agent1_Command(name); });
}

void GameScreen::Agent1_Command(const QString &name)
{
    const QString command = name.toLower();
    if (command.size() == 1 && command[0] >= QLatin1Char('a') && command[0] <= QLatin1Char('z')) {
        txtAnswer->setText(txtAnswer->text() + command);
        return;
    }
    // GO by voice only when GO could be clicked: never inside another GO's wait.
    if (command == QLatin1String("go") && cmdGo->isEnabled() && cmdGo->isVisible())
        cmdGo->click();
}
