// Genie's demonstration of making a multiple-choice quiz on "Create a Quiz", on the fake
// character engine in a temporary data folder: the whole run, Exit Demo at its leaving wait
// and at its run-on waits, the teacher's own "Quiz1", and the guided demo's chooser.

#include "support/DemoTest.h"
#include "support/TestFiles.h"

#include "core/Common.h"
#include "lists/DemoRunner.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Stage.h"
#include "play/ListChooser.h"
#include "quizzes/QuizCreator.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

namespace {
const QByteArray kSample =
    "In what city is the Eiffel tower?_London_Eiffel_New York_Paris_4_\r\n"
    "What is 3 times 4?_7_12_8_16_2_\r\n"
    "What is the meaning of courtesy?_politeness_bowing at the waist_free parking_a woman's bow "
    "made by bending at the knees_1_\r\n";
}

class TestQuizDemo : public DemoTest
{
    Q_OBJECT

    QString quizPath(const QString &name) const { return dir->filePath("data/QList/" + name); }
    QByteArray read(const QString &name) const { return TestFiles::fileBytes(quizPath(name)); }
    QStringList listed() const { return QDir(dir->filePath("data/QList")).entryList(QDir::Files); }
    QuizCreator &show()
    {
        QuizCreator &f = QuizCreator::instance();
        f.Show();
        f.resize(1024, 768);
        return f;
    }
    void verifyIdle(QuizCreator &f)
    {
        QVERIFY(!f.boolDemoRunning);
        QVERIFY(f.cmdExitDemo->isHidden());
        QCOMPARE(f.lvwList->topLevelItemCount(), 0);
        QCOMPARE(f.txtName->text(), QString());
        QCOMPARE(f.txtQuest->toPlainText(), QString());
        QCOMPARE(f.txtCorrect->text(), QString());
        for (QLineEdit *box : f.txtAnsw)
            QCOMPARE(box->text(), QString());
        for (QLineEdit *box : {f.txtName, f.txtAnsw[0], f.txtAnsw[3], f.txtCorrect})
            QVERIFY(!box->isReadOnly());
        QVERIFY(!f.txtQuest->isReadOnly());
        QVERIFY(!Common::character(Common::kGenie).Visible());
    }

private Q_SLOTS:
    void init() { openDemoStage("QList"); }
    void cleanup()
    {
        closeDemoStage([] {
            QuizCreator::unloadInstance();
            ListChooser::unloadInstance();
        });
    }
    // Where Genie is sent during the whole run, at each screen size: his box (the size the
    // characters are loaded at) never covers Exit Demo, the one button that stops the run.
    void genieNeverCoversExitDemo_data() { addScreenSizes(); }
    void genieNeverCoversExitDemo()
    {
        QFETCH(QSize, screen);
        QuizCreator &f = QuizCreator::instance();
        f.Show();
        checkGenieKeepsOffExitDemo(f, f.cmdDemo, f.cmdExitDemo, screen);
    }

    // View Demo plays the whole demonstration: every call, every wait with its kind, every
    // typed value, question added, click and the save, in order; the boxes take no typing
    // while it plays.
    void wholeDemonstration()
    {
        QuizCreator &f = show();
        bool locked = false;
        onWait = [&](int n) {
            if (n == 1)
                locked = f.txtQuest->isReadOnly() && f.txtName->isReadOnly() &&
                         f.txtCorrect->isReadOnly();
        };
        f.cmdDemo->click();
        flushCalls();
        if (qEnvironmentVariableIsSet("DUMP_DEMO_LOG"))
            for (const QString &line : log)
                qWarning().noquote() << line;
        // On a 1024 x 768 screen: the panel's left edge is x 10, its middle x 512 and two
        // thirds across x 679; a box's row is its top; the list's bottom edge is y 655, and
        // after the third question Genie points there too.
        const QStringList expected = {
            "Genie:Show:",
            "start QuizDemo",
            "Genie:Play:Explain",
            "Genie:Speak:This is where you add new \\emp\\quizzes.",
            "Genie:MoveTo:732,412",
            "Genie:GestureAt:732,712",
            "Genie:Speak:If you want to stop this demo at any time, just click the Exit Demo "
            "button.",
            "Genie:Play:Pleased",
            "Genie:Speak:Apart from that, you don't need to click or type anything. I'll do it "
            "\\emp\\all.",
            "Genie:Play:Idle1_1",
            "Genie:Play:Explain",
            "Genie:Speak:You can make math quizzes, geography quizzes, \\emp\\science "
            "quizzes\\pau=200\\ - in fact \\emp\\any kind of quiz you want.",
            "Genie:Play:Pleased",
            "Genie:Speak:You can even make quizzes out of \\emp\\homework.",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:512,51",
            "Genie:Speak:The first thing to do when you add a new quiz is name it.",
            "Genie:GestureAt:10,51",
            "Genie:Speak:Type the name of the quiz in here, where it says Enter quiz name. Lets "
            "call our quiz: Quiz 1.",
            "wait leaving",
            "type txtName=Quiz1",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:679,128",
            "Genie:GestureAt:10,128",
            "Genie:Speak:Then type in the first question. Lets make the first question a geography "
            "question. In what city is the Eiffel tower?",
            "wait run-on",
            "type txtQuest=In what city is the Eiffel tower?",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:512,90",
            "Genie:GestureAt:10,90",
            "Genie:Speak:Next type in four different answers, one of which is the correct answer. "
            "We'll make the answers: London,\\pau=200\\ Eiffel,\\pau=200\\ New York,\\pau=200\\ "
            "and Paris.",
            "wait run-on",
            "type txtAnsw0=London",
            "type txtAnsw1=Eiffel",
            "type txtAnsw2=New York",
            "type txtAnsw3=Paris",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:679,248",
            "Genie:GestureAt:10,248",
            "Genie:Speak:Now we type in the number of the correct answer.",
            "Genie:Speak:\\pau=200\\The correct answer is Paris. This is answer number 4, so we'll "
            "type in 4.",
            "wait run-on",
            "type txtCorrect=4",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:679,274",
            "Genie:GestureAt:10,274",
            "Genie:Speak:Now we're ready to add this question to the quiz. We do this by clicking "
            "the add to quiz button.",
            "wait run-on",
            "click",
            "row ",
            "Genie:GestureAt:679,655",
            "Genie:Speak:The question appears in the list.",
            "Genie:Play:Idle1_1",
            "Genie:Speak:We're ready to add our second question.",
            "Genie:MoveTo:679,128",
            "Genie:GestureAt:10,128",
            "Genie:Speak:This time we'll add a math question. What is 3 times 4?",
            "wait run-on",
            "type txtQuest=What is 3 times 4?",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:512,90",
            "Genie:GestureAt:10,90",
            "Genie:Speak:Then type in 4 different answers:\\pau=200\\ 7,\\pau=200\\ 12,\\pau=200\\ "
            "8,\\pau=200\\ and 16.",
            "wait run-on",
            "type txtAnsw0=7",
            "type txtAnsw1=12",
            "type txtAnsw2=8",
            "type txtAnsw3=16",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:679,248",
            "Genie:GestureAt:10,248",
            "Genie:Speak:The correct answer is 12. This is answer number 2, so we type 2 here.",
            "wait run-on",
            "type txtCorrect=2",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:679,274",
            "Genie:GestureAt:10,274",
            "Genie:Speak:Then click the add to quiz button.",
            "wait run-on",
            "click",
            "row ",
            "Genie:GestureAt:679,655",
            "Genie:Speak:Again the question appears in the list.",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:679,128",
            "Genie:Play:GestureRight",
            "Genie:Speak:Now we add our third question. What is the meaning of courtesy?",
            "wait run-on",
            "type txtQuest=What is the meaning of courtesy?",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:512,90",
            "Genie:GestureAt:10,90",
            "Genie:Speak:\\Map=\"We'll make the answers: politeness. boughing at the waist. free "
            "parking. and a woman's bough, made by bending at the knees.\"=\"We'll make the "
            "answers: politeness; bowing at the waist; free parking; and a woman's bow made by "
            "bending at the knees.\"\\.",
            "wait run-on",
            "type txtAnsw0=politeness",
            "type txtAnsw1=bowing at the waist",
            "type txtAnsw2=free parking",
            "type txtAnsw3=a woman's bow made by bending at the knees",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:679,248",
            "Genie:GestureAt:10,248",
            "Genie:Speak:The correct answer is answer number 1, politeness, so we type 1 here.",
            "wait run-on",
            "type txtCorrect=1",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:679,274",
            "Genie:GestureAt:10,274",
            "Genie:Speak:Then click the add to quiz button.",
            "wait run-on",
            "click",
            "row ",
            "Genie:GestureAt:679,655",
            "Genie:Speak:Again the question appears in the list.",
            "Genie:Play:Idle1_1",
            "Genie:Speak:Now we've finished adding questions to the quiz; so we click on the 'Save "
            "Quiz' button.",
            "wait run-on",
            "click",
            "save",
            "Genie:Play:Pleased",
            "Genie:Speak:That's \\emp\\it! You've made a new quiz. Congratulations!",
            "Genie:Play:Idle1_1",
            "Genie:MoveTo:252,412",
            "Genie:GestureAt:252,712",
            "Genie:Speak:If you want to see this demo again at any time, just click the 'View "
            "Demo' button here.",
            "Genie:MoveTo:113,412",
            "Genie:GestureAt:113,712",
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
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(log.value(i), expected.at(i));
        QCOMPARE(log.size(), expected.size());
        QVERIFY(locked);
        QCOMPARE(read("Quiz1"), kSample);
        verifyIdle(f);
        QVERIFY(!f.boolListDirty);
        QVERIFY(env->dialogs.prompts().isEmpty());
    }

    // Exit Demo at the name's wait (the only leaving one) ends the run there: nothing more
    // is typed, said or added. At a later wait, Genie and Merlin stop and go at once and the
    // screen is emptied; the run then goes through its remaining steps without pausing,
    // saves nothing and ends with the screen empty.
    void exitDemo_data()
    {
        QTest::addColumn<int>("at");
        QTest::newRow("the name (leaving)") << 1;
        QTest::newRow("second question") << 6;
        QTest::newRow("the save") << 14;
    }
    void exitDemo()
    {
        QFETCH(int, at);
        QuizCreator &f = show();
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        bool restoredAtOnce = false;
        onWait = [&](int n) {
            if (n == at)
                QTimer::singleShot(0, f.cmdExitDemo, [&] {
                    f.cmdExitDemo->click();
                    restoredAtOnce = !f.txtQuest->isReadOnly() && f.cmdExitDemo->isHidden();
                });
            else if (n < at)
                env->agents.finishAll();
        };
        f.cmdDemo->click();
        flushCalls();
        QVERIFY(restoredAtOnce);
        if (at == 1) {
            const int w = log.indexOf("wait leaving");
            QCOMPARE(log.mid(w + 1),
                     (QStringList{"Genie:Stop:", "Genie:StopAll:", "Merlin:Stop:",
                                  "Merlin:StopAll:", "Genie:Hide:fast", "stopped"}));
        } else {
            QCOMPARE(log.count("wait run-on"), 14);
            QVERIFY(log.contains("save skipped"));
            QVERIFY(!log.contains("save"));
            // Once Exit Demo has stopped and hidden them, the characters are asked nothing more
            // (the end's clean-up only hides them again): no hidden voice goes on with the lines.
            const int stop = log.lastIndexOf("Genie:Hide:fast");
            QVERIFY(stop > 0);
            for (const QString &line : log.mid(stop + 1))
                QVERIFY2(!line.contains(':') || line.endsWith(":Hide:"), qPrintable(line));
        }
        QCOMPARE(listed(), QStringList());
        verifyIdle(f);
    }

    // A teacher's own "Quiz1" (in any letter case) is kept, after a whole run and after a
    // stopped one; an earlier sample is written over.
    void teachersQuizKept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("stop");
        const QByteArray own = "Capital of France?_Paris_Rome_Oslo_Bern_1_\r\n";
        QTest::newRow("Quiz1") << "Quiz1" << own << false;
        QTest::newRow("quiz1, stopped") << "quiz1" << own << true;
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
        QuizCreator &f = show();
        if (stop)
            clickAtWait(14, f.cmdExitDemo);
        f.cmdDemo->click();
        QCOMPARE(read(name), bytes);
        QCOMPARE(listed(), QStringList{name});
        verifyIdle(f);
    }

    // View Demo with questions not saved asks first: Cancel starts nothing (the click still
    // sounds), No lets them go and the demonstration plays.
    void unsavedQuestionsAsk_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("starts");
        QTest::newRow("cancel") << int(vbCancel) << false;
        QTest::newRow("no") << int(vbNo) << true;
    }
    void unsavedQuestionsAsk()
    {
        QFETCH(int, answer);
        QFETCH(bool, starts);
        QuizCreator &f = show();
        f.txtName->setText("mine");
        f.txtQuest->setPlainText("Two and two?");
        f.txtAnsw[0]->setText("3");
        f.txtAnsw[1]->setText("4");
        f.txtAnsw[2]->setText("5");
        f.txtAnsw[3]->setText("6");
        f.txtCorrect->setText("2");
        f.cmdAdd->click();
        QCOMPARE(f.lvwList->topLevelItemCount(), 1);
        env->dialogs.answerMsgBox(answer);
        f.cmdDemo->click();
        flushCalls();
        QCOMPARE(env->dialogs.prompts().value(0), QString("Save list?"));
        QCOMPARE(log.contains("start QuizDemo"), starts);
        if (starts) {
            QCOMPARE(read("Quiz1"), kSample);
            verifyIdle(f);
        } else {
            QCOMPARE(f.lvwList->topLevelItemCount(), 1);
            QVERIFY(!f.boolDemoRunning);
            QVERIFY(f.boolListDirty);
        }
    }

    // The guided demo's arrival runs the demonstration and then lets the hidden chooser go;
    // View Demo leaves a chooser alone. An error inside the run (no characters) leaves the
    // screen running with its boxes taking typing, and Exit Demo ends the guided demo.
    void guidedArrival()
    {
        Common::strGameKind = "Quiz";
        ListChooser::instance();
        Common::boolQuizDemo = true;
        QuizCreator &f = show();
        QCOMPARE(read("Quiz1"), kSample);
        QVERIFY(!ListChooser::isLoaded());
        QVERIFY(!Common::boolQuizDemo);
        verifyIdle(f);

        ListChooser::instance();
        f.cmdDemo->click();
        QVERIFY(ListChooser::isLoaded());
    }
    void errorThenExitDemo()
    {
        Common::strGameKind = "Quiz";
        ListChooser::instance();
        Common::boolQuizDemo = true;
        Common::objCharacters = {};
        QuizCreator &f = show();
        flushCalls();
        QCOMPARE(log.last(), QString("error 91"));
        QVERIFY(f.boolDemoRunning);
        QVERIFY(f.cmdExitDemo->isVisible());
        QVERIFY(!f.txtQuest->isReadOnly());
        f.Command2->click();
        QVERIFY(QuizCreator::isLoaded());
        f.cmdExitDemo->click();
        QVERIFY(!f.boolDemoRunning);
        QVERIFY(f.cmdExitDemo->isHidden());
        QVERIFY(!Common::boolQuizDemo);
        QVERIFY(!ListChooser::isLoaded());
    }
};

QTEST_MAIN(TestQuizDemo)
#include "tst_quizdemo.moc"
