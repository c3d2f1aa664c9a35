// The quiz creator in a temporary program and data folder: the add checks, Enter in the
// question box, Delete Question, saving and its name rule on every road to it, leaving with
// unsaved questions, and the buttons while a demonstration runs.

#include "support/ScreenTest.h"
#include "support/TestFiles.h"

#include "core/Common.h"
#include "lists/ListKinds.h"
#include "lists/MaintenanceHub.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/GraphicalButton.h"
#include "quizzes/QuizCreator.h"
#include "quizzes/QuizQuestionChecks.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

namespace {

// Messages are compared exactly. kQuestion and kNumber end in a blank because the screen joins
// several messages into one prompt.
const QString kQuestion = "Please enter a question. ";
const QString kNumber = "The number of the correct answer must be 1,2,3 or 4. ";
const QString kSaved = "Your quiz has been saved.";

} // namespace

// Drives the quiz creator through its widgets in a temporary stage. init opens the QList stage
// before each test, and cleanup closes help windows and unloads the creator, hub and main menu so
// the next test finds none of them loaded.
class TestQuiz1 : public ScreenTest
{
    Q_OBJECT

    QString quizPath(const QString &name) const { return dir->filePath("data/QList/" + name); }
    // The quiz file is read as raw bytes, so the separators and CRLFs are checked exactly.
    QByteArray readQuiz(const QString &name) const { return TestFiles::fileBytes(quizPath(name)); }
    void writeQuiz(const QString &name, const QByteArray &bytes)
    {
        TestFiles::putBytes(quizPath(name), bytes);
    }

    // Opens the screen through the "Quiz" entry of ListKinds, the same route the other screens
    // use, then hands back the single instance.
    QuizCreator &show()
    {
        ListKinds::creator("Quiz")();
        return QuizCreator::instance();
    }
    // Index 0 is the question, 1 to 4 are the answers and 5 is the correct number. value() gives
    // an empty string for a missing index, so a shorter list leaves boxes empty.
    void fill(QuizCreator &f, const QStringList &fields)
    {
        f.txtQuest->setPlainText(fields.value(0));
        for (int i = 0; i < 4; ++i)
            f.txtAnsw[i]->setText(fields.value(i + 1));
        f.txtCorrect->setText(fields.value(5));
    }
    void add(QuizCreator &f, const QStringList &fields)
    {
        fill(f, fields);
        f.cmdAdd->click();
    }
    // Reads the six columns in the same order that fill takes its fields.
    QStringList row(QuizCreator &f, int i)
    {
        QStringList out;
        for (int c = 0; c < 6; ++c)
            out.append(f.lvwList->topLevelItem(i)->text(c));
        return out;
    }

private Q_SLOTS:
    void init() { openStage("QList"); }
    void cleanup()
    {
        closeStage([] {
            HtmlHelpCloseAll();
            QuizCreator::unloadInstance();
            MaintenanceHub::unloadInstance();
            MainMenu::unloadInstance();
        });
    }

    // One add: the gathered messages in field order, or the row exactly as typed.
    void addChecks_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("messages");
        QTest::addColumn<QStringList>("stored");
        // All faults are gathered into one prompt in field order. The empty number box has its own
        // message rather than kNumber.
        QTest::newRow("everything empty")
            << QStringList{"", "", "", "", "", ""}
            << kQuestion + "Please enter an answer 1. Please enter an answer 2. Please enter an "
                           "answer 3. Please enter an answer 4. Please enter the number of the "
                           "correct answer. "
            << QStringList{};
        // "4" is a valid number, so only the underscore messages appear: one for each box holding
        // '_', which is the separator in the saved record.
        QTest::newRow("underscores everywhere")
            << QStringList{"a_", "_", "b_c", "d_", "_e", "4"}
            << "The question cannot contain an underscore. Answer 1 cannot contain an "
               "underscore. Answer 2 cannot contain an underscore. Answer 3 cannot contain an "
               "underscore. Answer 4 cannot contain an underscore. "
            << QStringList{};
        // The checks do not stop at the first fault: the empty question and the underscore in
        // answer 1 appear together.
        QTest::newRow("empty question, underscore answer")
            << QStringList{"", "a_b", "b", "c", "d", "1"}
            << kQuestion + "Answer 1 cannot contain an underscore. " << QStringList{};
        // Only exactly "1", "2", "3" or "4" passes. Blanks around a digit, a leading zero and a
        // trailing point are all refused with kNumber.
        for (const char *n : {"0", "5", " 1", "1 ", "01", "2.", "x"})
            QTest::newRow(qPrintable(QString("number \"%1\"").arg(n)))
                << QStringList{"Q", "a", "b", "c", "d", n} << kNumber << QStringList{};
        // A question made only of blanks counts as filled. Blanks are stored exactly as typed, not
        // trimmed.
        QTest::newRow("blanks are text, kept with their blanks")
            << QStringList{"   ", " a ", "b", "b", "b", "2"} << QString()
            << QStringList{"   ", " a ", "b", "b", "b", "2"};
        // Each break, whether "\n" or "\r\n", becomes a single blank in the stored question.
        QTest::newRow("pasted line breaks become blanks")
            << QStringList{"What is\nthe capital\r\nof France?",
                           "Paris",
                           "Rome",
                           "Oslo",
                           "Bern",
                           "1"}
            << QString()
            << QStringList{"What is the capital of France?", "Paris", "Rome", "Oslo", "Bern", "1"};
        // A control character pasted into a box would make the quiz read as binary: refused,
        // naming the box.
        QTest::newRow("a pasted BEL in the question")
            << QStringList{"Ring\a?", "a", "b", "c", "d", "1"}
            << "The question holds a control character (U+0007), which cannot be saved. "
               "Please take it out. "
            << QStringList{};
        QTest::newRow("a pasted ESC in answer 3")
            << QStringList{"Q", "a", "b", "c\x1b[0m", "d", "1"}
            << "The answer 3 holds a control character (U+001B), which cannot be saved. "
               "Please take it out. "
            << QStringList{};
        // An invisible mark is written between the quotes as "<U+200F>" rather than as itself, so
        // the message shows something readable.
        QTest::newRow("a right-to-left mark, shown by its number")
            << QStringList{"Q", "a", "b\u200F", "c", "d", "1"}
            << "The character \"<U+200F>\" (U+200F) cannot be saved in this file. Please use a "
               "different character. "
            << QStringList{};
        // The file's encoding cannot hold this character, so it is refused and both the character
        // and its number are named.
        QTest::newRow("a character the file cannot hold")
            << QStringList{"Q", QString::fromUtf8("\u0101"), "b", "c", "d", "3"}
            << QString::fromUtf8("The character \"\u0101\" (U+0101) cannot be saved in this "
                                 "file. Please use a different character. ")
            << QStringList{};
    }
    // On success there is no prompt, one row exactly as expected, the dirty flag set and cleared
    // boxes. On refusal there is one prompt, no row, a clean flag and the typed text left in
    // place.
    void addChecks()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, messages);
        QFETCH(QStringList, stored);
        QuizCreator &f = show();
        add(f, fields);
        if (messages.isEmpty()) {
            QCOMPARE(env->dialogs.prompts(), QStringList());
            QCOMPARE(f.lvwList->topLevelItemCount(), 1);
            QCOMPARE(row(f, 0), stored);
            QVERIFY(f.boolListDirty);
            // Only the question, answer 4 and the number box are checked as emptied after a
            // successful add.
            QVERIFY(f.txtQuest->toPlainText().isEmpty() && f.txtAnsw[3]->text().isEmpty() &&
                    f.txtCorrect->text().isEmpty());
        } else {
            QCOMPARE(env->dialogs.prompts(), QStringList{messages});
            QCOMPARE(f.lvwList->topLevelItemCount(), 0);
            QVERIFY(!f.boolListDirty);
            QCOMPARE(f.txtQuest->toPlainText(), fields.at(0));
            QCOMPARE(f.txtCorrect->text(), fields.at(5));
        }
    }

    // Enter in the question box takes out the first line break of the text; the caret stays
    // where the typing was.
    void enterInTheQuestion()
    {
        QuizCreator &f = show();
        // Return first inserts a break, and the screen then takes it out, so the text keeps going
        // on one line: "What now".
        f.txtQuest->setFocus();
        QTest::keyClicks(f.txtQuest, "What");
        QTest::keyClick(f.txtQuest, Qt::Key_Return);
        QTest::keyClicks(f.txtQuest, " now");
        QCOMPARE(f.txtQuest->toPlainText(), QString("What now"));

        // A pasted break earlier in the text goes instead of the one just typed.
        f.txtQuest->setPlainText("one\ntwo");
        // With the caret at the end, Enter makes "one\ntwo\n". The first break is the pasted one,
        // so removing it leaves "onetwo\n".
        f.txtQuest->moveCursor(QTextCursor::End);
        QTest::keyClick(f.txtQuest, Qt::Key_Enter);
        QCOMPARE(f.txtQuest->toPlainText(), QString("onetwo\n"));

        // Other keys change nothing.
        f.txtQuest->setPlainText("a\nb");
        // A key other than Return or Enter leaves the pasted break alone.
        QTest::keyClick(f.txtQuest, Qt::Key_Left);
        QCOMPARE(f.txtQuest->toPlainText(), QString("a\nb"));
    }

    void deleteQuestion()
    {
        QuizCreator &f = show();
        f.cmdDel->click(); // an empty list: nothing
        add(f, {"Q1", "a", "b", "c", "d", "1"});
        add(f, {"Q2", "a", "b", "c", "d", "2"});
        f.txtName->setText("wk");
        // Saving first makes the list clean, so the dirty flag later shows only the effect of the
        // deletion. vbOK answers the "saved" message.
        env->dialogs.answerMsgBox(vbOK);
        QVERIFY(f.SaveQuiz());
        env->dialogs.clear();
        f.lvwList->clearSelection();
        f.cmdDel->click(); // no selected row: nothing
        QCOMPARE(env->dialogs.prompts(), QStringList());

        f.lvwList->setCurrentItem(f.lvwList->topLevelItem(1));
        // Answering No keeps both rows and leaves the flag clean.
        env->dialogs.answerMsgBox(vbNo);
        f.cmdDel->click();
        QCOMPARE(f.lvwList->topLevelItemCount(), 2);
        QVERIFY(!f.boolListDirty);
        env->dialogs.answerMsgBox(vbYes);
        f.cmdDel->click();
        // One confirmation for each of the two clicks. Each names the selected row's question
        // text.
        QCOMPARE(
            env->dialogs.prompts(),
            QStringList(2, "Are you sure you want to delete the question 'Q2' from the quiz?"));
        QCOMPARE(f.lvwList->topLevelItemCount(), 1);
        // The deletion is not in the file yet: leaving must ask.
        QVERIFY(f.boolListDirty);
    }

    // A quiz holds at most 32,767 questions: the next add is refused before anything grows.
    void fullListRefusesAnAdd()
    {
        QuizCreator &f = show();
        QList<QTreeWidgetItem *> rows;
        // The rows are put in directly, not through add, to reach the limit quickly.
        for (int i = 0; i < 32767; ++i)
            rows.append(new QTreeWidgetItem(QStringList{"Q", "a", "b", "c", "d", "1"}));
        f.lvwList->addTopLevelItems(rows);
        add(f, {"One more", "a", "b", "c", "d", "1"});
        QCOMPARE(env->dialogs.prompts(), QStringList{"A quiz holds at most 32,767 questions. "});
        QCOMPARE(f.lvwList->topLevelItemCount(), 32767);
        QCOMPARE(f.txtQuest->toPlainText(), QString("One more"));
    }

    // SaveQuiz on its own (the road Back and Main Menu take) runs the name rule too.
    void saveQuiz_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("existing"); // a file already in the quiz folder
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("prompts");
        // The forbidden-characters message is taken from the class rather than copied, so only
        // which message appears is tested here.
        const QString chars = QuizCreator::nameCharsMessage();
        const QString exists = "There is already a list called %1. Do you want to overwrite it "
                               "with this list?";
        QTest::newRow("new") << "Week 1"
                             << "" << QList<int>{} << true << QStringList{kSaved};
        QTest::newRow("empty name")
            << ""
            << "" << QList<int>{} << false << QStringList{"Please enter a name for this Quiz."};
        QTest::newRow("overwrite yes")
            << "wk"
            << "wk" << QList<int>{vbYes} << true << QStringList{exists.arg("wk"), kSaved};
        QTest::newRow("overwrite no")
            << "wk"
            << "wk" << QList<int>{vbNo} << false << QStringList{exists.arg("wk")};
        // The existing-name check ignores case, but the question repeats the name as typed, "WK".
        QTest::newRow("same name in other case")
            << "WK"
            << "wk" << QList<int>{vbNo} << false << QStringList{exists.arg("WK")};
        // Each name with a forbidden character gets the same message, and no overwrite question is
        // asked.
        for (const char *bad : {"a*b", "a/b", "~x", "a\\b"})
            QTest::newRow(qPrintable(QString("name \"%1\"").arg(bad)))
                << bad << "" << QList<int>{} << false << QStringList{chars};
        // ".." holds none of the characters that sentence names: it is said as what it is.
        QTest::newRow("name \"..\"") << ".."
                                     << "" << QList<int>{} << false
                                     << QStringList{"A list cannot be called \"..\": that name "
                                                    "stands for a folder. Please choose another "
                                                    "name."};
        // A control character, or a mark that would show the name reordered in the choosers,
        // is said as what it is.
        const QString control = "The name of the list holds a control character (U+%1), which "
                                "cannot be saved. Please take it out.";
        const QString mark = "The name of the list holds a mark that changes the direction of "
                             "the text (U+%1), which cannot be saved. Please take it out.";
        QTest::newRow("a tab") << "tab\there"
                               << "" << QList<int>{} << false << QStringList{control.arg("0009")};
        QTest::newRow("a right-to-left override")
            << QString::fromUtf8("sun\u202Emoon") << "" << QList<int>{} << false
            << QStringList{mark.arg("202E")};
        QTest::newRow("a right-to-left isolate")
            << QString::fromUtf8("sun\u2067moon") << "" << QList<int>{} << false
            << QStringList{mark.arg("2067")};
        QTest::newRow("a line separator")
            << QString::fromUtf8("sun\u2028moon") << "" << QList<int>{} << false
            << QStringList{"The name of the list holds a line separator (U+2028), which cannot "
                           "be saved. Please take it out."};
        // '?', '<', '>' and blanks pass the name rule, and the save succeeds here.
        QTest::newRow("other characters are the file system's")
            << "what? <yes>"
            << "" << QList<int>{} << true << QStringList{kSaved};
    }
    void saveQuiz()
    {
        QFETCH(QString, name);
        QFETCH(QString, existing);
        QFETCH(QList<int>, answers);
        QFETCH(bool, result);
        QFETCH(QStringList, prompts);
        // The old file is written before the screen opens. Each of its six fields is followed by
        // '_', as in the quiz records.
        if (!existing.isEmpty())
            writeQuiz(existing, "old_1_2_3_4_1_\r\n");
        QuizCreator &f = show();
        add(f, {"What is 2+2?", "3", "4", "5", "22", "2"});
        // The leading and trailing blanks of this question must survive into the file.
        add(f, {" Colour of the sky ", "blue", "blue", "grey", "black", "1"});
        f.txtName->setText(name);
        for (int a : answers)
            env->dialogs.answerMsgBox(a);
        QCOMPARE(f.SaveQuiz(), result);
        QCOMPARE(env->dialogs.prompts(), prompts);
        QCOMPARE(f.boolListDirty, !result);
        QCOMPARE(f.lvwList->topLevelItemCount(), 2);
        // Expects one file in the quiz folder when the save succeeded or a file already existed,
        // and none otherwise. For example, "overwrite no" leaves 1 and "empty name" leaves 0.
        const QString file = existing.isEmpty() ? name : existing;
        if (result)
            QCOMPARE(readQuiz(file), QByteArray("What is 2+2?_3_4_5_22_2_\r\n"
                                                " Colour of the sky _blue_blue_grey_black_1_\r\n"));
        else if (!existing.isEmpty())
            QCOMPARE(readQuiz(existing), QByteArray("old_1_2_3_4_1_\r\n"));
        // Nothing was written anywhere else.
        QCOMPARE(QDir(dir->filePath("data/QList")).entryList(QDir::Files).size(),
                 qsizetype(result || !existing.isEmpty()));
        // Nothing may land in the data folder itself, which would happen if a name could climb out
        // of QList.
        QCOMPARE(QDir(dir->filePath("data")).entryList(QDir::Files).size(), 0);
    }

    // The name rule on each of the three roads to a save.
    void nameRuleOnEveryRoad_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Save Quiz") << "cmdSave";
        QTest::newRow("Back, Yes") << "cmdBack";
        QTest::newRow("Main Menu, Yes") << "Command2";
    }
    void nameRuleOnEveryRoad()
    {
        QFETCH(QString, button);
        QuizCreator &f = show();
        add(f, {"Q", "a", "b", "c", "d", "1"});
        // "../escape" must be refused by the name rule before any path is built from it.
        f.txtName->setText("../escape");
        const bool leaving = button != "cmdSave";
        // On the leaving roads, Yes to "Save list?" leads to the save, so the name message follows
        // that question.
        if (leaving)
            env->dialogs.answerMsgBox(vbYes);
        f.findChild<GraphicalButton *>(button)->click();
        QStringList expected{QuizCreator::nameCharsMessage()};
        if (leaving)
            expected.prepend("Save list?");
        QCOMPARE(env->dialogs.prompts(), expected);
        QVERIFY(QuizCreator::isLoaded());
        QVERIFY(!QFile::exists(dir->filePath("data/escape")));
        QVERIFY(f.boolListDirty);
    }

    // A failed write is shown as the error number, a blank and its description, whichever
    // road led to it, and the screen stays with its list.
    void failedSave_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Save Quiz") << "cmdSave";
        QTest::newRow("Back, Yes") << "cmdBack";
        QTest::newRow("Main Menu, Yes") << "Command2";
    }
    void failedSave()
    {
        QFETCH(QString, button);
        QuizCreator &f = show();
        add(f, {"Q", "a", "b", "c", "d", "1"});
        f.txtName->setText("wk");
        // Removing the quiz folder makes the write fail, and the tests expect error 76 from it.
        QVERIFY(QDir(dir->filePath("data/QList")).removeRecursively());
        const bool leaving = button != "cmdSave";
        if (leaving)
            env->dialogs.answerMsgBox(vbYes);
        f.findChild<GraphicalButton *>(button)->click();
        const QStringList prompts = env->dialogs.prompts();
        QCOMPARE(prompts.size(), leaving ? 2 : 1);
        // The prompt must be the number, a blank and then some description, which is why more than
        // four characters are required.
        QVERIFY2(prompts.last().startsWith("76 "), qPrintable(prompts.last()));
        QVERIFY(prompts.last().size() > 4);
        QVERIFY(QuizCreator::isLoaded());
        // A failed save must stop the leaving road: neither destination opens and the program
        // keeps running.
        QVERIFY(!MaintenanceHub::isLoaded() && !MainMenu::isLoaded());
        QCOMPARE(f.lvwList->topLevelItemCount(), 1);
        QVERIFY(f.boolListDirty);
        QVERIFY(!env->programEnded());
    }

    void saveEmptyList()
    {
        QuizCreator &f = show();
        writeQuiz("wk", "old_1_2_3_4_1_\r\n");
        f.txtName->setText("wk");
        // Yes answers the overwrite question. Saving an empty list then leaves the old file at
        // zero bytes.
        env->dialogs.answerMsgBox(vbYes);
        f.cmdSave->click();
        QCOMPARE(env->dialogs.prompts().last(), kSaved);
        QCOMPARE(readQuiz("wk"), QByteArray());
    }

    // Back and Main Menu: "Save list?" only with unsaved questions.
    void leaving_data()
    {
        QTest::addColumn<bool>("toMenu");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("saved");
        QTest::newRow("nothing added, back") << false << false << QList<int>{} << true << false;
        QTest::newRow("nothing added, menu") << true << false << QList<int>{} << true << false;
        // Yes answers "Save list?" and OK answers "Your quiz has been saved."
        QTest::newRow("yes saves and leaves")
            << false << true << QList<int>{vbYes, vbOK} << true << true;
        QTest::newRow("no leaves") << true << true << QList<int>{vbNo} << true << false;
        // Cancel keeps the screen loaded with its unsaved question and writes nothing.
        QTest::newRow("cancel stays") << false << true << QList<int>{vbCancel} << false << false;
    }
    void leaving()
    {
        QFETCH(bool, toMenu);
        QFETCH(bool, dirty);
        QFETCH(QList<int>, answers);
        QFETCH(bool, left);
        QFETCH(bool, saved);
        QuizCreator &f = show();
        f.txtName->setText("wk");
        if (dirty)
            add(f, {"Q", "a", "b", "c", "d", "4"});
        for (int a : answers)
            env->dialogs.answerMsgBox(a);
        // Cleared first, so the check after the click proves that this click set the sound even
        // when the screen left.
        Common::strClickSound.clear();
        (toMenu ? f.Command2 : f.cmdBack)->click();
        QVERIFY(!Common::strClickSound.isEmpty());
        QCOMPARE(QuizCreator::isLoaded(), !left);
        QCOMPARE(toMenu ? MainMenu::isLoaded() : MaintenanceHub::isLoaded(), left);
        QCOMPARE(env->dialogs.prompts().value(0) == "Save list?", dirty);
        // The file holds the one record only on the road where Yes saved it.
        QCOMPARE(readQuiz("wk") == "Q_a_b_c_d_4_\r\n", saved);
    }

    // While a demonstration runs every button only clicks.
    void demoGuardsButtons()
    {
        QuizCreator &f = show();
        add(f, {"Q", "a", "b", "c", "d", "1"});
        f.lvwList->setCurrentItem(f.lvwList->topLevelItem(0));
        fill(f, {"Q2", "a", "b", "c", "d", "2"});
        f.txtName->setText("wk");
        env->dialogs.clear();
        // Set with a selected row, filled boxes and a name, so each guarded button would otherwise
        // have something to act on.
        f.boolDemoRunning = true;
        for (GraphicalButton *b :
             {f.cmdAdd, f.cmdDel, f.cmdSave, f.cmdBack, f.Command2, f.cmdHelp}) {
            Common::strClickSound.clear();
            b->click();
            QVERIFY2(!Common::strClickSound.isEmpty(), qPrintable(b->objectName()));
        }
        // No button asked anything, added, deleted, saved, left or opened help. Each one only set
        // the click sound.
        QCOMPARE(env->dialogs.prompts(), QStringList());
        QCOMPARE(f.lvwList->topLevelItemCount(), 1);
        QVERIFY(!QFile::exists(quizPath("wk")));
        QVERIFY(QuizCreator::isLoaded());
        QVERIFY(!HelpWindow::current());
    }

    void helpOpensItsTopic()
    {
        QuizCreator &f = show();
        Common::strClickSound.clear();
        f.cmdHelp->click();
        QVERIFY(!Common::strClickSound.isEmpty());
        // Help opens a window for this screen.
        QVERIFY(HelpWindow::current());
    }

    // A guided demo that reaches this screen without characters: the demonstration ends by
    // the error with Exit Demo still offered, View Demo only clicks, and Exit Demo ends the
    // guided demo.
    void guidedArrivalWithoutCharacters()
    {
        Common::boolQuizDemo = true;
        Common::strGameKind = "Quiz";
        QuizCreator &f = show();
        // Setting the guided-demo flags before the screen opens makes it start in a running
        // demonstration with Exit Demo shown.
        QVERIFY(f.boolDemoRunning);
        QVERIFY(!f.cmdExitDemo->isHidden());
        // While the demonstration counts as running, View Demo changes nothing.
        f.cmdDemo->click();
        QVERIFY(f.boolDemoRunning);
        // Exit Demo clears both the guided flag and the running flag, hides itself and shows no
        // prompt.
        f.cmdExitDemo->click();
        QVERIFY(!Common::boolQuizDemo);
        QVERIFY(!f.boolDemoRunning);
        QVERIFY(f.cmdExitDemo->isHidden());
        QCOMPARE(env->dialogs.prompts(), QStringList());
    }
};

QTEST_MAIN(TestQuiz1)
#include "tst_QuizCreator.moc"
