// Google Benchmark: one turn of an arithmetic game, from GO on a right answer to the next
// question's blackboard drawn. The test engine completes the characters' requests at once,
// so the figure is the game's own work: the check, the reward's bookkeeping and scoreboard,
// clearing the board, drawing the next line, the answer boxes, the layout and the paint.

#include "BenchSupport.h"

#include "core/Common.h"
#include "platform/agent/FakeAgent.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/Form.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Stage.h"
#include "play/Blackboard.h"
#include "play/GameScreen.h"
#include "play/MathGameRound.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

void goToNextBoard(benchmark::State &state)
{
    QTemporaryDir dir;
    AppPaths::setProgramFolder(dir.path());
    QDir(dir.path()).mkdir(QStringLiteral("MathList"));
    const QString path = dir.filePath(QStringLiteral("MathList/Long"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write the list");
        // Every question has the answer 3 over 4, and a board that wraps.
        for (int i = 0; i < 5000; ++i)
            f.write("125+3|4*16/8-2|3+1000-250*3+(7|8-1|2)/5+99*12-45|60+8/4+1|2+1|4_3 over "
                    "4@a long question\r\n");
    }
    Stage::instance().resize(1024, 768);
    Stage::instance().show();
    Common::intScreenWidth = 1024;
    Common::strGameKind = QStringLiteral("Math");
    Common::strListPath = path;
    Common::strListName = QStringLiteral("Long");
    Common::intNumPlayers = 1;
    Common::strPlayers = {
        {QStringLiteral("Ann"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}};
    Common::objAgent = Agent::create(nullptr);
    Common::LoadCharacters();

    GameScreen &game = GameScreen::instance();
    game.Show(); // the entrance, the greeting and the first question
    for (auto _ : state) {
        game.txtAnswerNumerator->setText(QStringLiteral("3"));
        game.txtAnswerDenom->setText(QStringLiteral("4"));
        QElapsedTimer t;
        t.start();
        game.cmdGo->click(); // returns once the next question has been spoken
        game.repaint();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (game.fraBoard->elements().isEmpty() || !game.cmdGo->isEnabled())
            state.SkipWithError("the next question is not on the board");
    }
    game.Unload();
    QCoreApplication::processEvents();
    Form::reapUnloaded();
    Stage::resetForTests();
    AppPaths::setProgramFolder({});
}
BENCHMARK(goToNextBoard)->Iterations(500)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    BenchSupport::setDefaultEnv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FakeAgentEngine::install();
    BenchSupport::runBenchmarks(argc, argv);
    return 0;
}
