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

bool WaitFor(const std::function<bool()> &done, const Form *owner)
{
    const QPointer<const Form> guard(owner);
    const bool hadOwner = owner != nullptr;
    DepthGuard depthGuard;
    while (true) {
        if (cutShort(guard, hadOwner))
            return false;
        if (done())
            return true;
        // Sleeps until at least one event arrives, runs what is pending, then looks again.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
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
    // Work in seconds since the wait began so that midnight does not stop the wait.
    double remaining = target - start;
    if (remaining <= 0)
        return !Program::isEnding();
    const qint64 startMs = clock.monotonicMs();
    const double startSeconds = start;
    auto reached = [&] {
        double now = Clock::instance().secondsSinceMidnight();
        if (now < startSeconds - 1.0) // passed midnight
            now += 86400.0;
        return now >= target ||
               (Clock::instance().monotonicMs() - startMs) / 1000.0 >= remaining + 1.0;
    };
    const QPointer<const Form> guard(owner);
    const bool hadOwner = owner != nullptr;
    DepthGuard depthGuard;
    while (true) {
        if (cutShort(guard, hadOwner))
            return false;
        if (reached())
            return true;
        double now = Clock::instance().secondsSinceMidnight();
        if (now < startSeconds - 1.0)
            now += 86400.0;
        const qint64 ms = std::max<qint64>(1, static_cast<qint64>((target - now) * 1000.0 + 0.5));
        Clock::instance().scheduleWake(ms);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
}

bool WaitMs(qint64 ms, const Form *owner)
{
    Clock &clock = Clock::instance();
    const qint64 end = clock.monotonicMs() + ms;
    const QPointer<const Form> guard(owner);
    const bool hadOwner = owner != nullptr;
    DepthGuard depthGuard;
    while (true) {
        if (cutShort(guard, hadOwner))
            return false;
        const qint64 left = end - Clock::instance().monotonicMs();
        if (left <= 0)
            return true;
        Clock::instance().scheduleWake(left);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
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
