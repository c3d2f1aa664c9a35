#pragma once

// What a screen test needs: scripted boxes, a fake clock, the fake character engine, media
// player and browser, a recorded end of the program, and a clean stage and shared state
// between tests.

#include "platform/agent/FakeAgent.h"
#include "platform/browser/FakeBrowser.h"
#include "platform/media/FakeMedia.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FileDialogs.h"

#include <QTemporaryDir>
#include <memory>

class TestEnv
{
public:
    TestEnv();
    ~TestEnv();

    ScriptedDialogs dialogs;
    ScriptedFileDialogs files; // the file-open box
    FakeClock clock;
    FakeAgentEngine &agents;
    FakeMediaEngine &media;
    FakeBrowserEngine &browser;
    int endCount = 0;
    int lastExitCode = -1;

    bool programEnded() const { return endCount > 0; }
};
