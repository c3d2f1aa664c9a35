// quorbel-game-shots scores|fireworks <picture.png>
//   scores:    the game screen after the entrance, five players on the scoreboard
//   fireworks: the same screen a few seconds into a perfect score's fireworks
// Run it under Xvfb for a fixed size:
//   xvfb-run -a -s "-screen 0 1024x768x24" quorbel-game-shots scores scores.png

#include "core/Common.h"
#include "lists/SpellingListFile.h"
#include "platform/agent/AgentEngine.h"
#include "platform/files/AppPaths.h"
#include "platform/media/MediaPlayer.h"
#include "platform/ui/Stage.h"
#include "play/GameRound.h"
#include "play/GameScreen.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <cstdlib>

namespace {
// Reads the list and shows the answer box; asks nothing, so the picture shows the screen as
// the entrance leaves it.
class StillRound : public GameRound
{
public:
    using GameRound::GameRound;
    const RewardColumn &column() const override { return RewardColumn::of(RoundKind::Spelling); }
    QStringList readList(const QString &path) override
    {
        return SpellingListFile::readForPlay(path);
    }
    void startFirstQuestion() override { screen().txtAnswer->show(); }
    void go() override {}
};
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    // The characters' art is found in the program folder.
    if (qEnvironmentVariableIsEmpty("QUORBEL_PROGRAM_DIR"))
        qputenv("QUORBEL_PROGRAM_DIR", QUORBEL_PROGRAM_DIR);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 ||
        (args[1] != QLatin1String("scores") && args[1] != QLatin1String("fireworks"))) {
        QTextStream(stderr) << "usage: quorbel-game-shots scores|fireworks picture.png\n";
        return 2;
    }
    const bool fireworks = args[1] == QLatin1String("fireworks");
    const QString out = args[2];

    QString program = qEnvironmentVariable("QUORBEL_PROGRAM_DIR");
    if (program.isEmpty())
        program = QStringLiteral(QUORBEL_PROGRAM_DIR);
    AppPaths::setProgramFolder(program);
    installRealAgentEngine([] { return Stage::instance().characterLayer(); });
    Common::boolMenuReady = true;
    Common::strDataPath = program;
    Common::intScreenWidth = qint16(QGuiApplication::primaryScreen()->size().width());

    const QString listPath = QDir(program).filePath(QStringLiteral("game-shots-list"));
    {
        QFile f(listPath);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write("cat\r\ndog\r\nbird\r\nfish\r\nfrog\r\nmouse\r\nhorse\r\nsheep\r\ngoat\r\nduck"
                    "\r\n");
    }
    Common::strGameKind = QStringLiteral("Spelling");
    Common::strListPath = listPath;
    Common::strListName = QStringLiteral("Animals on the Farm");
    const QStringList names{"Amelia", "Ben", "Chloe", "Dev", "Eve"};
    const QStringList scores =
        fireworks ? QStringList{"6", "5", "6", "4", "6"} : QStringList{"4", "6", "3", "6", "5"};
    Common::intNumPlayers = 5;
    for (int i = 0; i < 5; ++i)
        Common::strPlayers.append({names[i], scores[i], QStringLiteral("6"), QStringLiteral("0")});
    GameRound::setFactory(
        [](const QString &, GameScreen &s) { return std::make_unique<StillRound>(s); });

    int result = 1;
    auto shoot = [&] {
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        result = shot.save(out) ? 0 : 1;
        QFile::remove(listPath);
        // The shot may be taken inside the characters' waits: leave at once.
        std::_Exit(result);
    };
    // Time enough for the entrance and the greeting, and for the fireworks to be under way.
    QTimer::singleShot(fireworks ? 90000 : 40000, &app, shoot);
    QTimer::singleShot(0, &app, [&] {
        GameScreen &f = GameScreen::instance();
        f.Show(); // the entrance and greeting run here
        f.ShowScores();
        if (fireworks) {
            // The picture is taken a few seconds into the clip.
            QObject::connect(f.MediaPlayer1, &MediaPlayer::playStateChanged, &app, [&](int state) {
                if (state == MediaPlayer::mpPlaying)
                    QTimer::singleShot(4000, &app, shoot);
            });
            f.ShowFireworks();
        }
    });
    app.exec();
    return result;
}
