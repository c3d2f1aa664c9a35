// Genie's demonstration of making a lesson on "Create a Lesson", on the fake character
// engine in a temporary data folder laid out at the screen's designed size (a pixel is 15
// twips): the run's calls and rows, Exit Demo at chosen waits, the guided tour's start with
// its locks, a failed run left for Exit Demo, and the question before an unsaved lesson goes.

#include "support/DemoTest.h"

#include "core/Common.h"
#include "lessons/LessonCreator.h"
#include "lessons/LessonRowList.h"
#include "lists/DemoRunner.h"
#include "lists/MaintenanceHub.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/GraphicalButton.h"
#include "play/ListChooser.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

class TestLessonDemo : public DemoTest
{
    Q_OBJECT

    LessonCreator &show()
    {
        LessonCreator &f = LessonCreator::instance();
        f.Show();
        f.resize(LessonCreator::designedSize() / 15);
        return f;
    }
    static QStringList rows(const LessonCreator &f)
    {
        QStringList out;
        for (const LessonFile::Row &r : f.lvw->rows())
            out << r.label + ":" + r.item;
        return out;
    }
    // Every file and folder under the data folder, with its size.
    QStringList dataTree() const
    {
        QStringList out;
        QDirIterator it(dir->filePath("data"),
                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            out << it.filePath() + ":" + QString::number(it.fileInfo().size());
        }
        out.sort();
        return out;
    }
    void verifyIdle(LessonCreator &f)
    {
        QVERIFY(!f.boolDemoRunning);
        QCOMPARE(f.cmdDemo->text(), QString("&View Demo"));
        QCOMPARE(f.lvw->rowCount(), 0);
        QCOMPARE(f.txtName->text(), QString());
        QCOMPARE(f.txtSpeech->toPlainText(), QString());
        QCOMPARE(f.cboAction->currentIndex(), -1);
        QVERIFY(!f.txtName->isReadOnly());
        for (QLabel *frame : {f.fraFilebox, f.fraEditForm, f.fraCutPaste})
            QVERIFY(frame->isHidden());
        for (int index : {Common::kGenie, Common::kMerlin})
            if (Common::objCharacters[index])
                QVERIFY(!Common::objCharacters[index]->Visible());
        // The author can type a name again.
        f.txtName->setFocus();
        QTest::keyClicks(f.txtName, "ab");
        QCOMPARE(f.txtName->text(), QString("ab"));
        f.txtName->clear();
    }

private Q_SLOTS:
    void init() { openDemoStage("Lessons"); }
    void cleanup()
    {
        closeDemoStage([] {
            LessonCreator::unloadInstance();
            ListChooser::unloadInstance();
            MaintenanceHub::unloadInstance();
            MainMenu::unloadInstance();
        });
    }

    // View Demo plays the whole demonstration: the rows it builds in each stretch, where Genie
    // (and the hidden Merlin) go, the action list opened and closed, the picture frame shown
    // and hidden, and the end that gives the screen back empty; nothing is written to the
    // data folder.
    void wholeRun()
    {
        QImage edit(673, 237, QImage::Format_RGB32);
        edit.fill(Qt::gray);
        QVERIFY(edit.save(dir->filePath("demoEditForm.png")));
        QFile(dir->filePath("demoFilebox.png")).open(QIODevice::WriteOnly); // unreadable
        LessonCreator &f = show();
        const QStringList before = dataTree();
        QStringList rowsAfterFirst, rowsAfterSecond;
        bool listOpened = false, listClosedAgain = false, fileboxUp = false, fileboxDown = false;
        int scrolledTo = -1;
        QList<int> selectedAfterSecond, selectedBeforeEnd;
        QStringList rowsBeforeEnd;
        bool framesUp = true, editFormUp = false, cutPasteUp = false;
        QString captionAtEnd;
        onLine = [&](const QString &line) {
            // Noted just before the step is performed.
            if (line == "screen showFrame fraFilebox=front")
                rowsAfterFirst = rows(f);
            if (line == "screen scrollTo lvw=1" && rowsAfterSecond.isEmpty()) {
                rowsAfterSecond = rows(f);
                selectedAfterSecond = f.lvw->selectedRows();
            }
            if (line == "end") {
                rowsBeforeEnd = rows(f);
                selectedBeforeEnd = f.lvw->selectedRows();
                framesUp = f.fraFilebox->isVisible() || f.fraEditForm->isVisible() ||
                           f.fraCutPaste->isVisible();
                captionAtEnd = f.cmdDemo->text();
            }
        };
        onWait = [&](int n) {
            // The keys of beat 6 take effect in its wait; those of beat 8 close the list.
            QCoreApplication::processEvents();
            if (n == 5)
                listOpened = f.cboAction->view()->isVisible();
            if (n == 7)
                listClosedAgain =
                    !f.cboAction->view()->isVisible() && f.cboAction->currentIndex() == 56;
            if (n == 23) // the file box of the picture is up
                fileboxUp = f.fraFilebox->isVisible();
            if (n == 24)
                fileboxDown = f.fraFilebox->isHidden();
            if (n == 41) // the row dialog's picture; the file box's is missing, its frame empty
                editFormUp = f.fraEditForm->isVisible() &&
                             f.fraEditForm->pixmap().size() == QSize(673, 237) &&
                             f.fraFilebox->pixmap().isNull();
            if (n == 43) // the pop-up menu's picture
                cutPasteUp = f.fraCutPaste->isVisible();
            if (n == 26) { // after the web row: the list shows its last row
                const QRect last =
                    f.lvw->visualItemRect(f.lvw->topLevelItem(f.lvw->rowCount() - 1));
                scrolledTo = f.lvw->viewport()->rect().contains(last) ? f.lvw->rowCount() : -1;
            }
        };
        f.lvw->resize(f.lvw->width(), 60); // a short list, so that rows must be scrolled to
        f.cmdDemo->click();
        flushCalls();
        if (qEnvironmentVariableIsSet("DUMP_DEMO_LOG"))
            for (const QString &line : log)
                qWarning().noquote() << line;

        QCOMPARE(
            rowsAfterFirst,
            (QStringList{"Speech:Hi there!", "Action:Wave",
                         "Spoken Fact:The capital city of Australia is Canberra.", "Clear Fact:"}));
        QCOMPARE(
            rowsAfterSecond,
            (rowsAfterFirst +
             QStringList{"Picture:Picture1.bmp", "Web:quorbel.example.org/lessons.htm",
                         "Speech:This is a great website. Have a look at it and then when you're "
                         "ready, close the website and click the continue button to continue the "
                         "lesson.",
                         "Pause:", "Video/Audio:Fireworks.mpg",
                         "Speech:Here are some spectacular fireworks.",
                         "Pause:", "Reference:Fireworks video made for Quorbel."}));
        QCOMPARE(selectedAfterSecond, QList<int>());
        // The third stretch inserts a speech at row 3, adds the fact summary, cuts the action
        // row and pastes it behind the new speech, and selects rows 1 to 3 as a section.
        QStringList last = rowsAfterSecond;
        last.insert(1, "Speech:Welcome to the lesson.");
        last.insert(2, "Action:Wave");
        last.removeAt(3); // the action row that was cut
        last << "Fact Summary:";
        QCOMPARE(rowsBeforeEnd, last);
        QCOMPARE(rowsBeforeEnd.size(), 14);
        QCOMPARE(selectedBeforeEnd, (QList<int>{1, 2, 3}));
        QVERIFY(editFormUp);
        QVERIFY(cutPasteUp);
        QVERIFY(!framesUp);
        QCOMPARE(captionAtEnd, QString("&View Demo"));
        QVERIFY(listOpened);
        QVERIFY(listClosedAgain);
        QVERIFY(fileboxUp);
        QVERIFY(fileboxDown);
        QCOMPARE(scrolledTo, 6);

        // Where the characters go at the designed size, in the order of the beats.
        QStringList moves;
        for (const QString &line : log)
            if (line.contains(":MoveTo:") || line.contains(":GestureAt:"))
                moves << line;
        const int merlinTop = Common::character(Common::kMerlin).Top();
        QCOMPARE(moves, (QStringList{
                            // naming, speech, action, sample actions, facts
                            "Genie:MoveTo:544,244",
                            "Genie:GestureAt:544,544",
                            "Genie:MoveTo:289,8",
                            "Genie:MoveTo:289,72",
                            // Places that would cover Exit Demo (the demo button) move to the
                            // nearest that leave it free.
                            "Genie:MoveTo:288,320",
                            "Genie:MoveTo:616,200",
                            "Genie:MoveTo:616,232",
                            "Genie:MoveTo:520,200",
                            "Genie:MoveTo:288,320",
                            QString("Genie:MoveTo:144,%1").arg(merlinTop + 100),
                            "Genie:MoveTo:289,136",
                            "Merlin:MoveTo:471,0",
                            "Genie:MoveTo:568,264",
                            // pictures, website, pauses, video, reference (289.53 -> 290)
                            "Genie:MoveTo:96,264",
                            "Genie:MoveTo:290,232",
                            "Genie:MoveTo:289,96",
                            "Genie:MoveTo:528,264",
                            "Genie:MoveTo:240,264",
                            "Genie:MoveTo:297,96",
                            "Genie:MoveTo:528,264",
                            "Genie:MoveTo:297,156",
                            // inserting, summary, quiz, editing, section, saving, goodbye
                            "Genie:MoveTo:152,356",
                            "Genie:MoveTo:297,96",
                            "Genie:MoveTo:432,264",
                            "Genie:MoveTo:288,304",
                            "Genie:MoveTo:288,320",
                            "Genie:MoveTo:200,336",
                            "Genie:MoveTo:360,288",
                            "Genie:MoveTo:144,336",
                            "Genie:MoveTo:144,396",
                            "Genie:MoveTo:360,288",
                            "Genie:MoveTo:606,116",
                            "Genie:MoveTo:544,244",
                            "Genie:MoveTo:430,244",
                        }));

        // The steps on the screen and the waits between them; with Merlin hidden at the start
        // the first wait is beat 2's.
        QStringList screen;
        for (const QString &line : log)
            if (!line.startsWith("Genie:") && !line.startsWith("Merlin:"))
                screen << line;
        const QString w = "wait leaving";
        QCOMPARE(screen, (QStringList{
                             "start RunLessonDemo",
                             w,
                             "type txtName=Demo Lesson",
                             w,
                             "type txtSpeech=Hi there!",
                             w,
                             "click",
                             "screen rowFromBox txtSpeech=Speech",
                             "type txtSpeech=",
                             w,
                             "screen focus cboAction",
                             "screen altDown",
                             w,
                             "screen choose cboAction=10",
                             w,
                             "screen choose cboAction=56",
                             "screen altDown",
                             w,
                             "click",
                             w,
                             w, // Merlin's wave
                             w, // Add to List
                             "click",
                             "screen actionRow",
                             w,
                             w,
                             w,
                             w,
                             w,
                             w,
                             w, // explain .. think
                             w, // the move beside the facts
                             w,
                             "type txtSpeech=The capital city of Australia is Canberra.",
                             w,
                             "click",
                             "screen rowFromBox txtSpeech=Spoken Fact",
                             "type txtSpeech=",
                             w,
                             "click",
                             "row Clear Fact|",
                             // second stretch
                             w,
                             "click",
                             "screen showFrame fraFilebox=front",
                             w,
                             "click",
                             "screen hideFrame fraFilebox",
                             "row Picture|Picture1.bmp",
                             w,
                             "type txtWeb=quorbel.example.org/lessons.htm",
                             w,
                             "click",
                             "row Web|quorbel.example.org/lessons.htm",
                             "screen scrollLast lvw",
                             "type txtWeb=",
                             w,
                             "type txtSpeech=This is a great website. Have a look at it and then "
                             "when you're ready, close the website and click the continue button "
                             "to continue the lesson.",
                             w,
                             "click",
                             "row Speech|This is a great website. Have a look at it and "
                             "then when you're ready, close the website and click the continue "
                             "button to continue the lesson.",
                             "screen scrollLast lvw",
                             "type txtSpeech=",
                             w,
                             "click",
                             "row Pause|",
                             "screen scrollLast lvw",
                             w,
                             "click",
                             "screen showFrame fraFilebox",
                             w,
                             "click",
                             "screen hideFrame fraFilebox=back",
                             "row Video/Audio|Fireworks.mpg",
                             "screen scrollLast lvw",
                             w,
                             "type txtSpeech=Here are some spectacular fireworks.",
                             w,
                             "click",
                             "row Speech|Here are some spectacular fireworks.",
                             "screen scrollLast lvw",
                             "type txtSpeech=",
                             w,
                             "click",
                             "row Pause|",
                             "screen scrollLast lvw",
                             w,
                             "type txtSpeech=Fireworks video made for Quorbel.",
                             w,
                             "click",
                             "row Reference|Fireworks video made for Quorbel.",
                             "screen deselect lvw=1",
                             "screen scrollLast lvw",
                             "type txtSpeech=",
                             // third stretch
                             "screen scrollTo lvw=1",
                             w,
                             "click",
                             "screen deselect lvw=last",
                             "screen deselect lvw=1",
                             "screen select lvw=2",
                             w,
                             "type txtSpeech=Welcome to the lesson.",
                             w,
                             "click",
                             "screen insertRow lvw=3|Speech|Welcome to the lesson.",
                             "screen scrollTo lvw=1",
                             "type txtSpeech=",
                             "screen deselect lvw=2",
                             "screen select lvw=3",
                             w,
                             "click",
                             "row Fact Summary|",
                             "screen deselect lvw=3",
                             "screen scrollTo lvw=last",
                             "screen scrollTo lvw=1",
                             w,
                             "click",
                             "click",
                             "screen showFrame fraEditForm=front",
                             w,
                             "click",
                             "screen hideFrame fraEditForm",
                             w,
                             "click",
                             "screen deselect lvw=1",
                             "screen select lvw=2",
                             "screen showFrame fraCutPaste",
                             w,
                             "click",
                             "screen hideFrame fraCutPaste=front",
                             "screen removeRow lvw=2",
                             w,
                             "click",
                             "screen select lvw=2",
                             "screen showFrame fraCutPaste",
                             w,
                             "click",
                             "screen hideFrame fraCutPaste",
                             "screen insertRow lvw=3|Action|Wave",
                             w,
                             "click",
                             "screen deselect lvw=last",
                             "screen select lvw=1",
                             "screen deselect lvw=2",
                             w,
                             "click",
                             "screen select lvw=2",
                             "screen select lvw=3",
                             w,
                             w,
                             "screen caption cmdDemo=&View Demo",
                             "type txtName=",
                             w,
                             "end",
                         }));

        // A few lines word for word, speech tags and the animations' spellings included.
        for (const char *line :
             {"Genie:Speak:This is where you add new \\emp\\lessons.",
              "Genie:Speak:Apart from that, you don't need to click or type anything. I'll do it "
              "\\EMP\\all.",
              "Genie:Play:Gestureright", "Genie:Play:Restpose", "Genie:Play:Lookright",
              "Merlin:Play:wave", "Merlin:Play:pleased", "Merlin:Play:think",
              "Genie:Speak:I'll add the words: 'The capital city of Australia is "
              "Canberra',\\Pau=200\\ to the \\EMP\\Add \\EMP\\Text box",
              "Genie:Speak:I'll click the Clear Fact button",
              "Genie:Speak:You can add \\EMP\\any document that ends in \\Map=\"dot text, dot TXT "
              "or dot RTF\"=\".text, .txt or .rtf.\"\\",
              "Genie:Speak:You can do this by opening the document in your word processor,"
              "\\Pau=300\\ selecting \\EMP\\File,\\Pau=400\\ Save \\EMP\\As,\\Pau=300\\ and "
              "choosing 'Rich Text Format', as the 'Save \\EMP\\as Type'.",
              "Genie:Play:idle1_1", "Genie:Play:sad", "Genie:Play:blink", "Genie:Play:restPose"})
            QVERIFY2(log.contains(QString::fromUtf8(line)), line);
        for (const QString &line : log) {
            QVERIFY2(!line.contains("Windows") && !line.contains("Microsoft"), qPrintable(line));
            // A row of the demonstration names a plain file, never a drive.
            if (line.startsWith("row "))
                QVERIFY2(!line.contains(":/") && !line.contains(":\\"), qPrintable(line));
        }
        // Between the pauses' talk and the reference, Genie keeps her idle moves.
        const qsizetype cases =
            log.indexOf(QRegularExpression("Genie:Speak:In any of these cases,.*"));
        QVERIFY(cases > 0);
        QCOMPARE(log.mid(cases + 1, 5),
                 (QStringList{"Genie:Play:Idle1_1", "Genie:Play:Idle1_1", "Genie:Play:Idle1_1",
                              "Genie:Play:Pleased",
                              "Genie:Speak:\\emp\\Now I'd like to put in a reference telling "
                              "people where I got the video from."}));

        QCOMPARE(dataTree(), before);
        QVERIFY(!f.boolDirty);
        verifyIdle(f);
    }

    // At every screen size, neither Genie nor the action list the run opens ever covers Exit
    // Demo (the demo button while the run lasts).
    void nothingCoversExitDemo_data() { addScreenSizes(); }
    void nothingCoversExitDemo()
    {
        QFETCH(QSize, screen);
        LessonCreator &f = show();
        checkGenieKeepsOffExitDemo(f, f.cmdDemo, f.cmdDemo, screen);
    }

    // View Demo with Merlin on the screen: he hides first, and Genie begins only once that
    // request is done.
    void merlinHidesFirst()
    {
        LessonCreator &f = show();
        Common::character(Common::kMerlin).Show();
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        QStringList atFirstWait;
        onWait = [&](int n) {
            if (n == 1) {
                flushCalls();
                atFirstWait = log;
                QTimer::singleShot(0, f.cmdDemo, [&] { f.cmdDemo->click(); });
            }
        };
        f.cmdDemo->click();
        flushCalls();
        const int start = atFirstWait.indexOf("start RunLessonDemo");
        QCOMPARE(atFirstWait.mid(start + 1), (QStringList{"Merlin:Hide:", "wait leaving"}));
        // Exit Demo in that wait: Genie never speaks.
        for (const QString &line : log)
            QVERIFY2(!line.startsWith("Genie:Speak"), qPrintable(line));
        verifyIdle(f);
    }

    // Exit Demo at a chosen wait: nothing more of the run reaches a character or the screen,
    // both characters are stopped and hidden, the screen is emptied with the user's own rows,
    // the frames are hidden; a new click starts again from the first beat.
    void exitDemo_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("merlinOut");
        QTest::newRow("naming") << 1 << false;
        QTest::newRow("action list open") << 5 << false;
        QTest::newRow("Merlin's wave") << 9 << true;
        QTest::newRow("the clear fact") << 21 << false;
        QTest::newRow("the file box up") << 23 << false;
        QTest::newRow("the reference typed") << 35 << false;
        QTest::newRow("the row dialog's picture") << 41 << false;
        QTest::newRow("the pop-up menu's picture") << 43 << false;
        QTest::newRow("the section's first row") << 47 << false;
    }
    void exitDemo()
    {
        QFETCH(int, at);
        QFETCH(bool, merlinOut);
        LessonCreator &f = show();
        const QStringList before = dataTree();
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        int stoppedAt = -1;
        onWait = [&](int n) {
            if (n == at) {
                // The author adds a row of his own and a frame is up when Exit Demo comes.
                f.lvw->insertRow(1, "Pause", "");
                f.fraFilebox->show();
                QTimer::singleShot(0, f.cmdDemo, [&] {
                    flushCalls();
                    stoppedAt = int(log.size());
                    f.cmdDemo->click();
                });
            } else if (n < at) {
                env->agents.finishAll();
            }
        };
        f.cmdDemo->click();
        flushCalls();
        QVERIFY(stoppedAt > 0);
        QStringList afterClick{
            "Genie:Stop:", "Genie:StopAll:", "Merlin:Stop:", "Merlin:StopAll:", "Genie:Hide:"};
        if (merlinOut)
            afterClick << "Merlin:Hide:";
        QCOMPARE(log.mid(stoppedAt), afterClick << "stopped");
        QVERIFY(f.boolStopDemo);
        verifyIdle(f);
        QCOMPARE(dataTree(), before);

        // Again from the start.
        env->agents.setMode(FakeAgentEngine::Mode::AutoComplete);
        onWait = {};
        log.clear();
        f.cmdDemo->click();
        flushCalls();
        QCOMPARE(log.value(log.indexOf("start RunLessonDemo") + 1), QString("Genie:Play:Explain"));
        QVERIFY(log.contains("end"));
        verifyIdle(f);
    }

    // The goodbye cannot be stopped: from the caption's change Exit Demo only clicks, and a
    // wave that never ends is given up on after half a minute, the end following.
    void lastWaitGivesUp()
    {
        LessonCreator &f = show();
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        bool clickIgnored = false;
        onWait = [&](int n) {
            if (n < 50) {
                env->agents.finishAll();
                return;
            }
            const int rowsNow = f.lvw->rowCount();
            f.cmdDemo->click();
            clickIgnored = f.boolDemoRunning && !f.boolStopDemo && f.lvw->rowCount() == rowsNow &&
                           f.cmdDemo->text() == "&View Demo" && f.txtName->text().isEmpty();
        };
        f.cmdDemo->click();
        flushCalls();
        QVERIFY(clickIgnored);
        QCOMPARE(waits, 50);
        const int timedOut = log.indexOf("timed out");
        QVERIFY(timedOut > 0);
        QCOMPARE(log.value(timedOut + 1), QString("end"));
        QVERIFY(!f.boolDirty);
        verifyIdle(f);
    }

    // A run-time error once the run cannot be stopped any more runs the end's clean-up, so the
    // screen is never left running with no Exit Demo; before that, it stays for Exit Demo.
    void errorInTheLastStretch()
    {
        LessonCreator &f = show();
        onLine = [&](const QString &line) {
            if (line == "screen caption cmdDemo=&View Demo")
                Common::objCharacters = {}; // the characters are gone: the next call fails
        };
        f.cmdDemo->click();
        flushCalls();
        QVERIFY(log.contains("error 91"));
        QVERIFY(!log.contains("end"));
        verifyIdle(f);
    }

    // Rows the author adds or removes during a wait shift the positions the script names;
    // a position no longer there is passed over and the run goes on to its end.
    void positionsFollowTheAuthor()
    {
        LessonCreator &f = show();
        QStringList before;
        onWait = [&](int n) {
            if (n == 36) { // the last stretch begins: only two rows are left
                while (f.lvw->rowCount() > 2)
                    f.lvw->removeRow(f.lvw->rowCount());
            }
            if (n == 49)
                before = rows(f);
        };
        f.cmdDemo->click();
        flushCalls();
        QVERIFY(!log.contains("error 91"));
        QVERIFY(log.contains("end"));
        // The new speech went in as row 3 behind the two rows left; the action row at 2 was
        // cut and pasted back behind it.
        QCOMPARE(before, (QStringList{"Speech:Hi there!", "Speech:Welcome to the lesson.",
                                      "Action:Wave", "Fact Summary:"}));
        verifyIdle(f);
    }

    // The guided tour's arrival runs the demonstration with the four inputs locked to the
    // author (the run still fills them); the buttons that would leave, save or delete only
    // click; a second activation starts nothing. The end lets the hidden chooser go, clears
    // the tour and gives the inputs back.
    void guidedStart()
    {
        Common::strGameKind = "Lesson";
        ListChooser::instance();
        Common::boolLessonDemo = true;
        bool locked = false, inert = false;
        LessonCreator *screen = nullptr;
        onWait = [&](int n) {
            if (n != 3 || !screen)
                return;
            LessonCreator &f = *screen;
            f.txtName->setFocus();
            QTest::keyClicks(f.txtName, "x");
            QTest::keyClicks(f.txtWeb, "x");
            QTest::keyClicks(f.txtSpeech, "x");
            QTest::keyClick(f.cboAction, Qt::Key_Down);
            locked = f.txtName->text() == "Demo Lesson" && f.txtWeb->text().isEmpty() &&
                     f.txtSpeech->toPlainText() == "Hi there!" && f.cboAction->currentIndex() == -1;
            const int rowsNow = f.lvw->rowCount();
            for (GraphicalButton *b : {f.cmdBack, f.cmdMenu, f.cmdSave, f.Command2, f.cmdHelp})
                b->click();
            f.Form_Activate();
            inert = LessonCreator::isLoaded() && f.lvw->rowCount() == rowsNow &&
                    env->dialogs.prompts().isEmpty() && f.boolDemoRunning;
        };
        LessonCreator &f = LessonCreator::instance();
        screen = &f;
        f.Show();
        flushCalls();
        QVERIFY(locked);
        QVERIFY(inert);
        QCOMPARE(log.count("start RunLessonDemo"), 1);
        QVERIFY(log.contains("end"));
        QVERIFY(!ListChooser::isLoaded());
        QVERIFY(!Common::boolLessonDemo);
        verifyIdle(f);
        QTest::keyClicks(f.txtSpeech, "x");
        QCOMPARE(f.txtSpeech->toPlainText(), QString("x"));
        // Later activations start nothing.
        f.Form_Activate();
        QCOMPARE(log.count("start RunLessonDemo"), 1);
    }

    // A run that fails (no characters) leaves the screen running with Exit Demo on offer;
    // Exit Demo puts it back, ends the guided tour and lifts the locks.
    void failedRunThenExitDemo()
    {
        Common::strGameKind = "Lesson";
        ListChooser::instance();
        Common::boolLessonDemo = true;
        Common::objCharacters = {};
        LessonCreator &f = LessonCreator::instance();
        f.Show();
        flushCalls();
        QCOMPARE(log.last(), QString("error 91"));
        QVERIFY(f.boolDemoRunning);
        QCOMPARE(f.cmdDemo->text(), QString("&Exit Demo"));
        f.cmdBack->click();
        QVERIFY(LessonCreator::isLoaded());
        f.cmdDemo->click();
        QVERIFY(!Common::boolLessonDemo);
        QVERIFY(!ListChooser::isLoaded());
        verifyIdle(f);
        QTest::keyClicks(f.txtSpeech, "x");
        QCOMPARE(f.txtSpeech->toPlainText(), QString("x"));
    }

    // The whole guided road from the menu's Play Lesson with only the sample lesson there:
    // Yes to Genie's offer leads to a new menu, whose step opens the hub, whose step opens
    // this screen; the demonstration plays to its end, the hidden chooser is let go and the
    // tour is over. Nothing is written.
    void guidedRoadFromPlayLesson()
    {
        QFile sample(dir->filePath("data/Lessons/Sample Lesson"));
        QVERIFY(sample.open(QIODevice::WriteOnly));
        sample.close();
        const QStringList before = dataTree();
        Common::boolMenuReady = true;
        MainMenu &menu = MainMenu::instance();
        menu.Show();
        env->dialogs.answerMsgBox(vbYes);
        menu.cmdLesson->click();
        flushCalls();
        QVERIFY(log.contains("Genie:Speak:OK. First I'll take you back to the Main Menu."));
        QVERIFY(log.contains("Genie:Speak:From the main menu, click the Add or Edit List button."));
        QVERIFY(log.contains("Genie:Speak:Click the Add Lesson button."));
        QCOMPARE(log.count("start RunLessonDemo"), 1);
        QVERIFY(log.contains("end"));
        LessonCreator *f = LessonCreator::loaded();
        QVERIFY(f);
        verifyIdle(*f);
        QVERIFY(!ListChooser::isLoaded());
        QVERIFY(!MaintenanceHub::isLoaded());
        QVERIFY(!Common::boolLessonDemo);
        QCOMPARE(dataTree(), before);
    }

    // View Demo with a lesson not saved asks first: Cancel starts nothing, No lets it go. A
    // lesson saved earlier no longer holds its name: after the run the box takes typing.
    void unsavedLessonAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("starts");
        QTest::newRow("cancel") << int(vbCancel) << false;
        QTest::newRow("no") << int(vbNo) << true;
    }
    void unsavedLessonAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, starts);
        LessonCreator &f = show();
        f.txtName->setText("Mine");
        f.txtSpeech->setPlainText("Hello");
        f.addButtons.value("cmdAddSpeech")->click();
        QCOMPARE(f.SaveLesson(), LessonCreator::SaveResult::Saved);
        QVERIFY(f.txtName->isReadOnly());
        f.txtSpeech->setPlainText("More");
        f.addButtons.value("cmdAddSpeech")->click();
        QVERIFY(f.boolDirty);
        const QStringList before = dataTree();
        env->dialogs.answerMsgBox(answer);
        f.cmdDemo->click();
        flushCalls();
        QCOMPARE(env->dialogs.prompts().value(0), QString("Save list?"));
        QCOMPARE(log.contains("start RunLessonDemo"), starts);
        QCOMPARE(dataTree(), before);
        if (starts) {
            verifyIdle(f);
        } else {
            QCOMPARE(f.lvw->rowCount(), 2);
            QVERIFY(!f.boolDemoRunning);
            QCOMPARE(f.cmdDemo->text(), QString("&View Demo"));
        }
    }
};

QTEST_MAIN(TestLessonDemo)
#include "tst_lessondemo.moc"
