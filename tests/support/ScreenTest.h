#pragma once

// The stage most screen tests share: a fresh TestEnv and shared state, the program folder in
// a new temporary folder whose data folder ("data") holds the kind of list the screen works
// on, the run's start work done, and on request the characters loaded on the fake engine.

#include "TestEnv.h"

#include "platform/agent/Agent.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class ScreenTest : public QObject
{
protected:
    // Makes the stage; listFolder is made inside the data folder (e.g. "MathList").
    void openStage(const QString &listFolder);
    // Binds a character engine and loads the characters, with no call recorded yet.
    void loadCharacters();
    // Unloads the test's screens with unloadScreens, lets them go, and ends the characters
    // and the TestEnv.
    void closeStage(const std::function<void()> &unloadScreens);

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<QTemporaryDir> dir;
    QPointer<Agent> agent;
};
