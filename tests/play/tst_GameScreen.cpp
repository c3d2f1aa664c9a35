// The game screen with a small kind of round of the test's own: the activation (entrance,
// greeting, the list read, the players-versus-lines check, the first question), the roads
// out when the list is too short or unreadable, the greeting failing, Play Again, Menu,
// Exit Game, the characters' commands, the echo, the rewards, the end of a list and the
// fireworks.

#include "support/TestEnv.h"

#include "core/Common.h"
#include "lists/SpellingListFile.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"
#include "platform/help/HtmlHelp.h"
#include "platform/media/MediaPlayer.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Random.h"
#include "platform/ui/Stage.h"
#include "play/GameRound.h"
#include "play/GameScreen.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <memory>

namespace {

// The test's kind: the player types the line back. Lines starting with "#" cannot be played.
class EchoRound : public GameRound
{
public:
    using GameRound::GameRound;
    const RewardColumn &column() const override { return RewardColumn::of(RoundKind::Spelling); }
    QStringList readList(const QString &path) override
    {
        return SpellingListFile::readForPlay(path);
    }
    bool canUse(const QString &line) const override { return !line.startsWith(QLatin1Char('#')); }
    void layOut() override { ++layOuts; }
    void resetGame() override { ++resets; }
    void startFirstQuestion() override
    {
        screen().txtAnswer->show();
        askNext();
    }
    void askNext()
    {
        GameScreen &s = screen();
        if (s.turns().isFinished()) {
            s.SpeakEndOfList();
            return;
        }
        s.turns().nextTurn();
        s.intHintLetters = 0;
        s.asker().Play(QStringLiteral("Read"));
        s.countAsked();
        s.objGameRequest = s.asker().Speak(s.spokenName() + QStringLiteral(", say ") +
                                           Common::speechSafe(s.turns().currentLine()));
        s.setAnswerButtons(true);
    }
    void go() override
    {
        GameScreen &s = screen();
        ++gos;
        if (s.txtAnswer->text() == s.turns().currentLine())
            s.RewardRightAnswer();
        else
            s.ShowScores();
        if (!s.alive())
            return;
        askNext();
    }

    static inline int layOuts = 0;
    static inline int resets = 0;
    static inline int gos = 0;
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class TestGameScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<QTemporaryDir> dir;
    QPointer<Agent> otherAgent; // the characters as the screen before loaded them

    QString file(const QString &name) const { return dir->filePath(name); }

    void players(const QStringList &names)
    {
        Common::intNumPlayers = qint16(names.size());
        Common::strPlayers.clear();
        for (const QString &n : names)
            Common::strPlayers.append(
                {n, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
    }

    void list(const QByteArray &bytes, const QString &name = QStringLiteral("Week One"))
    {
        QDir(dir->path()).mkpath(QStringLiteral("Lists"));
        Common::strListPath = file(QStringLiteral("Lists/") + name);
        Common::strListName = name;
        writeFile(Common::strListPath, bytes);
    }

    void stage(int width, int height)
    {
        Common::intScreenWidth = qint16(width);
        Stage &s = Stage::instance();
        s.resize(width, height);
        s.show();
    }

    GameScreen &play()
    {
        GameScreen &f = GameScreen::instance();
        f.Show();
        return f;
    }

    // Lets queued requests finish.
    void settle() { QTest::qWait(5); }

    // Types an answer and presses GO.
    void answer(GameScreen &f, const QString &text)
    {
        f.txtAnswer->setText(text);
        QVERIFY(f.cmdGo->isEnabled());
        f.cmdGo->click();
        settle();
    }

    QStringList callsFrom(int from) const { return env->agents.callLines().mid(from); }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnv>();
        Common::reset();
        dir = std::make_unique<QTemporaryDir>();
        AppPaths::setProgramFolder(dir->path());
        writeFile(file("fireworks.mpg"), "not decoded by the fake player");
        QDir(dir->path()).mkdir(QStringLiteral("help"));
        writeFile(file("help/Playing the Game.htm"), "<html><body>Playing</body></html>");
        HelpFiles::setFolder(file("help"));
        GameRound::setFactory([](const QString &kind, GameScreen &s) -> std::unique_ptr<GameRound> {
            if (kind == QLatin1String("Echo"))
                return std::make_unique<EchoRound>(s);
            return nullptr;
        });
        Common::strGameKind = QStringLiteral("Echo");
        Common::boolMenuReady = true; // the run's start work is done
        otherAgent = Agent::create(nullptr);
        Common::objAgent = otherAgent;
        Common::LoadCharacters();
        env->agents.clearCalls();
        EchoRound::layOuts = EchoRound::resets = EchoRound::gos = 0;
        stage(1024, 768);
    }

    void cleanup()
    {
        HtmlHelpCloseAll();
        env.reset();
        QTest::qWait(1);
        delete otherAgent.data();
        GameRound::setFactory({});
        Common::reset();
        HelpFiles::setFolder({});
        AppPaths::setProgramFolder({});
        dir.reset();
    }

    void activationAtEachWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QStringList>("moves");
        // The stand line: the scoreboard's top less its height, less a third of Merlin's
        // height (256 after doubling), and 50 lower above 1024 pixels; never so high that a
        // character's head is cut by the screen's top (at 800 it would be 4, Merlin at -16).
        QTest::newRow("800") << 800 << 600
                             << QStringList{"Merlin:MoveTo:10,0", "Genie:MoveTo:130,30",
                                            "Peedy:MoveTo:250,0"};
        QTest::newRow("1024") << 1024 << 768
                              << QStringList{"Merlin:MoveTo:50,49", "Genie:MoveTo:200,89",
                                             "Peedy:MoveTo:350,49"};
        QTest::newRow("1280") << 1280 << 1024
                              << QStringList{"Merlin:MoveTo:50,137", "Genie:MoveTo:200,177",
                                             "Peedy:MoveTo:350,137"};
    }
    void activationAtEachWidth()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QStringList, moves);
        stage(width, height);
        players({"Ann", "Bob"});
        list("cat\r\ndog\r\n");
        Random::script({0.0}); // line 0
        GameScreen &f = play();
        const QStringList expected{"Merlin:Show:",
                                   "Merlin:Play:Pleased",
                                   moves[0],
                                   "Genie:Show:",
                                   moves[1],
                                   "Peedy:Show:",
                                   moves[2],
                                   "Merlin:Play:GetAttention",
                                   "Merlin:Speak:Here we go. Get ready to play Week One.",
                                   "Merlin:Play:GetAttentionReturn",
                                   "Merlin:Play:Alert",
                                   "Merlin:Speak:Good luck!",
                                   "Merlin:Play:Read",
                                   "Merlin:Speak:ann, say cat"};
        QCOMPARE(env->agents.callLines(), expected);
        QCOMPARE(f.turns().intTotalQuestions, 2);
        QCOMPARE(f.cmdHint->isHidden(), true); // two players: no hints
        QCOMPARE(f.lblListName->text(), QStringLiteral("Week One"));
        QCOMPARE(Common::strPlayers[0][2], QStringLiteral("1"));
        QVERIFY(f.cmdGo->isEnabled());
        QVERIFY(!f.cmdAgain->isEnabled());
        QCOMPARE(EchoRound::layOuts, 1);
        QVERIFY(env->dialogs.shown().isEmpty());
        // Buttons keep their designed size and font whatever the screen's size.
        QCOMPARE(f.cmdGo->size(), QSize(97, 47));
        QCOMPARE(f.cmdGo->font().pointSizeF(), 12.0);
    }

    void tooShortForThePlayers_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // "<folder>": the list is a folder
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("box"); // the one box shown: "error", "left out" or none
        QTest::newRow("fewer lines than players")
            << QByteArray("cat\r\ndog\r\n") << QStringList{"A", "B", "C"} << QString();
        QTest::newRow("empty list, one player") << QByteArray() << QStringList{"A"} << QString();
        QTest::newRow("empty list, two players")
            << QByteArray() << QStringList{"A", "B"} << QString();
        QTest::newRow("blank lines are lines")
            << QByteArray("\r\n\r\n") << QStringList{"A", "B", "C"} << QString();
        QTest::newRow("only unplayable lines")
            << QByteArray("#one\r\n#two\r\n") << QStringList{"A"} << "left out";
        QTest::newRow("NUL bytes: unreadable")
            << QByteArray("c\0at\r\n", 6) << QStringList{"A"} << "error";
        QTest::newRow("a folder: unreadable")
            << QByteArray("<folder>") << QStringList{"A"} << "error";
        QTest::newRow("deleted after it was chosen")
            << QByteArray("<deleted>") << QStringList{"A"} << "error";
    }
    void tooShortForThePlayers()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        QFETCH(QString, box);
        players(names);
        if (bytes == "<deleted>") {
            list("cat\r\n");
            QFile::remove(Common::strListPath);
        } else if (bytes == "<folder>") {
            QDir(dir->path()).mkpath(QStringLiteral("Lists/Big"));
            Common::strListPath = file("Lists/Big");
            Common::strListName = QStringLiteral("Big");
        } else {
            list(bytes);
        }
        QPointer<GameScreen> f = &play();
        const QStringList calls = env->agents.callLines();
        const int hold = int(calls.indexOf(
            "Merlin:Speak:Hold it! We have a problem. There are more players than we have "
            "questions in the list."));
        QVERIFY(hold > 0);
        // The screen that comes next gives the characters no part: they leave it.
        QCOMPARE(calls.mid(hold + 1),
                 (QStringList{"Genie:Speak:Select a new list or select fewer players.  You could "
                              "also create a larger list and then start again.",
                              "Merlin:StopAll:", "Genie:StopAll:", "Peedy:StopAll:",
                              "Merlin:StopAll:", "Merlin:Hide:fast", "Genie:StopAll:",
                              "Genie:Hide:fast", "Peedy:StopAll:", "Peedy:Hide:fast"}));
        QVERIFY(!calls.contains("Merlin:Play:Read"));
        QVERIFY(f->isUnloaded());
        QVERIFY(Stage::instance().front() != nullptr);
        QCOMPARE(Stage::instance().front()->Caption() == QStringLiteral("The Game"), false);
        QCOMPARE(env->dialogs.shown().size(), box.isEmpty() ? 0 : 1);
        if (box == QLatin1String("error"))
            QVERIFY(env->dialogs.shown().first().title.contains("Error"));
        if (box == QLatin1String("left out"))
            QVERIFY(env->dialogs.shown().first().prompt.contains("left out"));
        QVERIFY(!env->programEnded());
    }

    void linesAKindCannotUseAreLeftOut()
    {
        players({"Ann"});
        list("#note\r\ncat\r\n#again\r\n\r\ndog");
        Common::strListName = QStringLiteral("Mixed <b>up</b>");
        Random::script({0.0});
        GameScreen &f = play();
        QCOMPARE(f.leftOutLines(), (QList<int>{1, 3}));
        // Blank lines are items: cat, the blank line, dog.
        QCOMPARE(f.turns().lineCount(), 3);
        QCOMPARE(f.turns().intTotalQuestions, 3);
        QCOMPARE(env->dialogs.shown().size(), 1);
        QCOMPARE(env->dialogs.shown().first().prompt,
                 QStringLiteral("The list \"Mixed <b>up</b>\" has lines that this game cannot use, "
                                "so they are left out: lines 1, 3."));
        // The message comes after "Good luck!" has been said.
        QVERIFY(env->agents.callLines().contains("Merlin:Speak:Good luck!"));
        QCOMPARE(GameScreen::leftOutMessage("L", {7}),
                 QStringLiteral("The list \"L\" has a line that this game cannot use, so it is "
                                "left out: line 7."));
        QList<int> many;
        for (int i = 1; i <= 15; ++i)
            many << i;
        QVERIFY(GameScreen::leftOutMessage("L", many).endsWith("11, 12 and 3 more."));
    }

    void greeting_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("plays");
        QTest::newRow("failed") << int(Request::Failed) << false;
        QTest::newRow("interrupted") << int(Request::Interrupted) << true;
    }
    void greeting()
    {
        QFETCH(int, status);
        QFETCH(bool, plays);
        players({"Ann"});
        list("cat\r\n");
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        // Finishes one request a tick, in order; the greeting ends as the row says.
        QTimer driver;
        driver.setInterval(1);
        connect(&driver, &QTimer::timeout, [&] {
            const auto open = env->agents.openRequests();
            if (open.isEmpty())
                return;
            const RequestPtr r = open.first();
            const bool greeting =
                r->kind() == QLatin1String("Speak") && r->argument().startsWith("Here we go");
            env->agents.finish(r, greeting ? status : int(Request::Complete));
        });
        driver.start();
        QPointer<GameScreen> f = &play();
        QTest::qWait(20);
        driver.stop();
        if (plays) {
            QVERIFY(f && !f->isUnloaded());
            QVERIFY(env->agents.callLines().contains("Merlin:Speak:ann, say cat"));
            QVERIFY(env->dialogs.shown().isEmpty());
        } else {
            QVERIFY(!f || f->isUnloaded());
            QCOMPARE(env->dialogs.prompts(), QStringList{Dialogs::speechFailureText()});
            QVERIFY(MainMenu::isLoaded());
            QVERIFY(!env->agents.callLines().contains("Merlin:Speak:Good luck!"));
        }
    }

    void aLostConnectionIsMendedOnce()
    {
        players({"Ann"});
        list("cat\r\n");
        Common::objAgent = nullptr; // the screen before released it
        GameScreen &f = play();
        QVERIFY(env->dialogs.shown().isEmpty());
        QCOMPARE(Common::objAgent.data(), f.Agent1());
        QVERIFY(env->agents.callLines().contains("Merlin:Speak:ann, say cat"));
        QVERIFY(env->agents.callLines().contains("Merlin:Load:Merlin.acs"));
    }

    // The characters cannot be bound again because a character's files are missing or damaged:
    // one box says which file; after No the steps that need the characters are left out
    // without a box each, and the game, whose characters cannot speak, goes back to the menu
    // as after any speech failure, with a box that names the missing file again (not the
    // speech-failure box's guess at the sound card).
    // Which character's file is missing matters: the ones before it in the load are loaded
    // on the screen's control by then.
    void charactersThatCannotBeLoadedGiveOneBox_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("Merlin, the first loaded") << "Merlin.acs";
        QTest::newRow("Genie, the second") << "Genie.acs";
        QTest::newRow("Peedy, the last") << "Peedy.acs";
    }
    void charactersThatCannotBeLoadedGiveOneBox()
    {
        QFETCH(QString, file);
        players({"Ann"});
        list("cat\r\n");
        Common::objAgent = nullptr; // the screen before released it
        env->agents.setMissingFiles({file});
        env->dialogs.answerMsgBox(vbNo);
        QPointer<GameScreen> f = &play();
        QTest::qWait(20);
        const QString missing =
            Common::CharacterFilesMissingText("The character file could not be found: " + file);
        QCOMPARE(env->dialogs.prompts(),
                 (QStringList{Dialogs::standardErrorText(AgentError::CharacterNotFound, missing),
                              missing}));
        QCOMPARE(env->dialogs.shown().last().style, int(vbOKOnly | vbExclamation));
        QVERIFY(!env->programEnded());
        QVERIFY(!f || f->isUnloaded());
        QVERIFY(MainMenu::isLoaded());
    }

    void aGameToTheEndWithFireworks()
    {
        players({"Zoë \\pau=600\\"});
        list("cat\r\ndog\r\n");
        // Item draws, then for each right answer the congratulation set and the praise.
        Random::script({0.0, 0.1, 0.2, /*item*/ 0.9, 0.1, 0.3, /*end variant 1*/ 0.0});
        GameScreen &f = play();
        QCOMPARE(f.turns().currentLine(), QStringLiteral("cat"));
        QVERIFY(env->agents.callLines().contains("Merlin:Speak:zoë \\\\pau=600\\\\, say cat"));
        int mark = int(env->agents.callLines().size());
        answer(f, "cat");
        QCOMPARE(callsFrom(mark),
                 (QStringList{"Merlin:Play:Congratulate_2", "Genie:Play:Congratulate",
                              "Peedy:Play:Congratulate",
                              "Merlin:Speak:\\EMP\\You got that one right  zoë \\\\pau=600\\\\.",
                              "Genie:Play:Read", "Genie:Speak:zoë \\\\pau=600\\\\, say dog"}));
        QCOMPARE(f.txtScore->toPlainText(),
                 QStringLiteral("Zoë \\pau=600\\    1 out of 1  100%\n"));
        QCOMPARE(f.lastPraise(), 4);
        mark = int(env->agents.callLines().size());
        // The clip is not opened while the game is played: only the fireworks open it.
        QVERIFY(env->media.callLines().filter("FileName:").isEmpty());
        env->media.clearCalls();
        answer(f, "dog");
        const QStringList end = callsFrom(mark);
        QCOMPARE(f.endVariant(), 1);
        QVERIFY(end.contains("Genie:Speak:That's it. You finished the list. Well Done!"));
        QVERIFY(end.contains("Merlin:Speak:zoë \\\\pau=600\\\\, you scored 2 out of 2. "));
        QVERIFY(end.contains("Peedy:Speak:A perfect score here so you get the fireworks! I sure do "
                             "like those fireworks. I'll just move out of the way."));
        // Out of the way, but not above the screen's top (the stand line less 130 is -101).
        QVERIFY(end.contains("Peedy:MoveTo:170,0"));
        QVERIFY(end.contains("Peedy:Speak:That was spectacular!"));
        QVERIFY(end.contains("Genie:Speak:Sure was. If you want to play this list again just click "
                             "Play Again, or you can play a new game."));
        // The clip was opened, shown and played, and hidden once it had ended.
        QCOMPARE(env->media.callLines().mid(0, 3),
                 (QStringList{"FileName:fireworks.mpg", "Show", "Play"}));
        QVERIFY(env->media.callLines().contains("Hide"));
        QVERIFY(f.MediaPlayer1->isHidden());
        QVERIFY(f.cmdAgain->isEnabled() && f.cmdNew->isEnabled());
        QVERIFY(!f.cmdGo->isEnabled());
        QVERIFY(f.txtScore->isVisible() && f.Shape1->isVisible() && f.cmdExit->isVisible());
        QVERIFY(!f.txtAnswer->isVisible());
    }

    // After the fireworks of a game of several players the buttons come back as the game had
    // them: no Hint, which such a game never shows.
    void severalPlayersHaveNoHintAfterTheFireworks()
    {
        players({"Ann", "Bob"});
        list("cat\r\ncat\r\n");
        GameScreen &f = play();
        QVERIFY(f.cmdHint->isHidden());
        answer(f, "cat");
        answer(f, "cat");
        QVERIFY(env->media.callLines().contains("Play")); // the fireworks played
        QVERIFY(f.cmdAgain->isVisible() && f.cmdPass->isVisible() && f.cmdReplay->isVisible());
        QVERIFY(f.cmdHint->isHidden());
    }

    void noPerfectScoreNoFireworks()
    {
        players({"Ann", "Bob"});
        list("cat\r\ndog\r\n");
        Random::script({0.0, 0.9, /*end variant 6*/ 0.9});
        GameScreen &f = play();
        answer(f, "wrong");
        env->media.clearCalls();
        answer(f, "wrong too");
        QCOMPARE(f.endVariant(), 6);
        const QStringList calls = env->agents.callLines();
        QVERIFY(calls.contains("Genie:Speak:You are champions! The list is finished."));
        QVERIFY(calls.contains("Merlin:Speak:ann, you scored 0 out of 1. "));
        QVERIFY(calls.contains("Genie:Speak:If you want to play this list again just click Play "
                               "Again, or you can play a new game."));
        QVERIFY(env->media.callLines().isEmpty());
        QVERIFY(f.cmdAgain->isEnabled());
    }

    void aMissingClipIsSkipped()
    {
        QFile::remove(file("fireworks.mpg"));
        players({"Ann"});
        list("cat\r\n");
        Random::script({0.0, 0.0, 0.0, /*end*/ 0.5});
        GameScreen &f = play();
        answer(f, "cat");
        QVERIFY(env->agents.callLines().contains("Peedy:Speak:" + GameScores::fireworksClosing(4)));
        QVERIFY(!env->media.callLines().contains("Play"));
        QVERIFY(env->dialogs.shown().isEmpty());
        QVERIFY(f.cmdAgain->isEnabled());
    }

    void playAgainKeepsHints()
    {
        players({"Ann"});
        list("cat\r\n");
        Random::script({0.0, 0.5, /*end*/ 0.5});
        GameScreen &f = play();
        Common::strPlayers[0][3] = QStringLiteral("2");
        answer(f, "nope");
        QVERIFY(f.cmdAgain->isEnabled());
        env->agents.clearCalls();
        Random::script({0.0});
        f.cmdAgain->click();
        settle();
        QCOMPARE(Common::strPlayers[0][1], QStringLiteral("0"));
        QCOMPARE(Common::strPlayers[0][2], QStringLiteral("1")); // the new game's first question
        QCOMPARE(Common::strPlayers[0][3], QStringLiteral("2"));
        QCOMPARE(EchoRound::resets, 3); // the first activation, Play Again and its activation
        const QStringList calls = env->agents.callLines();
        QCOMPARE(calls.first(), QStringLiteral("Merlin:Show:"));
        QVERIFY(calls.contains("Merlin:Speak:Here we go. Get ready to play Week One."));
        QVERIFY(calls.contains("Merlin:Speak:ann, say cat"));
        QVERIFY(!f.cmdAgain->isEnabled() && !f.cmdNew->isEnabled());
    }

    void menuLeavesTheGame()
    {
        players({"Ann"});
        list("cat\r\n");
        QPointer<GameScreen> f = &play();
        f->cmdNew->setEnabled(true);
        f->cmdNew->click();
        QVERIFY(f->isUnloaded());
        QVERIFY(MainMenu::isLoaded());
    }

    // A child presses Enter to answer, then Enter again and again while the characters judge
    // the answer and ask the next question (GO disabled), as a child does to go on: with the
    // game's own rounds, right and wrong, one and two players, in the middle and at the end of
    // a list. Those Enters press nothing: the focus never falls to another button when GO
    // disables itself or the answer list hides, so Exit Game, Help and Menu are never pressed
    // and the game goes on. The same during the entrance, when the focus is on Help, with
    // Space as well.
    void enterWhileGoIsDisabledPressesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("playerCount");
        QTest::addColumn<bool>("last"); // the list's last question
        for (const char *kind : {"Quiz", "Spelling", "Math"})
            for (const bool right : {false, true})
                for (const int count : {1, 2})
                    for (const bool last : {false, true})
                        QTest::addRow("%s, %s, %d player%s%s", kind, right ? "right" : "wrong",
                                      count, count == 1 ? "" : "s", last ? ", last question" : "")
                            << QString::fromLatin1(kind) << right << count << last;
    }
    void enterWhileGoIsDisabledPressesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(bool, right);
        QFETCH(int, playerCount);
        QFETCH(bool, last);
        GameRound::setFactory({}); // the game's own rounds
        Common::strGameKind = kind;
        players(playerCount == 1 ? QStringList{"Ann"} : QStringList{"Ann", "Bob"});
        // Two questions a player; every line has the same answer.
        QByteArray lines;
        for (int i = 0; i < 2 * playerCount; ++i) {
            if (kind == QLatin1String("Quiz"))
                lines += "Which is blue?_Grass_The sky_Snow_Coal_2_\r\n";
            else if (kind == QLatin1String("Spelling"))
                lines += "cat__The cat sat.\r\n";
            else
                lines += "2+2_4@two plus two\r\n";
        }
        QDir(dir->path()).mkpath(QStringLiteral("List"));
        Common::strListPath = file(QStringLiteral("List/Ours"));
        Common::strListName = QStringLiteral("Ours");
        writeFile(Common::strListPath, lines);

        // The child: Enter at every step of the characters' work while GO is disabled.
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        QPointer<GameScreen> screen;
        QStringList fellTo; // the buttons the focus fell to while GO was disabled
        int enters = 0;
        bool answering = false;
        QTimer child;
        connect(&child, &QTimer::timeout, this, [&] {
            if (screen && !screen->isUnloaded() && screen->isVisible() &&
                !screen->cmdGo->isEnabled()) {
                // From the event loop, as a key comes: what it starts does not hold this timer.
                QMetaObject::invokeMethod(
                    this,
                    [&] {
                        if (!screen || screen->cmdGo->isEnabled() || !Stage::exists())
                            return;
                        // The activation gives Help the focus; after that no button has it.
                        auto *focused =
                            qobject_cast<QAbstractButton *>(QApplication::focusWidget());
                        if (answering && focused && focused != screen->cmdGo &&
                            !fellTo.contains(focused->text()))
                            fellTo << focused->text();
                        QTest::keyClick(Stage::instance().windowHandle(), Qt::Key_Return);
                        // Space too while the characters come in: Help has the focus, the
                        // program's choice, not the child's.
                        if (!answering)
                            QTest::keyClick(Stage::instance().windowHandle(), Qt::Key_Space);
                        ++enters;
                    },
                    Qt::QueuedConnection);
            }
            const QList<RequestPtr> open = env->agents.openRequests();
            if (!open.isEmpty())
                env->agents.finish(open.first());
        });
        child.start(1);
        screen = &GameScreen::instance();
        QSignalSpy go(screen->cmdGo, &QAbstractButton::clicked);
        QList<QSignalSpy *> others;
        for (GraphicalButton *b :
             {screen->cmdExit, screen->cmdHelp, screen->cmdNew, screen->cmdAgain, screen->cmdPass,
              screen->cmdReplay, screen->cmdHint})
            others << new QSignalSpy(b, &QAbstractButton::clicked);
        auto cleanupSpies = qScopeGuard([&] { qDeleteAll(others); });
        screen->Show();
        QVERIFY(enters > 0); // during the entrance
        QVERIFY(QApplication::focusWidget());

        // Answers as a child does: a click on a row, or typing; then Enter.
        answering = true;
        auto answer = [&](bool rightAnswer) {
            QTRY_VERIFY(screen->cmdGo->isEnabled());
            if (kind == QLatin1String("Quiz")) {
                screen->lvwAnswer->show();
                QListWidget *list = screen->lvwAnswer;
                const QRect row = list->visualItemRect(list->item(rightAnswer ? 1 : 0));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(list));
            } else {
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(screen->txtAnswer));
                screen->txtAnswer->setText(rightAnswer ? (kind == QLatin1String("Math")
                                                              ? QStringLiteral("4")
                                                              : QStringLiteral("cat"))
                                                       : QStringLiteral("5"));
            }
            const int before = int(go.count());
            QTest::keyClick(Stage::instance().windowHandle(), Qt::Key_Return);
            QCOMPARE(int(go.count()), before + 1);
        };
        if (last)
            for (int i = 1; i < 2 * playerCount; ++i)
                answer(true);
        const int entersBefore = enters;
        answer(right);
        // A one-player miss in spelling or arithmetic opens the question again at once.
        if (kind == QLatin1String("Quiz") || right || playerCount > 1)
            QVERIFY(enters > entersBefore);
        child.stop();
        env->agents.setMode(FakeAgentEngine::Mode::AutoComplete);
        env->agents.finishAll();
        settle();

        QCOMPARE(fellTo, QStringList());
        for (QSignalSpy *spy : others)
            QCOMPARE(spy->count(), 0);
        QVERIFY(!env->programEnded());
        QVERIFY(screen && !screen->isUnloaded());
        QVERIFY(HelpWindow::current() == nullptr || HelpWindow::current()->isHidden());
        // The game goes on: the next question (or the same one, tried again) is open, or the
        // list is finished and Play Again is offered.
        QVERIFY(screen->cmdGo->isEnabled() || screen->cmdAgain->isEnabled());
        auto *focused = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
        QVERIFY(!focused || focused == screen->cmdGo);
    }

    void exitGame_data()
    {
        QTest::addColumn<bool>("charactersGone");
        QTest::newRow("characters there") << false;
        QTest::newRow("characters gone") << true;
    }
    void exitGame()
    {
        QFETCH(bool, charactersGone);
        players({"Ann"});
        list("cat\r\n");
        GameScreen &f = play();
        env->agents.clearCalls();
        if (charactersGone)
            Common::objCharacters = {};
        f.cmdExit->click();
        settle();
        QVERIFY(env->programEnded());
        const QStringList expected =
            charactersGone
                ? QStringList{}
                : QStringList{"Genie:Show:",      "Peedy:Show:",
                              "Merlin:StopAll:",  "Genie:StopAll:",
                              "Peedy:StopAll:",   "Merlin:Speak:Sorry you have to go. Bye now.",
                              "Merlin:Play:Wave", "Genie:Play:Wave",
                              "Peedy:Play:Wave",  "Peedy:Speak:See you next time."};
        QCOMPARE(env->agents.callLines(), expected);
        QVERIFY(env->dialogs.shown().isEmpty());
    }

    void commands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("goEnabled");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("gos");
        QTest::newRow("a letter") << "e" << true << "cae" << 0;
        QTest::newRow("a capital letter") << "T" << true << "cat" << 0;
        QTest::newRow("Go") << "Go" << true << "ca" << 1;
        QTest::newRow("go while GO is disabled") << "go" << false << "ca" << 0;
        QTest::newRow("two letters") << "ab" << true << "ca" << 0;
        QTest::newRow("not a letter") << "1" << true << "ca" << 0;
    }
    void commands()
    {
        QFETCH(QString, command);
        QFETCH(bool, goEnabled);
        QFETCH(QString, typed);
        QFETCH(int, gos);
        players({"Ann"});
        list("cat\r\n");
        GameScreen &f = play();
        f.txtAnswer->setText("ca");
        f.cmdGo->setEnabled(goEnabled);
        static_cast<FakeAgent *>(Common::objAgent.data())->emitCommand("Merlin", command);
        settle();
        QCOMPARE(EchoRound::gos, gos);
        if (!gos)
            QCOMPARE(f.txtAnswer->text(), typed);
    }

    void theTypedAnswerEchoes()
    {
        players({"Ann"});
        list("cat\r\n");
        GameScreen &f = play();
        f.txtAnswer->setText("c<i>a</i>");
        QCOMPARE(f.txtScore->toPlainText(), QStringLiteral("c<i>a</i>"));
        QTextCursor c(f.txtScore->document());
        c.movePosition(QTextCursor::End);
        QCOMPARE(c.charFormat().fontPointSize(), 40.0);
        QCOMPARE(c.charFormat().foreground().color(), QColor(Qt::white));
        f.txtAnswer->clear(); // deleting it all leaves the last echo
        QCOMPARE(f.txtScore->toPlainText(), QStringLiteral("c<i>a</i>"));
    }

    void helpOpensItsTopic()
    {
        players({"Ann"});
        list("cat\r\n");
        GameScreen &f = play();
        f.cmdHelp->click();
        QVERIFY(HelpWindow::current());
        QCOMPARE(HelpWindow::current()->currentTopic(), QStringLiteral("Playing the Game.htm"));
        f.Unload();
        QVERIFY(!HelpWindow::current() || HelpWindow::current()->isHidden());
    }
};

QTEST_MAIN(TestGameScreen)
#include "tst_GameScreen.moc"
