// quorbel-quiz-shots <picture.png>
//   The game screen playing a quiz: the first question's four numbered answers, one of them
//   long enough to wrap, the second row chosen.
// Run it under Xvfb for a fixed size:
//   xvfb-run -a -s "-screen 0 1024x768x24" quorbel-quiz-shots answers.png

#include "core/Common.h"
#include "platform/agent/AgentEngine.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/Stage.h"
#include "play/GameScreen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    if (qEnvironmentVariableIsEmpty("QUORBEL_PROGRAM_DIR"))
        qputenv("QUORBEL_PROGRAM_DIR", QUORBEL_PROGRAM_DIR);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: quorbel-quiz-shots picture.png\n";
        return 2;
    }
    const QString out = args[1];

    const QString program = qEnvironmentVariable("QUORBEL_PROGRAM_DIR");
    AppPaths::setProgramFolder(program);
    installRealAgentEngine([] { return Stage::instance().characterLayer(); });
    Common::boolMenuReady = true;
    Common::strDataPath = program;
    Common::intScreenWidth = qint16(QGuiApplication::primaryScreen()->size().width());

    const QString listPath = QDir(program).filePath(QStringLiteral("quiz-shots-list"));
    {
        QFile f(listPath);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write("Which planet is known as the red planet?_Venus_Mars_Jupiter_"
                    "A small icy world far beyond Neptune that takes about two hundred and "
                    "forty-eight years to go once around the Sun_2_\r\n");
    }
    Common::strGameKind = QStringLiteral("Quiz");
    Common::strListPath = listPath;
    Common::strListName = QStringLiteral("Our Solar System");
    Common::intNumPlayers = 1;
    Common::strPlayers.append(
        {QStringLiteral("Amelia"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});

    int result = 1;
    auto shoot = [&] {
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        result = shot.save(out) ? 0 : 1;
        QFile::remove(listPath);
        // The shot may be taken inside the characters' waits: leave at once.
        std::_Exit(result);
    };
    QTimer::singleShot(90000, &app, shoot); // never more than this
    QTimer::singleShot(0, &app, [&] {
        GameScreen &f = GameScreen::instance();
        auto *poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, &app, [&f, poll, &shoot] {
            if (!f.lvwAnswer->isVisible())
                return;
            poll->stop();
            f.lvwAnswer->setCurrentRow(1);
            QTimer::singleShot(1500, qApp, shoot);
        });
        poll->start(100);
        f.Show(); // the entrance, the greeting and the question run here
    });
    app.exec();
    return result;
}
