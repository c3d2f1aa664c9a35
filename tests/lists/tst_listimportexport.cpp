// Import and export of lists and lessons over temporary folders: the browsing boxes, the
// validation, byte-for-byte copies under the typed name, the overwrite question, names that
// would lead elsewhere, copies onto themselves, lessons with their folders, failures that
// must leave both sides as they were, and the way out of the screens.

#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include "core/Common.h"
#include "core/LessonCipher.h"
#include "lists/DirBox.h"
#include "lists/DriveBox.h"
#include "lists/ExportScreen.h"
#include "lists/FileBox.h"
#include "lists/ImportScreen.h"
#include "lists/ListKinds.h"
#include "lists/MaintenanceHub.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"
#include "platform/files/PathResolver.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/GraphicalButton.h"
#include "quizzes/MathQuizFile.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using TestFiles::fileBytes;

namespace {

const QStringList kWords = {"Spell", "Quiz", "Math", "Lesson"};
const QStringList kFolders = {"Lists", "QList", "MathList", "Lessons"};

// A file of the kind (the import takes no other) in bytes no rewriting reader would leave
// alone: 8-bit letters, a lone LF, no last line end; a lesson enciphered as saved.
QByteArray odd(const QString &word)
{
    const QByteArray tail = "\r\nd\xE9g\xFF\nend";
    if (word == "Quiz")
        return "Capital?_Rome_Paris_Oslo_Bern_2_" + tail;
    if (word == "Math")
        return MathQuizFile::buildRecord({"2+2", "4", "two plus two"}).toLatin1() + tail;
    if (word == "Lesson")
        return LessonCipherKey::encrypt("<SP>Hot rocks \xE9\r\nand lava~<PA>~");
    return "cat_kat_The cat sat." + tail;
}
const QByteArray kOdd = odd("Spell");
const QByteArray kLesson = odd("Lesson");

const QString kBadName = QStringLiteral(
    "A file name cannot contain any of the following characters: / \\ : * ? \" <> | ");
const QString kSuccess[2] = {QStringLiteral("Export Successful"),
                             QStringLiteral("Import Successful")};

// Records the mouse pointer at each box, besides answering it from the script.
class PointerDialogs : public ScriptedDialogs
{
public:
    QList<bool> hourglass;
    int MsgBox(const QString &prompt, int style, const QString &title) override
    {
        const QCursor *c = QApplication::overrideCursor();
        hourglass.append(c && c->shape() == Qt::WaitCursor);
        return ScriptedDialogs::MsgBox(prompt, style, title);
    }
};

// Every file and folder under root, relative, with each file's bytes: a picture of a tree
// to compare before and after.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QString rel = QDir(root).relativeFilePath(p);
        out.insert(rel, QFileInfo(p).isDir() ? QByteArray("<dir>") : fileBytes(p));
    }
    return out;
}

// Writes the file, making the folders it needs.
void putBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    TestFiles::putBytes(path, bytes);
}

void clickRow(QListWidget *list, const QString &name)
{
    QList<QListWidgetItem *> found;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().trimmed() == name)
            found << list->item(i);
    QVERIFY2(found.size() == 1, qPrintable(name));
    list->scrollToItem(found.first());
    const QRect r = list->visualItemRect(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

void openRow(QListWidget *list, const QString &name)
{
    clickRow(list, name);
    const QRect r = list->visualItemRect(list->currentItem());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace

class TestListImportExport : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<QTemporaryDir> dir;
    PointerDialogs pointerDialogs;

    QString data(const QString &rel = {}) const { return dir->filePath("data/" + rel); }
    // The folder the location box starts on (the "home folder" of these tests).
    QString outside(const QString &rel = {}) const { return dir->filePath("stick/" + rel); }

    // The parts both screens have, so one test can drive either.
    struct Screen
    {
        bool import;
        FileBox *source;
        QLineEdit *name;
        QAbstractButton *go;
        DirBox *dirs;
        DriveBox *drives;
        QString sourceFolder;
        QString targetFolder;
    };

    Screen open(bool import, const QString &word)
    {
        const QString sub = kFolders[kWords.indexOf(word)];
        if (import) {
            ImportScreen &f = ImportScreen::instance();
            f.strList = word;
            f.Show();
            return {true,   f.FileList, f.txtName, f.cmdImport,
                    f.Dir1, f.Drive1,   outside(), data(sub)};
        }
        ExportScreen &f = ExportScreen::instance();
        f.strList = word;
        f.Show();
        return {false, f.FileList, f.txtName, f.cmdExport, f.Dir1, f.Drive1, data(sub), outside()};
    }

    // Selects the file (which proposes its name), types the name over it and clicks the
    // screen's Import or Export button.
    void copy(const Screen &s, const QString &file, const QString &typed)
    {
        if (!file.isEmpty())
            clickRow(s.source, file);
        s.name->setText(typed);
        QTest::mouseClick(s.go, Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnv>();
        pointerDialogs = PointerDialogs();
        Dialogs::install(&pointerDialogs);
        Common::reset();
        dir = std::make_unique<QTemporaryDir>();
        AppPaths::setProgramFolder(dir->path());
        QFile::copy(qEnvironmentVariable("QUORBEL_ASSETS") + QStringLiteral("/bBut.bmp"),
                    dir->filePath("bBut.bmp"));
        QDir(dir->path()).mkpath(QStringLiteral("help"));
        putBytes(dir->filePath("help/") + ImportScreen::helpTopic(),
                 "<html><body>Copy</body></html>");
        HelpFiles::setFolder(dir->filePath("help"));
        for (const QString &f : kFolders)
            QDir(dir->path()).mkpath("data/" + f);
        QDir(dir->path()).mkpath("stick");
        Common::strDataPath = data().chopped(1);
        Common::boolMenuReady = true;
        const QString home = outside().chopped(1);
        const QString gone = dir->filePath("no such stick");
        DriveBox::setLocationSource([home, gone] {
            return QList<DriveBox::Location>{{"Home", home}, {"Gone", gone}};
        });
    }

    void cleanup()
    {
        HtmlHelpCloseAll();
        ImportScreen::unloadInstance();
        ExportScreen::unloadInstance();
        DriveBox::setLocationSource({});
        ListKinds::resetScreens();
        Dialogs::install(nullptr);
        env.reset();
        QTest::qWait(1);
        Common::reset();
        HelpFiles::setFolder({});
        AppPaths::setProgramFolder({});
        dir.reset();
        QVERIFY(!QApplication::overrideCursor());
    }

    // The hub's Export and Import buttons open these screens with the kind.
    void hubOpensTheScreens()
    {
        ListKinds::exporter()(QStringLiteral("Quiz"));
        QVERIFY(ExportScreen::isLoaded());
        QCOMPARE(ExportScreen::instance().strList, QStringLiteral("Quiz"));
        QCOMPARE(ExportScreen::instance().Caption(), QStringLiteral("Lists"));
        QCOMPARE(ExportScreen::instance().lblHead->text(),
                 QStringLiteral("Select a List to Export"));
        ListKinds::importer()(QStringLiteral("Math"));
        QVERIFY(ImportScreen::isLoaded());
        QCOMPARE(ImportScreen::instance().strList, QStringLiteral("Math"));
        QCOMPARE(ImportScreen::instance().Caption(), QStringLiteral("Import List"));
        QVERIFY(ImportScreen::instance().cmdImport->hasFace());
    }

    // The folder box lists the open folder's sub-folders (no hidden ones) under the way up;
    // the file box lists files only, without regard to case; opening a folder follows.
    void browsing()
    {
        for (const char *f : {"zeta", "Alpha", ".hidden", "beta"})
            QDir().mkpath(outside(f));
        for (const char *f : {"b list", "A list", "c list", ".secret", "back\\slash"})
            putBytes(outside(f), "x");
        putBytes(outside("Alpha/inner"), "x");
        ImportScreen &f = ImportScreen::instance();
        f.strList = "Spell";
        f.Show();
        QCOMPARE(f.Dir1->path(), outside().chopped(1));
        QCOMPARE(f.FileList->names(), (QStringList{"A list", "b list", "c list"}));
        QCOMPARE(DirBox::subFolders(f.Dir1->path()), (QStringList{"Alpha", "beta", "zeta"}));
        // The folders above come first, then the sub-folders.
        QCOMPARE(f.Dir1->item(f.Dir1->count() - 3)->text().trimmed(), QStringLiteral("Alpha"));

        openRow(f.Dir1, "Alpha");
        QCOMPARE(f.Dir1->path(), outside("Alpha"));
        QCOMPARE(f.FileList->names(), QStringList{"inner"});
        openRow(f.Dir1, "stick"); // the way up
        QCOMPARE(f.Dir1->path(), outside().chopped(1));
        QCOMPARE(f.FileList->count(), 3);

        // A click on a file proposes its name, all selected, so that a name typed into the
        // box (straight away, clicked into with the mouse, or reached with Tab) replaces it.
        clickRow(f.FileList, "b list");
        QCOMPARE(f.txtName->text(), QStringLiteral("b list"));
        QCOMPARE(f.txtName->selectedText(), QStringLiteral("b list"));
        QTest::mouseClick(f.txtName, Qt::LeftButton, {}, QPoint(4, f.txtName->height() / 2));
        QTRY_COMPARE(f.txtName->selectedText(), QStringLiteral("b list"));
        QTest::keyClicks(f.txtName, "week 2");
        QCOMPARE(f.txtName->text(), QStringLiteral("week 2"));
        // A name the user typed is theirs: clicking back into the box keeps the cursor.
        f.FileList->setFocus();
        QTest::mouseClick(f.txtName, Qt::LeftButton, {}, QPoint(4, f.txtName->height() / 2));
        QTest::qWait(20);
        QVERIFY(f.txtName->selectedText().isEmpty());
        clickRow(f.FileList, "c list");
        QCOMPARE(f.txtName->selectedText(), QStringLiteral("c list"));
        // The arrow keys walk the file list; typing straight away goes into the name,
        // replacing the proposal.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.FileList));
        QTest::keyClick(f.FileList, Qt::Key_Up);
        QCOMPARE(f.txtName->text(), QStringLiteral("b list"));
        QTest::keyClicks(f.FileList, "week 3");
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtName));
        QTest::qWait(20);
        QTest::keyClicks(f.txtName, "!");
        QCOMPARE(f.txtName->text(), QStringLiteral("week 3!"));
    }

    // A location that cannot be read leaves everything where it was.
    void unreadableLocation()
    {
        ExportScreen &f = ExportScreen::instance();
        f.strList = "Spell";
        f.Show();
        putBytes(outside("here"), "x");
        f.Drive1->setCurrentIndex(1);
        QCOMPARE(pointerDialogs.prompts(), QStringList{"This drive is not accessable"});
        QCOMPARE(pointerDialogs.shown().first().title, QStringLiteral("Quorbel"));
        QCOMPARE(f.Dir1->path(), outside().chopped(1));
        QCOMPARE(f.Drive1->currentIndex(), 0);
    }

    void validation_data()
    {
        QTest::addColumn<bool>("import");
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString noName = "Please enter a name for the list to be saved as. ";
        const QString noImport = "Please select a list to import. ";
        const QString noExport = "Please select a list to export by clicking on the name of the "
                                 "list. ";
        QTest::newRow("import, no file") << true << false << "x" << noImport;
        QTest::newRow("import, no name") << true << true << "" << noName;
        QTest::newRow("import, neither") << true << false << "" << noImport + noName;
        QTest::newRow("export, no file") << false << false << "x" << noExport;
        QTest::newRow("export, no name") << false << true << "" << noName;
        QTest::newRow("export, neither") << false << false << "" << noExport + noName;
    }
    void validation()
    {
        QFETCH(bool, import);
        QFETCH(bool, pick);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        putBytes(outside("week1"), kOdd);
        putBytes(data("Lists/week1"), kOdd);
        const auto before = snapshot(dir->path());
        const Screen s = open(import, "Spell");
        copy(s, pick ? "week1" : QString(), typed);
        QCOMPARE(pointerDialogs.prompts(), QStringList{message});
        QCOMPARE(pointerDialogs.shown().first().style, int(vbOKOnly));
        QCOMPARE(snapshot(dir->path()), before);
    }

    void listCopiesTheExactBytes_data()
    {
        QTest::addColumn<bool>("import");
        QTest::addColumn<QString>("word");
        for (const bool import : {true, false})
            for (int k = 0; k < 3; ++k)
                QTest::addRow("%s %s", import ? "import" : "export", qPrintable(kWords[k]))
                    << import << kWords[k];
    }
    void listCopiesTheExactBytes()
    {
        QFETCH(bool, import);
        QFETCH(QString, word);
        const QString sub = kFolders[kWords.indexOf(word)];
        const QByteArray kOdd = odd(word);
        putBytes((import ? outside() : data(sub + '/')) + "Birds", kOdd);
        const Screen s = open(import, word);
        clickRow(s.source, "Birds");
        QCOMPARE(s.name->text(), QStringLiteral("Birds"));
        copy(s, {}, "Birds of a feather");
        QCOMPARE(pointerDialogs.prompts(), QStringList{kSuccess[import]});
        QCOMPARE(fileBytes(s.targetFolder + "/Birds of a feather"), kOdd);
        QCOMPARE(fileBytes(s.sourceFolder + "/Birds"), kOdd);
        // The screen stays; the export screen shows the new file in the target folder.
        QVERIFY(import ? ImportScreen::isLoaded() : ExportScreen::isLoaded());
        if (!import)
            QVERIFY(ExportScreen::instance().File1->names().contains("Birds of a feather"));
        // The list reaches the kind's own folder only.
        if (import)
            for (const QString &other : kFolders)
                if (other != sub)
                    QCOMPARE(QDir(data(other)).entryList(QDir::Files).size(), 0);
    }

    void overwriteQuestion_data()
    {
        QTest::addColumn<bool>("import");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("sourceGone");
        for (const bool import : {true, false}) {
            const char *side = import ? "import" : "export";
            QTest::addRow("%s, No", side) << import << int(vbNo) << false;
            QTest::addRow("%s, Yes", side) << import << int(vbYes) << false;
            QTest::addRow("%s, Yes, failing copy", side) << import << int(vbYes) << true;
        }
    }
    // The question names the existing file in any letter case; No copies nothing, Yes
    // replaces it, and a copy that fails after Yes keeps the old file.
    void overwriteQuestion()
    {
        QFETCH(bool, import);
        QFETCH(int, answer);
        QFETCH(bool, sourceGone);
        putBytes((import ? outside() : data("Lists/")) + "week1", kOdd);
        const Screen s = open(import, "Spell");
        putBytes(s.targetFolder + "/Old Words", "old_old\r\n");
        clickRow(s.source, "week1");
        if (sourceGone)
            QFile::remove(s.sourceFolder + "/week1");
        pointerDialogs.answerMsgBox(answer);
        pointerDialogs.answerMsgBox(vbNo); // the import's error box: go on
        copy(s, {}, "OLD words");

        const QString question =
            import
                ? QStringLiteral("The file OLD words already exists. Do you wish to overwrite it?")
                : "The file " + outside() +
                      "OLD words already exists. Do you wish to "
                      "overwrite it?";
        QCOMPARE(pointerDialogs.shown().first().prompt, question);
        QCOMPARE(pointerDialogs.shown().first().style, int(vbYesNo));
        QCOMPARE(pointerDialogs.shown().first().title, QStringLiteral("Quorbel"));
        // One list of that name, never two differing in case.
        QCOMPARE(QDir(s.targetFolder).entryList(QDir::Files), QStringList{"Old Words"});
        const bool replaced = answer == vbYes && !sourceGone;
        QCOMPARE(fileBytes(s.targetFolder + "/Old Words"),
                 replaced ? kOdd : QByteArray("old_old\r\n"));
        if (answer == vbNo)
            QCOMPARE(pointerDialogs.shown().size(), 1);
        else if (replaced)
            QCOMPARE(pointerDialogs.prompts().last(), kSuccess[import]);
        else {
            const auto &box = pointerDialogs.shown().last();
            QVERIFY(box.prompt.contains(" 53 : "));
            if (import) {
                QCOMPARE(box.title, QStringLiteral("Error Occurred"));
                QCOMPARE(box.style & 7, int(vbYesNo));
            } else {
                QCOMPARE(box.title, QStringLiteral("Quorbel"));
                QCOMPARE(box.style, int(vbOKOnly));
                QVERIFY(box.prompt.startsWith("An error has occurred. Please go to "));
                QVERIFY(box.prompt.endsWith("\r\nWe apologise for this inconvenience. "));
            }
            QVERIFY(!env->programEnded());
        }
    }

    // A folder stands where the copy would go, named as the list or lesson in other letters:
    // the screen says at once that this folder is in the way, naming it, in an OK box; it asks
    // nothing (a folder cannot be overwritten) and copies nothing.
    void folderInTheWay_data()
    {
        QTest::addColumn<bool>("import");
        QTest::addColumn<QString>("word");
        for (const bool import : {true, false})
            for (const QString &word : kWords)
                QTest::addRow("%s, %s", import ? "import" : "export", qPrintable(word))
                    << import << word;
    }
    void folderInTheWay()
    {
        QFETCH(bool, import);
        QFETCH(QString, word);
        const QString sub = kFolders[kWords.indexOf(word)];
        putBytes((import ? outside() : data(sub + "/")) + "week1", odd(word));
        const Screen s = open(import, word);
        const QString there = QDir::cleanPath(s.targetFolder + "/Old Words");
        QVERIFY(QDir().mkpath(there + "/inside"));
        const auto before = snapshot(dir->path());
        copy(s, "week1", "OLD words");
        QCOMPARE(pointerDialogs.prompts(),
                 QStringList{"\"" + there +
                             "\" is a folder, so no file can be saved in its place. Nothing was " +
                             (import ? "imported." : "exported.")});
        QCOMPARE(pointerDialogs.shown().first().style, int(vbOKOnly));
        QCOMPARE(snapshot(dir->path()), before);
        QVERIFY(!env->programEnded());
    }

    // A name holding a line or paragraph separator, or a mark that turns the text's direction,
    // is listed with each such character shown as its number: drawn as it is, the separator is
    // a blank and the mark moves the letters around it. The row is still that file: its name
    // is proposed as it is (and refused as a name, saying which character), and a plain name
    // typed over it copies it.
    void namesWithSeparatorsShowThem()
    {
        const QString name = QString::fromUtf16(u"week\u20281 \u2029b\u202Ex");
        const QString shown = QStringLiteral("week<U+2028>1 <U+2029>b<U+202E>x");
        putBytes(outside(name), kOdd);
        putBytes(outside("plain"), kOdd);
        const Screen s = open(true, "Spell");
        QCOMPARE(s.source->names(), (QStringList{"plain", name}));
        QCOMPARE(s.source->item(1)->text(), shown);

        clickRow(s.source, shown);
        QCOMPARE(s.source->selectedName(), name);
        QCOMPARE(s.name->text(), name);
        QTest::mouseClick(s.go, Qt::LeftButton);
        QCOMPARE(pointerDialogs.prompts(),
                 QStringList{"The name of the list holds a line separator (U+2028), which cannot "
                             "be saved. Please take it out."});
        // The selection outlives a new listing of the folder.
        s.source->refresh();
        QCOMPARE(s.source->selectedName(), name);

        copy(s, {}, "week 1");
        QCOMPARE(pointerDialogs.prompts().last(), kSuccess[1]);
        QCOMPARE(fileBytes(data("Lists/week 1")), kOdd);
    }

    void badNames_data()
    {
        QTest::addColumn<bool>("import");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("told");
        // A name holding one of the characters the box names gets the box.
        const QStringList bad = {"/", "\\",    "../x", "..\\x", "a/b",    ":",  "*",
                                 "?", "\"q\"", "<",    ">",     "pipe|d", "C:x"};
        const QString control = "The name of the list holds %1 (U+%2), which cannot be saved. "
                                "Please take it out.";
        const QString reorders = "a mark that changes the direction of the text";
        for (const bool import : {true, false}) {
            const char *road = import ? "import" : "export";
            for (const QString &b : bad)
                QTest::addRow("%s %s", road, qPrintable(b)) << import << b << kBadName;
            // Any other name is refused for what it holds.
            for (const QString &dots : {QString(".."), QString(".")})
                QTest::addRow("%s %s", road, qPrintable(dots))
                    << import << dots << PathResolver::dotsNameText(dots);
            QTest::addRow("%s, a control character", road)
                << import << "a\x01z" << control.arg("a control character", "0001");
            QTest::addRow("%s, a tab", road)
                << import << "tab\there" << control.arg("a control character", "0009");
            // A mark that would show the name reordered in the choosers, and a line separator,
            // at which they would break it.
            QTest::addRow("%s, U+202E", road)
                << import << QString::fromUtf8("sun\u202Emoon") << control.arg(reorders, "202E");
            QTest::addRow("%s, U+2067", road)
                << import << QString::fromUtf8("sun\u2067moon") << control.arg(reorders, "2067");
            QTest::addRow("%s, U+2028", road) << import << QString::fromUtf8("sun\u2028moon")
                                              << control.arg("a line separator", "2028");
            QTest::addRow("%s, U+2029", road) << import << QString::fromUtf8("sun\u2029moon")
                                              << control.arg("a paragraph separator", "2029");
            // Longer than a file name can be: said so, not as a failure of the file's access.
            QTest::addRow("%s, a name too long", road)
                << import << QString(256, u'n') << PathResolver::nameTooLongText();
        }
    }
    // A name that is not a bare file name gets a box that names what is wrong with it, and
    // copies nothing, in the target folder or anywhere else.
    void badNames()
    {
        QFETCH(bool, import);
        QFETCH(QString, typed);
        QFETCH(QString, told);
        putBytes(outside("week1"), kOdd);
        putBytes(data("Lists/week1"), kOdd);
        const auto before = snapshot(dir->path());
        const Screen s = open(import, "Spell");
        copy(s, "week1", typed);
        QCOMPARE(pointerDialogs.prompts(), QStringList{told});
        QCOMPARE(pointerDialogs.shown().first().title, QStringLiteral("Quorbel"));
        QCOMPARE(snapshot(dir->path()), before);
    }

    void lessonNameLeavesRoomForItsFolder_data()
    {
        QTest::addColumn<bool>("import");
        QTest::addColumn<int>("length");
        for (const bool import : {true, false}) {
            QTest::addRow("%s, 255 bytes", import ? "import" : "export") << import << 255;
            QTest::addRow("%s, 254 bytes", import ? "import" : "export") << import << 254;
        }
    }
    // A lesson's folder "L<name>" is one byte longer than its name: a name of 255 bytes is said
    // to be too long, and nothing is copied; one of 254 bytes arrives with its folder.
    void lessonNameLeavesRoomForItsFolder()
    {
        QFETCH(bool, import);
        QFETCH(int, length);
        const QString src = import ? outside() : data("Lessons/");
        putBytes(src + "Volcanoes", kLesson);
        putBytes(src + "LVolcanoes/lava.jpg", "lava");
        const auto before = snapshot(dir->path());
        const QString typed(length, u'n');
        const Screen s = open(import, "Lesson");
        copy(s, "Volcanoes", typed);
        if (length == 255) {
            QCOMPARE(pointerDialogs.prompts(), QStringList{PathResolver::nameTooLongText()});
            QCOMPARE(pointerDialogs.shown().first().title, QStringLiteral("Quorbel"));
            QCOMPARE(snapshot(dir->path()), before);
            QVERIFY(!env->programEnded());
        } else {
            QCOMPARE(pointerDialogs.prompts(), QStringList{kSuccess[import]});
            QCOMPARE(fileBytes(s.targetFolder + '/' + typed), kLesson);
            QCOMPARE(fileBytes(s.targetFolder + "/L" + typed + "/lava.jpg"), QByteArray("lava"));
        }
    }

    void copyOntoItself_data()
    {
        QTest::addColumn<bool>("import");
        QTest::newRow("import") << true;
        QTest::newRow("export") << false;
    }
    // Importing from the kind's own folder, or exporting into it, under the same name (in
    // any letter case) keeps the file and reports success.
    void copyOntoItself()
    {
        QFETCH(bool, import);
        putBytes(data("Lists/week1"), kOdd);
        const QString lists = data("Lists");
        DriveBox::setLocationSource([lists] { return QList<DriveBox::Location>{{"Data", lists}}; });
        const Screen s = open(import, "Spell");
        copy(s, "week1", "WEEK1");
        QCOMPARE(pointerDialogs.prompts(), QStringList{kSuccess[import]});
        QCOMPARE(QDir(lists).entryList(QDir::Files), QStringList{"week1"});
        QCOMPARE(fileBytes(data("Lists/week1")), kOdd);
    }

    void lessonArrivesWithItsFolder_data()
    {
        QTest::addColumn<bool>("import");
        QTest::newRow("import") << true;
        QTest::newRow("export") << false;
    }
    // The lesson file and everything in its folder, sub-folders and read-only files
    // included, arrive under the new name; a link to a folder is not followed.
    void lessonArrivesWithItsFolder()
    {
        QFETCH(bool, import);
        const QString src = import ? outside() : data("Lessons/");
        putBytes(src + "Volcanoes", kLesson);
        putBytes(src + "LVolcanoes/lava.jpg", QByteArray(70000, '\xAB'));
        putBytes(src + "LVolcanoes/clips/boom.mpg", "mpeg");
        putBytes(src + "LVolcanoes/notes.rtf", "{\\rtf1 hot}");
        QFile::setPermissions(src + "LVolcanoes/notes.rtf", QFile::ReadOwner);
        QDir().mkpath(dir->filePath("elsewhere"));
        putBytes(dir->filePath("elsewhere/big"), "not part of the lesson");
        QVERIFY(QFile::link(dir->filePath("elsewhere"), src + "LVolcanoes/link"));
        const Screen s = open(import, "Lesson");
        copy(s, "Volcanoes", "Hot Rocks");

        QCOMPARE(pointerDialogs.prompts(), QStringList{kSuccess[import]});
        // The import keeps the hourglass over its message; the export does not.
        QCOMPARE(pointerDialogs.hourglass, QList<bool>{import});
        const QString dst = s.targetFolder + '/';
        QCOMPARE(fileBytes(dst + "Hot Rocks"), kLesson);
        QCOMPARE(fileBytes(dst + "LHot Rocks/lava.jpg"), QByteArray(70000, '\xAB'));
        QCOMPARE(fileBytes(dst + "LHot Rocks/clips/boom.mpg"), QByteArray("mpeg"));
        QCOMPARE(fileBytes(dst + "LHot Rocks/notes.rtf"), QByteArray("{\\rtf1 hot}"));
        QVERIFY(!QFile::exists(dst + "LHot Rocks/link/big"));
        QVERIFY(QFile::exists(src + "LVolcanoes/lava.jpg"));
        if (!import)
            QVERIFY(ExportScreen::instance().File1->names().contains("Hot Rocks"));
    }

    void existingLessonIsRefused_data()
    {
        QTest::addColumn<bool>("import");
        QTest::addColumn<QString>("typed");
        QTest::newRow("import, same case") << true << "Volcanoes";
        QTest::newRow("import, other case") << true << "VOLCANOES";
        QTest::newRow("export, same case") << false << "Volcanoes";
        QTest::newRow("export, other case") << false << "volcanoes";
    }
    void existingLessonIsRefused()
    {
        QFETCH(bool, import);
        QFETCH(QString, typed);
        const QString src = import ? outside() : data("Lessons/");
        putBytes(src + "Volcanoes", kLesson);
        putBytes(src + "LVolcanoes/lava.jpg", "new");
        const QString dst = import ? data("Lessons/") : outside();
        putBytes(dst + "Volcanoes", "old lesson");
        putBytes(dst + "LVolcanoes/lava.jpg", "old");
        const auto before = snapshot(dir->path());
        pointerDialogs.answerMsgBox(vbYes); // whatever the user would answer
        const Screen s = open(import, "Lesson");
        copy(s, "Volcanoes", typed);
        const QString refusal =
            import
                ? "The lesson " + typed +
                      " already exists and cannot be overwritten. If you wish you can delete "
                      "the existing lesson and then import the lesson again."
                : "The lesson " + outside() + typed + " already exists and cannot be overwritten.";
        QCOMPARE(pointerDialogs.prompts(), QStringList{refusal});
        QCOMPARE(pointerDialogs.shown().first().style, int(vbOKOnly));
        QCOMPARE(snapshot(dir->path()), before);
    }

    void failingLessonLeavesNothing_data()
    {
        QTest::addColumn<bool>("import");
        QTest::newRow("import") << true;
        QTest::newRow("export") << false;
    }
    // A lesson whose folder is missing cannot be copied whole: the error is shown and the
    // target keeps nothing of it, so a second try is not refused.
    void failingLessonLeavesNothing()
    {
        QFETCH(bool, import);
        const QString src = import ? outside() : data("Lessons/");
        putBytes(src + "Volcanoes", kLesson);
        pointerDialogs.answerMsgBox(vbNo);
        const Screen s = open(import, "Lesson");
        const auto before = snapshot(s.targetFolder);
        copy(s, "Volcanoes", "Hot Rocks");
        QCOMPARE(pointerDialogs.shown().size(), 1);
        QVERIFY(pointerDialogs.shown().first().prompt.contains(" 76 : "));
        QCOMPARE(snapshot(s.targetFolder), before);
        QVERIFY(!env->programEnded());

        // With its folder back it goes through.
        putBytes(src + "LVolcanoes/lava.jpg", "lava");
        copy(s, {}, "Hot Rocks");
        QCOMPARE(pointerDialogs.prompts().last(), kSuccess[import]);
        QCOMPARE(fileBytes(s.targetFolder + "/LHot Rocks/lava.jpg"), QByteArray("lava"));
    }

    // A lesson folder left without its lesson file does not block the lesson; its files are
    // replaced and others in it stay.
    void orphanLessonFolderIsFilled()
    {
        putBytes(outside("Volcanoes"), kLesson);
        putBytes(outside("LVolcanoes/lava.jpg"), "new");
        putBytes(data("Lessons/LVolcanoes/lava.jpg"), "old");
        putBytes(data("Lessons/LVolcanoes/extra.jpg"), "extra");
        const Screen s = open(true, "Lesson");
        copy(s, "Volcanoes", "Volcanoes");
        QCOMPARE(pointerDialogs.prompts(), QStringList{kSuccess[1]});
        QCOMPARE(fileBytes(data("Lessons/LVolcanoes/lava.jpg")), QByteArray("new"));
        QCOMPARE(fileBytes(data("Lessons/LVolcanoes/extra.jpg")), QByteArray("extra"));
    }

    // A lesson exported into its own folder would copy the folder into itself: refused, and
    // the lesson file it had copied there goes again.
    void lessonIntoItsOwnFolder()
    {
        putBytes(data("Lessons/Volcanoes"), kLesson);
        putBytes(data("Lessons/LVolcanoes/lava.jpg"), "lava");
        const QString inside = data("Lessons/LVolcanoes");
        DriveBox::setLocationSource([inside] {
            return QList<DriveBox::Location>{{"Inside", inside}};
        });
        const auto before = snapshot(dir->path());
        const Screen s = open(false, "Lesson");
        copy(s, "Volcanoes", "Copy");
        QCOMPARE(pointerDialogs.shown().size(), 1);
        QVERIFY(pointerDialogs.shown().first().prompt.contains(" 75 : "));
        QCOMPARE(snapshot(dir->path()), before);
    }

    // Import takes only a file of its kind: a lesson offered as a spelling list is refused in
    // a box naming the file and the kind, and nothing is copied.
    void importRefusesAnotherKind()
    {
        putBytes(outside("Volcanoes"), kLesson);
        const Screen s = open(true, "Spell");
        copy(s, "Volcanoes", "Volcanoes");
        QCOMPARE(pointerDialogs.prompts().size(), 1);
        const QString prompt = pointerDialogs.prompts().first();
        QVERIFY2(prompt.contains("\"Volcanoes\" cannot be imported") &&
                     prompt.contains("a spelling list"),
                 qPrintable(prompt));
        QCOMPARE(QDir(data("Lists")).entryList(QDir::Files), QStringList{});
        QVERIFY(!env->programEnded());
    }

    // Importing into a data folder that lacks the kind's sub-folder shows the error box and
    // changes nothing; Yes in it ends the program.
    void missingDataSubFolder()
    {
        QDir(data("QList")).removeRecursively();
        putBytes(outside("Quiz1"), odd("Quiz"));
        const auto before = snapshot(dir->path());
        pointerDialogs.answerMsgBox(vbYes);
        const Screen s = open(true, "Quiz");
        copy(s, "Quiz1", "Quiz1");
        QCOMPARE(pointerDialogs.shown().size(), 1);
        QCOMPARE(pointerDialogs.shown().first().title, QStringLiteral("Error Occurred"));
        QVERIFY(pointerDialogs.shown().first().prompt.contains(" 76 : "));
        QCOMPARE(snapshot(dir->path()), before);
        QVERIFY(env->programEnded());
    }

    // Back returns to the hub, Main Menu to the menu, Help opens the page and stays; a
    // screen opened again starts with an empty name.
    void waysOut_data()
    {
        QTest::addColumn<bool>("import");
        QTest::newRow("import") << true;
        QTest::newRow("export") << false;
    }
    void waysOut()
    {
        QFETCH(bool, import);
        auto buttons = [import](const char *name) {
            QWidget *f = import ? static_cast<QWidget *>(&ImportScreen::instance())
                                : static_cast<QWidget *>(&ExportScreen::instance());
            return f->findChild<QAbstractButton *>(name);
        };
        putBytes(outside("week1"), "x");
        putBytes(data("Lists/week1"), "x");
        Screen s = open(import, "Spell");
        clickRow(s.source, "week1");
        QTest::mouseClick(buttons("cmdHelp"), Qt::LeftButton);
        QVERIFY(HelpWindow::current());
        QCOMPARE(HelpWindow::current()->currentTopic(),
                 QStringLiteral("Exporting and Importing Lists.htm"));
        QVERIFY(import ? ImportScreen::isLoaded() : ExportScreen::isLoaded());
        QTest::mouseClick(buttons("cmdback"), Qt::LeftButton);
        QVERIFY(MaintenanceHub::isLoaded());
        QVERIFY(!ImportScreen::isLoaded() && !ExportScreen::isLoaded());
        QVERIFY(!HelpWindow::current());
        MaintenanceHub::unloadInstance();

        s = open(import, "Spell");
        QVERIFY(s.name->text().isEmpty());
        QTest::mouseClick(buttons("cmdExit"), Qt::LeftButton);
        QVERIFY(MainMenu::isLoaded());
        QVERIFY(!ImportScreen::isLoaded() && !ExportScreen::isLoaded());
        QCOMPARE(pointerDialogs.shown().size(), 0);
    }
};

QTEST_MAIN(TestListImportExport)
#include "tst_listimportexport.moc"
