// The shared services: loading the characters, the praise phrases, the click.

#include "support/TestEnv.h"

#include "core/Common.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/RuntimeError.h"

#include <QTemporaryDir>
#include <QTest>

class TestCommon : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Common::reset() runs before each test so the agent, the character slots and the praise table
    // from an earlier test cannot carry over; each test then builds its own TestEnv, whose agents
    // record every call.
    void init() { Common::reset(); }

    void loadCharactersLoadsAllThreeAtDoubleSize()
    {
        TestEnv env;
        QObject owner;
        // The agent is created under a local QObject, and deleting that owner later makes
        // Common::agent() throw (see aLostConnectionIsObjectNotSet).
        Common::objAgent = Agent::create(&owner);
        Common::LoadCharacters();
        // Loading goes in slot order 0, 1, 2, with one Load call per character, each naming its
        // own .acs file.
        QCOMPARE(env.agents.callLines(),
                 (QStringList{"Merlin:Load:Merlin.acs", "Genie:Load:Genie.acs",
                              "Peedy:Load:Peedy.acs"}));
        const char *ids[] = {"Merlin", "Genie", "Peedy"};
        for (int i = 0; i < 3; ++i) {
            QVERIFY(Common::objCharacters[i]);
            QCOMPARE(Common::objCharacters[i]->ID(), QString(ids[i]));
            // Each character is twice the natural size reported by the test agents, and it starts
            // hidden.
            QCOMPARE(Common::objCharacters[i]->Width(), 2 * env.agents.naturalWidth());
            QCOMPARE(Common::objCharacters[i]->Height(), 2 * env.agents.naturalHeight());
            QVERIFY(!Common::objCharacters[i]->Visible());
        }
        // Taking hold again changes neither the references nor the sizes.
        const auto before = Common::objCharacters;
        // GetCharacters takes hold of the characters already loaded without loading again, so the
        // pointer array compares equal to the copy taken before.
        Common::GetCharacters();
        QCOMPARE(Common::objCharacters, before);
        QCOMPARE(Common::objCharacters[0]->Width(), 2 * env.agents.naturalWidth());
    }

    void withoutAnAgentNothingIsLoaded()
    {
        TestEnv env;
        // Without an agent (reset left none), LoadCharacters raises 91 before any Load call, and
        // character(0) raises 91 because slot 0 was never filled.
        try {
            Common::LoadCharacters();
            QFAIL("no error");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number(), 91);
        }
        QVERIFY(env.agents.calls().isEmpty());
        try {
            Common::character(0);
            QFAIL("no error");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number(), 91);
        }
    }

    void aFailedLoadKeepsTheCharactersBeforeIt()
    {
        TestEnv env;
        // Genie.acs is the second file, so its Load fails after Merlin is in slot 0; loading stops
        // there and Peedy's slot stays empty.
        env.agents.setMissingFiles({"Genie.acs"});
        QObject owner;
        Common::objAgent = Agent::create(&owner);
        QObject old;
        bool raised = false;
        try {
            Common::LoadCharacters();
        } catch (const RuntimeError &) {
            raised = true;
        }
        QVERIFY(raised);
        QVERIFY(Common::objCharacters[0]);
        QCOMPARE(Common::objCharacters[0]->Width(), 2 * env.agents.naturalWidth());
        QVERIFY(!Common::objCharacters[1]);
        QVERIFY(!Common::objCharacters[2]);
    }

    void getCharactersNeverLoads()
    {
        TestEnv env;
        QObject owner;
        Common::objAgent = Agent::create(&owner);
        // With an agent but nothing loaded, GetCharacters raises an error and makes no agent call
        // at all.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, Common::GetCharacters());
        QVERIFY(env.agents.calls().isEmpty());
    }

    // The screen that bound the control went away: the control is lost (91), the characters
    // held in the slots are not.
    void aLostConnectionIsObjectNotSet()
    {
        TestEnv env;
        auto *owner = new QObject;
        Common::objAgent = Agent::create(owner);
        Common::LoadCharacters();
        // Deleting the owner loses the agent, but the loaded Genie still answers; only emptying
        // its slot makes character(1) raise.
        delete owner;
        QVERIFY_THROWS_EXCEPTION(RuntimeError, Common::agent());
        QCOMPARE(Common::character(1).ID(), QStringLiteral("Genie"));
        Common::objCharacters[1] = nullptr;
        QVERIFY_THROWS_EXCEPTION(RuntimeError, Common::character(1));
    }

    void praisePhrases()
    {
        // FillPraise is run twice, and the entries checked below must still hold after the repeat.
        Common::FillPraise();
        Common::FillPraise();
        QCOMPARE(Common::strPraise[1], QString("\\EMP\\Good answer "));
        QCOMPARE(Common::strPraise[4], QString("\\EMP\\You got that one right "));
        QCOMPARE(Common::strPraise[18], QString("\\EMP\\Cute and clever too "));
        QVERIFY(Common::strPraise[0].isEmpty());
        for (int i = 1; i <= 18; ++i) {
            QVERIFY(Common::strPraise[i].startsWith("\\EMP\\"));
            QVERIFY(Common::strPraise[i].endsWith(' '));
            QVERIFY(!Common::strPraise[i].endsWith("  "));
        }
    }

    void clickWithoutItsSoundIsSilent()
    {
        TestEnv env;
        QTemporaryDir dir;
        // The temporary folder has no Click7.wav, so PlayClick still sets the path but must show
        // no dialog.
        AppPaths::setProgramFolder(dir.path());
        Common::PlayClick();
        QCOMPARE(Common::strClickSound, dir.path() + "/Click7.wav");
        QVERIFY(env.dialogs.shown().isEmpty());
        // Clearing the program folder keeps later tests from pointing at the temporary folder,
        // which is deleted when dir goes out of scope.
        AppPaths::setProgramFolder({});
    }

    void outsideTextCannotStartASpeechTag()
    {
        // Every backslash is doubled, so outside text such as a name cannot open a tag like
        // \Pau=600\.
        QCOMPARE(Common::speechSafe("Ann\\Pau=600\\"), QString("Ann\\\\Pau=600\\\\"));
        QCOMPARE(Common::speechSafe("plain"), QString("plain"));
    }
};

QTEST_MAIN(TestCommon)
#include "tst_common.moc"
