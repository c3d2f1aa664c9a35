#pragma once

// The game's waits. The screens wait for a character to finish speaking, for the clock,
// or for a button to set a flag, and window events (button clicks included) go on
// running meanwhile. Each wait is a nested event loop that sleeps until an event arrives
// and then looks again; none spins.
//
// A wait returns false at once when the program is ending or when the form it belongs to
// has been unloaded; the caller then stops what it was doing.

#include "platform/agent/Agent.h"

#include <functional>

class Form;

namespace Waits {

// Sleeps until done() is true. owner may be null.
bool WaitFor(const std::function<bool()> &done, const Form *owner = nullptr);

// Until the request is complete (0), failed (1) or interrupted (3). Returns false when the
// wait was cut short (program ending, owner unloaded); status then holds the request's
// status at that moment. A null request counts as failed.
bool WaitForRequest(const RequestPtr &request, const Form *owner = nullptr, int *status = nullptr);

// Until the clock's seconds since midnight reach target. A target beyond midnight is
// reached after midnight too (target - 86400).
bool WaitUntil(double targetSecondsSinceMidnight, const Form *owner = nullptr);

// For ms milliseconds of the clock.
bool WaitMs(qint64 ms, const Form *owner = nullptr);

// Until flag is true.
bool WaitForFlag(const bool &flag, const Form *owner = nullptr);

// Lets pending window events run once, without sleeping.
void DoEvents();

// How many waits and modal boxes are running: forms are destroyed only at depth 0.
int depth();

class DepthGuard
{
public:
    DepthGuard();
    ~DepthGuard();
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;
};

// Called when the depth falls back to 0 (the stage destroys unloaded forms then).
void setOnIdle(std::function<void()> onIdle);

} // namespace Waits
