// quorbel-play-shots <shot> <picture.png>
//   quorbel-play-shots --list   prints the shots
// Shows one play screen on the stage of the real display, as the game would, with the real
// characters, and saves a picture of the whole screen once the scene has played long enough.
// Each shot runs in a scratch program folder (its own registry store and data folders, the
// character art borrowed from the build's program folder), so the build's first-visit
// records are never touched. Run it under Xvfb for a fixed size:
//   xvfb-run -a -s "-screen 0 1024x768x24" quorbel-play-shots chooser-first-visit a.png
// To add a shot, add a row to shots(): a name, how long to let it play, and what to show.

#include "core/Common.h"
#include "menu/MainMenu.h"
#include "platform/agent/AgentEngine.h"
#include "platform/files/AppPaths.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Stage.h"
#include "play/ListChooser.h"
#include "play/PlayerCountScreen.h"
#include "play/PlayerNamesScreen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <cstdlib>
#include <functional>

namespace {

struct Shot
{
    QString name;
    int waitMs; // from the start of the scene to the picture
    std::function<void(const QString &folder)> scene;
};

void makeLists(const QString &folder, const QString &sub, const QStringList &names)
{
    QDir(folder).mkpath(sub);
    for (const QString &n : names) {
        QFile f(QDir(folder).filePath(sub + QLatin1Char('/') + n));
        if (f.open(QIODevice::WriteOnly))
            f.write("word_word_A sentence.\r\n");
    }
}

void recordVisits()
{
    HKEY h = 0;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Tavrick\\Brackenloom", 0, nullptr, 0,
                    KEY_ALL_ACCESS, nullptr, &h, nullptr);
    for (const char *v : {"SpellingDemoPlayed", "QuizDemoPlayed"})
        RegSetValueExA(h, v, 0, REG_SZ, reinterpret_cast<const BYTE *>("Y"), 2);
    RegCloseKey(h);
}

const QStringList kSpellingLists{"animals on the farm", "week 12 spelling words",
                                 "colours and shapes", "tricky double letters"};

QList<Shot> shots()
{
    return {
        {QStringLiteral("numplayers"), 1500,
         [](const QString &) {
             Common::strGameKind = QStringLiteral("Spelling");
             PlayerCountScreen &f = PlayerCountScreen::instance();
             f.Show();
             f.opt[2]->setChecked(true);
         }},
        {QStringLiteral("names"), 1500,
         [](const QString &) {
             Common::strGameKind = QStringLiteral("Spelling");
             Common::intNumPlayers = 5;
             PlayerNamesScreen &f = PlayerNamesScreen::instance();
             f.Show();
             const QStringList names{"Amelia", "Ben", "Chloe", "Dev"};
             for (int i = 0; i < names.size(); ++i)
                 f.txtPlayer[i]->setText(names[i]);
         }},
        {QStringLiteral("names-one"), 1500,
         [](const QString &) {
             Common::intNumPlayers = 1;
             PlayerNamesScreen::instance().Show();
         }},
        // Genie has said hello and points at the list while he explains.
        {QStringLiteral("chooser-first-visit"), 4500,
         [](const QString &folder) {
             makeLists(folder, QStringLiteral("Lists"), kSpellingLists);
             Common::strGameKind = QStringLiteral("Spelling");
             ListChooser::instance().Show();
         }},
        {QStringLiteral("chooser-lesson"), 1500,
         [](const QString &folder) {
             makeLists(folder, QStringLiteral("Lessons"),
                       {"Sample Lesson", "The water cycle", "Planets of the solar system"});
             Common::strGameKind = QStringLiteral("Lesson");
             ListChooser &f = ListChooser::instance();
             f.Show();
             f.File2->item(1)->setSelected(true);
         }},
        {QStringLiteral("chooser-picker"), 1500,
         [](const QString &folder) {
             makeLists(folder, QStringLiteral("QList"), {"capital cities", "Sample quiz"});
             MainMenu::instance().Show();
             Common::strGameKind = QStringLiteral("Edit Lesson - Quiz");
             QTimer::singleShot(0, [] {
                 ListChooser &f = ListChooser::instance();
                 f.Show(vbModal);
             });
         }},
    };
}

void copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    QFile::copy(from, to);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    const QList<Shot> all = shots();
    // Listing needs no display.
    if (argc == 2 && QByteArray(argv[1]) == "--list") {
        for (const Shot &s : all)
            QTextStream(stdout) << s.name << "\n";
        return 0;
    }
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const Shot *shot = nullptr;
    if (args.size() == 3)
        for (const Shot &s : all)
            if (s.name == args[1])
                shot = &s;
    if (!shot) {
        QTextStream(stderr) << "usage: quorbel-play-shots <shot> picture.png  (--list shows "
                               "the shots)\n";
        return 2;
    }
    const QString out = QFileInfo(args[2]).absoluteFilePath();

    QString program = qEnvironmentVariable("QUORBEL_PROGRAM_DIR");
    if (program.isEmpty())
        program = QStringLiteral(QUORBEL_PROGRAM_DIR);
    QTemporaryDir scratch;
    const QString folder = scratch.path();
    for (const char *name : {"bBut.bmp", "Click7.wav", "registry.ini"})
        copyFile(QDir(program).filePath(QLatin1String(name)),
                 QDir(folder).filePath(QLatin1String(name)));
    QFile::link(QDir(program).filePath(QStringLiteral("help")),
                QDir(folder).filePath(QStringLiteral("help")));
    AppPaths::setProgramFolder(folder);
    AgentEngine::setCharactersFolder(QDir(program).filePath(QStringLiteral("characters")));
    installRealAgentEngine([] { return Stage::instance().characterLayer(); });
    recordVisits();
    {
        // The first-visit shot starts from a key without records.
        HKEY h = 0;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Tavrick\\Brackenloom", 0, KEY_ALL_ACCESS,
                          &h) == ERROR_SUCCESS) {
            if (shot->name == QLatin1String("chooser-first-visit"))
                for (const char *v : {"SpellingDemoPlayed", "QuizDemoPlayed"})
                    RegDeleteValueA(h, v);
            RegCloseKey(h);
        }
    }
    Common::boolMenuReady = true; // the menu did its start work earlier in the run
    Common::strDataPath = folder;
    Common::intScreenWidth = qint16(QGuiApplication::primaryScreen()->size().width());

    int result = 1;
    // QUORBEL_SHOT_MS overrides the shot's own time, for finding a good moment.
    bool timeOk = false;
    int waitMs = qEnvironmentVariableIntValue("QUORBEL_SHOT_MS", &timeOk);
    if (!timeOk)
        waitMs = shot->waitMs;
    QTimer::singleShot(waitMs, &app, [&] {
        const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(0);
        result = picture.save(out) ? 0 : 1;
        // The picture may be taken inside the characters' waits: leave at once.
        std::_Exit(result);
    });
    QTimer::singleShot(0, &app, [&] { shot->scene(folder); });
    app.exec();
    return result;
}
