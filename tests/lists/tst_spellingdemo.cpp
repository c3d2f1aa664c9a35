// Genie's demonstration of making a spelling list, on the fake character engine (requests
// completed as soon as the engine's turn comes, or one by one where a test stops the run at
// a chosen wait), in a temporary data folder.

#include "support/DemoTest.h"
#include "support/TestFiles.h"

#include "core/Common.h"
#include "lists/DemoRunner.h"
#include "lists/DemoScript.h"
#include "lists/MaintenanceHub.h"
#include "lists/SpellingListCreator.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/RuntimeError.h"
#include "play/ListChooser.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

namespace {
const QByteArray kSample = "cat__My cat has two kittens.\r\n"
                           "coarse__The sandpaper is very coarse.\r\n"
                           "rich_ritsh_Tam Corvel is very rich.\r\n";
}

class TestSpellingDemo : public DemoTest
{
    Q_OBJECT

    QString listPath(const QString &name) const { return dir->filePath("data/Lists/" + name); }
    QByteArray read(const QString &name) const { return TestFiles::fileBytes(listPath(name)); }
    void write(const QString &name, const QByteArray &bytes)
    {
        TestFiles::putBytes(listPath(name), bytes);
    }
    QStringList listed() const { return QDir(dir->filePath("data/Lists")).entryList(QDir::Files); }

    SpellingListCreator &show()
    {
        SpellingListCreator &f = SpellingListCreator::instance();
        f.Show();
        return f;
    }
    bool hidden(int index) { return !Common::character(index).Visible(); }

    // The screen as the end of a run or Exit Demo leaves it.
    void verifyIdle(SpellingListCreator &f)
    {
        QVERIFY(!f.boolDemoRunning);
        QCOMPARE(f.cmdDemo->text(), QString("&View Demo"));
        QCOMPARE(f.List1->topLevelItemCount(), 0);
        QCOMPARE(f.txtName->text(), QString());
        QCOMPARE(f.txtNew->text(), QString());
        QCOMPARE(f.txtPronounce->text(), QString());
        for (QLineEdit *box : {f.txtName, f.txtNew, f.txtPronounce})
            QVERIFY(!box->isReadOnly());
        QVERIFY(!f.txtSentence->isReadOnly());
        QVERIFY(hidden(Common::kGenie));
        QVERIFY(hidden(Common::kMerlin));
    }

    // Manual engine: every wait but the chosen one gets its requests finished; at the chosen
    // one Exit Demo is clicked, as the user would while Genie talks.
    void stopAtWait(SpellingListCreator &f, int at)
    {
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        onWait = [this, &f, at](int n) {
            if (n == at)
                QTimer::singleShot(0, f.cmdDemo, [&f] { f.cmdDemo->click(); });
            else
                env->agents.finishAll();
        };
    }

private Q_SLOTS:
    void init() { openDemoStage("Lists"); }
    void cleanup()
    {
        closeDemoStage([] {
            SpellingListCreator::unloadInstance();
            MaintenanceHub::unloadInstance();
            MainMenu::unloadInstance();
            ListChooser::unloadInstance();
        });
    }

    // View Demo on a screen whose characters were let go (the hub released them): the screen
    // binds its own engine, loads the three, shows Genie and plays the whole demonstration.
    // Every call, every wait with its kind, every typed value, row, click and the save, in
    // order; then the sample file byte for byte and the screen empty and idle.
    void wholeDemonstration()
    {
        SpellingListCreator &f = show();
        f.resize(1024, 768);
        Common::objAgent = nullptr;
        Common::objCharacters = {};
        bool lockedWhileRunning = false;
        onWait = [&](int n) {
            if (n == 1)
                lockedWhileRunning = f.txtName->isReadOnly() && f.txtNew->isReadOnly() &&
                                     f.txtPronounce->isReadOnly() && f.txtSentence->isReadOnly();
        };
        f.cmdDemo->click();
        flushCalls();

        // On a 1024 x 768 screen: the panel's left edge is x 11 and its right edge less 100
        // x 206; a box's row is its top (txtName 69); the View Demo button is at (631, 686)
        // and Genie stands 300 pixels above it; the sentence box's place inside the panel is
        // (44, 423); the list's corner is (305, 34).
        const QStringList expected = {
            "Merlin:Load:Merlin.acs",
            "Genie:Load:Genie.acs",
            "Peedy:Load:Peedy.acs",
            "Genie:Show:",
            "start SpellingDemo",
            "Genie:Play:Explain",
            "Genie:Speak:This is where you add new \\emp\\spelling lists.",
            "Genie:MoveTo:631,386",
            "Genie:GestureAt:631,686",
            "Genie:Speak:If you want to stop this demo at any time, just click the Exit Demo "
            "button.",
            "Genie:Play:Pleased",
            "Genie:Speak:Apart from that, you don't need to click or type anything. I'll do it "
            "\\emp\\all.",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:206,69",
            "Genie:Speak:The first thing to do when you add a new list is name it.",
            "Genie:GestureAt:11,69",
            "Genie:Speak:I'll type the name of the list in here, where it says Enter list name. "
            "Lets call our list: Week1.",
            "wait leaving",
            "type txtName=Week1",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:206,137",
            "Genie:GestureAt:11,137",
            "Genie:Speak:Now I'll type in the first word of the list. I'll make the first word "
            "cat.",
            "wait leaving",
            "type txtNew=cat",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:206,183",
            "Genie:GestureAt:11,183",
            "Genie:Speak:\\emp\\Next I'll click the first Test Pronunciation button. This will "
            "make Merlin appear and pronounce the word, so that we can make sure it sounds OK.",
            "wait leaving",
            "click",
            "Genie:Play:RestPose",
            "wait leaving",
            "Merlin:Show:",
            "Merlin:MoveTo:653,333",
            "Merlin:Speak:cat",
            "Merlin:Hide:",
            "wait leaving",
            "Genie:Speak:Thanks Merlin. The pronunciation of cat sounded fine.",
            "Genie:MoveTo:206,458",
            "Genie:Speak:Now I'll add a sentence containing the word. ",
            "Genie:Play:gestureRight",
            "Genie:Speak:I'll add the sentence: 'My cat has two kittens.'",
            "wait leaving",
            "type txtSentence=My cat has two kittens.",
            "Genie:Play:Idle1_1",
            "Genie:Speak:If you add a sentence containing the word,\\Pau=200\\ then whenever I ask "
            "a player to spell that word,\\Pau=200\\ I will say the word,\\Pau=200\\ then the "
            "sentence.",
            "Genie:Play:Blink",
            "Genie:Speak:So in \\emp\\this case, I will say: 'How do you spell cat? My cat has two "
            "kittens.",
            "Genie:Play:Pleased",
            "Genie:Speak:This helps make sure that the player knows what word they are being asked "
            "to spell.",
            "Genie:MoveTo:206,526",
            "Genie:GestureAt:11,526",
            "Genie:Speak:Now I'll add this word to the list, by clicking the Add to List button.",
            "wait leaving",
            "click",
            "type txtNew=",
            "type txtSentence=",
            "row cat||My cat has two kittens.",
            "Genie:GestureAt:355,34",
            "Genie:Speak:The word appears in the list here.",
            "Genie:Play:Idle1_1",
            "Genie:Play:Pleased",
            "Genie:Speak:Now we'll add another word to the list. This time we'll add the word "
            "coarse.",
            "Genie:Play:Think",
            "Genie:Speak:Of course there are 2 different spellings for course.",
            "Genie:Play:Confused",
            "Genie:Speak:How will the player know which one to use?",
            "Genie:Play:Pleased",
            "Genie:Speak:Well, we use the \\emp\\sentence again.",
            "Genie:MoveTo:206,137",
            "Genie:GestureAt:11,137",
            "Genie:Speak:First I'll type in the word coarse",
            "wait leaving",
            "type txtNew=coarse",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:206,458",
            "Genie:Speak:then the sentence : The sandpaper is very coarse.",
            "wait leaving",
            "type txtSentence=The sandpaper is very coarse.",
            "Genie:GestureAt:11,320",
            "Genie:Speak:There. Now whenever I ask a player to spell coarse, I will say, 'How do "
            "you spell coarse? The sandpaper is very coarse.'",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:206,526",
            "Genie:GestureAt:11,526",
            "Genie:Speak:Now we click the Add to List button again.",
            "wait leaving",
            "click",
            "row coarse||The sandpaper is very coarse.",
            "type txtNew=",
            "type txtPronounce=",
            "type txtSentence=",
            "Genie:GestureAt:305,34",
            "Genie:Speak:Again the word appears in the list.",
            "Genie:Play:Idle1_1",
            "Genie:Speak:There are a few words that I don't pronounce very well,\\pau=200\\ "
            "especially words ending in CH,\\pau=200\\ like rich. ",
            "Genie:MoveTo:206,183",
            "Genie:Speak:Lets add the word rich",
            "wait leaving",
            "type txtNew=rich",
            "Genie:GestureAt:11,183",
            "Genie:Speak:and test the pronunciation.",
            "wait leaving",
            "click",
            "Genie:Play:RestPose",
            "wait leaving",
            "Merlin:Show:",
            "Merlin:Speak:rich",
            "wait leaving",
            "Genie:Play:Idle1_1",
            "Genie:Speak:The CH at the end didn't sound very clear.",
            "Genie:Play:Explain",
            "Genie:Speak:\\emp\\We pronounce words ending in CH,\\pau=200\\ better if they are "
            "spelled with TSH,\\pau=200\\ instead of CH.",
            "Genie:Play:GestureRight",
            "Genie:Speak:I entered the correct spelling for the word here",
            "Genie:MoveTo:206,320",
            "Genie:GestureAt:11,320",
            "Genie:Speak:But I can also put in a different pronunciation for the word.\\pau=200\\ "
            "I do that here, where it says: enter a different pronunciation.",
            "Genie:Play:Idle1_1",
            "Genie:Speak:Lets try entering: R, I, T, S, H,\\pau=200\\ as the pronunciation.",
            "wait leaving",
            "type txtPronounce=ritsh",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:206,366",
            "Genie:GestureAt:11,366",
            "Genie:Speak:Then we click the second pronunciation button to hear the new "
            "pronunciation.",
            "wait leaving",
            "click",
            "Genie:Play:RestPose",
            "wait leaving",
            "Merlin:Speak:ritsh",
            "Merlin:Hide:",
            "wait leaving",
            "Genie:Speak:That sounded a little better.",
            "Genie:Play:Blink",
            "Genie:Speak:Now whenever I ask a player how to spell rich,\\pau=200\\ I will use the "
            "spelling: R,I,C,H,\\pau=200\\ to check if the player has spelled the word "
            "correctly,\\pau=200\\ but I will use the spelling: R,I,T,S,H,\\pau=200\\ for my own "
            "pronunciation.",
            "Genie:Play:idle1_1",
            "Genie:MoveTo:206,458",
            "Genie:Play:gestureRight",
            "Genie:Speak:I'll add a sentence again, just to make sure the player knows what the "
            "word is.",
            "wait leaving",
            "type txtSentence=Tam Corvel is very rich.",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:206,526",
            "Genie:GestureAt:11,526",
            "Genie:Speak:and I'll add the word to the list by clicking the Add to List button.",
            "wait leaving",
            "click",
            "row rich|ritsh|Tam Corvel is very rich.",
            "type txtNew=",
            "type txtPronounce=",
            "type txtSentence=",
            "Genie:GestureAt:305,34",
            "Genie:Speak:The word gets added to the list again.",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:44,423",
            "Genie:Play:GestureDown",
            "Genie:Speak:Now we've finished adding words to the list, so we click on the 'Save "
            "List' button.",
            "wait leaving",
            "save",
            "Genie:Play:Pleased",
            "Genie:Speak:That's \\emp\\it! You've made a new spelling list. Congratulations!",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:631,386",
            "Genie:GestureAt:631,686",
            "Genie:Speak:If you want to see this demo again at any time, just click the 'View "
            "Demo' button here.",
            "Genie:MoveTo:533,386",
            "Genie:GestureAt:533,686",
            "Genie:Speak:Or you can always click on the help button to see some written "
            "instructions on making new lists.",
            "Genie:MoveTo:326,386",
            "Genie:Play:GestureDown",
            "Genie:Speak:The Tips on Pronunciation button is also useful.",
            "Genie:Play:RestPose",
            "Genie:Speak:\\emp\\Thanks for viewing the demonstration. Bye for now.",
            "Genie:Play:Wave",
            "clear list",
            "type txtName=",
            "wait leaving",
            "end",
            "Merlin:Hide:",
            "Genie:Hide:",
        };
        if (qEnvironmentVariableIsSet("DUMP_DEMO_LOG"))
            for (const QString &line : log)
                qWarning().noquote() << line;
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(log.value(i), expected.at(i));
        QCOMPARE(log.size(), expected.size());
        QVERIFY(lockedWhileRunning);
        QCOMPARE(read("Week1"), kSample);
        QCOMPARE(listed(), QStringList{"Week1"});
        verifyIdle(f);
        QVERIFY(!f.boolListDirty);
        QVERIFY(env->dialogs.prompts().isEmpty());
    }

    // Merlin on the screen when the demonstration starts is hidden first, and nothing else
    // happens until that hide has finished.
    void merlinHiddenFirst()
    {
        SpellingListCreator &f = show();
        Common::character(Common::kGenie).Show();
        Common::character(Common::kMerlin).Show();
        env->agents.clearCalls();
        f.cmdDemo->click();
        flushCalls();
        QCOMPARE(log.mid(0, 4), (QStringList{"start SpellingDemo", "Merlin:Hide:", "wait leaving",
                                             "Genie:Play:Explain"}));
        QCOMPARE(read("Week1"), kSample);
    }

    // Exit Demo at a wait: both characters stop and go, the screen is emptied and idle, and
    // nothing more is typed, spoken or saved. Wait 1 is Merlin's hide, 2 the name's, 6 after
    // Merlin says "cat", 15 while Merlin says "rich" (he is on the screen), 22 the save's line.
    void exitDemo_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("lastStep");
        QTest::addColumn<bool>("merlinShown");
        QTest::addColumn<QString>("sentence"); // the user's, until Genie types there
        QTest::newRow("Merlin hidden first") << 1 << "Merlin:Hide:" << false << "kept";
        QTest::newRow("the name") << 2
                                  << "Genie:Speak:I'll type the name of the list in here, where "
                                     "it says Enter list name. Lets call our list: Week1."
                                  << false << "kept";
        QTest::newRow("Merlin says cat") << 6 << "Merlin:Hide:" << false << "kept";
        QTest::newRow("Merlin says rich") << 15 << "Merlin:Speak:rich" << true << "";
        QTest::newRow("the save") << 22
                                  << "Genie:Speak:Now we've finished adding words to the list, "
                                     "so we click on the 'Save List' button."
                                  << false << "";
    }
    void exitDemo()
    {
        QFETCH(int, at);
        QFETCH(QString, lastStep);
        QFETCH(bool, merlinShown);
        QFETCH(QString, sentence);
        SpellingListCreator &f = show();
        Common::character(Common::kGenie).Show();
        Common::character(Common::kMerlin).Show();
        f.txtSentence->setPlainText("kept");
        env->agents.clearCalls();
        stopAtWait(f, at);
        f.cmdDemo->click();
        flushCalls();

        const int w = log.lastIndexOf("wait leaving");
        QCOMPARE(log.count("wait leaving"), at);
        QCOMPARE(log.value(w - 1), lastStep);
        QStringList stop = {
            "Genie:Stop:", "Genie:StopAll:", "Merlin:Stop:", "Merlin:StopAll:", "Genie:Hide:fast"};
        if (merlinShown)
            stop << "Merlin:Hide:fast";
        QCOMPARE(log.mid(w + 1), stop << "stopped");
        verifyIdle(f);
        QVERIFY(f.boolStopDemo);
        QCOMPARE(f.txtSentence->toPlainText(), sentence);
        QCOMPARE(listed(), QStringList());

        // View Demo then plays it again from its first line.
        env->agents.setMode(FakeAgentEngine::Mode::AutoComplete);
        onWait = {};
        log.clear();
        f.cmdDemo->click();
        flushCalls();
        QCOMPARE(log.value(0), QString("Genie:Show:"));
        QCOMPARE(log.value(2), QString("Genie:Play:Explain"));
        QCOMPARE(read("Week1"), kSample);
        verifyIdle(f);
    }

    // The sample is written only where it replaces nothing of the teacher's: a list of that
    // name in any letter case that holds anything else stays byte for byte, after a whole run
    // and after one stopped at the save; an earlier sample is written over in place.
    void teachersListKept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // 0: the run completes; 21: the save's wait (Merlin is not on the screen at the start,
        // so there is no wait for his hide)
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<bool>("replaced");
        const QByteArray own = "dog__A dog barks.\r\nfrog__\r\n";
        QTest::newRow("week1, completed") << "week1" << own << 0 << false;
        QTest::newRow("week1, stopped at the save") << "week1" << own << 21 << false;
        QTest::newRow("Week1, completed") << "Week1" << own << 0 << false;
        QTest::newRow("sample plus a word") << "Week1" << kSample + "dog__\r\n" << 0 << false;
        QTest::newRow("empty") << "WEEK1" << QByteArray() << 0 << false;
        QTest::newRow("earlier sample") << "week1" << kSample << 0 << true;
        QTest::newRow("earlier sample, stopped") << "Week1" << kSample << 21 << false;
    }
    void teachersListKept()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, stopAt);
        QFETCH(bool, replaced);
        write(name, bytes);
        QFile::setPermissions(listPath(name), QFile::ReadOwner | QFile::WriteOwner);
        const QDateTime before = QFileInfo(listPath(name)).lastModified();
        QTest::qWait(20);
        SpellingListCreator &f = show();
        f.boolListDirty = false;
        if (stopAt)
            stopAtWait(f, stopAt);
        f.cmdDemo->click();
        flushCalls();

        QCOMPARE(read(name), bytes);
        QCOMPARE(listed(), QStringList{name});
        QCOMPARE(QFileInfo(listPath(name)).lastModified() != before, replaced);
        QCOMPARE(log.contains("save"), !stopAt);
        verifyIdle(f);
        if (!stopAt) // the rest of the run goes on as written
            QVERIFY(log.contains("Genie:Play:Wave"));
        QVERIFY(env->dialogs.prompts().isEmpty());
    }

    // View Demo on a screen with words not saved asks first. Yes saves them (a save that
    // does not happen starts nothing), No lets them go, Cancel does nothing.
    void unsavedWordsAsk_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QString>("saved");
        QTest::newRow("yes") << "mine" << int(vbYes) << true << "mine";
        QTest::newRow("yes without a name") << "" << int(vbYes) << false << "";
        QTest::newRow("no") << "mine" << int(vbNo) << true << "";
        QTest::newRow("cancel") << "mine" << int(vbCancel) << false << "";
    }
    void unsavedWordsAsk()
    {
        QFETCH(QString, name);
        QFETCH(int, answer);
        QFETCH(bool, starts);
        QFETCH(QString, saved);
        SpellingListCreator &f = show();
        f.txtName->setText(name);
        f.txtNew->setText("owl");
        f.Command1->click();
        QVERIFY(f.boolListDirty);
        env->agents.clearCalls();
        env->dialogs.answerMsgBox(answer);
        f.cmdDemo->click();
        flushCalls();

        QCOMPARE(env->dialogs.prompts().value(0), QString("Save list?"));
        QCOMPARE(log.contains("start SpellingDemo"), starts);
        if (!saved.isEmpty())
            QCOMPARE(read(saved), QByteArray("owl__\r\n"));
        if (starts) {
            verifyIdle(f);
            QVERIFY(!f.boolListDirty);
            QCOMPARE(read("Week1"), kSample);
        } else {
            QCOMPARE(f.List1->topLevelItemCount(), 1);
            QCOMPARE(f.cmdDemo->text(), QString("&View Demo"));
            QVERIFY(!f.boolDemoRunning);
            QVERIFY(f.boolListDirty);
            QVERIFY(!QFile::exists(listPath("Week1")));
        }
    }

    // The guided demo, from the list chooser through the menu (with its password) and the
    // hub to this screen: the demonstration runs as the screen arrives, and at its end, or on
    // Exit Demo, the hidden chooser is let go and the flag cleared. The same demonstration
    // from View Demo leaves a chooser alone.
    void chooserLetGo_data()
    {
        QTest::addColumn<bool>("guided");
        QTest::addColumn<int>("stopAt");
        QTest::newRow("guided, to its end") << true << 0;
        QTest::newRow("guided, Exit Demo") << true << 3;
        QTest::newRow("View Demo, to its end") << false << 0;
        QTest::newRow("View Demo, Exit Demo") << false << 3;
    }
    void chooserLetGo()
    {
        QFETCH(bool, guided);
        QFETCH(int, stopAt);
        Common::strGameKind = "Spelling";
        Common::strEditPassword = "owl";
        ListChooser &chooser = ListChooser::instance();
        if (guided) {
            env->dialogs.answerInput(QString("owl"));
            if (stopAt) {
                // The screen exists only once the hub opens it.
                onWait = [this, stopAt](int n) {
                    SpellingListCreator *f = SpellingListCreator::loaded();
                    if (n == stopAt && f)
                        QTimer::singleShot(0, f->cmdDemo, [f] { f->cmdDemo->click(); });
                };
            }
            chooser.StartMakeListDemo();
        } else {
            SpellingListCreator &f = show();
            if (stopAt)
                clickAtWait(stopAt, f.cmdDemo);
            f.cmdDemo->click();
        }
        flushCalls();
        SpellingListCreator *f = SpellingListCreator::loaded();
        QVERIFY(f);
        verifyIdle(*f);
        QCOMPARE(ListChooser::isLoaded(), !guided);
        QVERIFY(!Common::boolSpellDemo);
        QCOMPARE(log.contains("stopped"), stopAt != 0);
        QCOMPARE(QFile::exists(listPath("Week1")), stopAt == 0);
        if (guided) {
            QCOMPARE(env->dialogs.prompts().value(0), QString("Enter Password"));
            QVERIFY(!MaintenanceHub::isLoaded());
            QVERIFY(!MainMenu::isLoaded());
            QVERIFY(log.contains("Genie:Speak:Click the Add Spelling List button."));
        }
    }

    // An error inside the run (no characters on a guided arrival; the list folder gone at
    // the save) ends it with the screen still running and its boxes taking typing; no file is
    // written. Exit Demo then puts everything back, the guided demo's chooser included.
    void errorThenExitDemo_data()
    {
        QTest::addColumn<bool>("noCharacters");
        QTest::newRow("no characters") << true;
        QTest::newRow("list folder missing at the save") << false;
    }
    void errorThenExitDemo()
    {
        QFETCH(bool, noCharacters);
        Common::strGameKind = "Spelling";
        ListChooser::instance();
        Common::boolSpellDemo = true;
        if (noCharacters)
            Common::objCharacters = {};
        else
            onWait = [this](int n) {
                if (n == 21)
                    QVERIFY(QDir(dir->filePath("data/Lists")).removeRecursively());
            };
        SpellingListCreator &f = show();
        flushCalls();
        QCOMPARE(log.last(), QString(noCharacters ? "error 91" : "error 76"));
        QVERIFY(f.boolDemoRunning);
        QCOMPARE(f.cmdDemo->text(), QString("&Exit Demo"));
        QVERIFY(!f.txtName->isReadOnly());
        QVERIFY(Common::boolSpellDemo);
        QVERIFY(ListChooser::isLoaded());
        QVERIFY(!QFile::exists(listPath("Week1")));

        // The other commands still wait for Exit Demo.
        f.Command4->click();
        QVERIFY(SpellingListCreator::isLoaded());

        if (noCharacters) {
            // Exit Demo goes through even with the characters gone.
            f.cmdDemo->click();
        } else {
            f.cmdDemo->click();
            QVERIFY(hidden(Common::kGenie));
        }
        QVERIFY(!f.boolDemoRunning);
        QCOMPARE(f.cmdDemo->text(), QString("&View Demo"));
        QCOMPARE(f.List1->topLevelItemCount(), 0);
        QVERIFY(!Common::boolSpellDemo);
        QVERIFY(!ListChooser::isLoaded());
    }

    // Positions are whole pixels, a half going to the even neighbour; one the engine cannot
    // take is an overflow.
    void toPixel_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<int>("px");
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("3.5") << 3.5 << 4;
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("7.49") << 7.49 << 7;
        QTest::newRow("32767.4") << 32767.4 << 32767;
        QTest::newRow("32767.5") << 32767.5 << -1;
        QTest::newRow("nan") << qQNaN() << -1;
    }
    void toPixel()
    {
        QFETCH(double, v);
        QFETCH(int, px);
        if (px >= 0 || v < 0) {
            QCOMPARE(DemoRunner::toPixel(v), px);
            return;
        }
        try {
            DemoRunner::toPixel(v);
            QFAIL("no overflow");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number(), int(RuntimeError::Overflow));
        }
    }

    // Every spoken line as the script has it: 44 by Genie, 3 by Merlin, none of them
    // holding a tag that is not closed.
    void spokenLines()
    {
        int genie = 0, merlin = 0;
        for (const Demo::Step &step : Demo::SpellingDemo().steps) {
            if (step.kind != Demo::Step::Action || step.act != Demo::Act::Speak)
                continue;
            (step.character == Common::kGenie ? genie : merlin)++;
            QCOMPARE(step.text.count('\\') % 2, 0);
        }
        QCOMPARE(genie, 44);
        QCOMPARE(merlin, 3);
    }
};

QTEST_MAIN(TestSpellingDemo)
#include "tst_spellingdemo.moc"
