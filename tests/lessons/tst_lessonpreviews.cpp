// A lesson's closing quiz chosen through "Select Quiz Type" and the list chooser, the
// animation preview on both lesson screens and in the row dialog, and the section preview
// that saves the lesson and plays the selected rows in the player over the screen; on the
// fake character engine, a fake clock and scripted boxes, in a temporary data folder.

#include "support/ScreenTest.h"
#include "support/TestFiles.h"

#include "core/Common.h"
#include "lessons/ActionPreview.h"
#include "lessons/AnimationTable.h"
#include "lessons/LessonCreator.h"
#include "lessons/LessonEditor.h"
#include "lessons/LessonPlayer.h"
#include "lessons/LessonRowDialog.h"
#include "lessons/LessonRowList.h"
#include "lessons/QuizTypeBox.h"
#include "lessons/SectionPreview.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Stage.h"
#include "play/ListChooser.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using Row = LessonFile::Row;

namespace {

const QString kIdle = "Idle3_2";
const int kWave = 56;

} // namespace

class tst_lessonpreviews : public ScreenTest
{
    Q_OBJECT

    QString data(const QString &rel) const { return dir->filePath("data/" + rel); }
    void makeFiles(const QString &folder, const QStringList &names)
    {
        QDir(data("")).mkpath(folder);
        for (const QString &n : names) {
            QFile f(data(folder + "/" + n));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x\r\n");
        }
    }
    void storeLesson(const QString &name, const QList<Row> &rows)
    {
        LessonFile::save(LessonFile::lessonFilePath(Common::strDataPath, name), rows, {},
                         LessonFile::CopyPolicy::Replace);
    }
    static QList<Row> speechRows(int count, const QString &prefix = "r")
    {
        QList<Row> rows;
        for (int i = 1; i <= count; ++i)
            rows << Row{"Speech", prefix + QString::number(i), {}};
        return rows;
    }
    QStringList merlinCalls() const
    {
        QStringList out;
        for (const QString &l : env->agents.callLines())
            if (l.startsWith("Merlin:") && !l.startsWith("Merlin:Load"))
                out << l;
        return out;
    }
    QStringList spoken() const
    {
        QStringList out;
        for (const QString &l : merlinCalls())
            if (l.startsWith("Merlin:Speak:"))
                out << l.mid(13);
        return out;
    }
    LessonCreator &creation()
    {
        LessonCreator &f = LessonCreator::instance();
        f.Show();
        return f;
    }
    LessonEditor &editing(const QString &name)
    {
        LessonEditor &f = LessonEditor::instance();
        f.strList = name;
        f.Show();
        return f;
    }
    // The characters as the menu leaves them: loaded through a control, Merlin shown.
    void charactersLoaded(bool merlinShown = true)
    {
        Common::objAgent = Agent::create(&Stage::instance());
        Common::LoadCharacters();
        if (merlinShown)
            Common::character(Common::kMerlin).Show();
        env->agents.clearCalls();
    }
    static void selectRows(LessonRowList *lvw, const QList<int> &rows)
    {
        lvw->selectRow(0);
        for (int p : rows)
            lvw->selectRow(p, false);
    }

    // Select Quiz with what happens in the two windows it opens: inQuizType runs when
    // "Select Quiz Type" is up, inChooser (if given) when the chooser is up over it.
    void selectQuiz(GraphicalButton *cmdQuiz, const std::function<void(QuizTypeBox &)> &inQuizType,
                    const std::function<void(ListChooser &)> &inChooser = {})
    {
        bool quizTypeRan = false, chooserRan = !inChooser;
        QTimer::singleShot(0, this, [&] {
            QuizTypeBox *q = QuizTypeBox::loaded();
            QVERIFY(q && q->isModal());
            quizTypeRan = true;
            if (inChooser)
                QTimer::singleShot(0, this, [&] {
                    ListChooser *c = ListChooser::loaded();
                    QVERIFY(c && c->isModal());
                    chooserRan = true;
                    inChooser(*c);
                    // A chooser left open (a refused quiz) is cancelled, so the test goes on.
                    if (ListChooser *still = ListChooser::loaded())
                        still->cmdCancel->click();
                });
            inQuizType(*q);
        });
        cmdQuiz->click();
        QVERIFY(quizTypeRan);
        QVERIFY(chooserRan);
        QVERIFY(!QuizTypeBox::isLoaded());
        QVERIFY(!ListChooser::isLoaded());
    }
    static void pick(ListChooser &c, const QString &name)
    {
        const auto found = c.File2->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        found.first()->setSelected(true);
        c.cmdNext->click();
    }

private Q_SLOTS:
    void init()
    {
        openStage("Lessons");
        TestFiles::putBytes(dir->filePath("Set"), "No Intro\r\n\r\nlocal\r\n");
        makeFiles("QList", {"Planets", "Rivers"});
        makeFiles("Lists", {"Week1"});
        makeFiles("MathList", {"Sums"});
        Stage::instance().resize(1024, 768);
        env->clock.setSecondsSinceMidnight(36000.0);
    }
    void cleanup()
    {
        env.reset();
        QTest::qWait(1);
        Common::reset();
        AppPaths::setProgramFolder({});
        dir.reset();
    }

    // --- Closing quiz ------------------------------------------------------------------

    // Each kind button of each screen sets the game kind and lists its folder; the pick goes
    // into the calling screen's label with its kind word, the other screen's label is left
    // alone, and the lesson counts as changed.
    void quizKinds_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("gameKind");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("tag");
        QTest::newRow("creation, multiple choice") << false << "cmdMultiChoice"
                                                   << "Add Lesson - Quiz"
                                                   << "QList"
                                                   << "Rivers"
                                                   << "Quiz";
        QTest::newRow("creation, spelling") << false << "cmdSpelling"
                                            << "Add Lesson - Spelling"
                                            << "Lists"
                                            << "Week1"
                                            << "Spelling";
        QTest::newRow("creation, math") << false << "cmdMath"
                                        << "Add Lesson - Math"
                                        << "MathList"
                                        << "Sums"
                                        << "Math";
        QTest::newRow("editing, multiple choice") << true << "cmdMultiChoice"
                                                  << "Edit Lesson - Quiz"
                                                  << "QList"
                                                  << "Planets"
                                                  << "Quiz";
        QTest::newRow("editing, spelling") << true << "cmdSpelling"
                                           << "Edit Lesson - Spelling"
                                           << "Lists"
                                           << "Week1"
                                           << "Spelling";
        QTest::newRow("editing, math") << true << "cmdMath"
                                       << "Edit Lesson - Math"
                                       << "MathList"
                                       << "Sums"
                                       << "Math";
    }
    void quizKinds()
    {
        QFETCH(bool, edit);
        QFETCH(QString, button);
        QFETCH(QString, gameKind);
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(QString, tag);
        storeLesson("sun", speechRows(2));
        // Both screens loaded: only the caller's label may change.
        LessonCreator &add = LessonCreator::instance();
        LessonEditor &ed = LessonEditor::instance();
        ed.strList = "sun";
        (edit ? static_cast<Form &>(ed) : static_cast<Form &>(add)).Show();
        QLabel *mine = edit ? ed.lblQuiz : add.lblQuiz;
        QLabel *other = edit ? add.lblQuiz : ed.lblQuiz;
        other->setText("untouched");
        add.boolDirty = ed.boolDirty = false;

        QString listed, kindSeen, caller;
        selectQuiz(
            edit ? ed.cmdQuiz : add.cmdQuiz,
            [&](QuizTypeBox &q) {
                caller = q.strCallingForm;
                q.findChild<GraphicalButton *>(button)->click();
            },
            [&](ListChooser &c) {
                kindSeen = Common::strGameKind;
                listed = c.folderPath();
                pick(c, file);
            });
        QCOMPARE(caller, edit ? FormNames::kLessonEditing : FormNames::kLessonCreation);
        QCOMPARE(kindSeen, gameKind);
        QCOMPARE(listed, Common::strDataPath + "\\" + folder);
        QCOMPARE(mine->text(), file);
        QCOMPARE(mine->property("Tag").toString(), tag);
        QCOMPARE(other->text(), QString("untouched"));
        QCOMPARE(edit ? ed.boolDirty : add.boolDirty, true);
        QCOMPARE(Common::strGameKind, gameKind); // kept after the chain
        QVERIFY(env->dialogs.shown().isEmpty());
    }

    // A second choice replaces the first, also of another kind; the quiz goes into the
    // saved lesson.
    void secondPickReplacesAndIsSaved()
    {
        LessonCreator &f = creation();
        selectQuiz(
            f.cmdQuiz, [](QuizTypeBox &q) { q.cmdMath->click(); },
            [](ListChooser &c) { pick(c, "Sums"); });
        selectQuiz(
            f.cmdQuiz, [](QuizTypeBox &q) { q.cmdMultiChoice->click(); },
            [](ListChooser &c) { pick(c, "Planets"); });
        QCOMPARE(f.lblQuiz->text(), QString("Planets"));
        QCOMPARE(f.lblQuiz->property("Tag").toString(), QString("Quiz"));
        f.txtName->setText("moon");
        f.txtSpeech->setPlainText("Hello");
        f.addButtons.value("cmdAddSpeech")->click();
        QCOMPARE(f.SaveLesson(), LessonCreator::SaveResult::Saved);
        const LessonFile::Contents c =
            LessonFile::read(LessonFile::lessonFilePath(Common::strDataPath, "moon"));
        QCOMPARE(c.quiz.name, QString("Planets"));
        QCOMPARE(c.quiz.kind, QString("Quiz"));
        // A quiz chosen after saving makes leaving ask again.
        selectQuiz(
            f.cmdQuiz, [](QuizTypeBox &q) { q.cmdSpelling->click(); },
            [](ListChooser &c) { pick(c, "Week1"); });
        QVERIFY(f.boolDirty);
    }

    // Cancel in either window changes nothing on the screen; Cancel in the chooser leaves the
    // game kind it was opened with.
    void cancelAtEachStep_data()
    {
        QTest::addColumn<bool>("inChooser");
        QTest::newRow("Select Quiz Type") << false;
        QTest::newRow("chooser") << true;
    }
    void cancelAtEachStep()
    {
        QFETCH(bool, inChooser);
        storeLesson("sun", speechRows(1));
        LessonEditor &f = editing("sun");
        f.lblQuiz->setText("Old");
        f.lblQuiz->setProperty("Tag", "Math");
        f.boolDirty = false;
        Common::strGameKind = "Quiz";
        if (inChooser)
            selectQuiz(
                f.cmdQuiz, [](QuizTypeBox &q) { q.cmdMultiChoice->click(); },
                [](ListChooser &c) {
                    c.File2->item(0)->setSelected(true);
                    c.cmdCancel->click();
                });
        else
            selectQuiz(f.cmdQuiz, [](QuizTypeBox &q) { q.cmdCancel->click(); });
        QCOMPARE(f.lblQuiz->text(), QString("Old"));
        QCOMPARE(f.lblQuiz->property("Tag").toString(), QString("Math"));
        QVERIFY(!f.boolDirty);
        QCOMPARE(Common::strGameKind, inChooser ? QString("Edit Lesson - Quiz") : QString("Quiz"));
    }

    // Enter in "Select Quiz Type" chooses Multiple Choice Quiz.
    void enterChoosesMultipleChoice()
    {
        LessonCreator &f = creation();
        QString kindSeen;
        selectQuiz(
            f.cmdQuiz, [](QuizTypeBox &q) { QTest::keyClick(&q, Qt::Key_Return); },
            [&](ListChooser &c) {
                kindSeen = Common::strGameKind;
                c.cmdCancel->click();
            });
        QCOMPARE(kindSeen, QString("Add Lesson - Quiz"));
    }

    // A quiz whose name the lesson file cannot hold is refused with the reason, and the
    // chooser stays open for another choice.
    void quizNameTheFileCannotHold()
    {
        makeFiles("QList", {"a~b"});
        LessonCreator &f = creation();
        bool stayedOpen = false;
        selectQuiz(
            f.cmdQuiz, [](QuizTypeBox &q) { q.cmdMultiChoice->click(); },
            [&](ListChooser &c) {
                pick(c, "a~b");
                stayedOpen = ListChooser::isLoaded();
            });
        QVERIFY(stayedOpen);
        QCOMPARE(env->dialogs.prompts().size(), 1);
        QVERIFY(env->dialogs.prompts().first().contains("~"));
        QVERIFY(env->dialogs.prompts().first().contains("a~b"));
        QVERIFY(f.lblQuiz->text().isEmpty());
        QVERIFY(!f.boolDirty);
    }

    // The window stands beside its button: right of it with its top level on the creation
    // screen, its bottom edge level with the button's top on the editing screen; never off
    // the stage.
    void quizTypePlacement_data()
    {
        QTest::addColumn<QRect>("button");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("creation") << QRect(300, 400, 80, 25) << false << QPoint(393, 400);
        QTest::newRow("editing") << QRect(300, 700, 80, 25) << true << QPoint(393, 478);
        QTest::newRow("right edge") << QRect(950, 400, 60, 25) << false << QPoint(1024 - 157, 400);
        QTest::newRow("bottom edge") << QRect(300, 700, 80, 25) << false << QPoint(393, 768 - 222);
        QTest::newRow("top edge") << QRect(300, 100, 80, 25) << true << QPoint(393, 0);
    }
    void quizTypePlacement()
    {
        QFETCH(QRect, button);
        QFETCH(bool, edit);
        QFETCH(QPoint, expected);
        QCOMPARE(QuizTypeBox::placeFor(button, QSize(157, 222), QSize(1024, 768), edit, 13),
                 expected);
    }
    void quizTypeBesideTheButton_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("creation") << false;
        QTest::newRow("editing") << true;
    }
    void quizTypeBesideTheButton()
    {
        QFETCH(bool, edit);
        storeLesson("sun", speechRows(1));
        if (edit)
            editing("sun");
        else
            creation();
        GraphicalButton *cmdQuiz =
            edit ? LessonEditor::loaded()->cmdQuiz : LessonCreator::loaded()->cmdQuiz;
        QRect window, buttonRect;
        QSize designed;
        selectQuiz(cmdQuiz, [&](QuizTypeBox &q) {
            window = q.geometry();
            designed = q.scaler().designedPixels();
            buttonRect = QRect(cmdQuiz->mapTo(&Stage::instance(), QPoint()), cmdQuiz->size());
            q.cmdCancel->click();
        });
        // Designed at 2355 by 3000 twips below its caption bar, not scaled.
        QCOMPARE(designed, QSize(157, 222));
        QCOMPARE(window.size(), designed);
        QVERIFY(window.left() > buttonRect.right());
        QVERIFY(window.left() - buttonRect.right() < 30);
        if (edit)
            QCOMPARE(window.bottom() + 1, buttonRect.top());
        else
            QCOMPARE(window.top(), buttonRect.top());
        QVERIFY(QRect(QPoint(), Stage::instance().size()).contains(window));
    }

    // --- Action preview ----------------------------------------------------------------

    // Nothing chosen: the message and nothing else; a chosen animation that ends by itself
    // plays once and is not stopped; a hidden Merlin shows first.
    void actionPreviewBasics()
    {
        charactersLoaded(false);
        LessonCreator &f = creation();
        f.cboAction->setCurrentIndex(-1);
        f.cmdPreviewAction->click();
        QCOMPARE(env->dialogs.prompts(), QStringList{"Please select an action to preview."});
        QVERIFY(merlinCalls().isEmpty());

        f.cboAction->setCurrentIndex(kWave);
        f.cmdPreviewAction->click();
        QCOMPARE(merlinCalls(), (QStringList{"Merlin:Show:", "Merlin:Play:Wave"}));
        QCOMPARE(f.cboAction->currentIndex(), kWave);
        env->agents.clearCalls();
        f.cmdPreviewAction->click(); // shown now: no Show
        QCOMPARE(merlinCalls(), QStringList{"Merlin:Play:Wave"});
        QCOMPARE(env->dialogs.prompts().size(), 1);
    }

    // The five that loop are stopped once the clock has passed the whole second the preview
    // began at plus two: after 1.5 to 2.5 seconds, across midnight too.
    void loopingStopped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("startClock");
        QTest::addColumn<double>("elapsed");
        QTest::newRow("Idle3_2, rounded down") << kIdle << 36000.4 << 1.6;
        QTest::newRow("half to even, down") << kIdle << 36000.5 << 1.5;
        QTest::newRow("half to even, up") << "Hearing_3" << 36001.5 << 2.5;
        QTest::newRow("Hearing_1 on the second") << "Hearing_1" << 36000.0 << 2.0;
        QTest::newRow("across midnight") << "Hearing_4" << 86399.7 << 2.3;
    }
    void loopingStopped()
    {
        QFETCH(QString, name);
        QFETCH(double, startClock);
        QFETCH(double, elapsed);
        charactersLoaded();
        LessonEditor &f = editing("none");
        // An earlier preview on this screen left Merlin standing (opening it sent him away).
        Common::character(Common::kMerlin).Show();
        env->dialogs.clear();
        env->agents.clearCalls();
        f.cboAction->setCurrentIndex(AnimationTable::indexOf(name));
        env->clock.setSecondsSinceMidnight(startClock);
        const qint64 before = env->clock.monotonicMs();
        f.cmdPreviewAction->click();
        const double waited = (env->clock.monotonicMs() - before) / 1000.0;
        QVERIFY2(waited >= elapsed && waited <= elapsed + 0.01,
                 qPrintable(QString::number(waited)));
        QCOMPARE(merlinCalls(), (QStringList{"Merlin:Play:" + name, "Merlin:Stop:"}));
        QVERIFY(env->dialogs.shown().isEmpty());
    }

    // After another screen let the connection go, the preview binds the screen's own control,
    // Merlin says the drag hint and plays the animation. The characters already on that
    // control are taken again the next time, not loaded twice.
    void lostConnectionRebinds()
    {
        charactersLoaded();
        LessonCreator &f = creation();
        f.cboAction->setCurrentIndex(kWave);
        for (int round = 0; round < 2; ++round) {
            Common::objAgent = nullptr; // as the chooser leaves it when it closes
            env->agents.clearCalls();
            f.cmdPreviewAction->click();
            QVERIFY(env->dialogs.shown().isEmpty());
            QCOMPARE(merlinCalls(),
                     (QStringList{"Merlin:Show:", "Merlin:Speak:" + ActionPreview::dragHint(),
                                  "Merlin:Play:Wave"}));
            QVERIFY(Common::objAgent);
            QCOMPARE(Common::objAgent->parent(), &f);
            QCOMPARE(Common::objAgent->objectName(), QString("Agent1"));
        }
        // A connection that is merely not connected is made again without the hint.
        static_cast<FakeAgent *>(Common::objAgent.data())->setConnected(false);
        env->agents.clearCalls();
        f.cmdPreviewAction->click();
        QVERIFY(!spoken().contains(ActionPreview::dragHint()));
        QVERIFY(merlinCalls().contains("Merlin:Play:Wave"));
    }

    // View Demo after a preview bound the screen's own control and another screen then let
    // the connection go (Select Quiz, Cancel): the demonstration takes the characters that
    // control holds, runs to its end and gives the screen back empty.
    void viewDemoAfterPreview()
    {
        charactersLoaded();
        LessonCreator &f = creation();
        f.cboAction->setCurrentIndex(kWave);
        Common::objAgent = nullptr;
        f.cmdPreviewAction->click();
        QCOMPARE(Common::objAgent->parent(), &f);
        selectQuiz(f.cmdQuiz, [](QuizTypeBox &q) { q.cmdCancel->click(); });
        Common::objAgent = nullptr; // as the chooser leaves it when it closes
        env->agents.clearCalls();
        env->dialogs.clear();
        f.cmdDemo->click();
        QVERIFY2(env->dialogs.shown().isEmpty(), qPrintable(env->dialogs.prompts().join('|')));
        const QStringList calls = env->agents.callLines();
        QVERIFY(!calls.filter(QRegularExpression("^Genie:Speak:")).isEmpty());
        QVERIFY(calls.filter(QRegularExpression(":Load")).isEmpty());
        QCOMPARE(Common::objAgent->parent(), &f);
        QCOMPARE(f.cmdDemo->text(), QString("&View Demo"));
        QVERIFY(!f.boolDemoRunning);
        QCOMPARE(f.lvw->rowCount(), 0);
    }

    // An error the rebinding cannot mend shows the screen's own box once; No goes on,
    // Yes ends the program.
    void errorBoxes_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("answer");
        QTest::newRow("creation, No") << false << int(vbNo);
        QTest::newRow("editing, No") << true << int(vbNo);
        QTest::newRow("creation, Yes") << false << int(vbYes);
    }
    void errorBoxes()
    {
        QFETCH(bool, edit);
        QFETCH(int, answer);
        storeLesson("sun", speechRows(1));
        if (edit)
            editing("sun");
        else
            creation();
        QComboBox *box =
            edit ? LessonEditor::loaded()->cboAction : LessonCreator::loaded()->cboAction;
        QAbstractButton *preview = edit ? LessonEditor::loaded()->cmdPreviewAction
                                        : LessonCreator::loaded()->cmdPreviewAction;
        Common::objAgent = nullptr;
        env->agents.setMissingFiles({"Merlin.acs"});
        env->dialogs.clear();
        env->dialogs.answerMsgBox(answer);
        env->dialogs.answerMsgBox(vbNo);
        env->dialogs.answerMsgBox(vbNo);
        env->dialogs.answerMsgBox(vbNo);
        box->setCurrentIndex(kWave);
        preview->click();
        QVERIFY(!env->dialogs.shown().isEmpty());
        const auto first = env->dialogs.shown().first();
        QCOMPARE(first.title, QString("Error Occurred"));
        const QString head = edit ? "An error has occurred. Please email " +
                                        Dialogs::supportEmail() + " \r\n Please go to "
                                  : QString("An error has occurred. \r\n Please go to ");
        QVERIFY2(first.prompt.startsWith(head + Dialogs::supportPage() +
                                         " and look for information on error number: "),
                 qPrintable(first.prompt));
        QVERIFY(first.prompt.endsWith("\r\nWe apologise for this inconvenience. Would you like "
                                      "to close down the program now ?"));
        QCOMPARE(env->programEnded(), answer == vbYes);
        if (answer == vbYes)
            QCOMPARE(env->dialogs.shown().size(), 1);
        // The failed rebinding is not tried again and again: a box for each step that fails.
        QVERIFY(env->dialogs.shown().size() <= 5);
    }

    // The row dialog previews for the screen that opened it: that screen's table and
    // control, and the standard box; it opens no other screen.
    void rowDialogWorksForItsOpener_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("opened by the creation screen") << false;
        QTest::newRow("opened by the editing screen") << true;
    }
    void rowDialogWorksForItsOpener()
    {
        QFETCH(bool, edit);
        storeLesson("sun", speechRows(1));
        Form *opener = edit ? static_cast<Form *>(&editing("sun")) : &creation();
        if (edit) // its own table, in reverse: the dialog must read it, not the shared one
            std::reverse(LessonEditor::loaded()->MerlinActions.begin(),
                         LessonEditor::loaded()->MerlinActions.end());
        LessonRowDialog &dlg = LessonRowDialog::instance();
        dlg.strCallingForm = edit ? FormNames::kLessonEditing : FormNames::kLessonCreation;
        dlg.fraAction->show();
        dlg.cboAction->setCurrentIndex(0);
        Common::objAgent = nullptr;
        env->agents.clearCalls();
        dlg.cmdPreviewAction->click();
        const QString expected =
            edit ? AnimationTable::name(AnimationTable::count() - 1) : AnimationTable::name(0);
        QVERIFY2(merlinCalls().contains("Merlin:Play:" + expected),
                 qPrintable(merlinCalls().join(", ")));
        QCOMPARE(Common::objAgent->parent(), opener);
        QCOMPARE(LessonCreator::isLoaded(), !edit);
        QCOMPARE(LessonEditor::isLoaded(), edit);

        // Its errors show the standard box.
        Common::objAgent = nullptr;
        delete Common::objAgent.data();
        for (Agent *a : opener->findChildren<Agent *>())
            delete a;
        env->agents.setMissingFiles({"Merlin.acs"});
        env->dialogs.clear();
        dlg.cmdPreviewAction->click();
        QVERIFY(!env->dialogs.shown().isEmpty());
        QVERIFY2(env->dialogs.shown().first().prompt.startsWith(
                     "An error has occurred. Please go to " + Dialogs::supportPage() +
                     " and look for help on error number "),
                 qPrintable(env->dialogs.shown().first().prompt));
    }

    // --- Section preview ---------------------------------------------------------------

    void scan_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("second");
        QTest::newRow("3 to 5 of 8") << QList<int>{3, 4, 5} << 8 << 3 << 5 << false;
        QTest::newRow("2, 3 and 6") << QList<int>{2, 3, 6} << 8 << 2 << 3 << true;
        QTest::newRow("last row only") << QList<int>{8} << 8 << 8 << 8 << false;
        QTest::newRow("first row only") << QList<int>{1} << 8 << 1 << 1 << false;
        QTest::newRow("run to the end") << QList<int>{6, 7, 8} << 8 << 6 << 8 << false;
        QTest::newRow("none") << QList<int>{} << 8 << 0 << 0 << false;
        QTest::newRow("three blocks") << QList<int>{1, 3, 5} << 8 << 1 << 1 << true;
    }
    void scan()
    {
        QFETCH(QList<int>, selected);
        QFETCH(int, rows);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(bool, second);
        const SectionPreview::Range r = SectionPreview::scan(selected, rows);
        QCOMPARE(r.startLine, start);
        QCOMPARE(r.endLine, end);
        QCOMPARE(r.secondBlock, second);
    }

    // Preview on the editing screen: the lesson is saved, the section is played by the
    // player over the screen, which then closes without the menu; the screen is in front
    // again with the same rows and selection.
    void editingPreviewPlaysTheSection_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("played");
        QTest::newRow("rows 3 to 5 of 8")
            << QList<int>{3, 4, 5} << QStringList{} << QStringList{"r3", "r4", "r5"};
        QTest::newRow("rows 2, 3 and 6")
            << QList<int>{2, 3, 6}
            << QStringList{"You can only preview a continuous section of the lesson. The preview "
                           "will show rows 2 to 3 but will not show the selected rows after "
                           "this section."}
            << QStringList{"r2", "r3"};
        QTest::newRow("last row only") << QList<int>{8} << QStringList{} << QStringList{"r8"};
    }
    void editingPreviewPlaysTheSection()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, played);
        storeLesson("sun", speechRows(8, "old"));
        charactersLoaded();
        LessonEditor &f = editing("sun");
        // The screen's rows differ from the stored ones: the preview plays what it saves.
        f.lvw->setRows(speechRows(8));
        selectRows(f.lvw, selected);
        env->dialogs.clear();
        env->agents.clearCalls();
        f.cmdRun->click();
        QCOMPARE(env->dialogs.prompts(), messages);
        LessonPlayer *player = LessonPlayer::loaded();
        QVERIFY(player);
        QCOMPARE(Common::strListName, QString("sun"));
        QCOMPARE(Common::strListPath, Common::strDataPath + "\\Lessons\\sun");
        QVERIFY(player->boolPreview);
        QCOMPARE(Stage::instance().front(), player);
        QTRY_VERIFY(!LessonPlayer::isLoaded());
        QCOMPARE(spoken(), played);
        QVERIFY(!MainMenu::isLoaded());
        QCOMPARE(Stage::instance().front(), &f);
        QCOMPARE(f.lvw->rowCount(), 8);
        QCOMPARE(f.lvw->selectedRows(), selected);
        QVERIFY(!f.boolDirty);
        QCOMPARE(LessonFile::read(f.lessonPath()).rows.at(0).item, QString("r1"));
    }

    // No row selected: the lesson is saved all the same, the message is shown without a
    // full stop, and no player opens. An empty list is refused before anything is saved.
    void editingPreviewWithoutASection()
    {
        storeLesson("sun", speechRows(3, "old"));
        LessonEditor &f = editing("sun");
        f.lvw->setRows(speechRows(3));
        f.lvw->selectRow(0);
        env->dialogs.clear();
        f.cmdRun->click();
        QCOMPARE(env->dialogs.prompts(),
                 QStringList{"Please select a section of the lesson to preview by clicking on "
                             "the first line you want to preview, holding the shift key down "
                             "and then clicking on the last line you want to preview. Then click "
                             "the Preview Section button again"});
        QVERIFY(!LessonPlayer::isLoaded());
        QCOMPARE(LessonFile::read(f.lessonPath()).rows.at(0).item, QString("r1"));

        f.lvw->setRows({});
        env->dialogs.clear();
        f.cmdRun->click();
        QCOMPARE(env->dialogs.prompts(), QStringList{"Please add at least one item to the list."});
        QCOMPARE(LessonFile::read(f.lessonPath()).rows.size(), 3);
        QVERIFY(!LessonPlayer::isLoaded());
    }

    // The creation screen: saved under its name and played; when the author keeps the other
    // lesson of that name, or the save fails, no player opens.
    void creationPreview_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("saved") << "saved";
        QTest::newRow("overwrite refused") << "refused";
        QTest::newRow("save failed") << "failed";
    }
    void creationPreview()
    {
        QFETCH(QString, situation);
        charactersLoaded();
        if (situation == "refused")
            storeLesson("sun", speechRows(5, "theirs"));
        LessonCreator &f = creation();
        f.txtName->setText("sun");
        for (const Row &r : speechRows(4))
            f.lvw->insertRow(f.lvw->rowCount() + 1, r.label, r.item);
        if (situation == "failed") { // a picture picked, whose file has gone since
            f.lvw->selectRow(4);
            env->files.answer(dir->filePath("gone.png"));
            f.addButtons.value("cmdAddPicture")->click();
            QCOMPARE(f.lvw->rowCount(), 5);
        }
        selectRows(f.lvw, {2, 3});
        env->dialogs.clear();
        if (situation == "refused")
            env->dialogs.answerMsgBox(vbNo);
        env->agents.clearCalls();
        f.cmdRun->click();
        if (situation == "saved") {
            QVERIFY(LessonPlayer::isLoaded());
            QTRY_VERIFY(!LessonPlayer::isLoaded());
            QCOMPARE(spoken(), (QStringList{"r2", "r3"}));
            QVERIFY(env->dialogs.shown().isEmpty());
            QVERIFY(f.txtName->isReadOnly());
        } else {
            QVERIFY(!LessonPlayer::isLoaded());
            QVERIFY(spoken().isEmpty());
            if (situation == "refused") {
                QCOMPARE(env->dialogs.prompts().size(), 1);
                QCOMPARE(LessonFile::read(f.lessonPath()).rows.at(0).item, QString("theirs1"));
            } else {
                QCOMPARE(env->dialogs.prompts().size(), 1);
                QVERIFY(
                    env->dialogs.prompts().first().startsWith("Your lesson could not be saved. "));
            }
        }
        QCOMPARE(f.lvw->selectedRows(), (QList<int>{2, 3}));
    }
};

QTEST_MAIN(tst_lessonpreviews)
#include "tst_lessonpreviews.moc"
