// The two players screens on the fake character engine, in a temporary program folder: the
// number chosen, the rows shown, the name check, the players table, where Next, Back and
// Main Menu lead for every game kind, and the layout from the smallest to a large screen.

#include "support/TestEnv.h"

#include "core/Common.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"
#include "platform/help/HtmlHelp.h"
#include "platform/registry/Registry.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Stage.h"
#include "play/GameRound.h"
#include "play/GameScreen.h"
#include "play/ListChooser.h"
#include "play/PlayableKinds.h"
#include "play/PlayerCountScreen.h"
#include "play/PlayerNamesScreen.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// A round that reads two lines from nowhere and asks nothing.
class SilentRound : public GameRound
{
public:
    using GameRound::GameRound;
    // Only screen routing is tested, so the reward column is an arbitrary fixed one and the
    // question hooks do nothing.
    const RewardColumn &column() const override { return RewardColumn::of(RoundKind::Spelling); }
    // Two lines are handed back without opening any file.
    QStringList readList(const QString &) override { return {"a", "b"}; }
    void startFirstQuestion() override {}
    void go() override {}
};

} // namespace

// Each test gets a fresh TestEnv and temporary program folder, built in init and torn down in
// cleanup. This keeps screens, the globals in Common, the round factory and the help folder from
// carrying over between tests.
class TestPlayers : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // This member holds the temporary program folder. It is reset last in cleanup, after every
    // path that points into it has been cleared.
    std::unique_ptr<QTemporaryDir> dir;

    // The player count is set before Show so the names screen shows that many rows. The method
    // returns the single shared instance.
    PlayerNamesScreen &namesFor(int players)
    {
        Common::intNumPlayers = static_cast<qint16>(players);
        PlayerNamesScreen &names = PlayerNamesScreen::instance();
        names.Show();
        return names;
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnv>();
        Common::reset();
        dir = std::make_unique<QTemporaryDir>();
        AppPaths::setProgramFolder(dir->path());
        // The button bitmap is copied in from the assets folder named by QUORBEL_ASSETS.
        QFile::copy(qEnvironmentVariable("QUORBEL_ASSETS") + "/bBut.bmp",
                    dir->filePath("bBut.bmp"));
        // Data folders with a list each, and the first visits already made, so the chooser
        // opens quietly.
        for (const char *sub : {"Lists", "QList", "MathList", "Lessons"}) {
            // Each data folder gets one empty file named "one".
            QDir(dir->path()).mkdir(sub);
            QFile f(dir->filePath(QString::fromLatin1(sub) + "/one"));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Pointing the data path at the temporary folder lets the chooser find these lists.
        Common::strDataPath = dir->path();
        // Each value is written as the two-byte string "Y" with its terminator. The call results
        // are compared so that a failed key or write stops the test right here.
        HKEY h = 0;
        QCOMPARE(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Tavrick\\Brackenloom", 0, nullptr,
                                 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
                 ERROR_SUCCESS);
        for (const char *v : {"SpellingDemoPlayed", "QuizDemoPlayed"})
            QCOMPARE(RegSetValueExA(h, v, 0, REG_SZ, reinterpret_cast<const BYTE *>("Y"), 2),
                     ERROR_SUCCESS);
        RegCloseKey(h);
        // The help folder holds the one topic the Help buttons open, with just enough HTML for the
        // help window to show.
        QDir(dir->path()).mkdir("help");
        QFile help(dir->filePath("help/Playing the Game.htm"));
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.write("<html><body>Playing</body></html>");
        help.close();
        HelpFiles::setFolder(dir->filePath("help"));
    }

    void cleanup()
    {
        // Help windows close before the environment goes. The one-millisecond wait lets pending
        // events run before registry handles are closed.
        HtmlHelpCloseAll();
        env.reset();
        QTest::qWait(1);
        Registry::closeAllHandles();
        // The round factory, Common, the help folder and the program folder go back to their
        // defaults, so the next test starts from nothing. The folder itself is deleted last.
        GameRound::setFactory({});
        Common::reset();
        HelpFiles::setFolder({});
        AppPaths::setProgramFolder({});
        dir.reset();
    }

    void everyOpeningSelectsOneAndNextTakesTheNumber_data()
    {
        QTest::addColumn<int>("choice");
        for (int n = 1; n <= 5; ++n)
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void everyOpeningSelectsOneAndNextTakesTheNumber()
    {
        QFETCH(int, choice);
        PlayerCountScreen &first = PlayerCountScreen::instance();
        first.Show();
        // Five is chosen and then Back is clicked, so the next Show has to start again from one
        // player.
        first.opt[4]->click();
        first.cmdBack->click(); // back to the menu: the choice is forgotten
        QVERIFY(MainMenu::isLoaded());
        QVERIFY(!PlayerCountScreen::isLoaded());

        PlayerCountScreen &again = PlayerCountScreen::instance();
        again.Show();
        QVERIFY(again.opt[0]->isChecked());
        QCOMPARE(again.Caption(), QStringLiteral("Number of Players"));
        QCOMPARE(again.Label1->text(), QStringLiteral("How many players?"));
        // Option n sits at index n-1. For example, choice 3 clicks opt[2], and Next must store
        // exactly 3.
        again.opt[choice - 1]->click();
        again.cmdNext->click();
        QCOMPARE(Common::intNumPlayers, choice);
        QVERIFY(!PlayerCountScreen::isLoaded());
        QVERIFY(PlayerNamesScreen::isLoaded());
    }

    void rowsFollowTheNumberOfPlayers_data()
    {
        QTest::addColumn<int>("players");
        QTest::addColumn<QStringList>("captions");
        // One player gets the single "Enter your name" row, while two or more get ordinal
        // captions.
        QTest::newRow("one") << 1 << QStringList{"Enter your name"};
        QTest::newRow("two") << 2 << QStringList{"First player's name", "Second player's name"};
        QTest::newRow("five") << 5
                              << QStringList{"First player's name", "Second player's name",
                                             "Third player's name", "Fourth player's name",
                                             "Fifth player's name"};
    }
    void rowsFollowTheNumberOfPlayers()
    {
        QFETCH(int, players);
        QFETCH(QStringList, captions);
        PlayerNamesScreen &names = namesFor(players);
        QCOMPARE(names.Caption(), QStringLiteral("Players"));
        QStringList shown;
        // All five rows exist, but only the first `players` are visible, and focus starts in the
        // first name box.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(names.lblPlayer[i]->isVisible(), i < players);
            QCOMPARE(names.txtPlayer[i]->isVisible(), i < players);
            if (i < players)
                shown << names.lblPlayer[i]->text();
        }
        QCOMPARE(shown, captions);
        QCOMPARE(QApplication::focusWidget(), names.txtPlayer[0]);
    }

    void nameCheck_data()
    {
        QTest::addColumn<int>("players");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message"); // empty: the table is built
        // The message puts the player count into "less than N players", even when there is one
        // player.
        const QString three = QStringLiteral(
            "You haven't entered names for all of the players. If you have less than 3 players, "
            "click Back and change the number of players. Otherwise enter a name for each "
            "player.");
        QTest::newRow("three players, two names") << 3 << QStringList{"Ann", "Bob", ""} << three;
        QTest::newRow("first missing") << 3 << QStringList{"", "Bob", "Cy"} << three;
        QTest::newRow("one player, no name")
            << 1 << QStringList{""}
            << QStringLiteral("You haven't entered names for all of the players. If you have less "
                              "than 1 players, click Back and change the number of players. "
                              "Otherwise enter a name for each player.");
        // Only empty boxes fail. Spaces alone count as a name and are stored untrimmed, as are
        // long names and markup.
        QTest::newRow("blanks are a name") << 2 << QStringList{"  ", "Bob "} << QString();
        QTest::newRow("a long name")
            << 1 << QStringList{QString(500, QLatin1Char('x'))} << QString();
        QTest::newRow("markup stays text")
            << 2 << QStringList{"<b>Ann</b>", "\\Emp\\Bob"} << QString();
    }
    void nameCheck()
    {
        QFETCH(int, players);
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        Common::strGameKind = QStringLiteral("Spelling");
        // A stale one-row table is set first, so a refused check can be seen to leave it alone and
        // an accepted one to replace it.
        Common::strPlayers = {{"old", "9", "9", "9"}};
        PlayerNamesScreen &names = namesFor(players);
        for (int i = 0; i < players; ++i)
            names.txtPlayer[i]->setText(typed[i]);
        names.cmdNext->click();
        if (!message.isEmpty()) {
            QCOMPARE(env->dialogs.prompts(), QStringList{message});
            // The name check uses an OK-only message box.
            QCOMPARE(env->dialogs.shown().first().style, int(vbOKOnly));
            QVERIFY(PlayerNamesScreen::isLoaded());
            QVERIFY(!ListChooser::isLoaded());
            QCOMPARE(Common::strPlayers.size(), 1); // nothing was built
            return;
        }
        QVERIFY(env->dialogs.prompts().isEmpty());
        QCOMPARE(Common::strPlayers.size(), players);
        for (int i = 0; i < players; ++i) {
            // Each player row is the typed name followed by three "0" values.
            const std::array<QString, 4> row = {typed[i], "0", "0", "0"};
            QCOMPARE(Common::strPlayers[i], row);
        }
    }

    void nextRoutesByGameKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("chooser");
        // Plain kinds open the list chooser. Each lesson kind drops its "Lesson" suffix and goes
        // straight to the game, keeping the list path and name already set.
        QTest::newRow("Spelling") << "Spelling"
                                  << "Spelling" << true;
        QTest::newRow("Quiz") << "Quiz"
                              << "Quiz" << true;
        QTest::newRow("Math") << "Math"
                              << "Math" << true;
        QTest::newRow("SpellingLesson") << "SpellingLesson"
                                        << "Spelling" << false;
        QTest::newRow("QuizLesson") << "QuizLesson"
                                    << "Quiz" << false;
        QTest::newRow("MathLesson") << "MathLesson"
                                    << "Math" << false;
    }
    void nextRoutesByGameKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, after);
        QFETCH(bool, chooser);
        Common::strGameKind = kind;
        Common::strListPath = QStringLiteral("C:\\data\\Lists\\week one");
        Common::strListName = QStringLiteral("week one");
        // Only the road is looked at here: the game screen opens with a round that asks
        // nothing.
        bool gameOpened = false;
        // The factory replaces the real round, and gameOpened records whether the game screen
        // asked for one.
        GameRound::setFactory([&](const QString &, GameScreen &s) -> std::unique_ptr<GameRound> {
            gameOpened = true;
            return std::make_unique<SilentRound>(s);
        });
        PlayerNamesScreen &names = namesFor(2);
        names.txtPlayer[0]->setText("Ann");
        names.txtPlayer[1]->setText("Bob");
        names.cmdNext->click();
        // The game opens exactly when the chooser does not.
        QCOMPARE(gameOpened, !chooser);
        QCOMPARE(Common::strGameKind, after);
        QCOMPARE(ListChooser::isLoaded(), chooser);
        QVERIFY(!PlayerNamesScreen::isLoaded());
        if (!chooser) { // the lesson chose the list
            QCOMPARE(Common::strListPath, QStringLiteral("C:\\data\\Lists\\week one"));
            QCOMPARE(Common::strListName, QStringLiteral("week one"));
        }
        QVERIFY(env->dialogs.prompts().isEmpty());
    }

    void backAndMenuLeadBackWithEmptyNames()
    {
        PlayerNamesScreen &names = namesFor(2);
        names.txtPlayer[0]->setText("Ann");
        // Back returns to the count screen. Choosing two players again and going Next shows empty
        // name boxes, so typed names are not kept.
        names.cmdBack->click();
        QVERIFY(PlayerCountScreen::isLoaded());
        QVERIFY(!PlayerNamesScreen::isLoaded());
        PlayerCountScreen::instance().opt[1]->click();
        PlayerCountScreen::instance().cmdNext->click();
        QVERIFY(PlayerNamesScreen::instance().txtPlayer[0]->text().isEmpty());
        PlayerNamesScreen::instance().cmdMenu->click();
        QVERIFY(MainMenu::isLoaded());
        QVERIFY(!PlayerNamesScreen::isLoaded());
    }

    void enterIsNext()
    {
        PlayerCountScreen &count = PlayerCountScreen::instance();
        count.Show();
        count.opt[2]->click();
        // Return on a focused option acts as Next: three players are stored and the names screen
        // is shown.
        QTest::keyClick(count.opt[2], Qt::Key_Return);
        QCOMPARE(Common::intNumPlayers, 3);
        PlayerNamesScreen &names = PlayerNamesScreen::instance();
        QVERIFY(names.isVisible());
        // Return in a name box also acts as Next. With all three boxes empty, the name check shows
        // its one message.
        QTest::keyClick(names.txtPlayer[0], Qt::Key_Return);
        QCOMPARE(env->dialogs.prompts().size(), 1); // the name check ran
    }

    void helpOpensItsTopicAndLeavingClosesIt()
    {
        PlayerCountScreen &count = PlayerCountScreen::instance();
        count.Show();
        count.cmdHelp->click();
        QVERIFY(HelpWindow::current());
        // Help opens the topic from the folder set in init, and moving on with Next or Back closes
        // it.
        QCOMPARE(HelpWindow::current()->currentTopic(), QStringLiteral("Playing the Game.htm"));
        count.cmdNext->click();
        QVERIFY(!HelpWindow::current());
        PlayerNamesScreen::instance().cmdHelp->click();
        QVERIFY(HelpWindow::current());
        PlayerNamesScreen::instance().cmdBack->click();
        QVERIFY(!HelpWindow::current());
    }

    void menuPlayButtonsWaitForAPlayableKind_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("kind");
        QTest::newRow("Play Spelling") << 0 << "Spelling";
        QTest::newRow("Play a Quiz") << 1 << "Quiz";
        QTest::newRow("Play Math") << 2 << "Math";
        QTest::newRow("Play Lesson") << 3 << "Lesson";
    }
    void menuPlayButtonsWaitForAPlayableKind()
    {
        // A kind that cannot be played to its end yet leaves the button only clicking.
        QFETCH(int, button);
        QFETCH(QString, kind);
        Common::boolMenuReady = true;
        MainMenu &menu = MainMenu::instance();
        menu.Show();
        // The table index picks the button: 0 for spelling, 1 for quiz, 2 for math and 3 for
        // lesson.
        QAbstractButton *buttons[] = {menu.cmdPlay, menu.Command3, menu.cmdMath, menu.cmdLesson};
        buttons[button]->click();
        // The expectations follow PlayableKinds. A playable kind closes the menu, opens the
        // chooser for Lesson or the count screen otherwise, and sets Common::strGameKind. An
        // unplayable kind leaves the menu open and the kind empty.
        const bool leads = PlayableKinds::kindPlayable(kind);
        QCOMPARE(MainMenu::isLoaded(), !leads);
        QCOMPARE(kind == "Lesson" ? ListChooser::isLoaded() : PlayerCountScreen::isLoaded(), leads);
        QCOMPARE(Common::strGameKind, leads ? kind : QString());
    }

    void layoutIsReadableOnEveryScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void layoutIsReadableOnEveryScreen()
    {
        QFETCH(QSize, screen);
        PlayerNamesScreen &names = namesFor(5);
        names.resize(screen); // as the stage does on a screen of that size
        QList<QWidget *> controls;
        for (int i = 0; i < 5; ++i)
            controls << names.lblPlayer[i] << names.txtPlayer[i];
        controls << names.cmdNext << names.cmdBack << names.cmdMenu << names.cmdHelp;
        for (QWidget *w : controls) {
            // Each control must lie wholly inside the screen, and each label caption must fit on
            // one line.
            QVERIFY2(names.rect().contains(w->geometry()), qPrintable(w->objectName()));
            if (auto *l = qobject_cast<QLabel *>(w)) // captions fit on one line
                QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(),
                         qPrintable(l->text()));
            // Button text must fit with room to spare, measured without the '&' that Qt uses to
            // mark a shortcut key.
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                QVERIFY(b->fontMetrics().horizontalAdvance(b->text().remove('&')) < b->width());
            // Text grows with the screen: never smaller than designed.
            QVERIFY(w->font().pointSizeF() >= 14.25 - 0.01);
            // No two controls may overlap, and each pair is checked from both sides.
            for (QWidget *other : controls)
                if (other != w)
                    QVERIFY(!w->geometry().intersects(other->geometry()));
        }

        // The count screen is then checked at the same screen size, with all five options in the
        // list.
        Common::intNumPlayers = 5;
        PlayerCountScreen &count = PlayerCountScreen::instance();
        count.Show();
        count.resize(screen);
        QList<QWidget *> all{count.Label1, count.cmdNext, count.cmdBack, count.cmdHelp};
        for (QRadioButton *o : count.opt)
            all << o;
        for (QWidget *w : all) {
            QVERIFY(count.rect().contains(w->geometry()));
            for (QWidget *other : all)
                if (other != w)
                    QVERIFY(!w->geometry().intersects(other->geometry()));
        }
        // The question caption must also fit its label on one line.
        QVERIFY(count.Label1->fontMetrics().horizontalAdvance(count.Label1->text()) <=
                count.Label1->width());
    }
};

// QTEST_MAIN creates a full QApplication, which these widget tests need.
QTEST_MAIN(TestPlayers)
#include "tst_players.moc"
