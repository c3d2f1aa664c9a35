// The math quiz creator in a temporary program and data folder: the keypad, Check Answer,
// adding questions with their fresh answers and words, deleting, the name rule on every
// road to a save, saving, and leaving with unsaved questions.

#include "support/ScreenTest.h"
#include "support/TestFiles.h"

#include "core/Common.h"
#include "core/QuestionWords.h"
#include "lists/ListFile.h"
#include "lists/ListKinds.h"
#include "lists/MaintenanceHub.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/GraphicalButton.h"
#include "quizzes/MathKeypad.h"
#include "quizzes/MathQuizCreator.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

namespace {

const QString kSaved = "Your quiz has been saved.";
const QString kEmptyName = "Please enter a name for this Math Test.";
const QString kGeneral = "Your question seems to have a problem. Please check it and try again.";

} // namespace

class TestMath : public ScreenTest
{
    Q_OBJECT

    QString quizPath(const QString &name) const { return dir->filePath("data/MathList/" + name); }
    QByteArray readQuiz(const QString &name) const { return TestFiles::fileBytes(quizPath(name)); }

    MathQuizCreator &show()
    {
        ListKinds::creator("Math")();
        return MathQuizCreator::instance();
    }
    void add(MathQuizCreator &f, const QString &question)
    {
        f.txtQuest->setText(question);
        f.cmdAdd->click();
    }
    QStringList row(MathQuizCreator &f, int i)
    {
        const QTreeWidgetItem *r = f.lvwList->topLevelItem(i);
        return {r->text(0), r->text(1), r->text(2)};
    }

private Q_SLOTS:
    void init() { openStage("MathList"); }
    void cleanup()
    {
        closeStage([] {
            MathQuizCreator::unloadInstance();
            MaintenanceHub::unloadInstance();
            MainMenu::unloadInstance();
        });
    }

    // Every key appends its symbol at the end of the question, wherever the caret stands.
    void keypad_data()
    {
        QTest::addColumn<bool>("isOperator");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("symbol");
        for (int i = 0; i <= 9; ++i)
            QTest::addRow("cmdNum(%d)", i) << false << i << QString::number(i);
        const std::pair<int, const char *> ops[] = {{0, "+"}, {1, "-"},  {2, "*"},
                                                    {3, "/"}, {4, "%"},  {8, "("},
                                                    {9, ")"}, {11, "|"}, {12, "."}};
        for (const auto &[i, s] : ops)
            QTest::addRow("cmdOperator(%d)", i) << true << i << QString::fromLatin1(s);
    }
    void keypad()
    {
        QFETCH(bool, isOperator);
        QFETCH(int, index);
        QFETCH(QString, symbol);
        MathQuizCreator &f = show();
        QPushButton *key = isOperator ? f.Frame2->cmdOperator(index) : f.Frame2->cmdNum(index);
        QVERIFY(key);
        f.txtQuest->setText("12");
        f.txtQuest->setCursorPosition(0);
        key->click();
        QCOMPARE(f.txtQuest->text(), "12" + symbol);
        key->click();
        QCOMPARE(f.txtQuest->text(), "12" + symbol + symbol);
        QVERIFY(!f.boolListDirty);

        // Switched off for a demonstration, the key types nothing.
        f.Frame2->setEnabled(false);
        key->click();
        QCOMPARE(f.txtQuest->text(), "12" + symbol + symbol);
    }

    void keypadHasNoOtherKeys()
    {
        MathQuizCreator &f = show();
        for (int i : {5, 6, 7, 10, 13, -1})
            QVERIFY(!f.Frame2->cmdOperator(i));
        QCOMPARE(f.Frame2->keys().size(), 19);
        QCOMPARE(f.Frame2->cmdOperator(11)->text(), QString("Fraction      |"));
        QCOMPARE(f.Frame2->cmdOperator(12)->text(), QString("Dec point"));
        // A whole question typed on the keys alone.
        for (QPushButton *k : {f.Frame2->cmdNum(1), f.Frame2->cmdOperator(11), f.Frame2->cmdNum(2),
                               f.Frame2->cmdOperator(0), f.Frame2->cmdNum(1),
                               f.Frame2->cmdOperator(11), f.Frame2->cmdNum(4)})
            k->click();
        f.cmdAdd->click();
        QCOMPARE(row(f, 0).mid(0, 2), (QStringList{"1|2+1|4", "3 over 4"}));
    }

    // Add stores the question without blanks, the evaluator's answer (never the answer box's)
    // and the words of the typed text; the boxes are emptied.
    void addStoresAFreshEvaluation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        QTest::newRow("blanks removed") << " 5 + 6 "
                                        << "5+6"
                                        << "11";
        QTest::newRow("fraction in words") << "1|2+1|4"
                                           << "1|2+1|4"
                                           << "3 over 4";
        QTest::newRow("mixed number") << "5|2"
                                      << "5|2"
                                      << "2 and 1 over 2";
        QTest::newRow("fraction with a point is decimal") << "1.5|2"
                                                          << "1.5|2"
                                                          << ".75";
        QTest::newRow("lower-case power kept") << "2e3"
                                               << "2e3"
                                               << "8";
        const QString hundred = "1+" + QString(98, '0');
        QTest::newRow("100 characters") << hundred << hundred << "1";
    }
    void addStoresAFreshEvaluation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, question);
        QFETCH(QString, answer);
        MathQuizCreator &f = show();
        f.txtanswer->setText("99"); // a stale answer plays no part
        add(f, typed);
        QCOMPARE(env->dialogs.prompts(), QStringList());
        QCOMPARE(f.lvwList->topLevelItemCount(), 1);
        QCOMPARE(row(f, 0), (QStringList{question, answer, QuestionToWords(typed)}));
        QVERIFY(f.txtQuest->text().isEmpty() && f.txtanswer->text().isEmpty());
        QVERIFY(f.boolListDirty);
    }

    void wordsOfAPlainSum()
    {
        MathQuizCreator &f = show();
        add(f, "5 + 6");
        QCOMPARE(row(f, 0), (QStringList{"5+6", "11", "five plus six"}));
    }

    // Refused questions: one message, nothing stored, the question left for correction.
    void addRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "Please enter a question. ";
        QTest::newRow("underscore") << "5_6"
                                    << "The question cannot contain an underscore. ";
        QTest::newRow("blanks only") << "   " << kGeneral;
        QTest::newRow("two points") << "1.2.3" << kGeneral;
        QTest::newRow("101 characters")
            << "1+" + QString(99, '0')
            << "The numbers in your question are too long. Please try again with shorter "
               "numbers.";
        QTest::newRow("percent") << "5.5.5%*2" << kGeneral;
        QTest::newRow("brackets")
            << "(5+6"
            << "There is a problem with your use of brackets. Please check the question and "
               "try again.";
        QTest::newRow("letters")
            << "five"
            << "The only characters allowed in the question are numbers and the following "
               "signs:   .+-*/|%()   Please check your question and try again.";
        QTest::newRow("pasted line break")
            << "5+\n6"
            << "The only characters allowed in the question are numbers and the following "
               "signs:   .+-*/|%()   Please check your question and try again.";
        QTest::newRow("by zero") << "5/0" << kGeneral;
        QTest::newRow("a pasted BEL")
            << "5+6\a"
            << "The question holds a control character (U+0007), which cannot be saved. Please "
               "take it out.";
        QTest::newRow("a sign the quiz file cannot hold")
            << QString::fromUtf8("5 \u2212 6")
            << "The only characters allowed in the question are numbers and the following "
               "signs:   .+-*/|%()   Please check your question and try again.";
    }
    void addRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        MathQuizCreator &f = show();
        f.txtQuest->setText(typed);
        f.cmdAdd->click();
        QCOMPARE(env->dialogs.prompts(), QStringList{message});
        QCOMPARE(f.lvwList->topLevelItemCount(), 0);
        QCOMPARE(f.txtQuest->text(), typed);
        QVERIFY(!f.boolListDirty);
    }

    // Add to Quiz is the default button: Enter in any of the three boxes adds.
    void enterInAnyBoxAdds()
    {
        MathQuizCreator &f = show();
        QTest::keyClick(f.txtName, Qt::Key_Return);
        QCOMPARE(env->dialogs.prompts(), QStringList{"Please enter a question. "});
        f.txtQuest->setText("2*3");
        QTest::keyClick(f.txtQuest, Qt::Key_Return);
        f.txtQuest->setText("7-1");
        QTest::keyClick(f.txtanswer, Qt::Key_Enter);
        QCOMPARE(f.lvwList->topLevelItemCount(), 2);
        QCOMPARE(row(f, 1).at(1), QString("6"));
    }

    // Check Answer shows the answer and leaves the question as typed; a refused question
    // leaves the previous answer too.
    void checkAnswer()
    {
        MathQuizCreator &f = show();
        f.txtQuest->setText(" 5 + 6 ");
        f.cmdTest->click();
        QCOMPARE(f.txtanswer->text(), QString("11"));
        QCOMPARE(f.txtQuest->text(), QString(" 5 + 6 "));
        f.txtQuest->setText("5++");
        f.cmdTest->click();
        QCOMPARE(env->dialogs.prompts().size(), 1);
        QCOMPARE(f.txtanswer->text(), QString("11"));
        QCOMPARE(f.txtQuest->text(), QString("5++"));
        QCOMPARE(f.lvwList->topLevelItemCount(), 0);
        QVERIFY(!f.boolListDirty);
    }

    // Delete asks with the stored question; with no row selected it does nothing.
    void deleteQuestion()
    {
        MathQuizCreator &f = show();
        f.cmdDel->click();
        QCOMPARE(env->dialogs.prompts(), QStringList());
        add(f, "1 + 1");
        add(f, "2+2");
        f.txtName->setText("q");
        f.cmdSave->click();
        QVERIFY(!f.boolListDirty);
        env->dialogs.clear();
        f.cmdDel->click(); // nothing selected yet
        QCOMPARE(env->dialogs.prompts(), QStringList());

        f.lvwList->setCurrentItem(f.lvwList->topLevelItem(0));
        env->dialogs.answerMsgBox(vbNo);
        f.cmdDel->click();
        QCOMPARE(env->dialogs.prompts(),
                 QStringList{"Are you sure you want to delete the question '1+1' from the quiz?"});
        QCOMPARE(f.lvwList->topLevelItemCount(), 2);
        QVERIFY(!f.boolListDirty);
        env->dialogs.answerMsgBox(vbYes);
        f.cmdDel->click();
        QCOMPARE(f.lvwList->topLevelItemCount(), 1);
        QCOMPARE(row(f, 0).first(), QString("2+2"));
        // The saved file still has the question: leaving now asks.
        QVERIFY(f.boolListDirty);
    }

    // The saved file: one record per row in list order, every line ended by CR LF.
    void saveWritesTheRows()
    {
        MathQuizCreator &f = show();
        add(f, "5 + 6");
        add(f, "1|2+1|4");
        f.txtName->setText("Sums");
        f.cmdSave->click();
        QCOMPARE(env->dialogs.prompts(), QStringList{kSaved});
        QCOMPARE(readQuiz("Sums"), "5+6_11@five plus six\r\n1|2+1|4_3 over 4@" +
                                       QuestionToWords("1|2+1|4").toLatin1() + "\r\n");
        QVERIFY(!f.boolListDirty);
        QCOMPARE(f.lvwList->topLevelItemCount(), 2);
        QCOMPARE(f.txtName->text(), QString("Sums"));

        // Saving again asks before overwriting; No writes nothing and says nothing.
        env->dialogs.clear();
        add(f, "3*3");
        env->dialogs.answerMsgBox(vbNo);
        f.cmdSave->click();
        QCOMPARE(env->dialogs.shown().size(), 1);
        QCOMPARE(env->dialogs.shown().first().title, QString("List Already Exists"));
        QCOMPARE(env->dialogs.prompts().first(),
                 QString("There is already a list called Sums. Do you want to overwrite it with "
                         "this list?"));
        QVERIFY(readQuiz("Sums").count('\n') == 2);
        QVERIFY(f.boolListDirty);
        env->dialogs.answerMsgBox(vbYes);
        f.cmdSave->click();
        QVERIFY(readQuiz("Sums").endsWith("3*3_9@three multiplied by three\r\n"));
    }

    void emptyQuizSavesAnEmptyFile()
    {
        MathQuizCreator &f = show();
        f.txtName->setText("none");
        f.cmdSave->click();
        QCOMPARE(env->dialogs.prompts(), QStringList{kSaved});
        QCOMPARE(readQuiz("none"), QByteArray());
    }

    // The name rule and the empty-name check on every road to a save: Save Quiz, and Yes to
    // "Save list?" from Back and from Main Menu.
    void nameRuleOnEveryPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        const QString chars = MathQuizCreator::nameCharsMessage();
        for (const char *path : {"save", "back", "menu"}) {
            QTest::addRow("%s: empty", path) << path << "" << kEmptyName;
            for (const char *name :
                 {"a.b", "a/b", "a\\b", "what?", "~x", "a*b", "a<b", "a>b", ".."})
                QTest::addRow("%s: %s", path, name) << path << name << chars;
            // Said as what it is, not as characters the name does not hold.
            QTest::addRow("%s: a tab", path)
                << path << "tab\there"
                << "The name of the list holds a control character (U+0009), which cannot be "
                   "saved. Please take it out.";
            QTest::addRow("%s: an isolate", path)
                << path << QString::fromUtf8("a\u2066b")
                << "The name of the list holds a mark that changes the direction of the text "
                   "(U+2066), which cannot be saved. Please take it out.";
            QTest::addRow("%s: fine", path) << path << "Week 1 sums" << kSaved;
        }
    }
    void nameRuleOnEveryPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, message);
        MathQuizCreator &f = show();
        add(f, "1+1");
        f.txtName->setText(name);
        if (path == "save") {
            f.cmdSave->click();
        } else {
            env->dialogs.answerMsgBox(vbYes);
            (path == "back" ? f.cmdBack : f.cmdMenu)->click();
        }
        QStringList prompts = env->dialogs.prompts();
        if (path != "save")
            QCOMPARE(prompts.takeFirst(), QString("Save list?"));
        QCOMPARE(prompts, QStringList{message});
        const QStringList files = QDir(dir->filePath("data/MathList")).entryList(QDir::Files);
        if (message == kSaved) {
            QCOMPARE(files, QStringList{name});
            QCOMPARE(MathQuizCreator::isLoaded(), path == "save");
        } else {
            QCOMPARE(files, QStringList());
            QVERIFY(MathQuizCreator::isLoaded());
            QVERIFY(!MaintenanceHub::isLoaded() && !MainMenu::isLoaded());
            QVERIFY(f.boolListDirty);
        }
    }

    // A save that cannot be made (a folder stands where the file would go) is said, naming
    // that folder, with no question about overwriting it; the screen and its list stay, and
    // what was there before is untouched.
    void failedSaveIsReported_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("Save Quiz") << "save";
        QTest::newRow("Back") << "back";
        QTest::newRow("Main Menu") << "menu";
    }
    void failedSaveIsReported()
    {
        QFETCH(QString, path);
        MathQuizCreator &f = show();
        add(f, "1+1");
        // A folder stands where the file would go.
        QVERIFY(QDir(dir->filePath("data/MathList")).mkpath("taken/inside"));
        f.txtName->setText("taken");
        // Yes to "Save list?" (leaving).
        if (path != "save")
            env->dialogs.answerMsgBox(vbYes);
        if (path == "save")
            f.cmdSave->click();
        else
            (path == "back" ? f.cmdBack : f.cmdMenu)->click();
        const QStringList prompts = env->dialogs.prompts();
        QVERIFY(!prompts.contains(kSaved));
        const QString last = prompts.last();
        QCOMPARE(prompts.size(), path == "save" ? 1 : 2);
        QCOMPARE(last, "Your changes have not been saved. \"" +
                           dir->filePath("data/MathList/taken") +
                           "\" is a folder, so no file can be saved in its place. Please move or "
                           "rename that folder, then save again.");
        QVERIFY(MathQuizCreator::isLoaded());
        QVERIFY(!MaintenanceHub::isLoaded() && !MainMenu::isLoaded());
        QCOMPARE(f.lvwList->topLevelItemCount(), 1);
        QVERIFY(f.boolListDirty);
        QVERIFY(QDir(dir->filePath("data/MathList/taken/inside")).exists());
    }

    // Leaving: "Save list?" only while questions are unsaved; Yes saves, No leaves, Cancel
    // stays. Back goes to the hub and Main Menu to the menu.
    void leaving_data()
    {
        QTest::addColumn<bool>("toMenu");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("leaves");
        QTest::addColumn<bool>("saved");
        for (bool toMenu : {false, true}) {
            const char *b = toMenu ? "menu" : "back";
            QTest::addRow("%s clean", b) << toMenu << false << 0 << true << false;
            QTest::addRow("%s yes", b) << toMenu << true << int(vbYes) << true << true;
            QTest::addRow("%s no", b) << toMenu << true << int(vbNo) << true << false;
            QTest::addRow("%s cancel", b) << toMenu << true << int(vbCancel) << false << false;
        }
    }
    void leaving()
    {
        QFETCH(bool, toMenu);
        QFETCH(bool, dirty);
        QFETCH(int, answer);
        QFETCH(bool, leaves);
        QFETCH(bool, saved);
        MathQuizCreator &f = show();
        f.txtName->setText("q");
        if (dirty)
            add(f, "4/2");
        if (answer)
            env->dialogs.answerMsgBox(answer);
        (toMenu ? f.cmdMenu : f.cmdBack)->click();
        QCOMPARE(env->dialogs.prompts().contains("Save list?"), dirty);
        QCOMPARE(MathQuizCreator::isLoaded(), !leaves);
        QCOMPARE(MainMenu::isLoaded(), leaves && toMenu);
        QCOMPARE(MaintenanceHub::isLoaded(), leaves && !toMenu);
        QCOMPARE(readQuiz("q"),
                 saved ? QByteArray("4/2_2@four divided by two\r\n") : QByteArray("<missing>"));
    }

    // A new activation forgets unsaved questions for the question on leaving.
    void activationClearsTheFlag()
    {
        MathQuizCreator &f = show();
        add(f, "1+1");
        f.Form_Activate();
        QVERIFY(!f.boolListDirty);
        f.cmdBack->click();
        QVERIFY(!MathQuizCreator::isLoaded());
    }

    // While a demonstration runs the teacher's buttons do nothing; the keypad is its own.
    void demonstrationGuard()
    {
        MathQuizCreator &f = show();
        f.boolDemoRunning = true;
        f.txtQuest->setText("1+1");
        f.txtName->setText("q");
        for (GraphicalButton *b :
             {f.cmdTest, f.cmdAdd, f.cmdDel, f.cmdSave, f.cmdBack, f.cmdMenu, f.cmdHelp})
            b->click();
        QCOMPARE(env->dialogs.prompts(), QStringList());
        QCOMPARE(f.lvwList->topLevelItemCount(), 0);
        QVERIFY(f.txtanswer->text().isEmpty());
        QVERIFY(MathQuizCreator::isLoaded());
        // The demonstration's own road to a row and a save still works, without the
        // saved message.
        f.AddQuestionRow();
        QCOMPARE(f.lvwList->topLevelItemCount(), 1);
        QVERIFY(f.SaveMathQuiz());
        QCOMPARE(env->dialogs.prompts(), QStringList());
        QCOMPARE(readQuiz("q"), QByteArray("1+1_2@one plus one\r\n"));
    }

    // A guided demo that reaches this screen without characters: the demonstration ends by
    // the error with Exit Demo still offered, and Exit Demo ends the guided demo.
    void guidedArrivalWithoutCharacters()
    {
        Common::boolMathDemo = true;
        MathQuizCreator &f = show();
        QVERIFY(f.boolDemoRunning);
        QVERIFY(!f.cmdExitDemo->isHidden());
        f.cmdExitDemo->click();
        QVERIFY(!Common::boolMathDemo);
        QVERIFY(!f.boolDemoRunning);
        QVERIFY(f.cmdExitDemo->isHidden());
    }

    // The list never grows past what a math quiz file can hold.
    void addStopsAtTheFileLimit()
    {
        MathQuizCreator &f = show();
        QList<QTreeWidgetItem *> rows;
        for (int i = 0; i < ListFile::kMaxRecords; ++i)
            rows.append(new QTreeWidgetItem({"1+1", "2", "one plus one"}));
        f.lvwList->addTopLevelItems(rows);
        add(f, "2+2");
        QCOMPARE(env->dialogs.prompts(),
                 QStringList{"A math quiz holds at most 32,767 questions. "});
        QCOMPARE(f.lvwList->topLevelItemCount(), ListFile::kMaxRecords);
        QCOMPARE(f.txtQuest->text(), QString("2+2"));
    }
};

QTEST_MAIN(TestMath)
#include "tst_MathQuizCreator.moc"
