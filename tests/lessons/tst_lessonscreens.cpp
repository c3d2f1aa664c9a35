// The two lesson authoring screens on the fake character engine, in a temporary program and
// data folder: the creation screen's checks, saves, overwrite question and name lock; the
// editing screen's reading, saving and error box; leaving each with its save question; the
// hub and the list screen opening them; the column widths and the demo frames' sizes.

#include "support/ScreenTest.h"
#include "support/TestFiles.h"

#include "core/Common.h"
#include "core/LessonCipher.h"
#include "lessons/LessonColumns.h"
#include "lessons/LessonCreator.h"
#include "lessons/LessonEditor.h"
#include "lessons/LessonRowList.h"
#include "lists/ListSelectScreen.h"
#include "lists/MaintenanceHub.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"
#include "platform/files/PathResolver.h"
#include "platform/files/TextFile.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Stage.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using Row = LessonFile::Row;
using Quiz = LessonFile::Quiz;

namespace {

const QString kBlank = "Please enter a lesson name.";
const QString kEmpty = "Please add at least one item to the list.";
const QString kIllegal =
    "Ilegal character. Please don't use the  \\~ /  > < . ? * in the name of this lesson.";
const QString kControl = "Please don't use control characters such as tabs or line breaks in "
                         "the name of this lesson.";
const QString kReorders = "Please don't use marks that change the direction of the text in the "
                          "name of this lesson.";
const QString kCollide =
    "Another lesson is stored under this name. Please choose a different name for this lesson.";

} // namespace

class tst_lessonscreens : public ScreenTest
{
    Q_OBJECT

    QString data(const QString &rel) const { return dir->filePath("data/" + rel); }
    QString lessonFile(const QString &name) const { return data("Lessons/" + name); }
    QString mediaFile(const QString &lesson, const QString &file) const
    {
        return data("Lessons/L" + lesson + "/" + file);
    }
    static QByteArray bytes(const QString &path) { return TestFiles::fileBytes(path); }
    static void write(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // A source picture outside the data folder.
    QString source(const QString &name, const QByteArray &content)
    {
        const QString path = dir->filePath("pictures/" + name);
        write(path, content);
        return path;
    }
    void storeLesson(const QString &name, const QList<Row> &rows, const Quiz &quiz = {})
    {
        LessonFile::save(LessonFile::lessonFilePath(Common::strDataPath, name), rows, quiz,
                         LessonFile::CopyPolicy::Replace);
    }
    QList<Row> readBack(const QString &name, Quiz *quiz = nullptr)
    {
        const LessonFile::Contents c =
            LessonFile::read(LessonFile::lessonFilePath(Common::strDataPath, name));
        if (quiz)
            *quiz = c.quiz;
        return c.rows;
    }
    static QStringList texts(const QList<Row> &rows)
    {
        QStringList out;
        for (const Row &r : rows)
            out << r.label + ":" + r.item;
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
    template <class F> static void addSpeech(F &f, const QString &text)
    {
        f.txtSpeech->setPlainText(text);
        f.addButtons.value("cmdAddSpeech")->click();
    }
    template <class F> void addPicture(F &f, const QString &path)
    {
        env->files.answer(path);
        f.addButtons.value("cmdAddPicture")->click();
    }

private Q_SLOTS:
    void init() { openStage("Lessons"); }
    void cleanup()
    {
        closeStage([] {
            LessonCreator::unloadInstance();
            LessonEditor::unloadInstance();
            ListSelectScreen::unloadInstance();
            MaintenanceHub::unloadInstance();
            MainMenu::unloadInstance();
        });
    }

    // --- Creation screen ---------------------------------------------------------------

    // Every refusal of the creation screen's check, gathered into one box as it is shown.
    void validate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withRows");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blank name, no rows") << "" << false << kBlank + kEmpty;
        QTest::newRow("blanks only") << "   " << true << kBlank;
        QTest::newRow("no rows") << "sun" << false << kEmpty;
        QTest::newRow("dot") << "sun.v2" << true << kIllegal;
        QTest::newRow("backslash and no rows") << "a\\b" << false << kEmpty + kIllegal;
        QTest::newRow("tab") << "sun\tmoon" << true << kControl;
        QTest::newRow("not in the file's characters")
            << QString::fromUtf8("caf\u0101") << true
            << QString::fromUtf8(
                   "The character \"\u0101\" cannot be used in the name of this lesson.");
        // 255 bytes is a file name's most: the folder "L" and the name must fit in it.
        QTest::newRow("too long for its folder's name")
            << QString(255, u'a') << true << PathResolver::nameTooLongText();
        QTest::newRow("too long, counted as the disk writes it")
            << QString(128, QChar(0xE9)) << true << PathResolver::nameTooLongText();
        QTest::newRow("long, but it fits") << QString(254, u'a') << true << "";
        // A mark that turns the text after it round is refused as a control character: an
        // accepted name never shows reordered in the choosers.
        QTest::newRow("a right-to-left override")
            << QString::fromUtf8("sun\u202Emoon") << true << kReorders;
        QTest::newRow("a left-to-right isolate")
            << QString::fromUtf8("sun\u2066moon") << true << kReorders;
        // A line or paragraph separator is a line break, which the choosers would break at.
        QTest::newRow("a line separator") << QString::fromUtf8("sun\u2028moon") << true << kControl;
        QTest::newRow("a paragraph separator")
            << QString::fromUtf8("sun\u2029moon") << true << kControl;
        QTest::newRow("file would be a lesson's folder") << "Lplanets" << true << kCollide;
        QTest::newRow("folder would be a lesson's file") << "moon" << true << kCollide;
        QTest::newRow("file would be a lesson's folder, other letters")
            << "lPLANETS" << true << kCollide;
        // A folder that is no lesson's own stands where the file would go: said as that,
        // naming it ("<data>" is the data folder).
        const auto inTheWay = [](const QString &folder) {
            return "Your changes have not been saved. \"<data>/Lessons/" + folder +
                   "\" is a folder, so no file can be saved in its place. Please move or rename "
                   "that folder, then save again.";
        };
        QTest::newRow("a folder of the name") << "stars" << true << inTheWay("stars");
        QTest::newRow("a folder of the name, other letters")
            << "STARS" << true << inTheWay("stars");
        QTest::newRow("an L folder of no lesson") << "Lcomets" << true << inTheWay("Lcomets");
        QTest::newRow("fine") << "sun" << true << "";
    }
    void validate()
    {
        QFETCH(QString, name);
        QFETCH(bool, withRows);
        QFETCH(QString, expected);
        storeLesson("planets", {{"Speech", "p", {}}}); // makes the folder "Lplanets"
        storeLesson("Lmoon", {{"Speech", "m", {}}});
        QVERIFY(QDir().mkpath(data("Lessons/stars/inside")));
        QVERIFY(QDir().mkpath(data("Lessons/Lcomets")));
        expected.replace("<data>", dir->filePath("data"));
        LessonCreator &f = creation();
        f.txtName->setText(name);
        if (withRows)
            addSpeech(f, "Hello");
        env->dialogs.clear();
        QCOMPARE(f.ValidateLesson(), expected.isEmpty());
        QCOMPARE(env->dialogs.prompts(),
                 expected.isEmpty() ? QStringList() : QStringList{expected});
    }

    // Save Lesson writes the rows, the copied picture and the closing quiz; the name is then
    // locked, and a second save overwrites without asking and replaces the picture.
    void saveAndReadBack()
    {
        const QString pic = source("Sun.PNG", "first");
        LessonCreator &f = creation();
        f.txtName->setText("sun");
        addSpeech(f, "The sun\r\nis hot");
        addPicture(f, pic);
        f.addButtons.value("cmdClearPicture")->click();
        f.lblQuiz->setText("Planets");
        f.lblQuiz->setProperty("Tag", "Quiz");
        env->dialogs.clear();
        f.cmdSave->click();
        QCOMPARE(env->dialogs.prompts(), QStringList{LessonCreator::savedMessage()});
        QVERIFY(!f.boolDirty);
        QVERIFY(f.txtName->isReadOnly());
        Quiz quiz;
        const QList<Row> rows = readBack("sun", &quiz);
        QCOMPARE(texts(rows).size(), 3);
        QVERIFY(texts(rows).contains("Speech:The sun\r\nis hot"));
        QVERIFY(texts(rows).contains("Picture:Sun.PNG"));
        QCOMPARE(quiz.kind, QString("Quiz"));
        QCOMPARE(quiz.name, QString("Planets"));
        QCOMPARE(bytes(mediaFile("sun", "Sun.PNG")), QByteArray("first"));

        // The same picture again, changed on disk: the new lesson's copy replaces it.
        write(pic, "second");
        addPicture(f, pic);
        env->dialogs.clear();
        f.cmdSave->click();
        QCOMPARE(env->dialogs.prompts(), QStringList{LessonCreator::savedMessage()});
        QCOMPARE(bytes(mediaFile("sun", "Sun.PNG")), QByteArray("second"));
    }

    // A name already used asks before overwriting; No writes nothing and changes nothing.
    void overwriteQuestion()
    {
        storeLesson("sun", {{"Speech", "old", {}}});
        const QByteArray before = bytes(lessonFile("sun"));
        LessonCreator &f = creation();
        f.txtName->setText("sun");
        addSpeech(f, "new");
        env->dialogs.clear();
        env->dialogs.answerMsgBox(vbNo);
        f.cmdSave->click();
        QCOMPARE(env->dialogs.prompts(),
                 QStringList{"There is already a lesson called sun. Do you want to overwrite "
                             "it with this list?"});
        QCOMPARE(env->dialogs.shown().first().title, QString("List Already Exists"));
        QCOMPARE(bytes(lessonFile("sun")), before);
        QVERIFY(f.boolDirty);
        QVERIFY(!f.txtName->isReadOnly());

        env->dialogs.clear();
        env->dialogs.answerMsgBox(vbYes);
        f.cmdSave->click();
        QCOMPARE(env->dialogs.prompts().last(), LessonCreator::savedMessage());
        QCOMPARE(texts(readBack("sun")), QStringList{"Speech:new"});
    }

    // Back and Main Menu with the save question: the screen goes only when nothing is lost.
    void creationLeaving_data()
    {
        QTest::addColumn<QString>("setup"); // clean, valid, invalid, taken, broken
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("toMenu");
        QTest::addColumn<bool>("left");
        QTest::addColumn<QString>("stored"); // the lesson "sun" afterwards: "old", "new", "none"
        QTest::addColumn<QString>("lastPrompt");
        QTest::newRow("clean") << "clean" << QList<int>{} << false << true << "none"
                               << "";
        QTest::newRow("clean, menu") << "clean" << QList<int>{} << true << true << "none"
                                     << "";
        QTest::newRow("yes, valid") << "valid" << QList<int>{vbYes} << false << true << "new"
                                    << "Save list?";
        QTest::newRow("yes, valid, menu") << "valid" << QList<int>{vbYes} << true << true << "new"
                                          << "Save list?";
        QTest::newRow("yes, invalid")
            << "invalid" << QList<int>{vbYes} << false << false << "none" << kBlank;
        QTest::newRow("yes, overwrite refused")
            << "taken" << QList<int>{vbYes, vbNo} << false << false << "old"
            << "There is already a lesson called sun. Do you want to overwrite it with this "
               "list?";
        QTest::newRow("yes, save fails")
            << "broken" << QList<int>{vbYes, vbYes} << false << false << "old"
            << "broken";
        QTest::newRow("no") << "valid" << QList<int>{vbNo} << true << true << "none"
                            << "Save list?";
        QTest::newRow("cancel") << "valid" << QList<int>{vbCancel} << false << false << "none"
                                << "Save list?";
    }
    void creationLeaving()
    {
        QFETCH(QString, setup);
        QFETCH(QList<int>, answers);
        QFETCH(bool, toMenu);
        QFETCH(bool, left);
        QFETCH(QString, stored);
        QFETCH(QString, lastPrompt);
        if (setup == "taken" || setup == "broken")
            storeLesson("sun", {{"Speech", "old", {}}});
        LessonCreator &f = creation();
        if (setup != "clean") {
            f.txtName->setText(setup == "invalid" ? "" : "sun");
            addSpeech(f, "new");
        }
        if (setup == "broken") {
            // A picture removed between adding it and saving.
            const QString pic = source("gone.png", "x");
            addPicture(f, pic);
            QFile::remove(pic);
        }
        env->dialogs.clear();
        for (int a : answers)
            env->dialogs.answerMsgBox(a);
        (toMenu ? f.cmdMenu : f.cmdBack)->click();

        QCOMPARE(LessonCreator::isLoaded(), !left);
        if (left)
            QVERIFY(toMenu ? MainMenu::isLoaded() : MaintenanceHub::isLoaded());
        else
            QVERIFY(f.boolDirty);
        if (stored == "none")
            QVERIFY(!QFile::exists(lessonFile("sun")));
        else
            QCOMPARE(texts(readBack("sun")), QStringList{"Speech:" + stored});
        const QStringList prompts = env->dialogs.prompts();
        if (lastPrompt.isEmpty())
            QVERIFY(prompts.isEmpty());
        else if (lastPrompt == "broken")
            QVERIFY2(prompts.last().contains("gone.png"), qPrintable(prompts.last()));
        else
            QCOMPARE(prompts.last(), lastPrompt);
        // Leaving on Yes says nothing more than the question: no saved message.
        QVERIFY(!prompts.contains(LessonCreator::savedMessage()));
    }

    // Each visit starts clean: a lesson left with No is not asked about again.
    void reopeningStartsClean()
    {
        LessonCreator &f = creation();
        f.txtName->setText("s");
        env->dialogs.answerMsgBox(vbNo);
        f.cmdBack->click();
        Form::reapUnloaded();
        env->dialogs.clear();
        LessonCreator &again = creation();
        QVERIFY(again.txtName->text().isEmpty());
        QCOMPARE(again.lvw->rowCount(), 0);
        again.cmdBack->click();
        QVERIFY(env->dialogs.prompts().isEmpty());
        QVERIFY(!LessonCreator::isLoaded());
    }

    // After a save, deleting a row or choosing a quiz is not asked about; typing is.
    void dirtyFlag()
    {
        LessonCreator &f = creation();
        QVERIFY(!f.boolDirty);
        f.lblQuiz->setText("Planets");
        QVERIFY(!f.boolDirty);
        f.txtWeb->setText("http://example.org");
        QVERIFY(!f.boolDirty);
        f.txtName->setText("x");
        QVERIFY(f.boolDirty);
        f.boolDirty = false;
        f.txtSpeech->setPlainText("y");
        QVERIFY(f.boolDirty);
        f.boolDirty = false;
        f.addButtons.value("cmdHide")->click();
        QVERIFY(f.boolDirty);
    }

    // The guided tour arriving here starts Genie's demonstration; with no characters to play
    // it the screen stays running (Back only clicks) until Exit Demo ends the tour.
    void guidedArrivalEnds()
    {
        Common::boolLessonDemo = true;
        LessonCreator &f = creation();
        QVERIFY(f.boolDemoRunning);
        f.cmdBack->click();
        QVERIFY(LessonCreator::isLoaded());
        f.cmdDemo->click();
        QVERIFY(!Common::boolLessonDemo);
        QVERIFY(!f.boolDemoRunning);
        f.cmdBack->click();
        QVERIFY(!LessonCreator::isLoaded());
    }

    // The three demo frames follow the layout but keep their designed size.
    void demoFramesKeepTheirSize()
    {
        LessonCreator &f = creation();
        for (const QSize size : {QSize(1024, 768), QSize(1920, 1080), QSize(800, 600)}) {
            f.resize(size);
            QCOMPARE(f.fraFilebox->size(), QSize(561, 345));
            QCOMPARE(f.fraEditForm->size(), QSize(681, 241));
            QCOMPARE(f.fraCutPaste->size(), QSize(73, 41));
            QCOMPARE(f.fraCutPaste->pos(), f.scaler().pixelRect(f.fraCutPaste).topLeft());
        }
        f.resize(1920, 1080);
        QVERIFY(f.fraCutPaste->x() > 2640 / 15 + 10); // its place scales
    }

    // Both screens' columns fill the list and show every row kind label whole.
    void columns_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QSize>("size");
        QTest::newRow("creation 1024") << false << QSize(1024, 768);
        QTest::newRow("creation 1920") << false << QSize(1920, 1080);
        QTest::newRow("editing 1024") << true << QSize(1024, 768);
        QTest::newRow("editing 1920") << true << QSize(1920, 1080);
    }
    void columns()
    {
        QFETCH(bool, editing);
        QFETCH(QSize, size);
        storeLesson("sun", {{"Clear Picture/Doc", "", {}}});
        Form *form =
            editing ? static_cast<Form *>(&this->editing("sun")) : static_cast<Form *>(&creation());
        form->resize(size);
        form->activate();
        auto *lvw = form->findChild<LessonRowList *>("lvw");
        QVERIFY(lvw);
        const int first = lvw->columnWidth(0);
        QVERIFY(first >= QFontMetrics(lvw->font()).horizontalAdvance("Clear Picture/Doc"));
        QVERIFY(first >= LessonColumns::labelWidth(lvw));
        if (editing)
            QCOMPARE(first, qMax(lvw->width() / 10, LessonColumns::labelWidth(lvw)));
        QCOMPARE(first + lvw->columnWidth(1), lvw->viewport()->width());
    }

    // The hub's Add Lesson opens the creation screen; Back returns to the hub.
    void hubOpensCreation()
    {
        MaintenanceHub &hub = MaintenanceHub::instance();
        hub.Show();
        hub.cmdAddLesson->click();
        QVERIFY(LessonCreator::isLoaded());
        QVERIFY(!MaintenanceHub::isLoaded());
        LessonCreator::loaded()->cmdBack->click();
        QVERIFY(MaintenanceHub::isLoaded());
        QVERIFY(!LessonCreator::isLoaded());
    }

    // --- Editing screen ----------------------------------------------------------------

    // The list screen's OK for a lesson opens it in the editing screen, last row selected,
    // closing quiz shown; Back returns to the list of lessons.
    void listScreenOpensEditing()
    {
        storeLesson("sun", {{"Speech", "a", {}}, {"Pause", "", {}}, {"Speech", "c", {}}},
                    {true, "Math", "Sums"});
        ListSelectScreen &edit = ListSelectScreen::instance();
        edit.strAction = QStringLiteral("Lesson");
        edit.Show();
        const auto found = edit.File1->findItems("sun", Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        edit.File1->setCurrentItem(found.first());
        edit.cmdOK->click();
        QVERIFY(!ListSelectScreen::isLoaded());
        LessonEditor *f = LessonEditor::loaded();
        QVERIFY(f);
        QCOMPARE(f->strList, QString("sun"));
        QCOMPARE(f->lvw->rowCount(), 3);
        QCOMPARE(f->lvw->selectedRows(), QList<int>{3});
        QCOMPARE(f->lblQuiz->text(), QString("Sums"));
        QCOMPARE(f->lblQuiz->property("Tag").toString(), QString("Math"));
        QVERIFY(!f->boolDirty);
        QCOMPARE(f->MerlinActions.size(), 59);
        // A row added at once goes to the end.
        addSpeech(*f, "d");
        QCOMPARE(f->lvw->row(4).item, QString("d"));
        QVERIFY(f->boolDirty);

        env->dialogs.answerMsgBox(vbNo);
        f->cmdBack->click();
        QVERIFY(!LessonEditor::isLoaded());
        QVERIFY(ListSelectScreen::isLoaded());
        QCOMPARE(ListSelectScreen::loaded()->strAction.toString(), QString("Lesson"));
        QCOMPARE(texts(readBack("sun")).size(), 3); // No wrote nothing
    }

    // The editor's error box, word for word.
    void editorErrorText()
    {
        QCOMPARE(
            Dialogs::standardErrorText(53, "File not found", Dialogs::ErrorVariant::LessonEditor),
            QString("An error has occurred. Please email support@quorbel.org \r\n Please "
                    "quote the following information 53 File not found\r\nWe apologise "
                    "for this inconvenience. Would you like to close down the program "
                    "now ?"));
    }

    // A lesson that cannot be read is reported once; the screen shows an empty list and
    // nothing is written. Yes in the box ends the program.
    void unreadableLesson_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // "<none>": no file
        QTest::addColumn<int>("number");
        QTest::newRow("missing") << "gone" << QByteArray("<none>") << 53;
        QTest::newRow("empty") << "blank" << QByteArray() << 62;
        QTest::newRow("foreign") << "other" << QByteArray("hello world, not a lesson") << 13;
        QTest::newRow("name outside the folder") << "../Lists/x" << QByteArray("<none>") << 53;
    }
    void unreadableLesson()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, number);
        if (content != "<none>")
            write(lessonFile(name), content);
        LessonEditor &f = editing(name);
        QCOMPARE(env->dialogs.shown().size(), 1);
        const ScriptedDialogs::Shown box = env->dialogs.shown().first();
        QCOMPARE(box.title, QString("Error Occurred"));
        QCOMPARE(box.style & 7, int(vbYesNo));
        QVERIFY2(box.prompt.startsWith("An error has occurred. Please email support@quorbel.org "
                                       "\r\n Please quote the following information " +
                                       QString::number(number) + " "),
                 qPrintable(box.prompt));
        // A missing lesson is named by the path this system writes, "/" between its parts.
        if (name == "gone")
            QVERIFY2(box.prompt.contains("File not found (" + lessonFile(name) + ")"),
                     qPrintable(box.prompt));
        QVERIFY2(!box.prompt.contains('\\'), qPrintable(box.prompt));
        QCOMPARE(f.lvw->rowCount(), 0);
        QVERIFY(!env->programEnded());
        if (content == "<none>")
            QVERIFY(!QFile::exists(lessonFile(name)));
        else
            QCOMPARE(bytes(lessonFile(name)), content);
        // Nothing changed: Back leaves without a question.
        env->dialogs.clear();
        f.cmdBack->click();
        QVERIFY(env->dialogs.prompts().isEmpty());
        QVERIFY(!LessonEditor::isLoaded());
    }
    void yesInTheErrorBoxEnds()
    {
        env->dialogs.answerMsgBox(vbYes);
        editing("gone");
        QVERIFY(env->programEnded());
    }

    // A lesson damaged in the middle opens with the rows that could be read and one message.
    void damagedLesson()
    {
        const QString path = lessonFile("sun");
        const QByteArray plain = "<SP>one~<XX>junk~<PA>~";
        write(path, LessonCipherKey::encrypt(plain));
        LessonEditor &f = editing("sun");
        QCOMPARE(texts(f.lvw->rows()), (QStringList{"Speech:one", "Pause:"}));
        QCOMPARE(env->dialogs.prompts().size(), 1);
        QVERIFY(env->dialogs.prompts().first().endsWith(LessonEditor::keepsShownRows()));
        QVERIFY(env->dialogs.prompts().first().contains("sun"));
        QVERIFY(!f.boolDirty);
    }

    // Save writes the rows back; a picture whose name is already in the lesson folder keeps
    // the folder's copy (and the author is told, as the picked one differs), a new one is
    // copied.
    void editingSaveAndReadBack()
    {
        storeLesson("sun", {{"Speech", "a", {}}, {"Picture", "p.png", {}}});
        // Stored rows name the folder's copy by its bare name.
        QCOMPARE(texts(readBack("sun")), (QStringList{"Speech:a", "Picture:p.png"}));
        write(mediaFile("sun", "p.png"), "old");
        LessonEditor &f = editing("sun");
        addPicture(f, source("p.png", "new"));
        addPicture(f, source("q.png", "fresh"));
        f.lvw->selectRow(1);
        env->dialogs.answerMsgBox(vbYes); // "Are you sure ...?" if asked
        f.cmdDelete->click();
        env->dialogs.clear();
        f.cmdSave->click();
        QCOMPARE(env->dialogs.prompts().size(), 1);
        QVERIFY(env->dialogs.prompts().first().startsWith(LessonEditor::savedMessage() +
                                                          "\n\nThe lesson's folder already held "
                                                          "a file named \"p.png\""));
        QVERIFY(!f.boolDirty);
        QCOMPARE(texts(readBack("sun")),
                 (QStringList{"Picture:p.png", "Picture:p.png", "Picture:q.png"}));
        QCOMPARE(bytes(mediaFile("sun", "p.png")), QByteArray("old"));
        QCOMPARE(bytes(mediaFile("sun", "q.png")), QByteArray("fresh"));
    }

    // A row read from the lesson file whose item holds a path is saved as it was read and
    // copies nothing into the lesson folder; only a file picked in this visit is copied.
    void editingCopiesOnlyWhatWasPicked()
    {
        const QString outside = source("outside.txt", "not part of the lesson");
        QDir().mkpath(mediaFile("sun", ""));
        write(lessonFile("sun"), LessonCipherKey::encrypt(("<SP>a~<DO>" + outside + "~").toUtf8()));
        LessonEditor &f = editing("sun");
        addPicture(f, source("q.png", "fresh"));
        env->dialogs.clear();
        f.cmdSave->click();
        QCOMPARE(env->dialogs.prompts(), QStringList{LessonEditor::savedMessage()});
        QCOMPARE(texts(readBack("sun")),
                 (QStringList{"Speech:a", "Document:" + outside, "Picture:q.png"}));
        QCOMPARE(QDir(mediaFile("sun", "")).entryList(QDir::Files), QStringList{"q.png"});
    }

    // Back and Main Menu with "Save Changes?".
    void editingLeaving_data()
    {
        QTest::addColumn<QString>("change"); // none, add, emptied, broken
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("toMenu");
        QTest::addColumn<bool>("left");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("lastPrompt");
        const QStringList old{"Speech:a"};
        const QStringList added{"Speech:a", "Speech:b"};
        QTest::newRow("clean") << "none" << QList<int>{} << false << true << old << "";
        QTest::newRow("clean, menu") << "none" << QList<int>{} << true << true << old << "";
        QTest::newRow("yes") << "add" << QList<int>{vbYes} << false << true << added
                             << "Save Changes?";
        QTest::newRow("yes, menu")
            << "add" << QList<int>{vbYes} << true << true << added << "Save Changes?";
        QTest::newRow("yes, emptied")
            << "emptied" << QList<int>{vbYes} << false << false << old << kEmpty;
        QTest::newRow("yes, save fails")
            << "broken" << QList<int>{vbYes, vbNo} << false << false << old << "broken";
        QTest::newRow("no") << "add" << QList<int>{vbNo} << true << true << old << "Save Changes?";
        QTest::newRow("cancel") << "add" << QList<int>{vbCancel} << false << false << old
                                << "Save Changes?";
    }
    void editingLeaving()
    {
        QFETCH(QString, change);
        QFETCH(QList<int>, answers);
        QFETCH(bool, toMenu);
        QFETCH(bool, left);
        QFETCH(QStringList, stored);
        QFETCH(QString, lastPrompt);
        storeLesson("sun", {{"Speech", "a", {}}});
        const QByteArray before = bytes(lessonFile("sun"));
        LessonEditor &f = editing("sun");
        if (change == "add") {
            addSpeech(f, "b");
        } else if (change == "emptied") {
            f.lvw->selectRow(1);
            env->dialogs.answerMsgBox(vbYes);
            f.cmdDelete->click();
            QCOMPARE(f.lvw->rowCount(), 0);
        } else if (change == "broken") {
            const QString pic = source("gone.png", "x");
            addPicture(f, pic);
            QFile::remove(pic);
        }
        env->dialogs.clear();
        for (int a : answers)
            env->dialogs.answerMsgBox(a);
        (toMenu ? f.cmdMenu : f.cmdBack)->click();

        QCOMPARE(LessonEditor::isLoaded(), !left);
        if (left)
            QVERIFY(toMenu ? MainMenu::isLoaded() : ListSelectScreen::isLoaded());
        else
            QVERIFY(f.boolDirty);
        QCOMPARE(texts(readBack("sun")), stored);
        if (stored == QStringList{"Speech:a"})
            QCOMPARE(bytes(lessonFile("sun")), before);
        const QStringList prompts = env->dialogs.prompts();
        if (lastPrompt.isEmpty()) {
            QVERIFY(prompts.isEmpty());
        } else if (lastPrompt == "broken") {
            QCOMPARE(env->dialogs.shown().last().title, QString("Error Occurred"));
            QVERIFY2(prompts.last().contains("gone.png"), qPrintable(prompts.last()));
            QVERIFY(!env->programEnded());
        } else {
            QCOMPARE(prompts.last(), lastPrompt);
        }
        QVERIFY(!prompts.contains(LessonEditor::savedMessage()));
    }

    // Save with an empty list refuses and writes nothing.
    void editingSaveEmpty()
    {
        storeLesson("sun", {{"Speech", "a", {}}});
        const QByteArray before = bytes(lessonFile("sun"));
        LessonEditor &f = editing("sun");
        f.lvw->setRows({});
        env->dialogs.clear();
        f.cmdSave->click();
        QCOMPARE(env->dialogs.prompts(), QStringList{kEmpty});
        QCOMPARE(bytes(lessonFile("sun")), before);
    }

    // A lesson made on the creation screen opens on the editing screen as it was made, and
    // an edit saved there is what the creation screen's next overwrite question is about.
    void throughBothScreens()
    {
        LessonCreator &f = creation();
        f.txtName->setText("moon");
        addSpeech(f, "Hello");
        f.cboAction->setCurrentIndex(56);
        f.addButtons.value("cmdAddAction")->click();
        addPicture(f, source("m.jpg", "moon"));
        f.cmdSave->click();
        const QStringList made = texts(readBack("moon"));
        QCOMPARE(made.size(), 3);
        f.boolDirty = false;
        f.cmdBack->click();
        Form::reapUnloaded();

        LessonEditor &e = editing("moon");
        QCOMPARE(texts(e.lvw->rows()), made);
        e.lvw->selectRow(2);
        env->dialogs.answerMsgBox(vbYes);
        e.cmdDelete->click();
        env->dialogs.clear();
        e.cmdSave->click();
        QCOMPARE(env->dialogs.prompts(), QStringList{LessonEditor::savedMessage()});
        QCOMPARE(made, (QStringList{"Speech:Hello", "Action:Wave", "Picture:m.jpg"}));
        QCOMPARE(texts(readBack("moon")), (QStringList{made.at(0), made.at(2)}));
        QCOMPARE(bytes(mediaFile("moon", "m.jpg")), QByteArray("moon"));
    }
};

QTEST_MAIN(tst_lessonscreens)
#include "tst_lessonscreens.moc"
