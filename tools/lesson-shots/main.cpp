// quorbel-lesson-shots <shot> <picture.png> [<second picture.png>]
// Plays a short lesson in the lesson player on the real display, in a scratch program folder,
// and saves a picture of the whole screen after the shot's time (and, given a second name,
// another a second later). Run it under Xvfb:
//   xvfb-run -a -s "-screen 0 1024x768x24" quorbel-lesson-shots facts a.png
// QUORBEL_SHOT_MS overrides the shot's time; QUORBEL_SHOT_DOCUMENT names a document file to
// show in the document shot in place of the tool's own. The shots:
//   facts, summary   the fact label and reference strip; the fact summary
//   picture          a framed picture beside a fact
//   document         a rich text document
//   clip             a background with a clip playing in the right half while Merlin speaks
//   web, after       a web page (served by the tool itself) over the paused player with
//                    Continue; the player after Continue has been clicked

#include "core/Common.h"
#include "lessons/LessonFile.h"
#include "lessons/LessonPlayer.h"
#include "platform/agent/AgentEngine.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/Stage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadialGradient>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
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
    int continueAtMs = 0; // clicks Continue then, when it shows
};

// Media of the tool's own, drawn here.
QImage moonPicture()
{
    QImage image(260, 200, QImage::Format_RGB32);
    image.fill(QColor(10, 14, 40));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(130, 100, 80, 110, 80);
    glow.setColorAt(0, QColor(250, 248, 225));
    glow.setColorAt(1, QColor(170, 168, 150));
    p.setBrush(glow);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(130, 100), 75, 75);
    p.setBrush(QColor(140, 138, 125));
    for (const QPointF c : {QPointF(105, 80), QPointF(150, 125), QPointF(160, 75)})
        p.drawEllipse(c, 12, 12);
    p.setPen(QColor(255, 255, 220));
    for (int i = 0; i < 30; ++i)
        p.drawPoint((i * 97) % 260, (i * 53) % 200);
    return image;
}

QImage skyBackground()
{
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(8, 10, 50));
    sky.setColorAt(1, QColor(70, 40, 110));
    p.fillRect(image.rect(), sky);
    p.setPen(QColor(255, 255, 230));
    for (int i = 0; i < 120; ++i)
        p.drawPoint((i * 131) % 400, (i * 71) % 300);
    p.fillRect(QRect(0, 250, 400, 50), QColor(20, 60, 30));
    return image;
}

const char *const kMoonRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
    "{\\colortbl;\\red0\\green0\\blue160;\\red180\\green0\\blue0;}"
    "\\fs44\\b\\cf1 Our Moon\\b0\\cf0\\fs28\\par\\par "
    "The Moon is about \\b 384,000 km\\b0  away. Light from it takes a little more "
    "than \\i one second\\i0  to reach us.\\par\\par "
    "\\cf2 Did you know?\\cf0  The Moon has no air, so there is no weather: footprints "
    "left there stay for a very long time.\\par\\par "
    "\\f1\\fs24 A caf\\'e9 on the Moon would have a wonderful view of the Earth.\\par}";

// A web server of the tool's own, on this computer, with one page.
QTcpServer *servePage(QObject *parent)
{
    auto *server = new QTcpServer(parent);
    if (!server->listen(QHostAddress::LocalHost))
        return server;
    QObject::connect(server, &QTcpServer::newConnection, server, [server] {
        while (QTcpSocket *socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                if (!socket->property("answered").isNull())
                    return;
                socket->setProperty("answered", true);
                const QByteArray page =
                    "<!doctype html><html><head><title>The Moon</title></head>"
                    "<body style='font-family:sans-serif;background:#eef4ff'>"
                    "<h1 style='color:#224'>The Moon</h1><p>The Moon goes round the Earth "
                    "once a month. Its face changes as the Sun lights more or less of the side "
                    "we see.</p><ul><li>New Moon</li><li>First quarter</li><li>Full Moon</li>"
                    "<li>Last quarter</li></ul></body></html>";
                socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                              "Content-Length: " +
                              QByteArray::number(page.size()) + "\r\nConnection: close\r\n\r\n" +
                              page);
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return server;
}

QList<Shot> shots(const QString &media, const QString &program, quint16 port)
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
    const QString page = QStringLiteral("http://127.0.0.1:%1/moon.html").arg(port);
    const QList<Row> picture = {
        {"Unspoken Fact", "The Moon goes round the Earth once a month.", {}},
        {"Picture", "Moon.jpg", media + "/Moon.jpg"},
        {"Speech", "Here is a picture of the Moon. Can you see its craters?", {}},
    };
    const QList<Row> document = {
        {"Document", "Our Moon.rtf", media + "/Our Moon.rtf"},
        {"Speech", "Read this page about the Moon with me.", {}},
    };
    const QList<Row> clip = {
        {"Background", "Night Sky.bmp", media + "/Night Sky.bmp"},
        {"Video/Audio", "fireworks.mpg", program + "/fireworks.mpg"},
        {"Speech",
         "Look at the sky light up. Fireworks are made of tiny bits of metal that "
         "glow when they burn.",
         {}},
    };
    const QList<Row> web = {
        {"Speech", "Let us look at a page about the Moon.", {}},
        {"Web", page, {}},
        {"Pause", "", {}},
        {"Speech", "Welcome back. Now we know the phases of the Moon.", {}},
        {"Unspoken Fact", "The Moon has four main phases.", {}},
    };
    return {
        {QStringLiteral("facts"), 9000, facts},      {QStringLiteral("summary"), 24000, summary},
        {QStringLiteral("picture"), 9000, picture},  {QStringLiteral("document"), 8000, document},
        {QStringLiteral("clip"), 6000, clip},        {QStringLiteral("web"), 12000, web},
        {QStringLiteral("after"), 20000, web, 13000}};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString program = qEnvironmentVariable("QUORBEL_PROGRAM_DIR");
    if (program.isEmpty())
        program = QStringLiteral(QUORBEL_PROGRAM_DIR);
    QTemporaryDir scratch;
    const QString folder = scratch.path();
    const QString media = QDir(folder).filePath(QStringLiteral("media"));
    QDir(folder).mkpath(QStringLiteral("media"));
    moonPicture().save(media + QStringLiteral("/Moon.jpg"), "JPG", 90);
    skyBackground().save(media + QStringLiteral("/Night Sky.bmp"), "BMP");
    {
        // QUORBEL_SHOT_DOCUMENT names a document of one's own to show in its place.
        // Copied, not read: a document of hundreds of megabytes would add its size to the
        // memory the shot is measured by.
        const QString rtfPath = media + QStringLiteral("/Our Moon.rtf");
        if (const QString own = qEnvironmentVariable("QUORBEL_SHOT_DOCUMENT"); !own.isEmpty()) {
            QFile::copy(own, rtfPath);
        } else {
            QFile rtf(rtfPath);
            if (rtf.open(QIODevice::WriteOnly))
                rtf.write(kMoonRtf);
        }
    }
    QTcpServer *server = servePage(&app);

    const QList<Shot> all = shots(media, program, server->serverPort());
    const Shot *shot = nullptr;
    if (args.size() == 3 || args.size() == 4)
        for (const Shot &s : all)
            if (s.name == args[1])
                shot = &s;
    if (!shot) {
        QTextStream(stderr) << "usage: quorbel-lesson-shots "
                               "facts|summary|picture|document|clip|web|after picture.png "
                               "[second.png]\n";
        return 2;
    }
    const QString out = QFileInfo(args[2]).absoluteFilePath();
    const QString second = args.size() == 4 ? QFileInfo(args[3]).absoluteFilePath() : QString();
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
    if (shot->continueAtMs > 0) {
        QTimer::singleShot(shot->continueAtMs, &app, [] {
            LessonPlayer &player = LessonPlayer::instance();
            if (player.cmdContinue->isVisible())
                player.cmdContinue->click();
        });
    }
    QTimer::singleShot(waitMs, &app, [&] {
        const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(0);
        result = picture.save(out) ? 0 : 1;
        if (second.isEmpty())
            std::_Exit(result);
        QTimer::singleShot(1000, &app, [&] {
            const QPixmap later = QGuiApplication::primaryScreen()->grabWindow(0);
            std::_Exit(later.save(second) && result == 0 ? 0 : 1);
        });
    });
    QTimer::singleShot(0, &app, [] { LessonPlayer::instance().Show(); });
    app.exec();
    return result;
}
