// quorbel-board-preview <picture.png> [expression]
// Shows the arithmetic blackboard with its brown frame and legs where the game screen has
// them, scaled to the whole screen, writes the expression on it and saves a picture of the
// screen once it has been drawn. Also prints how long a layout on the real board takes.
// Run it under Xvfb for a fixed size:
//   xvfb-run -a -s "-screen 0 800x600x24" quorbel-board-preview board.png

#include "platform/ui/FormScaler.h"
#include "play/Blackboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

namespace {

QWidget *brown(QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(128, 64, 0));
    w->setPalette(pal);
    return w;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // As the game does at start-up: the board's Verdana is drawn in DejaVu Sans.
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        QTextStream(stderr) << "usage: quorbel-board-preview picture.png [expression]\n";
        return 2;
    }
    const QString out = args[1];
    QString expr =
        args.size() == 3
            ? args[2]
            : QStringLiteral("125+3|4*16/8-2|3+1000-250*3+99*12-45|60+(7|8-1|2)/5+12345*6");

    // The game screen: designed 21030 x 15120 twips; the picture box under its caption bar.
    QWidget screen;
    screen.setAutoFillBackground(true);
    QPalette pal = screen.palette();
    pal.setColor(QPalette::Window, QColor(20, 24, 60));
    screen.setPalette(pal);
    FormScaler scaler(QSize(21030, 15120));
    QWidget *legLeft = brown(&screen);
    QWidget *legRight = brown(&screen);
    QWidget *frame = brown(&screen);
    auto *board = new Blackboard(&screen);
    scaler.add(legLeft, QRect(600, 5880 + 600, 135, 2775));
    scaler.add(legRight, QRect(6960, 5880 + 600, 135, 2775));
    scaler.add(frame, QRect(360, 3480 + 600, 6975, 3495 + 20 + 120));
    scaler.add(board, QRect(480, 3600 + 600, 6735, 3495));
    board->addTemplatesTo(scaler);

    const QSize size = QGuiApplication::primaryScreen()->size();
    screen.setGeometry(QRect(QPoint(0, 0), size));
    scaler.apply(size);
    screen.show();

    QElapsedTimer timer;
    timer.start();
    const int rounds = 200;
    const QString hundred =
        QStringLiteral("125+3|4*16/8-2|3+1000-250*3+(7|8-1|2)/5+99*12-45|60+8/4+123456-7|9*3+1|2+"
                       "1|3+1|4+1|5+1|6/7+888+1234567")
            .left(100);
    for (int i = 0; i < rounds; ++i) {
        QString e = hundred;
        board->LayOutBoard(e);
        board->ClearBoard();
    }
    QTextStream(stdout) << "board " << board->width() << " px wide: one layout of a "
                        << hundred.size() << "-character question with its labels: "
                        << double(timer.nsecsElapsed()) / rounds / 1000.0 << " us\n";

    board->LayOutBoard(expr);
    int result = 1;
    QTimer::singleShot(1000, &app, [&] {
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        result = shot.save(out) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return result;
}
