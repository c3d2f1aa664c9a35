// The start of a game (Form_Activate, and Play Again): each step under its trap, the
// characters coming in to their stand places, the greeting, the list read while Merlin wishes
// good luck (with the lines its kind cannot use named), and the stop when the list is too
// short for the players.

#include "GameScreen.h"

#include "core/Common.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"
#include "platform/files/PathResolver.h"
#include "platform/media/MediaPlayer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/RuntimeError.h"
#include "platform/ui/Waits.h"
#include "play/PlayerCountScreen.h"

#include <QFileInfo>
#include <QLabel>
#include <QTextEdit>
#include <algorithm>

QPoint GameScreen::standPlace(int character, int charY, int screenWidth)
{
    // (left, offset from the stand line) of Merlin, Genie and Peedy
    static constexpr int at800[3][2] = {{10, -20}, {130, 10}, {250, -20}};
    static constexpr int other[3][2] = {{50, 20}, {200, 60}, {350, 20}};
    const int c = std::clamp(character, 0, 2);
    const int *d = screenWidth == 800 ? at800[c] : other[c];
    return QPoint(d[0], charY + d[1]);
}

QString GameScreen::leftOutMessage(const QString &listName, const QList<int> &lines)
{
    constexpr int kNamed = 12;
    QStringList numbers;
    for (int i = 0; i < lines.size() && i < kNamed; ++i)
        numbers << QString::number(lines[i]);
    QString which;
    if (lines.size() == 1) {
        which = QStringLiteral("line ") + numbers.first();
    } else {
        which = QStringLiteral("lines ") + numbers.join(QStringLiteral(", "));
        if (lines.size() > kNamed)
            which += QStringLiteral(" and %1 more").arg(lines.size() - kNamed);
    }
    return QStringLiteral("The list \"%1\" has %2 that this game cannot use, so %3 left out: %4.")
        .arg(listName, lines.size() == 1 ? QStringLiteral("a line") : QStringLiteral("lines"),
             lines.size() == 1 ? QStringLiteral("it is") : QStringLiteral("they are"), which);
}

void GameScreen::Form_Activate()
{
    // One game at a time: the screen coming to the front again while its activation runs
    // starts nothing new.
    if (m_activating)
        return;
    m_activating = true;
    m_noCharacters = false;
    runActivation();
    m_activating = false;
}

// One step of the activation under its trap. A lost character connection (91) is mended
// by binding the screen's own Agent control and the step runs again, once; anything else
// gets the standard error box, and No goes on with the next step. When the characters cannot
// be bound again (the box said why), the later steps that need them are left out without a
// box each. False when the activation must stop (the program ending, the screen gone).
bool GameScreen::trap(const std::function<void()> &body)
{
    bool rebound = false;
    while (alive()) {
        try {
            body();
            break;
        } catch (const RuntimeError &e) {
            boolGameAborted = false;
            if (e.number() == RuntimeError::ObjectNotSet && m_noCharacters)
                break;
            if (e.number() == RuntimeError::ObjectNotSet && !rebound) {
                rebound = true;
                try {
                    rebind();
                    continue;
                } catch (const RuntimeError &again) {
                    m_noCharacters = true;
                    // 91: the characters' files were found missing earlier in the run, and
                    // that box was answered.
                    if (again.number() != RuntimeError::ObjectNotSet)
                        Dialogs::StandardError(again.number(), again.description());
                    break;
                }
            }
            Dialogs::StandardError(e.number(), e.description());
            break;
        } catch (const std::exception &e) {
            boolGameAborted = false;
            Dialogs::StandardError(RuntimeError::InvalidProcedureCall,
                                   QString::fromLocal8Bit(e.what()));
            break;
        }
    }
    return alive();
}

void GameScreen::rebind()
{
    Agent *own = Agent1();
    if (Common::objAgent != own) {
        Common::objAgent = own;
        // The screen's control may hold the characters already: those it kept from the
        // screen before, when that screen let go of the shared control (Play Again after
        // the chooser has gone). A control loads them once.
        try {
            Common::GetCharacters();
        } catch (const RuntimeError &) {
            Common::LoadCharacters();
        }
    }
    Common::GetCharacters();
    connectCommands();
}

void GameScreen::connectCommands()
{
    if (Common::objAgent)
        connect(Common::objAgent.data(), &Agent::Command, this, &GameScreen::onAgentCommand,
                Qt::UniqueConnection);
}

bool GameScreen::greetingWait(const RequestPtr &request)
{
    int status = Request::Failed;
    Waits::WaitForRequest(request, this, &status);
    if (!alive())
        return false;
    if (status == Request::Failed) {
        speechFailed();
        return false;
    }
    return true;
}

void GameScreen::speechFailed()
{
    Common::SpeechFailure();
    if (Program::isEnding())
        return;
    MainMenu::instance().Show();
    Unload();
}

void GameScreen::runActivation()
{
    if (!m_round) {
        m_round = GameRound::create(Common::strGameKind, *this);
        if (!m_round) {
            // No round plays this kind: there is nothing to play here.
            MainMenu::instance().Show();
            Unload();
            return;
        }
    }

    // 1.
    if (!trap([this] {
            cmdHelp->setFocus();
            txtScore->clear();
            m_round->resetGame();
        }))
        return;
    // 2. The characters: the connection, and characters kept by this screen for the game.
    if (!trap([this] {
            if (!Common::agent().Connected())
                rebind();
            // The screen that loaded the characters (the chooser, the players screen) goes
            // away once the game has begun; the game keeps them for as long as it runs.
            Agent *shared = Common::objAgent;
            if (shared != m_agent && (!shared->parent() || shared->parent() != this)) {
                shared->setParent(this);
                m_agent = shared;
            }
            connectCommands();
        }))
        return;
    // 3.
    if (!trap([this] { m_round->layOut(); }))
        return;
    // 4. A clip that is missing is simply not shown. It is opened only when the fireworks
    // start: a clip's pipeline holds tens of megabytes and a dozen threads.
    m_clipReady = QFileInfo(PathResolver::resolve(
                                AppPaths::programFile(QStringLiteral("fireworks.mpg"))))
                      .isFile();
    MediaPlayer1->hide();
    if (!trap([this] {
            Common::FillPraise();
            lblListName->setText(Common::strListName);
        }))
        return;
    // 5. The stand line.
    if (!trap([this] {
            const QRect score = txtScore->geometry();
            intCharY =
                score.top() - score.height() - Common::character(Common::kMerlin).Height() / 3;
            if (Common::intScreenWidth > 1024)
                intCharY += 50;
            // On a short screen the line can rise so far that a character's place starts above
            // the screen's top and its head is cut: the line comes down until every head is
            // whole.
            for (int c = 0; c < 3; ++c)
                intCharY += std::max(0, -standPlace(c, intCharY, Common::intScreenWidth).y());
        }))
        return;
    // 6.
    if (Common::intNumPlayers > 1)
        cmdHint->hide();
    // 7. The entrance.
    for (int c = 0; c < 3; ++c) {
        if (!trap([this, c] {
                Character &ch = Common::character(c);
                ch.Show();
                if (c == Common::kMerlin)
                    ch.Play(QStringLiteral("Pleased"));
                const QPoint at = standPlace(c, intCharY, Common::intScreenWidth);
                objGameRequest = ch.MoveTo(at.x(), at.y());
            }))
            return;
        if (!waitFor(objGameRequest))
            return;
    }
    // 8. The greeting.
    if (!trap([] {
            Character &merlin = Common::character(Common::kMerlin);
            merlin.Play(QStringLiteral("GetAttention"));
            Common::objRequest =
                merlin.Speak(QStringLiteral("Here we go. Get ready to play ") +
                             Common::speechSafe(Common::strListName) + QStringLiteral("."));
        }))
        return;
    // Without its characters the game cannot speak a word: it goes as after a failed speech.
    if (m_noCharacters) {
        speechFailed();
        return;
    }
    if (!greetingWait(Common::objRequest))
        return;
    // 9. "Good luck!", and the list is read while Merlin says it.
    if (!trap([] {
            Character &merlin = Common::character(Common::kMerlin);
            merlin.Play(QStringLiteral("GetAttentionReturn"));
            merlin.Play(QStringLiteral("Alert"));
            Common::objRequest = merlin.Speak(QStringLiteral("Good luck!"));
        }))
        return;
    // 10.
    readList();
    if (!alive())
        return;
    if (!greetingWait(Common::objRequest))
        return;
    if (!m_leftOut.isEmpty()) {
        Dialogs::instance().MsgBox(leftOutMessage(Common::strListName, m_leftOut),
                                   vbOKOnly | vbInformation);
        if (!alive())
            return;
    }
    // 11. Too few lines for the players (an empty or unreadable list is too short for any).
    if (m_listUnreadable || m_lines.isEmpty() || Common::intNumPlayers > m_lines.size()) {
        tooShort();
        return;
    }
    // 12.
    m_turns.start(m_lines, Common::intNumPlayers);
    // 13.
    if (!boolGameAborted)
        trap([this] { m_round->startFirstQuestion(); });
    // 14.
    boolGameAborted = false;
}

void GameScreen::readList()
{
    m_lines.clear();
    m_leftOut.clear();
    m_listUnreadable = false;
    QStringList read;
    try {
        read = m_round->readList(Common::strListPath);
    } catch (const RuntimeError &e) {
        m_listUnreadable = true;
        Dialogs::StandardError(e.number(), e.description());
        return;
    }
    for (int i = 0; i < read.size(); ++i) {
        if (m_round->canUse(read[i]))
            m_lines << read[i];
        else
            m_leftOut << i + 1;
    }
}

void GameScreen::tooShort()
{
    if (!trap([] {
            Common::objRequest = Common::character(Common::kMerlin)
                                     .Speak(QStringLiteral("Hold it! We have a problem. There are "
                                                           "more players than we have questions "
                                                           "in the list."));
        }))
        return;
    if (!waitFor(Common::objRequest))
        return;
    if (!trap([] {
            Common::objRequest = Common::character(Common::kGenie)
                                     .Speak(QStringLiteral("Select a new list or select fewer "
                                                           "players.  You could also create a "
                                                           "larger list and then start again."));
        }))
        return;
    if (!waitFor(Common::objRequest))
        return;
    if (!trap([this] { StopCharacters(); }))
        return;
    PlayerCountScreen::instance().Show();
    Unload();
}

void GameScreen::StopCharacters()
{
    for (int c = 0; c < 3; ++c)
        Common::character(c).StopAll();
    boolGameAborted = true;
}
