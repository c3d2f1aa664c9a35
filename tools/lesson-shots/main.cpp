// quorbel-lesson-shots <shot> <picture.png>
// Plays a short lesson in the lesson player on the real display, in a scratch program folder,
// and saves a picture of the whole screen after the shot's time. Run it under Xvfb:
//   xvfb-run -a -s "-screen 0 1024x768x24" quorbel-lesson-shots facts a.png
// QUORBEL_SHOT_MS overrides the shot's time.

#include "core/Common.h"
#include "lessons/LessonFile.h"
#include "lessons/frmLesson.h"
#include "platform/agent/AgentEngine.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/Stage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <cstdlib>

namespace {

struct Shot
{
    QString name;
    int waitMs;
    QList<LessonFile::Row> rows;
};

QList<Shot> shots()
{
    using Row = LessonFile::Row;
    const QList<Row> facts = {
        {"Reference", "The Night Sky, page 12", {}},
        {"Speech", "Hello. Tonight we look at the Moon.", {}},
        {"Unspoken Fact", "The Moon goes round the Earth once a month.", {}},
        {"Reference", "Our Moon, chapter 3", {}},
        {"Action", "Explain", {}},
        {"Speech",
         "It has no light of its own. It shines with light from the Sun. Isn't that "
         "clever?",
         {}},
    };
    QList<Row> summary = facts;
    summary << Row{"Spoken Fact", "The Moon shines with light from the Sun.", {}}
            << Row{"Fact Summary", "", {}};
    return {{QStringLiteral("facts"), 9000, facts}, {QStringLiteral("summary"), 24000, summary}};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QList<Shot> all = shots();
    const Shot *shot = nullptr;
    if (args.size() == 3)
        for (const Shot &s : all)
            if (s.name == args[1])
                shot = &s;
    if (!shot) {
        QTextStream(stderr) << "usage: quorbel-lesson-shots facts|summary picture.png\n";
        return 2;
    }
    const QString out = QFileInfo(args[2]).absoluteFilePath();
    QString program = qEnvironmentVariable("QUORBEL_PROGRAM_DIR");
    if (program.isEmpty())
        program = QStringLiteral(QUORBEL_PROGRAM_DIR);
    QTemporaryDir scratch;
    const QString folder = scratch.path();
    QDir(folder).mkpath(QStringLiteral("Lessons"));
    AppPaths::setProgramFolder(folder);
    AgentEngine::setCharactersFolder(QDir(program).filePath(QStringLiteral("characters")));
    installRealAgentEngine([] { return Stage::instance().characterLayer(); });
    Common::boolMenuReady = true;
    Common::strDataPath = folder;
    Common::intScreenWidth = qint16(QGuiApplication::primaryScreen()->size().width());
    LessonFile::save(LessonFile::lessonFilePath(folder, QStringLiteral("Moon")), shot->rows, {},
                     LessonFile::CopyPolicy::Replace);
    Common::strListPath = LessonFile::lessonFilePath(folder, QStringLiteral("Moon"));
    Common::strListName = QStringLiteral("Moon");

    bool timeOk = false;
    int waitMs = qEnvironmentVariableIntValue("QUORBEL_SHOT_MS", &timeOk);
    if (!timeOk)
        waitMs = shot->waitMs;
    int result = 1;
    QTimer::singleShot(waitMs, &app, [&] {
        const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(0);
        result = picture.save(out) ? 0 : 1;
        std::_Exit(result);
    });
    QTimer::singleShot(0, &app, [] { frmLesson::instance().Show(); });
    app.exec();
    return result;
}
