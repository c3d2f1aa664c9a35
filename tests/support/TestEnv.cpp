#include "TestEnv.h"

#include "platform/ui/EndProgram.h"
#include "platform/ui/Random.h"
#include "platform/ui/Stage.h"

// Makes the fakes and scripted boxes the engines in use and clears shared program and random
// state. The destructor takes all of it down again.
TestEnv::TestEnv()
    : agents(FakeAgentEngine::install())
    , media(FakeMediaEngine::install())
    , browser(FakeBrowserEngine::install())
{
    Dialogs::install(&dialogs);
    FileDialogs::install(&files);
    Clock::install(&clock);
    Program::resetForTests();
    // Records each end of the program (how many, and the last code) instead of letting it end.
    Program::setEndHook([this](int code) {
        ++endCount;
        lastExitCode = code;
    });
    Random::reset();
}

TestEnv::~TestEnv()
{
    Stage::resetForTests();
    Program::setEndHook({});
    Program::resetForTests();
    Dialogs::install(nullptr);
    FileDialogs::install(nullptr);
    FakeMediaEngine::uninstall();
    FakeBrowserEngine::uninstall();
    Clock::install(nullptr);
    Random::reset();
}
