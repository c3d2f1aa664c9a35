// Choosing a list to edit and deleting lists, over a temporary data folder: what each kind
// lists, what Next hands its editor, the messages, deletion of lists and of lessons with
// their folders, the error boxes, awkward names and the layout.

#include "support/TestEnv.h"

#include "core/Common.h"
#include "lists/DeleteListScreen.h"
#include "lists/ListKinds.h"
#include "lists/ListSelectScreen.h"
#include "lists/MaintenanceHub.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/GraphicalButton.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Drives the edit-choice and delete-choice list screens with clicks over a throwaway program
// folder and checks files, boxes and geometry. init builds the folder tree, points the data path,
// help folder and program folder at it, and makes every kind's editor append "Word:name" to
// edited. Screens are fetched through showEdit and showDelete, which set the kind before Show.
// Answers to message boxes are queued on env before the click that raises them, and boxTitles and
// prompts read back what was shown. cleanup tears down help windows, screens and env before the
// folder goes.
const QStringList kWords = {"Spell", "Quiz", "Math", "Lesson"};
// Index-paired with kWords: kind k lists data/kFolders[k], so "Math" reads data/MathList.
const QStringList kFolders = {"Lists", "QList", "MathList", "Lessons"};

const QString kErrorTitle = QStringLiteral("Error Occurred");

// A failing QVERIFY2 here marks the test failed but only returns from touch, so the caller carries
// on. The default content is a short non-empty line.
void touch(const QString &path, const QByteArray &bytes = "a_b_c\r\n")
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

// Item texts in display order, so comparisons check both content and sorting.
QStringList names(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Clicks the centre of the item's visual rect, as a user would, rather than setting the current
// item directly. With twice, a double click follows the single click on the same spot. The name
// must match exactly one item.
void select(QListWidget *list, const QString &name, bool twice = false)
{
    const auto found = list->findItems(name, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(name));
    const QRect r = list->visualItemRect(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace

class TestListSelection : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // Recreated in each init so every test starts from an empty data tree.
    std::unique_ptr<QTemporaryDir> dir;
    QStringList edited; // "Spell:Birds" ... as the stand-in editors got them

    // Paths under the data folder that Common::strDataPath points at.
    QString data(const QString &name) const { return dir->filePath("data/" + name); }

    // strAction must be set before Show, since the kind decides which folder is listed and which
    // editor Next calls.
    ListSelectScreen &showEdit(const QString &word)
    {
        ListSelectScreen &f = ListSelectScreen::instance();
        f.strAction = word;
        f.Show();
        return f;
    }

    // strList picks the kind to delete from and is set before Show for the same reason.
    DeleteListScreen &showDelete(const QString &word)
    {
        DeleteListScreen &f = DeleteListScreen::instance();
        f.strList = word;
        f.Show();
        return f;
    }

    // One title per box, in the order the boxes were shown.
    QStringList boxTitles() const
    {
        QStringList out;
        for (const auto &b : env->dialogs.shown())
            out << b.title;
        return out;
    }

private Q_SLOTS:
    void init()
    {
        // env comes first so every box raised later in setup is recorded.
        env = std::make_unique<TestEnv>();
        Common::reset();
        dir = std::make_unique<QTemporaryDir>();
        // The program folder is the temporary one, so files such as the button face copied below
        // and the "Set" file in awkwardNames live beside data.
        AppPaths::setProgramFolder(dir->path());
        QFile::copy(qEnvironmentVariable("QUORBEL_ASSETS") + QStringLiteral("/bBut.bmp"),
                    dir->filePath("bBut.bmp"));
        QDir(dir->path()).mkpath(QStringLiteral("help"));
        // The help file is named after the hub's topic, so the help buttons have a page to open.
        touch(dir->filePath("help/") + MaintenanceHub::helpTopic(),
              "<html><body>Lists</body></html>");
        HelpFiles::setFolder(dir->filePath("help"));
        for (const QString &f : kFolders)
            QDir(dir->path()).mkpath("data/" + f);
        Common::strDataPath = dir->filePath("data");
        Common::boolMenuReady = true;
        // Both edited and the editors are rebuilt here, so a row of a data-driven test never sees
        // another row's hand-offs.
        edited.clear();
        for (const QString &w : kWords)
            ListKinds::setEditor(w, [this, w](const QString &name) { edited << w + ':' + name; });
    }

    void cleanup()
    {
        // Help windows are closed and screens dropped before env goes, and the temporary folder is
        // removed last, after everything that might hold paths into it.
        HtmlHelpCloseAll();
        ListKinds::resetScreens();
        env.reset();
        // Lets pending events run before the shared state is reset.
        QTest::qWait(1);
        Common::reset();
        HelpFiles::setFolder({});
        AppPaths::setProgramFolder({});
        dir.reset();
    }

    void nextHandsTheNameToTheKindsEditor_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("doubleClick");
        // Eight rows: each of the four kinds, once finished by Next and once by a double click.
        for (int k = 0; k < 4; ++k) {
            QTest::addRow("%s, Next", qPrintable(kWords[k])) << k << false;
            QTest::addRow("%s, double click", qPrintable(kWords[k])) << k << true;
        }
    }
    void nextHandsTheNameToTheKindsEditor()
    {
        QFETCH(int, kind);
        QFETCH(bool, doubleClick);
        // Every kind has files of its own; only its own sub-folder is listed, sorted.
        for (int k = 0; k < 4; ++k)
            for (const QString &n : QStringList{"zebra", "Apple", kWords[k] + " only"})
                touch(data(kFolders[k] + '/' + n));
        // A sub-folder in Lessons is not offered as a lesson; the expected names below have no
        // LApple.
        QDir().mkpath(data("Lessons/LApple"));
        ListSelectScreen &f = showEdit(kWords[kind]);
        QCOMPARE(f.windowTitle(), QStringLiteral("Select a List"));
        // Sorted without regard to case: "Apple" comes before "Spell only" and "zebra", though a
        // plain ordinal sort would put "Apple" and "Spell only" before... and "zebra" after, the
        // capitals keeping other kinds' files out is checked by the single "only" entry.
        QCOMPARE(names(f.File1), (QStringList{"Apple", kWords[kind] + " only", "zebra"}));
        QVERIFY(f.lblmsg->text().isEmpty());

        // Selecting zebra first makes Apple a change of selection, so the message and hand-off
        // must follow the latest click.
        select(f.File1, "zebra");
        select(f.File1, "Apple", doubleClick);
        if (!doubleClick) {
            QCOMPARE(f.lblmsg->text(),
                     QStringLiteral("You have selected Apple. Click Next to continue."));
            QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        }
        // Exactly one hand-off, with the kind's own word, so the double click does not also
        // trigger Next a second time.
        QCOMPARE(edited, QStringList{kWords[kind] + ":Apple"});
        // The chooser unloads itself after passing the name on, and no box is raised.
        QVERIFY(!ListSelectScreen::isLoaded());
        QCOMPARE(env->dialogs.shown().size(), 0);
    }

    void nextWithNothingSelected_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("message");
        QTest::newRow("Spell") << "Spell"
                               << "Select a spelling list by clicking on the name of the list.";
        QTest::newRow("Quiz") << "Quiz"
                              << "Select a quiz by clicking on the name of the list.";
        QTest::newRow("Math") << "Math"
                              << "Select a math list by clicking on the name of the list.";
        QTest::newRow("Lesson") << "Lesson"
                                << "Select a lesson by clicking on the name of the lesson.";
    }
    void nextWithNothingSelected()
    {
        QFETCH(QString, word);
        QFETCH(QString, message);
        // A list exists, so the box comes from having nothing selected, not from an empty folder.
        touch(data(kFolders[kWords.indexOf(word)] + "/Birds"));
        ListSelectScreen &f = showEdit(word);
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        QCOMPARE(env->dialogs.prompts(), QStringList{message});
        // An ordinary notice under the program's own title, not the error title.
        QCOMPARE(boxTitles(), QStringList{"Quorbel"});
        QCOMPARE(edited, QStringList());
        // The screen stays up so the user can still choose.
        QVERIFY(ListSelectScreen::isLoaded());
    }

    // A kind with no editor (every kind has one now, so the test takes the quiz editor
    // away): Next goes nowhere and shows nothing.
    void nextWithoutAnEditorStays()
    {
        // Screens are reset before the editor is cleared so that the cleared editor is the one the
        // chooser finds.
        ListKinds::resetScreens();
        ListKinds::setEditor("Quiz", {});
        touch(data("QList/Birds"));
        ListSelectScreen &f = showEdit("Quiz");
        // The double click and Next both fall on a kind with no editor; neither may unload the
        // screen.
        select(f.File1, "Birds", true);
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        QVERIFY(ListSelectScreen::isLoaded());
        QCOMPARE(env->dialogs.shown().size(), 0);
    }

    // Names are listed, shown and handed on exactly as they are on disk; a name that the
    // game's paths would split is not offered at all.
    void awkwardNames()
    {
        const QStringList odd = {"my list",      "it's \"ours\"", "<b>bold & <i>",
                                 "Ä Ωμέγα 日本", "a&b",           "  two blanks"};
        for (const QString &n : odd)
            touch(data("Lists/" + n));
        // A name carrying a backslash and "..", with a real "Set" file one level up at the program
        // folder, checks that such a name is neither listed nor followed out of Lists.
        touch(data("Lists/..\\Set"));
        touch(dir->filePath("Set"), "Intro\r\n\r\nlocal\r\n");
        ListSelectScreen &f = showEdit("Spell");
        QStringList expected = odd;
        // Same order the screen uses: case-insensitive first, ties broken case-sensitively, so
        // "a&b" precedes "Ä Ωμέγα 日本" only by their compared text and "  two blanks" sorts on its
        // leading spaces.
        std::sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
            const int c = a.compare(b, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a < b;
        });
        QCOMPARE(names(f.File1), expected);
        // Plain text keeps "<b>bold & <i>" from being rendered as markup in the message.
        QCOMPARE(f.lblmsg->textFormat(), Qt::PlainText);
        for (const QString &n : odd) {
            select(f.File1, n);
            QCOMPARE(f.lblmsg->text(), "You have selected " + n + ". Click Next to continue.");
        }
        select(f.File1, "<b>bold & <i>", true);
        QCOMPARE(edited, QStringList{"Spell:<b>bold & <i>"});

        DeleteListScreen &d = showDelete("Spell");
        for (const QString &n : odd) {
            // Each deletion gets its own yes, queued before the click that raises its
            // confirmation.
            env->dialogs.answerMsgBox(vbYes);
            select(d.File1, n);
            QTest::mouseClick(d.cmdDel, Qt::LeftButton);
            QVERIFY2(!QFile::exists(data("Lists/" + n)), qPrintable(n));
            // The confirmation quotes the name exactly as on disk.
            QCOMPARE(env->dialogs.shown().last().prompt,
                     "Are you sure you want to delete " + n + "?");
        }
        // Every odd name is gone, and the backslash name was never listed.
        QCOMPARE(names(d.File1), QStringList());
        QVERIFY(QFile::exists(dir->filePath("Set")));
        // Neither the unlisted file nor the file its name points toward was touched.
        QVERIFY(QFile::exists(data("Lists/..\\Set")));
    }

    void missingSubFolder_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("edit") << false;
        QTest::newRow("delete") << true;
    }
    void missingSubFolder()
    {
        QFETCH(bool, deleting);
        // Only the math folder is removed; the other kinds' folders stay.
        QDir(data("MathList")).removeRecursively();
        // No in the error box keeps the program running.
        env->dialogs.answerMsgBox(vbNo);
        QListWidget *list = deleting ? showDelete("Math").File1 : showEdit("Math").File1;
        QCOMPARE(boxTitles(), QStringList{kErrorTitle});
        // The error prompt must carry "76".
        QVERIFY(env->dialogs.shown().first().prompt.contains(QStringLiteral("76")));
        // The list is left empty rather than half-filled.
        QCOMPARE(list->count(), 0);
        QVERIFY(!env->programEnded());
    }

    void yesInTheErrorBoxEndsTheProgram()
    {
        QDir(data("Lists")).removeRecursively();
        // Yes in the same error box ends the program.
        env->dialogs.answerMsgBox(vbYes);
        showEdit("Spell");
        QVERIFY(env->programEnded());
    }

    // Each activation shows the folder as it is now.
    void everyActivationListsAfresh()
    {
        touch(data("Lists/one"));
        ListSelectScreen &f = showEdit("Spell");
        QCOMPARE(names(f.File1), QStringList{"one"});
        touch(data("Lists/two"));
        // Activating again re-reads the folder, so a file added after the first showing appears in
        // sorted place.
        f.activate();
        QCOMPARE(names(f.File1), (QStringList{"one", "two"}));
    }

    void backMenuAndHelp_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("goesTo");
        QTest::newRow("edit: back") << false << "cmdBack"
                                    << "hub";
        QTest::newRow("edit: main menu") << false << "cmdMenu"
                                         << "menu";
        QTest::newRow("edit: help") << false << "cmdHelp"
                                    << "";
        // The delete screen names its buttons cmdback and cmdExit, unlike the edit screen's
        // cmdBack and cmdMenu.
        QTest::newRow("delete: back") << true << "cmdback"
                                      << "hub";
        QTest::newRow("delete: main menu") << true << "cmdExit"
                                           << "menu";
        QTest::newRow("delete: help") << true << "cmdHelp"
                                      << "";
    }
    void backMenuAndHelp()
    {
        QFETCH(bool, deleting);
        QFETCH(QString, button);
        QFETCH(QString, goesTo);
        Form *f = deleting ? static_cast<Form *>(&showDelete("Lesson"))
                           : static_cast<Form *>(&showEdit("Lesson"));
        // Cleared so any click sound set by the button would show up.
        Common::strClickSound.clear();
        QTest::mouseClick(f->findChild<GraphicalButton *>(button), Qt::LeftButton);
        QVERIFY(Common::strClickSound.isEmpty()); // these screens play no click
        QCOMPARE(MaintenanceHub::isLoaded(), goesTo == "hub");
        QCOMPARE(MainMenu::isLoaded(), goesTo == "menu");
        // Help is the only button that leaves the screen loaded.
        const bool stays = goesTo.isEmpty();
        QCOMPARE(deleting ? DeleteListScreen::isLoaded() : ListSelectScreen::isLoaded(), stays);
        if (stays) {
            QVERIFY(HelpWindow::current());
            // Both screens open help at the hub's topic.
            QCOMPARE(HelpWindow::current()->currentTopic(), MaintenanceHub::helpTopic());
            // Unloading the screen also closes its help window.
            f->Unload();
            QVERIFY(!HelpWindow::current());
        }
        QCOMPARE(env->dialogs.shown().size(), 0);
    }

    void deleteAsksOnceAndStays_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("answer");
        // Eight rows: every kind answered yes and answered no.
        for (int k = 0; k < 4; ++k) {
            QTest::addRow("%s, yes", qPrintable(kWords[k])) << k << int(vbYes);
            QTest::addRow("%s, no", qPrintable(kWords[k])) << k << int(vbNo);
        }
    }
    void deleteAsksOnceAndStays()
    {
        QFETCH(int, kind);
        QFETCH(int, answer);
        const QString folder = kFolders[kind];
        touch(data(folder + "/Birds"));
        touch(data(folder + "/Trees"));
        // Every kind's folder holds an "LBirds" beside it; only a lesson's goes with it.
        for (const QString &f : kFolders) {
            QDir().mkpath(data(f + "/LBirds/clips"));
            touch(data(f + "/LBirds/clips/song.wav"));
        }
        DeleteListScreen &d = showDelete(kWords[kind]);
        QCOMPARE(d.windowTitle(), QStringLiteral("Delete a List"));
        env->dialogs.answerMsgBox(answer);
        select(d.File1, "Birds");
        QTest::mouseClick(d.cmdDel, Qt::LeftButton);

        QCOMPARE(env->dialogs.prompts(), QStringList{"Are you sure you want to delete Birds?"});
        QCOMPARE(boxTitles(), QStringList{"Confirm Delete"});
        // The low three bits of the style hold the button set, which must be Yes and No.
        QCOMPARE(env->dialogs.shown().first().style & 7, int(vbYesNo));
        const bool yes = answer == vbYes;
        QCOMPARE(QFile::exists(data(folder + "/Birds")), !yes);
        for (const QString &f : kFolders)
            QCOMPARE(QDir(data(f + "/LBirds")).exists(), !(yes && f == "Lessons" && f == folder));
        // The list is re-read after deleting, and left as it was after no.
        QCOMPARE(names(d.File1), yes ? QStringList{"Trees"} : (QStringList{"Birds", "Trees"}));
        QVERIFY(DeleteListScreen::isLoaded());
        // One box only: the confirmation, with nothing after it.
        QCOMPARE(env->dialogs.shown().size(), 1);
    }

    void deleteWithNothingSelected()
    {
        touch(data("Lists/Birds"));
        DeleteListScreen &d = showDelete("Spell");
        QTest::mouseClick(d.cmdDel, Qt::LeftButton);
        QCOMPARE(
            env->dialogs.prompts(),
            QStringList{"Please select a list to delete by clicking on the name of the list."});
        // A notice, not a confirmation, and the file stays.
        QCOMPARE(boxTitles(), QStringList{"Quorbel"});
        QVERIFY(QFile::exists(data("Lists/Birds")));
    }

    // Read-only lists and lessons go, and so do read-only files and folders inside a lesson's
    // folder.
    void readOnlyFilesAreDeleted()
    {
        touch(data("Lists/Birds"));
        touch(data("Lessons/Birds"));
        QDir().mkpath(data("Lessons/LBirds/pictures"));
        touch(data("Lessons/LBirds/owl.bmp"));
        touch(data("Lessons/LBirds/pictures/tit.bmp"));
        // Owner and group may read but not write.
        const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup;
        for (const char *f : {"Lists/Birds", "Lessons/Birds", "Lessons/LBirds/owl.bmp",
                              "Lessons/LBirds/pictures/tit.bmp"})
            QVERIFY(QFile::setPermissions(data(QLatin1String(f)), readOnly));
        // The sub-folder keeps execute so it can be entered, but without write its contents cannot
        // be removed in the ordinary way.
        QVERIFY(QFile::setPermissions(data("Lessons/LBirds/pictures"),
                                      readOnly | QFileDevice::ExeOwner));
        // A list and a lesson are deleted in turn, unloading the screen between kinds so the next
        // showDelete shows it afresh.
        for (const char *word : {"Spell", "Lesson"}) {
            DeleteListScreen &d = showDelete(QLatin1String(word));
            env->dialogs.answerMsgBox(vbYes);
            select(d.File1, "Birds");
            QTest::mouseClick(d.cmdDel, Qt::LeftButton);
            QCOMPARE(d.File1->count(), 0);
            d.Unload();
        }
        QVERIFY(!QFile::exists(data("Lists/Birds")));
        QVERIFY(!QFile::exists(data("Lessons/Birds")));
        QVERIFY(!QDir(data("Lessons/LBirds")).exists());
        // A confirmation for each deletion and no error box despite the read-only entries.
        QCOMPARE(boxTitles(), (QStringList{"Confirm Delete", "Confirm Delete"}));
    }

    // A list deleted by someone else after it was listed: the error box, then the list is
    // shown as it is now. A lesson whose file has gone loses its folder too.
    void goneBeforeDelete_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("list") << "Quiz";
        QTest::newRow("lesson") << "Lesson";
    }
    void goneBeforeDelete()
    {
        QFETCH(QString, word);
        const QString folder = kFolders[kWords.indexOf(word)];
        // Trees stays so the refreshed list has something to show.
        touch(data(folder + "/Birds"));
        touch(data(folder + "/Trees"));
        QDir().mkpath(data(folder + "/LBirds"));
        DeleteListScreen &d = showDelete(word);
        select(d.File1, "Birds");
        // The file vanishes after the list was built and Birds selected.
        QVERIFY(QFile::remove(data(folder + "/Birds")));
        env->dialogs.answerMsgBox(vbYes);
        // Yes confirms the deletion, then No answers the error box that follows.
        env->dialogs.answerMsgBox(vbNo);
        QTest::mouseClick(d.cmdDel, Qt::LeftButton);
        QCOMPARE(boxTitles(), (QStringList{"Confirm Delete", kErrorTitle}));
        // The error prompt must carry "53".
        QVERIFY(env->dialogs.shown().last().prompt.contains(QStringLiteral("53")));
        QCOMPARE(names(d.File1), QStringList{"Trees"});
        // A lesson's folder goes even when its file is already gone; for other kinds LBirds is
        // left alone.
        QCOMPARE(QDir(data(folder + "/LBirds")).exists(), word != "Lesson");
        QVERIFY(!env->programEnded());
    }

    // A lesson whose file could not be deleted keeps its pictures and clips.
    void failedLessonDeletionKeepsTheFolder()
    {
        touch(data("Lessons/Birds"));
        QDir().mkpath(data("Lessons/LBirds"));
        touch(data("Lessons/LBirds/owl.bmp"));
        DeleteListScreen &d = showDelete("Lesson");
        select(d.File1, "Birds");
        // Something that cannot be deleted as a file takes the lesson's place.
        QVERIFY(QFile::remove(data("Lessons/Birds")));
        // A non-empty folder under the lesson's name makes the file deletion fail.
        QVERIFY(QDir().mkpath(data("Lessons/Birds/inside")));
        env->dialogs.answerMsgBox(vbYes);
        env->dialogs.answerMsgBox(vbNo);
        QTest::mouseClick(d.cmdDel, Qt::LeftButton);
        QCOMPARE(boxTitles(), (QStringList{"Confirm Delete", kErrorTitle}));
        // The folder's contents stay because the lesson itself could not be deleted.
        QVERIFY(QFile::exists(data("Lessons/LBirds/owl.bmp")));
        QVERIFY(DeleteListScreen::isLoaded());
    }

    // A lesson whose folder is a symbolic link: the link goes with the lesson, never what it
    // points to, and no box follows.
    void linkedLessonFolderGoesAlone()
    {
        touch(data("Lessons/Birds"));
        QDir().mkpath(data("Elsewhere"));
        touch(data("Elsewhere/owl.bmp"));
        // LBirds is a symbolic link to Elsewhere.
        QVERIFY(QFile::link(data("Elsewhere"), data("Lessons/LBirds")));
        DeleteListScreen &d = showDelete("Lesson");
        select(d.File1, "Birds");
        env->dialogs.answerMsgBox(vbYes);
        QTest::mouseClick(d.cmdDel, Qt::LeftButton);
        QCOMPARE(boxTitles(), QStringList{"Confirm Delete"});
        QVERIFY(!QFile::exists(data("Lessons/Birds")));
        QVERIFY(!QFileInfo(data("Lessons/LBirds")).isSymLink());
        // The link itself is gone, not left dangling.
        QVERIFY(!QFileInfo::exists(data("Lessons/LBirds")));
        // Deleting through the link would have emptied Elsewhere; its file must remain.
        QVERIFY(QFile::exists(data("Elsewhere/owl.bmp")));
        QCOMPARE(d.File1->count(), 0);
    }

    // A lesson that never had a folder: the file goes and the box reports the folder.
    void lessonWithoutItsFolder()
    {
        touch(data("Lessons/Birds"));
        DeleteListScreen &d = showDelete("Lesson");
        select(d.File1, "Birds");
        env->dialogs.answerMsgBox(vbYes);
        // No is queued for the error box about the missing folder.
        env->dialogs.answerMsgBox(vbNo);
        QTest::mouseClick(d.cmdDel, Qt::LeftButton);
        QCOMPARE(boxTitles(), (QStringList{"Confirm Delete", kErrorTitle}));
        // The missing folder does not stop the file from being deleted.
        QVERIFY(!QFile::exists(data("Lessons/Birds")));
        QCOMPARE(d.File1->count(), 0);
    }

    void layout_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QSize>("screen");
        // Six rows: both screens at three screen sizes.
        for (bool del : {false, true})
            for (const QSize s : {QSize(800, 600), QSize(1024, 768), QSize(1920, 1080)})
                QTest::addRow("%s %dx%d", del ? "delete" : "edit", s.width(), s.height())
                    << del << s;
    }
    void layout()
    {
        QFETCH(bool, deleting);
        QFETCH(QSize, screen);
        Form *f = deleting ? static_cast<Form *>(&showDelete("Spell"))
                           : static_cast<Form *>(&showEdit("Spell"));
        f->resize(screen);
        // The design area is 840 by 580 pixels; at 800x600, sx is about 0.952 and sy about 1.034.
        const double sx = screen.width() / 840.0, sy = screen.height() / 580.0;
        const QList<QWidget *> controls =
            f->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        QList<QWidget *> placed;
        for (QWidget *w : controls) {
            // Designed rects are in twips, fifteen to a pixel; controls without one are not placed
            // and are skipped.
            const QRect twips = f->scaler().designedRect(w);
            if (twips.isNull())
                continue;
            placed << w;
            // On the edit screen, labels and picture buttons scale only in x; the delete screen
            // scales all of them.
            const bool keeps =
                !deleting && (qobject_cast<QLabel *>(w) || qobject_cast<GraphicalButton *>(w));
            // A control designed at x 1500 twips is 100 pixels, so at 800 wide it sits at
            // qRound(100 * 0.952) = 95.
            QCOMPARE(w->x(), qRound(twips.x() / 15.0 * sx));
            if (keeps) {
                QCOMPARE(w->y(), qRound(twips.y() / 15.0));
                QCOMPARE(w->size(),
                         QSize(qRound(twips.width() / 15.0), qRound(twips.height() / 15.0)));
            } else {
                QCOMPARE(w->y(), qRound(twips.y() / 15.0 * sy));
                QCOMPARE(w->width(), qRound(twips.width() / 15.0 * sx));
            }
            // No control may spill off the screen at any size.
            QVERIFY(QRect(QPoint(0, 0), screen).contains(w->geometry()));
            if (auto *b = qobject_cast<GraphicalButton *>(w))
                QVERIFY(b->hasFace());
        }
        // Eight placed controls on the edit screen and seven on the delete screen.
        QCOMPARE(placed.size(), deleting ? 7 : 8);
        // The list sits inside its frame; nothing else touches either or one another.
        auto *list = f->findChild<QListWidget *>(QStringLiteral("File1"));
        auto *frame = f->findChild<QFrame *>(QStringLiteral("Shape1"));
        QVERIFY(frame->geometry().contains(list->geometry()));
        // Every pair is checked except the list and its frame, which must overlap.
        for (QWidget *a : placed)
            for (QWidget *b : placed)
                if (a != b && !(QSet<QWidget *>{a, b} == QSet<QWidget *>{list, frame}))
                    QVERIFY2(!a->geometry().intersects(b->geometry()),
                             qPrintable(a->objectName() + " and " + b->objectName()));
    }

    // Thousands of names list at once and all of them are there.
    void manyNames()
    {
        // Names are zero-padded to four digits, so text order matches number order, "quiz 0000" to
        // "quiz 2999", and the files are empty.
        for (int i = 0; i < 3000; ++i)
            touch(data(QStringLiteral("QList/quiz %1").arg(i, 4, 10, QLatin1Char('0'))), "");
        ListSelectScreen &f = showEdit("Quiz");
        QCOMPARE(f.File1->count(), 3000);
        // The last item is the highest number, so none was dropped or reordered.
        QCOMPARE(f.File1->item(2999)->text(), QStringLiteral("quiz 2999"));
    }
};

QTEST_MAIN(TestListSelection)
#include "tst_listselection.moc"
