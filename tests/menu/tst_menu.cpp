// The main menu on the fake character engine, in a temporary program folder: the start work
// of the first activation, the introduction pick recorded in Lintro, the timer, the password
// step, the guided-demo step, the buttons, the branding and the layout.

#include "support/TestEnv.h"

#include "core/AboutBox.h"
#include "core/Common.h"
#include "core/SettingsFile.h"
#include "core/SettingsScreen.h"
#include "core/SystemInfoWindow.h"
#include "lists/ListKinds.h"
#include "lists/MaintenanceHub.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Random.h"
#include "platform/ui/Stage.h"
#include "support/TestFiles.h"
#include "support/Unprivileged.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// The refusal text the password step shows; each expected MsgBox line in the password tests is
// built from it so the prompt is compared word for word.
const QString kIncorrect = QStringLiteral("Incorrect password");

// Gives the file's whole contents, or the marker "<missing>" when it cannot be opened, so an
// absent Lintro and a present one compare through the same QByteArray column of the data tables.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<missing>");
    return f.readAll();
}

// Replaces a file's contents outright: Truncate makes a short record such as "0" overwrite a
// longer earlier one instead of leaving its trailing bytes behind.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Fires the menu's introduction timer now, as its 4 s would.
void tick(MainMenu &menu)
{
    // invokeMethod emits the timer's timeout signal by name, and DirectConnection runs the menu's
    // slot inside this call, so the whole introduction has run, or been stopped, by the time tick
    // returns, without the real 4000 ms wait.
    QVERIFY(QMetaObject::invokeMethod(menu.Timer1, "timeout", Qt::DirectConnection));
}

} // namespace

// Each slot gets a fresh fake environment, fresh Common settings and a fresh temporary program
// folder from init, and gives them all up in cleanup, so the MainMenu singleton and the globals
// start every test from scratch.
class TestMenu : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // The program folder of one test; cleanup deletes it last, after the program and help folder
    // paths have been cleared.
    std::unique_ptr<QTemporaryDir> dir;
    // A QPointer, so cleanup deletes it only if nothing has deleted it already; startedRun binds
    // the characters to it rather than to the menu's own control.
    QPointer<Agent> otherAgent; // another screen's Agent control

    QString file(const QString &name) const { return dir->filePath(name); }

    // Set is written as three lines, read by these tests as the introduction setting, the edit
    // password and the data path; a null lintro leaves Lintro absent, so the start sees no record
    // at all.
    void setUpFolder(const QByteArray &set, const QByteArray *lintro)
    {
        writeFile(file("Set"), set);
        if (lintro)
            writeFile(file("Lintro"), *lintro);
    }

    // Show on the singleton is what runs the first-activation work, the Set and Lintro reading,
    // the draw and the timer, while Common::boolMenuReady is still false.
    MainMenu &showMenu()
    {
        MainMenu &menu = MainMenu::instance();
        menu.Show();
        return menu;
    }

    // A run whose start work is done, with the characters held by another screen.
    void startedRun()
    {
        // Marking the menu ready makes Show skip the start work, so these tests need no Set or
        // Lintro file and script no draw.
        Common::boolMenuReady = true;
        Common::boolPlayIntro = false;
        // A separate Agent control stands in for another screen's; LoadCharacters then loads the
        // three characters into it, and clearing the recorded calls keeps those Load lines out of
        // each test's expected call list.
        otherAgent = Agent::create(nullptr);
        Common::objAgent = otherAgent;
        Common::LoadCharacters();
        env->agents.clearCalls();
    }

private Q_SLOTS:
    void init()
    {
        // The fake environment is made before the globals are reset and before any screen is
        // shown, so every dialog, agent call and program end in the test is recorded by it.
        env = std::make_unique<TestEnv>();
        Common::reset();
        dir = std::make_unique<QTemporaryDir>();
        AppPaths::setProgramFolder(dir->path());
        // The button face and the logo come from the folder named by QUORBEL_ASSETS; a failed copy
        // is not checked here and only shows later as a missing face or a hidden logo.
        const QString assets = qEnvironmentVariable("QUORBEL_ASSETS");
        for (const char *name : {"bBut.bmp", "cdlogo.bmp"})
            QFile::copy(assets + QLatin1Char('/') + QLatin1String(name), file(name));
        // A help folder holding Introduction.htm, the topic the Help button is expected to open.
        QDir(dir->path()).mkdir(QStringLiteral("help"));
        writeFile(file("help/Introduction.htm"), "<html><body><p>Welcome</p></body></html>");
        HelpFiles::setFolder(file("help"));
        // Clears any introduction trace callback a previous test set, so it cannot fire into a
        // finished test's captured variables.
        MainMenu::setIntroTrace({});
    }

    void cleanup()
    {
        // Screens are let go first, then help windows, then the environment; the order keeps
        // screens from being unloaded into an environment that is already gone.
        ListKinds::resetScreens();
        HtmlHelpCloseAll();
        env.reset(); // unloads every screen
        // The one-millisecond wait runs the deferred deletions the unloads posted, before the
        // other Agent is deleted and the globals are reset.
        QTest::qWait(1);
        // When the Agent was already deleted the QPointer is null, and deleting a null pointer
        // does nothing.
        delete otherAgent.data();
        Common::reset();
        HelpFiles::setFolder({});
        AppPaths::setProgramFolder({});
        dir.reset();
    }

    // An installation a pupil cannot write to: the first menu and every return to it show
    // no box, and Lintro, which cannot be rewritten, stays as it was. It runs in a child
    // process without root, and comes first: the child must not inherit painting threads
    // that earlier tests started.
    void readOnlyProgramFolderShowsNoBox()
    {
        // "1" as the recorded introduction, so the first menu picks IntroTwo, the opposite one.
        const QByteArray lintro = "1";
        setUpFolder("Intro\r\n\r\nlocal\r\n", &lintro);
        // Lets the unprivileged child reach the folder; the permissions set next then take away
        // only the owner's write right.
        Unprivileged::openUp(dir->path());
        const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QFile::setPermissions(dir->path(), readOnly);
        // The child's exit code: 90 for a wrong pick, 91 for a changed Lintro, else the number of
        // boxes shown, capped at 80 so it fits an exit code; only 0 passes.
        const int code = Unprivileged::run([&] {
            // Three draws, one for the first activation and one for each of the two returns to the
            // menu.
            Random::script({0.1, 0.9, 0.1});
            MainMenu &menu = showMenu();
            if (menu.nextIntro() != QStringLiteral("IntroTwo"))
                return 90;
            // Two unload-and-show cycles: each return picks again and would rewrite Lintro if it
            // could.
            for (int visit = 0; visit < 2; ++visit) {
                MainMenu::instance().Unload();
                QCoreApplication::processEvents();
                showMenu();
            }
            if (readFile(file("Lintro")) != "1")
                return 91;
            return int(qMin<qsizetype>(env->dialogs.shown().size(), 80));
        });
        // The write right is given back before either outcome is checked, so cleanup can remove
        // the folder on every path.
        QFile::setPermissions(dir->path(), readOnly | QFile::WriteOwner);
        // A negative code means the child could not be run as an unprivileged user.
        if (code < 0)
            QSKIP("no unprivileged user to test permissions with");
        QCOMPARE(code, 0);
    }

    // Each draw is used until the pick differs from the record, as the rows expect: high draws
    // (0.6 and up here) give IntroOne, which Lintro records as "1", low ones (0.4 and down) give
    // IntroTwo, recorded "0". For "1 recorded", 0.9 repeats IntroOne, so 0.2 is drawn, IntroTwo is
    // armed and "0" written. A missing, empty or other record takes the first draw as it comes.
    void firstActivationDoesTheStartWork_data()
    {
        QTest::addColumn<QByteArray>("set");
        QTest::addColumn<QByteArray>("lintro"); // "<missing>" for no file
        QTest::addColumn<QList<double>>("draws");
        QTest::addColumn<QString>("armed"); // empty: no introduction
        QTest::addColumn<QByteArray>("lintroAfter");

        // Introductions on, no edit password, and "local" as the data path, which the start turns
        // into the program folder.
        const QByteArray on = "Intro\r\n\r\nlocal\r\n";
        QTest::newRow("1 recorded: two")
            << on << QByteArray("1") << QList<double>{0.9, 0.2} << "IntroTwo" << QByteArray("0");
        QTest::newRow("0 recorded: one") << on << QByteArray("0") << QList<double>{0.1, 0.3, 0.7}
                                         << "IntroOne" << QByteArray("1");
        QTest::newRow("blanks around") << on << QByteArray(" 1 \r\n") << QList<double>{0.6, 0.4}
                                       << "IntroTwo" << QByteArray("0");
        QTest::newRow("missing file")
            << on << QByteArray("<missing>") << QList<double>{0.2} << "IntroTwo" << QByteArray("0");
        QTest::newRow("empty file")
            << on << QByteArray("") << QList<double>{0.7} << "IntroOne" << QByteArray("1");
        QTest::newRow("no number")
            << on << QByteArray("one") << QList<double>{0.7} << "IntroOne" << QByteArray("1");
        QTest::newRow("other number")
            << on << QByteArray("7") << QList<double>{0.2} << "IntroTwo" << QByteArray("0");
        // Only the exact word "Intro" turns introductions on: lower case or a trailing blank leave
        // them off, no draw is used and Lintro keeps its "1".
        QTest::newRow("intro in lower case")
            << QByteArray("intro\r\n\r\nlocal\r\n") << QByteArray("1") << QList<double>{} << ""
            << QByteArray("1");
        QTest::newRow("Intro with a blank")
            << QByteArray("Intro \r\n\r\nlocal\r\n") << QByteArray("1") << QList<double>{} << ""
            << QByteArray("1");
        // "No Intro" likewise arms nothing and leaves the recorded "0" untouched.
        QTest::newRow("No Intro") << QByteArray("No Intro\r\n\r\nlocal\r\n") << QByteArray("0")
                                  << QList<double>{} << "" << QByteArray("0");
    }
    void firstActivationDoesTheStartWork()
    {
        QFETCH(QByteArray, set);
        QFETCH(QByteArray, lintro);
        QFETCH(QList<double>, draws);
        QFETCH(QString, armed);
        QFETCH(QByteArray, lintroAfter);
        setUpFolder(set, lintro == "<missing>" ? nullptr : &lintro);
        Random::script(draws);

        MainMenu &menu = showMenu();

        QVERIFY(Common::boolMenuReady);
        // The introduction flag, the stop flag and the timer all follow whether an introduction
        // was armed; with none armed the stop flag is already set.
        QCOMPARE(Common::boolPlayIntro, !armed.isEmpty());
        QCOMPARE(menu.stopIntro(), armed.isEmpty());
        // "local" in Set resolves to the program folder itself.
        QCOMPARE(Common::strDataPath, dir->path());
        QCOMPARE(Common::strEditPassword, QString());
        // The menu's own Agent control holds the three characters, still hidden.
        QCOMPARE(Common::objAgent.data(), menu.Agent1());
        // The three characters are loaded in this order, each from its own .acs file, and none is
        // shown by the start.
        QCOMPARE(env->agents.callLines(),
                 (QStringList{"Merlin:Load:Merlin.acs", "Genie:Load:Genie.acs",
                              "Peedy:Load:Peedy.acs"}));
        for (int i = 0; i < 3; ++i)
            QVERIFY(!Common::character(i).Visible());

        QCOMPARE(menu.nextIntro(), armed);
        QCOMPARE(menu.timerArmed(), !armed.isEmpty());
        // An armed introduction waits the timer's 4000 ms before tick would start it.
        if (!armed.isEmpty())
            QCOMPARE(menu.Timer1->interval(), 4000);
        QCOMPARE(readFile(file("Lintro")), lintroAfter);
        // A normal start shows no box at all.
        QCOMPARE(env->dialogs.shown().size(), 0);
    }

    void introductionNeedsAllThreeCharacters_data()
    {
        QTest::addColumn<int>("answer");
        // The answer is scripted before Show because the box comes during the start work.
        QTest::newRow("No goes on") << int(vbNo);
        QTest::newRow("Yes ends the program") << int(vbYes);
    }
    // A character whose art cannot be loaded: the start's standard error box names the missing
    // file and says what to do; Yes ends the program. After No the program goes on without it,
    // the introduction is not armed (no character would stand waiting on the missing one), the
    // menu is ready, and a game's road sends the characters that did come away.
    void introductionNeedsAllThreeCharacters()
    {
        QFETCH(int, answer);
        setUpFolder("Intro\r\n\r\nlocal\r\n", nullptr);
        Random::script({0.2});
        // Only Genie's art is made missing, so Merlin and Peedy still load.
        env->agents.setMissingFiles({"Genie.acs"});
        env->dialogs.answerMsgBox(answer);
        MainMenu &menu = showMenu();
        QCOMPARE(env->dialogs.shown().size(), 1);
        const auto box = env->dialogs.shown().first();
        QCOMPARE(box.title, QStringLiteral("Error Occurred"));
        // The low four bits of a MsgBox style hold its button set, here Yes and No.
        QCOMPARE(box.style & 0xF, int(vbYesNo));
        // The whole prompt is compared with the standard error text built from the
        // character-not-found code and the missing-files message naming Genie.acs.
        QCOMPARE(box.prompt, Dialogs::standardErrorText(
                                 AgentError::CharacterNotFound,
                                 Common::CharacterFilesMissingText(QStringLiteral(
                                     "The character file could not be found: Genie.acs"))));
        QVERIFY2(box.prompt.contains("Genie.acs") &&
                     box.prompt.contains("Please reinstall Quorbel"),
                 qPrintable(box.prompt));
        // The program ends only on Yes; after that there is no menu left to check.
        QCOMPARE(env->programEnded(), answer == vbYes);
        if (answer == vbYes)
            return;
        QVERIFY(Common::boolMenuReady);
        // Merlin's slot holds a loaded character while Genie's stays empty.
        QVERIFY(Common::objCharacters[Common::kMerlin]);
        QVERIFY(!Common::objCharacters[Common::kGenie]);
        QCOMPARE(menu.nextIntro(), QString());
        QVERIFY(!menu.timerArmed());

        // With no game kind set, the math button's road sends the loaded characters away;
        // QTRY_VERIFY waits until Merlin is hidden, and he stays loaded.
        Common::character(Common::kMerlin).Show();
        Common::strGameKind.clear();
        menu.cmdMath->click();
        QTRY_VERIFY(!Common::character(Common::kMerlin).Visible());
        QVERIFY(Common::objCharacters[Common::kMerlin]); // still loaded
    }

    void missingSetLeavesTheIntroductionsOff()
    {
        // A Lintro is present but Set is not, so the start reports the missing Set and reads no
        // introduction setting.
        QByteArray lintro = "1";
        writeFile(file("Lintro"), lintro);
        // No keeps the program going past the error box.
        env->dialogs.answerMsgBox(vbNo);
        MainMenu &menu = showMenu();
        QVERIFY(!env->dialogs.shown().isEmpty());
        QCOMPARE(env->dialogs.shown().first().title, QStringLiteral("Error Occurred"));
        QVERIFY(!Common::boolPlayIntro);
        QVERIFY(!menu.timerArmed());
        QVERIFY(Common::boolMenuReady);
        QCOMPARE(Common::objAgent.data(), menu.Agent1()); // the characters are bound all the same
        // With no introduction setting nothing is picked, so the record stays "1".
        QCOMPARE(readFile(file("Lintro")), QByteArray("1"));
    }

    // A registry store that is a symbolic link is never followed (it reads as an empty store):
    // the start says so, naming it, once.
    void linkedRegistryStoreIsSaid()
    {
        // "No Intro" so the test needs no scripted draw.
        setUpFolder("No Intro\r\n\r\nlocal\r\n", nullptr);
        writeFile(file("elsewhere.ini"), "");
        // registry.ini is made a symbolic link to an empty file elsewhere in the folder.
        QVERIFY(QFile::link(file("elsewhere.ini"), file("registry.ini")));
        showMenu();
        // Exactly one prompt, the registry-store warning, and no other box.
        QCOMPARE(env->dialogs.prompts(), QStringList{RegistryStoreWarning()});
        QVERIFY(env->dialogs.prompts().first().contains(
            "registry.ini\" is a symbolic link, which this program does not follow"));
        QVERIFY(Common::boolMenuReady);
    }

    void missingNetworkFolderWarns()
    {
        // The capitalised "Local" is not turned into the program folder as "local" is; it is kept
        // as read and warned about.
        setUpFolder("No Intro\r\n\r\nLocal\r\n", nullptr);
        showMenu();
        QCOMPARE(env->dialogs.prompts(), QStringList{NetworkPathWarningText()});
        QCOMPARE(Common::strDataPath, QStringLiteral("Local")); // kept as read
        QVERIFY(Common::boolMenuReady);
    }

    // Lintro as a folder can be neither read nor written: the pick stands, nothing is said
    // (the record is the program's own), and the draw does not loop.
    void unwritableLintroDoesNotLoop()
    {
        setUpFolder("Intro\r\n\r\nlocal\r\n", nullptr);
        // Lintro as a folder can be neither read nor written.
        QDir(dir->path()).mkdir(QStringLiteral("Lintro"));
        // A single draw is scripted; 0.7 gives IntroOne, as in the table rows with no usable
        // record.
        Random::script({0.7});
        MainMenu &menu = showMenu();
        QCOMPARE(menu.nextIntro(), QStringLiteral("IntroOne"));
        QCOMPARE(env->dialogs.shown().size(), 0);
    }

    // Lintro of gigabytes (sparse) is never read whole: it records nothing, the pick stands and
    // is written over it, and nothing is said.
    void hugeLintroRecordsNothing()
    {
        setUpFolder("Intro\r\n\r\nlocal\r\n", nullptr);
        {
            QFile f(file("Lintro"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("1\r\n");
            // "1\r\n" is written and then the file is stretched to 3 GiB; if it were read, the "1"
            // would make a draw of 0.7 repeat IntroOne.
            if (!f.resize(qint64(3) * 1024 * 1024 * 1024))
                QSKIP("this file system takes no sparse file of that size");
        }
        Random::script({0.7});
        MainMenu &menu = showMenu();
        QCOMPARE(menu.nextIntro(), QStringLiteral("IntroOne"));
        // A size of 1 shows the huge file was replaced by the one-byte record "1" of IntroOne.
        QCOMPARE(QFileInfo(file("Lintro")).size(), 1);
        QCOMPARE(readFile(file("Lintro")), QByteArray("1"));
        QCOMPARE(env->dialogs.shown().size(), 0);
    }

    // Every later menu is a fresh instance that skips the start work, picks the other
    // introduction and records it, and never arms the timer again.
    void returningToTheMenu()
    {
        const QByteArray lintro = "1";
        // The middle line "pw" becomes the edit password at the first activation only.
        setUpFolder("Intro\r\npw\r\nlocal\r\n", &lintro);
        // 0.1 gives IntroTwo against the recorded "1", so "0" is written.
        Random::script({0.1});
        QPointer<MainMenu> first = &showMenu();
        QCOMPARE(readFile(file("Lintro")), QByteArray("0"));
        // If Set were read again, "No Intro" would clear the introduction flag that the end of the
        // test still expects set.
        writeFile(file("Set"), "No Intro\r\n\r\nlocal\r\n"); // not read again in this run

        // Each later menu picks the other introduction and records it, so the record alternates 1,
        // 0, 1.
        for (const QByteArray &expected : {QByteArray("1"), QByteArray("0"), QByteArray("1")}) {
            MainMenu::instance().Unload();
            // Unloading deletes the menu later, so both the loaded check and the QPointer are
            // polled until the old instance is gone.
            QTRY_VERIFY(MainMenu::loaded() == nullptr);
            QTRY_VERIFY(first.isNull());
            QVERIFY(!Common::objAgent); // let go when the first menu ended
            // The draw picks the introduction opposite to the current record: 0.9 gives IntroOne,
            // recorded "1"; 0.1 gives IntroTwo, recorded "0".
            Random::script({expected == "1" ? 0.9 : 0.1});
            MainMenu &again = showMenu();
            QVERIFY(&again != first.data() || first.isNull());
            QVERIFY(!again.timerArmed());
            QVERIFY(again.nextIntro().isEmpty());
            QVERIFY(!again.stopIntro());
            QCOMPARE(readFile(file("Lintro")), expected);
        }
        QVERIFY(Common::boolPlayIntro);
        QCOMPARE(Common::strEditPassword, QStringLiteral("pw"));
        // The characters are loaded once, by the first activation, however often the menu returns.
        QCOMPARE(env->agents.callLines().count(QStringLiteral("Merlin:Load:Merlin.acs")), 1);
    }

    void timerRunsTheArmedIntroductionOnce_data()
    {
        QTest::addColumn<QByteArray>("lintro");
        QTest::addColumn<QString>("firstWords");
        QTest::addColumn<QString>("lastCall");
        // Introduction one starts with Merlin's hello and ends with Genie's speech; introduction
        // two starts with another hello and ends with Peedy hiding.
        QTest::newRow("one") << QByteArray("0") << "Merlin:Speak:Hello. Merlin is here!"
                             << "Genie:Speak:To play a Quiz, click: You guessed it. Play a Quiz!! "
                                "and  of course, to play a math game click. Play a math game!! Go "
                                "ahead. Click a button.";
        QTest::newRow("two") << QByteArray("1") << "Merlin:Speak:Hello there. It's Merlin here."
                             << "Peedy:Hide:";
    }
    void timerRunsTheArmedIntroductionOnce()
    {
        QFETCH(QByteArray, lintro);
        QFETCH(QString, firstWords);
        QFETCH(QString, lastCall);
        setUpFolder("Intro\r\n\r\nlocal\r\n", &lintro);
        // The draw picks the introduction not recorded: 0.9 gives one against "0", 0.1 gives two
        // against "1".
        Random::script({lintro == "0" ? 0.9 : 0.1});
        MainMenu &menu = showMenu();
        env->agents.clearCalls();
        int nested = 0;
        // At the "wait first" trace line a zero-delay timer queues a second tick, which runs while
        // the introduction's wait processes events; nested shows it ran once, and firstWords being
        // called only once shows it started nothing.
        MainMenu::setIntroTrace([&](const QString &line) {
            // A second tick while the introduction runs starts nothing.
            if (line.startsWith(QLatin1String("wait first")))
                QTimer::singleShot(0, [&] {
                    ++nested;
                    tick(menu);
                });
        });
        tick(menu);
        const QStringList calls = env->agents.callLines();
        // The first words are the third recorded call of the introduction.
        QCOMPARE(calls.value(2), firstWords);
        QCOMPARE(calls.last(), lastCall);
        QCOMPARE(calls.count(firstWords), 1);
        QCOMPARE(nested, 1);
        QVERIFY(!menu.timerArmed());
        QVERIFY(menu.nextIntro().isEmpty());
        // Merlin walks on at the menu's height for the introductions.
        QCOMPARE(menu.introY(), menu.Label1->geometry().top() - 100);
        // Merlin walks to x 500 in introduction one and x 100 in introduction two, both at introY.
        QVERIFY(calls.contains(lintro == "0"
                                   ? QStringLiteral("Merlin:MoveTo:500,%1").arg(menu.introY())
                                   : QStringLiteral("Merlin:MoveTo:100,%1").arg(menu.introY())));
        // The introduction ends with the menu still loaded.
        QVERIFY(MainMenu::isLoaded());
    }

    void failedFirstSpeechLeavesTheMenuOpen()
    {
        const QByteArray lintro = "1";
        setUpFolder("Intro\r\n\r\nlocal\r\n", &lintro);
        Random::script({0.1});
        MainMenu &menu = showMenu();
        // The fake Speak action is made to fail, so the introduction's first speech fails.
        env->agents.failAction(QStringLiteral("Speak"), 1);
        tick(menu);
        // One box with the error text; the menu stays loaded and visible and the timer is no
        // longer armed.
        QCOMPARE(env->dialogs.shown().size(), 1);
        QVERIFY(env->dialogs.shown().first().prompt.startsWith(
            QStringLiteral("An error has occurred. There are two possible causes")));
        QVERIFY(MainMenu::isLoaded());
        QVERIFY(menu.isVisible());
        QVERIFY(!menu.timerArmed());
    }

    void passwordStep_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("answers"); // false: the prompt is cancelled
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("prompted");
        QTest::addColumn<bool>("refused"); // "Incorrect password" shown
        QTest::addColumn<bool>("opens");   // the hub opens
        // The same password stored as its hash, so each check runs against both the plain and the
        // hashed form.
        const QString hash = HashPassword(QStringLiteral("Owl7"));
        QTest::newRow("no password") << "" << false << "" << false << false << true;
        QTest::newRow("right") << "Owl7" << true << "Owl7" << true << false << true;
        QTest::newRow("right, hashed") << hash << true << "Owl7" << true << false << true;
        // Case counts: "owl7" against "Owl7" is refused with the box.
        QTest::newRow("wrong case") << "Owl7" << true << "owl7" << true << true << false;
        QTest::newRow("wrong case, hashed") << hash << true << "OWL7" << true << true << false;
        // Typing the stored hash itself is refused; only the word behind it opens the hub.
        QTest::newRow("the stored hash typed") << hash << true << hash << true << true << false;
        // An empty answer shows no refusal box and opens nothing, like a cancelled prompt.
        QTest::newRow("empty") << "Owl7" << true << "" << true << false << false;
        QTest::newRow("cancel") << "Owl7" << false << "" << true << false << false;
    }
    void passwordStep()
    {
        QFETCH(QString, stored);
        QFETCH(bool, answers);
        QFETCH(QString, typed);
        QFETCH(bool, prompted);
        QFETCH(bool, refused);
        QFETCH(bool, opens);
        startedRun();
        Common::strEditPassword = stored;
        MainMenu &menu = showMenu();
        // Scripted before the click; nullopt cancels the input box.
        env->dialogs.answerInput(answers ? std::optional<QString>(typed) : std::nullopt);

        QTest::mouseClick(menu.cmdCreate, Qt::LeftButton);

        QVERIFY(menu.stopIntro()); // even when refused
        QStringList boxes;
        // Every box as kind and prompt, in the order shown, so neither an extra nor a missing box
        // can pass.
        for (const auto &s : env->dialogs.shown())
            boxes << s.kind + QLatin1Char(':') + s.prompt;
        QStringList expected;
        if (prompted)
            expected << QStringLiteral("InputBox:Enter Password");
        if (refused)
            expected << QStringLiteral("MsgBox:") + kIncorrect;
        QCOMPARE(boxes, expected);
        if (prompted) {
            QVERIFY(env->dialogs.shown().first().hidden); // nobody sees it typed
            QCOMPARE(env->dialogs.shown().first().title, QStringLiteral("Quorbel"));
        }
        // The menu is unloaded exactly when the hub opens.
        QCOMPARE(MainMenu::isLoaded(), !opens);
        QCOMPARE(MaintenanceHub::isLoaded(), opens);
    }

    // A refused or cancelled password stops the running introduction, and its stop block
    // leaves the menu open: it is still the user's screen. The characters are asked nothing
    // more after the stop.
    void refusedPasswordDuringTheIntroductionKeepsTheMenu()
    {
        const QByteArray lintro = "0";
        // Introduction one is armed (0.9 against the recorded "0"), with "Owl7" as the edit
        // password.
        setUpFolder("Intro\r\nOwl7\r\nlocal\r\n", &lintro);
        Random::script({0.9});
        MainMenu &menu = showMenu();
        env->agents.clearCalls();
        // The password prompt is cancelled.
        env->dialogs.answerInput(std::nullopt);
        QStringList trace;
        bool clicked = false;
        MainMenu::setIntroTrace([&](const QString &line) {
            trace << line;
            // At the first interruptible wait the Create click is queued with a zero delay, so it
            // runs inside the introduction's own event processing after this callback has
            // returned.
            if (!clicked && line.startsWith(QLatin1String("wait interruptible"))) {
                clicked = true;
                QTimer::singleShot(0, [&] { QTest::mouseClick(menu.cmdCreate, Qt::LeftButton); });
            }
        });
        tick(menu);
        QVERIFY(trace.contains(QStringLiteral("stop block")));
        QCOMPARE(trace.last(), QStringLiteral("introduction stopped"));
        // The last thing the characters are asked is Peedy's StopAll over the Move, Speak, Play
        // and Get kinds.
        QCOMPARE(env->agents.callLines().last(),
                 QStringLiteral("Peedy:StopAll:Move,Speak,Play,Get"));
        QVERIFY(MainMenu::isLoaded());
        QVERIFY(menu.isVisible());
        // The menu is the front screen of the stage after the stop.
        QCOMPARE(Stage::instance().front(), &menu);
    }

    void clickBeforeTheTickMeansNoIntroduction()
    {
        const QByteArray lintro = "0";
        setUpFolder("Intro\r\nOwl7\r\nlocal\r\n", &lintro);
        Random::script({0.9});
        MainMenu &menu = showMenu();
        env->agents.clearCalls();
        // A wrong answer refuses the password, and that click stops the armed introduction before
        // the timer fires.
        env->dialogs.answerInput(QStringLiteral("nope"));
        QTest::mouseClick(menu.cmdCreate, Qt::LeftButton);
        tick(menu);
        // The tick then makes no character call and leaves nothing armed.
        QCOMPARE(env->agents.callLines(), QStringList());
        QVERIFY(menu.nextIntro().isEmpty());
    }

    void demoStep_data()
    {
        QTest::addColumn<int>("demo"); // 0 spelling, 1 quiz, 2 math, 3 lesson
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("goesOn"); // to the hub
        QTest::newRow("spelling, no password") << 0 << "" << false << "" << true;
        QTest::newRow("quiz, right password") << 1 << "Owl7" << true << "Owl7" << true;
        QTest::newRow("math, wrong password") << 2 << "Owl7" << true << "owl" << false;
        QTest::newRow("lesson, cancelled") << 3 << "Owl7" << false << "" << false;
    }
    void demoStep()
    {
        QFETCH(int, demo);
        QFETCH(QString, stored);
        QFETCH(bool, answers);
        QFETCH(QString, typed);
        QFETCH(bool, goesOn);
        startedRun();
        // Introductions on and Lintro "1", so the end of the test can show the demo activation
        // neither picked nor rewrote the record.
        Common::boolPlayIntro = true;
        Common::strEditPassword = stored;
        const QByteArray lintro = "1";
        writeFile(file("Lintro"), lintro);
        // Indexed by the demo column: 0 spelling, 1 quiz, 2 math, 3 lesson.
        bool *flags[] = {&Common::boolSpellDemo, &Common::boolQuizDemo, &Common::boolMathDemo,
                         &Common::boolLessonDemo};
        *flags[demo] = true;
        env->dialogs.answerInput(answers ? std::optional<QString>(typed) : std::nullopt);
        // The hub takes the next step and opens the kind's creating screen; stand-ins
        // record it.
        const QStringList kinds = {"Spell", "Quiz", "Math", "Lesson"};
        QStringList created;
        // Each kind's creating screen is replaced by a recorder, so reaching the hub shows up as
        // one entry in created.
        for (const QString &k : kinds)
            ListKinds::setCreator(k, [&created, k] { created << k; });
        // The game kind uses the longer name "Spelling" where the creator kind is "Spell".
        Common::strGameKind = QStringList{"Spelling", "Quiz", "Math", "Lesson"}.at(demo);

        MainMenu &menu = MainMenu::instance();
        menu.Show();

        // Genie walks to the Create button's left edge at y 130, gestures at its top-left corner,
        // speaks twice, plays Pleased between and then the two DoMagic animations.
        const QRect create = menu.cmdCreate->geometry();
        QStringList expected = {
            QStringLiteral("Genie:MoveTo:%1,130").arg(create.left()),
            QStringLiteral("Genie:GestureAt:%1,%2").arg(create.left()).arg(create.top()),
            QStringLiteral("Genie:Speak:From the main menu, click the Add or Edit List button."),
            QStringLiteral("Genie:Play:Pleased"),
            QStringLiteral("Genie:Speak: This will take you to the List menu. Here we go!"),
            QStringLiteral("Genie:Play:DoMagic1"),
            QStringLiteral("Genie:Play:DoMagic2")};
        // Only the first calls are compared, since a demo that reaches the hub may go on asking
        // more.
        QCOMPARE(env->agents.callLines().mid(0, expected.size()), expected);
        // The password is asked for on the demo road too.
        QCOMPARE(env->dialogs.shown().size() > 0, !stored.isEmpty());
        if (!stored.isEmpty()) {
            QCOMPARE(env->dialogs.shown().first().prompt, QStringLiteral("Enter Password"));
            QVERIFY(env->dialogs.shown().first().hidden);
        }
        // A demo that cannot reach the hub ends, and the menu is usable again. One that
        // reaches it goes on there.
        if (!goesOn) {
            // A demo that cannot reach the hub clears its own flag, asks the characters nothing
            // beyond these seven calls and leaves the request finished.
            QVERIFY(!*flags[demo]);
            QCOMPARE(env->agents.callLines(), expected);
            QVERIFY(Common::objRequest && Common::objRequest->isFinished());
        }
        QCOMPARE(MainMenu::isLoaded(), !goesOn);
        QCOMPARE(created, goesOn ? QStringList{kinds[demo]} : QStringList());
        // The activation did nothing else: no pick, no timer.
        QCOMPARE(readFile(file("Lintro")), QByteArray("1"));
        QVERIFY(!menu.timerArmed());
    }

    void buttonsOnlyClickDuringADemo()
    {
        startedRun();
        Common::strEditPassword = QStringLiteral("Owl7");
        MainMenu &menu = showMenu();
        // The quiz demo flag is set after Show, so only the clicks, not the activation, run under
        // it.
        Common::boolQuizDemo = true;
        // The buttons are cast to one type because an initializer list needs a common element
        // type.
        for (QPushButton *b :
             {static_cast<QPushButton *>(menu.cmdCreate), static_cast<QPushButton *>(menu.cmdHelp),
              static_cast<QPushButton *>(menu.Command1), static_cast<QPushButton *>(menu.cmdPlay)})
            QTest::mouseClick(b, Qt::LeftButton);
        // During the demo none of the four clicks asks for the password, stops an introduction,
        // opens help or ends the program.
        QCOMPARE(env->dialogs.shown().size(), 0);
        QVERIFY(!menu.stopIntro());
        QVERIFY(!HelpWindow::current());
        QVERIFY(!env->programEnded());
        Common::boolQuizDemo = false;
    }

    void settingsButton_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("charactersGone");
        QTest::addColumn<bool>("opens");
        // Settings follow the same password rule as Create; the last row empties the characters to
        // check the stop and hide steps with nothing loaded.
        QTest::newRow("no password") << ""
                                     << "" << false << true;
        QTest::newRow("right password") << "Owl7"
                                        << "Owl7" << false << true;
        QTest::newRow("wrong password") << "Owl7"
                                        << "owl7" << false << false;
        QTest::newRow("characters gone") << ""
                                         << "" << true << true;
    }
    void settingsButton()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, charactersGone);
        QFETCH(bool, opens);
        startedRun();
        Common::strEditPassword = stored;
        // All character slots emptied, so the call list is not checked for this row.
        if (charactersGone)
            Common::objCharacters = {};
        MainMenu &menu = showMenu();
        if (!stored.isEmpty())
            env->dialogs.answerInput(typed);
        QTest::mouseClick(menu.cmdSettings, Qt::LeftButton);
        QVERIFY(menu.stopIntro());
        if (!charactersGone)
            QCOMPARE(
                env->agents.callLines(),
                (QStringList{"Merlin:StopAll:", "Genie:StopAll:", "Peedy:StopAll:",
                             "Merlin:Play:Pleased", "Merlin:Hide:", "Genie:Hide:", "Peedy:Hide:"}));
        QCOMPARE(SettingsScreen::isLoaded(), opens);
        QCOMPARE(MainMenu::isLoaded(), !opens);
        // Even with no characters loaded, no error box is shown.
        for (const auto &box : env->dialogs.shown())
            QVERIFY(box.title != QStringLiteral("Error Occurred"));
    }

    // Settings clicked while an introduction plays, at each kind of wait: Merlin's "Pleased"
    // and the three Hides are the last the characters are asked to do, and the settings
    // screen stays the user's screen.
    void settingsDuringTheIntroduction_data()
    {
        QTest::addColumn<QByteArray>("lintro"); // "0": introduction one, "1": two
        QTest::addColumn<QString>("waitKind");  // the trace line the click comes at
        // Six rows: both introductions, each clicked at its first plain wait and at an
        // interruptible one.
        for (const char *lintro : {"0", "1"})
            for (const char *kind : {"wait first", "wait plain", "wait interruptible"})
                QTest::addRow("%s, %s", *lintro == '0' ? "one" : "two", kind)
                    << QByteArray(lintro) << QString::fromLatin1(kind);
    }
    void settingsDuringTheIntroduction()
    {
        QFETCH(QByteArray, lintro);
        QFETCH(QString, waitKind);
        setUpFolder("Intro\r\n\r\nlocal\r\n", &lintro);
        Random::script({lintro == "0" ? 0.9 : 0.1});
        MainMenu &menu = showMenu();
        env->agents.clearCalls();
        // -1 until the click is queued, so only the first matching trace line clicks.
        qsizetype callsBefore = -1;
        MainMenu::setIntroTrace([&](const QString &line) {
            if (callsBefore < 0 && line.startsWith(waitKind))
                QTimer::singleShot(0, [&] {
                    // The call count is taken just before the click, so only the calls the click
                    // caused are compared.
                    callsBefore = env->agents.callLines().size();
                    QTest::mouseClick(menu.cmdSettings, Qt::LeftButton);
                });
        });
        tick(menu);
        QVERIFY(callsBefore >= 0);
        QCOMPARE(env->agents.callLines().mid(callsBefore),
                 (QStringList{
                     "Merlin:StopAll:", "Genie:StopAll:", "Peedy:StopAll:", "Merlin:Play:Pleased",
                     "Merlin:Hide:", "Genie:Hide:", "Peedy:Hide:"}));
        // The 20 ms wait lets any queued introduction steps run; the count must still be exactly
        // the seven calls.
        QTest::qWait(20);
        QCOMPARE(env->agents.callLines().size(), callsBefore + 7);
        QVERIFY(SettingsScreen::isLoaded());
        QVERIFY(!MainMenu::isLoaded());
        QCOMPARE(env->dialogs.shown().size(), 0);
    }

    void aboutButton_data()
    {
        QTest::addColumn<int>("demo"); // -1 none, else the flag set
        QTest::addColumn<bool>("opens");
        QTest::newRow("no demo") << -1 << true;
        // The spelling demo keeps the about box shut while the lesson demo lets it open, as the
        // rows expect.
        QTest::newRow("spelling demo") << 0 << false;
        QTest::newRow("lesson demo") << 3 << true;
    }
    void aboutButton()
    {
        QFETCH(int, demo);
        QFETCH(bool, opens);
        startedRun();
        MainMenu &menu = showMenu();
        bool *flags[] = {&Common::boolSpellDemo, &Common::boolQuizDemo, &Common::boolMathDemo,
                         &Common::boolLessonDemo};
        if (demo >= 0)
            *flags[demo] = true;
        QTest::mouseClick(menu.cmdAbout, Qt::LeftButton);
        QCOMPARE(AboutBox::isLoaded(), opens);
        QVERIFY(MainMenu::isLoaded());
        QVERIFY(!menu.stopIntro()); // an introduction goes on behind the about box
        if (demo >= 0)
            *flags[demo] = false;
    }

    // An access key reaches the screen that holds the focus: with the about box open over the
    // menu and the focus in it, Alt+S is the box's Sys Info, not the menu's Play Spelling behind
    // it, and a letter only the menu has presses nothing. Once a click has put the focus on a
    // menu button, the menu's letters are its own again (the box stays open over it). The menu
    // alone takes its own keys.
    void accessKeysReachTheScreenWithTheFocus_data()
    {
        QTest::addColumn<bool>("about");       // the about box is open over the menu
        QTest::addColumn<bool>("focusOnMenu"); // a click put the focus on a menu button
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("sysInfo");    // the system information opened
        QTest::addColumn<bool>("aboutStays"); // the about box is still open
        QTest::addColumn<bool>("menuStays");  // no menu button left the menu
        QTest::newRow("about: Sys Info, not Play Spelling")
            << true << false << int(Qt::Key_S) << true << true << true;
        // Alt+O is the box's OK, which closes the box.
        QTest::newRow("about: OK") << true << false << int(Qt::Key_O) << false << false << true;
        // M is a menu key the box lacks, so with the focus in the box nothing is pressed.
        QTest::newRow("about: Play Math behind it")
            << true << false << int(Qt::Key_M) << false << true << true;
        QTest::newRow("focus on the menu: Play Spelling, not Sys Info")
            << true << true << int(Qt::Key_S) << false << true << false;
        QTest::newRow("focus on the menu: Play Math")
            << true << true << int(Qt::Key_M) << false << true << false;
        // With the focus on the menu, the box's O reaches nothing.
        QTest::newRow("focus on the menu: not the box's OK")
            << true << true << int(Qt::Key_O) << false << true << true;
        QTest::newRow("menu alone: Play Spelling")
            << false << false << int(Qt::Key_S) << false << false << false;
    }
    void accessKeysReachTheScreenWithTheFocus()
    {
        QFETCH(bool, about);
        QFETCH(bool, focusOnMenu);
        QFETCH(int, key);
        QFETCH(bool, sysInfo);
        QFETCH(bool, aboutStays);
        QFETCH(bool, menuStays);
        startedRun();
        MainMenu &menu = showMenu();
        if (about)
            QTest::mouseClick(menu.cmdAbout, Qt::LeftButton);
        QCOMPARE(AboutBox::isLoaded(), about);
        if (focusOnMenu) {
            // Pressed and let go off the button: the focus stays on it, nothing is clicked.
            QTest::mousePress(menu.cmdHelp, Qt::LeftButton);
            // Released 5 pixels up and left of the button's corner, outside it, so the click is
            // not completed.
            QTest::mouseRelease(menu.cmdHelp, Qt::LeftButton, {}, QPoint(-5, -5));
            QCOMPARE(QApplication::focusWidget(), menu.cmdHelp);
            QVERIFY(!HelpWindow::current());
        }
        // The key goes to whichever widget holds the focus, which decides the screen whose letters
        // answer.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        // Through the shortcuts first, as a key from the keyboard goes.
        QTest::keyClick(focus, Qt::Key(key), Qt::AltModifier);
        QTest::qWait(2 * GraphicalButton::KeyPressLookMs); // a plain button's press is animated
        QCOMPARE(SystemInfoWindow::current() != nullptr, sysInfo);
        QCOMPARE(AboutBox::isLoaded(), about && aboutStays);
        QCOMPARE(MainMenu::isLoaded(), menuStays);
        QVERIFY(env->dialogs.shown().isEmpty());
        // Closes any system information window before cleanup; deleting a null pointer does
        // nothing.
        delete SystemInfoWindow::current();
    }

    void helpOpensTheIntroductionAndLeavingClosesIt()
    {
        startedRun();
        MainMenu &menu = showMenu();
        // Help opens the introduction topic from the help folder made in init.
        QTest::mouseClick(menu.cmdHelp, Qt::LeftButton);
        QVERIFY(HelpWindow::current());
        QCOMPARE(HelpWindow::current()->currentTopic(), QStringLiteral("Introduction.htm"));
        QVERIFY(!menu.stopIntro()); // help leaves an introduction running
        // Unloading the menu closes the help window it opened.
        menu.Unload();
        QVERIFY(!HelpWindow::current());
    }

    void quitClosesHelpAndEndsTheProgram()
    {
        startedRun();
        MainMenu &menu = showMenu();
        QTest::mouseClick(menu.cmdHelp, Qt::LeftButton);
        QVERIFY(HelpWindow::current());
        // Command1 is the quit button: it closes help and ends the program.
        QTest::mouseClick(menu.Command1, Qt::LeftButton);
        QVERIFY(env->programEnded());
        QVERIFY(!HelpWindow::current());
    }

    void warningLabel_data()
    {
        QTest::addColumn<QString>("warning");
        QTest::newRow("none") << QString();
        QTest::newRow("800 wide") << QStringLiteral(
            "NOTE: Consider changing your display mode to 1024 X 768. The program will  perform "
            "better and certainly look better");
    }
    void warningLabel()
    {
        QFETCH(QString, warning);
        startedRun();
        MainMenu &menu = MainMenu::instance();
        // Set before Show, which reads it to fill and show or hide the label.
        menu.strWarning = warning;
        menu.Show();
        QCOMPARE(menu.lblWarning->isVisible(), !warning.isEmpty());
        QCOMPARE(menu.lblWarning->text(), warning);
        // Plain text, so nothing in the warning is taken as markup.
        QCOMPARE(menu.lblWarning->textFormat(), Qt::PlainText);
    }

    void branding_data()
    {
        QTest::addColumn<bool>("logoFile");
        QTest::addColumn<int>("splashWidth");
        QTest::addColumn<int>("menuWidth");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("fore");
        QTest::addColumn<QString>("back");
        QTest::addColumn<QRect>("logo");        // designed twips; empty: no logo shown
        QTest::addColumn<QColor>("foreColour"); // invalid: no phone label
        QTest::addColumn<QColor>("backColour");
        // The designed logo rectangle in twips: left 9960, top 6120, 2535 by 1785, so its right
        // edge lies at 12495.
        const QRect designed(9960, 6120, 2535, 1785);
        const QColor black(Qt::black), orange(0xFF, 0xC0, 0x80);
        QTest::newRow("designed logo") << true << 0 << 200 << ""
                                       << ""
                                       << "" << designed << QColor() << QColor();
        // With a splash width set, the menu width of 100 is used: 100 × 15 = 1500 twips,
        // right-aligned to 12495, so left is 12495 − 1500 = 10995. The colours read low byte as
        // red, so "255" is red and "16711680" blue.
        QTest::newRow("sized logo, phone") << true << 2000 << 100 << "Call 555 0100"
                                           << "255"
                                           << "16711680" << QRect(10995, 6120, 1500, 1785)
                                           << QColor(255, 0, 0) << QColor(0, 0, 255);
        // A menu width of 0 leaves a zero-wide logo at the right edge, 12495.
        QTest::newRow("zero width") << true << 2000 << 0 << ""
                                    << ""
                                    << "" << QRect(12495, 6120, 0, 1785) << QColor() << QColor();
        // When the fore colour is not a number both colours fall back, to black text on orange,
        // even though "0" is a number; splash width 0 keeps the designed logo.
        QTest::newRow("colour not a number") << true << 0 << 0 << "Call us"
                                             << "red"
                                             << "0" << designed << black << orange;
        // Without the logo file there is no logo and no phone label, whatever the phone text.
        QTest::newRow("no logo file") << false << 0 << 0 << "Call us"
                                      << "0"
                                      << "0" << QRect() << QColor() << QColor();
    }
    void branding()
    {
        QFETCH(bool, logoFile);
        QFETCH(int, splashWidth);
        QFETCH(int, menuWidth);
        QFETCH(QString, phone);
        QFETCH(QString, fore);
        QFETCH(QString, back);
        QFETCH(QRect, logo);
        QFETCH(QColor, foreColour);
        QFETCH(QColor, backColour);
        if (!logoFile)
            QFile::remove(file("cdlogo.bmp"));
        startedRun();
        Common::lngSplashLogoWidth = splashWidth;
        Common::lngMenuLogoWidth = menuWidth;
        Common::strPhone = phone;
        Common::strPhoneForeColor = fore;
        Common::strPhoneBackColor = back;
        MainMenu &menu = showMenu();

        QCOMPARE(menu.imgLogo->isVisible(), !logo.isNull());
        if (!logo.isNull())
            QCOMPARE(menu.scaler().designedRect(menu.imgLogo), logo);
        QCOMPARE(menu.lblPhone->isVisible(), foreColour.isValid());
        if (foreColour.isValid()) {
            QCOMPARE(menu.lblPhone->text(), phone);
            // The phone label sits just under the logo: QRect::bottom is top + height − 1, so
            // bottom + 1 is 6120 + 1785 = 7905 for the designed logo, with the same left and width
            // and 495 twips of height.
            QCOMPARE(menu.scaler().designedRect(menu.lblPhone),
                     QRect(logo.left(), logo.bottom() + 1, logo.width(), 495));
            QCOMPARE(menu.lblPhone->palette().color(QPalette::WindowText), foreColour);
            QCOMPARE(menu.lblPhone->palette().color(QPalette::Window), backColour);
        }
    }

    // The program's own pictures are opened without waiting: a FIFO (or a device) in place of
    // one is left out as a missing picture is, and the menu comes with its designed look; a
    // link to the picture, as an installer may make, is followed.
    void ownPicturesNeverHoldTheMenu_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind"); // "fifo", "link" or "folder"
        for (const char *name : {"bBut.bmp", "cdlogo.bmp"})
            for (const char *kind : {"fifo", "link", "folder"})
                QTest::addRow("%s, a %s", name, kind) << name << kind;
    }
    void ownPicturesNeverHoldTheMenu()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        // The real picture is moved into a subfolder, so its old name can become a FIFO, a link to
        // it or a folder.
        QVERIFY(QDir(dir->path()).mkdir("elsewhere"));
        QVERIFY(QFile::rename(file(name), file("elsewhere/" + name)));
        if (kind == "fifo")
            QVERIFY(TestFiles::makeFifo(file(name)));
        else if (kind == "link")
            QVERIFY(QFile::link(file("elsewhere/" + name), file(name)));
        else
            QVERIFY(QDir(dir->path()).mkdir(name));
        startedRun();
        // A splash width of 0 keeps the logo at its designed size.
        Common::lngSplashLogoWidth = 0;
        // A regression waits on the FIFO: let go after a while, so the test fails, not hangs.
        TestFiles::FifoWatchdog watchdog(kind == "fifo" ? QStringList{file(name)} : QStringList{});
        MainMenu &menu = showMenu();
        QVERIFY2(!watchdog.fired(), "the menu waited on a FIFO in place of its picture");
        // Only a link still reaches the picture; a FIFO or a folder counts as missing.
        const bool there = kind == "link";
        // bBut.bmp gives the Play button its face and cdlogo.bmp the logo; a bad one leaves only
        // its own part without a picture.
        if (name == "bBut.bmp") {
            QCOMPARE(menu.cmdPlay->hasFace(), there);
            QVERIFY(menu.imgLogo->isVisible());
        } else {
            QVERIFY(menu.cmdPlay->hasFace());
            QCOMPARE(menu.imgLogo->isVisible(), there);
        }
        QCOMPARE(env->dialogs.shown().size(), 0);
    }

    // The contact line under the logo is the school's own text: however long, it is shown
    // whole, wrapped and made smaller as needed; a short one keeps the designed font.
    void contactLineFitsItsLabel_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("reduced");
        // Three screen sizes, each with a short line, a sentence and one long word that cannot be
        // broken.
        for (const QSize screen : {QSize(800, 600), QSize(1024, 768), QSize(1920, 1080)}) {
            const QByteArray size =
                QByteArray::number(screen.width()) + 'x' + QByteArray::number(screen.height());
            QTest::addRow("%s short", size.constData()) << screen << "555 0100" << false;
            QTest::addRow("%s sentence", size.constData())
                << screen << "Made for the children of Hillside School" << true;
            QTest::addRow("%s one long word", size.constData())
                << screen << "www.hillside-primary-school.example" << true;
        }
    }
    void contactLineFitsItsLabel()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, phone);
        QFETCH(bool, reduced);
        startedRun();
        Common::strPhone = phone;
        // Number colours are set so the phone label is shown.
        Common::strPhoneForeColor = "0";
        Common::strPhoneBackColor = "8438015";
        MainMenu &menu = showMenu();
        menu.resize(screen);
        QLabel *label = menu.lblPhone;
        QVERIFY(label->isVisible());
        QVERIFY(label->wordWrap());
        // The wrapped text's size at the label's width, measured in a very tall rectangle, must
        // fit inside the label.
        const QRect need = QFontMetrics(label->font())
                               .boundingRect(QRect(0, 0, label->width(), 100000),
                                             Qt::TextWordWrap | Qt::AlignCenter, phone);
        QVERIFY2(need.width() <= label->width() && need.height() <= label->height(),
                 qPrintable(QStringLiteral("%1x%2 text in a %3x%4 label")
                                .arg(need.width())
                                .arg(need.height())
                                .arg(label->width())
                                .arg(label->height())));
        // The designed font is 20.25 points times the smaller of the two scale factors; long lines
        // must be below it, short ones within 0.6 of it.
        const double designed = 20.25 * qMin(menu.scaler().scaleX(), menu.scaler().scaleY());
        if (reduced)
            QVERIFY(label->font().pointSizeF() < designed);
        else
            QVERIFY(qAbs(label->font().pointSizeF() - designed) < 0.6);
    }

    void buttonsKeepTheirSizeAsTheScreenGrows_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void buttonsKeepTheirSizeAsTheScreenGrows()
    {
        QFETCH(QSize, screen);
        startedRun();
        MainMenu &menu = showMenu();
        menu.resize(screen);
        // The screen width over the designed width in pixels, twips divided by 15.
        const double sx = screen.width() / double(MainMenu::designedSize().width() / 15);
        const double sy = screen.height() / double(MainMenu::designedSize().height() / 15);
        const QList<GraphicalButton *> buttons = {menu.cmdPlay,   menu.Command3,  menu.cmdMath,
                                                  menu.cmdLesson, menu.cmdCreate, menu.cmdSettings,
                                                  menu.cmdHelp,   menu.cmdAbout,  menu.Command1};
        for (GraphicalButton *b : buttons) {
            // Whatever the screen, a button's size stays its designed twips / 15 and its y stays
            // 8; only x grows with sx. For example, x 1500 twips is 100 pixels, and at sx 1.5 it
            // becomes 150.
            const QRect twips = menu.scaler().designedRect(b);
            QCOMPARE(b->size(), QSize(twips.width() / 15, twips.height() / 15));
            QCOMPARE(b->y(), 8);
            QCOMPARE(b->x(), qRound(twips.x() / 15.0 * sx));
            QVERIFY(b->hasFace());
        }
        // The quit button stays inside the screen.
        QVERIFY(menu.Command1->geometry().right() < screen.width());
        // The warning label's width grows with sx from its designed 3375 twips, and Label1's y
        // grows with sy from 6360.
        QCOMPARE(menu.lblWarning->width(), qRound(3375 / 15.0 * sx));
        QCOMPARE(menu.Label1->y(), qRound(6360 / 15.0 * sy));
    }
};

// QTEST_MAIN builds the QApplication the widgets need and runs every private slot in turn, with
// init before each and cleanup after.
QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
