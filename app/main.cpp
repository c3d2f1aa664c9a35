// Quorbel: sets up the platform, then the run begins with the start-up screen.

#include "core/frmSplash.h"
#include "platform/agent/AgentEngine.h"
#include "platform/ui/Stage.h"

#include <QApplication>
#include <QFont>
#include <cstdio>
#include <ctime>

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
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("QUORBEL_STARTUP_TRACE")) {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        std::fprintf(stderr, "quorbel-trace main %lld.%09ld\n", (long long)ts.tv_sec, ts.tv_nsec);
    }
    // Qt's GStreamer media backend works without an audio device; keep a user's own choice.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorbel"));
    QApplication::setApplicationVersion(QStringLiteral(QUORBEL_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);
    substituteFonts();

    installRealAgentEngine([] { return Stage::instance().characterLayer(); });

    frmSplash &splash = frmSplash::instance();
    splash.Show();
    return app.exec();
}
