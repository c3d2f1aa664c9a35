// Google Benchmark, timed by hand, with the real characters on the game screen: a spelling
// game of one player waits for an answer; GO with a wrong answer, Replay, and the game
// waiting with the hint shown.

#include "BenchSupport.h"

#include "core/Common.h"
#include "platform/agent/AgentEngine.h"
#include "platform/agent/CharacterWidget.h"
#include "platform/agent/RealAgent.h"
#include "platform/agent/RealCharacter.h"
#include "platform/files/AppPaths.h"
#include "platform/speech/Utterance.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Stage.h"
#include "platform/ui/Waits.h"
#include "play/frmSpell1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {

using BenchSupport::processCpuSeconds;
using BenchSupport::spin;

// Notes the first paint of one widget.
class PaintSpy : public QObject
{
public:
    explicit PaintSpy(QWidget *w) { w->installEventFilter(this); }
    double at = -1;
    QElapsedTimer *clock = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && clock && at < 0)
            at = clock->nsecsElapsed() / 1e6;
        return QObject::eventFilter(watched, event);
    }
};

ScriptedDialogs g_dialogs;

// A game of one player, its first word asked and said to its end.
frmSpell1 &game()
{
    static QTemporaryDir dir;
    static frmSpell1 *screen = nullptr;
    if (screen)
        return *screen;
    Dialogs::install(&g_dialogs);
    AppPaths::setProgramFolder(dir.path());
    QFile::copy(QStringLiteral(QUORBEL_SOURCE_ASSETS "/bBut.bmp"), dir.filePath("bBut.bmp"));
    QFile::copy(QStringLiteral(QUORBEL_SOURCE_ASSETS "/StarMap.jpg"), dir.filePath("StarMap.jpg"));
    QDir(dir.path()).mkpath(QStringLiteral("Lists"));
    QFile list(dir.filePath(QStringLiteral("Lists/animals")));
    list.open(QIODevice::WriteOnly);
    list.write("elephant__An elephant has a long trunk.\r\n");
    list.close();

    Stage &stage = Stage::instance();
    stage.resize(1024, 768);
    stage.show();
    BenchSupport::installRealCharacters();
    Common::objAgent = Agent::create(nullptr);
    Common::LoadCharacters();
    Common::intScreenWidth = 1024;
    Common::strGameKind = QStringLiteral("Spelling");
    Common::strListPath = list.fileName();
    Common::strListName = QStringLiteral("animals");
    Common::intNumPlayers = 1;
    Common::strPlayers = {
        {QStringLiteral("Ann"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}};
    screen = &frmSpell1::instance();
    screen->Show();
    return *screen;
}

// Until the asking character has nothing left to do.
void settle(frmSpell1 &f)
{
    Waits::WaitForRequest(f.objGameRequest, &f);
    spin(2500);
}

// From a click to the asker's next words in its balloon.
double clickToFirstWord(frmSpell1 &f, GraphicalButton *button, PaintSpy *hint = nullptr,
                        double *hintDrawn = nullptr)
{
    auto *asker = static_cast<RealCharacter *>(&f.asker());
    const QList<Utterance *> before = asker->findChildren<Utterance *>();
    QElapsedTimer t;
    if (hint) {
        hint->at = -1;
        hint->clock = &t;
    }
    double word = -1;
    QList<QMetaObject::Connection> links;
    auto watch = [&](QObject *child) {
        auto *u = qobject_cast<Utterance *>(child);
        if (!u || before.contains(u))
            return;
        links << QObject::connect(u, &Utterance::wordsChanged, [&] {
            if (word < 0)
                word = t.nsecsElapsed() / 1e6;
        });
    };
    t.start();
    button->click();
    for (int guard = 0; word < 0 && guard < 100000; ++guard) {
        for (Utterance *u : asker->findChildren<Utterance *>())
            watch(u);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (t.elapsed() > 10000)
            break;
    }
    while (hint && hint->at < 0 && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    if (hintDrawn)
        *hintDrawn = hint ? hint->at : -1;
    for (const auto &l : links)
        QObject::disconnect(l);
    return word;
}

void BM_WrongAnswerToTryAgainAndHint(benchmark::State &state)
{
    frmSpell1 &f = game();
    PaintSpy spy(f.lblHint);
    double words = 0, hints = 0;
    int n = 0;
    for (auto _ : state) {
        settle(f);
        f.txtAnswer->setText(QStringLiteral("elefant"));
        double drawn = -1;
        const double word = clickToFirstWord(f, f.cmdGo, &spy, &drawn);
        state.SetIterationTime(word / 1000.0);
        words += word;
        hints += drawn;
        ++n;
    }
    state.counters["first_word_ms"] = words / n;
    state.counters["hint_drawn_ms"] = hints / n;
}
BENCHMARK(BM_WrongAnswerToTryAgainAndHint)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ReplayToFirstWord(benchmark::State &state)
{
    frmSpell1 &f = game();
    double words = 0;
    int n = 0;
    for (auto _ : state) {
        settle(f);
        const double word = clickToFirstWord(f, f.cmdReplay);
        state.SetIterationTime(word / 1000.0);
        words += word;
        ++n;
    }
    state.counters["first_word_ms"] = words / n;
}
BENCHMARK(BM_ReplayToFirstWord)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The game waiting for an answer, the hint shown, the characters idle: CPU over 20 s.
void BM_WaitingWithHintShown(benchmark::State &state)
{
    frmSpell1 &f = game();
    for (auto _ : state) {
        settle(f);
        if (f.lblHint->text().isEmpty()) {
            f.txtAnswer->setText(QStringLiteral("elefant"));
            f.cmdGo->click();
            settle(f);
        }
        const double cpu0 = processCpuSeconds();
        QElapsedTimer t;
        t.start();
        spin(20000);
        const double wall = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(wall);
        state.counters["cpu_percent_of_core"] = 100.0 * (processCpuSeconds() - cpu0) / wall;
    }
}
BENCHMARK(BM_WaitingWithHintShown)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    BenchSupport::setDefaultEnv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchSupport::runBenchmarks(argc, argv);
    return 0;
}
