#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class QTimer;

// Keeps the clip program's main thread from waiting on a sound server that hangs. The sound
// output's calls into the server's client library (its connection as the pipeline gets ready,
// the set-up of its stream, its pause and its close) are made on the main thread, and each
// waits half a minute on a server that takes connections and answers nothing; GStreamer hands
// its pictures to the main thread, so the pictures stop meanwhile. The main thread beats while
// it runs events; a thread of this watch notes when it has not beaten for kStillMs, asks the
// server whether it answers a connection of its own, and when it does not within
// SoundServer::kAnswerMs (or is known to be silent), cuts the program's connections to it
// (SoundServer::cutConnections()):
// the wait ends with the connection lost, as if the server had gone, and the clip goes on
// without sound (MediaPipeline). A computer too busy to run the main thread in time, with a
// server that answers, loses nothing.
class ServerWatch : public QObject
{
    Q_OBJECT
public:
    explicit ServerWatch(QObject *parent = nullptr);
    ~ServerWatch() override;

    // Whether the watch has cut the connections since this was last asked.
    bool takeCut() { return m_cut.exchange(false); }
    // The server is known not to answer: a stalled main thread has its connections cut
    // without asking the server again.
    void setSilent(bool silent) { m_silent = silent; }

    static constexpr int kStillMs = 400;

private:
    void run();

    QTimer *m_beat = nullptr;
    std::atomic<qint64> m_lastBeat;
    std::atomic<bool> m_cut{false};
    std::atomic<bool> m_silent{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_ending = false;
    std::thread m_thread;
};
