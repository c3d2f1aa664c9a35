// The sound module (libquorbel-sound.so): the speech's and the sounds' streams to the sound
// server, through the PulseAudio client library (which PipeWire's desktop sound service
// answers as well). Only this module links it (see SoundModule.h).
//
// Four things shape it:
// - A stream is fed from the client library's own thread, from the whole sound held in
//   memory, as fast as the server asks for it, and the server keeps up to kQueueUs of it in
//   hand. A busy moment of the game's own thread (a screen drawn, a slow computer) then
//   never starves the device mid-sentence. Stop still silences it at once: the stream is
//   closed, and the server drops what it holds.
// - What has been heard is the server's own clock of the stream (the sound played, less
//   what the device still holds), so the words on the screen follow the sound.
// - The connection to the server is made, and dropped when it is lost, only on the client
//   library's thread, the module's own: no caller ever waits for it, and no thread is left
//   holding a connection another has dropped. A stream opened while the connection is being
//   made waits for it on that thread. When the connection was lost (the server restarted,
//   the desktop's sound service respawned) it is made again at the next sound, at most once
//   a second, so the next stream opened after the server is back is heard, however long it
//   was away. While it is away a stream does not open and the caller keeps time by the clock.
// - A server that hangs (alive, taking connections, answering nothing) holds no stream: one
//   that has heard nothing from the server about a second after its sound was handed over
//   fails, the caller goes on by the clock, and no stream tries the server again for a
//   second. A stream that was already playing when the server hung runs on by the clock of
//   its last account and ends. A stream given up while the server hangs is closed there once
//   it answers, even one whose making the client library gave up on after its own time-out
//   (the server still makes it when it wakes, and nothing here would know it otherwise): the
//   connection's streams are then listed, and each that no sound here holds is closed.

#include "platform/speech/SoundModule.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <atomic>
#include <pulse/pulseaudio.h>
#include <vector>

namespace {

constexpr pa_usec_t kQueueUs = 2000000; // sound kept in the server for the stream
constexpr pa_usec_t kPrebufUs = 10000;  // sound in hand before playing starts
constexpr qint64 kRetryMs = 1000;       // a lost or silent server is tried at most this often
constexpr qint64 kAnswerMs = 1000;      // how long a stream waits for a word from the server
constexpr qint64 kTimingEveryMs = 20;   // how often the server's clock is asked for

std::atomic<int> g_streamsHeld{0};

class PulseSoundStream;

// The one connection to the sound server, on a thread of the client library's that runs
// for the whole program. Every call into the library is made with its lock held, and its
// callbacks run with the lock held, so the streams' state is guarded by that lock too. The
// connection is made and dropped only on that thread; a caller asks for it and never waits.
class Server
{
public:
    static Server &get()
    {
        static Server *const server = new Server; // its thread runs to the end of the program
        return *server;
    }

    void lock() { pa_threaded_mainloop_lock(m_loop); }
    void unlock() { pa_threaded_mainloop_unlock(m_loop); }
    void signal() { pa_threaded_mainloop_signal(m_loop, 0); }
    void wait() { pa_threaded_mainloop_wait(m_loop); }
    bool usable() const { return m_loop != nullptr; }

    // With the lock held: the connection when it is ready, else null. When there is none
    // and none is being made, one is asked of the library's thread if a retry is due.
    pa_context *ready()
    {
        if (!m_loop)
            return nullptr;
        if (m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY)
            return m_context;
        if (!connecting() && (!m_lastTry.isValid() || m_lastTry.hasExpired(kRetryMs))) {
            m_lastTry.start();
            m_connectAsked = true;
            pa_threaded_mainloop_get_api(m_loop)->defer_enable(m_due, 1);
        }
        return nullptr;
    }

    // With the lock held: a connection has been asked for or is being made.
    bool connecting() const
    {
        if (m_connectAsked)
            return true;
        if (!m_context)
            return false;
        const pa_context_state_t state = pa_context_get_state(m_context);
        return state != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state);
    }

    // With the lock held: the stream is connected once the connection is ready, or failed
    // if it cannot be made. Taken back by forget().
    void await(PulseSoundStream *stream) { m_waiting.push_back(stream); }
    void forget(PulseSoundStream *stream)
    {
        m_waiting.erase(std::remove(m_waiting.begin(), m_waiting.end(), stream), m_waiting.end());
    }

    // With the lock held: a stream heard nothing from the server, which may hang. No stream
    // tries it again for a while: the sounds meanwhile keep time by the clock at once.
    void noAnswer() { m_silentSince.start(); }
    bool resting() const { return m_silentSince.isValid() && !m_silentSince.hasExpired(kRetryMs); }

    // With the lock held: the default output's name (empty when there is none). It is known
    // once the connection has been made and the server said it, or when there is no server
    // to make one with; while a connection is being made it is not known yet, and is waited
    // for until the deadline (none when it has passed already). The lock is let go while
    // waiting: the connection is looked up again after, never kept from before.
    QString output(const QDeadlineTimer &deadline, bool *known)
    {
        for (;;) {
            if (m_outputKnown || (!ready() && !connecting())) {
                *known = true;
                return m_outputKnown ? m_output : QString();
            }
            if (!waitUntil(deadline)) {
                *known = false;
                return {};
            }
        }
    }

    // With the lock held: a stream's making went unanswered for longer than the client
    // library waits (it failed the stream, and forgot it). The server still makes it when it
    // answers again, as a stream of this connection that nothing here knows: once it answers,
    // the connection's streams are listed and each that no sound here holds is closed.
    void strayPossible()
    {
        if (!m_context || pa_context_get_state(m_context) != PA_CONTEXT_READY)
            return; // the server drops a lost connection's streams itself
        m_sweepAgain = true;
        sweep();
    }

    // With the lock held: the sounds' streams made on the connection, for the listing to
    // keep. A stream the server made after the listing was asked for (its answer comes
    // before the listing's) is noted apart: it may be closing already, and is the listing's
    // to leave alone too.
    void hold(PulseSoundStream *stream) { m_held.push_back(stream); }
    void release(PulseSoundStream *stream)
    {
        m_held.erase(std::remove(m_held.begin(), m_held.end(), stream), m_held.end());
    }
    void madeOnServer(uint32_t index)
    {
        if (m_sweeping)
            m_madeWhileSweeping.push_back(index);
    }

    // With the lock held: one wait for a signal, or for the deadline; false once it passed.
    bool waitUntil(const QDeadlineTimer &deadline)
    {
        const qint64 ms = deadline.remainingTime();
        if (ms <= 0)
            return false;
        bool over = false;
        pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_loop);
        struct timeval when = {};
        pa_time_event *timer =
            api->time_new(api, pa_timeval_add(pa_gettimeofday(&when), pa_usec_t(ms) * 1000),
                          &Server::onWaitOver, &over);
        wait();
        api->time_free(timer);
        return !over;
    }

private:
    Server()
    {
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop)
            return;
        pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_loop);
        m_due = api->defer_new(api, &Server::onDue, this);
        api->defer_enable(m_due, 0);
        if (pa_threaded_mainloop_start(m_loop) < 0) {
            api->defer_free(m_due);
            pa_threaded_mainloop_free(m_loop);
            m_loop = nullptr;
        }
    }

    // On the library's thread: a lost connection is dropped, and one asked for is begun.
    static void onDue(pa_mainloop_api *api, pa_defer_event *event, void *self)
    {
        api->defer_enable(event, 0);
        static_cast<Server *>(self)->tidyAndConnect();
    }

    void tidyAndConnect()
    {
        if (m_context && !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context))) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_unref(m_context);
            m_context = nullptr;
        }
        if (!m_connectAsked || m_context)
            return;
        m_connectAsked = false;
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Quorbel");
        if (m_context) {
            pa_context_set_state_callback(m_context, &Server::onContextState, this);
            // No server is started for us: the desktop's own is used, or none. A failure
            // here has come through onContextState already, or comes below.
            if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0)
                return;
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_unref(m_context);
            m_context = nullptr;
        }
        failWaiting();
        signal();
    }

    static void onContextState(pa_context *context, void *self)
    {
        auto *me = static_cast<Server *>(self);
        const pa_context_state_t state = pa_context_get_state(context);
        if (state == PA_CONTEXT_READY) {
            me->connectWaiting(context);
            me->watchOutput(context);
        } else if (!PA_CONTEXT_IS_GOOD(state)) {
            me->failWaiting();
            me->m_outputKnown = false;
            me->m_output.clear();
            // Its streams go with it on the server, strays included.
            me->m_sweeping = false;
            me->m_sweepAgain = false;
            me->m_listed.clear();
            me->m_madeWhileSweeping.clear();
            // Dropped from the loop, outside the library's own call that said so.
            pa_threaded_mainloop_get_api(me->m_loop)->defer_enable(me->m_due, 1);
        }
        me->signal();
    }

    static void onWaitOver(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *flag)
    {
        *static_cast<bool *>(flag) = true;
        Server::get().signal();
    }

    void connectWaiting(pa_context *context);
    void failWaiting();
    bool holds(uint32_t index) const;

    // The listing is asked for at once: the server answers it after it has made every
    // stream asked for before, so what it lists that nothing here holds is a stray. While
    // the server hangs, the listing goes unanswered too, and is asked again.
    void sweep()
    {
        if (m_sweeping || !m_sweepAgain || !m_context ||
            pa_context_get_state(m_context) != PA_CONTEXT_READY)
            return;
        m_sweepAgain = false;
        m_listed.clear();
        m_madeWhileSweeping.clear();
        if (pa_operation *o =
                pa_context_get_sink_input_info_list(m_context, &Server::onStreamListed, this)) {
            pa_operation_unref(o);
            m_sweeping = true;
        }
    }

    static void onStreamListed(pa_context *context, const pa_sink_input_info *info, int eol,
                               void *self)
    {
        auto *me = static_cast<Server *>(self);
        if (info && info->client == pa_context_get_index(context))
            me->m_listed.push_back(info->index);
        if (eol == 0)
            return;
        me->m_sweeping = false;
        if (eol > 0) {
            for (const uint32_t index : me->m_listed)
                if (!me->holds(index))
                    if (pa_operation *o =
                            pa_context_kill_sink_input(context, index, nullptr, nullptr))
                        pa_operation_unref(o);
        } else if (pa_context_errno(context) == PA_ERR_TIMEOUT) {
            me->m_sweepAgain = true; // still hanging: asked again, one listing at a time
        }
        me->m_listed.clear();
        me->m_madeWhileSweeping.clear();
        me->sweep();
    }

    // The default output's name is asked for on the library's thread as soon as the
    // connection is ready, and again whenever the server's defaults change, so that a caller
    // has it at once, even from a server that hangs since.
    void watchOutput(pa_context *context)
    {
        pa_context_set_subscribe_callback(context, &Server::onServerEvent, this);
        if (pa_operation *o =
                pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SERVER, nullptr, nullptr))
            pa_operation_unref(o);
        askOutput(context);
    }

    void askOutput(pa_context *context)
    {
        if (pa_operation *o = pa_context_get_server_info(context, &Server::onServerInfo, this))
            pa_operation_unref(o);
        else
            outputFound({});
    }

    void outputFound(const QString &name)
    {
        m_output = name;
        m_outputKnown = true;
        signal();
    }

    static void onServerEvent(pa_context *context, pa_subscription_event_type_t type, uint32_t,
                              void *self)
    {
        if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SERVER)
            static_cast<Server *>(self)->askOutput(context);
    }

    static void onServerInfo(pa_context *context, const pa_server_info *info, void *self)
    {
        auto *me = static_cast<Server *>(self);
        pa_operation *o = info && info->default_sink_name
                              ? pa_context_get_sink_info_by_name(context, info->default_sink_name,
                                                                 &Server::onSinkInfo, self)
                              : nullptr;
        if (o)
            pa_operation_unref(o);
        else
            me->outputFound({});
    }

    static void onSinkInfo(pa_context *, const pa_sink_info *info, int eol, void *self)
    {
        auto *me = static_cast<Server *>(self);
        if (info && me->m_outputSeen.isEmpty())
            me->m_outputSeen =
                QString::fromUtf8(info->description ? info->description : info->name);
        if (eol) {
            me->outputFound(me->m_outputSeen);
            me->m_outputSeen.clear();
        }
    }

    pa_threaded_mainloop *m_loop = nullptr;
    pa_defer_event *m_due = nullptr;
    pa_context *m_context = nullptr; // made and dropped on the library's thread only
    bool m_connectAsked = false;
    QElapsedTimer m_lastTry;
    QElapsedTimer m_silentSince;
    std::vector<PulseSoundStream *> m_waiting;
    QString m_output;     // the default output's name, once known for this connection
    QString m_outputSeen; // while the server lists it
    bool m_outputKnown = false;
    std::vector<PulseSoundStream *> m_held; // sounds with a stream on the connection
    bool m_sweeping = false;                // the connection's streams are being listed
    bool m_sweepAgain = false;              // a stray may have come since the last listing
    std::vector<uint32_t> m_listed;
    std::vector<uint32_t> m_madeWhileSweeping;
};

// Holds the server's lock for a scope.
class Locked
{
public:
    Locked() { Server::get().lock(); }
    ~Locked() { Server::get().unlock(); }
    Locked(const Locked &) = delete;
    Locked &operator=(const Locked &) = delete;
};

class PulseSoundStream : public SoundStream
{
public:
    ~PulseSoundStream() override { stop(); }
    bool open(int sampleRate, double volume) override;
    void setVolume(double volume) override;
    bool isOpen() const override;
    void append(const qint16 *samples, qsizetype count) override;
    void pump() override;
    double playedSeconds() const override;
    double appendedSeconds() const override;
    bool drained() const override;
    bool failed() const override;
    void stop() override;

    // With the lock held, from the server: the connection is ready, or cannot be made.
    void connectTo(pa_context *context);
    void connectionFailed();
    // With the lock held: the stream's number on the server, once the server made it.
    uint32_t serverIndex() const
    {
        return m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY
                   ? pa_stream_get_index(m_stream)
                   : PA_INVALID_INDEX;
    }

private:
    static void onState(pa_stream *stream, void *self);
    static void onWrite(pa_stream *stream, size_t bytes, void *self);
    static void onTiming(pa_stream *stream, void *self);
    static void onOrphanState(pa_stream *stream, void *);
    // With the lock held.
    void feed(size_t wanted);
    void applyVolume();
    double heardSecondsLocked() const;
    bool failedLocked() const;
    void noteTaken() const;

    // All of these with the server's lock held.
    bool m_open = false; // opened: connected, or waiting for the connection
    bool m_waiting = false;
    pa_stream *m_stream = nullptr;
    QByteArray m_bytes; // everything appended, as 16-bit samples
    qint64 m_written = 0;
    int m_rate = 16000;
    double m_volume = 1.0;
    mutable bool m_failed = false;
    bool m_corked = true;
    mutable bool m_taken = false; // the server has taken sound from the stream
    mutable double m_heard = 0.0; // never goes back
    mutable QElapsedTimer m_lastTimingAsk;
    bool m_made = false;        // the server has made the stream
    QElapsedTimer m_handedOver; // since the first sound was appended
    QElapsedTimer m_lastNews;   // since the server last said anything about the stream
};

void Server::connectWaiting(pa_context *context)
{
    const std::vector<PulseSoundStream *> waiting = std::move(m_waiting);
    m_waiting.clear();
    for (PulseSoundStream *stream : waiting)
        stream->connectTo(context);
}

bool Server::holds(uint32_t index) const
{
    return std::any_of(m_held.begin(), m_held.end(),
                       [index](const PulseSoundStream *s) { return s->serverIndex() == index; }) ||
           std::find(m_madeWhileSweeping.begin(), m_madeWhileSweeping.end(), index) !=
               m_madeWhileSweeping.end();
}

void Server::failWaiting()
{
    const std::vector<PulseSoundStream *> waiting = std::move(m_waiting);
    m_waiting.clear();
    for (PulseSoundStream *stream : waiting)
        stream->connectionFailed();
}

void PulseSoundStream::onState(pa_stream *stream, void *self)
{
    auto *me = static_cast<PulseSoundStream *>(self);
    me->m_lastNews.start();
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_READY)
        Server::get().madeOnServer(pa_stream_get_index(stream));
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) {
        if (!me->m_made)
            Server::get().strayPossible();
        me->m_failed = true;
    }
    if (state == PA_STREAM_READY)
        me->m_made = true;
}

void PulseSoundStream::onWrite(pa_stream *, size_t bytes, void *self)
{
    auto *me = static_cast<PulseSoundStream *>(self);
    me->m_lastNews.start();
    me->feed(bytes);
}

void PulseSoundStream::onTiming(pa_stream *, void *self)
{
    auto *me = static_cast<PulseSoundStream *>(self);
    me->m_lastNews.start();
    me->noteTaken();
}

// A stream closed before the server had made it: once the server has, it is closed there
// too (until then it cannot be), so a server that hung leaves no silent streams behind. It
// is the library's own by then, and freed once closed. When the library gives up on its
// making first, the server may still make it later: a stray, closed once it answers.
void PulseSoundStream::onOrphanState(pa_stream *stream, void *)
{
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_READY) {
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        Server::get().madeOnServer(pa_stream_get_index(stream));
        pa_stream_disconnect(stream);
    } else if (state == PA_STREAM_FAILED) {
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        Server::get().strayPossible();
    }
}

void PulseSoundStream::noteTaken() const
{
    if (m_taken || !m_stream || pa_stream_get_state(m_stream) != PA_STREAM_READY)
        return;
    const pa_timing_info *info = pa_stream_get_timing_info(m_stream);
    if (info && !info->read_index_corrupt && info->read_index > 0)
        m_taken = true;
}

void PulseSoundStream::feed(size_t wanted)
{
    if (!m_stream || pa_stream_get_state(m_stream) != PA_STREAM_READY)
        return;
    const qint64 left = m_bytes.size() - m_written;
    const qint64 n = qMin<qint64>(qint64(wanted), left) & ~qint64(1);
    if (n <= 0)
        return;
    // The library copies the sound: what is appended later may move m_bytes.
    if (pa_stream_write(m_stream, m_bytes.constData() + m_written, size_t(n), nullptr, 0,
                        PA_SEEK_RELATIVE) < 0) {
        m_failed = true;
        return;
    }
    m_written += n;
    // The stream waits, its clock stopped, until it has its first sound.
    if (m_corked) {
        m_corked = false;
        if (pa_operation *o = pa_stream_cork(m_stream, 0, nullptr, nullptr))
            pa_operation_unref(o);
    }
    // All that there is now has been handed over: it plays even when it is less than the
    // server waits for before it starts (a short click, the last piece after a stall).
    if (m_written == m_bytes.size())
        if (pa_operation *o = pa_stream_trigger(m_stream, nullptr, nullptr))
            pa_operation_unref(o);
}

void PulseSoundStream::applyVolume()
{
    if (!m_stream || pa_stream_get_state(m_stream) != PA_STREAM_READY)
        return;
    pa_context *context = pa_stream_get_context(m_stream);
    pa_cvolume volume;
    pa_cvolume_set(&volume, 1, pa_sw_volume_from_linear(m_volume));
    if (pa_operation *o = pa_context_set_sink_input_volume(context, pa_stream_get_index(m_stream),
                                                           &volume, nullptr, nullptr))
        pa_operation_unref(o);
}

bool PulseSoundStream::open(int sampleRate, double volume)
{
    stop();
    Locked locked;
    m_bytes.clear();
    m_written = 0;
    m_failed = false;
    m_corked = true;
    m_taken = false;
    m_heard = 0.0;
    m_lastTimingAsk.invalidate();
    m_handedOver.invalidate();
    m_rate = sampleRate > 0 ? sampleRate : 16000;
    m_volume = qBound(0.0, volume, 1.0);
    pa_sample_spec spec;
    spec.format = PA_SAMPLE_S16NE;
    spec.rate = uint32_t(m_rate);
    spec.channels = 1;
    Server &server = Server::get();
    if (!pa_sample_spec_valid(&spec) || !server.usable() || server.resting())
        return false;
    m_lastNews.start();
    if (pa_context *context = server.ready()) {
        m_open = true;
        connectTo(context);
        return !m_failed;
    }
    if (!server.connecting())
        return false; // the server is away: looked for again at a later sound
    // Connected on the library's thread once the connection is ready; meanwhile the sound
    // appended is kept.
    m_open = true;
    m_waiting = true;
    server.await(this);
    return true;
}

void PulseSoundStream::connectTo(pa_context *context)
{
    m_waiting = false;
    if (!m_open || m_failed || m_stream)
        return;
    m_lastNews.start();
    pa_sample_spec spec;
    spec.format = PA_SAMPLE_S16NE;
    spec.rate = uint32_t(m_rate);
    spec.channels = 1;
    // Named so the tests can tell it from the clip program's stream (tests/e2e/lib.sh).
    m_stream = pa_stream_new(context, "Speech and clicks", &spec, nullptr);
    if (!m_stream) {
        m_failed = true;
        return;
    }
    ++g_streamsHeld;
    m_made = false;
    Server::get().hold(this);
    pa_stream_set_state_callback(m_stream, &PulseSoundStream::onState, this);
    pa_stream_set_write_callback(m_stream, &PulseSoundStream::onWrite, this);
    pa_stream_set_latency_update_callback(m_stream, &PulseSoundStream::onTiming, this);
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(pa_usec_to_bytes(kQueueUs, &spec));
    attr.prebuf = uint32_t(pa_usec_to_bytes(kPrebufUs, &spec));
    attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(-1);
    // Not waited for: the stream gets ready on the library's thread while the game goes on,
    // and what was appended by then is handed over at once.
    const auto flags = pa_stream_flags_t(PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_START_CORKED);
    pa_cvolume level;
    pa_cvolume_set(&level, 1, pa_sw_volume_from_linear(m_volume));
    if (pa_stream_connect_playback(m_stream, nullptr, &attr, flags, &level, nullptr) < 0) {
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        pa_stream_set_latency_update_callback(m_stream, nullptr, nullptr);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
        --g_streamsHeld;
        Server::get().release(this);
        m_failed = true;
    }
}

void PulseSoundStream::connectionFailed()
{
    m_waiting = false;
    if (m_open)
        m_failed = true;
}

bool PulseSoundStream::isOpen() const
{
    Locked locked;
    return m_open;
}

void PulseSoundStream::setVolume(double volume)
{
    Locked locked;
    m_volume = qBound(0.0, volume, 1.0);
    applyVolume();
}

void PulseSoundStream::append(const qint16 *samples, qsizetype count)
{
    if (count <= 0)
        return;
    Locked locked;
    if (!m_open)
        return;
    if (!m_handedOver.isValid())
        m_handedOver.start();
    m_bytes.append(reinterpret_cast<const char *>(samples), count * qsizetype(sizeof(qint16)));
    if (m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY)
        feed(pa_stream_writable_size(m_stream));
}

void PulseSoundStream::pump()
{
    // The library's thread feeds the stream; this only makes sure nothing waits for a
    // request the server already made.
    Locked locked;
    if (m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY && m_written < m_bytes.size())
        feed(pa_stream_writable_size(m_stream));
}

double PulseSoundStream::heardSecondsLocked() const
{
    if (!m_stream || pa_stream_get_state(m_stream) != PA_STREAM_READY)
        return m_heard;
    // The server's account of the stream is asked for often, so the words keep close to the
    // sound: its own reports come further apart as a stream gets older.
    if (!m_lastTimingAsk.isValid() || m_lastTimingAsk.hasExpired(kTimingEveryMs)) {
        m_lastTimingAsk.start();
        if (pa_operation *o = pa_stream_update_timing_info(m_stream, nullptr, nullptr))
            pa_operation_unref(o);
    }
    noteTaken();
    const pa_timing_info *info = pa_stream_get_timing_info(m_stream);
    if (!info || info->read_index_corrupt || info->read_index <= 0)
        return m_heard;
    // The sound the server has taken from the stream is heard once the device's own delay
    // has passed; that time runs on from the account, while the stream plays and after it
    // ran out of sound (then up to what was taken: the last of it is still on its way).
    const double taken = double(info->read_index) / (2.0 * m_rate);
    const double age = double(pa_timeval_age(&info->timestamp)) / 1e6;
    double heard = taken - double(info->sink_usec) / 1e6 + age;
    if (!info->playing || m_corked)
        heard = qMin(heard, taken);
    const double total = double(m_bytes.size()) / (2.0 * m_rate);
    m_heard = qBound(m_heard, heard, total);
    return m_heard;
}

bool PulseSoundStream::failedLocked() const
{
    if (m_failed || !m_open)
        return m_failed;
    // Sound handed over, none of it taken, and not a word from the server for a while: it
    // hangs. The sound goes on by the clock, and the server is left alone for a moment.
    heardSecondsLocked();
    if (!m_taken && m_handedOver.isValid() && m_handedOver.hasExpired(kAnswerMs) &&
        m_lastNews.hasExpired(kAnswerMs)) {
        m_failed = true;
        Server::get().noAnswer();
    }
    return m_failed;
}

double PulseSoundStream::playedSeconds() const
{
    Locked locked;
    return heardSecondsLocked();
}

double PulseSoundStream::appendedSeconds() const
{
    Locked locked;
    return m_open ? double(m_bytes.size()) / (2.0 * m_rate) : 0.0;
}

bool PulseSoundStream::drained() const
{
    Locked locked;
    if (!m_open)
        return true;
    if (!m_stream || m_written < m_bytes.size())
        return m_bytes.isEmpty();
    const double total = double(m_bytes.size()) / (2.0 * m_rate);
    return heardSecondsLocked() >= total - 0.001;
}

bool PulseSoundStream::failed() const
{
    Locked locked;
    return failedLocked();
}

void PulseSoundStream::stop()
{
    Locked locked;
    if (m_waiting)
        Server::get().forget(this);
    m_waiting = false;
    m_open = false;
    m_bytes.clear();
    m_written = 0;
    if (!m_stream)
        return;
    // No callback reaches this object after this: the library calls them on its thread
    // only with the lock held, and they are taken away first.
    pa_stream_set_write_callback(m_stream, nullptr, nullptr);
    pa_stream_set_latency_update_callback(m_stream, nullptr, nullptr);
    if (pa_stream_get_state(m_stream) == PA_STREAM_CREATING)
        pa_stream_set_state_callback(m_stream, &PulseSoundStream::onOrphanState, nullptr);
    else
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    if (pa_stream_get_state(m_stream) == PA_STREAM_READY)
        pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
    m_stream = nullptr;
    --g_streamsHeld;
    Server::get().release(this);
}

SoundStream *newStream()
{
    return new PulseSoundStream;
}

QString outputName(int waitMs, bool *known)
{
    bool dummy = false;
    bool &isKnown = known ? *known : dummy;
    Locked locked;
    Server &server = Server::get();
    if (!server.usable()) {
        isKnown = true;
        return {};
    }
    return server.output(QDeadlineTimer(qMax(0, waitMs)), &isKnown);
}

int streamsOpen()
{
    return g_streamsHeld.load();
}

} // namespace

extern "C" Q_DECL_EXPORT const SoundModule *quorbel_sound_module()
{
    static const SoundModule module{SoundModule::Version, newStream, outputName, streamsOpen};
    return &module;
}
