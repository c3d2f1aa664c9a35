#pragma once

// The stage of a demonstration test: a ScreenTest stage with the characters loaded, and the
// engine's calls and the demonstration runner's steps recorded in one log, in the order they
// happened.

#include "ScreenTest.h"

#include <QStringList>

class QAbstractButton;
class QWidget;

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

    // The screen sizes a demonstration's places are checked at, as a "screen" column.
    static void addScreenSizes();
    // Sizes the stage and the shown screen to `size`, runs the demonstration from `start`, and
    // checks every place Genie is sent to: his box (the size the characters are loaded at)
    // never covers `exitDemo`, the one button that stops the run, nor leaves the screen; nor
    // does a list the run opens (a drop-down list) while it waits.
    void checkGenieKeepsOffExitDemo(QWidget &screen, QAbstractButton *start,
                                    QAbstractButton *exitDemo, QSize size);

    // The engine's calls and the runner's steps, in the order they happened.
    QStringList log;
    int logged = 0;
    // Called at each wait the runner reaches (1, 2, ...).
    std::function<void(int)> onWait;
    // Called with every step the runner records, before onWait.
    std::function<void(const QString &)> onLine;
    int waits = 0;
};
