// The game screen itself: its controls and their places, its loading and unloading, and the
// services it offers the rounds (GameRound.h). The start of a game is in GameScreenStart.cpp,
// the buttons in GameScreenButtons.cpp, the scoreboard and rewards in GameScreenScores.cpp
// and the end of a list with its fireworks in GameScreenEnd.cpp.

#include "GameScreen.h"

#include "Blackboard.h"
#include "core/Common.h"
#include "platform/files/AppPaths.h"
#include "platform/files/ProgramFile.h"
#include "platform/help/HtmlHelp.h"
#include "platform/media/MediaPlayer.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/RuntimeError.h"
#include "platform/ui/StartupTrace.h"
#include "platform/ui/Waits.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QResizeEvent>
#include <QTextEdit>
#include <QTimer>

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
    // The answer goes where the focus goes back to when the control holding it goes away (GO
    // disabling itself, the answer list hidden while the next question is read): the answer
    // box, the first fraction box or the answer list, whichever the kind shows; or no control.
    setFocusHomes({txtAnswer, txtAnswerWhole, txtAnswerNumerator, lvwAnswer});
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
    showSky();
    QPalette p = txtScore->palette();
    p.setColor(QPalette::HighlightedText, Qt::white);
    txtScore->setPalette(p);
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

void GameScreen::resizeEvent(QResizeEvent *event)
{
    SingleForm::resizeEvent(event);
    placeFractionBoxes();
    showSky();
}

void GameScreen::showSky()
{
    const QSize size = Picture1->size() * Picture1->devicePixelRatioF();
    if (size.isEmpty() || Picture1->pixmap().size() == size)
        return;
    // Read again and scaled once for each size of the box: the label keeps only this picture.
    const QImage sky = ProgramFile::image(AppPaths::programFile(QStringLiteral("StarMap.jpg")));
    if (sky.isNull())
        return;
    QPixmap shown =
        QPixmap::fromImage(sky.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    shown.setDevicePixelRatio(Picture1->devicePixelRatioF());
    Picture1->setPixmap(shown);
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
