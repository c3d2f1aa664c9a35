#pragma once

// The stage of a demonstration test: a ScreenTest stage with the characters loaded, and the
// engine's calls and the demonstration runner's steps recorded in one log, in the order they
// happened.

#include "ScreenTest.h"

#include <QStringList>

class QAbstractButton;

class DemoTest : public ScreenTest
{
protected:
    void openDemoStage(const QString &listFolder);
    // Stops the recording, then closes the stage as ScreenTest::closeStage does.
    void closeDemoStage(const std::function<void()> &unloadScreens);
    // Moves the engine's calls made since the last flush into the log.
    void flushCalls();
    // At the runner's wait number `at`, clicks the button once the wait has begun, as the
    // user would while the character talks.
    void clickAtWait(int at, QAbstractButton *button);

    // The engine's calls and the runner's steps, in the order they happened.
    QStringList log;
    int logged = 0;
    // Called at each wait the runner reaches (1, 2, ...).
    std::function<void(int)> onWait;
    // Called with every step the runner records, before onWait.
    std::function<void(const QString &)> onLine;
    int waits = 0;
};
