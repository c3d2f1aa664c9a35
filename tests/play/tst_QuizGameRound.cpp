// The multiple-choice round on the game screen, with the fake characters and a simulated
// clock: what is said for a right and a wrong answer, when the four answers appear, Replay,
// GO with nothing chosen, the quiz's reward rules, the lines left out and the end of a quiz.

#include "support/RoundTest.h"

#include "core/Common.h"
#include "platform/files/AppPaths.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Random.h"
#include "platform/ui/Stage.h"
#include "play/GameScores.h"
#include "play/GameScreen.h"
#include "play/QuizGameRound.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <cmath>
#include <memory>

namespace {

const QByteArray kFrance = "What is the capital of France?_Rome_Paris_Madrid_Berlin_2_";
const QByteArray kPlanet = "Which is the largest planet?_Mars_Jupiter_Venus_Earth_2_";
const QByteArray kOcean = "Which is the largest ocean?_Pacific_Indian_Arctic_Atlantic_1_";

// A clock whose time moves only when the simulation moves it: seconds since midnight are the
// start of the day given plus the simulated milliseconds, wrapping at midnight.
class SimClock : public Clock
{
public:
    double secondsSinceMidnight() const override
    {
        return std::fmod(m_wall + m_ms / 1000.0, 86400.0);
    }
    qint64 monotonicMs() const override { return m_ms; }
    void scheduleWake(qint64 ms) override
    {
        m_wakes << m_ms + std::max<qint64>(0, ms);
        Clock::scheduleWake(0); // the waiting loop looks at the clock again
    }

    // The clock reads `seconds` now.
    void setWall(double seconds) { m_wall = seconds - m_ms / 1000.0; }
    qint64 now() const { return m_ms; }
    void moveTo(qint64 ms) { m_ms = std::max(m_ms, ms); }
    // The earliest wake asked for that is still ahead, or -1.
    qint64 nextWake()
    {
        m_wakes.removeIf([this](qint64 at) { return at <= m_ms; });
        return m_wakes.isEmpty() ? -1 : *std::min_element(m_wakes.begin(), m_wakes.end());
    }
    int wakesAsked() const { return int(m_wakes.size()); }

private:
    double m_wall = 36000.0;
    qint64 m_ms = 0;
    QList<qint64> m_wakes;
};

// Runs simulated time: every request the characters get takes no time but the questions'
// speeches, which take the time the test gives; Timer1 runs on simulated time too. Time
// jumps to the next thing due (a speech's end, Timer1, a wake the clock was asked for) only
// when nothing else is left to do, so a wait that asked for no wake sleeps to its speech's end.
class Sim : public QObject
{
public:
    Sim(SimClock &clock, FakeAgentEngine &agents, QList<qint64> questionMs)
        : m_clock(clock)
        , m_agents(agents)
        , m_questionMs(std::move(questionMs))
    {
        m_agents.setMode(FakeAgentEngine::Mode::Manual);
        connect(&m_tick, &QTimer::timeout, this, [this] { tick(); });
        m_tick.start(1);
    }
    ~Sim() override { m_agents.setMode(FakeAgentEngine::Mode::AutoComplete); }

    void watch(GameScreen *screen) { m_screen = screen; }

    struct Question
    {
        qint64 spokenAt = -1; // Speak issued
        qint64 endsAt = -1;
        double wallAtStart = 0;
        qint64 shownAt = -1; // the answers first seen
        bool goEnabledWhenShown = false;
    };
    QList<Question> questions;
    qint64 timerStartedAt = -1;
    int timerInterval = 0;

private:
    static bool isQuestion(const RequestPtr &r)
    {
        const QString &t = r->argument();
        return r->kind() == QLatin1String("Speak") &&
               (t.startsWith(QLatin1String("ann, ")) || t.startsWith(QLatin1String("bob, ")));
    }

    void tick()
    {
        const qint64 now = m_clock.now();
        // The answers of the question being asked, as the last step left them.
        if (m_screen && !questions.isEmpty()) {
            Question &q = questions.last();
            if (q.shownAt < 0 && m_screen->lvwAnswer->isVisible()) {
                q.shownAt = now;
                q.goEnabledWhenShown = m_screen->cmdGo->isEnabled();
            }
        }
        bool acted = false;
        for (const RequestPtr &r : m_agents.openRequests()) {
            if (!m_endAt.contains(r.get())) {
                qint64 length = 0;
                if (isQuestion(r)) {
                    Question q;
                    q.spokenAt = now;
                    q.wallAtStart = m_clock.secondsSinceMidnight();
                    length = m_questionMs.value(questions.size(), 0);
                    q.endsAt = now + length;
                    questions << q;
                }
                m_endAt.insert(r.get(), now + length);
                m_held << r; // keeps its address from being taken by a later request
            }
            if (m_endAt.value(r.get()) <= now) {
                m_agents.finish(r);
                acted = true;
            }
        }
        if (m_screen && m_screen->Timer1->isActive()) {
            timerInterval = m_screen->Timer1->interval();
            timerStartedAt = now;
            m_timerDue = now + timerInterval;
            m_screen->Timer1->stop(); // it runs here, on simulated time
        }
        if (m_timerDue >= 0 && m_timerDue <= now && m_screen) {
            m_timerDue = -1;
            QVERIFY(QMetaObject::invokeMethod(m_screen->Timer1, "timeout"));
            acted = true;
        }
        if (acted)
            return;
        // Nothing left to do at this moment: on to the next thing due.
        qint64 next = m_clock.nextWake();
        auto consider = [&next](qint64 at) {
            if (at >= 0 && (next < 0 || at < next))
                next = at;
        };
        consider(m_timerDue);
        for (const RequestPtr &r : m_agents.openRequests())
            consider(m_endAt.value(r.get(), -1));
        if (next > now)
            m_clock.moveTo(next);
    }

    SimClock &m_clock;
    FakeAgentEngine &m_agents;
    QList<qint64> m_questionMs;
    QHash<const Request *, qint64> m_endAt;
    QList<RequestPtr> m_held;
    qint64 m_timerDue = -1;
    QPointer<GameScreen> m_screen;
    QTimer m_tick;
};

} // namespace

class TestQuizRound : public RoundTest
{
    Q_OBJECT

    void list(const QByteArray &bytes) { putList("QList", "Capitals", bytes); }

    static QuizGameRound &round(GameScreen &f) { return *static_cast<QuizGameRound *>(f.round()); }

    // Chooses answer row k (1 to 4) as a click would, and presses GO.
    static void choose(GameScreen &f, int k)
    {
        f.lvwAnswer->show();
        f.lvwAnswer->setCurrentRow(k - 1);
        QVERIFY(f.cmdGo->isEnabled());
        f.cmdGo->click();
        QTest::qWait(5);
    }

private Q_SLOTS:
    void init()
    {
        openStage();
        QDir(dir->path()).mkdir(QStringLiteral("help"));
        HelpFiles::setFolder(dir->filePath(QStringLiteral("help")));
        Common::strGameKind = QStringLiteral("Quiz");
        Common::boolMenuReady = true;
        showCharacters();
    }

    void cleanup() { closeStage(); }

    // The first question: the layout, what the asker does, the four rows in order with their
    // numbers, and the buttons a quiz offers.
    void firstQuestion()
    {
        players({"Ann", "Bob"});
        list(kFrance + "\r\n" + kPlanet + "\r\n");
        Random::script({0.0});
        GameScreen &f = play();
        QCOMPARE(f.round() != nullptr, true);
        QCOMPARE(
            callsFrom(mark() - 2),
            (QStringList{"Merlin:Play:Read", "Merlin:Speak:ann, What is the capital of France?"}));
        QCOMPARE(round(f).spokenQuestion(), QStringLiteral("ann, What is the capital of France?"));
        QVERIFY(f.fmeQuiz->isVisible());
        QVERIFY(f.txtAnswer->isHidden());
        QVERIFY(f.txtAnswer->text().isEmpty());
        QVERIFY(f.cmdHint->isHidden());
        QVERIFY(f.cmdPass->isHidden());
        QVERIFY(f.cmdGo->isEnabled());
        QVERIFY(f.cmdReplay->isEnabled());
        QVERIFY(f.txtScore->isVisible());
        QCOMPARE(f.Timer1->interval(), QuizGameRound::kFirstQuestionMs);
        QCOMPARE(f.lvwAnswer->count(), 4);
        const QStringList answers{"Rome", "Paris", "Madrid", "Berlin"};
        for (int k = 0; k < 4; ++k)
            QCOMPARE(f.lvwAnswer->item(k)->text(), answers[k]);
        QCOMPARE(Common::strPlayers[0][2], QStringLiteral("1"));
    }

    // GO judges the chosen row: right is rewarded with the quiz's column and scores; wrong
    // tells the right answer. Either way the next question follows.
    void rightAndWrong_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QString>("score");
        // Rnd: the first line, congratulation set 1, praise 3, the second line.
        QTest::newRow("right") << 2
                               << QStringList{"Merlin:Play:Congratulate", "Genie:Play:Congratulate",
                                              "Peedy:Play:Congratulate",
                                              "Merlin:Speak:<praise 3> ann."}
                               << "1";
        QTest::newRow("wrong") << 1
                               << QStringList{"Merlin:Speak:Sorry ann.",
                                              "Merlin:Speak:The correct answer was: Paris."}
                               << "0";
    }
    void rightAndWrong()
    {
        QFETCH(int, row);
        QFETCH(QStringList, said);
        QFETCH(QString, score);
        players({"Ann", "Bob"});
        list(kFrance + "\r\n" + kPlanet + "\r\n");
        Random::script({0.0, 0.0, 2.0 / 18 + 0.001, 0.9});
        GameScreen &g = play();
        said.replaceInStrings(QStringLiteral("<praise 3>"), Common::strPraise[3]);
        const int from = mark();
        choose(g, row);
        const QStringList expected =
            said + QStringList{"Genie:Play:Read", "Genie:Speak:bob, Which is the largest planet?"};
        QCOMPARE(callsFrom(from), expected);
        QCOMPARE(Common::strPlayers[0][1], score);
        QCOMPARE(Common::strPlayers[0][2], QStringLiteral("1"));
        QCOMPARE(Common::strPlayers[1][2], QStringLiteral("1"));
        // The scoreboard as GO left it, before the next question was counted.
        QCOMPARE(g.txtScore->toPlainText(),
                 QStringLiteral("Ann    %1 out of 1 %2%\nBob    0 out of 0 0%\n")
                     .arg(score, score == "1" ? "100" : "0"));
        // The next question's answers come 100 ms after GO has finished.
        QCOMPARE(g.Timer1->interval(), QuizGameRound::kAfterGoMs);
        QVERIFY(g.Timer1->isActive());
    }

    // When the answers appear, on simulated time. The first question: at the first of 4 s
    // past the second its speech began, or Timer1's 6000 ms. A later one: the same 4 s rule,
    // or 100 ms after GO has finished, which is after the question has been spoken. The wait
    // sleeps until the clock wakes it: without the wake it asked for, the answers would come
    // only when the speech ends.
    void answersAppear_data()
    {
        QTest::addColumn<qint64>("firstMs"); // how long each question is spoken
        QTest::addColumn<qint64>("secondMs");
        QTest::addColumn<double>("secondWall");  // the clock when the second question begins
        QTest::addColumn<qint64>("firstShown");  // ms after the first question began
        QTest::addColumn<qint64>("secondShown"); // ms after the second question began
        QTest::newRow("2 s questions")
            << qint64(2000) << qint64(2000) << 50000.0 << qint64(6000) << qint64(2100);
        QTest::newRow("10 s questions, on the second")
            << qint64(10000) << qint64(10000) << 50000.0 << qint64(4001) << qint64(4001);
        QTest::newRow("begun at .4: rounded down")
            << qint64(3000) << qint64(10000) << 50000.4 << qint64(6000) << qint64(3601);
        QTest::newRow("begun at .6: rounded up")
            << qint64(3000) << qint64(10000) << 50000.6 << qint64(6000) << qint64(4401);
        QTest::newRow("begun at an even .5: rounded down")
            << qint64(3000) << qint64(10000) << 50000.5 << qint64(6000) << qint64(3501);
        QTest::newRow("begun at an odd .5: rounded up")
            << qint64(3000) << qint64(10000) << 50001.5 << qint64(6000) << qint64(4501);
        QTest::newRow("4 s question: after its speech")
            << qint64(2000) << qint64(4000) << 50000.0 << qint64(6000) << qint64(4100);
        QTest::newRow("just before midnight: through Timer1")
            << qint64(2000) << qint64(10000) << 86398.6 << qint64(6000) << qint64(10100);
        QTest::newRow("due at midnight exactly: through Timer1")
            << qint64(2000) << qint64(10000) << 86395.6 << qint64(6000) << qint64(10100);
        QTest::newRow("due a second before midnight")
            << qint64(2000) << qint64(10000) << 86395.2 << qint64(6000) << qint64(3801);
    }
    void answersAppear()
    {
        QFETCH(qint64, firstMs);
        QFETCH(qint64, secondMs);
        QFETCH(double, secondWall);
        QFETCH(qint64, firstShown);
        QFETCH(qint64, secondShown);
        players({"Ann", "Bob"});
        list(kFrance + "\r\n" + kPlanet + "\r\n");
        Random::script({0.0, 0.9});
        SimClock clock;
        clock.setWall(50000.0);
        Clock::install(&clock);
        Sim sim(clock, env->agents, {firstMs, secondMs});
        sim.watch(&GameScreen::instance());
        GameScreen &f = play(); // the entrance and greeting take no time here
        QCOMPARE(sim.questions.size(), 1);
        QCOMPARE(sim.timerInterval, QuizGameRound::kFirstQuestionMs);
        QCOMPARE(sim.timerStartedAt, sim.questions[0].spokenAt);
        QTRY_VERIFY_WITH_TIMEOUT(sim.questions[0].shownAt >= 0, 5000);
        QCOMPARE(sim.questions[0].shownAt - sim.questions[0].spokenAt, firstShown);
        // GO stays disabled until the question has been spoken.
        QCOMPARE(sim.questions[0].goEnabledWhenShown, firstShown >= firstMs);

        QTRY_VERIFY_WITH_TIMEOUT(f.cmdGo->isEnabled(), 5000);
        clock.setWall(secondWall);
        f.lvwAnswer->setCurrentRow(0); // wrong: no reward, no time passes
        f.cmdGo->click();
        QTRY_VERIFY_WITH_TIMEOUT(sim.questions.size() == 2 && sim.questions[1].shownAt >= 0, 5000);
        const Sim::Question &q = sim.questions[1];
        QCOMPARE(q.wallAtStart, secondWall);
        QCOMPARE(q.shownAt - q.spokenAt, secondShown);
        QCOMPARE(q.goEnabledWhenShown, secondShown >= secondMs);
        if (secondShown > 2000 && secondShown < secondMs) {
            QVERIFY(secondShown >= 3500 && secondShown <= 4501);
        }
        QTRY_VERIFY_WITH_TIMEOUT(f.cmdGo->isEnabled(), 5000);
        Clock::install(&env->clock);
    }

    // Replay repeats the question alone, as often as it is pressed; nothing else changes.
    void replayTwice()
    {
        players({"Ann", "Bob"});
        list(kFrance + "\r\n" + kPlanet + "\r\n");
        Random::script({0.0});
        GameScreen &f = play();
        const int from = mark();
        f.cmdReplay->click();
        f.cmdReplay->click();
        QTest::qWait(5);
        QCOMPARE(callsFrom(from), (QStringList{"Merlin:Speak:What is the capital of France?",
                                               "Merlin:Speak:What is the capital of France?"}));
        QVERIFY(f.cmdGo->isEnabled());
        QVERIFY(f.cmdReplay->isEnabled());
        QCOMPARE(f.turns().intAskedCount, 1);
        QCOMPARE(Common::strPlayers[0][2], QStringLiteral("1"));
    }

    // GO with no answer chosen judges nothing: the question stays open and the answers get
    // the focus; choosing one afterwards is judged as usual.
    void goWithNothingChosen()
    {
        players({"Ann", "Bob"});
        list(kFrance + "\r\n" + kPlanet + "\r\n");
        Random::script({0.0, 0.0, 0.5, 0.9});
        GameScreen &f = play();
        QVERIFY(f.lvwAnswer->selectedItems().isEmpty());
        const int from = mark();
        f.cmdGo->click();
        QTest::qWait(5);
        QCOMPARE(callsFrom(from), QStringList());
        QVERIFY(f.cmdGo->isEnabled());
        QVERIFY(f.cmdReplay->isEnabled());
        QCOMPARE(f.focusWidget(), f.lvwAnswer);
        QCOMPARE(f.turns().intAskedCount, 1);
        QCOMPARE(Common::strPlayers[0][1], QStringLiteral("0"));
        choose(f, 2);
        QCOMPARE(Common::strPlayers[0][1], QStringLiteral("1"));
        QCOMPARE(f.turns().intAskedCount, 2);
    }

    // Answers are shown as they stand and spoken without speech tags of their own.
    void answersAsPlainText()
    {
        players({"Ann"});
        list("Which one is right?_<b>bold</b>_\\Pau=9000\\_&amp;_x_2_\r\n");
        GameScreen &f = play();
        QCOMPARE(f.lvwAnswer->item(0)->text(), QStringLiteral("<b>bold</b>"));
        QCOMPARE(f.lvwAnswer->item(1)->text(), QStringLiteral("\\Pau=9000\\"));
        QCOMPARE(f.lvwAnswer->item(2)->text(), QStringLiteral("&amp;"));
        const int from = mark();
        choose(f, 1);
        QCOMPARE(callsFrom(from).mid(0, 2),
                 (QStringList{"Merlin:Speak:Sorry ann.",
                              "Merlin:Speak:The correct answer was: \\\\Pau=9000\\\\."}));
    }

    // A long answer is wrapped onto several lines of its row, never cut off.
    void longAnswerWraps()
    {
        players({"Ann"});
        const QByteArray longAnswer =
            QByteArray("A small icy world far beyond Neptune ").repeated(5).trimmed();
        list("Which one?_Mars_" + longAnswer + "_Venus_Earth_2_\r\n");
        GameScreen &f = play();
        f.lvwAnswer->show();
        QApplication::processEvents();
        QCOMPARE(f.lvwAnswer->item(1)->text(), QString::fromLatin1(longAnswer));
        const QRect shortRow = f.lvwAnswer->visualItemRect(f.lvwAnswer->item(0));
        const QRect longRow = f.lvwAnswer->visualItemRect(f.lvwAnswer->item(1));
        const int line = f.lvwAnswer->fontMetrics().height();
        QVERIFY2(
            longRow.height() >= 4 * line,
            qPrintable(QStringLiteral("%1 px for lines of %2 px").arg(longRow.height()).arg(line)));
        QVERIFY(longRow.right() <= f.lvwAnswer->viewport()->width());
        QVERIFY(shortRow.height() < 2 * line + f.lvwAnswer->iconSize().height());
        QCOMPARE(f.lvwAnswer->textElideMode(), Qt::ElideNone);
    }

    // The quiz's reward rules: a praise phrase that repeats the last moves up, but 18 moves
    // down to 17; every right answer scores.
    void praiseNeverRepeats_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<int>("said");
        QTest::newRow("18 again becomes 17") << 18 << 18 << 17;
        QTest::newRow("7 again becomes 8") << 7 << 7 << 8;
        QTest::newRow("1 again becomes 2") << 1 << 1 << 2;
        QTest::newRow("no repeat") << 4 << 9 << 9;
    }
    void praiseNeverRepeats()
    {
        QFETCH(int, first);
        QFETCH(int, drawn);
        QFETCH(int, said);
        auto phrase = [](int x) { return (x - 1) / 18.0 + 0.001; };
        players({"Ann"});
        list(kFrance + "\r\n" + kPlanet + "\r\n" + kOcean + "\r\n");
        // Rnd: line 0; set 1 and the first phrase; line 1 (after one asked draw); set 1 and
        // the second phrase.
        Random::script({0.0, 0.0, phrase(first), 0.0, 0.5, 0.0, phrase(drawn)});
        GameScreen &f = play();
        choose(f, 2);
        QCOMPARE(f.lastPraise(), first);
        const int from = mark();
        choose(f, 2);
        QCOMPARE(f.lastPraise(), said);
        QVERIFY(callsFrom(from).contains("Genie:Speak:" + Common::strPraise[said] + " ann."));
        QCOMPARE(Common::strPlayers[0][1], QStringLiteral("2"));
    }

    // Peedy reads the scores after phrase 4 when the first player's score is above 3,
    // whoever answered, with the quiz's opening line.
    void scoreReport_data()
    {
        QTest::addColumn<QString>("firstScore");
        QTest::addColumn<bool>("report");
        QTest::newRow("first player at 4") << "4" << true;
        QTest::newRow("first player at 3") << "3" << false;
    }
    void scoreReport()
    {
        QFETCH(QString, firstScore);
        QFETCH(bool, report);
        players({"Ann", "Bob"});
        Common::strPlayers[0][1] = firstScore;
        Common::strPlayers[0][2] = firstScore;
        list(kFrance + "\r\n" + kPlanet + "\r\n" + kOcean + "\r\n" + kFrance + "\r\n");
        // Rnd: line 0; Ann wrong; line 1 (after one asked draw); Bob right: set 1, phrase 4.
        Random::script({0.0, 0.0, 0.3, 0.0, 3.0 / 18 + 0.001, 0.6});
        GameScreen &f = play();
        choose(f, 1);
        const int from = mark();
        choose(f, 2);
        QCOMPARE(f.lastPraise(), 4);
        const QStringList said = callsFrom(from);
        const int opening =
            int(said.indexOf("Peedy:Speak:Going well! Let me just check your score"));
        QCOMPARE(opening >= 0, report);
        if (report)
            QCOMPARE(
                said.mid(opening + 1, 3),
                (QStringList{"Peedy:Play:Process", "Peedy:Speak:bob, your score is 1 out of 1. ",
                             "Peedy:Speak:ann, your score is " + firstScore + " out of " +
                                 QString::number(firstScore.toInt() + 1) + ". "}));
    }

    // The end of a quiz: the end speech of its kind, the final scores, and Timer1 showing the
    // last answers once more unless the fireworks have cleared the screen. GO stays disabled.
    void endOfQuiz_data()
    {
        QTest::addColumn<int>("annAnswers");
        QTest::addColumn<bool>("fireworks");
        QTest::newRow("no perfect score") << 1 << false;
        QTest::newRow("a perfect score") << 2 << true;
    }
    void endOfQuiz()
    {
        QFETCH(int, annAnswers);
        QFETCH(bool, fireworks);
        players({"Ann", "Bob"});
        list(kFrance + "\r\n" + kPlanet + "\r\n");
        QList<double> draws{0.0};
        if (fireworks)
            draws << 0.0 << 0.5;     // set 1, phrase 10
        draws << 0.0 << 0.9 << 0.99; // line 1 after one asked draw; end variant 6
        Random::script(draws);
        GameScreen &f = play();
        choose(f, annAnswers);
        const int from = mark();
        choose(f, 1);
        const QStringList said = callsFrom(from);
        QVERIFY(said.contains("Genie:Speak:You are a champion! The list is finished."));
        QCOMPARE(
            said.contains("Genie:Speak:If you want to play this list again just click Play Again, "
                          "or you can play a new game."),
            !fireworks);
        QVERIFY(f.cmdAgain->isEnabled());
        QVERIFY(!f.cmdGo->isEnabled());
        QCOMPARE(f.Timer1->interval(), QuizGameRound::kAfterGoMs);
        QTRY_VERIFY(!f.Timer1->isActive());
        QVERIFY(!f.lvwAnswer->isHidden());
        QCOMPARE(f.lvwAnswer->isVisible(), !fireworks);
        QCOMPARE(f.fmeQuiz->isHidden(), fireworks);
        QVERIFY(!f.cmdGo->isEnabled());
    }

    // Lines the game cannot use are left out with the screen's one message; the others play,
    // a number written "10" read as 1 and a line without its last "_" included.
    void linesLeftOut_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("leftOut");
        QTest::addColumn<bool>("tooShort");
        const QByteArray bad = "\r\nFour_a_b_c_d\r\nFive_a_b_c_d_5_\r\nNo digit_a_b_c_d_x_\r\n";
        QTest::newRow("mixed") << QByteArray(kFrance + "\r\n" + bad +
                                             "Ten_a_b_c_d_10_\r\nNo sixth_a_b_c_d_3\r\n"
                                             "Same_a_a_a_a_4_\r\n")
                               << QStringList{"Ann"} << QList<int>{2, 3, 4, 5} << false;
        QTest::newRow("one usable line, two players")
            << QByteArray(kFrance + "\r\n" + bad) << QStringList{"Ann", "Bob"}
            << QList<int>{2, 3, 4, 5} << true;
    }
    void linesLeftOut()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, leftOut);
        QFETCH(bool, tooShort);
        players(names);
        list(bytes);
        GameScreen &f = play();
        // (a list too short sends the players back: the screen is gone once events run)
        QCOMPARE(f.leftOutLines(), leftOut);
        if (!tooShort)
            QCOMPARE(f.turns().intTotalQuestions, 4);
        QTest::qWait(5);
        QCOMPARE(env->dialogs.shown().size(), 1);
        QVERIFY(env->dialogs.shown().first().prompt.contains("left out"));
        QCOMPARE(env->agents.callLines().contains(
                     "Merlin:Speak:Hold it! We have a problem. There are more players than we "
                     "have questions in the list."),
                 tooShort);
    }
};

QTEST_MAIN(TestQuizRound)
#include "tst_QuizGameRound.moc"
