// The math quiz editor in a temporary program and data folder: reading a quiz (damaged
// lines included) and writing it back, adding, correcting and deleting questions, the
// keypad's routing, Check Answer in both areas, and the questions on leaving.

#include "support/ScreenTest.h"
#include "support/TestFiles.h"

#include "core/Common.h"
#include "core/QuestionWords.h"
#include "lists/ListKinds.h"
#include "lists/ListSelectScreen.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"
#include "platform/files/SafeWrite.h"
#include "platform/ui/GraphicalButton.h"
#include "quizzes/MathKeypad.h"
#include "quizzes/MathQuizEditor.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

namespace {

// A well-formed quiz: the questions the other tests work on.
const QByteArray kQuiz = "5*6_30@five multiplied by six\r\n"
                         "1|2+1|4_3 over 4@one over two plus one over four\r\n"
                         "9-3_6@nine minus three\r\n";

// Save Changes shows this when no double click has started an edit; the trailing blank belongs to
// the text the dialog prints.
const QString kDoubleClickFirst =
    "You need to double click on a question from the list before you can edit it. ";

} // namespace

// Before each test, init opens a fresh stage for the "MathList" folder. Afterwards, cleanup
// unloads the editor, the list selection screen and the main menu, which are the three screens a
// test can reach.
class TestEditMath : public ScreenTest
{
    Q_OBJECT

    QString quizPath() const { return dir->filePath("data/MathList/mq"); }
    // Reads the file byte for byte, so the tests can check CR LF endings and damaged lines that
    // are kept exactly as they were.
    QByteArray readQuiz() const { return TestFiles::fileBytes(quizPath()); }
    // Writes the bytes raw, with no checking, so damaged or empty quizzes can be set up before the
    // screen opens.
    void writeQuiz(const QByteArray &bytes) { TestFiles::putBytes(quizPath(), bytes); }

    // Opens the editor for "mq" through the ListKinds registry, as the program itself does, after
    // writing the quiz file; without an argument the file holds the three well-formed questions.
    MathQuizEditor &open(const QByteArray &bytes = kQuiz)
    {
        writeQuiz(bytes);
        ListKinds::editor("Math")("mq");
        return MathQuizEditor::instance();
    }
    // The three columns of a row are the question, the answer and the words.
    QStringList row(MathQuizEditor &f, int i)
    {
        const QTreeWidgetItem *r = f.lvwList->topLevelItem(i);
        return {r->text(0), r->text(1), r->text(2)};
    }
    // Only moves the current item; no click handler runs. This stands for moving the selection
    // with the arrow keys.
    void select(MathQuizEditor &f, int i) { f.lvwList->setCurrentItem(f.lvwList->topLevelItem(i)); }
    // Runs the click handler and then the double-click handler, the order a real double click
    // delivers them. With no row at index i, nothing is selected and the double click loads
    // nothing.
    void doubleClick(MathQuizEditor &f, int i)
    {
        select(f, i);
        f.lvwList_Click();
        f.lvwList_DblClick();
    }
    // Real key clicks, after focusing the box, so the key-release handling runs and marks the area
    // changed; setText and setPlainText do not.
    void typeKeys(QWidget *box, const QString &text)
    {
        box->setFocus();
        QTest::keyClicks(box, text);
    }

private Q_SLOTS:
    void init() { openStage("MathList"); }
    void cleanup()
    {
        closeStage([] {
            MathQuizEditor::unloadInstance();
            ListSelectScreen::unloadInstance();
            MainMenu::unloadInstance();
        });
    }

    // The quiz is listed once however often the screen activates; a further "@" stays in
    // the words.
    void readsTheQuizOnce()
    {
        // The extra line's words hold a second "@". The line is split at the first "_" and the
        // first "@" after it, so everything after that "@" stays in the words.
        MathQuizEditor &f = open(kQuiz + "2+2_4@two plus two @ four\r\n");
        // strList keeps the name the editor was opened with.
        QCOMPARE(f.strList, QString("mq"));
        QCOMPARE(f.lvwList->topLevelItemCount(), 4);
        QCOMPARE(row(f, 0), (QStringList{"5*6", "30", "five multiplied by six"}));
        QCOMPARE(row(f, 3), (QStringList{"2+2", "4", "two plus two @ four"}));
        // A second activation must not read the file again or append the rows twice.
        f.Form_Activate();
        QCOMPARE(f.lvwList->topLevelItemCount(), 4);
        // On arrival nothing is double-clicked and neither area counts as changed.
        QVERIFY(!f.boolEditSelected && !f.boolEditDirty && !f.boolAddDirty);
        QCOMPARE(env->dialogs.prompts(), QStringList());
    }

    // Damaged lines open without a crash, are reported once, and are written back exactly
    // as they were when another question changes.
    void damagedLines_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QStringList>("firstRow");
        QTest::addColumn<QString>("message");
        const QString kOneLine = "In the math quiz \"mq\", line 2 is not a whole question (a "
                                 "question needs \"_\" and then \"@\"). It is kept as it "
                                 "stands; double click it to correct it, or delete it.";
        QTest::newRow("no underscore")
            << QByteArray("junk\r\n") << QStringList{"junk", "", ""} << kOneLine;
        QTest::newRow("no at sign")
            << QByteArray("5*6_30\r\n") << QStringList{"5*6", "30", ""} << kOneLine;
        // A blank line is damaged too; it shows as a row with three empty columns.
        QTest::newRow("empty line") << QByteArray("\r\n") << QStringList{"", "", ""} << kOneLine;
        // The split happens at "_", so the "@" before it stays in the question, and with no "@"
        // after the "_" the line is not whole.
        QTest::newRow("at before underscore")
            << QByteArray("a@b_c\r\n") << QStringList{"a@b", "c", ""} << kOneLine;
        QTest::newRow("several")
            << QByteArray("x\r\n\r\ny_1\r\n") << QStringList{"x", "", ""}
            << "In the math quiz \"mq\", lines 2, 3 and 4 are not whole questions (a question "
               "needs \"_\" and then \"@\"). They are kept as they stand; double click one to "
               "correct it, or delete it.";
        QByteArray many;
        for (int i = 0; i < 40; ++i)
            many += "bad\r\n";
        QTest::newRow("forty")
            << many << QStringList{"bad", "", ""}
            << "In the math quiz \"mq\", lines 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, "
               "17, 18, 19, 20, 21 and 20 more are not whole questions (a question needs \"_\" "
               "and then \"@\"). They are kept as they stand; double click one to correct it, or "
               "delete it.";
    }
    void damagedLines()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QStringList, firstRow);
        QFETCH(QString, message);
        // Whole questions come before and after the damaged lines, so the damaged lines sit in the
        // middle of the file.
        const QByteArray head = "1+1_2@one plus one\r\n";
        const QByteArray tail = "2+2_4@two plus two\r\n";
        const QByteArray file = head + lines + tail;
        MathQuizEditor &f = open(file);
        const QStringList prompts = env->dialogs.prompts();
        QCOMPARE(prompts, QStringList{message});
        // Row 0 is the head question, so row 1 holds the first damaged line.
        QCOMPARE(row(f, 1), firstRow);

        // An add appends; a deletion rewrites and keeps every damaged line as it was.
        f.txtAQuestion->setPlainText("3+3");
        // An add appends one line and leaves the bytes already in the file untouched.
        f.cmdAdd->click();
        QCOMPARE(readQuiz(), file + "3+3_6@three plus three\r\n");
        select(f, 0);
        env->dialogs.answerMsgBox(vbYes);
        // Deleting the head rewrites the whole file. Every damaged line comes back unchanged, and
        // only the head is gone.
        f.cmdDelete->click();
        QCOMPARE(readQuiz(), lines + tail + "3+3_6@three plus three\r\n");
    }

    // A damaged line corrected in the Edit area becomes a whole question.
    void damagedLineCorrected()
    {
        MathQuizEditor &f = open("junk\r\n9-3_6@nine minus three\r\n");
        // Clears the damage message, so only what the correction produces is left to check.
        env->dialogs.clear();
        doubleClick(f, 0);
        QCOMPARE(f.txtEQuestion->text(), QString("junk"));
        // The blanks are typed on purpose. The stored line drops them, and its answer and words
        // are worked out afresh.
        f.txtEQuestion->setText("8 / 2");
        QVERIFY(f.SaveEditedMathQuestion());
        QCOMPARE(readQuiz(), "8/2_4@eight divided by two\r\n9-3_6@nine minus three\r\n");
    }

    // A quiz that cannot be read: one clear message, an empty list, and nothing is ever
    // written in its place.
    void unreadableQuiz_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asFolder");
        QTest::newRow("missing") << "gone" << false;
        QTest::newRow("a folder") << "folder" << true;
        // A name that climbs out of the data folder is treated as unreadable; later the test
        // checks that no "escape" file appears at the temporary folder's root.
        QTest::newRow("outside the folder") << "../../escape" << false;
    }
    void unreadableQuiz()
    {
        QFETCH(QString, name);
        QFETCH(bool, asFolder);
        if (asFolder)
            QVERIFY(QDir(dir->filePath("data/MathList")).mkdir(name));
        // Opens the editor directly, with no quiz file written under this name.
        ListKinds::editor("Math")(name);
        MathQuizEditor &f = MathQuizEditor::instance();
        QCOMPARE(env->dialogs.prompts().size(), 1);
        QVERIFY(env->dialogs.prompts().first().startsWith("The math quiz \"" + name +
                                                          "\" could not be opened. "));
        QCOMPARE(f.lvwList->topLevelItemCount(), 0);
        env->dialogs.clear();
        f.txtAQuestion->setPlainText("1+1");
        // The add fails because the quiz it would append to could not be read; it shows one error
        // box and writes nothing.
        QVERIFY(!f.AddMathQuestion());
        QCOMPARE(env->dialogs.prompts().size(), 1); // the standard error box
        QCOMPARE(f.lvwList->topLevelItemCount(), 0);
        QVERIFY(!QFile::exists(dir->filePath("data/MathList/gone")));
        QVERIFY(!QFile::exists(dir->filePath("escape")));
        // The failure is reported, but it does not end the program.
        QVERIFY(!env->programEnded());
    }

    // Add appends one line made from a fresh evaluation of the typed question.
    void addAppendsOneLine()
    {
        // An empty file opens as an empty list with no damage message.
        MathQuizEditor &f = open("");
        QCOMPARE(f.lvwList->topLevelItemCount(), 0);
        doubleClick(f, 0); // no row: nothing happens
        QVERIFY(!f.boolEditSelected);
        // Text put in the Edit box by hand shows that an add does not touch the Edit area.
        f.txtEQuestion->setText("kept");
        f.txtAQuestion->setPlainText(" 5 + 6 ");
        f.txtAAnswer->setText("99");
        // Forced on, so the test can show that an add clears it.
        f.boolEditSelected = true;
        f.cmdAdd->click();
        QCOMPARE(env->dialogs.prompts(), QStringList());
        // Only the evaluator's answer is stored, 11 rather than the typed 99, and the question is
        // stored without its blanks.
        QCOMPARE(readQuiz(), "5+6_11@five plus six\r\n");
        QCOMPARE(row(f, 0), (QStringList{"5+6", "11", "five plus six"}));
        QVERIFY(f.txtAQuestion->toPlainText().isEmpty() && f.txtAAnswer->text().isEmpty());
        QVERIFY(!f.boolAddDirty && !f.boolEditSelected);
        QCOMPARE(f.txtEQuestion->text(), QString("kept"));
        // After an add, Save Changes needs a new double click.
        QVERIFY(!f.SaveEditedMathQuestion());
        QCOMPARE(env->dialogs.prompts(), QStringList{kDoubleClickFirst});

        f.txtAQuestion->setPlainText("1|2+1|4");
        f.cmdAdd->click();
        QCOMPARE(row(f, 1).mid(0, 2), (QStringList{"1|2+1|4", "3 over 4"}));
    }

    // Refused adds: the evaluator's message, nothing written, the question kept; the edit
    // in progress is ended all the same.
    void addRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString general =
            "Your question seems to have a problem. Please check it and try again.";
        const QString token = "The only characters allowed in the question are numbers and the "
                              "following signs:   .+-*/|%()   Please check your question and try "
                              "again.";
        QTest::newRow("empty") << ""
                               << "Please enter a question. ";
        QTest::newRow("blanks only") << "  " << general;
        QTest::newRow("two points") << "1.2.3" << general;
        QTest::newRow("101 characters") << "1+" + QString(99, '0')
                                        << "The numbers in your question are too long. Please "
                                           "try again with shorter numbers.";
        QTest::newRow("pasted line break") << "5+\n6" << token;
        // Here an underscore gets the general message about allowed characters, not a message of
        // its own.
        QTest::newRow("underscore") << "5_6" << token;
        QTest::newRow("a pasted BEL") << "5+6\a"
                                      << "The question holds a control character (U+0007), "
                                         "which cannot be saved. Please take it out.";
    }
    void addRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        MathQuizEditor &f = open();
        // Starts an edit first, so the last check can show that a refused add still ends it.
        doubleClick(f, 0);
        f.txtAQuestion->setPlainText(typed);
        QVERIFY(!f.AddMathQuestion());
        QCOMPARE(env->dialogs.prompts(), QStringList{message});
        // A refused add leaves the file exactly as it was.
        QCOMPARE(readQuiz(), kQuiz);
        QCOMPARE(f.lvwList->topLevelItemCount(), 3);
        QCOMPARE(f.txtAQuestion->toPlainText(), typed);
        QVERIFY(!f.boolEditSelected);
    }

    // Save Changes writes into the double-clicked row, wherever the selection has moved, and
    // rewrites every line; unchanged, it leaves the file byte for byte.
    void saveChanges()
    {
        MathQuizEditor &f = open();
        doubleClick(f, 1);
        QCOMPARE(f.txtEQuestion->text(), QString("1|2+1|4"));
        QCOMPARE(f.txtEanswer->text(), QString("3 over 4"));
        QVERIFY(f.boolEditSelected && !f.boolEditDirty);
        // Saving an unchanged edit rewrites every line, and the bytes come out the same.
        QVERIFY(f.SaveEditedMathQuestion());
        QCOMPARE(readQuiz(), kQuiz);
        QVERIFY(!f.boolEditSelected && f.txtEQuestion->text().isEmpty());

        doubleClick(f, 0);
        // The double click put "5*6" in the box with the caret at its end, so the keys make
        // "5*6+1".
        typeKeys(f.txtEQuestion, "+1");
        QVERIFY(f.boolEditDirty);
        select(f, 2); // moved with the keys: no click
        // The answer box plays no part: the stored answer is 31, worked out from 5*6+1.
        f.txtEanswer->setText("1000");
        f.cmdSave->click();
        QCOMPARE(env->dialogs.prompts(), QStringList());
        // Row 0, the one double-clicked, changes even though row 2 is now selected.
        QCOMPARE(readQuiz(), "5*6+1_31@five multiplied by six plus one\r\n"
                             "1|2+1|4_3 over 4@one over two plus one over four\r\n"
                             "9-3_6@nine minus three\r\n");
        QVERIFY(!f.boolEditDirty && !f.boolEditSelected);
    }

    void saveChangesRefused_data()
    {
        QTest::addColumn<bool>("doubleClicked");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // With no double click, nothing is evaluated; only the reminder is shown.
        QTest::newRow("no double click") << false << "1+1" << kDoubleClickFirst;
        QTest::newRow("empty") << true << ""
                               << "Please enter a question. ";
        QTest::newRow("refused by the evaluator")
            << true << "(1"
            << "There is a problem with your use of brackets. Please check the question and try "
               "again.";
    }
    void saveChangesRefused()
    {
        QFETCH(bool, doubleClicked);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        MathQuizEditor &f = open();
        if (doubleClicked)
            doubleClick(f, 0);
        f.txtEQuestion->setText(typed);
        f.cmdSave->click();
        QCOMPARE(env->dialogs.prompts(), QStringList{message});
        QCOMPARE(readQuiz(), kQuiz);
        QCOMPARE(row(f, 0), (QStringList{"5*6", "30", "five multiplied by six"}));
        QCOMPARE(f.txtEQuestion->text(), typed);
        // A refused save keeps whatever edit state there was: an edit in progress stays in
        // progress.
        QCOMPARE(f.boolEditSelected, doubleClicked);
    }

    // Delete names the question in words; the last deletion leaves an empty file; with no
    // row selected nothing happens.
    void deleteQuestions()
    {
        MathQuizEditor &f = open("9-3_6@nine minus three\r\n");
        // With nothing current, Delete has no row to name and asks nothing.
        f.lvwList->setCurrentItem(nullptr);
        f.cmdDelete->click();
        QCOMPARE(env->dialogs.prompts(), QStringList());
        doubleClick(f, 0);
        env->dialogs.answerMsgBox(vbNo);
        f.cmdDelete->click();
        // The question is named by its words column, not by the question itself.
        QCOMPARE(env->dialogs.prompts(),
                 QStringList{"Are you sure you want to delete the question nine minus three "
                             "from the list?"});
        QCOMPARE(f.lvwList->topLevelItemCount(), 1);
        // Answering No keeps both the row and the edit in progress.
        QVERIFY(f.boolEditSelected);
        env->dialogs.answerMsgBox(vbYes);
        f.cmdDelete->click();
        QCOMPARE(f.lvwList->topLevelItemCount(), 0);
        // Deleting the last question leaves a file of zero bytes, not a lone CR LF.
        QCOMPARE(readQuiz(), QByteArray());
        QVERIFY(!f.boolEditSelected && f.txtEQuestion->text().isEmpty());
    }

    // The keypad types into the Edit box while a double-clicked question is being edited,
    // into the Add box otherwise, at the end of the text; either way the area is changed.
    void keypadRouting_data()
    {
        // Only a double click with nothing after it sends keys to the Edit box; an add, a single
        // click or a save ends the edit.
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("toEdit");
        QTest::newRow("on arrival") << "" << false;
        QTest::newRow("after a double click") << "dblclick" << true;
        QTest::newRow("after an add") << "add" << false;
        QTest::newRow("after a single click") << "click" << false;
        QTest::newRow("after Save Changes") << "save" << false;
    }
    void keypadRouting()
    {
        QFETCH(QString, before);
        QFETCH(bool, toEdit);
        MathQuizEditor &f = open();
        // Every case except arrival first double-clicks row 2, the question "9-3".
        if (before != "")
            doubleClick(f, 2);
        if (before == "add") {
            f.txtAQuestion->setPlainText("1+1");
            QVERIFY(f.AddMathQuestion());
        } else if (before == "click") {
            f.lvwList_Click();
        } else if (before == "save") {
            QVERIFY(f.SaveEditedMathQuestion());
        }
        // Both carets are put at the start, to show the keys always append at the end.
        f.txtAQuestion->setPlainText("4");
        if (toEdit)
            f.txtEQuestion->setCursorPosition(0);
        QTextCursor c = f.txtAQuestion->textCursor();
        c.setPosition(0);
        f.txtAQuestion->setTextCursor(c);
        // Operator 3 is "/" and digit 2 is "2", so the Edit box goes from "9-3" to "9-3/2", or the
        // Add box from "4" to "4/2".
        f.Frame4->cmdOperator(3)->click();
        f.Frame4->cmdNum(2)->click();
        if (toEdit) {
            QCOMPARE(f.txtEQuestion->text(), QString("9-3/2"));
            QCOMPARE(f.txtAQuestion->toPlainText(), QString("4"));
            QVERIFY(f.boolEditDirty && !f.boolAddDirty);
        } else {
            QCOMPARE(f.txtAQuestion->toPlainText(), QString("4/2"));
            QVERIFY(f.boolAddDirty && !f.boolEditDirty);
        }
    }

    // Check Answer in both areas: the answer box shows the evaluator's answer, the question
    // stays as typed, and nothing else moves.
    void checkAnswer()
    {
        MathQuizEditor &f = open();
        f.txtAQuestion->setPlainText(" 2 * 3 ");
        f.cmdATest->click();
        QCOMPARE(f.txtAAnswer->text(), QString("6"));
        QCOMPARE(f.txtAQuestion->toPlainText(), QString(" 2 * 3 "));
        // Check Answer on an empty question gives the general message, while Add gives "Please
        // enter a question.".
        f.txtAQuestion->setPlainText("");
        f.cmdATest->click();
        QCOMPARE(env->dialogs.prompts(),
                 QStringList{"Your question seems to have a problem. Please check it and try "
                             "again."});
        // A refused check leaves the previous answer in the box.
        QCOMPARE(f.txtAAnswer->text(), QString("6"));

        doubleClick(f, 1);
        // Two thirds, from 1|3 + 1|3, is shown in words as "2 over 3"; the question keeps its
        // blanks.
        f.txtEQuestion->setText("1|3 + 1|3");
        f.cmdETest->click();
        QCOMPARE(f.txtEanswer->text(), QString("2 over 3"));
        QCOMPARE(f.txtEQuestion->text(), QString("1|3 + 1|3"));
        // Checking marks neither area changed and keeps the double-clicked edit going.
        QVERIFY(!f.boolAddDirty && !f.boolEditDirty && f.boolEditSelected);
        QCOMPARE(readQuiz(), kQuiz);
    }

    // Released keys mark an area changed, Enter does not; Enter in the Add box leaves the
    // question on one line.
    void keysMarkTheAreas()
    {
        MathQuizEditor &f = open();
        f.txtAQuestion->setPlainText("5+6");
        f.txtAQuestion->moveCursor(QTextCursor::End);
        f.txtAQuestion->setFocus();
        // Return adds no line break to the Add box, and it does not mark the area changed.
        QTest::keyClick(f.txtAQuestion, Qt::Key_Return);
        QCOMPARE(f.txtAQuestion->toPlainText(), QString("5+6"));
        QVERIFY(!f.boolAddDirty);
        // Any other key that is released, even an arrow, marks the area changed.
        QTest::keyClick(f.txtAQuestion, Qt::Key_Left);
        QVERIFY(f.boolAddDirty);

        doubleClick(f, 0);
        f.txtEQuestion->setFocus();
        QTest::keyClick(f.txtEQuestion, Qt::Key_Return);
        QCOMPARE(f.txtEQuestion->text(), QString("5*6"));
        QVERIFY(!f.boolEditDirty);
        QTest::keyClick(f.txtEQuestion, Qt::Key_Right);
        QVERIFY(f.boolEditDirty);
        // A double click starts the edit afresh.
        doubleClick(f, 1);
        QVERIFY(!f.boolEditDirty);
    }

    // Leaving: "Save Changes?" only when an area holds text and was changed.
    void pendingChanges_data()
    {
        QTest::addColumn<QString>("editText");
        QTest::addColumn<bool>("editKey");
        QTest::addColumn<QString>("addText");
        QTest::addColumn<bool>("addKey");
        QTest::addColumn<bool>("asks");
        QTest::newRow("nothing") << "" << false << "" << false << false;
        QTest::newRow("edit typed") << "5*6" << true << "" << false << true;
        QTest::newRow("edit loaded, untouched") << "5*6" << false << "" << false << false;
        QTest::newRow("edit typed then emptied") << "" << true << "" << false << false;
        QTest::newRow("add typed") << "" << false << "1+1" << true << true;
        QTest::newRow("add set, no key") << "" << false << "1+1" << false << false;
        QTest::newRow("add typed then emptied") << "" << false << "" << true << false;
        QTest::newRow("both") << "5*6" << true << "1+1" << true << true;
    }
    void pendingChanges()
    {
        QFETCH(QString, editText);
        QFETCH(bool, editKey);
        QFETCH(QString, addText);
        QFETCH(bool, addKey);
        QFETCH(bool, asks);
        MathQuizEditor &f = open();
        doubleClick(f, 0);
        // A key press raises the changed flag. setText then decides what text is left without
        // clearing the flag, so both the flag and the text count.
        if (editKey)
            typeKeys(f.txtEQuestion, "+");
        f.txtEQuestion->setText(editText);
        if (addKey)
            typeKeys(f.txtAQuestion, "2");
        f.txtAQuestion->setPlainText(addText);
        // Cancel keeps the screen whenever the question is asked, so the screen is still loaded
        // exactly when it asked.
        env->dialogs.answerMsgBox(vbCancel);
        f.cmdBack->click();
        QCOMPARE(env->dialogs.prompts().contains("Save Changes?"), asks);
        QCOMPARE(MathQuizEditor::isLoaded(), asks);
    }

    // A question typed on the keypad alone is a change too.
    void keypadInputAsks()
    {
        MathQuizEditor &f = open();
        // The keypad writes into the Add box and marks it changed; the result is "7+1".
        f.Frame4->cmdNum(7)->click();
        f.Frame4->cmdOperator(0)->click();
        f.Frame4->cmdNum(1)->click();
        env->dialogs.answerMsgBox(vbYes);
        f.cmdBack->click();
        QCOMPARE(env->dialogs.prompts(), QStringList{"Save Changes?"});
        QVERIFY(readQuiz().endsWith("7+1_8@seven plus one\r\n"));
        QVERIFY(!MathQuizEditor::isLoaded());
        QVERIFY(ListSelectScreen::isLoaded());
        // Back returns to the list selection screen, opened for the "Math" kind.
        QCOMPARE(ListSelectScreen::instance().strAction.toString(), QString("Math"));
    }

    // Yes saves the edit first, then adds; a part that fails keeps the screen, the other
    // part is still tried.
    void yesSavesBothParts_data()
    {
        QTest::addColumn<bool>("doubleClicked");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("add");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("leaves");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("both saved")
            << true << "2*2"
            << "3+3" << QStringList{} << true
            << QByteArray("2*2_4@two multiplied by two\r\n3+3_6@three plus three\r\n");
        // The edit part fails with the reminder, but the add is still appended to the original
        // question, and the screen stays.
        QTest::newRow("edit without double click")
            << false << "2*2"
            << "3+3" << QStringList{kDoubleClickFirst} << false
            << QByteArray("5*6_30@five multiplied by six\r\n3+3_6@three plus three\r\n");
        // The refused add keeps the screen; the edit saved before it is already in the file.
        QTest::newRow("add refused")
            << true << "2*2"
            << "3++"
            << QStringList{"There is a problem with the way you have placed the "
                           "operators in the question. Please check your question and "
                           "try again."}
            << false << QByteArray("2*2_4@two multiplied by two\r\n");
    }
    void yesSavesBothParts()
    {
        QFETCH(bool, doubleClicked);
        QFETCH(QString, edit);
        QFETCH(QString, add);
        QFETCH(QStringList, messages);
        QFETCH(bool, leaves);
        QFETCH(QByteArray, file);
        MathQuizEditor &f = open("5*6_30@five multiplied by six\r\n");
        if (doubleClicked)
            doubleClick(f, 0);
        f.txtEQuestion->setText(edit);
        // A typed blank marks each area changed, and that blank is dropped when the question is
        // stored.
        typeKeys(f.txtEQuestion, " ");
        f.txtAQuestion->setPlainText(add);
        typeKeys(f.txtAQuestion, " ");
        env->dialogs.answerMsgBox(vbYes);
        f.cmdMenu->click();
        // The save question comes first, then one message for each part that failed, in the order
        // the parts are tried.
        QCOMPARE(env->dialogs.prompts(), QStringList{"Save Changes?"} + messages);
        QCOMPARE(readQuiz(), file);
        QCOMPARE(MathQuizEditor::isLoaded(), !leaves);
        QCOMPARE(MainMenu::isLoaded(), leaves);
    }

    // Writes that fail (a full disk): each is reported, the operation stops, and the list and
    // the file keep what they had.
    void failedWritesStop()
    {
        MathQuizEditor &f = open();
        const QByteArray before = readQuiz();
        // From here on, every write is reported as failing, whatever file it is for.
        SafeWrite::setFaultForTests([](const QString &) { return true; });
        f.txtAQuestion->setPlainText("1+1");
        QVERIFY(!f.AddMathQuestion());
        QCOMPARE(f.lvwList->topLevelItemCount(), 3);
        QCOMPARE(f.txtAQuestion->toPlainText(), QString("1+1"));
        doubleClick(f, 0);
        f.txtEQuestion->setText("7*7");
        // The failed save leaves the row as it was and keeps the edit in progress.
        QVERIFY(!f.SaveEditedMathQuestion());
        QCOMPARE(row(f, 0), (QStringList{"5*6", "30", "five multiplied by six"}));
        QVERIFY(f.boolEditSelected);
        env->dialogs.answerMsgBox(vbYes); // delete it; the error box then goes on (No)
        f.cmdDelete->click();
        // The fault hook is cleared before the checks, so writes work again for the rest of the
        // run.
        SafeWrite::setFaultForTests({});
        QCOMPARE(f.lvwList->topLevelItemCount(), 3);
        QCOMPARE(readQuiz(), before);
        // The four boxes are the add's error, the save's error, the delete question and the
        // delete's error.
        QCOMPARE(env->dialogs.shown().size(), 4); // three error boxes and the delete question
        QVERIFY(!env->programEnded());
    }
};

// Runs each test slot once, or once per row for slots that have a _data table, with init and
// cleanup around every run.
QTEST_MAIN(TestEditMath)
#include "tst_MathQuizEditor.moc"
