#include "DeviceList.h"

#include "SoundServer.h"

#include <QAudioDevice>
#include <QDeadlineTimer>
#include <QMediaDevices>
#include <QThread>
#include <atomic>

namespace {

class ListThread : public QThread
{
public:
    std::atomic<bool> asking{false};

protected:
    void run() override
    {
        // The service is made by this first question, and lives on this thread from now on:
        // its reconnections are timed by this thread's events.
        asking = true;
        QMediaDevices::audioOutputs();
        exec();
    }
};

ListThread *g_thread = nullptr;

// A few cuts at most: each makes the service's wait fail at once.
constexpr int kMostCuts = 3;

} // namespace

void DeviceList::makeAside()
{
    if (g_thread)
        return;
    g_thread = new ListThread;
    g_thread->start();
    // Once the thread asks, the main thread's own questions wait for the list to be made
    // (Qt makes it under a lock): should the server hang meanwhile, the watch cuts the
    // connection it waits on, as for any wait of the main thread on the server.
    const QDeadlineTimer deadline(SoundServer::kAnswerMs);
    while (!g_thread->asking && !deadline.hasExpired())
        QThread::msleep(1);
}

bool DeviceList::end()
{
    if (!g_thread)
        return true;
    g_thread->quit();
    for (int cuts = 0; cuts < kMostCuts; ++cuts) {
        if (g_thread->wait(SoundServer::kAnswerMs)) {
            delete g_thread;
            g_thread = nullptr;
            return true;
        }
        SoundServer::cutConnections();
    }
    return false;
}
