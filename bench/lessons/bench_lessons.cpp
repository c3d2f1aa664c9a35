// Google Benchmark, timed by hand: the lesson player reading a long lesson and starting it,
// Merlin's first word of a speech row, and the memory the player holds while the sample
// lesson plays.
//
// The player plays inside its activation, in waits, so every measure is taken by a timer
// that runs inside those waits.

#include "BenchSupport.h"

#include "core/Common.h"
#include "lessons/LessonFile.h"
#include "lessons/LessonPlayer.h"
#include "platform/agent/AgentEngine.h"
#include "platform/agent/CharacterWidget.h"
#include "platform/agent/FakeAgent.h"
#include "platform/agent/RealAgent.h"
#include "platform/files/AppPaths.h"
#include "platform/speech/Utterance.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Stage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

QTemporaryDir *g_dir = nullptr;

using BenchSupport::driveUntil;
using BenchSupport::residentMb;
using BenchSupport::spin;

void setUpFolders()
{
    g_dir = &BenchSupport::playerFolders();
}

// A 500-row lesson of about 30 KB: speech, facts, references, actions and markers, the first
// row a speech row.
QString longLesson()
{
    using Row = LessonFile::Row;
    QList<Row> rows;
    const QStringList actions = {"Explain", "Greet", "Pleased", "Suggest", "Announce"};
    for (int i = 0; rows.size() < 500; ++i) {
        rows << Row{"Speech",
                    QStringLiteral(
                        "Part %1 of the lesson. The planets go round the Sun, each on its own "
                        "path, and the Moon goes round the Earth. Watch them closely, and "
                        "then tell me what you saw.")
                        .arg(i),
                    {}}
             << Row{"Unspoken Fact",
                    QStringLiteral("Fact %1: a year is one trip round the Sun, and a day is one "
                                   "turn of the Earth.")
                        .arg(i),
                    {}}
             << Row{"Action", actions.at(i % actions.size()), {}}
             << Row{"Reference", QStringLiteral("Our Solar System, page %1").arg(i), {}}
             << Row{"Clear Fact", {}, {}};
    }
    const QString path = g_dir->filePath(QStringLiteral("Lessons/Long Lesson"));
    LessonFile::save(path, rows, {true, "Quiz", "Our Solar System"},
                     LessonFile::CopyPolicy::Replace);
    return path;
}

// From Show to the first row's Speak (the file read, deciphered and split, Merlin shown).
void BM_ShowToFirstRowDispatched(benchmark::State &state)
{
    setUpFolders();
    FakeAgentEngine &fake = FakeAgentEngine::install();
    fake.setMode(FakeAgentEngine::Mode::Manual);
    Common::objAgent = Agent::create(nullptr);
    Common::LoadCharacters();
    const QString path = longLesson();
    state.counters["lesson_bytes"] = double(QFile(path).size());
    double total = 0;
    int n = 0;
    for (auto _ : state) {
        Common::strListPath = path;
        Common::strListName = QStringLiteral("Long Lesson");
        fake.clearCalls();
        LessonPlayer &player = LessonPlayer::instance();
        // A previewed section closes without bringing the menu back.
        player.boolPreview = true;
        player.startLine = 1;
        player.endLine = 500;
        QElapsedTimer t;
        double at = -1;
        t.start();
        player.Show();
        driveUntil([&] {
            for (const RequestPtr &r : fake.openRequests()) {
                // Merlin's Show is answered at once; the first Speak is the first row.
                bool speak = false;
                for (const AgentCall &c : fake.calls())
                    speak = speak || (c.character == QLatin1String("Merlin") &&
                                      c.action == QLatin1String("Speak"));
                if (speak) {
                    at = t.nsecsElapsed() / 1e6;
                    LessonPlayer::instance().cmdClose->click();
                    fake.finishAll(Request::Interrupted);
                    return true;
                }
                fake.finish(r);
            }
            return false;
        });
        BenchSupport::closeLessonPlayer();
        state.SetIterationTime(at / 1000.0);
        total += at;
        ++n;
    }
    state.counters["show_to_first_row_ms"] = total / n;
}
BENCHMARK(BM_ShowToFirstRowDispatched)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The real characters, loaded once.
void realCharacters()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    setUpFolders();
    BenchSupport::installRealCharacters();
    Common::objAgent = Agent::create(nullptr);
    Common::LoadCharacters();
}

// From a speech row's dispatch (Merlin's Speak making its utterance) to its first word in
// the balloon.
void BM_SpeechRowToFirstWord(benchmark::State &state)
{
    realCharacters();
    const QString path = g_dir->filePath(QStringLiteral("Lessons/Speech"));
    LessonFile::save(path,
                     {{"Speech",
                       "The Sun is a star, and the planets go round it on paths we call "
                       "orbits, year after year after year.",
                       {}}},
                     {}, LessonFile::CopyPolicy::Replace);
    double total = 0;
    int n = 0;
    for (auto _ : state) {
        Common::strListPath = path;
        Common::strListName = QStringLiteral("Speech");
        // Merlin as the characters' holder has him now: a screen that binds the characters
        // anew (the menu's first activation) would replace the one of the pass before.
        const QPointer<Character> merlin = Common::objCharacters[Common::kMerlin];
        if (!merlin) {
            state.SkipWithError("Merlin is not loaded");
            break;
        }
        const QList<Utterance *> before = merlin->findChildren<Utterance *>();
        LessonPlayer &player = LessonPlayer::instance();
        QElapsedTimer t;
        double dispatched = -1, word = -1;
        QList<QMetaObject::Connection> links;
        player.Show();
        driveUntil([&] {
            if (!merlin)
                return true;
            for (Utterance *u : merlin->findChildren<Utterance *>()) {
                if (before.contains(u) || dispatched >= 0)
                    continue;
                dispatched = 0;
                t.start();
                links << QObject::connect(u, &Utterance::wordsChanged, [&] {
                    if (word < 0)
                        word = t.nsecsElapsed() / 1e6;
                });
            }
            return word >= 0;
        });
        for (const auto &l : links)
            QObject::disconnect(l);
        BenchSupport::closeLessonPlayer();
        spin(500);
        if (word < 0) {
            state.SkipWithError("Merlin's first word never came");
            break;
        }
        state.SetIterationTime(word / 1000.0);
        total += word;
        ++n;
    }
    if (n > 0)
        state.counters["first_word_ms"] = total / n;
}
BENCHMARK(BM_SpeechRowToFirstWord)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// The sample lesson played by the real characters for 20 s: resident memory before Show,
// at its highest while playing, and at the end.
void BM_SampleLessonResidentMemory(benchmark::State &state)
{
    realCharacters();
    const QString lessons = g_dir->filePath(QStringLiteral("Lessons"));
    QDir(lessons).mkpath(QStringLiteral("LSample Lesson"));
    const QString src = QStringLiteral(QUORBEL_SOURCE_ASSETS "/Lessons/");
    QFile::copy(src + QStringLiteral("Sample Lesson"), lessons + QStringLiteral("/Sample Lesson"));
    for (const QString &f : QDir(src + QStringLiteral("LSample Lesson")).entryList(QDir::Files))
        QFile::copy(src + QStringLiteral("LSample Lesson/") + f,
                    lessons + QStringLiteral("/LSample Lesson/") + f);
    for (auto _ : state) {
        Common::strListPath = lessons + QStringLiteral("/Sample Lesson");
        Common::strListName = QStringLiteral("Sample Lesson");
        const double before = residentMb();
        double peak = before;
        QElapsedTimer t;
        t.start();
        LessonPlayer::instance().Show();
        driveUntil(
            [&] {
                peak = qMax(peak, residentMb());
                return t.elapsed() > 20000;
            },
            30000);
        state.counters["rss_before_mb"] = before;
        state.counters["rss_peak_mb"] = peak;
        state.counters["rss_end_mb"] = residentMb();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        BenchSupport::closeLessonPlayer();
    }
}
BENCHMARK(BM_SampleLessonResidentMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    BenchSupport::setDefaultEnv("QT_MEDIA_BACKEND", "gstreamer");
    BenchSupport::setDefaultEnv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchSupport::runBenchmarks(argc, argv);
    return 0;
}
