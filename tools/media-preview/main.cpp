// Plays a clip (the fireworks by default) through the game's media player in a window, with
// a label raised in front of the picture as the characters' layer would be. Prints the
// picture size, the resident memory halfway through and at the end, and quits at the end.
//
//   media-preview [file] [--size WxH]

#include "platform/media/MediaPlayer.h"
#include "platform/ui/RuntimeError.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <cstdio>

namespace {
// Reads VmRSS from /proc/self/status, in kB, and returns -1 when the file cannot be opened or has
// no such line. For example, "VmRSS:   51234 kB" becomes "51234 kB" after mid(6) and trimmed, and
// the first word before a space gives 51234.
long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}
} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built and only when unset, so a backend chosen in the environment
    // still wins.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    QString file = QStringLiteral(QUORBEL_SOURCE_ASSETS "/fireworks.mpg");
    QSize size(800, 600);
    const QStringList args = app.arguments();
    // "--size" takes the next argument as WxH; for example, "1024x768" gives 1024 by 768, and a
    // malformed value gives zeros. Any other argument replaces the file, so the last one wins. A
    // trailing "--size" with no value is taken as the file name.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--size") && i + 1 < args.size()) {
            const QStringList wh = args[++i].split(QLatin1Char('x'));
            size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
        } else {
            file = args[i];
        }
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("Media preview"));
    window.resize(size);
    window.setStyleSheet(QStringLiteral("background: #204060;"));
    // The player covers the window's area at its first size and is not resized if the window
    // changes.
    MediaPlayer *player = MediaPlayer::create(&window);
    player->setGeometry(window.rect());
    QLabel front(QStringLiteral("In front of the clip"), &window);
    front.setStyleSheet(
        QStringLiteral("background: #ffe060; color: #202020; font: bold 20px; padding: 8px;"));
    front.adjustSize();
    front.move(20, size.height() - front.height() - 20);
    window.show();

    QElapsedTimer clock;
    clock.start();
    try {
        player->setFileName(file);
    } catch (const RuntimeError &e) {
        std::fprintf(stderr, "error %d: %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    std::printf("opened in %lld ms, picture %dx%d, resident %ld kB\n",
                static_cast<long long>(clock.elapsed()), player->ImageSourceWidth(),
                player->ImageSourceHeight(), residentKb());
    // The player is raised first and the label after it, so the label ends up in front of the
    // picture.
    player->raise();
    front.raise();
    player->show();
    player->Play();
    // The clock restarts so the finished line reports playing time only. From here the peak is
    // sampled every 250 ms.
    clock.restart();
    long peak = 0;
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, [&] { peak = std::max(peak, residentKb()); });
    sample.start(250);
    // This fires once at 5 s, even if the clip has already finished.
    QTimer::singleShot(5000, [&] {
        std::printf("at 5 s: state %d, resident %ld kB\n", player->PlayState(), residentKb());
        std::fflush(stdout);
    });
    QObject::connect(player, &MediaPlayer::finished, [&] {
        std::printf("finished after %lld ms, peak resident %ld kB\n",
                    static_cast<long long>(clock.elapsed()), peak);
        player->hide();
        QTimer::singleShot(300, &app, &QApplication::quit);
    });
    return app.exec();
}
