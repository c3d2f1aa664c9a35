// How long characters live, on the fake engine: the characters the game holds stay when the
// screen (and Agent control) that loaded them goes, and the next screen goes on using them;
// a new load replaces them, so there is only ever one of each.

#include "support/TestEnv.h"

#include "core/Common.h"
#include "platform/ui/RuntimeError.h"

#include <QTest>
#include <memory>

class TestAgentLifetime : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;

    static QStringList sorted(QStringList ids)
    {
        ids.sort();
        return ids;
    }
    static const QStringList &oneOfEach()
    {
        static const QStringList ids = {"Genie", "Merlin", "Peedy"};
        return ids;
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnv>();
        Common::reset();
    }
    void cleanup()
    {
        Common::reset();
        env.reset();
    }

    void heldCharactersOutliveTheirControl()
    {
        auto *control = Agent::create(nullptr);
        Common::objAgent = control;
        Common::LoadCharacters();
        Character &genie = Common::character(Common::kGenie);
        genie.Show();
        genie.MoveTo(300, 200);

        delete control; // the screen that loaded them unloads
        QVERIFY(!Common::objAgent);
        for (int i = 0; i < 3; ++i)
            QVERIFY(Common::objCharacters[i]);
        QCOMPARE(sorted(env->agents.liveCharacters()), oneOfEach());
        // The next screen uses them as they were, and they still perform what they are asked.
        QCOMPARE(&Common::character(Common::kGenie), &genie);
        QVERIFY(genie.Visible());
        QCOMPARE(genie.Left(), 300);
        QCOMPARE(genie.Width(), 2 * env->agents.naturalWidth());
        const RequestPtr r = genie.Speak(QStringLiteral("Still here."));
        QTRY_VERIFY(r->isFinished());
        QCOMPARE(r->Status(), int(Request::Complete));
    }

    void charactersNotHeldGoWithTheirControl()
    {
        std::unique_ptr<Agent> mine(Agent::create(nullptr));
        Common::objAgent = mine.get();
        Common::LoadCharacters();
        auto *other = Agent::create(nullptr);
        other->characters().Load(QStringLiteral("Robin"), QStringLiteral("Merlin.acs"));
        QPointer<Character> robin = other->characters().Item(QStringLiteral("Robin"));
        delete other;
        QVERIFY(!robin);
        // Let go of the slots, and the control's going takes the characters with it.
        Common::objCharacters = {};
        mine.reset();
        QVERIFY(env->agents.liveCharacters().isEmpty());
    }

    // A second LoadCharacters, through a new screen's control, whether the first control is
    // gone or still there: one Merlin, one Genie, one Peedy, the new ones in the slots.
    void aSecondLoadLeavesOneOfEach_data()
    {
        QTest::addColumn<bool>("firstControlGone");
        QTest::newRow("first control gone") << true;
        QTest::newRow("first control still there") << false;
    }
    void aSecondLoadLeavesOneOfEach()
    {
        QFETCH(bool, firstControlGone);
        QPointer<Agent> first = Agent::create(nullptr);
        Common::objAgent = first;
        Common::LoadCharacters();
        const QPointer<Character> oldMerlin = Common::objCharacters[Common::kMerlin];
        if (firstControlGone)
            delete first.data();

        std::unique_ptr<Agent> second(Agent::create(nullptr));
        Common::objAgent = second.get();
        Common::LoadCharacters();
        QCOMPARE(sorted(env->agents.liveCharacters()), oneOfEach());
        QVERIFY(!oldMerlin);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(Common::objCharacters[i]->parent(), second.get());
            QCOMPARE(Common::objCharacters[i]->Width(), 2 * env->agents.naturalWidth());
        }
        // The same control again is the engine's own refusal, as before.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, Common::LoadCharacters());
        QCOMPARE(sorted(env->agents.liveCharacters()), oneOfEach());
        delete first.data();
        second.reset();
        QCOMPARE(sorted(env->agents.liveCharacters()), oneOfEach());
        Common::reset();
        QVERIFY(env->agents.liveCharacters().isEmpty());
    }

    // The chooser's way: its control loads the characters on a first visit, it unloads, and
    // the game screen takes hold of them again through its own control.
    void aLaterScreenBindsAgainWithoutDoubles()
    {
        auto *chooser = Agent::create(nullptr);
        Common::objAgent = chooser;
        Common::LoadCharacters();
        delete chooser;
        std::unique_ptr<Agent> game(Agent::create(nullptr));
        Common::objAgent = game.get();
        // Its control holds nothing: the engine says so, and the kept ones stay in the slots.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, Common::GetCharacters());
        QVERIFY(Common::objCharacters[Common::kMerlin]);
        Common::LoadCharacters();
        Common::GetCharacters();
        QCOMPARE(sorted(env->agents.liveCharacters()), oneOfEach());
    }
};

QTEST_MAIN(TestAgentLifetime)
#include "tst_agent_lifetime.moc"
