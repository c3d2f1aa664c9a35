#include "EndProgram.h"

#include <QCoreApplication>
#include <QList>
#include <cstdio>
#include <unistd.h>

namespace {
bool g_ending = false;
QList<std::function<void()>> g_steps;
std::function<void(int)> g_hook;
} // namespace

void EndProgram(int exitCode)
{
    if (g_ending)
        return;
    g_ending = true;
    for (const auto &step : g_steps) {
        try {
            step();
        } catch (...) {
        }
    }
    if (g_hook) {
        g_hook(exitCode);
        return;
    }
    std::fflush(nullptr);
    // Leave without unwinding the nested waits or running Qt's teardown: the engine's
    // audio and media threads must not be joined from inside a handler.
    ::_exit(exitCode);
}

namespace Program {
bool isEnding()
{
    return g_ending;
}
void addShutdownStep(std::function<void()> step)
{
    g_steps.append(std::move(step));
}
void setEndHook(std::function<void(int)> hook)
{
    g_hook = std::move(hook);
}
void resetForTests()
{
    g_ending = false;
}
} // namespace Program
