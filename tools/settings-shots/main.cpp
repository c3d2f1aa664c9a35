// quorbel-settings-shots <screen> <picture.png>
//   screen: settings, settings-network, about or sysinfo
// Shows that screen on the stage of the real display, as the game would, and saves a
// picture of the whole screen once it has been drawn. Run it under Xvfb for a fixed size:
//   xvfb-run -a -s "-screen 0 1024x768x24" quorbel-settings-shots about about.png

#include "core/AboutBox.h"
#include "core/Common.h"
#include "core/SettingsScreen.h"
#include "core/SystemInfoWindow.h"
#include "platform/agent/FakeAgent.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/Stage.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: quorbel-settings-shots "
                               "settings|settings-network|about|sysinfo picture.png\n";
        return 2;
    }
    const QString screen = args[1];
    const QString out = args[2];

    QString program = qEnvironmentVariable("QUORBEL_PROGRAM_DIR");
    if (program.isEmpty())
        program = QStringLiteral(QUORBEL_PROGRAM_DIR);
    AppPaths::setProgramFolder(program);
    // Nothing here speaks: the property sheet is not opened.
    FakeAgentEngine::install();
    Common::strProductName = QStringLiteral("Quorbel Game");
    Common::boolPlayIntro = true;
    Common::strDataPath = program;

    if (screen == QLatin1String("settings") || screen == QLatin1String("settings-network")) {
        SettingsScreen &f = SettingsScreen::instance();
        f.Show();
        if (screen == QLatin1String("settings-network")) {
            f.optNetwork->click();
            f.selectFolder(program);
            f.cmdTest->click();
        }
    } else if (screen == QLatin1String("about") || screen == QLatin1String("sysinfo")) {
        AboutBox::instance().Show(vbModeless);
        if (screen == QLatin1String("sysinfo"))
            SystemInfoWindow::open();
    } else {
        QTextStream(stderr) << "unknown screen: " << screen << "\n";
        return 2;
    }

    int result = 1;
    QTimer::singleShot(1500, &app, [&] {
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        result = shot.save(out) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return result;
}
