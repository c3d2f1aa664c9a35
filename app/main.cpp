// Quorbel: sets up the platform, then the run begins with the start-up screen.

#include "core/SplashScreen.h"
#include "platform/agent/AgentEngine.h"
#include "platform/browser/BrowserHelper.h"
#include "platform/display/EarlySplashGame.h"
#include "platform/display/FontWarmUp.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Stage.h"
#include "platform/ui/StartupTrace.h"

#include <QApplication>
#include <QFont>
#include <QProcess>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <malloc.h>

namespace {
void substituteFonts()
{
    // The screens were designed with Windows fonts; these free fonts match their metrics
    // (Liberation) or their spirit (DejaVu for Verdana, Comic Neue for Comic Sans MS).
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
}
// Qt draws nothing on a display of fewer than 15 bits per pixel (a 256-colour X screen
// gives it no paint engine), so the game's own boxes could not be seen there. Say so plainly,
// in a box the X server can still draw, and stop.
bool displayCanDraw()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || screen->depth() >= 15)
        return true;
    const QString text =
        QStringLiteral("Quorbel cannot run with your display set to %1-bit colour (%2 colours).\n\n"
                       "Change your display settings to 16-bit colour or, better, 24-bit "
                       "(True Color), then start Quorbel again.")
            .arg(screen->depth())
            .arg(1 << std::min(screen->depth(), 24));
    std::fprintf(stderr, "%s\n", qPrintable(text));
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QProcess::execute(QStringLiteral("xmessage"),
                          {QStringLiteral("-center"), QStringLiteral("-title"),
                           QStringLiteral("Quorbel"), QStringLiteral("-buttons"),
                           QStringLiteral("OK:0"), text});
    return false;
}
} // namespace

int main(int argc, char **argv)
{
    traceStartup("main");
    // One heap for every thread of the game: the speech thread's synthesis, the sound
    // server's client and Qt's helpers allocate little and seldom, and a heap of their own
    // each would keep megabytes of freed memory apart from the game's.
    mallopt(M_ARENA_MAX, 1);
    EarlySplash::adoptPipe();
    warmUpFonts();
    // The game draws everything in software and needs no OpenGL: this keeps Qt from loading
    // its OpenGL support on the X display. The browser program, which draws pages with OpenGL
    // where the machine has it, starts without the setting. A user's own choice is kept.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) {
        qputenv("QT_XCB_GL_INTEGRATION", "none");
        BrowserHelper::leaveOutOfEnvironment(QStringLiteral("QT_XCB_GL_INTEGRATION"));
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorbel"));
    QApplication::setApplicationVersion(QStringLiteral(QUORBEL_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);
    substituteFonts();
    if (!displayCanDraw())
        return 1;
    // The program's own files are found by the bytes of its folder's name; a folder that can be
    // reached no way at all is said in one box, and the game ends: it would find none of them.
    if (const QString why = AppPaths::findExecutableFolder(); !why.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        Dialogs::instance().MsgBox(why, vbOKOnly | vbCritical);
        return 1;
    }

    // Real-window tests may play the characters faster: QUORBEL_TIME_SCALE between 0 and 1
    // shortens every animation, move and spoken word by that factor.
    bool scaled = false;
    double timeScale = qEnvironmentVariable("QUORBEL_TIME_SCALE").toDouble(&scaled);
    if (!scaled || !(timeScale > 0.0 && timeScale <= 1.0))
        timeScale = 1.0;
    installRealAgentEngine([] { return Stage::instance().characterLayer(); }, timeScale);

    SplashScreen &splash = SplashScreen::instance();
    splash.Show();
    return app.exec();
}
