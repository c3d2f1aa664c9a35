// Google Benchmark, timed by hand, with the real characters: Genie's demonstration of making a
// lesson, started from View Demo on "Create a Lesson" on a 1024 x 768 stage. While it plays:
// CPU as a share of one core, resident memory (its peak, and its growth from the first step to
// the end), the length of the run, and the load average of the machine (a busy machine
// slows the run and raises the CPU figure).
//
//   bench_lessondemo            the whole demonstration at time scale 0.15, then its
//                               opening at normal speed up to the first wait after a minute
//                               (the CPU figure users see), about four minutes
//   bench_lessondemo --benchmark_repetitions=2
//                               each of them twice in the same process: memory that keeps
//                               growing from one run's end to the next one's is a leak
//   bench_lessondemo --full     also the whole demonstration at normal speed (time scale 1),
//                               about fifteen minutes: its length is the one users wait
//
// The offscreen platform is used unless QT_QPA_PLATFORM says otherwise; for figures in a
// real window run it under a virtual X display:
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" bench_lessondemo --full
// Speech needs no audio device: without one the characters keep the pace of their words.

#include "BenchSupport.h"

#include "core/Common.h"
#include "lessons/LessonCreator.h"
#include "lists/DemoRunner.h"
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
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

using BenchSupport::installRealCharacters;
using BenchSupport::processCpuSeconds;
using BenchSupport::residentMb;

// The machine's load average over the last minute.
double loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.readAll().split(' ').first().toDouble();
}

ScriptedDialogs g_dialogs;

LessonCreator &screen()
{
    static QTemporaryDir dir;
    static bool ready = false;
    if (!ready) {
        ready = true;
        Dialogs::install(&g_dialogs);
        AppPaths::setProgramFolder(dir.path());
        // The screen's own pictures and the demonstration's three.
        for (const char *file : {"bBut.bmp", "bgnew.jpg", "StarMap.jpg", "Click7.wav",
                                 "demoFilebox.png", "demoEditForm.png", "demoCutPaste.png"})
            QFile::copy(QStringLiteral(QUORBEL_SOURCE_ASSETS "/") + QLatin1String(file),
                        dir.filePath(QLatin1String(file)));
        QDir(dir.path()).mkpath(QStringLiteral("Lessons"));
        Common::strDataPath = dir.path();
        Common::boolMenuReady = true;
        Stage &stage = Stage::instance();
        stage.resize(1024, 768);
        stage.show();
        installRealCharacters();
        Common::intScreenWidth = 1024;
    }
    LessonCreator &f = LessonCreator::instance();
    f.Show();
    return f;
}

struct Run
{
    double seconds = 0;    // from the first step to the end (or to Exit Demo)
    double cpuShare = 0;   // CPU time over that time
    double rssStartMb = 0; // at the first step, the characters loaded
    double rssPeakMb = 0;
    double rssEndMb = 0;
    double loadMean = 0; // the one-minute load average, sampled every second
    int waits = 0;
    bool ended = false; // the script reached its end
    bool failed = false;
};

// Plays the demonstration from View Demo at the given time scale. With stopAfterMs > 0,
// Exit Demo is clicked at the first wait after that much playing.
Run play(double timeScale, int stopAfterMs = 0)
{
    LessonCreator &f = screen();
    AgentEngine::setTimeScale(timeScale);
    Run run;
    QElapsedTimer played;
    double cpu0 = 0;
    double loadSum = 0;
    int loadSamples = 0;
    bool started = false, stopping = false;
    auto finish = [&] {
        run.seconds = played.nsecsElapsed() / 1e9;
        run.cpuShare = (processCpuSeconds() - cpu0) / run.seconds;
        run.rssEndMb = residentMb();
        run.rssPeakMb = qMax(run.rssPeakMb, run.rssEndMb);
        started = false;
    };
    // Memory and load are looked at while the run waits on the characters.
    QTimer sampler;
    sampler.setInterval(1000);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (!started)
            return;
        run.rssPeakMb = qMax(run.rssPeakMb, residentMb());
        loadSum += loadAverage();
        ++loadSamples;
    });
    sampler.start();
    DemoRunner::setTrace([&](const QString &line) {
        // Measured from the first step: loading the characters is not part of the playing.
        if (line.startsWith(QLatin1String("start "))) {
            started = true;
            cpu0 = processCpuSeconds();
            played.start();
            run.rssStartMb = run.rssPeakMb = residentMb();
            loadSum = loadAverage();
            loadSamples = 1;
        } else if (line == QLatin1String("end") && started) {
            run.ended = true;
            finish();
        } else if (line.startsWith(QLatin1String("error"))) {
            run.failed = true;
        } else if (line.startsWith(QLatin1String("wait")) && started) {
            ++run.waits;
            if (stopAfterMs > 0 && !stopping && played.elapsed() >= stopAfterMs) {
                stopping = true;
                finish();
                QTimer::singleShot(0, f.cmdDemo, [&f] { f.cmdDemo->click(); });
            }
        }
    });
    f.cmdDemo->click(); // returns when the run has ended, or Exit Demo has stopped it
    DemoRunner::setTrace({});
    sampler.stop();
    if (started)
        finish();
    run.loadMean = loadSamples ? loadSum / loadSamples : -1;
    // The end hides both characters: let them go before the next run.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return run;
}

void report(benchmark::State &state, const Run &r, double growthMb)
{
    state.counters["cpu_share_of_one_core"] = r.cpuShare;
    state.counters["rss_start_mb"] = r.rssStartMb;
    state.counters["rss_peak_mb"] = r.rssPeakMb;
    state.counters["rss_end_mb"] = r.rssEndMb;
    state.counters["rss_growth_mb"] = growthMb;
    state.counters["length_s"] = r.seconds;
    state.counters["waits"] = r.waits;
    state.counters["load_avg_1min"] = r.loadMean;
    if (r.failed)
        state.SkipWithError("the demonstration ended by an error");
}

QString minutesSeconds(double seconds)
{
    const int s = qRound(seconds);
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// The whole demonstration at a raised time scale: every step, row and picture frame in a
// few minutes. The characters draw more frames for each second of the script, so its CPU
// share is above the one at normal speed.
void BM_LessonDemoWholeRaised(benchmark::State &state)
{
    for (auto _ : state) {
        const Run r = play(0.15);
        state.SetIterationTime(r.seconds);
        report(state, r, r.rssEndMb - r.rssStartMb);
        if (!r.ended)
            state.SkipWithError("the demonstration did not reach its end");
    }
}

// The opening at normal speed, stopped by Exit Demo at the first wait after half a minute
// (the waits there are far apart: it plays for about a minute): the CPU share users see.
void BM_LessonDemoNormalSpeedStretch(benchmark::State &state)
{
    for (auto _ : state) {
        const Run r = play(1.0, 30000);
        state.SetIterationTime(r.seconds);
        report(state, r, r.rssEndMb - r.rssStartMb);
    }
}

// The whole demonstration at normal speed: the length users wait.
void BM_LessonDemoWholeNormalSpeed(benchmark::State &state)
{
    for (auto _ : state) {
        const double load0 = loadAverage();
        const Run r = play(1.0);
        state.SetIterationTime(r.seconds);
        report(state, r, r.rssEndMb - r.rssStartMb);
        if (!r.ended)
            state.SkipWithError("the demonstration did not reach its end");
        std::fprintf(stderr,
                     "lesson demonstration at normal speed: %s (%.1f s), %d waits, CPU %.1f%% "
                     "of one core, resident memory %.1f MB at the start, peak %.1f MB, %.1f MB "
                     "at the end; load average %.2f at the start, %.2f on average\n",
                     qPrintable(minutesSeconds(r.seconds)), r.seconds, r.waits, r.cpuShare * 100,
                     r.rssStartMb, r.rssPeakMb, r.rssEndMb, load0, r.loadMean);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bool full = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--full") == 0) {
            full = true;
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_LessonDemoWholeRaised", BM_LessonDemoWholeRaised)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("BM_LessonDemoNormalSpeedStretch", BM_LessonDemoNormalSpeedStretch)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    if (full)
        benchmark::RegisterBenchmark("BM_LessonDemoWholeNormalSpeed", BM_LessonDemoWholeNormalSpeed)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
