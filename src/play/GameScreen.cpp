#include "GameScreen.h"

#include "Blackboard.h"
#include "core/Common.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"
#include "platform/files/PathResolver.h"
#include "platform/help/HtmlHelp.h"
#include "platform/media/MediaPlayer.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Random.h"
#include "platform/ui/RuntimeError.h"
#include "platform/ui/StartupTrace.h"
#include "platform/ui/Waits.h"
#include "play/PlayerCountScreen.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QResizeEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <cmath>
#include <memory>

namespace {

const QColor kDarkBlue(0, 0, 128);
const QColor kBrown(128, 64, 0); // the easel

GraphicalButton *makeGameButton(QWidget *parent, const QString &caption)
{
    auto *b = new GraphicalButton(caption, parent);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(12);
    f.setBold(true);
    b->setFont(f);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

QFrame *makeShape(QWidget *parent, const QColor &colour)
{
    auto *s = new QFrame(parent);
    s->setFrameShape(QFrame::NoFrame);
    s->setAutoFillBackground(true);
    QPalette p = s->palette();
    p.setColor(QPalette::Window, colour);
    s->setPalette(p);
    return s;
}

QLineEdit *makeBox(QWidget *parent, double points)
{
    auto *t = new QLineEdit(parent);
    QFont f(QStringLiteral("Comic Sans MS"));
    f.setPointSizeF(points);
    t->setFont(f);
    t->hide();
    return t;
}

// The shared counters are decimal text.
qint64 number(const QString &text)
{
    return text.trimmed().toLongLong();
}

} // namespace

GameScreen::GameScreen()
    : SingleForm(designedSize(), Placement::FullScreen)
{
    setCaption(QStringLiteral("The Game"));
    QFont formFont(QStringLiteral("Verdana"));
    formFont.setPointSizeF(21.75);
    setFont(formFont);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kDarkBlue);
    setPalette(pal);

    lblListName = new QLabel(this);
    {
        QFont f(QStringLiteral("Comic Sans MS"));
        f.setPointSizeF(21.75);
        f.setBold(true);
        lblListName->setFont(f);
        lblListName->setTextFormat(Qt::PlainText);
        lblListName->setAlignment(Qt::AlignCenter);
        lblListName->setAutoFillBackground(true);
        QPalette p = lblListName->palette();
        p.setColor(QPalette::Window, kDarkBlue);
        p.setColor(QPalette::WindowText, QColor(255, 255, 0));
        lblListName->setPalette(p);
    }
    place(lblListName, 0, 0, 12840, 600);

    Picture1 = new QLabel(this);
    Picture1->setScaledContents(true);
    Picture1->setAutoFillBackground(true);
    {
        QPalette p = Picture1->palette();
        p.setColor(QPalette::Window, Qt::black);
        Picture1->setPalette(p);
    }
    place(Picture1, 0, 600, 21030, 14520);

    // The easel: a frame behind the scoreboard (and the blackboard) on two legs.
    Shape1 = makeShape(Picture1, kBrown);
    place(Shape1, 360, 3480, 6975, 2415);
    Shape3 = makeShape(Picture1, kBrown);
    place(Shape3, 600, 5880, 135, 2775);
    Shape2 = makeShape(Picture1, kBrown);
    place(Shape2, 6960, 5880, 135, 2775);

    fraBoard = new Blackboard(Picture1);
    fraBoard->hide();
    place(fraBoard, 480, 3600, 6735, 3495);
    fraBoard->addTemplatesTo(scaler());

    txtScore = new QTextEdit(Picture1);
    txtScore->setReadOnly(true);
    txtScore->setAcceptRichText(false);
    txtScore->setFrameShape(QFrame::NoFrame);
    txtScore->setFocusPolicy(Qt::NoFocus);
    txtScore->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtScore->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    {
        QPalette p = txtScore->palette();
        p.setColor(QPalette::Base, Qt::black);
        p.setColor(QPalette::Text, Qt::white);
        txtScore->setPalette(p);
        QFont f(QStringLiteral("Verdana"));
        f.setPointSizeF(12);
        txtScore->setFont(f);
    }
    place(txtScore, 480, 3600, 6735, 2175);

    txtAnswer = makeBox(Picture1, 18);
    txtAnswer->setText(QStringLiteral("Type your answer here"));
    place(txtAnswer, 7440, 7080, 3735, 645);
    txtAnswerWhole = makeBox(Picture1, 18);
    place(txtAnswerWhole, 7440, 6600, 735, 525);
    txtAnswerNumerator = makeBox(Picture1, 12);
    place(txtAnswerNumerator, 8160, 6480, 615, 375);
    txtAnswerDenom = makeBox(Picture1, 12);
    place(txtAnswerDenom, 8160, 6840, 615, 375);

    lblHint = new QLabel(Picture1);
    // The hint lies over the fraction boxes' corner: a click there must reach the box.
    lblHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    {
        QFont f(QStringLiteral("Comic Sans MS"));
        f.setPointSizeF(14);
        f.setBold(true);
        lblHint->setFont(f);
        lblHint->setTextFormat(Qt::PlainText);
        lblHint->setStyleSheet(QStringLiteral("color: #ffff00; background: transparent;"));
    }
    // Just above the answer box, clear of the buttons below it.
    place(lblHint, 7440, 6480, 5160, 480);

    fmeQuiz = new QGroupBox(QStringLiteral("Click on the answer you think is correct"), Picture1);
    {
        // Small enough for the whole title to fit the frame's width.
        QFont f(QStringLiteral("Verdana"));
        f.setPointSizeF(8.25);
        fmeQuiz->setFont(f);
        fmeQuiz->setStyleSheet(QStringLiteral(
            "QGroupBox { color: #ffffff; background: rgba(0,0,64,200); border: 2px solid #c0c0ff;"
            " border-radius: 6px; margin-top: 14px; }"
            "QGroupBox::title { subcontrol-origin: margin; left: 8px; }"));
    }
    fmeQuiz->hide();
    place(fmeQuiz, 7440, 360, 3600, 5520);
    lvwAnswer = new QListWidget(fmeQuiz);
    {
        QFont f(QStringLiteral("Verdana"));
        f.setPointSizeF(12);
        lvwAnswer->setFont(f);
        lvwAnswer->setWordWrap(true);
    }
    lvwAnswer->hide();
    place(lvwAnswer, 120, 360, 3360, 5040);

    // The fireworks play over the whole picture, under the characters.
    MediaPlayer1 = MediaPlayer::create(this);
    MediaPlayer1->hide();
    place(MediaPlayer1, 0, 600, 12840, 9000);

    cmdGo = makeGameButton(this, QStringLiteral("&GO!"));
    cmdGo->setDefault(true);
    // GO takes Enter from anywhere on the screen (an answer box, the list of answers after a
    // click, no focus at all); a focused Pass, Hint or Replay takes it instead.
    setDefaultButton(cmdGo);
    cmdPass = makeGameButton(this, QStringLiteral("&Pass"));
    cmdHint = makeGameButton(this, QStringLiteral("H&int"));
    cmdReplay = makeGameButton(this, QStringLiteral("&Replay"));
    cmdAgain = makeGameButton(this, QStringLiteral("Play &Again"));
    cmdNew = makeGameButton(this, QStringLiteral("&Menu"));
    cmdExit = makeGameButton(this, QStringLiteral("&Exit Game"));
    cmdHelp = makeGameButton(this, QStringLiteral("&Help !"));
    for (GraphicalButton *b : {cmdGo, cmdPass, cmdHint, cmdReplay, cmdAgain, cmdNew})
        b->setEnabled(false);
    // Buttons keep their size and font while the rest of the screen scales.
    const auto keep = FormScaler::Rule::KeepSizeAndFont;
    scaler().add(cmdGo, QRect(11280, 7650, 1455, 705), keep);
    scaler().add(cmdHint, QRect(7440, 8460, 1215, 600), keep);
    scaler().add(cmdPass, QRect(8760, 8460, 1215, 600), keep);
    scaler().add(cmdReplay, QRect(10080, 8460, 1215, 600), keep);
    scaler().add(cmdAgain, QRect(11280, 1080, 1455, 600), keep);
    scaler().add(cmdNew, QRect(11280, 1800, 1455, 600), keep);
    scaler().add(cmdHelp, QRect(11280, 2520, 1455, 600), keep);
    scaler().add(cmdExit, QRect(11280, 3240, 1455, 600), keep);

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(false);

    onClick(cmdGo, [this] { cmdGo_Click(); });
    onClick(cmdPass, [this] { cmdPass_Click(); });
    onClick(cmdHint, [this] { cmdHint_Click(); });
    onClick(cmdReplay, [this] { cmdReplay_Click(); });
    onClick(cmdAgain, [this] { cmdAgain_Click(); });
    onClick(cmdNew, [this] { cmdNew_Click(); });
    onClick(cmdExit, [this] { cmdExit_Click(); });
    onClick(cmdHelp, [this] { cmdHelp_Click(); });
    connect(txtAnswer, &QLineEdit::textChanged, this,
            [this] { guarded([this] { txtAnswer_Change(); }); });
    connect(MediaPlayer1, &MediaPlayer::finished, this, [this] {
        if (m_clipPlaying)
            traceStartup("fireworks-over");
        m_clipPlaying = false;
        MediaPlayer1->hide();
    });
}

GameScreen::~GameScreen() = default;

Agent *GameScreen::Agent1()
{
    if (!m_agent)
        m_agent = Agent::create(this);
    return m_agent;
}

void GameScreen::Form_Load()
{
    GraphicalButton::putGameFace(
        {cmdGo, cmdPass, cmdHint, cmdReplay, cmdAgain, cmdNew, cmdExit, cmdHelp});
    const QPixmap sky(AppPaths::programFile(QStringLiteral("StarMap.jpg")));
    if (!sky.isNull())
        Picture1->setPixmap(sky);
    QPalette p = txtScore->palette();
    p.setColor(QPalette::HighlightedText, Qt::white);
    txtScore->setPalette(p);
}

// ---------------------------------------------------------------------------------------
// Services for the rounds

bool GameScreen::alive() const
{
    return !isUnloaded() && !Program::isEnding();
}

void GameScreen::countAsked()
{
    m_turns.countAsked(Common::strPlayers);
}

Character &GameScreen::asker() const
{
    return Common::character(m_turns.intCurChar);
}

QString GameScreen::playerName(int row) const
{
    if (row < 0 || row >= Common::strPlayers.size())
        RuntimeError::raise(RuntimeError::SubscriptOutOfRange);
    return Common::strPlayers[row][0];
}

QString GameScreen::spokenName() const
{
    return Common::speechSafe(playerName(m_turns.intCurPlayer).toLower());
}

bool GameScreen::waitFor(const RequestPtr &request)
{
    Waits::WaitForRequest(request, this);
    return alive();
}

void GameScreen::setAnswerButtons(bool enabled)
{
    for (GraphicalButton *b : {cmdGo, cmdPass, cmdHint, cmdReplay})
        b->setEnabled(enabled);
}

const RewardColumn &GameScreen::column() const
{
    return m_round ? m_round->column() : RewardColumn::of(RoundKind::Spelling);
}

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

// ---------------------------------------------------------------------------------------
// Activation

void GameScreen::Form_Activate()
{
    // One game at a time: the screen coming to the front again while its activation runs
    // starts nothing new.
    if (m_activating)
        return;
    m_activating = true;
    runActivation();
    m_activating = false;
}

// One step of the activation under its trap. A lost character connection (91) is mended
// by binding the screen's own Agent control and the step runs again, once; anything else
// gets the standard error box, and No goes on with the next step. False when the activation
// must stop (the program ending, the screen gone).
bool GameScreen::trap(const std::function<void()> &body)
{
    bool rebound = false;
    while (alive()) {
        try {
            body();
            break;
        } catch (const RuntimeError &e) {
            boolGameAborted = false;
            if (e.number() == RuntimeError::ObjectNotSet && !rebound) {
                rebound = true;
                try {
                    rebind();
                    continue;
                } catch (const RuntimeError &again) {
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
    Dialogs::SpeechFailure();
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

// ---------------------------------------------------------------------------------------
// Buttons and events

void GameScreen::cmdGo_Click()
{
    setAnswerButtons(false);
    lblHint->clear();
    if (m_round)
        m_round->go();
}

void GameScreen::cmdPass_Click()
{
    if (m_round)
        m_round->pass();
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

void GameScreen::Form_Unload(int &cancel)
{
    Q_UNUSED(cancel);
    Timer1->stop();
    stopClip();
    HtmlHelpCloseAll();
}

void GameScreen::Form_Terminate()
{
    if (Common::objAgent == m_agent)
        Common::objAgent = nullptr;
    objGameRequest.reset();
    objGameRequest2.reset();
    objGameRequest3.reset();
    objGameRequest4.reset();
}

// ---------------------------------------------------------------------------------------
// Scoreboard, rewards and the end of a list

void GameScreen::setScoreboard(const QString &text, double points)
{
    txtScore->setPlainText(text);
    QTextCursor cursor(txtScore->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(Qt::white);
    format.setFontPointSize(points);
    cursor.mergeCharFormat(format);
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::Start);
    txtScore->setTextCursor(cursor);
}

void GameScreen::ShowScores()
{
    const int players = int(Common::strPlayers.size());
    if (players > 1)
        intRanking = GameScores::ranking(Common::strPlayers);
    setScoreboard(GameScores::scoreboardText(Common::strPlayers, intRanking),
                  GameScores::scoreboardPoints(players));
}

void GameScreen::RewardRightAnswer()
{
    const RewardColumn &col = column();
    Random::Randomize();
    const int set = static_cast<int>(Random::Rnd() * 4 + 1);
    RequestPtr congratulations[3];
    for (const auto &c : GameScores::congratulation(set, col))
        congratulations[c.character] = Common::character(c.character).Play(c.animation);
    objGameRequest = congratulations[0];
    objGameRequest2 = congratulations[1];
    objGameRequest3 = congratulations[2];

    const int player = m_turns.intCurPlayer;
    if (player >= 0 && player < Common::strPlayers.size() &&
        (col.scoresInReview || !boolReviewing)) {
        QString &score = Common::strPlayers[player][1];
        score = QString::number(number(score) + 1);
    }
    ShowScores();

    Random::Randomize();
    const int drawn = static_cast<int>(Random::Rnd() * 18 + 1);
    const int praise = std::clamp(GameScores::praiseAfter(drawn, intLastPraise, col), 1, 18);
    intLastPraise = praise;

    for (const RequestPtr &r : congratulations)
        if (!waitFor(r))
            return;

    objGameRequest = asker().Speak(Common::strPraise[praise] + QStringLiteral(" ") + spokenName() +
                                   QStringLiteral("."));
    if (!waitFor(objGameRequest))
        return;

    const qint64 first = Common::strPlayers.isEmpty() ? 0 : number(Common::strPlayers[0][1]);
    const qint64 current = player >= 0 && player < Common::strPlayers.size()
                               ? number(Common::strPlayers[player][1])
                               : 0;
    if (!GameScores::scoreReportDue(col, boolReviewing, first, current, m_turns.intAskedCount,
                                    m_turns.intTotalQuestions, praise))
        return;
    Character &peedy = Common::character(Common::kPeedy);
    objGameRequest = peedy.Speak(col.reportOpening);
    if (!waitFor(objGameRequest))
        return;
    objGameRequest = peedy.Play(QStringLiteral("Process"));
    if (!waitFor(objGameRequest))
        return;
    QList<int> rows;
    if (Common::strPlayers.size() == 1)
        rows << 0;
    else
        for (const auto &r : std::as_const(intRanking))
            rows << r.row;
    for (int row : rows) {
        const auto &p = Common::strPlayers[row];
        Common::objRequest2 = peedy.Speak(GameScores::scoreSentence(
            Common::speechSafe(p[0].toLower()), QStringLiteral("your score is"), p[1], p[2]));
        if (!waitFor(Common::objRequest2))
            return;
    }
}

Character &GameScreen::who(ScriptStep::Who w) const
{
    switch (w) {
    case ScriptStep::Merlin:
        return Common::character(Common::kMerlin);
    case ScriptStep::Genie:
        return Common::character(Common::kGenie);
    case ScriptStep::Peedy:
        return Common::character(Common::kPeedy);
    case ScriptStep::Asker:
        break;
    }
    return asker();
}

bool GameScreen::runScript(const Script &script)
{
    for (const ScriptStep &s : script) {
        RequestPtr r;
        switch (s.action) {
        case ScriptStep::Speak:
            r = who(s.who).Speak(s.text);
            break;
        case ScriptStep::Play:
            r = who(s.who).Play(s.text);
            break;
        case ScriptStep::MoveTo:
            r = who(s.who).MoveTo(s.x, s.y);
            break;
        case ScriptStep::AnnounceFinalScores:
            AnnounceFinalScores();
            if (!alive())
                return false;
            continue;
        }
        objGameRequest = r;
        if (s.wait && !waitFor(r))
            return false;
    }
    return alive();
}

void GameScreen::SpeakEndOfList()
{
    const RewardColumn &col = column();
    Random::Randomize();
    intEndVariant = std::clamp(static_cast<int>(Random::Rnd() * 6 + 1), 1, 6);
    if (col.endPleased)
        asker().Play(QStringLiteral("Pleased"));
    if (col.endShowsScoreboard)
        txtScore->show();
    runScript(GameScores::endOfList(col, intEndVariant, Common::intNumPlayers > 1));
}

void GameScreen::AnnounceFinalScores()
{
    const int players = int(Common::strPlayers.size());
    if (players > 1 && intRanking.size() != players)
        intRanking = GameScores::ranking(Common::strPlayers);
    QList<int> rows;
    if (players == 1)
        rows << 0;
    else
        for (const auto &r : std::as_const(intRanking))
            rows << r.row;
    bool perfect = false;
    Character &merlin = Common::character(Common::kMerlin);
    for (int row : rows) {
        const auto &p = Common::strPlayers[row];
        Common::objRequest2 = merlin.Speak(GameScores::scoreSentence(
            Common::speechSafe(p[0].toLower()), QStringLiteral("you scored"), p[1], p[2]));
        if (!waitFor(Common::objRequest2))
            return;
        if (p[1] == p[2])
            perfect = true;
    }
    if (!perfect) {
        Common::objRequest = Common::character(Common::kGenie)
                                 .Speak(QStringLiteral("If you want to play this list again just "
                                                       "click Play Again, or you can play a new "
                                                       "game."));
        if (!waitFor(Common::objRequest))
            return;
    } else {
        // A short pause before the fanfare: past the next half second of the clock.
        const double start = GameScores::roundHalfEven(Clock::instance().secondsSinceMidnight());
        Waits::WaitUntil(start + 0.5, this);
        if (!alive())
            return;
        const QRect score = txtScore->geometry();
        if (!runScript(GameScores::fireworksIntroduction(intEndVariant,
                                                         Common::intScreenWidth == 800, intCharY,
                                                         score.top() - score.height())))
            return;
        ShowFireworks();
        if (!alive())
            return;
    }
    cmdAgain->setEnabled(true);
    cmdNew->setEnabled(true);
}

void GameScreen::showClip()
{
    m_clipPlaying = false;
    if (!m_clipReady)
        return;
    try {
        // One that cannot be opened is not shown, and the show goes on without it.
        MediaPlayer1->setFileName(AppPaths::programFile(QStringLiteral("fireworks.mpg")));
        if (!alive() || !MediaPlayer1->isLoaded())
            return;
        MediaPlayer1->raise();
        MediaPlayer1->show();
        m_clipPlaying = true;
        MediaPlayer1->Play();
        if (MediaPlayer1->PlayState() != MediaPlayer::mpPlaying) {
            m_clipPlaying = false;
            MediaPlayer1->hide();
        } else {
            traceStartup("fireworks-playing");
        }
    } catch (const RuntimeError &) {
        // The show goes on without the clip.
        m_clipPlaying = false;
        MediaPlayer1->hide();
    }
}

void GameScreen::stopClip()
{
    if (m_clipPlaying)
        traceStartup("fireworks-over");
    m_clipPlaying = false;
    if (MediaPlayer1->PlayState() != MediaPlayer::mpStopped)
        MediaPlayer1->Stop();
    MediaPlayer1->hide();
}

void GameScreen::ShowFireworks()
{
    // 1. The screen is cleared for the show.
    for (QWidget *w : std::initializer_list<QWidget *>{fmeQuiz, txtScore, fraBoard, Shape2, Shape3,
                                                       Shape1, txtAnswer})
        w->hide();
    const QList<GraphicalButton *> buttons{cmdGo,    cmdPass, cmdHint, cmdReplay,
                                           cmdAgain, cmdNew,  cmdExit, cmdHelp};
    // Only the buttons the game had come back: Hint stays away in a game of several players
    // and in the kinds that have none.
    QList<GraphicalButton *> shownBefore;
    for (GraphicalButton *b : buttons)
        if (!b->isHidden())
            shownBefore << b;
    for (GraphicalButton *b : buttons)
        b->hide();

    Character &merlin = Common::character(Common::kMerlin);
    Character &genie = Common::character(Common::kGenie);
    Character &peedy = Common::character(Common::kPeedy);
    const bool w800 = Common::intScreenWidth == 800;
    const QRect score = txtScore->geometry();

    // 2. Out of the way (never above the screen's top, where a head would be cut).
    if (w800) {
        merlin.MoveTo(-40, std::max(0, intCharY + 30));
        objGameRequest = genie.MoveTo(110, std::max(0, score.top() - score.height() + 60));
        if (!waitFor(objGameRequest))
            return;
        objGameRequest = peedy.MoveTo(80, std::max(0, intCharY - 70));
    } else {
        objGameRequest = peedy.MoveTo(170, std::max(0, intCharY - 130));
    }
    if (!waitFor(objGameRequest))
        return;

    // 3. The clip plays across the screen, under the characters.
    showClip();

    // 4. The characters watch.
    const QString look = QStringLiteral("Lookleft");
    const QString surprised = QStringLiteral("Surprised");
    const QString pleased = QStringLiteral("Pleased");
    merlin.GestureAt(272, 56);
    for (const QString &a : {look, surprised, pleased})
        objGameRequest = merlin.Play(a);
    for (const QString &a : {look, surprised, pleased, look})
        objGameRequest2 = genie.Play(a);
    merlin.GestureAt(272, 56);
    for (const QString &a : {look, surprised, pleased})
        objGameRequest = merlin.Play(a);
    for (const QString &a : {look, look, look, surprised, pleased, look})
        objGameRequest2 = genie.Play(a);
    for (const QString &a : {surprised, look})
        objGameRequest3 = peedy.Play(a);
    merlin.GestureAt(272, 56);
    peedy.GestureAt(272, 56);
    for (const QString &a : {look, surprised, pleased})
        objGameRequest3 = peedy.Play(a);
    objGameRequest2 = genie.Play(pleased);
    objGameRequest = merlin.Play(pleased);
    objGameRequest3 = peedy.Play(pleased);
    objGameRequest2 = genie.Play(pleased);
    objGameRequest = merlin.Play(pleased);
    if (!waitFor(objGameRequest) || !waitFor(objGameRequest2))
        return;

    // 5. Back to their places.
    if (w800) {
        peedy.MoveTo(250, std::max(0, intCharY - 20));
        genie.MoveTo(130, intCharY + 10);
        objGameRequest = merlin.MoveTo(10, std::max(0, intCharY - 20));
    } else {
        objGameRequest = peedy.MoveTo(350, intCharY + 20);
    }
    if (!waitFor(objGameRequest))
        return;

    // 6.
    objGameRequest = peedy.Speak(GameScores::fireworksClosing(intEndVariant));
    if (!waitFor(objGameRequest))
        return;
    // 7.
    genie.Play(QStringLiteral("Acknowledge"));
    Common::objRequest = genie.Speak(QStringLiteral("Sure was. If you want to play this list "
                                                    "again just click Play Again, or you can "
                                                    "play a new game."));
    if (!waitFor(Common::objRequest))
        return;

    // The clip is seen to its end before the screen comes back.
    if (m_clipPlaying) {
        // A clip that never reports its end is not waited for beyond two minutes.
        auto gaveUp = std::make_shared<bool>(false);
        QTimer::singleShot(120000, this, [gaveUp] { *gaveUp = true; });
        Waits::WaitFor([&] { return !m_clipPlaying || *gaveUp; }, this);
        if (!alive())
            return;
    }
    stopClip();

    // 8.
    cmdAgain->setEnabled(true);
    cmdNew->setEnabled(true);
    if (column().boardAfterFireworks)
        fraBoard->show();
    else
        txtScore->show();
    for (QWidget *w : std::initializer_list<QWidget *>{Shape1, Shape2, Shape3})
        w->show();
    for (GraphicalButton *b : shownBefore)
        b->show();
}

void GameScreen::resizeEvent(QResizeEvent *event)
{
    SingleForm::resizeEvent(event);
    placeFractionBoxes();
}

void GameScreen::placeFractionBoxes()
{
    // The designed boxes are too small for a child's click on a small screen and overlap at
    // their edges, so a click or a typed digit could land in the neighbouring box. They keep
    // their top-left corner and grow to what a two-digit number and a finger need.
    auto fits = [](const QLineEdit *box) {
        const QFontMetrics m(box->font());
        return QSize(
            std::max(kMinAnswerBox.width(), m.horizontalAdvance(QStringLiteral("88")) + 18),
            std::max(kMinAnswerBox.height(), m.height() + 10));
    };
    const QRect whole = txtAnswerWhole->geometry();
    const QRect num = txtAnswerNumerator->geometry();
    const QRect den = txtAnswerDenom->geometry();
    const QSize part = fits(txtAnswerNumerator)
                           .expandedTo(fits(txtAnswerDenom))
                           .expandedTo(num.size())
                           .expandedTo(den.size());
    const int gap = 4;
    const int top = std::min(whole.top(), num.top());
    const QSize wholeSize =
        fits(txtAnswerWhole)
            .expandedTo(QSize(whole.width(), std::max(whole.height(), 2 * part.height() + gap)));
    txtAnswerWhole->setGeometry(QRect(QPoint(whole.left(), top), wholeSize));
    const int right = whole.left() + wholeSize.width() + gap;
    txtAnswerNumerator->setGeometry(QRect(QPoint(right, top), part));
    txtAnswerDenom->setGeometry(QRect(QPoint(right, top + part.height() + gap), part));
}
