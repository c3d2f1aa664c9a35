// The quiz editor in a temporary program and data folder: reading a quiz (damaged lines
// included) and writing it back, adding, correcting and deleting questions, the flags that
// decide whether leaving asks "Save Changes?", and a quiz that cannot be read.

#include "support/ScreenTest.h"
#include "support/TestFiles.h"

#include "core/Common.h"
#include "lists/ListKinds.h"
#include "lists/ListSelectScreen.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/GraphicalButton.h"
#include "quizzes/QuizEditor.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

namespace {

// Three whole records: a question, four answers and the number of the right one, each followed by
// "_", with CRLF line ends. The spaces around " Sky colour " are there so the tests can check that
// they survive both the list and a rewrite.
const QByteArray kQuiz = "What is 2+2?_3_4_5_22_2_\r\n"
                         " Sky colour _blue_blue_grey_black_1_\r\n"
                         "Capital of France?_Rome_Paris_Oslo_Bern_2_\r\n";
// The trailing space is part of the prompt text, because prompts are compared string for string.
const QString kDoubleClick =
    "You need to double click on a question from the list before you can edit it. ";

} // namespace

// Test class for the quiz editor; each test writes a quiz file under the temporary folder held in
// dir, drives the editor's widgets and handlers directly, and checks the rows, the Edit and Add
// boxes, the dialog prompts recorded in env and the exact bytes on disk.
class TestEditQuiz : public ScreenTest
{
    Q_OBJECT

    QString quizPath() const { return dir->filePath("data/QList/wk"); }
    // Raw bytes rather than text, so CRLF endings, spacing and a missing final line break all
    // count in comparisons.
    QByteArray readQuiz() const { return TestFiles::fileBytes(quizPath()); }
    void writeQuiz(const QByteArray &bytes) { TestFiles::putBytes(quizPath(), bytes); }

    // The file is written before the editor is opened by its bare name "wk", so the editor reads
    // exactly these bytes; the editor is then reached through its single instance.
    QuizEditor &open(const QByteArray &bytes = kQuiz)
    {
        writeQuiz(bytes);
        ListKinds::editor("Quiz")("wk");
        return QuizEditor::instance();
    }
    // Returns the six cells of top-level row i in column order; i must be an existing row, since
    // topLevelItem gives a null pointer past the end.
    QStringList row(QuizEditor &f, int i)
    {
        QStringList out;
        for (int c = 0; c < 6; ++c)
            out.append(f.lvwList->topLevelItem(i)->text(c));
        return out;
    }
    // Uses the same order as row() (question, four answers, correct number), so an edit area can
    // be compared with a list row directly, and an empty area equals QStringList(6, "").
    QStringList editArea(QuizEditor &f)
    {
        QStringList out{f.txtEQuestion->toPlainText()};
        for (QLineEdit *b : f.txtEAnsw)
            out.append(b->text());
        out.append(f.txtECorrect->text());
        return out;
    }
    // QStringList::value gives an empty string for an index that is out of range, so a shorter
    // list leaves the remaining boxes empty.
    void fillAdd(QuizEditor &f, const QStringList &fields)
    {
        f.txtAQuestion->setPlainText(fields.value(0));
        for (int i = 0; i < 4; ++i)
            f.txtAAnsw[i]->setText(fields.value(i + 1));
        f.txtACorrect->setText(fields.value(5));
    }
    // Only moves the current item; it calls none of the editor's click handlers.
    void select(QuizEditor &f, int i) { f.lvwList->setCurrentItem(f.lvwList->topLevelItem(i)); }
    // The handlers are called directly, click before double click, in the order a real double
    // click delivers them, because select() alone does not trigger them.
    void doubleClick(QuizEditor &f, int i)
    {
        select(f, i);
        f.lvwList_Click();
        f.lvwList_DblClick();
    }

private Q_SLOTS:
    void init() { openStage("QList"); }
    // The three screens are unloaded inside closeStage so that the next test gets fresh instances
    // with no flags left over.
    void cleanup()
    {
        closeStage([] {
            QuizEditor::unloadInstance();
            ListSelectScreen::unloadInstance();
            MainMenu::unloadInstance();
        });
    }

    // The list kind's editor opens on the bare name; the file is listed once a visit.
    void opensAndReadsOnce()
    {
        QuizEditor &f = open();
        QCOMPARE(f.strList, QString("wk"));
        QCOMPARE(f.lvwList->topLevelItemCount(), 3);
        QCOMPARE(row(f, 1), (QStringList{" Sky colour ", "blue", "blue", "grey", "black", "1"}));
        // Activating the form a second time must not read the file again; the count staying at 3
        // shows that no duplicate rows were appended.
        f.Form_Activate();
        QCOMPARE(f.lvwList->topLevelItemCount(), 3);
        QVERIFY(!f.boolEditSelected && !f.boolEditDirty && !f.boolAddDirty);
        // All three lines are whole records, so no damage report is expected.
        QCOMPARE(env->dialogs.prompts(), QStringList());
    }

    // A double click and Save Changes without a change write the quiz back byte for byte.
    void unchangedSaveIsByteForByte()
    {
        QuizEditor &f = open();
        doubleClick(f, 1);
        QCOMPARE(editArea(f), row(f, 1));
        // The edit area holds the row exactly as it was read, so writing it back must reproduce
        // kQuiz, including the spaces around " Sky colour ".
        QVERIFY(f.SaveEditedQuizQuestion());
        QCOMPARE(readQuiz(), kQuiz);
        // A successful save empties the edit boxes and ends the edit.
        QCOMPARE(editArea(f), QStringList(6, ""));
        QVERIFY(!f.boolEditSelected && !f.boolEditDirty);
    }

    // Save Changes writes into the double-clicked row, wherever the selection has gone.
    void editLandsInTheDoubleClickedRow()
    {
        QuizEditor &f = open();
        doubleClick(f, 0);
        f.txtEAnsw[3]->setText("four");
        f.txtECorrect->setText("4");
        // The selection moves to row 2 before the save; the assertions below show that the change
        // still goes to row 0 and that row 2 is left alone.
        select(f, 2);
        QVERIFY(f.SaveEditedQuizQuestion());
        QCOMPARE(row(f, 0), (QStringList{"What is 2+2?", "3", "4", "5", "four", "4"}));
        QCOMPARE(row(f, 2),
                 (QStringList{"Capital of France?", "Rome", "Paris", "Oslo", "Bern", "2"}));
        QCOMPARE(readQuiz(), QByteArray("What is 2+2?_3_4_5_four_4_\r\n"
                                        " Sky colour _blue_blue_grey_black_1_\r\n"
                                        "Capital of France?_Rome_Paris_Oslo_Bern_2_\r\n"));
    }

    // Each case names the single prompt expected. Without a double click that prompt is the only
    // one, even though "9" is also out of range. "01" is refused although it reads as 1, and an
    // empty number gets its own message.
    void saveChangesRefused_data()
    {
        QTest::addColumn<bool>("doubleClicked");
        QTest::addColumn<QString>("correct");
        QTest::addColumn<QStringList>("prompts");
        QTest::newRow("no double click, even with bad boxes")
            << false << "9" << QStringList{kDoubleClick};
        QTest::newRow("bad number")
            << true << "01" << QStringList{"The number of the correct answer must be 1,2,3 or 4. "};
        QTest::newRow("empty number")
            << true << "" << QStringList{"Please enter the number of the correct answer. "};
    }
    void saveChangesRefused()
    {
        QFETCH(bool, doubleClicked);
        QFETCH(QString, correct);
        QFETCH(QStringList, prompts);
        QuizEditor &f = open();
        if (doubleClicked)
            doubleClick(f, 0);
        f.txtECorrect->setText(correct);
        QVERIFY(!f.SaveEditedQuizQuestion());
        QCOMPARE(env->dialogs.prompts(), prompts);
        // A refused save leaves the file untouched and keeps the typed number in its box, so the
        // user can correct it.
        QCOMPARE(readQuiz(), kQuiz);
        QCOMPARE(f.txtECorrect->text(), correct);
    }

    // Add appends exactly one line; it ends an edit in progress, also when it is refused.
    void addAppendsOneLine()
    {
        QuizEditor &f = open();
        doubleClick(f, 0);
        // Four identical answers are accepted; only the record layout is checked here.
        fillAdd(f, {"New?", "a", "a", "a", "a", "3"});
        f.cmdAdd->click();
        QCOMPARE(readQuiz(), kQuiz + "New?_a_a_a_a_3_\r\n");
        QCOMPARE(f.lvwList->topLevelItemCount(), 4);
        QCOMPARE(row(f, 3), (QStringList{"New?", "a", "a", "a", "a", "3"}));
        // A successful Add also empties the edit area that the double click had filled.
        QCOMPARE(editArea(f), QStringList(6, ""));
        QVERIFY(!f.boolEditSelected && !f.boolAddDirty);
        QVERIFY(f.txtAQuestion->toPlainText().isEmpty() && f.txtACorrect->text().isEmpty());

        doubleClick(f, 1);
        fillAdd(f, {"Broken_", "a", "b", "c", "d", "1"});
        // An underscore in the question would shift every field after it, so the add is refused;
        // the pending edit is ended all the same, while the Add box keeps its text.
        QVERIFY(!f.AddQuizQuestion());
        QCOMPARE(env->dialogs.prompts(),
                 QStringList{"The question cannot contain an underscore. "});
        QCOMPARE(editArea(f), QStringList(6, ""));
        QVERIFY(!f.boolEditSelected);
        QCOMPARE(f.txtAQuestion->toPlainText(), QString("Broken_"));
        QCOMPARE(f.lvwList->topLevelItemCount(), 4);
    }

    void deleteQuestion()
    {
        QuizEditor &f = open();
        f.lvwList->clearSelection();
        // Delete with nothing selected shows no confirmation and gives no error.
        f.cmdDelete->click(); // no selected row: nothing, and no error
        QCOMPARE(env->dialogs.prompts(), QStringList());

        doubleClick(f, 0);
        // Row 0 was double-clicked but row 1 is selected; the delete works on the selected row.
        select(f, 1);
        // The answer is queued before the click. No leaves the file as it was; Yes then removes "
        // Sky colour ".
        env->dialogs.answerMsgBox(vbNo);
        f.cmdDelete->click();
        QCOMPARE(readQuiz(), kQuiz);
        env->dialogs.answerMsgBox(vbYes);
        f.cmdDelete->click();
        // Both clicks asked the same question, so the prompt was recorded twice.
        QCOMPARE(env->dialogs.prompts(),
                 QStringList(2, "Are you sure you want to delete the question ' Sky colour ' "
                                "from the list?"));
        QCOMPARE(readQuiz(), QByteArray("What is 2+2?_3_4_5_22_2_\r\n"
                                        "Capital of France?_Rome_Paris_Oslo_Bern_2_\r\n"));
        QVERIFY(!f.boolEditSelected);
        QCOMPARE(editArea(f), QStringList(6, ""));

        // The last question gone leaves an empty file.
        for (int i = 0; i < 2; ++i) {
            select(f, 0);
            env->dialogs.answerMsgBox(vbYes);
            f.cmdDelete->click();
        }
        QCOMPARE(readQuiz(), QByteArray());
        QCOMPARE(f.lvwList->topLevelItemCount(), 0);
    }

    // Lines that are not whole questions open without a crash, are reported once for the
    // whole file, and go back unchanged when the file is rewritten.
    void damagedLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("shown"); // the row's six cells, empty: no row
        QTest::addColumn<bool>("reported");
        QTest::addColumn<QByteArray>("written"); // the line after a rewrite
        // A line with its final "_" missing still splits into six fields and is not reported; on a
        // rewrite it only gains the CRLF line end.
        QTest::newRow("last \"_\" missing keeps its number")
            << QByteArray("Q_a_b_c_d_3") << QStringList{"Q", "a", "b", "c", "d", "3"} << false
            << QByteArray("Q_a_b_c_d_3\r\n");
        // Text after the sixth field is not shown in the list but is written back unchanged.
        QTest::newRow("text after the sixth \"_\"")
            << QByteArray("Q_a_b_c_d_3_note_") << QStringList{"Q", "a", "b", "c", "d", "3"} << false
            << QByteArray("Q_a_b_c_d_3_note_\r\n");
        // The missing cells are shown empty and the line is reported as damaged.
        QTest::newRow("short record")
            << QByteArray("Q_a_b_") << QStringList{"Q", "a", "b", "", "", ""} << true
            << QByteArray("Q_a_b_\r\n");
        QTest::newRow("no \"_\" at all")
            << QByteArray("just some words") << QStringList{"just some words", "", "", "", "", ""}
            << true << QByteArray("just some words\r\n");
        QTest::newRow("empty line kept")
            << QByteArray("") << QStringList{"", "", "", "", "", ""} << true << QByteArray("\r\n");
        // Only the text before the first "_" becomes the question; the rest of the line is kept
        // for the rewrite.
        QTest::newRow("math quiz line")
            << QByteArray("5+6_11@five plus six") << QStringList{"5+6", "", "", "", "", ""} << true
            << QByteArray("5+6_11@five plus six\r\n");
    }
    void damagedLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, shown);
        QFETCH(bool, reported);
        QFETCH(QByteArray, written);
        QuizEditor &f = open("First_a_b_c_d_1_\r\n" + line + "\r\nLast_a_b_c_d_4_\r\n");
        QCOMPARE(f.lvwList->topLevelItemCount(), 3);
        QCOMPARE(row(f, 1), shown);
        const QStringList prompts = env->dialogs.prompts();
        QCOMPARE(prompts,
                 reported ? QStringList{"In the quiz \"wk\", line 2 is not a whole question (a "
                                        "question, four answers and the number of the right "
                                        "one, each followed by \"_\"). It is kept as it stands; "
                                        "double click it to correct it, or delete it."}
                          : QStringList{});
        // Opening a damaged quiz must not end the program.
        QVERIFY(!env->programEnded());

        // Correct the first question: the damaged line goes back as it was.
        doubleClick(f, 0);
        f.txtEAnsw[0]->setText("A");
        // Saving a different row rewrites the whole file; the damaged line comes back as the
        // written column gives it.
        QVERIFY(f.SaveEditedQuizQuestion());
        QCOMPARE(readQuiz(), "First_A_b_c_d_1_\r\n" + written + "Last_a_b_c_d_4_\r\n");
    }

    void manyDamagedLinesOneReport()
    {
        QByteArray bytes;
        // Thirty lines, none containing "_". The report lists the first 20 line numbers and then
        // "and 10 more" (30 − 20), all in one prompt.
        for (int i = 0; i < 30; ++i)
            bytes += "junk " + QByteArray::number(i) + "\r\n";
        open(bytes);
        const QStringList prompts = env->dialogs.prompts();
        QCOMPARE(prompts.size(), 1);
        QCOMPARE(prompts.at(0),
                 QString("In the quiz \"wk\", lines 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, "
                         "14, 15, 16, 17, 18, 19, 20 and 10 more are not whole questions (a "
                         "question, four answers and the number of the right one, each followed "
                         "by \"_\"). They are kept as they stand; double click one to correct "
                         "it, or delete it."));
    }

    // A damaged question corrected in the Edit area is stored whole.
    void damagedLineCorrected()
    {
        // A record with two fields; the edit fills in the two missing answers and the number.
        QuizEditor &f = open("Q_a_b_\r\n");
        doubleClick(f, 0);
        f.txtEAnsw[2]->setText("c");
        f.txtEAnsw[3]->setText("d");
        f.txtECorrect->setText("2");
        QVERIFY(f.SaveEditedQuizQuestion());
        // The corrected record is stored with all six trailing underscores.
        QCOMPARE(readQuiz(), QByteArray("Q_a_b_c_d_2_\r\n"));
    }

    void unreadableQuiz_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder"); // the name is a folder, not a file
        QTest::newRow("missing") << "gone" << false;
        QTest::newRow("a folder") << "wk2" << true;
        // A name leading out of the quiz folder; the checks below make sure nothing is created
        // there.
        QTest::newRow("outside the folder") << "../Set" << false;
    }
    void unreadableQuiz()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        if (folder)
            QVERIFY(QDir(dir->filePath("data/QList")).mkdir(name));
        ListKinds::editor("Quiz")(name);
        QuizEditor &f = QuizEditor::instance();
        // Whatever the cause, opening shows exactly one dialog and lists no rows.
        QCOMPARE(env->dialogs.shown().size(), 1);
        QCOMPARE(f.lvwList->topLevelItemCount(), 0);
        // The dialogs are cleared so that the count below covers only the refused Add.
        env->dialogs.clear();
        fillAdd(f, {"Q", "a", "b", "c", "d", "1"});
        QVERIFY(!f.AddQuizQuestion());
        QCOMPARE(env->dialogs.shown().size(), 1);
        // A refused Add must not create the missing file or a file outside the folder.
        QVERIFY(!QFile::exists(dir->filePath("data/QList/gone")));
        QVERIFY(!QFile::exists(dir->filePath("data/Set")));
        QVERIFY(!env->programEnded());
    }

    // Which states make Back and Main Menu ask "Save Changes?".
    void pendingChanges_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("asks");
        QTest::newRow("nothing done") << "" << false;
        QTest::newRow("double click, unchanged") << "dbl" << false;
        // Only a real key event marks an edit as changed, and even an arrow key that alters no
        // text counts.
        QTest::newRow("double click, arrow key in the question") << "dbl arrowE" << true;
        QTest::newRow("double click, answer changed") << "dbl answerE" << true;
        // A single click after the double click ends the edit, and its change no longer asks.
        QTest::newRow("double click, then a single click") << "dbl answerE click" << false;
        QTest::newRow("question typed in the add area") << "typeA" << true;
        // setPlainText does not mark the Add area; Enter alone, which takes out its own line
        // break, adds no mark either.
        QTest::newRow("Enter alone marks nothing") << "setA enterA" << false;
        // An Add area that goes back to empty has nothing pending.
        QTest::newRow("add answer typed, then emptied") << "answerA clearA" << false;
        // Typing into the edit area counts even when no row was double-clicked.
        QTest::newRow("typed into the edit area without a double click") << "typeE" << true;
    }
    void pendingChanges()
    {
        QFETCH(QString, steps);
        QFETCH(bool, asks);
        QuizEditor &f = open();
        // Steps are separated by spaces; SkipEmptyParts makes the empty string mean no steps at
        // all.
        for (const QString &s : steps.split(' ', Qt::SkipEmptyParts)) {
            if (s == "dbl")
                doubleClick(f, 1);
            else if (s == "click")
                f.lvwList_Click();
            else if (s == "arrowE")
                QTest::keyClick(f.txtEQuestion, Qt::Key_Right);
            else if (s == "answerE")
                f.txtEAnsw[2]->setText("green");
            else if (s == "typeA")
                QTest::keyClicks(f.txtAQuestion, "Why?");
            else if (s == "setA")
                f.txtAQuestion->setPlainText("Why?");
            else if (s == "enterA")
                QTest::keyClick(f.txtAQuestion, Qt::Key_Return);
            else if (s == "answerA")
                f.txtAAnsw[0]->setText("x");
            else if (s == "clearA")
                f.txtAAnsw[0]->clear();
            else if (s == "typeE")
                QTest::keyClicks(f.txtEQuestion, "Why?");
        }
        // Cancel is queued in advance. When the question is asked, Cancel keeps the editor loaded,
        // so isLoaded matches asks; when nothing is pending, Back goes straight to the list screen
        // with the "Quiz" action and the file unchanged.
        env->dialogs.answerMsgBox(vbCancel);
        f.cmdBack->click();
        QCOMPARE(env->dialogs.prompts().value(0) == "Save Changes?", asks);
        QCOMPARE(QuizEditor::isLoaded(), asks);
        if (!asks) {
            QCOMPARE(ListSelectScreen::instance().strAction.toString(), QString("Quiz"));
            QCOMPARE(readQuiz(), kQuiz);
        }
    }

    // Yes saves the edit first, then adds; the screen leaves only when both worked, and one
    // failing does not stop the other.
    void yesSavesBoth_data()
    {
        // "7" and "0" are correct-answer numbers outside 1 to 4, so they are refused; left is true
        // only when both the edit and the add succeed.
        QTest::addColumn<QString>("editCorrect");
        QTest::addColumn<QString>("addCorrect");
        QTest::addColumn<bool>("left");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("both work")
            << "4"
            << "1" << true
            << QByteArray("What is 2+2?_3_4_5_22_4_\r\n Sky colour _blue_blue_grey_black_1_\r\n"
                          "Capital of France?_Rome_Paris_Oslo_Bern_2_\r\nNew_a_b_c_d_1_\r\n");
        // The refused edit leaves row 0 ending in "_2_", while the add is still appended.
        QTest::newRow("edit refused, add done") << "7"
                                                << "1" << false << kQuiz + "New_a_b_c_d_1_\r\n";
        QTest::newRow("edit done, add refused")
            << "4"
            << "0" << false
            << QByteArray("What is 2+2?_3_4_5_22_4_\r\n Sky colour _blue_blue_grey_black_1_\r\n"
                          "Capital of France?_Rome_Paris_Oslo_Bern_2_\r\n");
    }
    void yesSavesBoth()
    {
        QFETCH(QString, editCorrect);
        QFETCH(QString, addCorrect);
        QFETCH(bool, left);
        QFETCH(QByteArray, file);
        QuizEditor &f = open();
        doubleClick(f, 0);
        f.txtECorrect->setText(editCorrect);
        fillAdd(f, {"New", "a", "b", "c", "d", addCorrect});
        env->dialogs.answerMsgBox(vbYes);
        // This time the editor is left through the Main Menu button, so leaving succeeds only if
        // MainMenu is loaded.
        f.cmdMenu->click();
        QCOMPARE(env->dialogs.prompts().value(0), QString("Save Changes?"));
        QCOMPARE(QuizEditor::isLoaded(), !left);
        QCOMPARE(MainMenu::isLoaded(), left);
        QCOMPARE(readQuiz(), file);
    }

    void noLeavesWithoutSaving()
    {
        QuizEditor &f = open();
        fillAdd(f, {"New", "a", "b", "c", "d", "1"});
        // No closes the editor and returns to the list screen without writing the pending add.
        env->dialogs.answerMsgBox(vbNo);
        f.cmdBack->click();
        QVERIFY(!QuizEditor::isLoaded());
        QVERIFY(ListSelectScreen::isLoaded());
        QCOMPARE(readQuiz(), kQuiz);
    }

    // Enter in a question box takes out the line break it typed; a pasted break left in a
    // question becomes a blank when it is stored.
    void lineBreaksInQuestions()
    {
        QuizEditor &f = open();
        // Focus is given first so that the key clicks reach the Add question box as a user's
        // typing would.
        f.txtAQuestion->setFocus();
        QTest::keyClicks(f.txtAQuestion, "Two");
        // The Return typed here is taken out again, leaving "Two".
        QTest::keyClick(f.txtAQuestion, Qt::Key_Return);
        QCOMPARE(f.txtAQuestion->toPlainText(), QString("Two"));
        // setPlainText puts a line break into the box that no keypress handler removes.
        f.txtAQuestion->setPlainText("Two\nlines?");
        for (int i = 0; i < 4; ++i)
            f.txtAAnsw[i]->setText("a");
        f.txtACorrect->setText("1");
        QVERIFY(f.AddQuizQuestion());
        // The stored question has a blank where the break was, keeping the record on one line.
        QVERIFY(readQuiz().endsWith("Two lines?_a_a_a_a_1_\r\n"));
    }

    // A full quiz takes no more questions, and the file is not touched.
    void fullQuizRefusesAnAdd()
    {
        QByteArray bytes;
        // 32767 records, the limit named in the prompt below.
        for (int i = 0; i < 32767; ++i)
            bytes += "Q" + QByteArray::number(i) + "_a_b_c_d_1_\r\n";
        QuizEditor &f = open(bytes);
        QCOMPARE(f.lvwList->topLevelItemCount(), 32767);
        fillAdd(f, {"One more", "a", "b", "c", "d", "1"});
        QVERIFY(!f.AddQuizQuestion());
        QCOMPARE(env->dialogs.prompts(), QStringList{"A quiz holds at most 32,767 questions. "});
        // A refused add leaves all 32767 records on disk exactly as written.
        QCOMPARE(readQuiz(), bytes);
    }

    // A quiz deleted behind the editor's back is asked about, and No never makes it again.
    void quizDeletedBehindTheEditor()
    {
        QuizEditor &f = open();
        // The file is removed after the editor has read it, so the list still holds three rows.
        QVERIFY(QFile::remove(quizPath()));
        fillAdd(f, {"Q", "a", "b", "c", "d", "1"});
        QVERIFY(!f.AddQuizQuestion());
        QCOMPARE(env->dialogs.shown().size(), 1);
        // One dialog, titled "Deleted by Someone Else", is the only one shown.
        QCOMPARE(env->dialogs.shown().at(0).title, QString("Deleted by Someone Else"));
        QVERIFY(!QFile::exists(quizPath()));
        QCOMPARE(f.lvwList->topLevelItemCount(), 3);
        // The list and the Add box stay as they were, so nothing typed is lost.
        QCOMPARE(f.txtAQuestion->toPlainText(), QString("Q"));
    }
};

// QTEST_MAIN supplies main() and runs every private slot. The moc include is needed because
// Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestEditQuiz)
#include "tst_QuizEditor.moc"
