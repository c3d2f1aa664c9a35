#pragma once

// Performs a scripted introduction on the main menu. Each batch of steps is handed to the
// characters at once (the engine queues them per character); the runner waits only at the
// script's wait points, and its waits sleep in a nested event loop, so the menu's buttons
// stay live while the characters talk.
//
// A menu button that leaves the menu sets the menu's stop flag. An interruptible wait ends
// at once when it sees the flag, stopping the three characters when the request it waits on
// has not started yet; the first and plain waits still wait for their request. Whichever
// wait sees the flag, the introduction ends there: no later step reaches a character.

#include "IntroScript.h"
#include "platform/agent/Agent.h"

#include <functional>

class IntroRunner
{
public:
    struct Host
    {
        const bool *stopFlag = nullptr;      // the menu's boolStopIntro
        const int *introY = nullptr;         // the menu's intIntroY
        RequestPtr *introRequest = nullptr;  // the menu's objIntroRequest
        RequestPtr *introRequest2 = nullptr; // the menu's objIntroRequest2
        std::function<void()> closeMenu;     // the stop block's last step
        // Tests: told of each wait point and of each stop block as the runner reaches it.
        std::function<void(const QString &)> trace;
    };

    explicit IntroRunner(Host host);

    // Returns when the script has ended, after the speech-failure box, after an error that
    // ends the introduction, or when the program is ending.
    void run(const Intro::Script &script);

    // Genie's spot before the triple wammy: near the top left corner on a screen 800 pixels
    // wide (half the twips per pixel, as the design has it), else x 150, y 200.
    static QPoint wammyTarget();

    // The box shown for a missing component (run-time error 339).
    static QString missingComponentText(const QString &component);

private:
    enum class Outcome { Next, End };

    Outcome action(const Intro::Step &step);
    Outcome wait(const Intro::Step &step, const Intro::Script &script);
    Outcome stopBlock(Intro::StopBlock variant);
    // Runs one operation under the runner's error trap.
    Outcome trap(const std::function<void()> &operation);

    RequestPtr &slot(Intro::Slot slot);
    const RequestPtr &polled(Intro::Slot slot);
    bool stopSet() const { return m_host.stopFlag && *m_host.stopFlag; }
    void note(const QString &line) const;

    Host m_host;
    RequestPtr m_none;
};
