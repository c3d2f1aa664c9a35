// Genie's demonstration of making a math quiz on "Create a Test", on the fake character
// engine in a temporary data folder: the whole run, Exit Demo at its run-on waits, the
// teacher's own "Quiz1", and the guided demo's chooser.

#include "support/DemoTest.h"
#include "support/TestFiles.h"

#include "core/Common.h"
#include "lists/DemoRunner.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Stage.h"
#include "play/ListChooser.h"
#include "quizzes/MathKeypad.h"
#include "quizzes/MathQuizCreator.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

namespace {
// The exact file the whole demonstration must save: one CRLF line per question in the order added,
// holding the expression, "_", the answer, "@" and the words. The third answer is stored as "3
// over 4" although the answer box showed "3|4".
const QByteArray kSample = "5*6_30@five multiplied by six\r\n"
                           "8/2_4@eight divided by two\r\n"
                           "1|2+1|4_3 over 4@one over two plus one over four\r\n"
                           "5+3-4/2_6@five plus three minus four divided by two\r\n";
}

// Drives MathQuizCreator's demonstration through the DemoTest fixture; dir, env, log, onWait,
// flushCalls and the stage helpers come from that base.
class TestMathDemo : public DemoTest
{
    Q_OBJECT

    QString quizPath(const QString &name) const { return dir->filePath("data/MathList/" + name); }
    // Reads a quiz file's raw bytes from the data/MathList folder the stage uses.
    QByteArray read(const QString &name) const { return TestFiles::fileBytes(quizPath(name)); }
    // Lists only files, so a test can prove that a run created no quiz beyond what it expects.
    QStringList listed() const
    {
        return QDir(dir->filePath("data/MathList")).entryList(QDir::Files);
    }
    // The form is a single instance, sized to 1024 x 768 so that the Genie positions in the
    // expected log match the coordinates given in the test's comment.
    MathQuizCreator &show()
    {
        MathQuizCreator &f = MathQuizCreator::instance();
        f.Show();
        f.resize(1024, 768);
        return f;
    }
    // The state every finished or stopped run must leave: demo flag off, Exit Demo hidden, list
    // and boxes empty, keypad frame enabled, boxes taking typing, and Genie hidden.
    void verifyIdle(MathQuizCreator &f)
    {
        QVERIFY(!f.boolDemoRunning);
        QVERIFY(f.cmdExitDemo->isHidden());
        QCOMPARE(f.lvwList->topLevelItemCount(), 0);
        QCOMPARE(f.txtName->text(), QString());
        QCOMPARE(f.txtQuest->text(), QString());
        QCOMPARE(f.txtanswer->text(), QString());
        QVERIFY(f.Frame2->isEnabled());
        for (QLineEdit *box : {f.txtName, f.txtQuest, f.txtanswer})
            QVERIFY(!box->isReadOnly());
        QVERIFY(!Common::character(Common::kGenie).Visible());
    }

private Q_SLOTS:
    // Each test opens a fresh demo stage on the MathList folder.
    void init() { openDemoStage("MathList"); }
    // Both single-instance forms are unloaded inside closeDemoStage, so the next test starts with
    // new forms and no leftover state from this run.
    void cleanup()
    {
        closeDemoStage([] {
            MathQuizCreator::unloadInstance();
            ListChooser::unloadInstance();
        });
    }

    // View Demo plays the whole demonstration: every call, every wait (all run on), every
    // typed value, question added, click and the save, in order; the four questions go in
    // with their answers and words worked out, and the keypad is off while it plays.
    void wholeDemonstration()
    {
        MathQuizCreator &f = show();
        bool keypadOff = false;
        // onWait is called with each wait's number, counting from 1; at the first wait, the
        // name's, the keypad frame must already be disabled and the boxes read-only.
        onWait = [&](int n) {
            if (n == 1)
                keypadOff =
                    !f.Frame2->isEnabled() && f.txtQuest->isReadOnly() && f.txtName->isReadOnly();
        };
        f.cmdDemo->click();
        // Runs the calls still queued, so the log holds the run's end before it is compared.
        flushCalls();
        // Setting DUMP_DEMO_LOG prints the actual log, which can be pasted in when the expected
        // list has to change.
        if (qEnvironmentVariableIsSet("DUMP_DEMO_LOG"))
            for (const QString &line : log)
                qWarning().noquote() << line;
        // On a 1024 x 768 screen: the panel's left edge is x 11 and a sixth across it x 178;
        // a box's row is its top (txtQuest 195, txtanswer 243, cmdAdd 297); the keypad's
        // middle is x 761, level with Save Quiz (378); the list's bottom edge is y 664.
        const QStringList expected = {
            "Genie:Show:",
            "start MathDemo",
            "Genie:Play:Explain",
            "Genie:Speak:This is where you add new \\emp\\math quizzes.",
            "Genie:MoveTo:849,421",
            "Genie:GestureAt:849,721",
            "Genie:Speak:If you want to stop this demo at any time, just click the Exit Demo "
            "button.",
            "Genie:Play:Pleased",
            "Genie:Speak:Apart from that, you don't need to click or type anything. I'll do it "
            "\\emp\\all.",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:512,46",
            "Genie:Speak:The first thing to do when you add a new quiz is name it.",
            "Genie:GestureAt:11,54",
            "Genie:Speak:Type the name of the quiz in here, where it says Enter quiz name. Lets "
            "call our quiz: Quiz 1.",
            "wait run-on",
            "type txtName=Quiz1",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:813,195",
            "Genie:GestureAt:11,195",
            "Genie:Speak:Then enter the first question. \\pau=300\\You can either type the "
            "question using the keyboard",
            "Genie:MoveTo:763,339",
            "Genie:GestureAt:761,378",
            "Genie:Speak:or you can use the calculator buttons here.",
            "Genie:Play:Explain",
            "Genie:Speak:If you are using the keyboard there are a few things to remember:",
            "Genie:Play:Announce",
            "Genie:Speak:For the multiplication symbol, use the * key.",
            "Genie:Play:Idle1_1",
            "Genie:Speak:For the division symbol, use the / key.",
            "Genie:Play:Idle1_1",
            "Genie:Play:Explain",
            "Genie:Speak:To indicate a fraction, use the |",
            "Genie:MoveTo:763,423",
            "Genie:GestureAt:763,-77",
            "Genie:Speak:It's written up here to help you remember",
            "Genie:Speak:but some people prefer just to use the calculator buttons.",
            "Genie:Play:Idle1_1",
            "Genie:Speak:Let's make the first question a multiplication question: 5 times 6.",
            "Genie:Play:Idle1_1",
            "Genie:Speak:If you wanted to use the keyboard, you would type 5; then the asterisk "
            "key; then 6. ",
            "Genie:Play:Idle1_1",
            "Genie:GestureAt:761,378",
            "Genie:Speak:If you wanted to use the calculator buttons, you would click the 5 "
            "button; then the multiply button; then the 6 button.",
            "wait run-on",
            "type txtQuest=5*6",
            "Genie:MoveTo:178,195",
            "Genie:GestureAt:11,195",
            "Genie:Speak:and the question would appear, just like magic.",
            "Genie:Play:Pleased",
            "Genie:MoveTo:178,243",
            "Genie:GestureAt:11,243",
            "Genie:Speak:If you want to make sure that I know the correct answer, just click the "
            "Check Answer Button here.",
            "wait run-on",
            "click",
            "type txtanswer=30",
            "Genie:GestureAt:11,243",
            "Genie:Speak:and the answer will show up in the box.",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:178,297",
            "Genie:GestureAt:11,297",
            "Genie:Speak:Now we're ready to add this question to the quiz. We do this by clicking "
            "the add to quiz button.",
            "wait run-on",
            "click",
            "row ",
            "Genie:GestureAt:178,664",
            "Genie:Speak:The question appears in the list.",
            "Genie:Play:Idle1_1",
            "Genie:Speak:We're ready to add our second question.",
            "Genie:MoveTo:178,195",
            "Genie:GestureAt:11,195",
            "Genie:Speak:This time we'll add a division question. What is 8 divided by 2?",
            "wait run-on",
            "type txtQuest=8/2",
            "Genie:GestureAt:11,195",
            "Genie:Speak:You'll notice that the forward slash doesn't look too much like a "
            "division sign, but don't worry about that. When you play the quiz you will see a "
            "proper division sign.",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:178,243",
            "Genie:GestureAt:11,243",
            "Genie:Speak:Again we click the Check Answer button to check the answer.",
            "wait run-on",
            "click",
            "type txtanswer=4",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:178,297",
            "Genie:GestureAt:11,297",
            "Genie:Speak:Then click the add to quiz button.",
            "wait run-on",
            "click",
            "row ",
            "Genie:GestureAt:178,664",
            "Genie:Speak:Again the question appears in the list.",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:178,195",
            "Genie:GestureAt:11,195",
            "Genie:Speak:Now we add our third question. What is one half plus one quarter?",
            "wait run-on",
            "type txtQuest=1|2+1|4",
            "Genie:Speak:Again it doesn't look too much like a fraction here, but it will look "
            "right when you play the quiz.",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:178,243",
            "Genie:GestureAt:11,243",
            "Genie:Speak:We click the Check Answer button to check the answer.",
            "wait run-on",
            "click",
            "type txtanswer=3|4",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:178,297",
            "Genie:GestureAt:11,297",
            "Genie:Speak:Then we click the add to quiz button.",
            "wait run-on",
            "click",
            "row ",
            "Genie:GestureAt:178,664",
            "Genie:Speak:Again the question appears in the list.",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:178,195",
            "Genie:GestureAt:11,195",
            "Genie:Speak:Now we'll add our last question, and we'll make this one a bit more "
            "complicated. 5 plus 3 minus 4 divided by 2",
            "wait run-on",
            "type txtQuest=5+3-4/2",
            "Genie:Play:Idle1_1",
            "Genie:Speak:Whenever you have multiplications or divisions in the same question as "
            "additions or subtractions,\\pau=400\\ \\emp\\unless you use brackets,\\pau=200\\ the "
            "multiplications and divisions will be calculated first.",
            "Genie:Play:Idle1_1",
            "Genie:Speak:With this question, the 4 divided by 2 will be calculated first.",
            "Genie:MoveTo:178,243",
            "Genie:GestureAt:11,243",
            "Genie:Speak:We'll click the Check Answer Button and see how this works.",
            "wait run-on",
            "click",
            "type txtanswer=6",
            "Genie:Play:Idle1_1",
            "Genie:Speak:First 4 is divided by 2, giving 2.",
            "Genie:Play:Idle1_1",
            "Genie:Speak:Then 5 plus 3, \\emp\\minus 2, is \\emp\\6.",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:178,297",
            "Genie:GestureAt:11,297",
            "Genie:Speak:Again we click the add to quiz button",
            "wait run-on",
            "click",
            "row ",
            "Genie:GestureAt:178,664",
            "Genie:Speak:and the question appears in the list.",
            "Genie:Play:Idle1_1",
            "Genie:Speak:Now we've finished adding questions to the quiz; so we click the Save "
            "Quiz button.",
            "wait run-on",
            "click",
            "save",
            "Genie:Play:Pleased",
            "Genie:Speak:That's \\emp\\it! You've made a new math quiz. Congratulations!",
            "Genie:Play:RestPose",
            "Genie:Speak:Of course you can enter more complex questions than the ones we have used "
            "here. Anything up to 100 characters long is OK.",
            "Genie:Play:Idle1_1",
            "Genie:Speak:You might want to know how to do math questions with \\emp\\words in "
            "them.",
            "Genie:Speak:Questions like: if I had 3 oranges and I took away 1, how many would be "
            "left?",
            "Genie:Play:Idle1_1",
            "Genie:Speak:\\emp\\These kind of questions should be put into a multiple choice quiz "
            "\\emp\\instead of a math quiz.\\pau=200\\ \"",
            "Genie:Speak:Math quizzes can only contain numbers and mathematical symbols: "
            "\\pau=600\\plus, minus, multiplication, division, fraction, percent and bracket "
            "signs.\\pau=200\\",
            "Genie:Speak:Multiple choice quizzes can contain anything you \\emp\\want.",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:424,421",
            "Genie:GestureAt:424,721",
            "Genie:Speak:If you want to see this demo again at any time, just click the 'View "
            "Demo' button here.",
            "Genie:MoveTo:305,421",
            "Genie:GestureAt:305,721",
            "Genie:Speak:Or you can always click on the help button to see some written "
            "instructions on making new lists.",
            "Genie:Play:RestPose",
            "Genie:Speak:\\emp\\Thanks for viewing the demonstration. Bye for now.",
            "Genie:Play:Wave",
            "type txtName=",
            "clear list",
            "wait run-on",
            "end",
            "Genie:Hide:",
        };
        // The lines are compared one by one so that a failure names the first line that differs;
        // log.value(i) gives an empty string past the log's end instead of failing out of range.
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(log.value(i), expected.at(i));
        // The size is checked after the lines, which catches extra entries at the log's end.
        QCOMPARE(log.size(), expected.size());
        QVERIFY(keypadOff);
        // The demo must save exactly the sample bytes under "Quiz1".
        QCOMPARE(read("Quiz1"), kSample);
        verifyIdle(f);
        // After the save, the list counts as saved.
        QVERIFY(!f.boolListDirty);
        // A whole run must raise no dialog.
        QVERIFY(env->dialogs.prompts().isEmpty());
    }

    // Where Genie is sent during the whole run, at each screen size: his box (the size the
    // characters are loaded at) never covers Exit Demo, the one button that stops the run.
    void genieNeverCoversExitDemo_data() { addScreenSizes(); }
    // Runs once for each screen size that addScreenSizes supplies.
    void genieNeverCoversExitDemo()
    {
        QFETCH(QSize, screen);
        MathQuizCreator &f = MathQuizCreator::instance();
        f.Show();
        // The check starts the run from cmdDemo and compares Genie's box against cmdExitDemo at
        // the given screen size.
        checkGenieKeepsOffExitDemo(f, f.cmdDemo, f.cmdExitDemo, screen);
    }

    // Exit Demo at a run-on wait: Genie stops and goes at once, the screen is emptied and its
    // keypad back on; the run then goes through its remaining steps without pausing, adds its
    // remaining questions, saves nothing and ends with the screen empty.
    void exitDemoRunsOn_data()
    {
        QTest::addColumn<int>("at");
        // The wait numbers count the run-on waits of the whole run: 1 is the name's, 5 is the
        // second question's typing, and 14 is the save's.
        QTest::newRow("the name") << 1;
        QTest::newRow("second question") << 5;
        QTest::newRow("the save") << 14;
    }
    // In Manual mode the fake characters finish nothing by themselves: waits before the chosen one
    // are released with finishAll, and the chosen one is left hanging until Exit Demo is clicked.
    void exitDemoRunsOn()
    {
        QFETCH(int, at);
        MathQuizCreator &f = show();
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        bool restoredAtOnce = false;
        onWait = [&](int n) {
            if (n == at)
                QTimer::singleShot(0, f.cmdExitDemo, [&] {
                    f.cmdExitDemo->click();
                    restoredAtOnce = f.Frame2->isEnabled() && !f.txtQuest->isReadOnly() &&
                                     f.cmdExitDemo->isHidden();
                });
            else if (n < at)
                env->agents.finishAll();
        };
        f.cmdDemo->click();
        flushCalls();
        QVERIFY(restoredAtOnce);
        // 15 is every run-on wait of the whole run, so a stopped run still passes each wait: the
        // name, then the question, Check Answer and add for each of the four questions, then the
        // save and the closing wait.
        QCOMPARE(log.count("wait run-on"), 15);
        // The stopped run logs "save skipped" in place of the save.
        QVERIFY(log.contains("save skipped"));
        QVERIFY(!log.contains("save"));
        // Once Exit Demo has stopped and hidden them, the characters are asked nothing more
        // (the end's clean-up only hides them again): no hidden voice goes on with the lines.
        const int stop = log.lastIndexOf("Genie:Hide:fast");
        QVERIFY(stop > 0);
        for (const QString &line : log.mid(stop + 1))
            QVERIFY2(!line.contains(':') || line.endsWith(":Hide:"), qPrintable(line));
        // Nothing was saved, so the folder holds no file.
        QCOMPARE(listed(), QStringList());
        verifyIdle(f);
        // The questions it added are unsaved.
        QVERIFY(f.boolListDirty);
    }

    // A teacher's own "Quiz1" (in any letter case) is kept, after a whole run and after a
    // stopped one; an earlier sample is written over.
    void teachersQuizKept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("stop");
        // A teacher's own quiz, whose bytes differ from the sample.
        const QByteArray own = "2+2_4@2 plus 2\r\n";
        QTest::newRow("Quiz1") << "Quiz1" << own << false;
        QTest::newRow("quiz1, stopped") << "quiz1" << own << true;
        // A file that already holds the sample bytes counts as an earlier sample and is written
        // over; the file name keeps its "QUIZ1" case.
        QTest::newRow("earlier sample") << "QUIZ1" << kSample << false;
    }
    void teachersQuizKept()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, stop);
        QFile file(quizPath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        MathQuizCreator &f = show();
        // Exit Demo is clicked at wait 14, the save's, so the stopped run reaches the save step
        // and skips it.
        if (stop)
            clickAtWait(14, f.cmdExitDemo);
        f.cmdDemo->click();
        QCOMPARE(read(name), bytes);
        // Exactly one file remains, under the teacher's letter case, so no second "Quiz1" was
        // created next to it.
        QCOMPARE(listed(), QStringList{name});
        verifyIdle(f);
    }

    // The guided demo's arrival runs the demonstration and then lets the hidden chooser go;
    // View Demo leaves a chooser alone. An error inside the run (no characters) leaves the
    // screen running with its keypad back on, and Exit Demo ends the guided demo.
    void guidedArrival()
    {
        // With the game kind "Math", a chooser loaded and boolMathDemo set, showing the form
        // starts the demonstration on arrival.
        Common::strGameKind = "Math";
        ListChooser::instance();
        Common::boolMathDemo = true;
        MathQuizCreator &f = show();
        QCOMPARE(read("Quiz1"), kSample);
        // After the guided run, the chooser is unloaded and the flag is cleared.
        QVERIFY(!ListChooser::isLoaded());
        QVERIFY(!Common::boolMathDemo);
        verifyIdle(f);

        // A chooser loaded again survives a plain View Demo run, because only the guided arrival
        // unloads it.
        ListChooser::instance();
        f.cmdDemo->click();
        QVERIFY(ListChooser::isLoaded());
    }
    void errorThenExitDemo()
    {
        Common::strGameKind = "Math";
        ListChooser::instance();
        Common::boolMathDemo = true;
        // With no characters loaded, the run stops on an error, which is logged as "error 91".
        Common::objCharacters = {};
        MathQuizCreator &f = show();
        flushCalls();
        QCOMPARE(log.last(), QString("error 91"));
        // The failed run still counts as running, with Exit Demo shown, but the keypad and boxes
        // take input again.
        QVERIFY(f.boolDemoRunning);
        QVERIFY(f.cmdExitDemo->isVisible());
        QVERIFY(f.Frame2->isEnabled());
        QVERIFY(!f.txtQuest->isReadOnly());
        // While the demo counts as running, the menu button does not unload the form.
        f.cmdMenu->click();
        QVERIFY(MathQuizCreator::isLoaded());
        // Exit Demo alone ends the stuck run: the flag, the guided-demo flag and the chooser are
        // all cleared.
        f.cmdExitDemo->click();
        QVERIFY(!f.boolDemoRunning);
        QVERIFY(f.cmdExitDemo->isHidden());
        QVERIFY(!Common::boolMathDemo);
        QVERIFY(!ListChooser::isLoaded());
    }
};

// Uses a full application because the test drives widgets.
QTEST_MAIN(TestMathDemo)
#include "tst_mathdemo.moc"
