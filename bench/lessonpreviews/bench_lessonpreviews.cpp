// Google Benchmark, timed by hand: the two previews of the lesson screens, on the fake
// characters (the program's own cost, not the drawing of the animation).

#include "BenchSupport.h"

#include "core/Common.h"
#include "lessons/LessonCreator.h"
#include "lessons/LessonEditor.h"
#include "lessons/LessonFile.h"
#include "lessons/LessonPlayer.h"
#include "lessons/LessonRowList.h"
#include "platform/agent/FakeAgent.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Stage.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

ScriptedDialogs g_dialogs;
QTemporaryDir *g_dir = nullptr;

void setUp()
{
    if (g_dir)
        return;
    static QTemporaryDir dir;
    g_dir = &dir;
    Dialogs::install(&g_dialogs);
    AppPaths::setProgramFolder(dir.path());
    QDir(dir.path()).mkdir(QStringLiteral("Lessons"));
    Common::strDataPath = dir.path();
    Stage::instance().resize(1024, 768);
    FakeAgentEngine::install();
    Common::objAgent = Agent::create(&Stage::instance());
    Common::LoadCharacters();
    Common::character(Common::kMerlin).Show();
}

bool merlinSpoke()
{
    for (const AgentCall &c : FakeAgentEngine::instance().calls())
        if (c.character == QLatin1String("Merlin") && c.action == QLatin1String("Speak"))
            return true;
    return false;
}

// Preview on "Edit Lesson" with the last five rows of a 500-row lesson selected: the lesson
// saved, the player opened and the first of the rows spoken.
void BM_SectionPreviewToFirstWord(benchmark::State &state)
{
    setUp();
    QList<LessonFile::Row> rows;
    for (int i = 1; i <= 500; ++i)
        rows << LessonFile::Row{QStringLiteral("Speech"),
                                QStringLiteral("Row %1: the planets go round the Sun, each on "
                                               "its own path.")
                                    .arg(i),
                                {}};
    LessonFile::save(LessonFile::lessonFilePath(Common::strDataPath, QStringLiteral("Long")), rows,
                     {}, LessonFile::CopyPolicy::Replace);
    LessonEditor &f = LessonEditor::instance();
    f.strList = QStringLiteral("Long");
    f.Show();
    for (auto _ : state) {
        f.lvw->selectRow(496);
        for (int p = 497; p <= 500; ++p)
            f.lvw->selectRow(p, false);
        FakeAgentEngine::instance().clearCalls();
        double at = -1;
        QElapsedTimer t;
        // Looked for every millisecond, also inside the player's waits.
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (at < 0 && merlinSpoke()) {
                at = t.nsecsElapsed() / 1e6;
                if (LessonPlayer *p = LessonPlayer::loaded())
                    p->cmdClose->click();
            }
        });
        driver.start(1);
        t.start();
        f.cmdRun->click();
        while (LessonPlayer::isLoaded() || at < 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        driver.stop();
        state.SetIterationTime(at / 1000.0);
        state.counters["preview_to_first_word_ms"] = at;
    }
}
BENCHMARK(BM_SectionPreviewToFirstWord)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The animation preview's click to Merlin's Play of "Wave".
void BM_ActionPreviewToPlay(benchmark::State &state)
{
    setUp();
    LessonCreator &f = LessonCreator::instance();
    // The characters leave the stage when this screen comes to the front: the first preview
    // shows Merlin before he plays. One preview before the timed ones, so that each of them
    // is the same click: Wave played by a Merlin on show.
    f.Show();
    f.cboAction->setCurrentIndex(56);
    f.cmdPreviewAction->click();
    for (auto _ : state) {
        FakeAgentEngine::instance().clearCalls();
        QElapsedTimer t;
        t.start();
        f.cmdPreviewAction->click();
        const double ms = t.nsecsElapsed() / 1e6;
        if (FakeAgentEngine::instance().callLines() != QStringList{"Merlin:Play:Wave"})
            state.SkipWithError("Merlin did not play Wave, and that alone");
        state.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(BM_ActionPreviewToPlay)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    BenchSupport::setDefaultEnv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchSupport::runBenchmarks(argc, argv);
    return 0;
}
