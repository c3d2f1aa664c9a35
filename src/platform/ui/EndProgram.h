#pragma once

#include <functional>

// Ends the program at once, from any depth of waits: runs the shutdown steps that the
// platform layers registered (close help and browser windows, stop sound and video), then
// leaves the process. Files are never held open between events, so nothing is lost.
//
// Every wait returns as soon as isEnding() is true, and callers return after calling it.
// Tests install a hook that records the end instead of leaving the process.
void EndProgram(int exitCode = 0);

namespace Program {
bool isEnding();
void addShutdownStep(std::function<void()> step);
void setEndHook(std::function<void(int)> hook); // tests; empty restores the real end
void resetForTests();
} // namespace Program
