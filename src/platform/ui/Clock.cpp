#include "Clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

namespace {
class RealClock : public Clock
{
public:
    RealClock() { m_timer.start(); }
    double secondsSinceMidnight() const override
    {
        const QTime t = QTime::currentTime();
        return t.msecsSinceStartOfDay() / 1000.0;
    }
    qint64 monotonicMs() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};

Clock *g_installedClock = nullptr;
} // namespace

void Clock::scheduleWake(qint64 ms)
{
    // A precise timer: a coarse one may fire a little early, and a wait woken before its
    // moment would sleep on past it.
    if (QCoreApplication::instance())
        QTimer::singleShot(std::max<qint64>(0, ms), Qt::PreciseTimer,
                           QCoreApplication::instance(), [] {});
}

Clock &Clock::instance()
{
    static RealClock real;
    return g_installedClock ? *g_installedClock : real;
}

void Clock::install(Clock *clock)
{
    g_installedClock = clock;
}

void FakeClock::scheduleWake(qint64 ms)
{
    if (m_autoAdvance)
        advance(ms / 1000.0);
    // Wake the waiting loop so that it reads the new time.
    Clock::scheduleWake(0);
}

void FakeClock::advance(double seconds)
{
    m_seconds += seconds;
    if (m_seconds >= 86400.0)
        m_seconds -= 86400.0;
    m_ms += static_cast<qint64>(seconds * 1000.0);
}
