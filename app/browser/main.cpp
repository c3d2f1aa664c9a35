// quorbel-browser: the browser windows of the game's lessons, in a program of their own so
// that the web engine and the OpenGL it brings up are loaded only when a web page is shown.
// The game starts it and drives it through its standard input and output
// (src/platform/browser/BrowserProtocol.h); it ends when its standard input ends.

#include "BrowserHost.h"

#include <QApplication>
#include <csignal>
#include <sys/prctl.h>

int main(int argc, char **argv)
{
    // A game that dies takes this program with it: its pipe closes, and should this program
    // be too busy to read it, the signal asked for here ends it all the same.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Writing to a game that has gone must not kill this program before it has closed its
    // windows.
    std::signal(SIGPIPE, SIG_IGN);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorbel"));
    QApplication::setQuitOnLastWindowClosed(false);
    BrowserHost host;
    return app.exec();
}
