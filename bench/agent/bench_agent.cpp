/*
 * Measures the animated characters with Google Benchmark: one frame drawn by the renderer alone,
 * then, on a shown stage, the CPU share and frames drawn with one character idle, animating or
 * moving, the delay from Speak to the first word, sound and balloon paint, and the resident memory
 * with three characters shown. Stage builds the window, puts the real character engine on its
 * layer with the source tree's characters and creates the agent, and load adds a character at
 * twice its size. main makes the QApplication before any benchmark runs, since every Stage needs
 * widgets.
 */
#include "BenchSupport.h"

#include "platform/agent/AgentEngine.h"
#include "platform/agent/CharacterData.h"
#include "platform/agent/CharacterRenderer.h"
#include "platform/agent/CharacterWidget.h"
#include "platform/agent/RealAgent.h"
#include "platform/agent/RealCharacter.h"
#include "platform/speech/Utterance.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <numeric>

namespace {

using BenchSupport::processCpuSeconds;
using BenchSupport::residentKb;
using BenchSupport::spin;

// The sentence of 20 words that BM_SpeakToFirstWord speaks on each try.
const QString Sentence20 = QStringLiteral("Here we go, get ready to play the spelling game with "
                                          "all of your friends and see who wins today.");

// The members go in reverse order when a Stage ends: the agent is released first, then the window
// and, as its child, the layer.
struct Stage
{
    QWidget window;
    QWidget *layer;
    std::unique_ptr<Agent> agent;
    Stage()
    {
        window.resize(1280, 800);
        layer = new QWidget(&window);
        layer->setGeometry(window.rect());
        window.show();
        // The lambda captures this, so the layer the engine is given is this Stage's; each new
        // Stage installs the engine again.
        installRealAgentEngine([this] { return layer; }, 1.0);
        AgentEngine::setSettingsFile(QString());
        AgentEngine::setCharactersFolder(QStringLiteral(QUORBEL_SOURCE_ASSETS "/characters"));
        // The settings file and the characters folder are set before the agent is made here.
        agent.reset(Agent::create(nullptr));
    }
    // The static_cast holds because the constructor installed the real engine; height and width
    // are doubled, so a character 128 high is shown 256 high.
    RealCharacter *load(const QString &name, QPoint at)
    {
        agent->characters().Load(name, name + QStringLiteral(".acs"));
        auto *c = static_cast<RealCharacter *>(agent->characters().Item(name));
        c->setHeight(c->Height() * 2);
        c->setWidth(c->Width() * 2);
        c->MoveTo(at.x(), at.y(), 0);
        c->Show(true);
        return c;
    }
};

// Drawing one frame of animation at the game's size, nothing cached.
void BM_DrawFrame(benchmark::State &state)
{
    // DenseRange(0, 2) makes state.range(0) 0, 1 and 2, so each of the three characters is run
    // once.
    const char *names[] = {"merlin", "genie", "peedy"};
    QString why;
    auto data = CharacterData::load(QStringLiteral(QUORBEL_SOURCE_ASSETS "/characters/") +
                                        QString::fromLatin1(names[state.range(0)]),
                                    &why);
    CharacterRenderer renderer(data);
    renderer.setSize(QSize(256, 256));
    renderer.setFrameCacheLimit(1);
    QList<Pose> poses;
    for (const QString &n : data->animationNames()) {
        const AnimationDef *a = data->animation(n);
        // Every third frame of each animation's main part, both ends included where they fall: 10
        // frames give frames 0, 3, 6 and 9.
        for (int f = 0; f <= a->main.frames; f += 3) {
            Pose p;
            data->evaluate(*a, CharacterData::Main, f, p);
            poses << p;
        }
    }
    renderer.render(poses.first()); // parts drawn once
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer.render(poses.at(i)));
        // The index wraps around, so with 30 poses the 31st iteration draws the first one again.
        i = (i + 1) % poses.size();
    }
    state.SetLabel(names[state.range(0)]);
    // kIsRate divides the iteration count by the measured time, giving frames per second.
    state.counters["frames_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
// The time reported is the CPU time of the whole process, all its threads counted.
BENCHMARK(BM_DrawFrame)->DenseRange(0, 2)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// One character on the stage for a few seconds: CPU share of one core and frames drawn.
void runOnStage(benchmark::State &state, const std::function<void(RealCharacter *)> &keepBusy)
{
    for (auto _ : state) {
        // A fresh Stage and character for the iteration, and with Iterations(1) there is only the
        // one.
        Stage stage;
        RealCharacter *c = stage.load(QStringLiteral("Merlin"), QPoint(300, 300));
        // Half a second to settle before the counters start, so the first show is not counted.
        spin(500);
        const quint64 frames0 = c->framesDrawn();
        const double cpu0 = processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QTimer busy;
        QObject::connect(&busy, &QTimer::timeout, [&] { keepBusy(c); });
        // The timer is only started when keepBusy holds a function, so the idle run, given an
        // empty one, never calls it.
        if (keepBusy)
            busy.start(20);
        spin(5000);
        busy.stop();
        const double seconds = wall.elapsed() / 1000.0;
        // With UseManualTime the iteration's time is the wall time of the five seconds.
        state.SetIterationTime(seconds);
        // The process's CPU time over wall time: 0.5 s of CPU in 5 s gives 10, a tenth of one
        // core.
        state.counters["cpu_percent"] = (processCpuSeconds() - cpu0) / seconds * 100.0;
        state.counters["frames_drawn_per_s"] = double(c->framesDrawn() - frames0) / seconds;
        // Worked out from the ticker's interval, not measured: an interval of 40 ms gives 25.
        state.counters["on_screen_fps"] = 1000.0 / AgentTicker::IntervalMs;
    }
}

void BM_IdleCharacter(benchmark::State &state)
{
    runOnStage(state, {});
}
BENCHMARK(BM_IdleCharacter)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AnimatingCharacter(benchmark::State &state)
{
    runOnStage(state, [](RealCharacter *c) {
        // Checked every 20 ms; new animations are queued only once the last ones are done, so the
        // two play again and again.
        if (c->pendingCount() == 0) {
            c->Play(QStringLiteral("Explain"));
            c->Play(QStringLiteral("Congratulate"));
        }
    });
}
BENCHMARK(BM_AnimatingCharacter)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MovingCharacter(benchmark::State &state)
{
    // right outlives each call of the lambda, so the character goes to x 800, then 100, and back.
    bool right = true;
    runOnStage(state, [&right](RealCharacter *c) {
        if (c->pendingCount() == 0) {
            c->MoveTo(right ? 800 : 100, 300);
            right = !right;
        }
    });
}
BENCHMARK(BM_MovingCharacter)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// From Speak to the first word in the balloon, to the balloon's first paint with it, and to
// the first sound (or, with no audio device, the silent clock's start), for a sentence of 20
// words on an idle character: the mean, the median and the worst of the tries. `make bench`
// runs it on a real display (Xvfb) with a sound server.
void BM_SpeakToFirstWord(benchmark::State &state)
{
    // One Stage serves all ten tries, so only the first pays for loading.
    Stage stage;
    RealCharacter *c = stage.load(QStringLiteral("Merlin"), QPoint(300, 300));
    spin(300);
    struct Painted : QObject
    {
        double at = -1;
        QElapsedTimer *clock = nullptr;
        // Notes only the first paint after the clock is set; between tries the clock is null and
        // paints are ignored.
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && clock && at < 0)
                at = clock->nsecsElapsed() / 1e6;
            // Returning false lets the paint go on to the balloon.
            return false;
        }
    } painted;
    // With no balloon widget painted.at stays -1, and each try waits out the 10 s limit.
    if (c->balloonWidget())
        c->balloonWidget()->installEventFilter(&painted);
    QList<double> words, sounds, balloons;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        painted.at = -1;
        painted.clock = &t;
        const RequestPtr r = c->Speak(Sentence20);
        Utterance *u = c->findChildren<Utterance *>().last();
        double sound = -1, word = -1;
        QObject::connect(u, &Utterance::soundStarted, [&] { sound = t.nsecsElapsed() / 1e6; });
        QObject::connect(u, &Utterance::wordsChanged, [&] {
            if (word < 0)
                word = t.nsecsElapsed() / 1e6;
        });
        // A time still -1 after 10 s goes into its list as -1.
        while ((word < 0 || sound < 0 || painted.at < 0) && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // The manual time is the time to the first word alone.
        state.SetIterationTime(word / 1000.0);
        words << word;
        sounds << sound;
        balloons << painted.at;
        painted.clock = nullptr;
        c->Stop();
        // Idle again before the next: the rest of the sentence, already on the synthesiser
        // when the speech was stopped, is finished (it cannot be cut short), and the balloon
        // has closed.
        spin(400);
    }
    const auto mean = [](const QList<double> &v) {
        // qMax keeps the divisor at least 1, so an empty list gives 0.
        return std::accumulate(v.begin(), v.end(), 0.0) / qMax<qsizetype>(1, v.size());
    };
    const auto median = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        // Sorted, an odd count gives the middle value and an even one the mean of the two middle
        // ones: 1, 2, 3, 9 give 2.5; an empty list gives -1.
        return v.isEmpty()    ? -1.0
               : v.size() % 2 ? v.at(v.size() / 2)
                              : (v.at(v.size() / 2 - 1) + v.at(v.size() / 2)) / 2;
    };
    state.counters["first_word_ms"] = mean(words);
    state.counters["first_word_median_ms"] = median(words);
    // Iterations(10) leaves ten values in each list.
    state.counters["first_word_max_ms"] = *std::max_element(words.begin(), words.end());
    state.counters["first_sound_ms"] = mean(sounds);
    state.counters["balloon_drawn_ms"] = median(balloons);
    state.counters["balloon_drawn_max_ms"] = *std::max_element(balloons.begin(), balloons.end());
    state.counters["audio_device"] = AudioOut::hasDevice() ? 1 : 0;
}
BENCHMARK(BM_SpeakToFirstWord)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// Resident memory with the three characters shown at the game's size.
void BM_MemoryThreeCharacters(benchmark::State &state)
{
    for (auto _ : state) {
        // Read before the Stage is made, so rss_added_mb covers the window, the engine and the
        // three characters.
        const long before = residentKb();
        Stage stage;
        stage.load(QStringLiteral("Merlin"), QPoint(100, 300));
        stage.load(QStringLiteral("Genie"), QPoint(450, 300));
        stage.load(QStringLiteral("Peedy"), QPoint(800, 300));
        spin(3000);
        const long after = residentKb();
        state.counters["rss_mb"] = after / 1024.0;
        state.counters["rss_added_mb"] = (after - before) / 1024.0;
        // The time is fixed at one second; the memory counters are what this run gives.
        state.SetIterationTime(1);
    }
}
BENCHMARK(BM_MemoryThreeCharacters)->Iterations(1)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    // A display given in the environment is kept; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
