// Google Benchmark: the list chooser opening on a folder of 10,000 spelling lists, from Show
// to the screen drawn (the list filled and painted), on the offscreen platform with the test
// engine (the visit is not a first one, so Genie says nothing).

#include "BenchSupport.h"

#include "core/Common.h"
#include "platform/agent/FakeAgent.h"
#include "platform/files/AppPaths.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Stage.h"
#include "play/ListChooser.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

namespace {

void chooserOverManyFiles(benchmark::State &state)
{
    const int files = int(state.range(0));
    QTemporaryDir dir;
    AppPaths::setProgramFolder(dir.path());
    QDir(dir.path()).mkdir(QStringLiteral("Lists"));
    for (int i = 0; i < files; ++i) {
        QFile f(dir.filePath(QStringLiteral("Lists/list %1").arg(i, 5, 10, QLatin1Char('0'))));
        if (f.open(QIODevice::WriteOnly))
            f.write("word_word_\r\n");
    }
    HKEY h = 0;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Tavrick\\Brackenloom", 0, nullptr, 0,
                    KEY_ALL_ACCESS, nullptr, &h, nullptr);
    RegSetValueExA(h, "SpellingDemoPlayed", 0, REG_SZ, reinterpret_cast<const BYTE *>("Y"), 2);
    RegCloseKey(h);
    Common::strDataPath = dir.path();
    Common::strGameKind = QStringLiteral("Spelling");

    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        ListChooser &c = ListChooser::instance();
        c.Show();
        c.repaint();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (c.File2->count() != files)
            state.SkipWithError("the list is incomplete");
        c.Unload();
        QCoreApplication::processEvents();
        Form::reapUnloaded();
    }
    Stage::resetForTests();
    AppPaths::setProgramFolder({});
}
BENCHMARK(chooserOverManyFiles)
    ->Arg(10000)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    BenchSupport::setDefaultEnv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FakeAgentEngine::install();
    BenchSupport::runBenchmarks(argc, argv);
    return 0;
}
