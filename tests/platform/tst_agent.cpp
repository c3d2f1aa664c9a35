// The real character engine: loading our characters, each character's queue and the states
// its requests pass through, Stop and StopAll, moving and pointing, speech with its balloon
// (no audio device: the silent clock), the commands menu, the property sheet, and the art
// itself (every animation of every character moves).

#include "core/Common.h"
#include "platform/agent/AgentEngine.h"
#include "platform/agent/CharacterData.h"
#include "platform/agent/CharacterRenderer.h"
#include "platform/agent/CharacterWidget.h"
#include "platform/agent/PropertySheet.h"
#include "platform/agent/RealAgent.h"
#include "platform/agent/RealCharacter.h"
#include "platform/ui/RuntimeError.h"
#include "platform/ui/Stage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>

namespace {

// Engine time runs fifty times faster than wall time. Tests that slow the engine set this value
// back when they end.
constexpr double TestTimeScale = 0.02; // fifty times as fast

// Waits (with the event loop running) until the request is finished.
bool finish(const RequestPtr &r, int ms = 10000)
{
    // A request may already be finished when this is called. Its finished signal would then never
    // reach the spy, so the wait would run out.
    if (r->isFinished())
        return true;
    QSignalSpy spy(r.data(), &Request::finished);
    // The status is read again after the wait, so a request that finished without the spy seeing
    // the signal still counts as finished.
    return spy.wait(ms) || r->isFinished();
}

// Every status a request passes through, in order.
struct StatusLog
{
    // Holds the status the request had when the log was made, followed by every later change in
    // the order it was emitted.
    QList<int> statuses;
    explicit StatusLog(const RequestPtr &r)
    {
        statuses << r->Status();
        // The lambda captures this, so a log must keep its address for as long as the request can
        // still change. The test that uses several logs therefore holds them through shared
        // pointers.
        QObject::connect(r.data(), &Request::statusChanged, [this](int s) { statuses << s; });
    }
};

} // namespace

// Exercises the real engine through the Agent and Character interfaces. initTestCase installs the
// engine once over a 1024x768 layer. init gives each test a fresh agent and default settings, and
// cleanup deletes that agent. Tests that need another stage, pace or clock change m_layer, the
// time scale or the ticker and restore them with local guards.
class TestAgent : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void loadsOurCharactersByFileName_data();
    void loadsOurCharactersByFileName();
    void loadErrors();
    void eachControlHasItsOwnCharacters();
    void destroyingTheControlHidesAndInterrupts();
    void heldCharactersStayOnTheStage();
    void clicksGoThroughWhereNothingIsDrawn();
    void balloonsNeverCoverEachOther_data();
    void balloonsNeverCoverEachOther();

    void requestsRunInQueueOrder();
    void queuesAreIndependentPerCharacter();
    void unknownAnimationFailsAtOnce();
    void animationNamesIgnoreCase_data();
    void animationNamesIgnoreCase();
    void hiddenCharacterFinishesPlaysAtOnce();
    void stopInterruptsQueuedAndRunning();
    void stopEndsALoopingTail_data();
    void stopEndsALoopingTail();
    void stopAllByType_data();
    void stopAllByType();

    void showAndHideChangeVisibility();
    void moveGlidesToTheTarget();
    void leftAndTopReportQueuedMoves();
    void gestureDirection_data();
    void gestureDirection();
    void heldPoseReturnsBeforeTheNextAnimation();

    void speechShowsWordsInTheBalloon();
    void balloonIsNeverEmptyWhileShown_data();
    void balloonIsNeverEmptyWhileShown();
    void aStoppedSpeechTakesItsBalloonAway();
    void speechOnAHiddenCharacterStillFinishes();
    void balloonCanBeHiddenAndTurnedOff();
    void sizeChangesRedrawAtTheNewSize();
    void idleCharacterKeepsLiving();
    void changedPixelsBoxTheDifference_data();
    void changedPixelsBoxTheDifference();
    void idleCharactersRepaintOnlyWhatChanged();
    void aCalmCharacterSleepsUntilItsPictureChanges();
    void onlyRestingFramesAreKept();
    void aBalloonPlacedWhereItIsIsNotRepainted();
    void commandsMenuRaisesCommand();
    void propertySheetChangesSettings();

    void brokenCharacterFilesAreRefused_data();
    void brokenCharacterFilesAreRefused();
    void artThatCannotBeDrawnIsRefused_data();
    void artThatCannotBeDrawnIsRefused();
    void worksWithoutALayer();
    void everyAnimationOfEveryCharacterMoves_data();
    void everyAnimationOfEveryCharacterMoves();
    void everyCharacterHasTheLessonAnimations();

private:
    // Read by the engine's layer callback each time it asks for a layer, so pointing this at
    // another widget puts the characters loaded afterwards on that widget.
    QWidget *m_layer = nullptr;
    RealAgent *m_agent = nullptr;
    // Loads under the given id, then fetches the character by that id. The Load call throws
    // RuntimeError for an unknown file or a duplicate id, as loadErrors shows, so callers get a
    // character or the test stops.
    RealCharacter *load(const QString &id = QStringLiteral("Merlin"),
                        const QString &file = QStringLiteral("Merlin.acs"))
    {
        m_agent->characters().Load(id, file);
        return static_cast<RealCharacter *>(m_agent->characters().Item(id));
    }
};

// The layer is created and shown before the engine is installed, and the callback returns whatever
// m_layer holds at the moment it is called. The final check prints the characters folder if
// Merlin's folder cannot be found.
void TestAgent::initTestCase()
{
    AgentEngine::setSettingsFile(QString());
    m_layer = new QWidget;
    m_layer->resize(1024, 768);
    m_layer->show();
    installRealAgentEngine([this] { return m_layer; }, TestTimeScale);
    AgentEngine::setSettingsFile(QString()); // never write the tests' settings anywhere
    QVERIFY2(QFileInfo(AgentEngine::folderForFile(QStringLiteral("Merlin.acs"))).isDir(),
             qPrintable(AgentEngine::charactersFolder()));
}

// Settings go back to their defaults before every test, so a change made through the property
// sheet cannot carry over into the next test.
void TestAgent::init()
{
    AgentEngine::setSettings(AgentSettings{});
    m_agent = static_cast<RealAgent *>(Agent::create(nullptr));
}

void TestAgent::cleanup()
{
    delete m_agent;
    m_agent = nullptr;
}

// Each file name is paired with the folder it must resolve to. Case and any leading folder are
// ignored, and only the base name counts.
void TestAgent::loadsOurCharactersByFileName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("as the game spells it") << "Merlin.acs"
                                           << "Merlin";
    QTest::newRow("upper case") << "GENIE.ACS"
                                << "Genie";
    QTest::newRow("lower case") << "peedy.acs"
                                << "Peedy";
    QTest::newRow("a folder in front is ignored") << "C:\\Quorbel\\chars\\Merlin.acs"
                                                  << "Merlin";
}

void TestAgent::loadsOurCharactersByFileName()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    // Load finishes inside the call: its request is already Complete when it returns.
    const RequestPtr r = m_agent->characters().Load(QStringLiteral("Someone"), file);
    QCOMPARE(r->Status(), int(Request::Complete));
    // The lookup ignores case: the character was loaded as "Someone" and is found as "someone",
    // while ID() keeps the spelling given at load.
    Character *c = m_agent->characters().Item(QStringLiteral("someone"));
    QCOMPARE(c->ID(), QStringLiteral("Someone"));
    QCOMPARE(static_cast<RealCharacter *>(c)->AnimationNames().isEmpty(), false);
    // Loaded characters wait hidden, at their natural size.
    QVERIFY(!c->Visible());
    QCOMPARE(c->Width(), RealCharacter::NaturalSize);
    QCOMPARE(c->Height(), RealCharacter::NaturalSize);
    // The folder for a file is the character's name in lower case, whatever the file name's case.
    QVERIFY(AgentEngine::folderForFile(file).endsWith(name.toLower()));
}

// errorOf runs a call and returns the number of the RuntimeError it throws, or 0 when it throws
// nothing.
void TestAgent::loadErrors()
{
    auto errorOf = [this](auto &&call) -> int {
        try {
            call();
        } catch (const RuntimeError &e) {
            return e.number();
        }
        return 0;
    };
    // An unknown character, a name without the ".acs" ending, and a path into a characters folder
    // all count as not found.
    QCOMPARE(errorOf([&] { m_agent->characters().Load("Robby", "Robby.acs"); }),
             AgentError::CharacterNotFound);
    QCOMPARE(errorOf([&] { m_agent->characters().Load("M", "Merlin"); }),
             AgentError::CharacterNotFound);
    QCOMPARE(errorOf([&] { m_agent->characters().Load("M", "../merlin/character.json"); }),
             AgentError::CharacterNotFound);
    load();
    // Ids are compared without case, so "MERLIN" clashes with the loaded Merlin even though it
    // names a different file.
    QCOMPARE(errorOf([&] { m_agent->characters().Load("MERLIN", "Genie.acs"); }),
             AgentError::AlreadyLoaded);
    QCOMPARE(errorOf([&] { m_agent->characters().Item("Genie"); }), AgentError::NotLoaded);
    // After Unload the id is gone, exactly as if it had never been loaded.
    m_agent->characters().Unload("merlin");
    QCOMPARE(errorOf([&] { m_agent->characters().Item("Merlin"); }), AgentError::NotLoaded);
    m_agent->characters().Unload("merlin"); // twice is harmless
}

// Two agents that load the same file get separate character objects, so showing one has no effect
// on the other.
void TestAgent::eachControlHasItsOwnCharacters()
{
    std::unique_ptr<Agent> other(Agent::create(nullptr));
    RealCharacter *mine = load();
    other->characters().Load("Merlin", "Merlin.acs");
    Character *theirs = other->characters().Item("Merlin");
    QVERIFY(mine != theirs);
    QVERIFY(finish(mine->Show(true)));
    QVERIFY(mine->Visible());
    QVERIFY(!theirs->Visible());
}

// Deleting the agent destroys the character's widget, which the QPointer detects. The running
// speech and the queued Play both end Interrupted. A new agent is then made so that cleanup finds
// the fixture as init left it.
void TestAgent::destroyingTheControlHidesAndInterrupts()
{
    RealCharacter *c = load();
    QVERIFY(finish(c->Show(true)));
    QPointer<QWidget> widget = c->characterWidget();
    QVERIFY(widget && widget->isVisible());
    const RequestPtr speech =
        c->Speak(QStringLiteral("This is a long sentence that is still being said."));
    const RequestPtr queued = c->Play(QStringLiteral("Wave"));
    delete m_agent;
    m_agent = nullptr;
    QVERIFY(!widget);
    QCOMPARE(speech->Status(), int(Request::Interrupted));
    QCOMPARE(queued->Status(), int(Request::Interrupted));
    m_agent = static_cast<RealAgent *>(Agent::create(nullptr));
}

// The game's characters outlive the screen that loaded them: still on the stage, still
// speaking; the next screen's load puts new ones in their place, one of each.
void TestAgent::heldCharactersStayOnTheStage()
{
    // Uses the game's shared Common state. The first agent is deleted while its Genie is shown,
    // yet the same Genie object stays visible and still completes a speech and a Play.
    auto *first = Agent::create(nullptr);
    Common::objAgent = first;
    Common::LoadCharacters();
    auto *genie = static_cast<RealCharacter *>(&Common::character(Common::kGenie));
    QVERIFY(finish(genie->Show(true)));
    QPointer<QWidget> widget = genie->characterWidget();
    delete first;
    QVERIFY(widget && widget->isVisible());
    QCOMPARE(&Common::character(Common::kGenie), genie);
    QVERIFY(finish(genie->Speak(QStringLiteral("Still here."))));
    QVERIFY(finish(genie->Play(QStringLiteral("Wave"))));

    // A second LoadCharacters replaces the held characters: the old Genie's widget is destroyed.
    std::unique_ptr<Agent> second(Agent::create(nullptr));
    Common::objAgent = second.get();
    Common::LoadCharacters();
    QVERIFY(!widget);
    // Indices 0 to 2 are the three characters LoadCharacters provides.
    for (int i = 0; i < 3; ++i)
        QVERIFY(finish(Common::character(i).Show(true)));
    // Only visible CharacterWidget children of the layer are counted, so exactly three means no
    // replaced character is left showing.
    int shown = 0;
    for (QObject *o : m_layer->children())
        if (auto *w = qobject_cast<CharacterWidget *>(o))
            shown += w->isVisible() ? 1 : 0;
    QCOMPARE(shown, 3);
    Common::reset();
}

// The character layer lies over a screen: a press where the character's rectangle shows
// nothing reaches the button below; one on the character, or on its balloon, does not, and
// dragging the character by its drawn part still moves it.
void TestAgent::clicksGoThroughWhereNothingIsDrawn()
{
    // A button fills the window, with a layer of the same size above it. m_layer is pointed at
    // this layer so the character is parented to it, and the Restore guard puts the test layer
    // back on every exit, including an early return from a failed check.
    QWidget window;
    window.resize(800, 600);
    auto *button = new QPushButton(QStringLiteral("Below"), &window);
    button->setGeometry(window.rect());
    auto *layer = new QWidget(&window);
    layer->setGeometry(window.rect());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget *const testLayer = m_layer;
    m_layer = layer;
    struct Restore
    {
        QWidget *&slot;
        QWidget *was;
        ~Restore() { slot = was; }
    } restore{m_layer, testLayer};

    RealCharacter *c = load();
    c->setWidth(256);
    c->setHeight(256);
    c->setLeft(200);
    c->setTop(150);
    QVERIFY(finish(c->Show(true)));
    // The first frame is drawn after Show completes, so the test waits until the frame is no
    // longer null.
    QTRY_VERIFY(c->characterWidget() && !c->frame().isNull());
    const QImage frame = c->frame();
    // The frame is in device pixels while the search works in widget coordinates, so each sampled
    // coordinate is scaled by this ratio.
    const qreal dpr = frame.devicePixelRatio();
    // A point whose whole neighbourhood is drawn (or empty), so breathing cannot change it.
    auto find = [&](bool drawn) -> QPoint {
        for (int y = 8; y < c->Height() - 8; y += 4)
            for (int x = 8; x < c->Width() - 8; x += 4) {
                bool all = true;
                for (int dy = -6; dy <= 6 && all; ++dy)
                    for (int dx = -6; dx <= 6 && all; ++dx) {
                        const int a = qAlpha(frame.pixel(int((x + dx) * dpr), int((y + dy) * dpr)));
                        all = drawn ? a == 255 : a == 0;
                    }
                if (all)
                    return QPoint(x, y);
            }
        return QPoint(-1, -1);
    };
    const QPoint onArt = find(true), offArt = find(false);
    QVERIFY(onArt.x() >= 0 && offArt.x() >= 0);
    // The layer sits at the window's origin, so the character's Left and Top turn points in the
    // character into window coordinates.
    const QPoint at(c->Left(), c->Top());
    QSignalSpy clicks(button, &QPushButton::clicked);

    // A click where nothing is drawn reaches the button, so the count becomes 1. A click on the
    // drawn part is kept by the character, so the count stays at 1.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at + offArt);
    QCOMPARE(clicks.count(), 1);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at + onArt);
    QCOMPARE(clicks.count(), 1);

    // Dragged by its drawn part, the character follows the mouse.
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, at + onArt);
    QTest::mouseMove(window.windowHandle(), at + onArt + QPoint(60, 40));
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, at + onArt + QPoint(60, 40));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(c->position(), at + QPoint(60, 40));

    // The balloon takes clicks on the bubble, and none beside it.
    const RequestPtr speech = c->Speak(
        QStringLiteral("A long sentence keeps the balloon up for a good while, word by word."));
    QTRY_VERIFY(c->balloonWidget() && c->balloonWidget()->isVisible());
    BalloonWidget *balloon = c->balloonWidget();
    // A click on the centre of the bubble is kept by the balloon. The balloon widget's top-left
    // corner lies outside the bubble, so a click there goes through, unless the character's widget
    // covers that point.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, balloon->bubbleRect().center());
    QCOMPARE(clicks.count(), 1);
    const QPoint corner = balloon->geometry().topLeft() + QPoint(1, 1);
    if (!c->characterWidget()->geometry().contains(corner)) {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, corner);
        QCOMPARE(clicks.count(), 2);
    }
    // Stop cuts the long speech short, so finish returns quickly instead of waiting for the whole
    // sentence.
    c->Stop();
    QVERIFY(finish(speech));
}

// Each row gives a stage size and the top-left points of up to three 256-pixel characters. The
// bottom-corner rows follow the stage: on 800x600 they are (540, 344) and (420, 344).
void TestAgent::balloonsNeverCoverEachOther_data()
{
    // Where the characters stand (top-left, at twice their natural size) on a stage of a
    // given size.
    QTest::addColumn<QSize>("stage");
    QTest::addColumn<QList<QPoint>>("places");
    for (const QSize size : {QSize(800, 600), QSize(1920, 1080)}) {
        const QByteArray name =
            QByteArray::number(size.width()) + "x" + QByteArray::number(size.height());
        QTest::newRow(name + ", side by side") << size << QList<QPoint>{{100, 242}, {250, 242}};
        QTest::newRow(name + ", one on the other") << size << QList<QPoint>{{300, 100}, {300, 300}};
        QTest::newRow(name + ", against the top") << size << QList<QPoint>{{20, 0}, {120, 10}};
        QTest::newRow(name + ", in the bottom corner")
            << size
            << QList<QPoint>{{size.width() - 260, size.height() - 256},
                             {size.width() - 380, size.height() - 256}};
        QTest::newRow(name + ", three together")
            << size << QList<QPoint>{{100, 150}, {200, 150}, {300, 150}};
        QTest::newRow(name + ", all in one spot")
            << size << QList<QPoint>{{400, 200}, {400, 200}, {400, 200}};
    }
}

// Characters that talk at once: each balloon lies wholly on the stage, and no balloon
// covers another.
void TestAgent::balloonsNeverCoverEachOther()
{
    // The layer is resized for the row and put back by Restore. The pace is slowed to 0.5 and set
    // back to TestTimeScale by Pace, whichever way the test ends.
    QFETCH(QSize, stage);
    QFETCH(QList<QPoint>, places);
    const QSize was = m_layer->size();
    m_layer->resize(stage);
    struct Restore
    {
        QWidget *layer;
        QSize size;
        ~Restore() { layer->resize(size); }
    } restore{m_layer, was};
    // At a pace where the speeches overlap for a good while.
    AgentEngine::setTimeScale(0.5);
    struct Pace
    {
        ~Pace() { AgentEngine::setTimeScale(TestTimeScale); }
    } pace;

    // The number of places picks how many of these three characters take part, in this order.
    const QStringList ids = {"Merlin", "Genie", "Peedy"};
    QList<RealCharacter *> talkers;
    QList<RequestPtr> speeches;
    for (int i = 0; i < places.size(); ++i) {
        RealCharacter *c = load(ids[i], ids[i] + QStringLiteral(".acs"));
        c->setWidth(256);
        c->setHeight(256);
        c->setLeft(places[i].x());
        c->setTop(places[i].y());
        QVERIFY(finish(c->Show(true)));
        talkers << c;
    }
    for (RealCharacter *c : talkers)
        speeches << c->Speak(QStringLiteral("We are all talking at the same time, and every one "
                                            "of us has quite a lot to say about it today."));
    // True only while every talker has a balloon and that balloon is visible.
    auto allShown = [&] {
        for (RealCharacter *c : talkers)
            if (!c->balloonWidget() || !c->balloonWidget()->isVisible())
                return false;
        return true;
    };
    QTRY_VERIFY(allShown());
    // Watch them for a while: pages turn and balloons are placed again as words come.
    for (int round = 0; round < 10 && allShown(); ++round) {
        for (int i = 0; i < talkers.size(); ++i) {
            const QRect a = talkers[i]->balloonWidget()->geometry();
            QVERIFY2(m_layer->rect().contains(a),
                     qPrintable(QStringLiteral("%1 off the stage").arg(ids[i])));
            for (int j = i + 1; j < talkers.size(); ++j)
                QVERIFY2(!a.intersects(talkers[j]->balloonWidget()->geometry()),
                         qPrintable(ids[i] + QStringLiteral(" covers ") + ids[j]));
        }
        QTest::qWait(15);
    }
    for (RealCharacter *c : talkers)
        c->Stop();
}

// Seven requests are queued on a hidden character. Show starts inside its own call, before any
// connection exists, so it is added to started by hand.
void TestAgent::requestsRunInQueueOrder()
{
    RealCharacter *c = load();
    QStringList started, ended;
    QList<RequestPtr> rs{c->Show(),
                         c->Play("Wave"),
                         c->Speak("Hello there."),
                         c->MoveTo(300, 200),
                         c->GestureAt(0, 0),
                         c->Play("Pleased"),
                         c->Hide()};
    started << rs.first()->kind(); // already under way when the call returned
    // Shared pointers keep each StatusLog at a fixed address while the list grows, because each
    // log's connection captures that address.
    QList<std::shared_ptr<StatusLog>> logs;
    for (const RequestPtr &r : rs) {
        logs << std::make_shared<StatusLog>(r);
        // Any status other than InProgress counts as an end, so an Interrupted or Failed request
        // would also appear in ended and change the comparison.
        connect(r.data(), &Request::statusChanged, this, [&started, &ended, r](int s) {
            (s == Request::InProgress ? started : ended) << r->kind();
        });
    }
    // The first is under way at once; the rest wait their turn.
    QCOMPARE(rs.first()->Status(), int(Request::InProgress));
    for (int i = 1; i < rs.size(); ++i)
        QCOMPARE(rs.at(i)->Status(), int(Request::Pending));
    // The spy is made after queuing, which is still early enough to see Show's completion, because
    // Show is still in progress at this point.
    QSignalSpy completes(m_agent, &Agent::RequestComplete);
    QVERIFY(finish(rs.last(), 20000));
    const QStringList order{"Show", "Play", "Speak", "MoveTo", "GestureAt", "Play", "Hide"};
    QCOMPARE(started, order);
    QCOMPARE(ended, order);
    // The first log begins at InProgress, since Show started before the log was made. Every other
    // log begins at Pending.
    QCOMPARE(logs.first()->statuses, (QList<int>{Request::InProgress, Request::Complete}));
    for (int i = 1; i < logs.size(); ++i)
        QCOMPARE(logs.at(i)->statuses,
                 (QList<int>{Request::Pending, Request::InProgress, Request::Complete}));
    QCOMPARE(completes.size(), rs.size());
    // The first RequestComplete carries the Show request itself, as its RequestPtr argument.
    QCOMPARE(completes.first().first().value<RequestPtr>(), rs.first());
}

// Genie's Show starts at once while Merlin's Play is still waiting behind Merlin's own Show: each
// character has its own queue.
void TestAgent::queuesAreIndependentPerCharacter()
{
    RealCharacter *merlin = load();
    RealCharacter *genie = load("Genie", "Genie.acs");
    const RequestPtr m1 = merlin->Show();
    const RequestPtr m2 = merlin->Play("Read");
    const RequestPtr g1 = genie->Show();
    // Genie does not wait for Merlin.
    QCOMPARE(g1->Status(), int(Request::InProgress));
    QCOMPARE(m2->Status(), int(Request::Pending));
    QVERIFY(finish(m2) && finish(g1));
}

// An unknown animation fails inside the Play call, even though the Show is still running. The
// RequestComplete for it arrives later, which is why the spy has to wait.
void TestAgent::unknownAnimationFailsAtOnce()
{
    RealCharacter *c = load();
    const RequestPtr busy = c->Show();
    QSignalSpy completes(m_agent, &Agent::RequestComplete);
    const RequestPtr r = c->Play(QStringLiteral("Dance"));
    QCOMPARE(r->Status(), int(Request::Failed)); // without waiting behind the Show
    QCOMPARE(busy->Status(), int(Request::InProgress));
    QVERIFY(completes.wait(2000));
    QCOMPARE(completes.first().first().value<RequestPtr>(), r);
    // An empty animation name also fails at once.
    QCOMPARE(c->Play(QString())->Status(), int(Request::Failed));
}

// Names in mixed case, including ones with digits and underscores. Each must resolve on all three
// characters.
void TestAgent::animationNamesIgnoreCase_data()
{
    QTest::addColumn<QString>("name");
    for (const char *n : {"Wave", "wave", "WAVE", "idle3_2", "Gesturedown", "lookright",
                          "Getattention", "restPose", "Congratulate_2", "DoMagic1"})
        QTest::newRow(n) << QString::fromLatin1(n);
}

void TestAgent::animationNamesIgnoreCase()
{
    QFETCH(QString, name);
    for (const char *file : {"Merlin.acs", "Genie.acs", "Peedy.acs"}) {
        // The file name also serves as the id, so the three characters load side by side under
        // distinct ids in the one agent.
        RealCharacter *c = load(QString::fromLatin1(file), QString::fromLatin1(file));
        QVERIFY(finish(c->Show(true)));
        const RequestPtr r = c->Play(name);
        QVERIFY2(r->Status() != Request::Failed, file);
        QVERIFY(finish(r));
        QCOMPARE(r->Status(), int(Request::Complete));
    }
}

// Requests on a hidden character go InProgress within the call and then complete without
// animating. The move still sets the position, and the character is never shown.
void TestAgent::hiddenCharacterFinishesPlaysAtOnce()
{
    RealCharacter *c = load();
    const RequestPtr play = c->Play("Congratulate");
    const RequestPtr move = c->MoveTo(40, 50);
    const RequestPtr point = c->GestureAt(0, 0);
    // Not in the call itself (a caller may still connect to it), but without any animating.
    QCOMPARE(play->Status(), int(Request::InProgress));
    QVERIFY(finish(point, 2000));
    QCOMPARE(play->Status(), int(Request::Complete));
    QCOMPARE(move->Status(), int(Request::Complete));
    QCOMPARE(c->position(), QPoint(40, 50));
    QVERIFY(!c->isShown());
}

// Stop on the queued speech interrupts only that speech. A plain Stop then interrupts the running
// Play and the queued Wave. Every interruption emits RequestComplete inside the call, so the spy
// already holds three entries.
void TestAgent::stopInterruptsQueuedAndRunning()
{
    RealCharacter *c = load();
    QVERIFY(finish(c->Show(true)));
    const RequestPtr running = c->Play("Process");
    const RequestPtr second = c->Speak("One two three.");
    const RequestPtr third = c->Play("Wave");
    QSignalSpy completes(m_agent, &Agent::RequestComplete);

    // One queued request: only it is interrupted, and it never starts.
    StatusLog secondLog(second);
    // The log shows Pending and then Interrupted, with no InProgress: the speech never started.
    c->Stop(second);
    QCOMPARE(second->Status(), int(Request::Interrupted));
    QCOMPARE(secondLog.statuses, (QList<int>{Request::Pending, Request::Interrupted}));
    QCOMPARE(running->Status(), int(Request::InProgress));
    QCOMPARE(third->Status(), int(Request::Pending));

    // Everything: the running one is cut short too.
    c->Stop();
    QCOMPARE(running->Status(), int(Request::Interrupted));
    QCOMPARE(third->Status(), int(Request::Interrupted));
    QCOMPARE(completes.size(), 3);
    QCOMPARE(c->pendingCount(), 0);
    // The character goes on taking requests.
    QVERIFY(finish(c->Play("Blink")));
}

// The "stop" column picks how to stop: all, this request, another request, or StopAll with a type.
// For "StopAll Play", mid(8) drops the eight characters "StopAll " and leaves "Play".
void TestAgent::stopEndsALoopingTail_data()
{
    // Merlin asleep ("Idle3_2": the Zs loop in its held tail).
    QTest::addColumn<QString>("stop"); // "all", "request", "other", "StopAll Play", "StopAll Speak"
    QTest::addColumn<bool>("ends");
    QTest::newRow("Stop()") << "all" << true;
    QTest::newRow("Stop(its request)") << "request" << true;
    QTest::newRow("Stop(another request)") << "other" << false;
    QTest::newRow("StopAll(Play)") << "StopAll Play" << true;
    QTest::newRow("StopAll(Speak)") << "StopAll Speak" << false;
}

// A looping animation whose first part has played (its request is complete) still loops in
// its held tail: Stop ends it there too, and the character comes back to rest; a Stop that
// names another request, or another kind, leaves it.
void TestAgent::stopEndsALoopingTail()
{
    QFETCH(QString, stop);
    QFETCH(bool, ends);
    // Idle3_2's request completes while its tail keeps looping, which shows as a non-empty held
    // pose that is still the same after 200 ms.
    RealCharacter *c = load();
    const RequestPtr shown = c->Show(true);
    QVERIFY(finish(shown));
    const RequestPtr play = c->Play("Idle3_2");
    QVERIFY(finish(play));
    QCOMPARE(play->Status(), int(Request::Complete));
    const QString held = c->heldPose();
    QVERIFY(!held.isEmpty());
    // Well into the tail: it loops and stays.
    QTest::qWait(200);
    QCOMPARE(c->heldPose(), held);

    // "other" stops the finished Show request, which leaves the looping tail of the Play alone.
    if (stop == "all")
        c->Stop();
    else if (stop == "request")
        c->Stop(play);
    else if (stop == "other")
        c->Stop(shown);
    else
        c->StopAll(stop.mid(8));
    // When the stop applies, the held pose and the animation on screen both clear within two
    // seconds. Otherwise the held pose is still unchanged after 200 ms.
    if (ends) {
        QTRY_VERIFY_WITH_TIMEOUT(c->heldPose().isEmpty(), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(c->animationOnScreen().isEmpty(), 2000);
    } else {
        QTest::qWait(200);
        QCOMPARE(c->heldPose(), held);
    }
    // A speech after a Stop is spoken at rest.
    c->Stop();
    const RequestPtr speech = c->Speak("Awake.");
    QVERIFY(finish(speech));
    QCOMPARE(c->heldPose(), QString());
}

// An empty list stops every kind. Otherwise the names are separated by commas, with case and
// blanks ignored. "Move" stops MoveTo, "Play" also stops GestureAt, and "Get" names no kind that
// can be queued here. Show and Hide are stopped only by the empty list.
void TestAgent::stopAllByType_data()
{
    QTest::addColumn<QString>("types");
    QTest::addColumn<QString>("interrupted"); // kinds, in queue order
    QTest::newRow("all") << ""
                         << "Show Play Speak MoveTo GestureAt Hide";
    QTest::newRow("the introductions' list") << "Move,Speak,Play,Get"
                                             << "Play Speak MoveTo GestureAt";
    QTest::newRow("any case and blanks") << " speak , MOVE "
                                         << "Speak MoveTo";
    QTest::newRow("play covers pointing") << "Play"
                                          << "Play GestureAt";
    QTest::newRow("get stops nothing queued") << "Get,NonQueuedGet"
                                              << "";
}

void TestAgent::stopAllByType()
{
    QFETCH(QString, types);
    QFETCH(QString, interrupted);
    RealCharacter *c = load();
    // On a hidden character Show is running and the others are pending. So the "all" row shows
    // that StopAll interrupts the running request as well.
    QList<RequestPtr> rs{c->Show(),         c->Play("Wave"),    c->Speak("Hi."),
                         c->MoveTo(10, 10), c->GestureAt(5, 5), c->Hide()};
    c->StopAll(types);
    QStringList got;
    for (const RequestPtr &r : rs)
        if (r->Status() == Request::Interrupted)
            got << r->kind();
    QCOMPARE(got.join(QLatin1Char(' ')), interrupted);
    // Every request, interrupted or not, must still reach finished.
    for (const RequestPtr &r : rs)
        QVERIFY(finish(r));
}

// Visible changes when a Show or Hide is asked for, not when it completes. The shown widget lies
// on m_layer at the character's position, at the natural 128 by 128 size.
void TestAgent::showAndHideChangeVisibility()
{
    RealCharacter *c = load();
    const RequestPtr show = c->Show();
    QVERIFY(c->Visible()); // as soon as it is asked for
    QVERIFY(finish(show));
    QVERIFY(c->isShown() && c->characterWidget()->isVisible());
    QCOMPARE(c->characterWidget()->parentWidget(), m_layer);
    QCOMPARE(c->characterWidget()->geometry(), QRect(c->position(), QSize(128, 128)));
    // Showing again is done at once.
    QVERIFY(finish(c->Show()));
    const RequestPtr hide = c->Hide();
    QVERIFY(!c->Visible());
    QVERIFY(finish(hide));
    QVERIFY(!c->characterWidget()->isVisible());
    // A Show cut short before it began leaves the character hidden, and says so.
    const RequestPtr busy = c->Speak("Wait.");
    // The Show waits behind the speech. Stopping it before it starts sets Visible back to false.
    const RequestPtr show2 = c->Show();
    QVERIFY(c->Visible());
    c->Stop(show2);
    QVERIFY(!c->Visible());
    QVERIFY(finish(busy));
}

void TestAgent::moveGlidesToTheTarget()
{
    RealCharacter *c = load();
    QVERIFY(finish(c->MoveTo(100, 100)));
    QVERIFY(finish(c->Show(true)));
    AgentEngine::setTimeScale(0.5); // slow enough to watch it go
    const RequestPtr move = c->MoveTo(700, 400);
    QList<QPoint> path;
    QTimer sample;
    connect(&sample, &QTimer::timeout, this, [&] { path << c->position(); });
    sample.start(5);
    QVERIFY(finish(move));
    sample.stop();
    AgentEngine::setTimeScale(TestTimeScale);
    QCOMPARE(c->position(), QPoint(700, 400));
    QCOMPARE(c->characterWidget()->pos(), QPoint(700, 400));
    // It went there step by step, never overshooting.
    QSet<QPoint> distinct(path.begin(), path.end());
    QVERIFY(distinct.size() >= 2);
    for (const QPoint &p : path)
        QVERIFY(p.x() >= 100 && p.x() <= 700 && p.y() >= 100 && p.y() <= 400);
    // Speed 0 jumps.
    const RequestPtr jump = c->MoveTo(5, 6, 0);
    QVERIFY(finish(jump));
    QCOMPARE(c->position(), QPoint(5, 6));
}

// Left and Top report the target of the last queued move, even before it runs. Stopping that move
// falls back to the previous queued target, (300, 200), and a position set directly survives a
// later Stop.
void TestAgent::leftAndTopReportQueuedMoves()
{
    RealCharacter *c = load();
    c->Show();
    c->MoveTo(300, 200);
    c->Play("Wave");
    const RequestPtr last = c->MoveTo(320, 260);
    QCOMPARE(c->Left(), 320);
    QCOMPARE(c->Top(), 260);
    c->Stop(last);
    QCOMPARE(c->Left(), 300);
    QCOMPARE(c->Top(), 200);
    c->setLeft(10);
    c->Stop();
    QCOMPARE(c->Left(), 10);
}

// Worked example: the point (900, 380) lies 436 to the right of the middle and only 16 below it,
// so the horizontal case wins and, mirrored, gives GestureLeft. The row at y 12000 lies far past
// any screen and must still give down.
void TestAgent::gestureDirection_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("animation");
    // The character stands at (400, 300), 128 wide: its middle is (464, 364). Its own left
    // is the screen's right.
    QTest::newRow("screen right") << QPoint(900, 380) << "GestureLeft";
    QTest::newRow("screen left") << QPoint(10, 300) << "GestureRight";
    QTest::newRow("above") << QPoint(470, 0) << "GestureUp";
    QTest::newRow("below") << QPoint(500, 760) << "GestureDown";
    QTest::newRow("twips, far below") << QPoint(500, 12000) << "GestureDown";
}

// With nothing queued, the gesture is on screen as soon as GestureAt returns. The held pose is
// "gesture" plus the direction in lower case: for "GestureLeft", mid(7) is "Left", giving
// "gestureleft".
void TestAgent::gestureDirection()
{
    QFETCH(QPoint, point);
    QFETCH(QString, animation);
    RealCharacter *c = load();
    QVERIFY(finish(c->MoveTo(400, 300)));
    QVERIFY(finish(c->Show(true)));
    const RequestPtr r = c->GestureAt(point.x(), point.y());
    QCOMPARE(c->animationOnScreen(), animation);
    QVERIFY(finish(r));
    // A gesture is held (pointing while the character speaks), then given back.
    QCOMPARE(c->heldPose(), QStringLiteral("gesture") + animation.mid(7).toLower());
}

// After LookDown, "lookdown" is held. LookDownBlink plays straight from it, but Wave first shows
// LookDownBlink, the pose's way back, and clears the hold. Read's "book" pose survives a speech
// and is cleared only by ReadReturn.
void TestAgent::heldPoseReturnsBeforeTheNextAnimation()
{
    RealCharacter *c = load();
    QVERIFY(finish(c->Show(true)));
    QVERIFY(finish(c->Play("LookDown")));
    QCOMPARE(c->heldPose(), QStringLiteral("lookdown"));
    // Blinking while looking down carries on from the pose, with no return in between.
    const RequestPtr blink = c->Play("LookDownBlink");
    QCOMPARE(c->animationOnScreen(), QStringLiteral("LookDownBlink"));
    QVERIFY(finish(blink));
    // Anything else first brings the pose back.
    const RequestPtr wave = c->Play("Wave");
    QCOMPARE(c->animationOnScreen(), QStringLiteral("LookDownBlink"));
    QVERIFY(finish(wave));
    QCOMPARE(c->heldPose(), QString());
    // A speech keeps a held pose: reading aloud from the book.
    QVERIFY(finish(c->Play("Read")));
    QVERIFY(finish(c->Speak("Once upon a time.")));
    QCOMPARE(c->heldPose(), QStringLiteral("book"));
    QVERIFY(finish(c->Play("ReadReturn")));
    QCOMPARE(c->heldPose(), QString());
}

// The tags do not appear in the balloon, and "elephant" is shown as "*****". The balloon text is
// sampled every 2 ms and each new text is recorded, so two or more entries show the words arriving
// in stages.
void TestAgent::speechShowsWordsInTheBalloon()
{
    RealCharacter *c = load();
    QVERIFY(finish(c->MoveTo(300, 300)));
    QVERIFY(finish(c->Show(true)));
    AgentEngine::setTimeScale(0.3); // slow enough to see the words come one by one
    const RequestPtr r =
        c->Speak(QStringLiteral("\\emp\\Hello there, \\map=\"elephant\"=\"*****\"\\!"));
    QStringList seen;
    QTimer sample;
    connect(&sample, &QTimer::timeout, this, [&] {
        if (c->balloonWidget() && c->balloonWidget()->isVisible() &&
            (seen.isEmpty() || seen.last() != c->balloonWidget()->text()))
            seen << c->balloonWidget()->text();
    });
    sample.start(2);
    QVERIFY(finish(r));
    sample.stop();
    AgentEngine::setTimeScale(TestTimeScale);
    QCOMPARE(r->Status(), int(Request::Complete));
    QVERIFY2(seen.size() >= 2, qPrintable(seen.join('|')));
    QCOMPARE(c->balloonWidget()->text(), QStringLiteral("Hello there, *****!"));
    for (const QString &s : seen)
        QVERIFY(!s.contains(QLatin1String("elephant")) && !s.contains(QLatin1Char('\\')));
    // The balloon sits on the stage, near the character.
    const QRect b = c->balloonWidget()->geometry();
    QVERIFY(m_layer->rect().contains(b));
    // The balloon's bottom must not lie below the bottom of the 128-pixel character.
    QVERIFY(b.bottom() <= c->position().y() + 128);
    // It goes away a little after the speech.
    QTRY_VERIFY_WITH_TIMEOUT(!c->balloonWidget()->isVisible(), 3000);
}

// Each row lists the speeches to queue and the text the balloon must end with, which is the last
// speech with its tags removed and its sentences joined.
void TestAgent::balloonIsNeverEmptyWhileShown_data()
{
    QTest::addColumn<QStringList>("speeches");
    QTest::addColumn<QString>("last");
    QTest::newRow("one sentence") << QStringList{QStringLiteral("Hello there.")} << "Hello there.";
    QTest::newRow("a pause before the first word")
        << QStringList{QStringLiteral("\\Pau=1500\\Now we can start.")} << "Now we can start.";
    QTest::newRow("several sentences")
        << QStringList{QStringLiteral("This is the first sentence. \\Pau=800\\And here is "
                                      "the second one. The third comes last.")}
        << "This is the first sentence. And here is the second one. The third comes last.";
    // Speeches queued one after another, the way a screen introduces itself: the next one
    // is still being made while the last words of the one before are on show.
    QTest::newRow("speeches in a row")
        << QStringList{QStringLiteral("Welcome to the menu."),
                       QStringLiteral("\\Pau=600\\Pick a game to play."),
                       QStringLiteral("Or ask me for help.")}
        << "Or ask me for help.";
}

// A child should never see an empty bubble: the balloon comes with the first word, keeps
// the words it has while more are on their way, and goes once everything is said.
void TestAgent::balloonIsNeverEmptyWhileShown()
{
    QFETCH(QStringList, speeches);
    QFETCH(QString, last);
    RealCharacter *c = load();
    QVERIFY(finish(c->MoveTo(300, 300)));
    QVERIFY(finish(c->Show(true)));
    QVERIFY(c->balloonWidget());
    BalloonWidget *balloon = c->balloonWidget();

    // Looked at whenever it is shown or painted, and often in between.
    QStringList faults;
    bool everShown = false;
    const auto look = [&](const char *when) {
        if (!balloon->isVisible())
            return;
        everShown = true;
        if (balloon->text().isEmpty() && !faults.contains(QLatin1String(when)))
            faults << QLatin1String(when);
    };
    // Holds its own copy of look and returns false, so the balloon still gets every event it
    // watches.
    struct Watch : QObject
    {
        std::function<void(const char *)> look;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Show)
                look("shown");
            else if (e->type() == QEvent::Paint)
                look("painted");
            return false;
        }
    } watch;
    watch.look = look;
    balloon->installEventFilter(&watch);
    QTimer sample;
    connect(&sample, &QTimer::timeout, this, [&] { look("sampled"); });
    sample.start(1);

    AgentEngine::setTimeScale(0.1);
    QList<RequestPtr> requests;
    for (const QString &s : speeches)
        requests << c->Speak(s);
    // Checked right after queuing, so a balloon made visible inside Speak with no words yet would
    // be caught.
    look("queued");
    for (const RequestPtr &r : requests)
        QVERIFY(finish(r));
    AgentEngine::setTimeScale(TestTimeScale);
    // The time scale is set back before this wait. The balloon must then hide within three
    // seconds, and only after that are the watchers removed.
    QTRY_VERIFY_WITH_TIMEOUT(!balloon->isVisible(), 3000);
    sample.stop();
    balloon->removeEventFilter(&watch);

    for (const RequestPtr &r : requests)
        QCOMPARE(r->Status(), int(Request::Complete));
    QVERIFY2(faults.isEmpty(), qPrintable("empty balloon when " + faults.join(", ")));
    QVERIFY(everShown);
    QCOMPARE(balloon->text(), last);
}

// After Stop the request is Interrupted, the balloon hides within a second, and it is still hidden
// 200 ms later, so nothing brings it back.
void TestAgent::aStoppedSpeechTakesItsBalloonAway()
{
    RealCharacter *c = load();
    QVERIFY(finish(c->Show(true)));
    const RequestPtr r =
        c->Speak(QStringLiteral("One two three four five six seven eight nine ten eleven twelve."));
    QTRY_VERIFY(c->balloonWidget() && c->balloonWidget()->isVisible());
    c->Stop(r);
    QCOMPARE(r->Status(), int(Request::Interrupted));
    QTRY_VERIFY_WITH_TIMEOUT(!c->balloonWidget()->isVisible(), 1000);
    QTest::qWait(200);
    QVERIFY(!c->balloonWidget()->isVisible());
}

void TestAgent::speechOnAHiddenCharacterStillFinishes()
{
    RealCharacter *c = load();
    const RequestPtr r = c->Speak(QStringLiteral("Nobody can see me, but I still talk."));
    QVERIFY(finish(r));
    QCOMPARE(r->Status(), int(Request::Complete));
    // A hidden character may not have made a balloon at all, so a null balloon also passes.
    QVERIFY(!c->balloonWidget() || !c->balloonWidget()->isVisible());
}

// Hiding the balloon during a speech does not stop the speech. With style 0 a new speech never
// shows a balloon, yet it still completes.
void TestAgent::balloonCanBeHiddenAndTurnedOff()
{
    RealCharacter *c = load();
    QVERIFY(finish(c->Show(true)));
    const RequestPtr r = c->Speak(QStringLiteral("A few words to say, one after another, slowly."));
    QTRY_VERIFY(c->balloon().Visible());
    c->balloon().setVisible(false);
    QVERIFY(!c->balloon().Visible());
    QVERIFY(finish(r));
    // Style without the balloon: speech goes on, no balloon.
    c->balloon().setStyle(0);
    const RequestPtr quiet = c->Speak(QStringLiteral("Not in a balloon."));
    QVERIFY(!c->balloon().Visible());
    QVERIFY(finish(quiet));
    QCOMPARE(quiet->Status(), int(Request::Complete));
}

// Width and height are doubled from the natural 128 before showing, so the widget and the frame,
// measured in logical pixels, are both 256.
void TestAgent::sizeChangesRedrawAtTheNewSize()
{
    RealCharacter *c = load();
    c->setHeight(c->Height() * 2);
    c->setWidth(c->Width() * 2);
    QVERIFY(finish(c->Show(true)));
    QCOMPARE(c->characterWidget()->size(), QSize(256, 256));
    QTRY_COMPARE(c->frame().size() / c->frame().devicePixelRatio(), QSize(256, 256));
    // Something is drawn, and not everywhere: the screens show around the character.
    const QImage f = c->frame().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0, clear = 0;
    // Every fourth pixel is sampled. Alpha above 200 adds 1 to opaque, alpha 0 adds 1 to clear,
    // and partly clear pixels add nothing: alpha 128 takes the clear branch but adds 0.
    for (int y = 0; y < f.height(); y += 4)
        for (int x = 0; x < f.width(); x += 4)
            (qAlpha(f.pixel(x, y)) > 200 ? opaque : clear) +=
                qAlpha(f.pixel(x, y)) == 0 || qAlpha(f.pixel(x, y)) > 200;
    QVERIFY(opaque > 200);
    QVERIFY(clear > 200);
}

// 1500 ms at the 0.02 scale is 75 seconds of the character's time. At least six new frames, only
// Idle animations on screen, and an empty queue show that idling runs outside the request queue.
void TestAgent::idleCharacterKeepsLiving()
{
    RealCharacter *c = load();
    QVERIFY(finish(c->Show(true)));
    const quint64 before = c->framesDrawn();
    QSet<QString> idleAnimations;
    QTimer sample;
    connect(&sample, &QTimer::timeout, this, [&] {
        if (!c->animationOnScreen().isEmpty())
            idleAnimations << c->animationOnScreen();
    });
    sample.start(5);
    QTest::qWait(1500); // over a minute of the character's time
    sample.stop();
    QVERIFY(c->framesDrawn() > before + 5);
    QVERIFY(!idleAnimations.isEmpty());
    for (const QString &a : idleAnimations)
        QVERIFY2(a.startsWith(QLatin1String("Idle")), qPrintable(a));
    // Nothing asked of it was ever queued.
    QCOMPARE(c->pendingCount(), 0);
}

// The expected box is the smallest rectangle holding every changed pixel: (30, 2) and (4, 20) give
// corners (4, 2) and (30, 20). An empty QRect means no change, and images of different sizes give
// the whole of the later image.
void TestAgent::changedPixelsBoxTheDifference_data()
{
    QTest::addColumn<QList<QPoint>>("changed");
    QTest::addColumn<QSize>("afterSize");
    QTest::addColumn<QRect>("box");
    const QSize same(40, 30);
    QTest::newRow("nothing") << QList<QPoint>{} << same << QRect();
    QTest::newRow("one pixel") << QList<QPoint>{{7, 5}} << same << QRect(7, 5, 1, 1);
    QTest::newRow("corners") << QList<QPoint>{{0, 0}, {39, 29}} << same << QRect(0, 0, 40, 30);
    QTest::newRow("two apart") << QList<QPoint>{{30, 2}, {4, 20}} << same
                               << QRect(QPoint(4, 2), QPoint(30, 20));
    QTest::newRow("last line") << QList<QPoint>{{12, 29}} << same << QRect(12, 29, 1, 1);
    QTest::newRow("another size") << QList<QPoint>{} << QSize(40, 31) << QRect(0, 0, 40, 31);
}

// Changed pixels are made fully clear on an opaque fill. An image compared with itself always
// gives the empty box.
void TestAgent::changedPixelsBoxTheDifference()
{
    QFETCH(QList<QPoint>, changed);
    QFETCH(QSize, afterSize);
    QFETCH(QRect, box);
    QImage before(40, 30, QImage::Format_ARGB32_Premultiplied);
    before.fill(qRgba(10, 20, 30, 255));
    QImage after(afterSize, QImage::Format_ARGB32_Premultiplied);
    after.fill(qRgba(10, 20, 30, 255));
    for (const QPoint &p : changed)
        after.setPixel(p, qRgba(0, 0, 0, 0));
    QCOMPARE(CharacterWidget::changedPixels(before, after), box);
    QCOMPARE(CharacterWidget::changedPixels(after, after), QRect());
}

// Three characters idle on a layer above a screen, the engine's clock moved by hand: a tick
// in which a character's frame looks the same paints nothing of it, a tick that changes it
// repaints just the box of what changed, the screen below is repainted at most once a tick
// (all three characters' changes in one pass) and only under what changed, and the layer's
// mask is set again only when a character moves.
void TestAgent::idleCharactersRepaintOnlyWhatChanged()
{
    QWidget window;
    window.resize(1024, 768);
    auto *screen = new QWidget(&window); // stands for the menu below the characters
    screen->setGeometry(window.rect());
    auto *layer = new CharacterLayer(&window);
    layer->setGeometry(window.rect());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget *const testLayer = m_layer;
    m_layer = layer;
    struct Restore
    {
        QWidget *&slot;
        QWidget *was;
        ~Restore()
        {
            slot = was;
            AgentTicker::instance().setManualClock(false);
        }
    } restore{m_layer, testLayer};

    const QList<std::pair<QString, QPoint>> cast = {{QStringLiteral("Merlin"), {40, 300}},
                                                    {QStringLiteral("Genie"), {400, 300}},
                                                    {QStringLiteral("Peedy"), {760, 300}}};
    QList<RealCharacter *> characters;
    for (const auto &[name, at] : cast) {
        RealCharacter *c = load(name, name + QStringLiteral(".acs"));
        QVERIFY(c);
        c->setWidth(256);
        c->setHeight(256);
        c->setLeft(at.x());
        c->setTop(at.y());
        QVERIFY(finish(c->Show(true)));
        characters << c;
    }
    QTRY_VERIFY(layer->isVisible());
    // From here the engine moves only through advance. The 50 ms wait lets paints and the mask
    // from the showing settle first, so they are not counted as tick paints.
    AgentTicker::instance().setManualClock(true);
    QTest::qWait(50); // the last paints and the mask before the clock stops
    QCoreApplication::processEvents();

    // What is painted, widget by widget, in layer (= window) coordinates.
    struct PaintLog : QObject
    {
        QHash<QWidget *, QList<QRegion>> painted;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Paint) {
                auto *w = static_cast<QWidget *>(o);
                painted[w] << static_cast<QPaintEvent *>(e)->region().translated(
                    w->mapTo(w->window(), QPoint(0, 0)));
            }
            return false;
        }
    } log;
    screen->installEventFilter(&log);
    for (RealCharacter *c : characters)
        c->characterWidget()->installEventFilter(&log);
    // The count of masks set so far. Idling must not add to it.
    const int masks = layer->masksSet();

    int quietTicks = 0, changedTicks = 0;
    // Ticks are given in the characters' own time and scaled to the advance, so 900 ticks of 33 ms
    // make 29.7 seconds of idling.
    const double tickMs = 33.0;              // of the characters' own time
    for (int tick = 0; tick < 900; ++tick) { // half a minute of idling
        QList<QImage> before;
        for (RealCharacter *c : characters)
            before << c->frame();
        log.painted.clear();
        // Posted update requests are sent and then processed, so each tick's paints have happened
        // before the comparison.
        AgentTicker::instance().advance(tickMs * AgentEngine::timeScale());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();

        QRegion changedAll;
        for (int i = 0; i < characters.size(); ++i) {
            CharacterWidget *w = characters[i]->characterWidget();
            // The box of the character's own change is worked out from the frames before and after
            // the tick.
            const QRect changed = CharacterWidget::changedPixels(before[i], w->frame());
            const QList<QRegion> paints = log.painted.value(w);
            if (changed.isEmpty()) {
                QVERIFY2(paints.isEmpty(), qPrintable(QStringLiteral("tick %1: %2 repainted "
                                                                     "a frame that did not change")
                                                          .arg(tick)
                                                          .arg(cast[i].first)));
                continue;
            }
            // A changed character must be painted exactly once, over its changed box moved to the
            // widget's position. The screen below must be painted once, over the union of every
            // character's box.
            const QRegion expected = QRegion(changed).translated(w->pos());
            QCOMPARE(paints.size(), 1);
            QCOMPARE(paints.first(), expected);
            changedAll += expected;
        }
        const QList<QRegion> below = log.painted.value(screen);
        if (changedAll.isEmpty()) {
            ++quietTicks;
            QVERIFY2(below.isEmpty(), qPrintable(QStringLiteral("tick %1").arg(tick)));
        } else {
            ++changedTicks;
            QCOMPARE(below.size(), 1);
            QCOMPARE(below.first(), changedAll);
        }
    }
    // They lived (breathed and blinked), and many ticks changed nothing.
    QVERIFY(changedTicks > 10);
    QVERIFY(quietTicks > 100);
    QCOMPARE(layer->masksSet(), masks);

    // A character that moves changes the layer's shape: the mask is set once for it.
    characters.first()->setLeft(60);
    QTest::qWait(20);
    QCoreApplication::processEvents();
    QCOMPARE(layer->masksSet(), masks + 1);
    for (int tick = 0; tick < 30; ++tick)
        AgentTicker::instance().advance(tickMs * AgentEngine::timeScale());
    QCoreApplication::processEvents();
    QCOMPARE(layer->masksSet(), masks + 1);
}

// A character that only breathes and blinks is woken only when its picture changes: the
// engine sleeps until the next step of the breath or of a blink, and a blink that starts
// after a long sleep still shows each of its pictures for a step of its own.
void TestAgent::aCalmCharacterSleepsUntilItsPictureChanges()
{
    AgentTicker &ticker = AgentTicker::instance();
    struct Restore
    {
        ~Restore()
        {
            AgentEngine::setTimeScale(TestTimeScale);
            AgentTicker::instance().setManualClock(false);
        }
    } restore;
    AgentEngine::setTimeScale(1.0); // real time, moved on by hand
    ticker.setManualClock(true);
    RealCharacter *c = load();
    QVERIFY(finish(c->Show(true)));
    // One interval is advanced after the Show, so the first planned sleep is measured from an
    // engine that has already drawn.
    ticker.advance(AgentTicker::IntervalMs);

    QImage shown = c->frame();
    QList<int> sleeps;
    int unchanged = 0;
    // Eight seconds: blinks (the first comes within four) but no idle animation yet.
    for (int elapsed = 0; elapsed < 8000;) {
        const int sleep = ticker.plannedMs();
        QVERIFY(sleep > 0);
        ticker.advance(sleep);
        elapsed += sleep;
        QVERIFY(c->animationOnScreen().isEmpty());
        if (c->frame() == shown)
            ++unchanged;
        shown = c->frame();
        sleeps << sleep;
    }
    QCOMPARE(unchanged, 0);
    // It slept through the beats on which its breath holds.
    QVERIFY2(*std::max_element(sleeps.cbegin(), sleeps.cend()) > AgentTicker::BeatMs,
             qPrintable(QString::number(sleeps.size())));
    // A blink: its half-closed, closed and half-closed lids, then open again, a step apart.
    bool blinked = false;
    // A blink is found as three sleeps in a row, each shorter than 100 ms, one for each lid
    // picture.
    for (int i = 0; i + 2 < sleeps.size() && !blinked; ++i)
        blinked = sleeps[i] < 100 && sleeps[i + 1] < 100 && sleeps[i + 2] < 100;
    QVERIFY(blinked);
}

// The frames of a resting character are kept and come back from the cache; an animation's
// frames are drawn for the moment only (they seldom come round again), so a busy character
// holds no more frames than a resting one, and a kept frame still serves an animation.
void TestAgent::onlyRestingFramesAreKept()
{
    QString why;
    auto data = CharacterData::load(QDir(AgentEngine::charactersFolder()).filePath("merlin"), &why);
    QVERIFY2(data, qPrintable(why));
    CharacterRenderer renderer(data);
    renderer.setSize(QSize(96, 96));
    const Pose rest = data->restPose();
    const QImage kept = renderer.render(rest);
    QCOMPARE(renderer.cachedFrames(), 1);
    QCOMPARE(renderer.render(rest, false).cacheKey(), kept.cacheKey());
    const AnimationDef *a = data->animation(QStringLiteral("Greet"));
    QVERIFY(a);
    const quint64 drawn = renderer.framesDrawn();
    // Every third frame of Greet is drawn with false: framesDrawn grows while the cache stays at
    // one frame, and the rest pose still comes from it.
    for (int f = 1; f <= a->main.frames; f += 3) {
        Pose pose;
        data->evaluate(*a, CharacterData::Main, f, pose);
        QVERIFY(!renderer.render(pose, false).isNull());
    }
    QVERIFY(renderer.framesDrawn() > drawn);
    QCOMPARE(renderer.cachedFrames(), 1);
    QCOMPARE(renderer.render(rest).cacheKey(), kept.cacheKey());
}

// A talking character places its balloon again on every frame: only a balloon that moves or
// changes is repainted.
void TestAgent::aBalloonPlacedWhereItIsIsNotRepainted()
{
    QWidget window;
    window.resize(800, 600);
    auto *balloon = new BalloonWidget(&window);
    balloon->setSpeech(QStringLiteral("Hello there, friends!"));
    balloon->setRevealed(5);
    const QRect character(300, 250, 128, 128);
    balloon->placeFor(character, QPointF(364, 290));
    balloon->show();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    struct Count : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } count;
    balloon->installEventFilter(&count);
    // Resets the count, applies the change, then sends and processes posted events, so any repaint
    // it caused has been counted.
    const auto paintsAfter = [&](const std::function<void()> &change) {
        count.paints = 0;
        change();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return count.paints;
    };
    // The same placement or the same revealed count paints nothing. Revealing 11 characters, or
    // moving 40 pixels, paints once, and repeating the move paints nothing again.
    QCOMPARE(paintsAfter([&] { balloon->placeFor(character, QPointF(364, 290)); }), 0);
    QCOMPARE(paintsAfter([&] { balloon->setRevealed(5); }), 0);
    QCOMPARE(paintsAfter([&] { balloon->setRevealed(11); }), 1);
    QCOMPARE(
        paintsAfter([&] { balloon->placeFor(character.translated(40, 0), QPointF(404, 290)); }), 1);
    QCOMPARE(
        paintsAfter([&] { balloon->placeFor(character.translated(40, 0), QPointF(404, 290)); }), 0);
}

// A context-menu event sent straight to the character's widget makes a QMenu child. Its items,
// leaving out separators, must be exactly Hide and Character Properties.
void TestAgent::commandsMenuRaisesCommand()
{
    RealCharacter *c = load();
    QVERIFY(finish(c->Show(true)));
    QSignalSpy commands(m_agent, &Agent::Command);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(60, 60),
                            c->characterWidget()->mapToGlobal(QPoint(60, 60)));
    QApplication::sendEvent(c->characterWidget(), &event);
    QMenu *menu = c->characterWidget()->findChild<QMenu *>();
    QVERIFY(menu);
    QStringList names;
    QAction *hide = nullptr;
    for (QAction *a : menu->actions())
        if (!a->isSeparator()) {
            names << a->text();
            if (a->text() == QLatin1String("Hide"))
                hide = a;
        }
    QCOMPARE(names, (QStringList{"Hide", "Character Properties..."}));
    // Triggering Hide emits Command with the character's id and "Hide", and the character then
    // hides.
    hide->trigger();
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands.first().at(0).toString(), QStringLiteral("Merlin"));
    QCOMPARE(commands.first().at(1).toString(), QStringLiteral("Hide"));
    QTRY_VERIFY(!c->isShown());
}

// A second ShowDefaultCharacterProperties returns the same sheet. Accepting it applies its
// settings: slider 150 becomes a speed of 1.5, and an unchecked box turns balloons off for speech
// that follows.
void TestAgent::propertySheetChangesSettings()
{
    m_agent->ShowDefaultCharacterProperties();
    PropertySheet *sheet = PropertySheet::current();
    QVERIFY(sheet && sheet->isVisible());
    m_agent->ShowDefaultCharacterProperties();
    QCOMPARE(PropertySheet::current(), sheet); // one sheet only
    sheet->balloonBox()->setChecked(false);
    sheet->speedSlider()->setValue(150);
    sheet->accept();
    QCOMPARE(AgentEngine::settings().balloon, false);
    QCOMPARE(AgentEngine::settings().speed, 1.5);
    RealCharacter *c = load();
    QVERIFY(finish(c->Show(true)));
    const RequestPtr r = c->Speak(QStringLiteral("No balloon for me."));
    QVERIFY(!c->balloon().Visible());
    QVERIFY(finish(r));
    QTRY_VERIFY(!PropertySheet::current());
}

// Each row is a small, sound character folder with one thing wrong. %1 in the template is replaced
// by the parts array, and loads says whether Load must succeed.
void TestAgent::brokenCharacterFilesAreRefused_data()
{
    // A small character folder, then one thing wrong with it.
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("animations");
    QTest::addColumn<bool>("loads");
    const QString part = R"({"name":"root","pivot":[100,100],"file":"a.svg"})";
    const QString good = R"({"canvas":[200,200],"parts":[%1]})";
    const QString anims =
        R"({"animations":{"Wave":{"frames":10,"tracks":{"root":{"r":[[0,0],[10,30]]}}}}})";
    QTest::newRow("sound") << good.arg(part) << anims << true;
    QTest::newRow("not JSON") << "{canvas" << anims << false;
    QTest::newRow("no parts") << R"({"canvas":[200,200],"parts":[]})" << anims << false;
    QTest::newRow("art outside the folder")
        << good.arg(R"({"name":"root","pivot":[1,1],"file":"../../secret.svg"})") << anims << false;
    QTest::newRow("missing art") << good.arg(R"({"name":"root","pivot":[1,1],"file":"nope.svg"})")
                                 << anims << false;
    QTest::newRow("parent unknown")
        << good.arg(R"({"name":"root","parent":"ghost","file":"a.svg"})") << anims << false;
    QTest::newRow("parents in a circle")
        << good.arg(
               R"({"name":"a","parent":"b","file":"a.svg"},{"name":"b","parent":"a","file":"a.svg"})")
        << anims << false;
    QTest::newRow("part named twice") << good.arg(part + "," + part) << anims << false;
    QTest::newRow("huge canvas")
        << R"({"canvas":[1e9,1e9],"parts":[{"name":"root","file":"a.svg"}]})" << anims << false;
    QTest::newRow("animation on an unknown part")
        << good.arg(part) << R"({"animations":{"W":{"frames":5,"tracks":{"leg":{"r":[[0,1]]}}}}})"
        << false;
    QTest::newRow("keys out of order")
        << good.arg(part)
        << R"({"animations":{"W":{"frames":9,"tracks":{"root":{"r":[[5,1],[2,0]]}}}}})" << false;
    QTest::newRow("no frames") << good.arg(part) << R"({"animations":{"W":{"frames":0}}})" << false;
    QTest::newRow("unknown state")
        << good.arg(part) << R"({"animations":{"W":{"frames":3,"states":{"root":[[0,"sleepy"]]}}}})"
        << false;
}

// The files are written to chars/merlin under a temporary folder, with one drawable SVG as a.svg.
void TestAgent::brokenCharacterFilesAreRefused()
{
    QFETCH(QString, character);
    QFETCH(QString, animations);
    QFETCH(bool, loads);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("chars/merlin")));
    auto write = [&](const QString &name, const QString &text) {
        QFile f(dir.filePath(QStringLiteral("chars/merlin/") + name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    };
    write(QStringLiteral("character.json"), character);
    write(QStringLiteral("animations.json"), animations);
    write(QStringLiteral("a.svg"),
          QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 200">)"
                         R"(<circle cx="100" cy="100" r="50"/></svg>)"));
    // secret.svg is created, empty, two levels above the character folder, exactly where
    // "../../secret.svg" points. So the "outside the folder" row is refused for where the file is,
    // not because it is missing.
    QFile secret(dir.filePath(QStringLiteral("secret.svg")));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    // The characters folder is set back before any check, so a failing row leaves the real folder
    // in place.
    AgentEngine::setCharactersFolder(dir.filePath(QStringLiteral("chars")));
    int error = 0;
    try {
        m_agent->characters().Load(QStringLiteral("Merlin"), QStringLiteral("Merlin.acs"));
    } catch (const RuntimeError &e) {
        error = e.number();
    }
    AgentEngine::setCharactersFolder(QString());
    QCOMPARE(error, loads ? 0 : AgentError::CharacterNotFound);
    if (loads) {
        Character *c = m_agent->characters().Item(QStringLiteral("Merlin"));
        QVERIFY(finish(c->Show(true)));
        // The lower-case "wave" matches the Wave animation in the written file.
        QVERIFY(finish(c->Play(QStringLiteral("wave"))));
        // Names it lacks fail; the engine's own (Show, moves) still complete without art.
        QCOMPARE(c->Play(QStringLiteral("Greet"))->Status(), int(Request::Failed));
        QVERIFY(finish(c->MoveTo(10, 10)));
        QVERIFY(finish(c->GestureAt(500, 10)));
        QVERIFY(finish(c->Hide()));
    }
}

// Two-part character whose second part's art varies. Only the row with a well-formed rectangle
// loads.
void TestAgent::artThatCannotBeDrawnIsRefused_data()
{
    // One character of two parts; the second part's picture varies.
    QTest::addColumn<QByteArray>("art");
    QTest::addColumn<bool>("loads");
    const QByteArray head = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 200">)";
    QTest::newRow("sound") << head + R"(<rect x="10" y="10" width="50" height="50"/></svg>)"
                           << true;
    QTest::newRow("cut short") << head + R"(<rect x="10" y="10" wid)" << false;
    QTest::newRow("not a picture at all")
        << QByteArray("\x89PNG\r\n\x1a\n\0\0garbage", 17) << false;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("HTML, not SVG") << QByteArray("<html><body>oops</body></html>") << false;
}

// Art that fails to render counts as a character that cannot be loaded, and one whose every
// part draws nothing too: an invisible character would leave its balloons floating.
void TestAgent::artThatCannotBeDrawnIsRefused()
{
    QFETCH(QByteArray, art);
    QFETCH(bool, loads);
    // Builds a body-and-hat Genie from the two pictures and returns the load's error number, or 0.
    // A successful load is unloaded straight away so that the next call can load Genie again
    // instead of hitting AlreadyLoaded.
    auto tryLoad = [this](const QByteArray &first, const QByteArray &second) {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("chars/genie"));
        auto write = [&](const QString &name, const QByteArray &bytes) {
            QFile f(dir.filePath(QStringLiteral("chars/genie/") + name));
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
        };
        write(QStringLiteral("character.json"),
              R"({"canvas":[200,200],"parts":[{"name":"body","pivot":[100,100],"file":"a.svg"},)"
              R"({"name":"hat","parent":"body","pivot":[50,50],"file":"b.svg"}]})");
        write(QStringLiteral("animations.json"),
              R"({"animations":{"Wave":{"frames":4,"tracks":{"hat":{"r":[[0,0],[4,20]]}}}}})");
        write(QStringLiteral("a.svg"), first);
        write(QStringLiteral("b.svg"), second);
        AgentEngine::setCharactersFolder(dir.filePath(QStringLiteral("chars")));
        int error = 0;
        try {
            m_agent->characters().Load(QStringLiteral("Genie"), QStringLiteral("Genie.acs"));
            m_agent->characters().Unload(QStringLiteral("Genie"));
        } catch (const RuntimeError &e) {
            error = e.number();
        }
        AgentEngine::setCharactersFolder(QString());
        return error;
    };
    const QByteArray sound =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 200"><circle cx="100" )"
        R"(cy="100" r="50"/></svg>)";
    // The first part always draws a circle. When the row's art loads, two blank parts are refused,
    // while a blank body under a drawable hat loads: one part that draws is enough.
    QCOMPARE(tryLoad(sound, art), loads ? 0 : AgentError::CharacterNotFound);
    if (loads) {
        // Pictures that parse but show nothing, for every part: nothing to see, refused.
        const QByteArray blank =
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 200"></svg>)";
        QCOMPARE(tryLoad(blank, blank), AgentError::CharacterNotFound);
        QCOMPARE(tryLoad(blank, art), 0);
    }
}

// Installs the engine with a layer callback that returns null, then reinstalls it over m_layer and
// clears the settings file again, as initTestCase does.
void TestAgent::worksWithoutALayer()
{
    // Before the stage exists the characters still take and finish every request.
    installRealAgentEngine([] { return nullptr; }, TestTimeScale);
    AgentEngine::setSettingsFile(QString());
    std::unique_ptr<Agent> agent(Agent::create(nullptr));
    agent->characters().Load(QStringLiteral("Genie"), QStringLiteral("Genie.acs"));
    Character *c = agent->characters().Item(QStringLiteral("Genie"));
    QList<RequestPtr> rs{c->Show(),       c->Play("Wave"),    c->Speak("Hi."),
                         c->MoveTo(5, 5), c->GestureAt(0, 0), c->Hide()};
    QVERIFY(finish(rs.last()));
    for (const RequestPtr &r : rs)
        QCOMPARE(r->Status(), int(Request::Complete));
    installRealAgentEngine([this] { return m_layer; }, TestTimeScale);
    AgentEngine::setSettingsFile(QString());
}

void TestAgent::everyAnimationOfEveryCharacterMoves_data()
{
    QTest::addColumn<QString>("character");
    QTest::newRow("Merlin") << "merlin";
    QTest::newRow("Genie") << "genie";
    QTest::newRow("Peedy") << "peedy";
}

// Frames are kept to a cache of four. Each animation's main part is drawn every second frame, and
// the return part is drawn from the main part's last pose. Raw image bytes are gathered in a set,
// and fewer than two distinct images mark the animation as still.
void TestAgent::everyAnimationOfEveryCharacterMoves()
{
    QFETCH(QString, character);
    QString why;
    auto data =
        CharacterData::load(QDir(AgentEngine::charactersFolder()).filePath(character), &why);
    QVERIFY2(data, qPrintable(why));
    CharacterRenderer renderer(data);
    renderer.setSize(QSize(96, 96));
    renderer.setFrameCacheLimit(4);
    QStringList still;
    for (const QString &name : data->animationNames()) {
        const AnimationDef *a = data->animation(name);
        QSet<QByteArray> frames;
        Pose pose, held;
        auto add = [&](const Pose &p) {
            const QImage img = renderer.render(p);
            frames.insert(
                QByteArray(reinterpret_cast<const char *>(img.constBits()), img.sizeInBytes()));
        };
        for (int f = 0; f <= a->main.frames; f += 2) {
            data->evaluate(*a, CharacterData::Main, f, pose);
            add(pose);
        }
        data->evaluate(*a, CharacterData::Main, a->main.frames, held);
        for (int f = 0; a->ret.present && f <= a->ret.frames; f += 2) {
            data->evaluate(*a, CharacterData::Return, f, pose, &held);
            add(pose);
        }
        // A return branch ends at rest.
        if (a->ret.present) {
            data->evaluate(*a, CharacterData::Return, a->ret.frames, pose, &held);
            QCOMPARE(CharacterRenderer::poseKey(pose),
                     CharacterRenderer::poseKey(data->restPose()));
        }
        if (frames.size() < 2)
            still << name;
    }
    QVERIFY2(still.isEmpty(), qPrintable(still.join(QLatin1String(", "))));
}

void TestAgent::everyCharacterHasTheLessonAnimations()
{
    // The lesson screens' table, plus what the engine itself plays.
    const QStringList needed{"Acknowledge",
                             "Alert",
                             "Announce",
                             "Blink",
                             "Confused",
                             "Congratulate",
                             "Congratulate_2",
                             "Decline",
                             "DoMagic1",
                             "DoMagic2",
                             "DontRecognize",
                             "Explain",
                             "GestureDown",
                             "GestureLeft",
                             "GestureRight",
                             "GestureUp",
                             "GetAttention",
                             "GetAttentionReturn",
                             "Greet",
                             "Hearing_1",
                             "Hearing_2",
                             "Hearing_3",
                             "Hearing_4",
                             "Idle1_1",
                             "Idle1_2",
                             "Idle1_3",
                             "Idle1_4",
                             "Idle2_1",
                             "Idle2_2",
                             "Idle3_1",
                             "Idle3_2",
                             "LookDown",
                             "LookDownBlink",
                             "LookDownReturn",
                             "LookLeft",
                             "LookLeftBlink",
                             "LookLeftReturn",
                             "LookRight",
                             "LookRightBlink",
                             "LookRightReturn",
                             "LookUp",
                             "LookUpBlink",
                             "LookUpReturn",
                             "Pleased",
                             "Process",
                             "Read",
                             "ReadReturn",
                             "RestPose",
                             "Sad",
                             "Search",
                             "StartListening",
                             "StopListening",
                             "Suggest",
                             "Surprised",
                             "Think",
                             "Uncertain",
                             "Wave",
                             "Write",
                             "WriteReturn",
                             "Show",
                             "Hide",
                             "MoveUp",
                             "MoveDown",
                             "MoveLeft",
                             "MoveRight"};
    // 59 names from the lesson table plus Show, Hide and the four Move animations the engine plays
    // make 65.
    QCOMPARE(needed.size(), 59 + 6);
    for (const char *file : {"Merlin.acs", "Genie.acs", "Peedy.acs"}) {
        QString why;
        auto data =
            CharacterData::load(AgentEngine::folderForFile(QString::fromLatin1(file)), &why);
        QVERIFY2(data, qPrintable(why));
        for (const QString &n : needed)
            QVERIFY2(data->animation(n), qPrintable(QStringLiteral("%1 lacks %2").arg(file, n)));
        // Each character also needs a mouth part with three speaking states and a lids part with
        // at least one blink state.
        QVERIFY(data->mouthPart >= 0 && data->mouthSpeakStates.size() == 3);
        QVERIFY(data->lidsPart >= 0 && !data->blinkStates.isEmpty());
    }
}

QTEST_MAIN(TestAgent)
#include "tst_agent.moc"
