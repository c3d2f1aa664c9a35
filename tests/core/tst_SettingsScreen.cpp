// The settings screen, driven as a user drives it: what it shows from the settings in
// memory, the password rules of a save, the path test against real folders, the network
// save with its sub-folders, Back's "Save changes?", and the password asked before the
// screen opens.

#include "support/TestEnv.h"
#include "support/Unprivileged.h"

#include "core/Common.h"
#include "core/EditPassword.h"
#include "core/SettingsFile.h"
#include "core/SettingsScreen.h"
#include "menu/MainMenu.h"
#include "platform/files/AppPaths.h"
#include "platform/files/TextFile.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/Stage.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// The exact text of the mismatched-password box, trailing space included. It is compared as a
// whole prompt list, so any change in its wording fails the password and Back tests.
const QString kTwoPasswords =
    "The 2 passwords are different. Please check your passwords and try again. ";
// The prompt after a completed save. Tests check for it, or for its absence, to tell a save that
// happened from one that was refused.
const QString kSaveOK = "Save successful";

// A program folder with the Set file it is installed with, and the settings in memory as
// the menu leaves them after reading it.
struct Program
{
    // Owns the temporary program folder, so each test gets a fresh folder that is removed when the
    // Program goes out of scope.
    QTemporaryDir dir;
    QString path;

    // Mirrors how the menu reads Set. The first line "Intro" turns introductions on, the second
    // line is taken as the stored password, and a third line of "local" maps the data path to the
    // program folder; any other third line is the data path itself. For example, {"No Intro", "",
    // "/x"} leaves boolPlayIntro false, the password empty and strDataPath "/x".
    explicit Program(const QStringList &set = {"Intro", "", "local"})
    {
        path = dir.path();
        // The program folder is pointed at the temporary folder first, so
        // AppPaths::programFile("Set") and the screen's own saves resolve to the Set written on
        // the next line.
        AppPaths::setProgramFolder(path);
        TextFile::writeLines(path + "/Set", set);
        // QStringList::value returns an empty string past the end, so a short list reads as no
        // intro, no password and a non-local data path.
        Common::boolPlayIntro = set.value(0) == "Intro";
        Common::strEditPassword = set.value(1);
        Common::strDataPath = set.value(2) == "local" ? path : set.value(2);
    }
    // Clears the program folder so that a later test does not resolve files inside a folder that
    // has already been deleted.
    ~Program() { AppPaths::setProgramFolder(QString()); }

    // set() gives the lines as TextFile reads them. setBytes() gives the raw bytes, which lets a
    // refused save be proven to have left Set untouched byte for byte; it yields an empty array
    // when Set cannot be opened, for example after it was removed.
    QStringList set() const { return TextFile::readLines(path + "/Set"); }
    QByteArray setBytes() const
    {
        QFile f(path + "/Set");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Every test reaches the screen through this. instance() hands back the one screen object, and it
// is shown before any control is touched.
SettingsScreen &open()
{
    SettingsScreen &f = SettingsScreen::instance();
    f.Show();
    return f;
}

// Selects everything and deletes it before typing, so the box ends up holding exactly text, and an
// empty text leaves it empty. Real key events are used rather than setText, so the screen's
// handlers for typing run as they would for a user; later tests rely on them to hide an old test
// result and to mark the screen changed.
void type(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// A control as a failure message names it.
QString describe(const QWidget *w)
{
    // Text is taken from a label, a button or a group box title, and stays empty for any other
    // control. For example, an 80x20 QLabel reading Path at 10,30 becomes: QLabel "Path" at 10,30
    // 80x20.
    QString text;
    if (auto *l = qobject_cast<const QLabel *>(w))
        text = l->text();
    else if (auto *b = qobject_cast<const QAbstractButton *>(w))
        text = b->text();
    else if (auto *g = qobject_cast<const QGroupBox *>(w))
        text = g->title();
    const QRect r = w->geometry();
    return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
        .arg(QString::fromLatin1(w->metaObject()->className()), text)
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// The screen's coloured labels are compared through the WindowText role of their palette, so a
// colour set any other way would not be seen here.
QColor textColour(QWidget *w)
{
    return w->palette().color(QPalette::WindowText);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, which the first test relies on.
// The _data slots feed one row at a time into the test of the same name.
class TestFrmSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after every test function and after every data row. Resetting Common
    // there keeps the settings in memory from one row out of the next.
    void cleanup() { Common::reset(); }

    // It comes first: the unprivileged child must not inherit painting threads that later
    // tests start.
    // When Set cannot be written, the chosen network folder is left as it was (no data
    // folders appear for settings that were never saved), and the box names what is
    // read-only.
    void networkSaveWithUnwritableSetMakesNothing_data()
    {
        // A false row makes Set itself read-only; a true row leaves Set fully writable and takes
        // the write bits off the program folder instead.
        QTest::addColumn<bool>("folderReadOnly"); // else Set itself is read-only
        QTest::newRow("Set read-only") << false;
        QTest::newRow("program folder read-only") << true;
    }
    void networkSaveWithUnwritableSetMakesNothing()
    {
        QFETCH(bool, folderReadOnly);
        TestEnv env;
        Program program;
        // Captured before any permission change, so the final comparison shows that the refused
        // save wrote nothing to Set.
        const QByteArray setBefore = program.setBytes();
        QTemporaryDir net;
        Unprivileged::openUp(program.path);
        Unprivileged::openUp(net.path());
        // all grants read, write and execute to owner, group and others; readOnly is the same set
        // with every write bit removed.
        const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                         QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                         QFile::WriteOther | QFile::ExeOther;
        const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QFile::setPermissions(net.path(), all);
        // Set always gets read for everyone. In the folder row, OR-ing in all makes Set fully
        // writable, so only the folder's missing write bits can block the save, and the box must
        // then name the program folder.
        QFile::setPermissions(program.path + "/Set",
                              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther |
                                  (folderReadOnly ? all : QFile::Permissions()));
        if (folderReadOnly)
            QFile::setPermissions(program.path, readOnly);
        // The lambda runs as another user, whom the permissions actually bind. Each check returns
        // its own code from 90 to 94, so a failure names the check that tripped; a negative code
        // means no such user exists, and the test is skipped.
        const int code = Unprivileged::run([&] {
            SettingsScreen &f = open();
            f.optNetwork->click();
            type(f.txtUNC, net.path());
            f.cmdSave->click();
            // Exactly one box is expected: the read-only message, with no success box after it.
            if (env.dialogs.prompts().size() != 1)
                return 90;
            const QString said = env.dialogs.prompts().first();
            if (!said.contains("read-only") || !said.contains("not been changed"))
                return 91;
            if (said.contains("program folder") != folderReadOnly)
                return 92;
            // The network folder must still be empty, so no data sub-folders were made for
            // settings that were never saved.
            if (!QDir(net.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
                return 93;
            // The data path in memory stays the program folder, as Program set it from the "local"
            // line.
            if (Common::strDataPath != program.path)
                return 94;
            return 0;
        });
        // Permissions are restored before any QCOMPARE. A failing comparison returns at once, and
        // QTemporaryDir still needs write access to delete the folders.
        QFile::setPermissions(program.path, all);
        QFile::setPermissions(program.path + "/Set", all);
        if (code < 0)
            QSKIP("no unprivileged user to test permissions with");
        QCOMPARE(code, 0);
        // Checked in this process after the child has finished, against the bytes captured before
        // the run.
        QCOMPARE(program.setBytes(), setBefore);
    }

    // ---- What the screen shows when it opens ----

    void showsTheSettingsInMemory()
    {
        TestEnv env;
        Program program;
        QTemporaryDir net;
        // Memory is set to differ from the Set file that Program wrote (Intro, no password). What
        // the screen shows therefore proves it reads memory, not the file.
        Common::boolPlayIntro = false;
        Common::strEditPassword = HashPassword("secret");
        SettingsScreen &f = open();
        QCOMPARE(f.Caption(), QString("Settings"));
        QCOMPARE(f.lblHead->text(), QString("Change Settings"));
        QVERIFY(f.optNoIntro->isChecked());
        // The stored password is never shown. Both boxes hold four asterisks as a placeholder,
        // which the password rules below treat as "unchanged".
        QCOMPARE(f.txtPassword->text(), QString("****"));
        QCOMPARE(f.txtpassword2->text(), QString("****"));
        QCOMPARE(f.txtPassword->echoMode(), QLineEdit::Password);
        QCOMPARE(f.txtpassword2->echoMode(), QLineEdit::Password);
        QVERIFY(f.optLocal->isChecked());
        // With the local option checked, the network frame and the Test button are disabled, and
        // no test result is shown.
        QVERIFY(!f.fraNetwork->isEnabled());
        QVERIFY(!f.cmdTest->isEnabled());
        QVERIFY(f.lblTest->isHidden());
        // Filling the controls while opening must not count as a change, or Back would ask "Save
        // changes?" about nothing.
        QVERIFY(!f.boolChanged);
        QVERIFY(env.dialogs.shown().isEmpty());
    }

    void showsTheNetworkFolder_data()
    {
        QTest::addColumn<QString>("stored"); // "<net>" stands for an existing temporary folder
        QTest::addColumn<QString>("inBox");
        QTest::addColumn<bool>("inList");
        // An existing folder is shown by choosing it in the folder list, with the box left empty.
        // A share path or a folder that is gone cannot be chosen in the list, so it goes into the
        // box as stored.
        QTest::newRow("folder that is there") << "<net>"
                                              << "" << true;
        QTest::newRow("share path") << R"(\\server\share\lists)"
                                    << R"(\\server\share\lists)" << false;
        QTest::newRow("folder that is gone") << "/no/such/folder"
                                             << "/no/such/folder" << false;
    }
    void showsTheNetworkFolder()
    {
        QFETCH(QString, stored);
        QFETCH(QString, inBox);
        QFETCH(bool, inList);
        TestEnv env;
        Program program;
        QTemporaryDir net;
        // The placeholder becomes the real temporary path, so the first row names a folder that
        // exists.
        stored.replace("<net>", net.path());
        Common::strDataPath = stored;
        SettingsScreen &f = open();
        QVERIFY(f.optNetwork->isChecked());
        QVERIFY(f.fraNetwork->isEnabled());
        QVERIFY(f.cmdTest->isEnabled());
        // The network option's label is painted yellow once that option is the selected one.
        QCOMPARE(textColour(f.lblOption1), QColor(255, 255, 0));
        QCOMPARE(f.txtUNC->text(), inBox);
        // boolUNCEntered follows whether the box received text, and boolDriveChosen whether the
        // list did.
        QCOMPARE(f.boolUNCEntered, !inBox.isEmpty());
        QCOMPARE(f.boolDriveChosen, inList);
        if (inList)
            QCOMPARE(f.Dir1Path(), net.path());
        QVERIFY(!f.boolChanged); // what the screen sets up itself is no change
        QVERIFY(env.dialogs.shown().isEmpty());
    }

    void introductionsShowTheRunsSetting()
    {
        // A save does not change the introductions of this run: opened again, the screen
        // shows the setting the run started with.
        TestEnv env;
        // Program writes Intro, so the run starts with introductions on. The save below writes "No
        // Intro" to Set but leaves boolPlayIntro as it was.
        Program program;
        SettingsScreen &f = open();
        f.optNoIntro->click();
        f.cmdSave->click();
        QCOMPARE(program.set().value(0), QString("No Intro"));
        // The screen must agree to unload. qWait then gives queued events a turn before instance()
        // is asked for a screen again.
        QVERIFY(f.Unload());
        QTest::qWait(1);
        SettingsScreen &again = open();
        QVERIFY(again.optIntro->isChecked());
    }

    // ---- Saving: the password rules ----

    void passwordRules_data()
    {
        QTest::addColumn<QString>("before"); // the password set before, in plain text
        QTest::addColumn<QString>("box1");   // "-" leaves the box as the screen filled it
        QTest::addColumn<QString>("box2");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("opensWith"); // "-": no password is set afterwards
        // The "kept" row leaves the asterisks untouched. "four asterisks keep the old one" types
        // them explicitly and must give the same result, so the asterisk text itself means "no
        // change".
        QTest::newRow("kept") << "secret"
                              << "-"
                              << "-" << true << "secret";
        QTest::newRow("changed") << "secret"
                                 << "Owl 7"
                                 << "Owl 7" << true << "Owl 7";
        QTest::newRow("first password") << ""
                                        << "owl"
                                        << "owl" << true << "owl";
        QTest::newRow("cleared") << "secret"
                                 << ""
                                 << "" << true << "-";
        // The two boxes differ only in letter case, so the comparison is case-sensitive.
        QTest::newRow("mismatched") << "secret"
                                    << "owl"
                                    << "Owl" << false << "secret";
        // Only the first box is retyped; the second still holds the asterisks, so the two differ
        // and the save is refused.
        QTest::newRow("one box changed") << "secret"
                                         << "owl"
                                         << "-" << false << "secret";
        QTest::newRow("four asterisks keep the old one") << "secret"
                                                         << "****"
                                                         << "****" << true << "secret";
        // Asterisks with no password before leave none afterwards. The placeholder never becomes a
        // real password.
        QTest::newRow("four asterisks, none before") << ""
                                                     << "****"
                                                     << "****" << true << "-";
    }
    void passwordRules()
    {
        QFETCH(QString, before);
        QFETCH(QString, box1);
        QFETCH(QString, box2);
        QFETCH(bool, saved);
        QFETCH(QString, opensWith);
        TestEnv env;
        // The stored form comes from HashPassword, the same form the screen is expected to write,
        // so the "kept" rows can compare it unchanged.
        const QString storedBefore = HashPassword(before);
        Program program({"Intro", storedBefore, "local"});
        const QByteArray setBefore = program.setBytes();
        SettingsScreen &f = open();
        // "-" leaves the box as the screen filled it, which is four asterisks.
        if (box1 != "-")
            type(f.txtPassword, box1);
        if (box2 != "-")
            type(f.txtpassword2, box2);
        f.cmdSave->click();

        // A refused save shows only the mismatch box. Set, the password in memory and the typed
        // text all stay as they were.
        if (!saved) {
            QCOMPARE(env.dialogs.prompts(), QStringList{kTwoPasswords});
            QCOMPARE(program.setBytes(), setBefore);
            QCOMPARE(Common::strEditPassword, storedBefore);
            QCOMPARE(f.txtPassword->text(), box1); // the screen keeps what was typed
            return;
        }
        QCOMPARE(env.dialogs.prompts(), QStringList{kSaveOK});
        const QString line2 = program.set().value(1);
        QCOMPARE(Common::strEditPassword, line2);
        if (opensWith == "-") {
            QCOMPARE(line2, QString());
        } else {
            QVERIFY(IsPasswordHash(line2)); // never the password itself
            QVERIFY(!line2.contains(opensWith));
            QVERIFY(PasswordMatches(opensWith, line2));
            QVERIFY(!PasswordMatches(opensWith + "x", line2));
        }
        // A completed save clears boolChanged, so Back afterwards asks nothing.
        QVERIFY(!f.boolChanged);
    }

    void savingWritesAllThreeLines()
    {
        TestEnv env;
        Program program({"No Intro", "", "local"});
        SettingsScreen &f = open();
        f.optIntro->click();
        f.cmdSave->click();
        // Program started with "No Intro"; clicking Intro and saving must rewrite all three lines,
        // keeping the empty password line and the "local" line.
        QCOMPARE(program.set(), (QStringList{"Intro", "", "local"}));
        // Each line ends in CR LF, and the empty password still takes a line, which gives these
        // exact bytes.
        QCOMPARE(program.setBytes(), QByteArray("Intro\r\n\r\nlocal\r\n"));
        QVERIFY(!Common::boolPlayIntro);     // takes effect at the next start
        QVERIFY(SettingsScreen::isLoaded()); // the screen stays open
    }

    void missingSetIsReportedAndTheRunGoesOn()
    {
        TestEnv env;
        Program program;
        // Set is removed after Program wrote it, so the save has no file to update.
        QFile::remove(program.path + "/Set");
        SettingsScreen &f = open();
        type(f.txtPassword, "owl");
        type(f.txtpassword2, "owl");
        f.cmdSave->click();
        QCOMPARE(env.dialogs.prompts().size(), 1);
        // The one box says the settings could not be saved. The save does not create Set, and the
        // typed password does not reach memory.
        QVERIFY(env.dialogs.prompts().first().contains("could not be saved"));
        QVERIFY(!QFile::exists(program.path + "/Set"));
        QCOMPARE(Common::strEditPassword, QString());
        // A failed save reports and carries on; it does not end the program.
        QVERIFY(!env.programEnded());
        QVERIFY(f.boolChanged); // the edits are still there to save
    }

    // ---- The path test ----

    void pathTest_data()
    {
        // In the paths "<dir>" is a real temporary folder holding "there" (a folder) and
        // "file" (a file).
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("result"); // 1 success, 0 failure, -1 invalid path box
        QTest::addColumn<QString>("netPath");
        // Accepted paths are normalised: a trailing separator is dropped, and a name in other
        // letter case resolves to the folder's real name, so "THERE" reports "there".
        QTest::newRow("folder") << "<dir>/there" << 1 << "<dir>/there";
        QTest::newRow("trailing separator") << "<dir>/there/" << 1 << "<dir>/there";
        QTest::newRow("other letter case") << "<dir>/THERE" << 1 << "<dir>/there";
        QTest::newRow("missing folder") << "<dir>/gone" << 0 << "<dir>/gone";
        // A file is not a folder, and neither is a path under a file; both fail the test rather
        // than being called invalid.
        QTest::newRow("a file") << "<dir>/file" << 0 << "<dir>/file";
        QTest::newRow("under a file") << "<dir>/file/sub" << 0 << "<dir>/file/sub";
        // A share path passes the format check but fails the test here. Its trailing backslash is
        // still removed from strNetPath.
        QTest::newRow("share not mounted here")
            << R"(\\no-such-server\share\)" << 0 << R"(\\no-such-server\share)";
        // A path with no leading double backslash, or one starting with a drive letter, is refused
        // by the format check before any folder is tested. The absolute temporary paths in the
        // other rows pass that check.
        QTest::newRow("no leading backslashes") << R"(server\share)" << -1 << "";
        QTest::newRow("drive letter") << R"(C:\lists)" << -1 << "";
    }
    void pathTest()
    {
        QFETCH(QString, typed);
        QFETCH(int, result);
        QFETCH(QString, netPath);
        TestEnv env;
        Program program;
        QTemporaryDir dir;
        // Builds the fixture: a folder named "there" and an empty file named "file", made by
        // opening it for writing and closing it.
        QVERIFY(QDir().mkpath(dir.path() + "/there"));
        QFile file(dir.path() + "/file");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        typed.replace("<dir>", dir.path());
        netPath.replace("<dir>", dir.path());

        SettingsScreen &f = open();
        f.optNetwork->click();
        type(f.txtUNC, typed);
        f.cmdTest->click();
        // An invalid path brings up one box with this exact title and text, leaves boolTestOK
        // false, and keeps the result label hidden.
        if (result < 0) {
            QCOMPARE(env.dialogs.shown().size(), 1);
            QCOMPARE(env.dialogs.shown().first().title, QString("Invalid UNC Path"));
            QCOMPARE(env.dialogs.shown().first().prompt,
                     QString(R"(Please re-enter your UNC path. The format of the path should )"
                             "be:\r\n"
                             R"(\\Server\sharedDrive\ServerFile\)"));
            QVERIFY(!f.boolTestOK);
            QVERIFY(f.lblTest->isHidden()); // keeps the look it had
            return;
        }
        // Any path that passes the format check is tested without a box. The outcome shows in the
        // label, and the normalised path in strNetPath.
        QVERIFY(env.dialogs.shown().isEmpty());
        QVERIFY(f.lblTest->isVisible());
        QCOMPARE(f.boolTestOK, result == 1);
        QCOMPARE(f.strNetPath, netPath);
        if (result == 1) {
            QCOMPARE(f.lblTest->text(), "Test Successful. Selected Path: " + netPath);
            // The label turns green on success and red on failure, read from its WindowText
            // colour.
            QCOMPARE(textColour(f.lblTest), QColor(0, 255, 0));
        } else {
            QCOMPARE(f.lblTest->text(),
                     QString("Test failed. Please check your path and try again."));
            QCOMPARE(textColour(f.lblTest), QColor(255, 0, 0));
        }
        // Typing again hides the old result.
        QTest::keyClick(f.txtUNC, Qt::Key_Backspace);
        // The hidden label shows that any edit to the box voids the earlier test result.
        QVERIFY(f.lblTest->isHidden());
    }

    // The folder rules of the network option, as a table. "path" is what the screen was
    // given: "<empty>" an empty data path, "<none>" no folder chosen in the list (the list
    // shows a drive's top, "/" for the computer's own disk), "<dir>" a real folder chosen.
    // "box" is a message box shown (empty: none); "made" whether the data folders were made.
    void folderRules_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("made");
        // Taken from the screen itself, so the rows do not repeat the wording of the "please
        // choose" box.
        const QString choose = SettingsScreen::pleaseChooseText();
        QTest::newRow("nothing chosen, Test") << "<none>"
                                              << "test" << choose << false << false;
        QTest::newRow("nothing chosen, Save") << "<none>"
                                              << "save" << choose << false << false;
        // Selects the "/" entry of the drive list by its item data. A drive's top, with no folder
        // chosen below it, counts as nothing chosen.
        QTest::newRow("drive top \"/\" shown, Save") << "<root>"
                                                     << "save" << choose << false << false;
        QTest::newRow("folder chosen, Save") << "<dir>"
                                             << "save" << kSaveOK << true << true;
        // A folder whose name holds a character that Set cannot hold passes the path test, but the
        // save is refused before anything is written.
        QTest::newRow("folder Set cannot name, Save")
            << "<dir>/Klasse \u0141"
            << "save"
            << "cannot hold the character" << false << false;
        // The "|noset" suffix asks for Set to be removed, so the path test passes while the save
        // finds no file.
        QTest::newRow("Set missing, Save") << "<dir>|noset"
                                           << "save"
                                           << "is missing" << false << false;
    }
    void folderRules()
    {
        QFETCH(QString, path);
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(bool, saved);
        QFETCH(bool, made);
        TestEnv env;
        Program program;
        QTemporaryDir dir;
        // The suffix is read and stripped before the placeholder is replaced, so path ends up a
        // plain folder path.
        const bool noSet = path.endsWith("|noset");
        path.remove("|noset");
        path.replace("<dir>", dir.path());
        // Only rows that name a real folder create it; mkpath also makes the nested folder for the
        // character row.
        if (path.startsWith(dir.path()))
            QVERIFY(QDir().mkpath(path));
        // With Set removed, setBefore is empty, and it stays equal unless the save recreates the
        // file.
        if (noSet)
            QVERIFY(QFile::remove(program.path + "/Set"));
        const QByteArray setBefore = program.setBytes();
        SettingsScreen &f = open();
        f.optNetwork->click();
        if (path == "<root>")
            f.Drive1->setCurrentIndex(f.Drive1->findData(QStringLiteral("/")));
        else if (path != "<none>")
            f.selectFolder(path);
        (button == "test" ? f.cmdTest : f.cmdSave)->click();
        const QStringList prompts = env.dialogs.prompts();
        QCOMPARE(prompts.size(), 1);
        QVERIFY2(prompts.first().contains(box), qPrintable(prompts.first()));
        // boolTestOK is true exactly for the rows that name a real folder, even where the save is
        // then refused for the name or for the missing Set.
        QCOMPARE(f.boolTestOK, path.startsWith(dir.path()));
        QCOMPARE(program.setBytes() != setBefore, saved);
        // QList stands for the data sub-folders. Rows with no real folder check that none appeared
        // under "/".
        QCOMPARE(QDir(path.startsWith(dir.path()) ? path : QString("/")).exists("QList"), made);
    }

    // An empty data path is not the program folder: the screen shows the network option.
    void emptyDataPathShowsTheNetworkOption()
    {
        TestEnv env;
        Program program;
        // The program folder was the data path; an empty one is not treated as "local".
        Common::strDataPath.clear();
        SettingsScreen &f = open();
        QVERIFY(f.optNetwork->isChecked());
        QVERIFY(f.txtUNC->text().isEmpty());
        QVERIFY(!f.boolChanged);
    }

    // The folder list opens on the user's home folder, with nothing chosen.
    void folderListOpensOnTheHomeFolder()
    {
        TestEnv env;
        Program program;
        SettingsScreen &f = open();
        // The current drive entry is the home folder itself, "/", or a folder that contains the
        // home folder.
        const QString root = f.Drive1->currentData().toString();
        QVERIFY(QDir::homePath() == root || root == "/" ||
                QDir::homePath().startsWith(QDir::cleanPath(root) + "/"));
        // No index is current in the folder list, so nothing counts as chosen until the user picks
        // a folder.
        QVERIFY(!f.Dir1->currentIndex().isValid());
        QVERIFY(!f.boolDriveChosen);
    }

    void folderPickedInTheList()
    {
        TestEnv env;
        Program program;
        QTemporaryDir dir;
        // The folder name contains a space, which must survive both into Dir1Path and into the
        // label's text.
        QVERIFY(QDir().mkpath(dir.path() + "/Class 2"));
        SettingsScreen &f = open();
        f.optNetwork->click();
        f.selectFolder(dir.path() + "/Class 2");
        QVERIFY(f.boolDriveChosen);
        QCOMPARE(f.Dir1Path(), dir.path() + "/Class 2");
        f.cmdTest->click();
        QVERIFY(f.boolTestOK);
        QCOMPARE(f.lblTest->text(), "Test Successful. Selected Path: " + dir.path() + "/Class 2");
        QVERIFY(env.dialogs.shown().isEmpty());
        // Every drive the list offers is a folder that exists; "/" is always there.
        QVERIFY(f.Drive1->count() > 0);
        // Every drive entry must be an existing folder, and at least one must be "/".
        bool root = false;
        for (int i = 0; i < f.Drive1->count(); ++i) {
            QVERIFY(QFileInfo(f.Drive1->itemData(i).toString()).isDir());
            root = root || f.Drive1->itemData(i).toString() == "/";
        }
        QVERIFY(root);
    }

    void boxAndListBothUsed()
    {
        TestEnv env;
        Program program;
        QTemporaryDir boxDir, listDir;
        SettingsScreen &f = open();
        f.optNetwork->click();
        // The box is filled first. The first list choice after that brings up the "already
        // entered" warning; the second choice adds no new box.
        type(f.txtUNC, boxDir.path());
        f.selectFolder(listDir.path());
        f.selectFolder(QDir::tempPath()); // warned once per visit only
        QCOMPARE(env.dialogs.shown().size(), 1);
        QCOMPARE(env.dialogs.shown().first().title, QString("UNC Path already entered"));
        QCOMPARE(env.dialogs.shown().first().prompt,
                 QString("You have already entered a UNC path. If you wish to use a mapped "
                         "network drive, you must delete the UNC path you have entered."));
        // With both the box and the list filled, Test explains that the box path is the one used,
        // and tests that path.
        f.cmdTest->click();
        QCOMPARE(env.dialogs.shown().size(), 2);
        QCOMPARE(env.dialogs.shown().last().title, QString("2 paths entered"));
        QCOMPARE(env.dialogs.shown().last().prompt,
                 QString("You have entered both a UNC path and a mapped network drive. The UNC "
                         "path will be used. If you wish to use the mapped network drive, "
                         "delete the UNC path and click 'Test' again."));
        QCOMPARE(f.strNetPath, boxDir.path()); // the box wins
        QVERIFY(f.boolTestOK);
    }

    // ---- Saving a network folder ----

    void networkSaveMakesTheSubFolders()
    {
        TestEnv env;
        Program program;
        QTemporaryDir net;
        QVERIFY(QDir().mkpath(net.path() + "/lists")); // already there, in another case
        SettingsScreen &f = open();
        f.optNetwork->click();
        // The trailing "/" typed here must not reach Set or memory; both hold the path without it.
        type(f.txtUNC, net.path() + "/");
        f.cmdSave->click();
        QCOMPARE(env.dialogs.prompts(), QStringList{kSaveOK});
        // The new data path is in use at once, in memory as well as in Set.
        QCOMPARE(program.set(), (QStringList{"Intro", "", net.path()}));
        QCOMPARE(Common::strDataPath, net.path());
        // entryList's default order differs from a case-sensitive sort, so the list is sorted with
        // QStringList::sort, which puts upper case before lower case. The existing "lists" counts
        // as present and is not made again in another case.
        QStringList made = QDir(net.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        made.sort();
        QCOMPARE(made, (QStringList{"Lessons", "MathList", "QList", "lists"}));
    }

    void networkSaveRefusedWithoutSavingAnything_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("blocker"); // a file put where a sub-folder must go
        QTest::addColumn<QString>("label");   // the path test's text, empty: the test passes
        // Two rows fail the path test; the third passes it, but a file named MathList stops that
        // sub-folder from being made.
        QTest::newRow("missing folder") << "<net>/gone"
                                        << ""
                                        << "Test failed. Please check your path and try again.";
        QTest::newRow("share not mounted") << R"(\\nowhere\share)"
                                           << ""
                                           << "Test failed. Please check your path and try again.";
        QTest::newRow("sub-folder cannot be made") << "<net>"
                                                   << "MathList"
                                                   << "";
    }
    void networkSaveRefusedWithoutSavingAnything()
    {
        QFETCH(QString, typed);
        QFETCH(QString, blocker);
        QFETCH(QString, label);
        TestEnv env;
        Program program;
        const QByteArray setBefore = program.setBytes();
        QTemporaryDir net;
        typed.replace("<net>", net.path());
        // The QFile closes when it leaves this block, leaving an empty file where the MathList
        // folder would go.
        if (!blocker.isEmpty()) {
            QFile file(net.path() + "/" + blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        SettingsScreen &f = open();
        f.optNetwork->click();
        type(f.txtUNC, typed);
        f.cmdSave->click();
        // Whatever the cause, a refused save leaves Set, the data path in memory and the success
        // box all unchanged.
        QVERIFY(!env.dialogs.prompts().contains(kSaveOK));
        QCOMPARE(program.setBytes(), setBefore);
        QCOMPARE(Common::strDataPath, program.path);
        // A failed path test shows only in the label, with no box. A sub-folder that cannot be
        // made brings up one box naming it in quotes and saying nothing was saved.
        if (!label.isEmpty()) {
            QVERIFY(env.dialogs.shown().isEmpty());
            QCOMPARE(f.lblTest->text(), label);
        } else {
            QCOMPARE(env.dialogs.shown().size(), 1);
            QVERIFY(env.dialogs.prompts().first().contains("\"MathList\""));
            QVERIFY(env.dialogs.prompts().first().contains("not been saved"));
        }
        QVERIFY(!env.programEnded());
    }

    void localSaveNeedsNoPathTest()
    {
        TestEnv env;
        QTemporaryDir net;
        // Set starts with a network path, so the screen opens on the network option.
        Program program({"Intro", "", net.path()});
        SettingsScreen &f = open();
        QVERIFY(f.optNetwork->isChecked());
        f.optLocal->click();
        // Saving the local option needs no path test: Set gets "local", memory gets the program
        // folder, and no test label appears.
        f.cmdSave->click();
        QCOMPARE(env.dialogs.prompts(), QStringList{kSaveOK});
        QCOMPARE(program.set().value(2), QString("local"));
        QCOMPARE(Common::strDataPath, program.path);
        QVERIFY(f.lblTest->isHidden());
    }

    // ---- Back ----

    void back_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("answer"); // to "Save changes?"; 0: no question expected
        QTest::addColumn<bool>("leaves");
        QTest::addColumn<bool>("saved");
        // A zero answer means no "Save changes?" is expected, and Back leaves straight away.
        QTest::newRow("nothing changed") << "none" << 0 << true << false;
        QTest::newRow("password, yes") << "password" << int(vbYes) << true << true;
        QTest::newRow("password, no") << "password" << int(vbNo) << true << false;
        // Cancel keeps the screen open and saves nothing.
        QTest::newRow("password, cancel") << "password" << int(vbCancel) << false << false;
        QTest::newRow("intro by mouse, yes") << "intro mouse" << int(vbYes) << true << true;
        QTest::newRow("intro by keyboard, yes") << "intro keys" << int(vbYes) << true << true;
        QTest::newRow("network folder, yes") << "network" << int(vbYes) << true << true;
        // Yes with a failing network folder or mismatched passwords tries to save, is refused, and
        // stays on the screen.
        QTest::newRow("missing network folder, yes")
            << "bad network" << int(vbYes) << false << false;
        QTest::newRow("different passwords, yes")
            << "two passwords" << int(vbYes) << false << false;
    }
    void back()
    {
        QFETCH(QString, change);
        QFETCH(int, answer);
        QFETCH(bool, leaves);
        QFETCH(bool, saved);
        TestEnv env;
        Program program({"No Intro", "", "local"});
        const QByteArray setBefore = program.setBytes();
        QTemporaryDir net;
        SettingsScreen &f = open();
        // The mismatch row types "ow" in the second box, so the two boxes differ.
        if (change == "password" || change == "two passwords") {
            type(f.txtPassword, "owl");
            type(f.txtpassword2, change == "password" ? "owl" : "ow");
        } else if (change == "intro mouse") {
            // A real mouse event near the button's left edge at mid height, rather than click(),
            // so the change arrives the way a mouse gives it.
            QTest::mouseClick(f.optIntro, Qt::LeftButton, {}, QPoint(5, f.optIntro->height() / 2));
        } else if (change == "intro keys") {
            // The window is made active so the key reaches the focused button. Up from No Intro
            // moves the checked option to Intro.
            QApplication::setActiveWindow(f.window());
            f.optNoIntro->setFocus();
            QTest::keyClick(f.optNoIntro, Qt::Key_Up);
        } else if (change == "network" || change == "bad network") {
            f.optNetwork->click();
            type(f.txtUNC, change == "network" ? net.path() : net.path() + "/gone");
        }
        // Both intro routes must actually end with Intro checked before Back, or these rows would
        // test nothing.
        if (change.startsWith("intro"))
            QVERIFY(f.optIntro->isChecked());
        // The answer is queued before Back, so the question box finds it when it asks.
        if (answer)
            env.dialogs.answerMsgBox(answer);
        f.cmdBack->click();

        const QStringList prompts = env.dialogs.prompts();
        // The first prompt is "Save changes?" exactly in the rows that expect a question.
        QCOMPARE(prompts.value(0) == "Save changes?", answer != 0);
        if (answer)
            QCOMPARE(env.dialogs.shown().first().style & 7, int(vbYesNoCancel));
        QCOMPARE(prompts.contains(kSaveOK), saved);
        // A saved row both shows the success box and changes Set's bytes; every other row leaves
        // Set as it was.
        QCOMPARE(program.setBytes() != setBefore, saved);
        // Leaving unloads the settings screen and loads the main menu; staying does neither.
        QCOMPARE(!SettingsScreen::isLoaded(), leaves);
        QCOMPARE(MainMenu::isLoaded(), leaves);
        if (change == "two passwords")
            QVERIFY(prompts.contains(kTwoPasswords));
        if (change == "bad network")
            QCOMPARE(f.lblTest->text(),
                     QString("Test failed. Please check your path and try again."));
    }

    // ---- Character properties and help ----

    void propertySheet()
    {
        TestEnv env;
        Program program;
        SettingsScreen &f = open();
        // With no shared engine connection the screen uses an Agent control of its own.
        QVERIFY(!Common::objAgent);
        f.cmdProperties->click();
        QCOMPARE(env.agents.callLines().filter("ShowDefaultCharacterProperties").size(), 1);
        QVERIFY(env.dialogs.shown().isEmpty());

        Agent *shared = Agent::create(this);
        Common::objAgent = shared;
        // Recorded calls are cleared, so the next count covers only the click made with the shared
        // engine in place.
        env.agents.clearCalls();
        f.cmdProperties->click();
        QCOMPARE(env.agents.callLines().filter("ShowDefaultCharacterProperties").size(), 1);
        // Leaving lets go of the shared engine, as every screen does.
        f.Unload();
        // QTRY_VERIFY keeps polling because the release may happen after Unload returns. The test
        // created the shared Agent and deletes it itself.
        QTRY_VERIFY(!Common::objAgent);
        delete shared;
    }

    void helpOpensItsTopicAndClosesWithTheScreen()
    {
        TestEnv env;
        Program program;
        QTemporaryDir help;
        // Writes a minimal topic file and points help at its folder, so the Help button has a real
        // topic to open.
        TextFile::writeText(help.path() + "/Settings1.htm", "<html><body>Settings</body></html>");
        HelpFiles::setFolder(help.path());
        SettingsScreen &f = open();
        f.cmdHelp->click();
        QVERIFY(HelpWindow::current());
        QCOMPARE(HelpWindow::current()->currentTopic(), QString("Settings1.htm"));
        f.Unload();
        // Passes when the help window is gone or hidden. The help folder is then reset so later
        // tests do not see it.
        QTRY_VERIFY(!HelpWindow::current() || !HelpWindow::current()->isVisible());
        HelpFiles::setFolder(QString());
    }

    // ---- The password asked before the screen opens ----

    void passwordBeforeOpening_data()
    {
        QTest::addColumn<QString>("stored"); // plain; "#" prefix: stored as a hash
        QTest::addColumn<QVariant>("typed"); // a string, or nothing for Cancel
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("message");
        QTest::newRow("no password") << "" << QVariant() << false << true << "";
        QTest::newRow("right") << "#Owl" << QVariant("Owl") << true << true << "";
        QTest::newRow("wrong") << "#Owl" << QVariant("Cat") << true << false
                               << "Incorrect password";
        // The typed answer differs only in case, so the check is case-sensitive.
        QTest::newRow("other case")
            << "#Owl" << QVariant("owl") << true << false << "Incorrect password";
        // An empty answer is refused like Cancel, with no message box.
        QTest::newRow("empty answer") << "#Owl" << QVariant("") << true << false << "";
        QTest::newRow("cancel") << "#Owl" << QVariant() << true << false << "";
        // A plain password stored by an older file is still accepted when typed correctly.
        QTest::newRow("plain password of an older file")
            << "Owl" << QVariant("Owl") << true << true << "";
        // A stored key cut short: the right password cannot match it, and the box says why.
        QTest::newRow("damaged key, the right password")
            << "%Owl" << QVariant("Owl") << true << false << "<damaged>";
    }
    void passwordBeforeOpening()
    {
        QFETCH(QString, stored);
        QFETCH(QVariant, typed);
        QFETCH(bool, asked);
        QFETCH(bool, opens);
        QFETCH(QString, message);
        TestEnv env;
        Program program;
        // A "#" prefix stores the hash of the rest. Otherwise the string is stored as given, which
        // for "%Owl" is replaced below.
        Common::strEditPassword = stored.startsWith('#') ? HashPassword(stored.mid(1)) : stored;
        if (stored.startsWith('%')) { // the key of the password after '%', cut to one byte
            const QString key = HashPassword(stored.mid(1));
            // Keeps the key up to its last '$' and the two characters after it, dropping the rest.
            Common::strEditPassword = key.left(key.lastIndexOf('$') + 3);
        }
        // The input box's answer is queued in advance; nullopt stands for pressing Cancel.
        if (typed.isValid())
            env.dialogs.answerInput(typed.toString());
        else
            env.dialogs.answerInput(std::nullopt);
        // The return value and whether the screen is loaded must agree with the row's expectation.
        QCOMPARE(SettingsScreen::OpenWithPassword(), opens);
        QCOMPARE(SettingsScreen::isLoaded(), opens);
        const auto shown = env.dialogs.shown();
        // When a password is asked for, the first dialog is an input box with this prompt and
        // hidden typing.
        QCOMPARE(!shown.isEmpty() && shown.first().kind == "InputBox", asked);
        if (asked) {
            QCOMPARE(shown.first().prompt, QString("Enter Password"));
            QVERIFY(shown.first().hidden);
        }
        // The dialogs expected are the input box, if asked, plus one message box when the row
        // names a message.
        QCOMPARE(shown.size(), (asked ? 1 : 0) + (message.isEmpty() ? 0 : 1));
        if (message == "<damaged>")
            message = DamagedPasswordText(AppPaths::programFile("Set"));
        if (!message.isEmpty())
            QCOMPARE(shown.last().prompt, message);
    }

    // ---- Layout ----

    void nothingIsCutOffOrOverlapping_data()
    {
        QTest::addColumn<bool>("network");
        QTest::newRow("local") << false;
        QTest::newRow("network, tested") << true;
    }
    void nothingIsCutOffOrOverlapping()
    {
        QFETCH(bool, network);
        TestEnv env;
        Program program;
        SettingsScreen &f = open();
        if (network) {
            f.optNetwork->click();
            // The path need not exist. Test makes the result label visible, so its text is checked
            // for fit as well.
            type(f.txtUNC, "/mnt/school/lists");
            f.cmdTest->click();
            QVERIFY(f.lblTest->isVisible());
        }
        // Every descendant is examined; controls hidden relative to the screen, and separate
        // windows, are skipped.
        for (QWidget *w : f.findChildren<QWidget *>()) {
            if (!w->isVisibleTo(&f) || !w->parentWidget() || w->isWindow())
                continue;
            const QWidget *parent = w->parentWidget();
            // Only direct children of the screen or of a group box are checked; the inner parts of
            // compound controls are not laid out by the screen.
            if (parent != &f && !qobject_cast<const QGroupBox *>(parent))
                continue; // the parts of a control
            QVERIFY2(parent->rect().contains(w->geometry()), qPrintable(describe(w)));
            if (auto *l = qobject_cast<QLabel *>(w)) {
                // A word-wrapped label is measured by the height it needs at its current width, so
                // only its height is checked. Other labels must fit their size hint in both
                // directions.
                const int needed =
                    l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height();
                QVERIFY2(needed <= l->height(), qPrintable(describe(l)));
                if (!l->wordWrap())
                    QVERIFY2(l->sizeHint().width() <= l->width(), qPrintable(describe(l)));
            }
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                QVERIFY2(b->sizeHint().width() <= b->width() + 2, qPrintable(describe(b)));
            // Siblings do not overlap (a pixel of rounding where two touch is no overlap).
            for (QWidget *other : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (other == w || !other->isVisibleTo(&f) || other->isWindow())
                    continue;
                // For example, widgets at x 0 to 99 and x 99 to 198 share a one-pixel-wide strip,
                // which passes; any wider and taller overlap fails.
                const QRect both = w->geometry() & other->geometry();
                QVERIFY2(both.width() <= 1 || both.height() <= 1,
                         qPrintable(describe(w) + " / " + describe(other)));
            }
        }
    }
};

// QTEST_MAIN creates the application object that the widgets need and runs the slots in order. The
// moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestFrmSettings)
#include "tst_SettingsScreen.moc"
