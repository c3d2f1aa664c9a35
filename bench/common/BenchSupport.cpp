/*
 * Helpers the benchmarks share: the process's resident memory and CPU time, the Qt event loop run
 * for a time or until a test comes true, once-made temporary folders for the authoring screens or
 * the lesson player, the real characters, and the benchmark run itself. The folder helpers keep
 * their QTemporaryDir in function statics, so a folder lasts until the process ends and later
 * calls get the first call's folder back.
 */
#include "BenchSupport.h"

#include "core/Common.h"
#include "lessons/LessonPlayer.h"
#include "platform/agent/AgentEngine.h"
#include "platform/agent/FakeAgent.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Stage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>

namespace BenchSupport {

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line like "VmRSS:  12345 kB" becomes "12345 kB" after the six letters and the spaces go,
    // and its first word gives 12345; with no such line the result is -1.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

double residentMb()
{
    const long kb = residentKb();
    // -1 passes through; 2048 kB gives 2.0.
    return kb < 0 ? -1 : kb / 1024.0;
}

double processCpuSeconds()
{
    timespec ts{};
    // This clock counts the CPU time of all the process's threads.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

void spin(int ms)
{
    // A loop of its own, so timers, paints and signals go on while it waits.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void driveUntil(const std::function<bool()> &tick, int limitMs)
{
    QTimer driver;
    bool done = false;
    // Once tick has returned true it is not called again.
    QObject::connect(&driver, &QTimer::timeout, [&] { done = done || tick(); });
    driver.start(1);
    QElapsedTimer t;
    t.start();
    // The limit is checked between waits of at most 10 ms, so it may run over by about that much.
    while (!done && t.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

QTemporaryDir &authoringFolders(const QString &listFolder)
{
    static QTemporaryDir dir;
    static bool made = false;
    // The list folder of the first call is the only one made; later calls return the same folder
    // whatever they ask.
    if (made)
        return dir;
    made = true;
    AppPaths::setProgramFolder(dir.path());
    QFile::copy(QStringLiteral(QUORBEL_SOURCE_ASSETS "/bBut.bmp"), dir.filePath("bBut.bmp"));
    QDir(dir.path()).mkpath(QStringLiteral("data/") + listFolder);
    Common::strDataPath = dir.filePath(QStringLiteral("data"));
    Common::boolMenuReady = true; // the run's start work is done
    FakeAgentEngine::install();
    return dir;
}

QTemporaryDir &playerFolders()
{
    static QTemporaryDir dir;
    // Static, so the dialogs outlive every use Dialogs::install gives them.
    static ScriptedDialogs dialogs;
    static bool made = false;
    if (made)
        return dir;
    made = true;
    Dialogs::install(&dialogs);
    AppPaths::setProgramFolder(dir.path());
    for (const char *sub : {"Lists", "QList", "MathList", "Lessons"})
        QDir(dir.path()).mkdir(QLatin1String(sub));
    Common::strDataPath = dir.path();
    // The menu a closed player brings back is a return to it, as in the game: its first
    // activation (the settings read, the characters loaded anew) belongs to the start.
    Common::boolMenuReady = true;
    Stage &stage = Stage::instance();
    stage.resize(1024, 768);
    stage.show();
    Common::intScreenWidth = 1024;
    return dir;
}

void installRealCharacters()
{
    AgentEngine::setSettingsFile(QString());
    AgentEngine::setCharactersFolder(QStringLiteral(QUORBEL_SOURCE_ASSETS "/characters"));
    installRealAgentEngine([] { return Stage::instance().characterLayer(); }, 1.0);
}

void closeLessonPlayer()
{
    // The close button is clicked only on a player that is loaded and not unloaded.
    if (LessonPlayer::isLoaded() && !LessonPlayer::instance().isUnloaded())
        LessonPlayer::instance().cmdClose->click();
    QElapsedTimer t;
    t.start();
    // After 5 s the wait gives up and returns whether the player has gone or not.
    while (LessonPlayer::isLoaded() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void setDefaultEnv(const char *name, const char *value)
{
    // A variable set to an empty value is replaced too.
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, value);
}

void runBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

} // namespace BenchSupport
