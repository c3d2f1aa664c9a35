// The introduction runner and the two scripted introductions, on the fake character engine:
// the exact calls and waits of each introduction, the stop flag at each kind of wait, the
// speech-failure path and the error trap.

#include "support/TestEnv.h"

#include "core/Common.h"
#include "menu/IntroRunner.h"
#include "menu/IntroScript.h"
#include "platform/display/DisplayLayer.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/RuntimeError.h"

#include <QTest>
#include <QTimer>
#include <memory>

using namespace Intro;
using namespace Intro::Build;

// Tests IntroRunner as it plays the two scripted introductions against a fake character engine.
// Each test builds a runner through makeRunner, whose Host points at this fixture's stop flag, Y
// value and two request slots. The Host's trace and closeMenu callbacks write into one log, merged
// in order with the engine's recorded calls by catchUp. The atWait hook fires when a trace line
// starting "wait " arrives, which lets a test set the flag, finish requests in manual mode or
// start timers before the runner first polls. init resets the shared Common state before each test
// and cleanup undoes it. Checks compare that log with golden lists, with slices after a marker,
// with the dialog boxes shown and with close-menu counts.
Q_DECLARE_METATYPE(const Intro::Script *)

namespace {

// Y value handed to the runner through Host::introY. Golden lines such as "Merlin:MoveTo:500,342"
// and the end-position check for introduction two depend on it being 342.
constexpr int kIntroY = 342;

// Every call the characters were given, with the runner's waits and stop blocks in between,
// as "Character:Action:argument" and "wait <kind> <slot> <request it holds>" lines.
const QStringList kIntroOneGolden = {
    "Merlin:Show:",
    "Merlin:Play:Greet",
    "Merlin:Speak:Hello. Merlin is here!",
    "wait first objIntroRequest Merlin:Speak:Hello. Merlin is here!",
    "Merlin:Speak:Welcome to the Quorbel Game!",
    "Merlin:MoveTo:500,342",
    "Merlin:Speak:When Genie and Peedy arrive we'll be ready to help you learn faster!",
    "Merlin:Play:Explain",
    "Merlin:Speak:Learning new things can be a lot of fun.",
    "Merlin:Speak:By the way, if you want to get started right away just click a button. Don't "
    "worry about interrupting me!",
    "Merlin:Play:Pleased",
    "Merlin:Play:think",
    "Merlin:Speak:I don't know where Genie and Peedy are right now.",
    "Merlin:Play:Alert",
    "Merlin:Speak:Lets see if I can find them.",
    "Merlin:Play:Search",
    "Merlin:Speak:They're having a nap again!",
    "Merlin:Play:think",
    "Merlin:Speak:Got an idea!",
    "Merlin:Play:Suggest",
    "Merlin:Speak:We can play a little trick on them. I'll use magic to bring them out here "
    "without them knowing.",
    "Merlin:Speak:Abracadabra hokus pokus! Bring the sleepers into focus!",
    "Merlin:Play:DoMagic2",
    "wait interruptible objIntroRequest Merlin:Play:DoMagic2",
    "Genie:Show:",
    "wait interruptible objIntroRequest Genie:Show:",
    "Genie:Play:idle3_2",
    "Peedy:MoveTo:150,100",
    "Peedy:Show:",
    "Peedy:Play:idle3_2",
    "Merlin:Speak:There they are! The sleeping boobies, uh I mean, sleeping beauties.",
    "Merlin:Speak:Do you like naps? Genie and Peedy sure do.",
    "Merlin:Speak:I think it's time we woke them up.",
    "Merlin:MoveTo:400,200",
    "Merlin:Play:Pleased",
    "Merlin:Play:Announce",
    "wait interruptible objIntroRequest Merlin:Play:Announce",
    "Genie:Stop:",
    "Peedy:Stop:",
    "Genie:Play:Surprised",
    "Genie:Play:Decline",
    "Peedy:Play:Surprised",
    "Genie:Play:Lookleft",
    "Peedy:Play:Confused",
    "Genie:Play:Confused",
    "wait interruptible objIntroRequest Genie:Play:Surprised and objIntroRequest2 "
    "Peedy:Play:Surprised",
    "Peedy:Speak:What was that terrible noise?",
    "Merlin:Play:Pleased",
    "wait interruptible objIntroRequest Peedy:Speak:What was that terrible noise?",
    "Peedy:Speak:I must be dreaming. I just dreamed I heard a nasty blue wizard blowing on a "
    "trumpet!",
    "Merlin:Play:Decline",
    "wait interruptible objIntroRequest Peedy:Speak:I must be dreaming. I just dreamed I heard a "
    "nasty blue wizard blowing on a trumpet!",
    "Genie:Play:Uncertain",
    "Genie:Speak:Me too! It was a nightmare, big nasty blue wizard woke me up.",
    "wait plain objIntroRequest Genie:Speak:Me too! It was a nightmare, big nasty blue wizard woke "
    "me up.",
    "Genie:Play:Sad",
    "wait interruptible objIntroRequest Genie:Play:Sad",
    "Peedy:Play:LookLeft",
    "Peedy:Speak:It was you wasn't it Merlin? I should have known.",
    "wait interruptible objIntroRequest Peedy:Speak:It was you wasn't it Merlin? I should have "
    "known.",
    "Merlin:Speak:Sorry Peedy. It was me, but we have a player here!",
    "Merlin:Play:Pleased",
    "wait interruptible objIntroRequest Merlin:Play:Pleased",
    "Peedy:Play:Pleased",
    "wait plain objIntroRequest Peedy:Play:Pleased",
    "Genie:Play:Pleased",
    "Peedy:Speak:Well! That's different. I am always ready to play the game. Hello to all the "
    "players.",
    "wait interruptible objIntroRequest Peedy:Speak:Well! That's different. I am always ready to "
    "play the game. Hello to all the players.",
    "Peedy:Play:gestureleft",
    "Peedy:Speak:Lets start the game right away.",
    "wait interruptible objIntroRequest Peedy:Speak:Lets start the game right away.",
    "Genie:Play:Getattention",
    "Genie:Speak:No wait! I can't appear before my players without going to the makeup department "
    "first. Wait a moment.",
    "wait interruptible objIntroRequest Genie:Speak:No wait! I can't appear before my players "
    "without going to the makeup department first. Wait a moment.",
    "Genie:Play:Process",
    "wait interruptible objIntroRequest Genie:Play:Process",
    "Genie:Play:Explain",
    "Genie:Speak:All done. That didn't take long did it?",
    "wait interruptible objIntroRequest Genie:Speak:All done. That didn't take long did it?",
    "Peedy:Play:Lookright",
    "Peedy:Speak:You're still very blue Genie. If you came back green, that would be worth the "
    "wait, but you're still very blue. Lets play the Game!",
    "wait interruptible objIntroRequest2 Peedy:Speak:You're still very blue Genie. If you came "
    "back green, that would be worth the wait, but you're still very blue. Lets play the Game!",
    "Genie:Speak:A Genie is never green. Besides, blue is cool!",
    "wait plain objIntroRequest Genie:Speak:A Genie is never green. Besides, blue is cool!",
    "Merlin:Speak: When you're ready just click the play button.",
    "Merlin:Play:Uncertain",
    "Merlin:Play:Idle2_1",
    "Merlin:Play:Getattention",
    "Merlin:Speak:Come on! Lets get the show on the road. Click the Play button.",
    "wait interruptible objIntroRequest Merlin:Speak:Come on! Lets get the show on the road. Click "
    "the Play button.",
    "Genie:Play:GestureLeft",
    "Merlin:Speak:Genie, some directions for our player please",
    "wait interruptible objIntroRequest Merlin:Speak:Genie, some directions for our player please",
    "Genie:Play:GestureLeft",
    "Genie:Speak:Here are the game play buttons. To play Spelling click: Play Spelling!",
    "wait plain objIntroRequest Genie:Speak:Here are the game play buttons. To play Spelling "
    "click: Play Spelling!",
    "Genie:Play:Alert",
    "Genie:Speak:To play a Quiz, click: You guessed it. Play a Quiz!! and  of course, to play a "
    "math game click. Play a math game!! Go ahead. Click a button.",
    "wait plain objIntroRequest Genie:Speak:To play a Quiz, click: You guessed it. Play a Quiz!! "
    "and  of course, to play a math game click. Play a math game!! Go ahead. Click a button.",
};

// Same line format as introduction one. It also uses Common's objRequest and objRequest2 slots
// besides the introduction slots. A wait line ending in " farewell" marks a wait whose stop block
// is the farewell kind. The Hide calls at the end leave only Merlin visible, which
// introductionsEndAsTheirStoriesSay checks.
const QStringList kIntroTwoGolden = {
    "Merlin:Show:",
    "Merlin:Play:Greet",
    "Merlin:Speak:Hello there. It's Merlin here.",
    "wait first objIntroRequest Merlin:Speak:Hello there. It's Merlin here.",
    "Merlin:Play:Explain",
    "Merlin:Speak:Are you ready to have fun becoming a great speller?",
    "Merlin:Play:alert",
    "Merlin:Speak:Or maybe you want to play a quiz? You can learn just about anything with a quiz. "
    "How about some Math?, I think numbers are so beautiful!",
    "Merlin:Speak:And you know they're all a lot a fun!",
    "Merlin:Play:Pleased",
    "Merlin:Speak:With a little magic and a lot of  fun, you can learn faster and it's easier to "
    "remember what you learn.",
    "Merlin:Speak:By the way, if you want to get started right away just click a button. Don't "
    "worry about interrupting me!",
    "Merlin:Play:Pleased",
    "Merlin:MoveTo:100,342",
    "wait interruptible objIntroRequest Merlin:MoveTo:100,342",
    "Merlin:Play:Announce",
    "wait interruptible objRequest Merlin:Play:Announce",
    "Merlin:Speak:Let me introduce my friends, Genie and Peedy.",
    "wait interruptible objRequest Merlin:Speak:Let me introduce my friends, Genie and Peedy.",
    "Genie:Show:",
    "Genie:Play:LookDown",
    "Genie:Speak:Hello Merlin.",
    "wait plain objRequest Genie:Speak:Hello Merlin.",
    "Merlin:Play:LookUp",
    "Merlin:Speak:Hello Genie.",
    "wait interruptible objRequest Merlin:Speak:Hello Genie.",
    "Peedy:MoveTo:100,342",
    "Peedy:Show:",
    "wait plain objIntroRequest Peedy:Show:",
    "Merlin:Play:Surprised",
    "Peedy:Play:Surprised",
    "Peedy:Speak:What was that?",
    "wait interruptible objRequest Peedy:Speak:What was that?",
    "Merlin:Play:Wave",
    "Merlin:Speak:It's me Peedy. You are standing on my foot.",
    "wait interruptible objRequest Merlin:Speak:It's me Peedy. You are standing on my foot.",
    "Peedy:MoveTo:250,342",
    "Merlin:Play:Gesturedown",
    "Peedy:Play:Lookright",
    "Peedy:Speak:Sorry Merlin. I didn't see you there.",
    "wait plain objIntroRequest Peedy:Speak:Sorry Merlin. I didn't see you there.",
    "Merlin:Play:Lookleft",
    "Merlin:Speak:That's alright Peedy. I have another one.",
    "wait interruptible objRequest Merlin:Speak:That's alright Peedy. I have another one.",
    "Genie:Play:Gesturedown",
    "Genie:Speak:Hey are there any players here yet?",
    "wait interruptible objIntroRequest Genie:Speak:Hey are there any players here yet?",
    "Peedy:Speak:Good question",
    "wait plain objRequest Peedy:Speak:Good question",
    "Merlin:Play:Explain",
    "Merlin:Speak:Sure there are. Look out there.",
    "wait plain objIntroRequest Merlin:Speak:Sure there are. Look out there.",
    "Merlin:Play:Gestureleft",
    "Genie:Play:Uncertain",
    "Genie:Speak:Oh yes, I see them.",
    "wait plain objRequest2 Genie:Speak:Oh yes, I see them.",
    "Merlin:Play:Wave",
    "Peedy:Play:Alert",
    "Peedy:Speak:That's a really cute one, isn't it?",
    "wait interruptible objRequest Peedy:Speak:That's a really cute one, isn't it?",
    "Peedy:Play:Pleased",
    "Genie:MoveTo:150,200",
    "wait plain objRequest2 Genie:MoveTo:150,200",
    "Genie:Play:Suggest",
    "Genie:Speak:I have a great idea. Lets give the player the triple wammy.",
    "wait interruptible objRequest Genie:Speak:I have a great idea. Lets give the player the "
    "triple wammy.",
    "Peedy:Play:Alert",
    "Merlin:Play:Alert",
    "Merlin:Speak:That is a good idea Genie.",
    "wait plain objRequest Merlin:Speak:That is a good idea Genie.",
    "Peedy:Speak:I love doing the triple wammy, particularly for such a cute player.",
    "wait plain objRequest Peedy:Speak:I love doing the triple wammy, particularly for such a cute "
    "player.",
    "Genie:Play:Explain",
    "Genie:Speak:Lets do it Merlin.",
    "wait interruptible objRequest Genie:Speak:Lets do it Merlin.",
    "Merlin:Play:Explain",
    "Merlin:Speak:OK players, brace yourself for the famous triple wammy.",
    "wait interruptible objRequest Merlin:Speak:OK players, brace yourself for the famous triple "
    "wammy.",
    "Merlin:Play:Pleased",
    "Merlin:Speak:Eye of newt and piles of soft, indescribably awful smelly spell stuff.  This "
    "Triple Wammy is for you, let all the players brains be like two!",
    "wait plain objRequest Merlin:Speak:Eye of newt and piles of soft, indescribably awful smelly "
    "spell stuff.  This Triple Wammy is for you, let all the players brains be like two!",
    "Genie:Play:Domagic1",
    "Merlin:Play:Domagic1",
    "Peedy:Play:Domagic1",
    "Merlin:Play:Domagic2",
    "Merlin:Play:Pleased",
    "wait interruptible objRequest Merlin:Play:Pleased",
    "Genie:Play:Domagic2",
    "Genie:Play:pleased",
    "wait plain objRequest2 Genie:Play:pleased",
    "Peedy:Play:Domagic2",
    "Peedy:Play:Pleased",
    "wait interruptible objIntroRequest Peedy:Play:Pleased",
    "Genie:Speak:Now your brain is twice as powerful.",
    "Genie:Play:Pleased",
    "Genie:Speak:See how you go with your big brain in the game. See you in the game.",
    "wait plain objRequest Genie:Speak:See how you go with your big brain in the game. See you in "
    "the game.",
    "Genie:Hide:",
    "wait interruptible objRequest Genie:Hide: farewell",
    "Merlin:Speak:When you're ready just click the play button to start the game.",
    "wait plain objRequest Merlin:Speak:When you're ready just click the play button to start the "
    "game.",
    "Merlin:Speak:See you in the game.",
    "wait interruptible objRequest Merlin:Speak:See you in the game. farewell",
    "Genie:Hide:",
    "Peedy:Speak:Have a great game.",
    "wait interruptible objRequest Peedy:Speak:Have a great game. farewell",
    "Peedy:Hide:",
};

// A character whose Play raises a run-time error when asked for "boom<number>".
class ThrowingCharacter : public FakeCharacter
{
public:
    using FakeCharacter::FakeCharacter;
    // Only names starting with "boom" throw. The text after that four-letter prefix is parsed as
    // the error number, so "boom339" raises error 339 and "boom5" raises error 5. A leading minus
    // sign is kept by toInt, so negative numbers survive the round trip.
    RequestPtr Play(const QString &animation) override
    {
        if (animation.startsWith(QLatin1String("boom")))
            throw RuntimeError(animation.mid(4).toInt(), QStringLiteral("boom component"));
        // Any other animation goes to the fake's own Play, so later steps still appear in the call
        // log and can be asserted on.
        return FakeCharacter::Play(animation);
    }
};

} // namespace

// Fields persist for one test and are reset in init. The Host gets pointers to several of them, so
// the runner reads and writes the live values while a test's hooks change them mid-run.
class TestIntroRunner : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // Created in init and deleted in cleanup. As a QPointer it becomes null if the agent is
    // destroyed earlier, and deleting null does nothing.
    QPointer<Agent> agent;
    // Installed as the display layer in init. Its DPI setting feeds IntroRunner::wammyTarget in
    // the screen-dependent test.
    FakeDisplayLayer display;

    // The runner reads this through Host::stopFlag at its polls. Tests set it to stand for a menu
    // button being clicked.
    bool stopFlag = false;
    int introY = kIntroY;
    // Host slots that Slot::IntroRequest and Slot::IntroRequest2 steps store into. After
    // introduction one both must be empty again.
    RequestPtr introRequest, introRequest2;
    // Incremented only by the Host's closeMenu callback, so it counts the stop blocks that closed
    // the menu.
    int closeCount = 0;
    // The merged record of calls and runner notes.
    QStringList log;
    // How many of the engine's call lines are already copied into log. Advancing it in catchUp
    // keeps each call from appearing twice.
    int callsLogged = 0;
    // Called synchronously as the runner reaches a wait (before its first poll), with the
    // wait's number (1 = the first wait point of the script).
    std::function<void(int)> atWait;
    // Counts trace lines starting "wait " and is passed to atWait, so the first wait point of a
    // script is number 1. init resets it.
    int waitsSeen = 0;

    void catchUp()
    {
        const QStringList lines = env->agents.callLines();
        for (; callsLogged < lines.size(); ++callsLogged)
            log << lines[callsLogged];
    }

    // Appends a marker after every call made so far.
    void mark(const QString &marker)
    {
        catchUp();
        log << marker;
    }

    // A fresh runner is built for every run, so nothing carries over between runs. Its callbacks
    // capture this, so the runner must not outlive the fixture.
    IntroRunner makeRunner()
    {
        IntroRunner::Host host;
        host.stopFlag = &stopFlag;
        host.introY = &introY;
        host.introRequest = &introRequest;
        host.introRequest2 = &introRequest2;
        // Logs "close menu" after any pending calls, so tests can see where the runner's stop
        // block closed the menu relative to its Stop and StopAll calls.
        host.closeMenu = [this] {
            ++closeCount;
            catchUp();
            log << QStringLiteral("close menu");
        };
        // The hook runs synchronously inside the runner's trace call. Whatever atWait does, such
        // as setting the flag or finishing requests, is therefore already in place when the wait
        // first polls.
        host.trace = [this](const QString &line) {
            catchUp();
            log << line;
            if (line.startsWith(QLatin1String("wait "))) {
                ++waitsSeen;
                if (atWait)
                    atWait(waitsSeen);
            }
        };
        return IntroRunner(host);
    }

    // The final catchUp collects calls made after the last trace line, such as the closing
    // "Peedy:Hide:" of introduction two, which no wait follows.
    void run(const Script &script)
    {
        makeRunner().run(script);
        catchUp();
    }

    // The lines logged after the first line equal to marker.
    QStringList after(const QString &marker) const
    {
        // Uses the first match only. A missing marker gives an empty list, so a comparison fails
        // cleanly instead of indexing out of range.
        const int i = log.indexOf(marker);
        return i < 0 ? QStringList() : log.mid(i + 1);
    }

    // Wraps test steps into a Script with a fixed name and a fixed speech-failure string, so each
    // test only lists the steps it needs.
    static Script script(const QList<Step> &steps)
    {
        return Script{QStringLiteral("Test"), steps, QStringLiteral("speech failed")};
    }

    Character &merlin() { return Common::character(Common::kMerlin); }

private Q_SLOTS:
    // clearCalls runs after LoadCharacters, so calls made while loading never reach the log and
    // goldens start at the script's first call. Product name and screen width are set to the
    // values the goldens assume. Width 1024 gives the (150,200) target seen in
    // "Genie:MoveTo:150,200".
    void init()
    {
        env = std::make_unique<TestEnv>();
        Common::reset();
        DisplayLayer::install(&display);
        display.setDpi(96, 96);
        agent = Agent::create(nullptr);
        Common::objAgent = agent;
        Common::LoadCharacters();
        env->agents.clearCalls();
        Common::strProductName = QStringLiteral("Quorbel Game");
        Common::intScreenWidth = 1024;
        stopFlag = false;
        introY = kIntroY;
        introRequest.reset();
        introRequest2.reset();
        closeCount = 0;
        log.clear();
        callsLogged = 0;
        atWait = nullptr;
        waitsSeen = 0;
    }

    // Tears down roughly in reverse of init. The display layer is uninstalled by passing nullptr
    // before the environment goes.
    void cleanup()
    {
        Common::reset();
        delete agent.data();
        DisplayLayer::install(nullptr);
        env.reset();
    }

    // Script pointers can travel in data rows because of the metatype declaration at the top of
    // the file.
    void introductionPlaysItsScriptExactly_data()
    {
        QTest::addColumn<const Script *>("script");
        QTest::addColumn<QStringList>("golden");
        QTest::newRow("one") << &IntroOne() << kIntroOneGolden;
        QTest::newRow("two") << &IntroTwo() << kIntroTwoGolden;
    }
    // Lines are compared one by one up to the shorter length first, so a mismatch reports the
    // first differing line rather than just a size difference. An uninterrupted run must show no
    // dialog and never close the menu.
    void introductionPlaysItsScriptExactly()
    {
        QFETCH(const Script *, script);
        QFETCH(QStringList, golden);
        run(*script);
        for (int i = 0; i < std::min(log.size(), golden.size()); ++i)
            QCOMPARE(log[i], golden[i]);
        QCOMPARE(log.size(), golden.size());
        QCOMPARE(env->dialogs.shown().size(), 0);
        QCOMPARE(closeCount, 0);
    }

    // Both introductions run on one fixture. log is cleared between runs but callsLogged is not,
    // so catchUp appends only the second run's calls.
    void introductionsEndAsTheirStoriesSay()
    {
        run(IntroOne());
        // Nobody hides in introduction one, and its request slots are let go at the end.
        for (int i = 0; i < 3; ++i)
            QVERIFY(Common::character(i).Visible());
        // (400, 200) is the target of the last MoveTo Merlin receives in introduction one's
        // golden.
        QCOMPARE(merlin().Left(), 400);
        QCOMPARE(merlin().Top(), 200);
        QVERIFY(!introRequest && !introRequest2);

        log.clear();
        run(IntroTwo());
        QVERIFY(merlin().Visible());
        QVERIFY(!Common::character(Common::kGenie).Visible());
        QVERIFY(!Common::character(Common::kPeedy).Visible());
        // Merlin's last move in introduction two is "Merlin:MoveTo:100,342", hence (100, kIntroY).
        QCOMPARE(QPoint(merlin().Left(), merlin().Top()), QPoint(100, kIntroY));
    }

    void greetingCarriesTheProductNameSafely_data()
    {
        QTest::addColumn<QString>("product");
        QTest::newRow("plain") << QStringLiteral("Spelling Star");
        QTest::newRow("empty") << QString();
        QTest::newRow("speech tag") << QStringLiteral("Evil\\Pau=600\\Game");
    }
    // The expected line is built with Common::speechSafe itself, so the test holds whatever
    // escaping it applies. For the backslash row, the raw name must not reach the engine
    // unchanged.
    void greetingCarriesTheProductNameSafely()
    {
        QFETCH(QString, product);
        Common::strProductName = product;
        env->agents.failAction(QStringLiteral("Play")); // nothing else matters here
        run(script({greeting(0)}));
        QCOMPARE(log, QStringList{QStringLiteral("Merlin:Speak:Welcome to the ") +
                                  Common::speechSafe(product) + QStringLiteral("!")});
        if (product.contains(QLatin1Char('\\')))
            QVERIFY(!log.first().contains(product));
    }

    void genieTargetDependsOnTheScreen_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<QPoint>("target");
        // At width 800 the target shrinks as DPI rises: 7, 6 and 5 at 96, 120 and 144. At widths
        // 1024 and 1920 it stays at (150, 200).
        QTest::newRow("800 at 96 dpi") << 800 << 96.0 << QPoint(7, 7);
        QTest::newRow("800 at 120 dpi") << 800 << 120.0 << QPoint(6, 6);
        QTest::newRow("800 at 144 dpi") << 800 << 144.0 << QPoint(5, 5);
        QTest::newRow("1024") << 1024 << 96.0 << QPoint(150, 200);
        QTest::newRow("1920 at 120 dpi") << 1920 << 120.0 << QPoint(150, 200);
    }
    void genieTargetDependsOnTheScreen()
    {
        QFETCH(int, width);
        QFETCH(double, dpi);
        QFETCH(QPoint, target);
        Common::intScreenWidth = width;
        display.setDpi(dpi, dpi);
        QCOMPARE(IntroRunner::wammyTarget(), target);
        // The step's coordinates come from wammyX and wammyY, so the logged MoveTo must equal
        // wammyTarget. Slot::Request2 stores the request in Common::objRequest2, checked
        // afterwards.
        run(script({moveTo(1, wammyX(), wammyY(), Slot::Request2)}));
        QCOMPARE(log,
                 QStringList{QStringLiteral("Genie:MoveTo:%1,%2").arg(target.x()).arg(target.y())});
        QVERIFY(Common::objRequest2);
    }

    // An interruptible wait once a menu button was used: the characters are stopped only when
    // the request waited on is still queued; the introduction ends there either way.
    void interruptibleWaitStopsOnlyAPendingRequest_data()
    {
        // States are passed as int to match the column type, and cast back when compared with
        // Request values.
        QTest::addColumn<int>("state"); // the waited request at the first poll
        QTest::addColumn<bool>("stopBlock");
        QTest::newRow("pending") << int(Request::Pending) << true;
        QTest::newRow("in progress") << int(Request::InProgress) << false;
        QTest::newRow("complete") << int(Request::Complete) << false;
        QTest::newRow("failed") << int(Request::Failed) << false;
        QTest::newRow("interrupted") << int(Request::Interrupted) << false;
    }
    // In Manual mode requests stay open until the test finishes them. At the wait, "one" is
    // running and "two" is queued behind it. The InProgress row finishes "one" so "two" starts;
    // the other non-pending rows finish "two" with the row's state. Only the Pending row leaves
    // "two" queued.
    void interruptibleWaitStopsOnlyAPendingRequest()
    {
        QFETCH(int, state);
        QFETCH(bool, stopBlock);
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        atWait = [&](int) {
            stopFlag = true;
            const auto open = env->agents.openRequests(); // "one" running, "two" queued
            if (state == Request::InProgress)
                env->agents.finish(open[0]);
            else if (state != Request::Pending)
                env->agents.finish(open[1], state);
        };
        // "after" never appears in any row: once the flag is seen, the introduction ends at this
        // wait whether or not a stop block ran.
        run(script({speak(0, "one"), play(0, "two", Slot::IntroRequest),
                    interruptibleWait(Slot::IntroRequest), play(0, "after")}));
        QStringList expected = {QStringLiteral("Merlin:Stop:"),
                                QStringLiteral("Genie:Stop:"),
                                QStringLiteral("Peedy:Stop:"),
                                QStringLiteral("Merlin:StopAll:Move,Speak,Play,Get"),
                                QStringLiteral("Genie:StopAll:Move,Speak,Play,Get"),
                                QStringLiteral("Peedy:StopAll:Move,Speak,Play,Get"),
                                QStringLiteral("close menu"),
                                QStringLiteral("introduction stopped")};
        // A stop block is logged as "stop block", then Stop and StopAll of all three characters,
        // then close menu. Without one, only the end note follows the wait.
        if (!stopBlock)
            expected = {QStringLiteral("introduction stopped")};
        else
            expected.prepend(QStringLiteral("stop block"));
        QCOMPARE(after(QStringLiteral("wait interruptible objIntroRequest Merlin:Play:two")),
                 expected);
        QCOMPARE(closeCount, stopBlock ? 1 : 0);
    }

    // The flag is set 5 ms into the wait by a timer. The test passes only if the runner keeps the
    // Qt event loop turning while it polls. "two" is still queued then, so the stop block runs.
    void clickDuringAnInterruptibleWaitStopsIt()
    {
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        atWait = [&](int) { QTimer::singleShot(5, [&] { stopFlag = true; }); };
        run(script({speak(0, "one"), play(0, "two", Slot::IntroRequest),
                    interruptibleWait(Slot::IntroRequest), play(0, "after")}));
        QVERIFY(log.contains(QStringLiteral("stop block")));
        QCOMPARE(log.last(), QStringLiteral("introduction stopped"));
    }

    // With no click, the wait lasts until finishAll 5 ms later. The script then continues at once
    // with "after" and never runs a stop block.
    void interruptibleWaitWithoutAClickWaitsForItsRequest()
    {
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        atWait = [&](int) {
            QTimer::singleShot(5, [&] {
                mark(QStringLiteral("finishing"));
                env->agents.finishAll();
            });
        };
        run(script({speak(0, "one", Slot::IntroRequest), interruptibleWait(Slot::IntroRequest),
                    play(0, "after")}));
        QCOMPARE(after(QStringLiteral("finishing")),
                 QStringList{QStringLiteral("Merlin:Play:after")});
        QVERIFY(!log.contains(QStringLiteral("stop block")));
    }

    void waitOnTwoSlots_data()
    {
        // "pending" leaves both requests open, "running" finishes only the head so the waited
        // request starts, and "done" finishes both.
        QTest::addColumn<QString>("first"); // state of each request at the first poll
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("stopBlock");
        QTest::newRow("first pending") << "pending"
                                       << "done" << true;
        QTest::newRow("second pending") << "running"
                                        << "pending" << true;
        QTest::newRow("both running") << "running"
                                      << "running" << false;
        QTest::newRow("one done, one running") << "done"
                                               << "running" << false;
    }
    // With the flag set, a stop block runs when either waited request is still queued. Two
    // running, or one done and one running, end the introduction without one.
    void waitOnTwoSlots()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, stopBlock);
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        // Genie: "g0" then "g1" (waited on); Peedy: "p0" then "p1" (waited on).
        atWait = [&](int) {
            stopFlag = true;
            const auto open = env->agents.openRequests(); // g0, g1, p0, p1
            // head is the request queued before the waited one r on the same character. Finishing
            // head lets r start; finishing both marks r done.
            auto apply = [&](const QString &state, const RequestPtr &head, const RequestPtr &r) {
                if (state == QLatin1String("running"))
                    env->agents.finish(head);
                else if (state == QLatin1String("done")) {
                    env->agents.finish(head);
                    env->agents.finish(r);
                }
            };
            apply(first, open[0], open[1]);
            apply(second, open[2], open[3]);
        };
        run(script({play(1, "g0"), play(1, "g1", Slot::IntroRequest), play(2, "p0"),
                    play(2, "p1", Slot::IntroRequest2),
                    interruptibleWait(Slot::IntroRequest, Slot::IntroRequest2), play(0, "after")}));
        QCOMPARE(log.contains(QStringLiteral("stop block")), stopBlock);
        QCOMPARE(log.last(), QStringLiteral("introduction stopped"));
    }

    // Genie's request finishes at once and Peedy's 10 ms later. "after" must follow "Peedy done",
    // so one finished slot alone does not end a two-slot wait.
    void waitOnTwoSlotsNeedsBothFinished()
    {
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        atWait = [&](int) {
            const auto open = env->agents.openRequests(); // Genie's, Peedy's
            env->agents.finish(open[0]);
            QTimer::singleShot(10, [&, peedy = open[1]] {
                mark(QStringLiteral("Peedy done"));
                env->agents.finish(peedy);
            });
        };
        run(script({play(1, "g", Slot::IntroRequest), play(2, "p", Slot::IntroRequest2),
                    interruptibleWait(Slot::IntroRequest, Slot::IntroRequest2), play(0, "after")}));
        QCOMPARE(after(QStringLiteral("Peedy done")),
                 QStringList{QStringLiteral("Merlin:Play:after")});
    }

    // A plain wait does not end on the flag: what its batch asked for is performed in full.
    // It ends on a finished request, also one that was cut short (interrupted), so it cannot
    // hang; then the stopped introduction ends.
    void plainWaitEndsOnlyWhenItsRequestEnds_data()
    {
        QTest::addColumn<int>("ending");
        QTest::newRow("complete") << int(Request::Complete);
        QTest::newRow("failed") << int(Request::Failed);
        QTest::newRow("interrupted") << int(Request::Interrupted);
    }
    // The flag is set before the run, so every poll sees it. The wait still holds until its
    // request ends in one of the three ways.
    void plainWaitEndsOnlyWhenItsRequestEnds()
    {
        QFETCH(int, ending);
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        stopFlag = true;
        atWait = [&](int) {
            QTimer::singleShot(10, [&] {
                mark(QStringLiteral("ending"));
                // Stopping Merlin interrupts his open request and adds a "Merlin:Stop:" line,
                // which is removed before comparing.
                if (ending == Request::Interrupted)
                    merlin().Stop(); // as the Settings button's StopAll does
                else
                    env->agents.finishAll(ending);
            });
        };
        run(script({speak(0, "one", Slot::IntroRequest), plainWait(Slot::IntroRequest),
                    play(0, "after")}));
        QStringList rest = after(QStringLiteral("ending"));
        rest.removeAll(QStringLiteral("Merlin:Stop:"));
        QCOMPARE(rest, QStringList{QStringLiteral("introduction stopped")});
        QVERIFY(!log.contains(QStringLiteral("stop block")));
    }

    void firstWaitIgnoresTheFlagThenEnds_data()
    {
        QTest::addColumn<int>("ending");
        QTest::newRow("complete") << int(Request::Complete);
        QTest::newRow("interrupted") << int(Request::Interrupted);
    }
    // The first wait of introduction one sees the flag set synchronously but keeps waiting until
    // the speech ends. The runner then ends with no further calls, no stop block, no menu close
    // and no dialog.
    void firstWaitIgnoresTheFlagThenEnds()
    {
        QFETCH(int, ending);
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        atWait = [&](int) {
            stopFlag = true; // a click during Merlin's first speech
            QTimer::singleShot(10, [&] {
                mark(QStringLiteral("first speech ends"));
                env->agents.finishAll(ending);
            });
        };
        run(IntroOne());
        // The wait lasted until the speech was over; nothing was asked of anyone after it.
        QCOMPARE(after(QStringLiteral("first speech ends")),
                 QStringList{QStringLiteral("introduction stopped")});
        QCOMPARE(closeCount, 0);
        QCOMPARE(env->dialogs.shown().size(), 0);
    }

    // A button that leaves the menu, at any wait of either introduction: after the click no
    // request of the script reaches a character. Settings stops everyone itself and sends
    // them off; a Play button only sets the flag, and the runner's own stop (Stop, StopAll,
    // Merlin's farewell) is all that follows.
    void noScriptRequestAfterAStoppingClick_data()
    {
        // Adds one row per wait step, per script and per button. Waits are numbered in script
        // order the same way waitsSeen counts them, so a row's number selects the matching atWait
        // call. Row names add "on two" when a second slot is waited on, and "farewell" for the
        // farewell stop block.
        QTest::addColumn<const Script *>("script");
        QTest::addColumn<int>("waitNumber");
        QTest::addColumn<bool>("settings");
        const std::pair<const char *, const Script *> scripts[] = {{"one", &IntroOne()},
                                                                   {"two", &IntroTwo()}};
        for (const auto &[name, sc] : scripts) {
            int n = 0;
            for (const Step &step : sc->steps) {
                if (step.kind != Step::Wait)
                    continue;
                ++n;
                QString kind = step.wait == WaitKind::First   ? QStringLiteral("first")
                               : step.wait == WaitKind::Plain ? QStringLiteral("plain")
                                                              : QStringLiteral("interruptible");
                if (step.on2 != Slot::None)
                    kind += QStringLiteral(" on two");
                if (step.stop == StopBlock::Farewell)
                    kind += QStringLiteral(" farewell");
                for (bool settings : {true, false})
                    QTest::addRow("%s, wait %d (%s), %s", name, n, qPrintable(kind),
                                  settings ? "Settings" : "Play")
                        << sc << n << settings;
            }
        }
    }
    void noScriptRequestAfterAStoppingClick()
    {
        QFETCH(const Script *, script);
        QFETCH(int, waitNumber);
        QFETCH(bool, settings);
        // Acts only at the selected wait and ignores all others, so everything before the click
        // runs as in the golden.
        atWait = [&](int n) {
            if (n != waitNumber)
                return;
            mark(QStringLiteral("click"));
            // Settings stops every character, sets the flag, has Merlin play Pleased and hides all
            // three, in that order.
            if (settings) {
                // What the menu's Settings button does.
                for (int i = 0; i < 3; ++i)
                    Common::character(i).StopAll();
                stopFlag = true;
                merlin().Play(QStringLiteral("Pleased"));
                for (int i = 0; i < 3; ++i)
                    Common::character(i).Hide();
            } else {
                stopFlag = true;
            }
        };
        run(*script);
        QVERIFY(log.contains(QStringLiteral("click")));
        QCOMPARE(log.last(), QStringLiteral("introduction stopped"));
        QStringList calls;
        // Keeps only character calls: lines containing a colon that are not wait notes. Runner
        // notes such as "stop block" and "introduction stopped" have no colon.
        for (const QString &line : after(QStringLiteral("click")))
            if (line.contains(QLatin1Char(':')) && !line.startsWith(QLatin1String("wait ")))
                calls << line;
        // After Settings the runner adds no calls of its own and does not close the menu. The only
        // calls are those the button made, and everyone ends hidden.
        if (settings) {
            QCOMPARE(calls, (QStringList{"Merlin:StopAll:", "Genie:StopAll:", "Peedy:StopAll:",
                                         "Merlin:Play:Pleased",
                                         "Merlin:Hide:", "Genie:Hide:", "Peedy:Hide:"}));
            QCOMPARE(closeCount, 0);
            for (int i = 0; i < 3; ++i)
                QVERIFY(!Common::character(i).Visible());
        } else {
            // For a Play click, three shapes are accepted. Nothing, when the wait ends without a
            // stop block. The standard stop. Or the stop with Merlin's farewell placed between
            // Stop and StopAll.
            const QStringList stops = {"Merlin:Stop:", "Genie:Stop:", "Peedy:Stop:"};
            const QStringList stopAlls = {"Merlin:StopAll:Move,Speak,Play,Get",
                                          "Genie:StopAll:Move,Speak,Play,Get",
                                          "Peedy:StopAll:Move,Speak,Play,Get"};
            const QStringList farewell = {
                "Merlin:Speak:We'll be back with you after you set up for the next game. I can "
                "hardly wait.",
                "Merlin:Play:Pleased"};
            // Nothing, or the runner's stop: standard or with Merlin's farewell.
            QVERIFY2(calls.isEmpty() || calls == stops + stopAlls ||
                         calls == stops + farewell + stopAlls,
                     qPrintable(calls.join(QLatin1Char('|'))));
        }
    }

    // The flag is set up front. In Manual mode Genie's Hide stays queued behind "a", so the
    // interruptible wait finds it pending and runs the farewell stop block. That block is Stop for
    // each character, Merlin's farewell speech and Pleased, then StopAll, close menu and the end
    // note.
    void farewellStopBlock()
    {
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        stopFlag = true;
        run(script({speak(1, "a"), hide(1, Slot::Request),
                    interruptibleWait(Slot::Request, StopBlock::Farewell)}));
        QCOMPARE(
            after(QStringLiteral("wait interruptible objRequest Genie:Hide: farewell")),
            (QStringList{"farewell stop block", "Merlin:Stop:", "Genie:Stop:", "Peedy:Stop:",
                         "Merlin:Speak:We'll be back with you after you set up for the next "
                         "game. I can hardly wait.",
                         "Merlin:Play:Pleased", "Merlin:StopAll:Move,Speak,Play,Get",
                         "Genie:StopAll:Move,Speak,Play,Get", "Peedy:StopAll:Move,Speak,Play,Get",
                         "close menu", "introduction stopped"}));
    }

    // A screen opened meanwhile may put its own request into the shared slot: the wait then
    // follows that one.
    void waitReadsItsSlotAtEveryPoll()
    {
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        atWait = [&](int) {
            QTimer::singleShot(5, [&] {
                // Replaces Common::objRequest with Peedy's new request before Merlin's is
                // finished. The wait must follow the replacement, so "after" comes only once
                // "Peedy done" has finished it.
                Common::objRequest =
                    Common::character(Common::kPeedy).Speak(QStringLiteral("mine"));
                env->agents.finish(env->agents.openRequests().first()); // Merlin's
                QTimer::singleShot(10, [&] {
                    mark(QStringLiteral("Peedy done"));
                    env->agents.finishAll();
                });
            });
        };
        run(script({speak(0, "one", Slot::Request), plainWait(Slot::Request), play(0, "after")}));
        QCOMPARE(after(QStringLiteral("Peedy done")),
                 QStringList{QStringLiteral("Merlin:Play:after")});
    }

    void failedFirstSpeechShowsTheBoxAndEnds_data()
    {
        QTest::addColumn<const Script *>("script");
        QTest::addColumn<QString>("firstCause");
        // Both give a family's advice that holds on this system: reinstall, or ask whoever
        // installed the program.
        const QString setUp = QStringLiteral("the speech or sound parts of the program are "
                                             "missing. To resolve this you should reinstall the "
                                             "program, or ask whoever installed it on this "
                                             "computer to do so.");
        QTest::newRow("one") << &IntroOne() << setUp;
        QTest::newRow("two") << &IntroTwo() << setUp;
    }
    void failedFirstSpeechShowsTheBoxAndEnds()
    {
        QFETCH(const Script *, script);
        QFETCH(QString, firstCause);
        // Only Speak requests fail here, so a script's first speech fails and the other kinds go
        // through.
        env->agents.failAction(QStringLiteral("Speak"), 1);
        run(*script);
        // Five lines: the first batch of three calls (Show, Greet, Speak), its wait line, then the
        // runner's "speech failure" note. Nothing later in the script is asked of anyone.
        QCOMPARE(log.size(), 5); // the first batch, its wait, the failure
        QCOMPARE(log.last(), QStringLiteral("speech failure"));
        // Exactly one OK-only box appears with the fixed title. Its prompt opens with the
        // two-causes text, includes the row's first cause and ends with the soundcard advice. The
        // menu is not closed.
        QCOMPARE(env->dialogs.shown().size(), 1);
        const auto box = env->dialogs.shown().first();
        QCOMPARE(box.title, QStringLiteral("Quorbel"));
        QCOMPARE(box.style, int(vbOKOnly));
        QVERIFY(box.prompt.startsWith(
            QStringLiteral("An error has occurred. There are two possible causes for this "
                           "problem.\r\n\r\n1. The most likely cause")));
        QVERIFY2(box.prompt.contains(firstCause), qPrintable(box.prompt));
        // No developer's words either: no command to run, no file to read.
        QVERIFY2(!box.prompt.contains("Windows") && !box.prompt.contains("reboot") &&
                     !box.prompt.contains("repair") && !box.prompt.contains("make ") &&
                     !box.prompt.contains("README"),
                 qPrintable(box.prompt));
        QVERIFY(box.prompt.endsWith(QStringLiteral(
            "\r\n\r\n2. If the above does not work, you may have a problem with your soundcard. "
            "Please check that your soundcard is working correctly and the soundcard drivers are "
            "installed properly.")));
        QCOMPARE(closeCount, 0);
    }

    // With every Play and MoveTo failing, introduction two still produces as many lines as its
    // golden and shows no dialog. Failed requests therefore end waits the same way finished ones
    // do.
    void failedRequestsElsewhereCountAsFinished()
    {
        env->agents.failAction(QStringLiteral("Play"));
        env->agents.failAction(QStringLiteral("MoveTo"));
        run(IntroTwo());
        QCOMPARE(log.size(), kIntroTwoGolden.size());
        QCOMPARE(env->dialogs.shown().size(), 0);
    }

    void lostCharactersEndTheIntroductionSilently_data()
    {
        QTest::addColumn<int>("missing");
        QTest::addColumn<int>("callsBefore");
        QTest::newRow("Merlin never loaded") << 0 << 0;
        QTest::newRow("Genie gone") << 1 << 22; // steps 1 to 23 but the first wait
    }
    // A null character pointer ends the introduction with error 91 and no box. With Merlin gone
    // nothing is called. With Genie gone, the 22 Merlin calls before "Genie:Show:" are made: the
    // three of the first batch plus the nineteen up to "Merlin:Play:DoMagic2".
    void lostCharactersEndTheIntroductionSilently()
    {
        QFETCH(int, missing);
        QFETCH(int, callsBefore);
        Common::objCharacters[missing] = nullptr;
        run(IntroOne());
        QCOMPARE(env->agents.calls().size(), callsBefore);
        QVERIFY(log.last().startsWith(QStringLiteral("ended by error 91")));
        QCOMPARE(env->dialogs.shown().size(), 0);
    }

    void errorTrap_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("answer");  // to the standard error box
        QTest::addColumn<QString>("box"); // the start of the box shown, empty for none
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<bool>("ends"); // the program
        // Rows cover the error kinds the trap treats differently. The row labelled engine error
        // and error 339 end the script without continuing. Other numbers show the standard box,
        // where No continues with the next step and Yes ends the program.
        QTest::newRow("engine error") << int(0x80042002u) << 0 << QString() << false << false;
        QTest::newRow("missing component")
            << 339 << 0 << QStringLiteral("Your operating system is missing a file") << false
            << false;
        QTest::newRow("other, No")
            << 5 << int(vbNo) << QStringLiteral("An error has occurred. Please go to ") << true
            << false;
        QTest::newRow("other, Yes")
            << 5 << int(vbYes) << QStringLiteral("An error has occurred. Please go to ") << false
            << true;
    }
    // Merlin's slot is replaced by a ThrowingCharacter attached to the fake agent, so the first
    // step throws through the runner's error trap. A preset answer is given only for rows that
    // expect the standard box.
    void errorTrap()
    {
        QFETCH(int, number);
        QFETCH(int, answer);
        QFETCH(QString, box);
        QFETCH(bool, goesOn);
        QFETCH(bool, ends);
        auto *fake = qobject_cast<FakeAgent *>(agent.data());
        auto *thrower = new ThrowingCharacter(QStringLiteral("Merlin"), fake);
        Common::objCharacters[0] = thrower;
        if (answer)
            env->dialogs.answerMsgBox(answer);
        // The number is built into the animation name, for example "boom5", and parsed back by
        // ThrowingCharacter::Play.
        run(script({play(0, QStringLiteral("boom%1").arg(number).toLatin1().constData()),
                    play(0, "after")}));
        QCOMPARE(log.contains(QStringLiteral("Merlin:Play:after")), goesOn);
        QCOMPARE(env->programEnded(), ends);
        if (box.isEmpty()) {
            QCOMPARE(env->dialogs.shown().size(), 0);
        } else {
            QCOMPARE(env->dialogs.shown().size(), 1);
            QVERIFY2(env->dialogs.shown().first().prompt.startsWith(box),
                     qPrintable(env->dialogs.shown().first().prompt));
        }
        // For error 339 the box must name the component carried by the error and must not tell the
        // user to double-click anything.
        if (number == 339) {
            // It names what is missing and sends nobody off to download and run a file.
            const QString text = env->dialogs.shown().first().prompt;
            QVERIFY(text.contains(QStringLiteral("boom component")));
            QVERIFY(!text.contains(QStringLiteral("double click"), Qt::CaseInsensitive));
        }
        delete thrower;
    }

    // In Manual mode Merlin's request never finishes. Only EndProgram, called 5 ms into the plain
    // wait, can release it, and "after" must then never be called.
    void programEndingEndsTheWait()
    {
        env->agents.setMode(FakeAgentEngine::Mode::Manual);
        atWait = [&](int) { QTimer::singleShot(5, [] { EndProgram(); }); };
        run(script({speak(0, "one", Slot::IntroRequest), plainWait(Slot::IntroRequest),
                    play(0, "after")}));
        QVERIFY(!log.contains(QStringLiteral("Merlin:Play:after")));
    }
};

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestIntroRunner)
#include "tst_introrunner.moc"
