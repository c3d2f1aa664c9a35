#pragma once

#include <QtGlobal>

// The clock the game reads: seconds since midnight (as the run time's Timer) and a
// monotonic millisecond count. Tests install a fake one that moves only when told.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual double secondsSinceMidnight() const = 0;
    virtual qint64 monotonicMs() const = 0;
    // Asks to be woken after ms milliseconds of this clock's time. The real clock
    // starts a timer; a fake clock may simply move its own time forward.
    virtual void scheduleWake(qint64 ms);

    static Clock &instance();
    static void install(Clock *clock); // nullptr restores the real clock
};

class FakeClock : public Clock
{
public:
    double secondsSinceMidnight() const override { return m_seconds; }
    qint64 monotonicMs() const override { return m_ms; }
    void scheduleWake(qint64 ms) override;

    void setSecondsSinceMidnight(double s) { m_seconds = s; }
    void advance(double seconds);
    // When on (the default), a wait on this clock moves it forward at once.
    void setAutoAdvance(bool on) { m_autoAdvance = on; }

private:
    double m_seconds = 36000.0;
    qint64 m_ms = 1000;
    bool m_autoAdvance = true;
};
