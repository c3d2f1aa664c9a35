// quorbel-list-shots <screen> <picture.png>
//   screen: hub, edit, delete, creator or editor
// Shows that screen on the stage of the real display, as the game would, over a temporary
// data folder with a few spelling lists, and saves a picture of the whole screen once it has
// been drawn. Run it under Xvfb for a fixed size:
//   xvfb-run -a -s "-screen 0 1024x768x24" quorbel-list-shots hub hub.png

#include "core/Common.h"
#include "lists/DeleteListScreen.h"
#include "lists/ListSelectScreen.h"
#include "lists/MaintenanceHub.h"
#include "lists/SpellingListCreator.h"
#include "lists/SpellingListEditor.h"
#include "platform/agent/FakeAgent.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/GraphicalButton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>

// Sets up a temporary data folder, shows the named screen and grabs the whole screen 1500 ms
// later. It exits 0 when the picture is saved, 1 when saving fails and 2 for a bad command line.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Only the argument count is checked here; an unknown screen name is caught by the final else
    // branch.
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: quorbel-list-shots hub|edit|delete|creator|editor picture.png\n";
        return 2;
    }
    const QString screen = args[1];
    const QString out = args[2];

    // The QUORBEL_PROGRAM_DIR environment variable, when set and not empty, overrides the program
    // folder built into the tool.
    QString program = qEnvironmentVariable("QUORBEL_PROGRAM_DIR");
    if (program.isEmpty())
        program = QStringLiteral(QUORBEL_PROGRAM_DIR);
    AppPaths::setProgramFolder(program);
    FakeAgentEngine::install();
    // The temporary folder and the lists in it are removed when main returns.
    QTemporaryDir data;
    QDir(data.path()).mkpath(QStringLiteral("Lists"));
    // Each name becomes an empty file under Lists; opening with WriteOnly creates it, and the
    // result of open is not checked.
    for (const char *name : {"week1", "animals", "colours and shapes", "Spring words",
                             "hard words for year 4", "numbers"}) {
        QFile f(data.filePath(QStringLiteral("Lists/") + QLatin1String(name)));
        f.open(QIODevice::WriteOnly);
    }
    // This is set before any screen's Show below, so every screen sees the temporary folder.
    Common::strDataPath = data.path();

    if (screen == QLatin1String("hub")) {
        MaintenanceHub::instance().Show();
    } else if (screen == QLatin1String("edit")) {
        ListSelectScreen &f = ListSelectScreen::instance();
        f.strAction = QStringLiteral("Spell");
        f.Show();
        // Row 4 is the fifth entry in whatever order the list widget holds the six files.
        f.File1->setCurrentRow(4);
    } else if (screen == QLatin1String("delete")) {
        DeleteListScreen &f = DeleteListScreen::instance();
        f.strList = QStringLiteral("Spell");
        f.Show();
        f.File1->setCurrentRow(1);
    } else if (screen == QLatin1String("creator")) {
        SpellingListCreator &f = SpellingListCreator::instance();
        f.Show();
        f.txtName->setText(QStringLiteral("week1"));
        // Each entry holds the word, its pronunciation and its sentence, with an empty string
        // where a field is left blank. Each one is typed into the fields and added by clicking
        // Command1, as a user would.
        const char *const words[][3] = {{"cat", "", "The cat sat on the mat."},
                                        {"though", "thoh", ""},
                                        {"New York", "", "We flew to New York."}};
        for (const auto &w : words) {
            f.txtNew->setText(QString::fromLatin1(w[0]));
            f.txtPronounce->setText(QString::fromLatin1(w[1]));
            f.txtSentence->setPlainText(QString::fromLatin1(w[2]));
            f.Command1->click();
        }
        // "yacht" is typed in but not added, so the picture shows an entry still being made.
        f.txtNew->setText(QStringLiteral("yacht"));
        f.txtPronounce->setText(QStringLiteral("yot"));
    } else if (screen == QLatin1String("editor")) {
        // This overwrites the empty week1 file before the editor reads it. Each line is
        // word_pronunciation_sentence with CRLF endings, so a blank pronunciation shows as a
        // double underscore.
        QFile list(data.filePath(QStringLiteral("Lists/week1")));
        list.open(QIODevice::WriteOnly);
        list.write("cat__The cat sat on the mat.\r\nthough_thoh_\r\n"
                   "New York__We flew to New York.\r\nyacht_yot_The yacht sailed away.\r\n");
        list.close();
        SpellingListEditor &f = SpellingListEditor::instance();
        f.strList = QStringLiteral("week1");
        f.Show();
        // Selects the second word, "though", then calls the double-click handler directly to open
        // it for editing.
        f.List->setCurrentItem(f.List->topLevelItem(1));
        f.List_DblClick();
        f.txtEPronounce->setText(QStringLiteral("thow"));
        f.txtASpell->setText(QStringLiteral("bicycle"));
        f.txtASentence->setPlainText(QStringLiteral("I ride my bicycle to school."));
    } else {
        QTextStream(stderr) << "unknown screen: " << screen << "\n";
        return 2;
    }

    int result = 1;
    // The 1500 ms delay lets the screen finish drawing. grabWindow(0) takes the whole screen, and
    // result stays 1 unless the save succeeds.
    QTimer::singleShot(1500, &app, [&] {
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        result = shot.save(out) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return result;
}
