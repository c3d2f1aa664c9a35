#include "ServerWatch.h"

#include "SoundServer.h"

#include <QDeadlineTimer>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kBeatMs = 100;

qint64 nowMs()
{
    return QDeadlineTimer::current().deadline();
}

} // namespace

ServerWatch::ServerWatch(QObject *parent)
    : QObject(parent)
    , m_beat(new QTimer(this))
    , m_lastBeat(nowMs())
{
    m_beat->setInterval(kBeatMs);
    connect(m_beat, &QTimer::timeout, this, [this] { m_lastBeat = nowMs(); });
    m_beat->start();
    m_thread = std::thread([this] { run(); });
}

ServerWatch::~ServerWatch()
{
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void ServerWatch::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_wake.wait_for(lock, std::chrono::milliseconds(kBeatMs), [this] { return m_ending; }))
            return;
        const qint64 stillSince = m_lastBeat;
        if (nowMs() - stillSince < kStillMs)
            continue;
        lock.unlock();
        // A server known to be silent is not asked again.
        const bool answers = !m_silent && SoundServer::answersWithin(SoundServer::kAnswerMs);
        int cut = 0;
        // The main thread went on meanwhile: whatever held it was not the server.
        if (!answers && m_lastBeat == stillSince)
            cut = SoundServer::cutConnections();
        if (cut > 0) {
            m_cut = true;
            std::fprintf(stderr,
                         "quorbel-media: the sound server does not answer: %d connection%s to "
                         "it cut\n",
                         cut, cut == 1 ? "" : "s");
        }
        lock.lock();
        // A server that answered is asked again only after a while; a thread still held after
        // a cut (it connects anew) is looked at again after kStillMs.
        const qint64 until = nowMs() + (answers ? 5 * kStillMs : kStillMs);
        while (!m_ending && m_lastBeat == stillSince && nowMs() < until)
            m_wake.wait_for(lock, std::chrono::milliseconds(kBeatMs));
        if (m_ending)
            return;
    }
}
