// The end of a list: the closing words, the final scores and, after a perfect score, the
// fireworks, with the clip played under the characters while they watch.

#include "GameScreen.h"

#include "Blackboard.h"
#include "core/Common.h"
#include "platform/files/AppPaths.h"
#include "platform/media/MediaPlayer.h"
#include "platform/ui/Clock.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Random.h"
#include "platform/ui/RuntimeError.h"
#include "platform/ui/StartupTrace.h"
#include "platform/ui/Waits.h"

#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>
#include <memory>

// Maps a script step's speaker to one of the three characters; Asker falls out of the switch to
// asker(), the character asking the current question.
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

// Runs the steps in order: Speak, Play and MoveTo each start a request on the step's character,
// and the request is waited for only when the step says so. Returns false as soon as a wait fails
// or the game has gone, and true only if the screen is still alive after the last step.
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
            // The final-scores step does its own waiting and makes no request, so it skips both
            // the store and the wait below.
            continue;
        }
        objGameRequest = r;
        // A step without wait lets the next step start at once; only the latest request stays in
        // objGameRequest.
        if (s.wait && !waitFor(r))
            return false;
    }
    return alive();
}

void GameScreen::SpeakEndOfList()
{
    const RewardColumn &col = column();
    Random::Randomize();
    // The clamp keeps the variant within 1 to 6 even at the edges of Rnd; for example, Rnd 0.5
    // gives 0.5 * 6 + 1 = 4.
    intEndVariant = std::clamp(static_cast<int>(Random::Rnd() * 6 + 1), 1, 6);
    // Not waited for: the closing script starts straight after it.
    if (col.endPleased)
        asker().Play(QStringLiteral("Pleased"));
    if (col.endShowsScoreboard)
        txtScore->show();
    // The result is not checked: nothing follows the script here.
    runScript(GameScores::endOfList(col, intEndVariant, Common::intNumPlayers > 1));
}

void GameScreen::AnnounceFinalScores()
{
    const int players = int(Common::strPlayers.size());
    // A game of one needs no ranking; for several players, an existing ranking is kept unless its
    // size no longer matches the players.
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
        // A failed wait returns at once, before Play Again and Menu are enabled at the end.
        if (!waitFor(Common::objRequest2))
            return;
        // Perfect when a player's two counters have the same text, for example "7" and "7"; one
        // such player is enough for the fireworks.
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
        // The y passed is one scoreboard height above the scoreboard's top.
        if (!runScript(GameScores::fireworksIntroduction(intEndVariant,
                                                         Common::intScreenWidth == 800, intCharY,
                                                         score.top() - score.height())))
            return;
        ShowFireworks();
        if (!alive())
            return;
    }
    // Reached only when every wait succeeded, on either path.
    cmdAgain->setEnabled(true);
    cmdNew->setEnabled(true);
}

void GameScreen::showClip()
{
    // Cleared first, so that a clip which is not ready, cannot load or fails to play is never
    // waited for by ShowFireworks.
    m_clipPlaying = false;
    if (!m_clipReady)
        return;
    try {
        // One that cannot be opened is not shown, and the show goes on without it.
        MediaPlayer1->setFileName(AppPaths::programFile(QStringLiteral("fireworks.mpg")));
        // Checked again after loading: a screen that has gone shows nothing.
        if (!alive() || !MediaPlayer1->isLoaded())
            return;
        MediaPlayer1->raise();
        MediaPlayer1->show();
        m_clipPlaying = true;
        MediaPlayer1->Play();
        // Play may leave the player in some other state; the clip is then hidden and counted as
        // not playing.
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
    // The end is traced only for a clip that was playing.
    if (m_clipPlaying)
        traceStartup("fireworks-over");
    m_clipPlaying = false;
    // Stop is called only when the player is not already stopped; the player is hidden in every
    // case, which lets Play Again, Menu and Exit call this safely when no clip ran.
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
    // The buttons visible now are recorded before all of them are hidden, so that step 8 brings
    // back only these.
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
        // Merlin's move is not waited for; on an 800-wide screen Genie's is waited for before
        // Peedy moves. The max keeps y at or below the top: with intCharY 50, Peedy's y of 50 - 70
        // = -20 becomes 0.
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
    // Each Play replaces the request held for its character, so only the last one of each
    // character is kept for the waits below.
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
    // Only Merlin's and Genie's last requests are waited for; Peedy's is not.
    if (!waitFor(objGameRequest) || !waitFor(objGameRequest2))
        return;

    // 5. Back to their places.
    if (w800) {
        // On the wide screen only Merlin's move is waited for; otherwise only Peedy moves.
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
        // The flag sits on the heap because the timer can fire after this function has returned.
        QTimer::singleShot(120000, this, [gaveUp] { *gaveUp = true; });
        // The wait ends when m_clipPlaying goes false or when the two minutes pass, whichever
        // comes first.
        Waits::WaitFor([&] { return !m_clipPlaying || *gaveUp; }, this);
        if (!alive())
            return;
    }
    stopClip();

    // 8.
    cmdAgain->setEnabled(true);
    cmdNew->setEnabled(true);
    // The round's column decides whether the blackboard or the scoreboard comes back.
    if (column().boardAfterFireworks)
        fraBoard->show();
    else
        txtScore->show();
    for (QWidget *w : std::initializer_list<QWidget *>{Shape1, Shape2, Shape3})
        w->show();
    for (GraphicalButton *b : shownBefore)
        b->show();
}
