// Google Benchmark, timed by hand, with the real characters on the game screen: a spelling
// game of one player waits for an answer; GO with a wrong answer, Replay, GO with the right
// answer, and the game waiting with the hint shown.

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
#include "play/GameScreen.h"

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
#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>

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
    std::function<bool()> armed; // paints before it holds are not noted

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && clock && at < 0 && (!armed || armed()))
            at = clock->nsecsElapsed() / 1e6;
        return QObject::eventFilter(watched, event);
    }
};

ScriptedDialogs g_dialogs;

// A game of one player, its first word asked and said to its end.
GameScreen &game()
{
    static QTemporaryDir dir;
    static GameScreen *screen = nullptr;
    if (screen)
        return *screen;
    Dialogs::install(&g_dialogs);
    AppPaths::setProgramFolder(dir.path());
    QFile::copy(QStringLiteral(QUORBEL_SOURCE_ASSETS "/bBut.bmp"), dir.filePath("bBut.bmp"));
    QFile::copy(QStringLiteral(QUORBEL_SOURCE_ASSETS "/StarMap.jpg"), dir.filePath("StarMap.jpg"));
    QDir(dir.path()).mkpath(QStringLiteral("Lists"));
    QFile list(dir.filePath(QStringLiteral("Lists/animals")));
    list.open(QIODevice::WriteOnly);
    // The same word many times over, so that right answers never run the list out.
    for (int i = 0; i < 60; ++i)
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
    screen = &GameScreen::instance();
    screen->Show();
    return *screen;
}

// Until the characters have nothing left to do (a speech started by the last click may
// still be going), and a moment more for the balloon to close.
void settle(GameScreen &f)
{
    Waits::WaitForRequest(f.objGameRequest, &f);
    QElapsedTimer t;
    t.start();
    auto busy = [] {
        for (int c = 0; c < 3; ++c)
            if (static_cast<RealCharacter &>(Common::character(c)).pendingCount() > 0)
                return true;
        return false;
    };
    while (busy() && t.elapsed() < 30000)
        spin(50);
    // The balloons close a moment after the last word.
    auto balloonShown = [] {
        for (int c = 0; c < 3; ++c) {
            auto &ch = static_cast<RealCharacter &>(Common::character(c));
            if (ch.balloonWidget() && ch.balloonWidget()->isVisible())
                return true;
        }
        return false;
    };
    t.restart();
    while (balloonShown() && t.elapsed() < 5000)
        spin(50);
    spin(300);
}

// From a click to the asker's next words in its balloon; balloonDrawn: to the balloon's
// first paint after them.
double clickToFirstWord(GameScreen &f, GraphicalButton *button, PaintSpy *hint = nullptr,
                        double *hintDrawn = nullptr, double *balloonDrawn = nullptr,
                        double *spoken = nullptr)
{
    double asked = -1; // when the speech was asked for (seen within a millisecond)
    auto *asker = static_cast<RealCharacter *>(&f.asker());
    const QList<Utterance *> before = asker->findChildren<Utterance *>();
    QElapsedTimer t;
    if (hint) {
        hint->at = -1;
        hint->clock = &t;
    }
    std::unique_ptr<PaintSpy> balloonSpy;
    if (balloonDrawn && asker->balloonWidget()) {
        balloonSpy = std::make_unique<PaintSpy>(asker->balloonWidget());
        balloonSpy->clock = &t;
    }
    double word = -1;
    QList<QMetaObject::Connection> links;
    QList<Utterance *> watched;
    auto watch = [&](QObject *child) {
        auto *u = qobject_cast<Utterance *>(child);
        if (!u || before.contains(u) || watched.contains(u))
            return;
        watched << u;
        if (asked < 0)
            asked = t.nsecsElapsed() / 1e6;
        links << QObject::connect(u, &Utterance::wordsChanged, [&] {
            if (word < 0)
                word = t.nsecsElapsed() / 1e6;
        });
    };
    if (balloonSpy)
        balloonSpy->armed = [&word] { return word >= 0; };
    // A click may wait inside (GO on a right answer waits for the congratulations and the
    // praise): new speeches are looked for on a timer, which runs in those waits too.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (Utterance *u : asker->findChildren<Utterance *>())
            watch(u);
    });
    look.start(1);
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
    look.stop();
    if (balloonDrawn) {
        while (balloonSpy && balloonSpy->at < 0 && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        *balloonDrawn = balloonSpy ? balloonSpy->at : -1;
    }
    if (spoken)
        *spoken = asked;
    for (const auto &l : links)
        QObject::disconnect(l);
    return word;
}

void BM_WrongAnswerToTryAgainAndHint(benchmark::State &state)
{
    GameScreen &f = game();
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
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

double median(QList<double> v)
{
    if (v.isEmpty())
        return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v.at(v.size() / 2) : (v.at(v.size() / 2 - 1) + v.at(v.size() / 2)) / 2;
}

// From a click to the asker's first word and to its balloon drawn, and from the speech being
// asked for (Speak) to its balloon drawn: median and worst run.
void clickToBalloon(benchmark::State &state, GraphicalButton *(*button)(GameScreen &),
                    const QString &answer)
{
    GameScreen &f = game();
    QList<double> words, balloons, fromSpeak;
    for (auto _ : state) {
        settle(f);
        if (!answer.isEmpty())
            f.txtAnswer->setText(answer);
        double drawn = -1, asked = -1;
        const double word = clickToFirstWord(f, button(f), nullptr, nullptr, &drawn, &asked);
        state.SetIterationTime(qMax(word, drawn) / 1000.0);
        words << word;
        balloons << drawn;
        fromSpeak << drawn - asked;
    }
    state.counters["first_word_ms"] = median(words);
    state.counters["balloon_drawn_ms"] = median(balloons);
    state.counters["balloon_drawn_max_ms"] = *std::max_element(balloons.begin(), balloons.end());
    state.counters["speak_to_balloon_ms"] = median(fromSpeak);
    state.counters["speak_to_balloon_max_ms"] =
        *std::max_element(fromSpeak.begin(), fromSpeak.end());
}

void BM_ReplayToFirstWord(benchmark::State &state)
{
    clickToBalloon(
        state, [](GameScreen &f) { return f.cmdReplay; }, QString());
}
BENCHMARK(BM_ReplayToFirstWord)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// GO on the right answer: the congratulations (the characters' animations, which the game
// waits for), then the praise in the asker's balloon; speak_to_balloon is the praise's own
// wait, from its Speak.
void BM_RightAnswerToPraise(benchmark::State &state)
{
    clickToBalloon(
        state, [](GameScreen &f) { return f.cmdGo; }, QStringLiteral("elephant"));
}
BENCHMARK(BM_RightAnswerToPraise)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Resident memory with the game screen up and a word asked (one player, offscreen).
void BM_MemoryInGame(benchmark::State &state)
{
    GameScreen &f = game();
    for (auto _ : state) {
        settle(f);
        state.counters["rss_mb"] = BenchSupport::residentKb() / 1024.0;
        state.SetIterationTime(1);
    }
}
BENCHMARK(BM_MemoryInGame)->Iterations(1)->UseManualTime();

// The game waiting for an answer, the hint shown, the characters idle: CPU over 10 s.
void BM_WaitingWithHintShown(benchmark::State &state)
{
    GameScreen &f = game();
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
        spin(10000);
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
