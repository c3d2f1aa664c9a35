#include "Waits.h"

#include "Clock.h"
#include "EndProgram.h"
#include "Form.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace {
int g_depth = 0;
std::function<void()> g_onIdle;

bool cutShort(const QPointer<const Form> &guard, bool hadOwner)
{
    if (Program::isEnding())
        return true;
    if (hadOwner && (!guard || guard->isUnloaded()))
        return true;
    return false;
}
} // namespace

namespace Waits {

DepthGuard::DepthGuard()
{
    ++g_depth;
}

DepthGuard::~DepthGuard()
{
    if (--g_depth == 0 && g_onIdle && QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            if (g_depth == 0 && g_onIdle)
                g_onIdle();
        });
}

int depth()
{
    return g_depth;
}

void setOnIdle(std::function<void()> onIdle)
{
    g_onIdle = std::move(onIdle);
}

namespace {
// The one loop every wait runs. msLeft, when given, tells how much of the clock's time is
// left, so that the clock wakes the loop then even if nothing else happens.
bool sleepUntil(const std::function<bool()> &done, const Form *owner,
                const std::function<qint64()> &msLeft = {})
{
    const QPointer<const Form> guard(owner);
    const bool hadOwner = owner != nullptr;
    DepthGuard depthGuard;
    while (true) {
        if (cutShort(guard, hadOwner))
            return false;
        if (done())
            return true;
        if (msLeft)
            Clock::instance().scheduleWake(std::max<qint64>(1, msLeft()));
        // Sleeps until at least one event arrives, runs what is pending, then looks again.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
}
} // namespace

bool WaitFor(const std::function<bool()> &done, const Form *owner)
{
    return sleepUntil(done, owner);
}

bool WaitForRequest(const RequestPtr &request, const Form *owner, int *status)
{
    if (!request) {
        if (status)
            *status = Request::Failed;
        return true;
    }
    const bool ok = WaitFor([&] { return request->isFinished(); }, owner);
    if (status)
        *status = request->Status();
    return ok;
}

bool WaitUntil(double target, const Form *owner)
{
    Clock &clock = Clock::instance();
    const double start = clock.secondsSinceMidnight();
    const double remaining = target - start;
    if (remaining <= 0)
        return !Program::isEnding();
    const qint64 startMs = clock.monotonicMs();
    // Seconds since midnight, counted on past midnight so that midnight does not stop the wait.
    auto now = [start] {
        const double t = Clock::instance().secondsSinceMidnight();
        return t < start - 1.0 ? t + 86400.0 : t;
    };
    return sleepUntil(
        [&] {
            return now() >= target ||
                   (Clock::instance().monotonicMs() - startMs) / 1000.0 >= remaining + 1.0;
        },
        owner, [&] { return static_cast<qint64>((target - now()) * 1000.0 + 0.5); });
}

bool WaitMs(qint64 ms, const Form *owner)
{
    const qint64 end = Clock::instance().monotonicMs() + ms;
    auto left = [end] { return end - Clock::instance().monotonicMs(); };
    return sleepUntil([&] { return left() <= 0; }, owner, left);
}

bool WaitForFlag(const bool &flag, const Form *owner)
{
    return WaitFor([&] { return flag; }, owner);
}

void DoEvents()
{
    DepthGuard depthGuard;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace Waits
