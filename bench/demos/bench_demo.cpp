// Google Benchmark, timed by hand, with the real characters at their natural speed: the
// spelling list demonstration started from View Demo on a 1024 x 768 stage.

#include "BenchSupport.h"

#include "core/Common.h"
#include "lists/DemoRunner.h"
#include "lists/SpellingListCreator.h"
#include "platform/agent/AgentEngine.h"
#include "platform/agent/CharacterWidget.h"
#include "platform/agent/RealCharacter.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Stage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {

using BenchSupport::installRealCharacters;
using BenchSupport::processCpuSeconds;

ScriptedDialogs g_dialogs;

SpellingListCreator &screen()
{
    static QTemporaryDir dir;
    static bool ready = false;
    if (!ready) {
        ready = true;
        Dialogs::install(&g_dialogs);
        AppPaths::setProgramFolder(dir.path());
        QFile::copy(QStringLiteral(QUORBEL_SOURCE_ASSETS "/bBut.bmp"), dir.filePath("bBut.bmp"));
        QDir(dir.path()).mkpath(QStringLiteral("Lists"));
        Common::strDataPath = dir.path();
        Stage &stage = Stage::instance();
        stage.resize(1024, 768);
        stage.show();
        installRealCharacters();
        Common::intScreenWidth = 1024;
    }
    SpellingListCreator &f = SpellingListCreator::instance();
    f.Show();
    return f;
}

bool gone(int index)
{
    auto *c = qobject_cast<RealCharacter *>(Common::objCharacters[index].data());
    if (!c)
        return true;
    return !c->isShown() && (!c->characterWidget() || !c->characterWidget()->isVisible());
}

// Plays the demonstration from View Demo and clicks Exit Demo at its wait number stopAt
// after it has played for at least playMs; returns the Exit Demo click's time to both
// characters gone, and the CPU share over the time played.
void playAndStop(int stopAt, int playMs, double *exitToGoneMs, double *cpuShare)
{
    SpellingListCreator &f = screen();
    QElapsedTimer played;
    double cpu0 = 0;
    int waits = 0;
    bool clicked = false;
    QElapsedTimer sinceClick;
    DemoRunner::setTrace([&](const QString &line) {
        // Measured from the first step: loading the characters is not part of the playing.
        if (line.startsWith(QLatin1String("start "))) {
            cpu0 = processCpuSeconds();
            played.start();
        }
        if (!line.startsWith(QLatin1String("wait")) || ++waits < stopAt || clicked ||
            played.elapsed() < playMs)
            return;
        clicked = true;
        *cpuShare = (processCpuSeconds() - cpu0) / (played.nsecsElapsed() / 1e9);
        QTimer::singleShot(0, f.cmdDemo, [&] {
            sinceClick.start();
            f.cmdDemo->click();
        });
    });
    cpu0 = processCpuSeconds();
    played.start();
    f.cmdDemo->click(); // returns when Exit Demo has ended the run
    DemoRunner::setTrace({});
    while (!(gone(Common::kGenie) && gone(Common::kMerlin)) && sinceClick.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    *exitToGoneMs = sinceClick.nsecsElapsed() / 1e6;
}

void BM_DemoCpuWhilePlaying(benchmark::State &state)
{
    double share = 0, gone = 0;
    for (auto _ : state) {
        double ms = 0, cpu = 0;
        // The first eight waits: the opening, the name, the first word with Merlin.
        playAndStop(8, 0, &ms, &cpu);
        state.SetIterationTime(cpu);
        share += cpu;
        gone += ms;
    }
    state.counters["cpu_share_of_one_core"] = share / state.iterations();
    state.counters["exit_to_hidden_ms"] = gone / state.iterations();
}
BENCHMARK(BM_DemoCpuWhilePlaying)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ExitDemoToBothHidden(benchmark::State &state)
{
    double total = 0;
    for (auto _ : state) {
        double ms = 0, cpu = 0;
        // Stopped while Merlin says "cat": both characters are on the screen.
        playAndStop(5, 0, &ms, &cpu);
        state.SetIterationTime(ms / 1000.0);
        total += ms;
    }
    state.counters["exit_to_hidden_ms"] = total / state.iterations();
}
BENCHMARK(BM_ExitDemoToBothHidden)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
