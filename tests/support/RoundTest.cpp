/*
 * Setup and teardown for game round tests, which share global state through Common. openStage
 * makes a fresh TestEnv and a temporary program folder. showCharacters loads the characters
 * through a separate agent and shows the stage. closeStage undoes this at the end. In between,
 * players and putList fill the game's globals, and mark with callsFrom gives the engine calls made
 * since a point.
 */
#include "RoundTest.h"

#include "TestFiles.h"

#include "core/Common.h"
#include "platform/files/AppPaths.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/Stage.h"
#include "play/GameScreen.h"

#include <QDir>
#include <QTest>

void RoundTest::openStage()
{
    env = std::make_unique<TestEnv>();
    Common::reset();
    dir = std::make_unique<QTemporaryDir>();
    AppPaths::setProgramFolder(dir->path());
}

void RoundTest::showCharacters()
{
    otherAgent = Agent::create(nullptr);
    Common::objAgent = otherAgent;
    Common::LoadCharacters();
    // Calls made while loading are dropped, so mark() then starts from 0.
    env->agents.clearCalls();
    Common::intScreenWidth = 1024;
    Stage &s = Stage::instance();
    s.resize(1024, 768);
    s.show();
}

void RoundTest::closeStage()
{
    HtmlHelpCloseAll();
    env.reset();
    // Lets queued events run before the agent is deleted.
    QTest::qWait(1);
    // If the agent is already gone, the QPointer gives null, and deleting null does nothing.
    delete otherAgent.data();
    Common::reset();
    HelpFiles::setFolder({});
    AppPaths::setProgramFolder({});
    dir.reset();
}

void RoundTest::players(const QStringList &names)
{
    Common::intNumPlayers = qint16(names.size());
    Common::strPlayers.clear();
    for (const QString &n : names)
        Common::strPlayers.append(
            {n, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
}

void RoundTest::putList(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QDir(dir->path()).mkpath(folder);
    Common::strListPath = dir->filePath(folder + QLatin1Char('/') + name);
    Common::strListName = name;
    TestFiles::putBytes(Common::strListPath, bytes);
}

GameScreen &RoundTest::play()
{
    GameScreen &f = GameScreen::instance();
    f.Show();
    return f;
}

int RoundTest::mark() const
{
    // The count of recorded calls, to be passed later to callsFrom.
    return int(env->agents.callLines().size());
}

QStringList RoundTest::callsFrom(int from) const
{
    return env->agents.callLines().mid(from);
}
