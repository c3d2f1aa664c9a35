/*
 * Stage setup for screen tests. openStage makes a fresh TestEnv, resets Common, and points the
 * program and data paths at a new temporary folder with data/listFolder in it. loadCharacters then
 * loads the characters through a new agent. closeStage unloads the screens, then deletes the agent
 * and ends the TestEnv.
 */
#include "ScreenTest.h"

#include "core/Common.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/Form.h"

#include <QDir>

void ScreenTest::openStage(const QString &listFolder)
{
    env = std::make_unique<TestEnv>();
    Common::reset();
    dir = std::make_unique<QTemporaryDir>();
    AppPaths::setProgramFolder(dir->path());
    QDir(dir->path()).mkpath("data/" + listFolder);
    Common::strDataPath = dir->filePath("data");
    Common::boolMenuReady = true;
}

void ScreenTest::loadCharacters()
{
    agent = Agent::create(nullptr);
    Common::objAgent = agent;
    Common::LoadCharacters();
    // Calls made while loading are dropped, so a test sees only its own calls.
    env->agents.clearCalls();
}

void ScreenTest::closeStage(const std::function<void()> &unloadScreens)
{
    unloadScreens();
    // Reaps the forms unloaded just above, before the agent and the TestEnv go.
    Form::reapUnloaded();
    delete agent;
    env.reset();
}
