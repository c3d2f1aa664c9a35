// The spelling list editor on the fake character engine, in a temporary program and data
// folder: reading a list and writing it back, adding, correcting and deleting words, the
// questions on leaving, and the four Test Pronunciation buttons.

#include "support/ScreenTest.h"
#include "support/TestFiles.h"

#include "core/CharacterPlace.h"
#include "core/Common.h"
#include "lists/ListKinds.h"
#include "lists/ListSelectScreen.h"
#include "lists/PronunciationTest.h"
#include "lists/SpellingListEditor.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/GraphicalButton.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

namespace {

// A well-formed list: the words the other tests work on.
const QByteArray kList = "cat_kat_The cat sat.\r\n"
                         "dog__\r\n"
                         "New York__We went to New York.\r\n";

} // namespace

class TestEditSpell : public ScreenTest
{
    Q_OBJECT

    QString listPath(const QString &name = "wk") const
    {
        return dir->filePath("data/Lists/" + name);
    }
    QByteArray readList(const QString &name = "wk") const
    {
        return TestFiles::fileBytes(listPath(name));
    }
    void writeList(const QByteArray &bytes, const QString &name = "wk")
    {
        TestFiles::putBytes(listPath(name), bytes);
    }

    SpellingListEditor &open(const QByteArray &bytes = kList)
    {
        writeList(bytes);
        ListKinds::editor("Spell")("wk");
        return SpellingListEditor::instance();
    }
    QStringList row(SpellingListEditor &f, int i)
    {
        const QTreeWidgetItem *r = f.List->topLevelItem(i);
        return {r->text(0), r->text(1), r->text(2)};
    }
    void select(SpellingListEditor &f, int i) { f.List->setCurrentItem(f.List->topLevelItem(i)); }
    void doubleClick(SpellingListEditor &f, int i)
    {
        select(f, i);
        f.List_Click();
        f.List_DblClick();
    }

private Q_SLOTS:
    void init()
    {
        openStage("Lists");
        loadCharacters();
    }
    void cleanup()
    {
        closeStage([] {
            SpellingListEditor::unloadInstance();
            ListSelectScreen::unloadInstance();
            MainMenu::unloadInstance();
        });
    }

    // The list kind's Next opens the editor on the bare name, and the file is listed once
    // however often the screen activates.
    void opensFromTheListPicker()
    {
        SpellingListEditor &f = open();
        QCOMPARE(f.strList, QString("wk"));
        QCOMPARE(f.List->topLevelItemCount(), 3);
        QCOMPARE(row(f, 0), (QStringList{"cat", "kat", "The cat sat."}));
        QCOMPARE(row(f, 2), (QStringList{"New York", "", "We went to New York."}));
        f.Form_Activate();
        QCOMPARE(f.List->topLevelItemCount(), 3);
        QVERIFY(!f.boolEditSelected && !f.boolEditDirty && !f.boolAddDirty);
    }

    // Lines that are not three fields are shown as the reader splits them and written back
    // as three fields; a long line comes back whole.
    void oddLinesWrittenBack_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("no underscore")
            << QByteArray("cat") << QStringList{"cat", "", ""} << QByteArray("cat__");
        QTest::newRow("one underscore")
            << QByteArray("cat_kat") << QStringList{"cat", "kat", ""} << QByteArray("cat_kat_");
        QTest::newRow("three underscores")
            << QByteArray("a_b_c_d") << QStringList{"a", "b", "c_d"} << QByteArray("a_b_c_d");
        QTest::newRow("empty line")
            << QByteArray("") << QStringList{"", "", ""} << QByteArray("__");
        const QByteArray longSentence(40000, 'x');
        QTest::newRow("40,000 characters")
            << "w_p_" + longSentence << QStringList{"w", "p", QString(longSentence)}
            << "w_p_" + longSentence;
    }
    void oddLinesWrittenBack()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, fields);
        QFETCH(QByteArray, written);
        SpellingListEditor &f = open("dog__\r\n" + line + "\r\nend__\r\n");
        QCOMPARE(f.List->topLevelItemCount(), 3);
        QCOMPARE(row(f, 1), fields);
        select(f, 0);
        env->dialogs.answerMsgBox(vbYes);
        f.cmdDelete->click();
        QCOMPARE(readList(), written + "\r\nend__\r\n");
    }

    // A double click and Save Changes with nothing changed leaves the file byte for byte;
    // a correction changes its own line alone, stored as typed.
    void saveChanges()
    {
        SpellingListEditor &f = open();
        doubleClick(f, 1);
        QCOMPARE(f.txtESpell->text(), QString("dog"));
        QVERIFY(f.boolEditSelected && !f.boolEditDirty);
        QVERIFY(f.SaveEditedWord());
        QCOMPARE(readList(), kList);
        QVERIFY(!f.boolEditSelected);
        QVERIFY(f.txtESpell->text().isEmpty() && f.txtESentence->toPlainText().isEmpty());

        doubleClick(f, 1);
        f.txtESpell->setText(" Dog ");
        f.txtEPronounce->setText("dawg");
        f.txtESentence->setPlainText("A dog\nbarks.");
        f.cmdSave->click();
        QCOMPARE(env->dialogs.prompts(), QStringList());
        QCOMPARE(readList(), "cat_kat_The cat sat.\r\n"
                             " Dog _dawg_A dog barks.\r\n"
                             "New York__We went to New York.\r\n");
        QCOMPARE(row(f, 1), (QStringList{" Dog ", "dawg", "A dog barks."}));
    }

    // The correction goes into the row it was loaded from, wherever the selection is now.
    void editLandsInTheDoubleClickedRow()
    {
        SpellingListEditor &f = open();
        doubleClick(f, 0);
        f.txtESpell->setText("kitten");
        select(f, 2); // moved with the keys: no click
        QVERIFY(f.SaveEditedWord());
        QCOMPARE(readList(), "kitten_kat_The cat sat.\r\n"
                             "dog__\r\n"
                             "New York__We went to New York.\r\n");
    }

    // Save Changes before a double click only reminds, whatever the boxes hold.
    void saveWithoutDoubleClick_data()
    {
        QTest::addColumn<bool>("clickFirst");
        QTest::addColumn<QString>("spell");
        QTest::newRow("nothing loaded") << false << "";
        QTest::newRow("invalid boxes") << false << "a_b";
        QTest::newRow("single click cleared it") << true << "cat";
    }
    void saveWithoutDoubleClick()
    {
        QFETCH(bool, clickFirst);
        QFETCH(QString, spell);
        SpellingListEditor &f = open();
        if (clickFirst) {
            doubleClick(f, 0);
            f.List_Click();
            QVERIFY(f.txtESpell->text().isEmpty());
        }
        f.txtESpell->setText(spell);
        QVERIFY(!f.SaveEditedWord());
        QCOMPARE(env->dialogs.prompts(),
                 QStringList{
                     "You need to double click on a word from the list before you can edit it. "});
        QCOMPARE(readList(), kList);
    }

    // The real mouse: a click empties the Edit Word area, a double click loads its row.
    void mouseClicksOnTheList()
    {
        SpellingListEditor &f = open();
        QWidget *vp = f.List->viewport();
        const QPoint second = f.List->visualItemRect(f.List->topLevelItem(1)).center();
        // A double click: a click, then the second press.
        QTest::mouseClick(vp, Qt::LeftButton, {}, second);
        QTest::mouseDClick(vp, Qt::LeftButton, {}, second);
        QCOMPARE(f.txtESpell->text(), QString("dog"));
        QVERIFY(f.boolEditSelected);
        QTest::mouseClick(vp, Qt::LeftButton, {},
                          f.List->visualItemRect(f.List->topLevelItem(0)).center());
        QVERIFY(f.txtESpell->text().isEmpty());
        QVERIFY(!f.boolEditSelected);
    }

    // An add appends one trimmed line and never rewrites the rest of the file.
    void addAppendsOneLine()
    {
        SpellingListEditor &f = open("cat"); // an odd last line without its line end
        doubleClick(f, 0);
        f.txtESentence->setPlainText("kept");
        f.txtASpell->setText("  bird ");
        f.txtAPronounce->setText(" burd ");
        f.txtASentence->setPlainText("A bird\r\nsings. ");
        f.cmdAdd->click();
        QCOMPARE(env->dialogs.prompts(), QStringList());
        QCOMPARE(readList(), QByteArray("cat\r\nbird_burd_A bird sings.\r\n"));
        QCOMPARE(row(f, 1), (QStringList{"bird", " burd ", "A bird sings. "}));
        QVERIFY(f.txtASpell->text().isEmpty() && f.txtASentence->toPlainText().isEmpty());
        QVERIFY(!f.boolAddDirty);
        // The add ended the edit in progress; its sentence stays.
        QVERIFY(!f.boolEditSelected);
        QVERIFY(f.txtESpell->text().isEmpty());
        QCOMPARE(f.txtESentence->toPlainText(), QString("kept"));
    }

    // Refused adds show every message at once, write nothing and keep the boxes, but the
    // edit in progress is still ended.
    void addRefused_data()
    {
        QTest::addColumn<QString>("spell");
        QTest::addColumn<QString>("pron");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "x_y"
                               << ""
                               << "Please enter the spelling for the new word. "
                                  "The pronunciation for the word cannot contain an "
                                  "underscore. ";
        QTest::newRow("all three") << "a_b"
                                   << "_"
                                   << "s_"
                                   << "The spelling for the word cannot contain an underscore. "
                                      "The pronunciation for the word cannot contain an "
                                      "underscore. The sentence cannot contain an underscore. ";
        QTest::newRow("a pasted BEL in the pronunciation")
            << "bell"
            << "bel\a"
            << ""
            << "The pronunciation for the word holds a control character (U+0007), which "
               "cannot be saved. Please take it out. ";
    }
    void addRefused()
    {
        QFETCH(QString, spell);
        QFETCH(QString, pron);
        QFETCH(QString, sentence);
        QFETCH(QString, message);
        SpellingListEditor &f = open();
        doubleClick(f, 0);
        f.txtASpell->setText(spell);
        f.txtAPronounce->setText(pron);
        f.txtASentence->setPlainText(sentence);
        QVERIFY(!f.AddWord());
        QCOMPARE(env->dialogs.prompts(), QStringList{message});
        QCOMPARE(readList(), kList);
        QCOMPARE(f.txtAPronounce->text(), pron);
        QVERIFY(!f.boolEditSelected && f.txtESpell->text().isEmpty());
    }

    void deleteWord()
    {
        SpellingListEditor &f = open();
        f.cmdDelete->click(); // nothing selected: nothing asked
        QCOMPARE(env->dialogs.prompts(), QStringList());

        select(f, 1);
        env->dialogs.answerMsgBox(vbNo);
        f.cmdDelete->click();
        QCOMPARE(env->dialogs.prompts(),
                 QStringList{"Are you sure you want to delete dog from the list?"});
        QCOMPARE(readList(), kList);

        doubleClick(f, 0);
        f.txtASpell->setText("bird");
        select(f, 1);
        env->dialogs.answerMsgBox(vbYes);
        f.cmdDelete->click();
        QCOMPARE(readList(),
                 QByteArray("cat_kat_The cat sat.\r\nNew York__We went to New York.\r\n"));
        QVERIFY(!f.boolEditSelected && f.txtESpell->text().isEmpty());
        QCOMPARE(f.txtESentence->toPlainText(), QString("The cat sat."));
        QCOMPARE(f.txtASpell->text(), QString("bird"));

        for (int left : {1, 0}) {
            select(f, left);
            env->dialogs.answerMsgBox(vbYes);
            f.cmdDelete->click();
        }
        QCOMPARE(f.List->topLevelItemCount(), 0);
        QCOMPARE(readList(), QByteArray()); // the last word gone: an empty file
    }

    // A list taken away behind the editor's back: each write says so and asks whether to save
    // it again; No writes nothing and keeps the rows and the typed word; the file is not made
    // again.
    void listDeletedBehindTheEditor()
    {
        SpellingListEditor &f = open();
        QVERIFY(QFile::remove(listPath()));
        f.txtASpell->setText("bird");
        QVERIFY(!f.AddWord());
        doubleClick(f, 0);
        QVERIFY(!f.SaveEditedWord());
        QCOMPARE(env->dialogs.shown().size(), 2);
        for (const QString &prompt : env->dialogs.prompts())
            QVERIFY2(prompt.contains("The spelling list \"wk\" has been deleted"),
                     qPrintable(prompt));
        QCOMPARE(f.List->topLevelItemCount(), 3);
        QCOMPARE(f.txtASpell->text(), QString("bird"));
        QVERIFY(!QFile::exists(listPath()));
        QVERIFY(!env->programEnded());
    }

    // A list that cannot be read (here a folder by the list's name) opens empty after the
    // error box, and nothing is ever written in its place.
    void unreadableList()
    {
        QVERIFY(QDir().mkpath(listPath()));
        ListKinds::editor("Spell")("wk");
        SpellingListEditor &f = SpellingListEditor::instance();
        QCOMPARE(env->dialogs.shown().size(), 1);
        QCOMPARE(f.List->topLevelItemCount(), 0);
        f.txtASpell->setText("bird");
        QVERIFY(!f.AddWord());
        QCOMPARE(env->dialogs.shown().size(), 2);
        QVERIFY(QFileInfo(listPath()).isDir());
        QVERIFY(!env->programEnded());
    }

    // Back and Main Menu: "Save Changes?" only when an area holds changed text.
    void leaving_data()
    {
        QTest::addColumn<bool>("toMenu");
        QTest::addColumn<int>("loadRow");    // -1: no double click
        QTest::addColumn<QString>("eSpell"); // null: left as loaded
        QTest::addColumn<QString>("aSpell");
        QTest::addColumn<QString>("aSentence");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<bool>("left");
        QTest::addColumn<QByteArray>("file");
        const QString ask = "Save Changes?";
        const QString remind =
            "You need to double click on a word from the list before you can edit it. ";
        const QByteArray bird = kList + "bird__\r\n";
        const QByteArray kitten = "kitten" + kList.mid(3);
        QTest::newRow("nothing typed") << false << -1 << QString() << ""
                                       << "" << QList<int>{} << QStringList{} << true << kList;
        QTest::newRow("sentence only")
            << true << -1 << QString() << ""
            << "A sentence." << QList<int>{} << QStringList{} << true << kList;
        QTest::newRow("loaded, unchanged") << false << 0 << QString() << ""
                                           << "" << QList<int>{} << QStringList{} << true << kList;
        QTest::newRow("loaded, emptied") << true << 0 << ""
                                         << ""
                                         << "" << QList<int>{} << QStringList{} << true << kList;
        QTest::newRow("edit, yes") << false << 0 << "kitten"
                                   << ""
                                   << "" << QList<int>{vbYes} << QStringList{ask} << true << kitten;
        QTest::newRow("add, yes") << true << -1 << QString() << "bird"
                                  << "" << QList<int>{vbYes} << QStringList{ask} << true << bird;
        QTest::newRow("both, yes") << false << 0 << "kitten"
                                   << "bird"
                                   << "" << QList<int>{vbYes} << QStringList{ask} << true
                                   << QByteArray(kitten + "bird__\r\n");
        QTest::newRow("edit refused, add done")
            << false << 0 << "kit_ten"
            << "bird"
            << "" << QList<int>{vbYes}
            << QStringList{ask, "The spelling for the word cannot contain an underscore. "} << false
            << bird;
        QTest::newRow("typed without double click, yes")
            << true << -1 << "cat"
            << ""
            << "" << QList<int>{vbYes} << QStringList{ask, remind} << false << kList;
        QTest::newRow("no leaves") << false << -1 << QString() << "bird"
                                   << "" << QList<int>{vbNo} << QStringList{ask} << true << kList;
        QTest::newRow("cancel stays")
            << true << 0 << "kitten"
            << ""
            << "" << QList<int>{vbCancel} << QStringList{ask} << false << kList;
    }
    void leaving()
    {
        QFETCH(bool, toMenu);
        QFETCH(int, loadRow);
        QFETCH(QString, eSpell);
        QFETCH(QString, aSpell);
        QFETCH(QString, aSentence);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, prompts);
        QFETCH(bool, left);
        QFETCH(QByteArray, file);
        SpellingListEditor &f = open();
        if (loadRow >= 0)
            doubleClick(f, loadRow);
        if (!eSpell.isNull()) {
            f.txtESpell->setText(eSpell);
            if (eSpell.isEmpty())
                f.txtEPronounce->clear();
        }
        f.txtASpell->setText(aSpell);
        f.txtASentence->setPlainText(aSentence);
        for (int a : answers)
            env->dialogs.answerMsgBox(a);
        (toMenu ? f.cmdMenu : f.cmdBack)->click();
        QCOMPARE(env->dialogs.prompts(), prompts);
        QCOMPARE(SpellingListEditor::isLoaded(), !left);
        QCOMPARE(readList(), file);
        if (left && toMenu)
            QVERIFY(MainMenu::isLoaded());
        if (left && !toMenu) {
            QVERIFY(ListSelectScreen::isLoaded());
            QCOMPARE(ListSelectScreen::instance().strAction.toString(), QString("Spell"));
        }
    }

    // The four buttons: what Merlin is asked to say, and the box each one needs.
    void testButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>(
            "boxes"); // txtASpell, txtAPronounce, txtESpell, txtEPronounce
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("speech");
        const QStringList boxes{"cat", "kat", "say \"hi\"", "a\\b"};
        QTest::newRow("add spelling") << "cmdATest" << boxes << ""
                                      << "\\Map=\"cat\"=\"cat\"\\.";
        QTest::newRow("add pronunciation") << "cmdATest2" << boxes << ""
                                           << "\\Map=\"kat\"=\"cat\"\\.";
        QTest::newRow("edit spelling, a quote")
            << "cmdETest" << boxes << ""
            << QString::fromUtf8("\\Map=\"say \u201Dhi\u201D\"=\"say \u201Dhi\u201D\"\\.");
        QTest::newRow("edit pronunciation, a backslash")
            << "cmdETest2" << boxes << ""
            << QString::fromUtf8("\\Map=\"a\\b\"=\"say \u201Dhi\u201D\"\\.");
        const QString noSpelling = "You have not entered the spelling for the word. ";
        const QString noPron = "You have not entered the pronunciation for the word. ";
        QTest::newRow("add, no spelling")
            << "cmdATest" << QStringList{"", "kat", "x", "y"} << noSpelling << "";
        QTest::newRow("add, no pronunciation")
            << "cmdATest2" << QStringList{"cat", "", "x", "y"} << noPron << "";
        QTest::newRow("edit, no spelling")
            << "cmdETest" << QStringList{"x", "y", "", "kat"} << noSpelling << "";
        QTest::newRow("edit, no pronunciation")
            << "cmdETest2" << QStringList{"x", "y", "cat", ""} << noPron << "";
    }
    void testButtons()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        QFETCH(QString, speech);
        SpellingListEditor &f = open();
        f.txtASpell->setText(boxes[0]);
        f.txtAPronounce->setText(boxes[1]);
        f.txtESpell->setText(boxes[2]);
        f.txtEPronounce->setText(boxes[3]);
        f.findChild<GraphicalButton *>(button)->click();
        QCOMPARE(env->dialogs.prompts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(env->agents.callLines(),
                 speech.isEmpty() ? QStringList() : QStringList{"Merlin:Speak:" + speech});
        QCOMPARE(readList(), kList);
    }

    // After a press Merlin stays where he stands unless he hides a button or a box: over part
    // of the word table he stays put (no hop at every press); over a box he is moved to a
    // place that hides none.
    void merlinMovesOnlyOffWhatHeHides_data()
    {
        QTest::addColumn<QString>("over");
        QTest::addColumn<bool>("moves");
        QTest::newRow("the word table") << "List" << false;
        QTest::newRow("the spelling box") << "txtASpell" << true;
        QTest::newRow("the delete button") << "cmdDelete" << true;
    }
    void merlinMovesOnlyOffWhatHeHides()
    {
        QFETCH(QString, over);
        QFETCH(bool, moves);
        SpellingListEditor &f = open();
        Character &merlin = Common::character(Common::kMerlin);
        merlin.Show();
        QWidget *under = f.findChild<QWidget *>(over);
        QVERIFY(under);
        const QRect r(under->mapTo(&f, QPoint(0, 0)), under->size());
        // Over the middle of the control (or of the table, which is larger than him).
        const QPoint at = r.center() - QPoint(merlin.Width() / 2, merlin.Height() / 2);
        merlin.setLeft(qMax(0, at.x()));
        merlin.setTop(qMax(0, at.y()));
        const QPoint before(merlin.Left(), merlin.Top());
        QCOMPARE(CharacterPlace::hidesControl(merlin, &f), moves);
        f.txtASpell->setText("cat");
        for (int press = 0; press < 2; ++press) {
            f.cmdATest->click();
            QCOMPARE(QPoint(merlin.Left(), merlin.Top()) != before, moves);
            QVERIFY(!CharacterPlace::hidesControl(merlin, &f));
        }
        QVERIFY(merlin.Visible());
    }

    // A press that finds the characters gone binds this screen's own control. When the hub
    // let them go (no control at all) every button shows Merlin, moves him below the areas
    // and gives the long hint; a control that lost its connection gets each button's own
    // treatment.
    void pressRebinds_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("released");
        QTest::addColumn<int>("move"); // 0 none, 1 below the areas, 2 at the list's bottom
        QTest::addColumn<QString>("hint");
        const QString longHint = PronunciationTest::longHint();
        for (const char *b : {"cmdATest", "cmdATest2", "cmdETest", "cmdETest2"})
            QTest::addRow("%s, released", b) << QString(b) << true << 1 << longHint;
        QTest::newRow("cmdATest, disconnected") << "cmdATest" << false << 0 << "";
        QTest::newRow("cmdATest2, disconnected") << "cmdATest2" << false << 0 << "";
        QTest::newRow("cmdETest, disconnected") << "cmdETest" << false << 1 << longHint;
        QTest::newRow("cmdETest2, disconnected")
            << "cmdETest2" << false << 2 << PronunciationTest::shortHint();
    }
    void pressRebinds()
    {
        QFETCH(QString, button);
        QFETCH(bool, released);
        QFETCH(int, move);
        QFETCH(QString, hint);
        SpellingListEditor &f = open();
        if (released)
            Common::objAgent = nullptr;
        else
            static_cast<FakeAgent *>(agent.data())->setConnected(false);
        for (QLineEdit *box : {f.txtASpell, f.txtAPronounce, f.txtESpell, f.txtEPronounce})
            box->setText("cat");
        f.findChild<GraphicalButton *>(button)->click();
        QCOMPARE(Common::objAgent.data(), f.Agent1());

        const QPoint full = f.editorPlacement(PronunciationTest::Move::Editor);
        const QPoint low = f.editorPlacement(PronunciationTest::Move::EditorShort);
        // The list's left and bottom in twips, Merlin's height as the character gives it.
        const int h = Common::character(Common::kMerlin).Height();
        const QRectF list = f.scaler().exactPixelRect(f.List);
        const double bottom = (list.y() + list.height()) * 15;
        QCOMPARE(double(full.x()), std::nearbyint((list.x() * 15 + 500) / 15));
        QCOMPARE(double(full.y()), std::nearbyint((bottom - h - 2600) / 15));
        QCOMPARE(double(low.y()), std::nearbyint((bottom - h) / 15));
        QCOMPARE(low.x(), full.x());

        QStringList expected{"Merlin:Show:"};
        if (move) {
            const QPoint p = move == 2 ? low : full;
            expected << QString("Merlin:MoveTo:%1,%2").arg(p.x()).arg(p.y());
        }
        if (!hint.isEmpty())
            expected << "Merlin:Speak:" + hint;
        expected << "Merlin:Speak:\\Map=\"cat\"=\"cat\"\\.";
        QStringList lines = env->agents.callLines();
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const QString &l) { return l.contains(":Load:"); }),
                    lines.end());
        QCOMPARE(lines, expected);
    }

    // A failed speech goes to the main menu, but asks first when an area holds changes.
    void failedSpeechAsksBeforeLeaving_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("left");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("yes adds") << QList<int>{vbOK, vbYes} << true
                                  << QByteArray(kList + "cat__\r\n");
        QTest::newRow("cancel stays") << QList<int>{vbOK, vbCancel} << false << kList;
    }
    void failedSpeechAsksBeforeLeaving()
    {
        QFETCH(QList<int>, answers);
        QFETCH(bool, left);
        QFETCH(QByteArray, file);
        SpellingListEditor &f = open();
        env->agents.failAction("Speak");
        f.txtASpell->setText("cat");
        for (int a : answers)
            env->dialogs.answerMsgBox(a);
        f.cmdATest->click();
        QCOMPARE(env->dialogs.prompts(),
                 (QStringList{Dialogs::speechFailureText(), "Save Changes?"}));
        QCOMPARE(SpellingListEditor::isLoaded(), !left);
        QCOMPARE(MainMenu::isLoaded(), left);
        QCOMPARE(readList(), file);
    }
};

QTEST_MAIN(TestEditSpell)
#include "tst_SpellingListEditor.moc"
