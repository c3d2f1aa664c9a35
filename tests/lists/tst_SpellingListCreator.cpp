// The spelling list creator on the fake character engine, in a temporary program and data
// folder: the add checks and the case rule (shared with the editor), saving, leaving with
// unsaved words, and the two Test Pronunciation buttons.

#include "support/ScreenTest.h"
#include "support/TestFiles.h"

#include "core/Common.h"
#include "lists/MaintenanceHub.h"
#include "lists/PronunciationTest.h"
#include "lists/SpellingListCreator.h"
#include "lists/SpellingWordChecks.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"
#include "platform/files/PathResolver.h"
#include "platform/ui/GraphicalButton.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

// Each slot runs on a fresh stage set up by init and torn down by cleanup. The tests use dir for
// the temporary program and data folder and env for the recorded dialogs and character calls.
// Message-box answers are queued with answerMsgBox before the action that asks.
class TestSpelling1 : public ScreenTest
{
    Q_OBJECT

    QString listPath(const QString &name) const { return dir->filePath("data/Lists/" + name); }
    // Returns the raw bytes, so comparisons see the exact CRLF line ends and the underscore
    // separators.
    QByteArray readList(const QString &name) const { return TestFiles::fileBytes(listPath(name)); }

    // Returns the single creator after Show has run its arrival steps. Because cleanup unloads the
    // instance, each test gets a new screen.
    SpellingListCreator &show()
    {
        SpellingListCreator &f = SpellingListCreator::instance();
        f.Show();
        return f;
    }
    // Overwrites all three boxes, so nothing left over from an earlier add leaks into this one. It
    // then clicks Command1, the Add to List button. The pronunciation and sentence default to
    // empty, so callers can pass just a spelling.
    void addWord(SpellingListCreator &f, const QString &spell, const QString &pron = {},
                 const QString &sentence = {})
    {
        f.txtNew->setText(spell);
        f.txtPronounce->setText(pron);
        f.txtSentence->setPlainText(sentence);
        f.Command1->click();
    }

private Q_SLOTS:
    // Loads the characters for every test, so the Test Pronunciation buttons have a character to
    // call.
    void init()
    {
        openStage("Lists");
        loadCharacters();
    }
    // Leaving can load the maintenance hub or the main menu. Unloading all three screens lets the
    // next test's isLoaded checks start from nothing loaded.
    void cleanup()
    {
        closeStage([] {
            SpellingListCreator::unloadInstance();
            MaintenanceHub::unloadInstance();
            MainMenu::unloadInstance();
        });
    }

    // The gathered messages of one add, for both screens' wording of the empty spelling.
    void fieldChecks_data()
    {
        QTest::addColumn<QString>("spell");
        QTest::addColumn<QString>("pron");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("expected");
        // The empty-spelling wording is passed to fieldMessages by the caller, so each screen can
        // word it its own way.
        const QString empty = "Please enter the spelling for the word. ";
        const QString us = "The spelling for the word cannot contain an underscore. ";
        const QString up = "The pronunciation for the word cannot contain an underscore. ";
        const QString uss = "The sentence cannot contain an underscore. ";
        QTest::newRow("fine") << "cat"
                              << "kat"
                              << "A cat."
                              << "";
        // Three spaces count as text: no message is given, and the on-screen add produces a row.
        QTest::newRow("blanks are text") << "   "
                                         << ""
                                         << ""
                                         << "";
        QTest::newRow("empty spelling") << ""
                                        << ""
                                        << "" << empty;
        // With an empty spelling, only the spelling's underscore test is skipped. The other two
        // fields are still checked, and the messages join in the order spelling, pronunciation,
        // sentence, each ending in a space.
        QTest::newRow("empty skips underscore test") << ""
                                                     << "a_b"
                                                     << "c_d" << empty + up + uss;
        // Each of "a_b", "_" and "x_" holds an underscore, so all three messages appear, one after
        // another.
        QTest::newRow("all three") << "a_b"
                                   << "_"
                                   << "x_" << us + up + uss;
        QTest::newRow("sentence only") << "dog"
                                       << ""
                                       << "my_dog" << uss;
        // A control character is reported with its code point: BEL shows as U+0007.
        QTest::newRow("a pasted BEL in the sentence")
            << "bell"
            << ""
            << "It rings\a."
            << "The sentence holds a control character (U+0007), which cannot be saved. Please "
               "take it out. ";
        QTest::newRow("a pasted ESC in the spelling")
            << "b\x1b"
               "ell"
            << ""
            << ""
            << "The spelling for the word holds a control character (U+001B), which cannot be "
               "saved. Please take it out. ";
        // A tab is not treated as a control character here, so no message is given.
        QTest::newRow("a tab is text") << "cat"
                                       << ""
                                       << "A\tcat."
                                       << "";
        // A character the list file cannot store is named together with its code point, here
        // U+0101.
        QTest::newRow("not in the file's characters")
            << QString::fromUtf8("caf\u0101") << ""
            << ""
            << QString::fromUtf8("The character \"\u0101\" (U+0101) cannot be saved in this "
                                 "file. Please use a different character. ");
    }
    // Checks the pure function first, then the same input on the screen. A success gives one row,
    // sets the dirty flag and empties the spelling and sentence boxes. A failure shows one box
    // with the whole text, adds no row and keeps the spelling as typed.
    void fieldChecks()
    {
        QFETCH(QString, spell);
        QFETCH(QString, pron);
        QFETCH(QString, sentence);
        QFETCH(QString, expected);
        QCOMPARE(SpellingWordChecks::fieldMessages(spell, pron, sentence,
                                                   "Please enter the spelling for the word. "),
                 expected);

        // On the screen: one box with the whole text, and nothing added.
        SpellingListCreator &f = show();
        addWord(f, spell, pron, sentence);
        // The pronunciation box's state after an add is not checked here.
        if (expected.isEmpty()) {
            QCOMPARE(env->dialogs.prompts(), QStringList());
            QCOMPARE(f.List1->topLevelItemCount(), 1);
            QVERIFY(f.boolListDirty);
            QVERIFY(f.txtNew->text().isEmpty() && f.txtSentence->toPlainText().isEmpty());
        } else {
            QCOMPARE(env->dialogs.prompts(), QStringList{expected});
            QCOMPARE(f.List1->topLevelItemCount(), 0);
            QCOMPARE(f.txtNew->text(), spell);
        }
    }

    // By these rows, capitals survive only when the text starts with an ASCII capital and every
    // other capital begins a space-separated word. Any other capital lowers the whole text, so
    // "New york-City" becomes "new york-city". The accented É is lowered too.
    void caseRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("name kept") << "New York"
                                   << "New York";
        QTest::newRow("inner capital") << "newYork"
                                       << "newyork";
        QTest::newRow("capital after hyphen") << "New york-City"
                                              << "new york-city";
        QTest::newRow("digit first") << "1st Place"
                                     << "1st place";
        QTest::newRow("all capitals") << "USA"
                                      << "usa";
        QTest::newRow("single capital") << "I"
                                        << "I";
        QTest::newRow("lower") << "cat"
                               << "cat";
        QTest::newRow("accented capital is no capital")
            << QString::fromUtf8("\u00C9clair") << QString::fromUtf8("\u00E9clair");
    }
    // The rule runs when focus leaves the box, so the text is set while the box has focus and
    // focus then moves to the name box. Moving back applies the name box's own rule, which lowers
    // even a lone first capital: "Week1" becomes "week1".
    void caseRule()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        SpellingListCreator &f = show();
        // Focus must be in the box first, so that the later focus change is a real focus-out.
        f.txtNew->setFocus();
        f.txtNew->setText(typed);
        f.txtName->setText("Week1");
        f.txtName->setFocus();
        QCOMPARE(f.txtNew->text(), kept);
        f.txtNew->setFocus();
        QCOMPARE(f.txtName->text(), QString("week1"));
    }

    // The spelling is trimmed, the pronunciation keeps its spaces, and a line break in the
    // sentence becomes one space.
    void addKeepsPronunciationAndTrimsSpelling()
    {
        SpellingListCreator &f = show();
        addWord(f, "  cat  ", " Kat ", "line one\nline two");
        QTreeWidgetItem *row = f.List1->topLevelItem(0);
        QCOMPARE(row->text(0), QString("cat"));
        QCOMPARE(row->text(1), QString(" Kat "));
        QCOMPARE(row->text(2), QString("line one line two"));
        // Enter in a box clicks Add to List.
        f.txtNew->setText("dog");
        // Return in the word box adds "dog", giving two rows.
        QTest::keyClick(f.txtNew, Qt::Key_Return);
        QCOMPARE(f.List1->topLevelItemCount(), 2);
        // Held down, in the word box or the sentence box, Enter adds once.
        const int shown = int(env->dialogs.shown().size());
        for (QWidget *box :
             {static_cast<QWidget *>(f.txtNew), static_cast<QWidget *>(f.txtSentence)}) {
            f.txtNew->setText(box == f.txtNew ? "fox" : "owl");
            box->setFocus();
            // One real press followed by three auto-repeats. Only the real press adds, so "fox"
            // and "owl" give four rows in all. In the sentence box, Enter adds the word rather
            // than starting a new line.
            for (const bool repeat : {false, true, true, true}) {
                QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", repeat);
                QCoreApplication::sendEvent(box, &held);
            }
        }
        QCOMPARE(f.List1->topLevelItemCount(), 4);
        QCOMPARE(int(env->dialogs.shown().size()), shown);
    }

    // In these rows, exists pre-writes a file of that name and answers are queued for the
    // overwrite question. result is what SaveList returns, and prompts are the boxes shown.
    void saveList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("prompts");
        const QString saved = "Your list has been saved.";
        // The refusal text is taken from the class, so these rows do not restate it.
        const QString chars = SpellingListCreator::nameCharsMessage();
        QTest::newRow("new") << "week1" << false << QList<int>{} << true << QStringList{saved};
        QTest::newRow("empty name") << "" << false << QList<int>{} << false
                                    << QStringList{"Please enter a name for this spelling list."};
        QTest::newRow("overwrite yes")
            << "week1" << true << QList<int>{vbYes} << true
            << QStringList{"There is already a list called week1. Do you want to overwrite it "
                           "with this list?",
                           saved};
        QTest::newRow("overwrite no")
            << "week1" << true << QList<int>{vbNo} << false
            << QStringList{"There is already a list called week1. Do you want to overwrite it "
                           "with this list?"};
        // "..", a backslash and a full stop all get the same character message.
        QTest::newRow("parent folder")
            << ".." << false << QList<int>{} << false << QStringList{chars};
        QTest::newRow("separator")
            << "a\\b" << false << QList<int>{} << false << QStringList{chars};
        QTest::newRow("full stop")
            << "wk.1" << false << QList<int>{} << false << QStringList{chars};
        // Said as what it is, not as the characters of the sentence above.
        QTest::newRow("a control character")
            << "wk\x01" << false << QList<int>{} << false
            << QStringList{"The name of the list holds a control character (U+0001), which "
                           "cannot be saved. Please take it out."};
        // A direction mark and a paragraph separator are each described by their own kind, with
        // their code point.
        QTest::newRow("a right-to-left embedding")
            << QString::fromUtf8("wk\u202B1") << false << QList<int>{} << false
            << QStringList{"The name of the list holds a mark that changes the direction of "
                           "the text (U+202B), which cannot be saved. Please take it out."};
        QTest::newRow("a paragraph separator")
            << QString::fromUtf8("wk\u20291") << false << QList<int>{} << false
            << QStringList{"The name of the list holds a paragraph separator (U+2029), which "
                           "cannot be saved. Please take it out."};
    }
    // Two words are added: cat with a pronunciation, and dog with only a sentence. Each row is
    // written as spelling_pronunciation_sentence plus CRLF, so an empty field leaves two
    // underscores in a row, as in "dog__A dog barks.".
    void saveList()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QFETCH(QList<int>, answers);
        QFETCH(bool, result);
        QFETCH(QStringList, prompts);
        if (exists) {
            QFile f(listPath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // These contents show whether the old file was overwritten or left alone.
            f.write("old__\r\n");
        }
        SpellingListCreator &f = show();
        addWord(f, "cat", "kat");
        addWord(f, "dog", "", "A dog barks.");
        f.txtName->setText(name);
        for (int a : answers)
            env->dialogs.answerMsgBox(a);
        // The dirty flag ends up the inverse of the result, and both rows stay on the screen
        // whether or not the save worked.
        QCOMPARE(f.SaveList(), result);
        QCOMPARE(env->dialogs.prompts(), prompts);
        QCOMPARE(f.boolListDirty, !result);
        QCOMPARE(f.List1->topLevelItemCount(), 2);
        if (result)
            QCOMPARE(readList(name), QByteArray("cat_kat_\r\ndog__A dog barks.\r\n"));
        else if (exists)
            QCOMPARE(readList(name), QByteArray("old__\r\n"));
        // QDir's default filter counts "." and "..", so 2 means an empty folder. The count is 3
        // when a list was written or already existed.
        QCOMPARE(QDir(dir->filePath("data/Lists")).count(), uint(2 + (result || exists)));
    }

    // The name rule on every road to a save: Save List, and Yes to "Save list?" from Back
    // and from Main Menu refuse the same characters with the same message and write nothing.
    void nameRuleOnEveryPath_data()
    {
        // Every name is tried on all three roads: Save List, Back and Main Menu.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        for (const char *path : {"save", "back", "menu"}) {
            for (const char *name : {"my.list", "a/b", "a\\b", "what?", "~x", "a*b", "a<b", "a>b"})
                QTest::addRow("%s: %s", path, name) << path << name << true;
            QTest::addRow("%s: fine", path) << path << "week 1" << false;
            // Longer than a file name can be: said so, not a failure of the file's access.
            QTest::addRow("%s: too long", path) << path << QString(256, u'w') << true;
            // 128 × ü takes 256 bytes in UTF-8, so it is too long once encoded even though it has
            // only 128 characters.
            QTest::addRow("%s: too long as the disk writes it", path)
                << path << QString(128, QChar(0xFC)) << true;
        }
    }
    // A refused name keeps the screen loaded and dirty. An accepted name saves the file; the
    // screen then stays after Save List but unloads after Back or Main Menu.
    void nameRuleOnEveryPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(bool, refused);
        SpellingListCreator &f = show();
        addWord(f, "cat");
        f.txtName->setText(name);
        if (path == "save") {
            f.Command3->click();
        } else {
            env->dialogs.answerMsgBox(vbYes);
            (path == "back" ? f.cmdBack : f.Command4)->click();
        }
        QStringList prompts = env->dialogs.prompts();
        // The leaving roads ask first, so that question is removed before the rest is compared the
        // same way for every road.
        if (path != "save")
            QCOMPARE(prompts.takeFirst(), QString("Save list?"));
        // A name that fits a file name gets the character message; one that is too long gets the
        // length message.
        const QString refusal = PathResolver::fitsFileName(name)
                                    ? SpellingListCreator::nameCharsMessage()
                                    : PathResolver::nameTooLongText();
        QCOMPARE(prompts, QStringList{refused ? refusal : QString("Your list has been saved.")});
        const QStringList files = QDir(dir->filePath("data/Lists")).entryList(QDir::Files);
        QCOMPARE(files.contains(name), !refused);
        if (refused) {
            QVERIFY(SpellingListCreator::isLoaded());
            QVERIFY(f.boolListDirty);
        } else {
            QCOMPARE(SpellingListCreator::isLoaded(), path == "save");
        }
    }

    // Removing the data/Lists folder makes the write fail. The single error box is shown, and the
    // rows and the dirty flag are kept.
    void failedSaveKeepsRows()
    {
        SpellingListCreator &f = show();
        addWord(f, "cat");
        QVERIFY(QDir(dir->filePath("data/Lists")).removeRecursively());
        f.txtName->setText("week1");
        QVERIFY(!f.SaveList());
        QCOMPARE(env->dialogs.prompts().size(), 1);
        QVERIFY(env->dialogs.prompts().at(0).startsWith("The list could not be saved. "));
        QVERIFY(f.boolListDirty);
        QCOMPARE(f.List1->topLevelItemCount(), 1);
    }

    // Back and Main Menu with unsaved words: "Save list?".
    void leaving_data()
    {
        QTest::addColumn<bool>("toMenu");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("saved");
        QTest::newRow("clean back") << false << false << QList<int>{} << true << false;
        QTest::newRow("clean menu") << true << false << QList<int>{} << true << false;
        // Yes answers "Save list?" and OK answers the confirmation that follows.
        QTest::newRow("yes saves") << false << true << QList<int>{vbYes, vbOK} << true << true;
        QTest::newRow("no leaves") << true << true << QList<int>{vbNo} << true << false;
        QTest::newRow("cancel stays") << false << true << QList<int>{vbCancel} << false << false;
        // Because a "wk" file already exists, Yes leads to the overwrite question. No refuses the
        // save, and the screen stays.
        QTest::newRow("yes, overwrite no, stays")
            << true << true << QList<int>{vbYes, vbNo} << false << false;
    }
    void leaving()
    {
        QFETCH(bool, toMenu);
        QFETCH(bool, dirty);
        QFETCH(QList<int>, answers);
        QFETCH(bool, left);
        QFETCH(bool, saved);
        // An empty "wk" file is made only for this row, so that the overwrite question is asked.
        if (answers == QList<int>{vbYes, vbNo}) {
            QFile f(listPath("wk"));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        SpellingListCreator &f = show();
        f.txtName->setText("wk");
        if (dirty)
            addWord(f, "cat");
        for (int a : answers)
            env->dialogs.answerMsgBox(a);
        (toMenu ? f.Command4 : f.cmdBack)->click();
        // Leaving loads the main menu for Command4 and the hub for Back.
        QCOMPARE(SpellingListCreator::isLoaded(), !left);
        QCOMPARE(toMenu ? MainMenu::isLoaded() : MaintenanceHub::isLoaded(), left);
        // "Save list?" comes first exactly when there were unsaved words.
        QCOMPARE(env->dialogs.prompts().value(0) == "Save list?", dirty);
        QCOMPARE(readList("wk") == "cat__\r\n", saved);
    }

    // Delete asks nothing with no rows or no selection. After a save, a delete answered Yes
    // removes the row and marks the list unsaved again.
    void deleteWordAsksAndMarksUnsaved()
    {
        SpellingListCreator &f = show();
        f.Command2->click(); // no rows: nothing
        addWord(f, "cat");
        addWord(f, "dog");
        f.txtName->setText("wk");
        QVERIFY(f.SaveList());
        // Clears the save's confirmation so that only the delete's prompts are compared.
        env->dialogs.clear();
        f.Command2->click(); // no selection: nothing
        QCOMPARE(env->dialogs.prompts(), QStringList());
        f.List1->setCurrentItem(f.List1->topLevelItem(0));
        env->dialogs.answerMsgBox(vbYes);
        f.Command2->click();
        QCOMPARE(env->dialogs.prompts(),
                 QStringList{"Are you sure you want to delete cat from the list?"});
        QCOMPARE(f.List1->topLevelItemCount(), 1);
        QVERIFY(f.boolListDirty);
    }

    // While boolDemoRunning is set, each of the seven buttons does nothing: no row, no box, no
    // leaving and no character calls.
    void demoGuardsCommands()
    {
        SpellingListCreator &f = show();
        f.boolDemoRunning = true;
        f.txtNew->setText("cat");
        for (GraphicalButton *b :
             {f.Command1, f.Command2, f.Command3, f.cmdBack, f.Command4, f.cmdTestit, f.cmdTest})
            b->click();
        QCOMPARE(f.List1->topLevelItemCount(), 0);
        QCOMPARE(env->dialogs.prompts(), QStringList());
        QVERIFY(SpellingListCreator::isLoaded());
        QCOMPARE(env->agents.callLines(), QStringList());
    }

    // The guided demo's arrival plays the demonstration and ends the demo with it.
    void guidedArrivalRunsTheDemo()
    {
        // With both flags set before Show, the arrival plays the demo. Afterwards both flags are
        // cleared, and Week1 starts with a word that has no pronunciation.
        Common::boolSpellDemo = true;
        Common::strGameKind = "Spelling";
        SpellingListCreator &f = show();
        QVERIFY(!Common::boolSpellDemo);
        QVERIFY(!f.boolDemoRunning);
        QVERIFY(readList("Week1").startsWith("cat__"));
    }

    // The six buttons' speech texts: typed text goes in unchanged, but a double quote cannot
    // end the tag.
    void speechText_data()
    {
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("fullStop");
        QTest::addColumn<QString>("expected");
        // The text is wrapped as \Map="spoken"="shown"\, with a full stop only when fullStop is
        // true.
        QTest::newRow("cat") << "cat"
                             << "cat" << true << "\\Map=\"cat\"=\"cat\"\\.";
        QTest::newRow("no full stop") << "kat"
                                      << "cat" << false << "\\Map=\"kat\"=\"cat\"\\";
        QTest::newRow("empty shown") << "kat"
                                     << "" << false << "\\Map=\"kat\"=\"\"\\";
        // A backslash goes through unchanged.
        QTest::newRow("backslash") << "a\\b"
                                   << "a\\b" << true << "\\Map=\"a\\b\"=\"a\\b\"\\.";
        // Each double quote becomes U+201D, so typed text cannot close a quoted field: say"="x
        // becomes say”=”x.
        QTest::newRow("quote") << "say\"=\"x"
                               << "it\"\\Emp\\" << true
                               << QString::fromUtf8(
                                      "\\Map=\"say\u201D=\u201Dx\"=\"it\u201D\\Emp\\\"\\.");
    }
    // Tests only the pure function; no screen is used.
    void speechText()
    {
        QFETCH(QString, spoken);
        QFETCH(QString, shown);
        QFETCH(bool, fullStop);
        QFETCH(QString, expected);
        QCOMPARE(PronunciationTest::speechText(spoken, shown, fullStop), expected);
    }

    // cmdTestit speaks the spelling as both the spoken and the shown text, with a full stop.
    // cmdTest speaks the pronunciation with an empty shown text and no full stop. Each button
    // needs its own box filled; otherwise one box is shown and no calls are made.
    void testButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("spell");
        QTest::addColumn<QString>("pron");
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("spelling") << "cmdTestit"
                                  << "cat"
                                  << "" << QStringList{}
                                  << QStringList{"Merlin:Show:",
                                                 "Merlin:Speak:\\Map=\"cat\"=\"cat\"\\."};
        QTest::newRow("pronunciation")
            << "cmdTest"
            << ""
            << "kat" << QStringList{} << QStringList{"Merlin:Speak:\\Map=\"kat\"=\"\"\\"};
        QTest::newRow("empty spelling")
            << "cmdTestit"
            << ""
            << "kat" << QStringList{"You have not entered the spelling for the word. "}
            << QStringList{};
        QTest::newRow("empty pronunciation")
            << "cmdTest"
            << "cat"
            << "" << QStringList{"You have not entered a pronunciation to test."} << QStringList{};
    }
    // Whether a Show call occurs depends on whether the character was hidden, so Show is dropped
    // from both lists before comparing. When it is expected, it must be the first actual call.
    void testButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, spell);
        QFETCH(QString, pron);
        QFETCH(QStringList, prompts);
        QFETCH(QStringList, calls);
        SpellingListCreator &f = show();
        f.txtNew->setText(spell);
        f.txtPronounce->setText(pron);
        f.findChild<GraphicalButton *>(button)->click();
        QCOMPARE(env->dialogs.prompts(), prompts);
        QStringList got = env->agents.callLines();
        got.removeAll("Merlin:Show:"); // only cmdTestit shows, and only a hidden Merlin
        if (calls.value(0) == "Merlin:Show:")
            QCOMPARE(env->agents.callLines().value(0), QString("Merlin:Show:"));
        calls.removeAll("Merlin:Show:");
        QCOMPARE(got, calls);
    }

    // The first press after the hub let the characters go binds this screen's own control,
    // shows and moves Merlin, gives the hint, and then speaks.
    void firstPressBindsAndPlaces()
    {
        // Clearing objAgent stands for the hub having let the characters go, and the width is set
        // to 1024.
        SpellingListCreator &f = show();
        Common::objAgent = nullptr;
        Common::intScreenWidth = 1024;
        f.txtNew->setText("cat");
        f.cmdTestit->click();
        // The press binds this screen's own control.
        QCOMPARE(Common::objAgent.data(), f.Agent1());
        const QPoint p = f.creatorPlacement();
        QStringList lines = env->agents.callLines();
        // Load calls are dropped, so only the order of Show, MoveTo and the two Speak calls is
        // compared.
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const QString &l) { return l.contains(":Load:"); }),
                    lines.end());
        QCOMPARE(lines,
                 (QStringList{"Merlin:Show:", QString("Merlin:MoveTo:%1,%2").arg(p.x()).arg(p.y()),
                              "Merlin:Speak:" + PronunciationTest::longHint(),
                              "Merlin:Speak:\\Map=\"cat\"=\"cat\"\\."}));
        // At a width of 800, the placement's y is 0.
        Common::intScreenWidth = 800;
        QCOMPARE(f.creatorPlacement().y(), 0);
    }

    void failedSpeechAsksBeforeLeaving_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("left");
        // No leaves for the main menu; Cancel keeps the screen.
        QTest::newRow("no") << int(vbNo) << true;
        QTest::newRow("cancel stays") << int(vbCancel) << false;
    }
    // The Speak action fails. OK answers the speech-failure box, and the second answer goes to
    // "Save list?", which is asked because an added word is unsaved.
    void failedSpeechAsksBeforeLeaving()
    {
        QFETCH(int, answer);
        QFETCH(bool, left);
        SpellingListCreator &f = show();
        addWord(f, "cat");
        env->agents.failAction("Speak");
        f.txtNew->setText("cat");
        env->dialogs.answerMsgBox(vbOK);
        env->dialogs.answerMsgBox(answer);
        f.cmdTestit->click();
        QCOMPARE(env->dialogs.prompts(), (QStringList{Dialogs::speechFailureText(), "Save list?"}));
        QCOMPARE(SpellingListCreator::isLoaded(), !left);
        QCOMPARE(MainMenu::isLoaded(), left);
    }
};

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSpelling1)
#include "tst_SpellingListCreator.moc"
