// The sound module (libquorbel-sound.so): the speech's and the sounds' streams to the sound
// server, through the PulseAudio client library (which PipeWire's desktop sound service
// answers as well). Only this module links it (see SoundModule.h).
//
// Three things shape it:
// - A stream is fed from the client library's own thread, from the whole sound held in
//   memory, as fast as the server asks for it, and the server keeps up to kQueueUs of it in
//   hand. A busy moment of the game's own thread (a screen drawn, a slow computer) then
//   never starves the device mid-sentence. Stop still silences it at once: the stream is
//   closed, and the server drops what it holds.
// - What has been heard is the server's own clock of the stream (the sound played, less
//   what the device still holds), so the words on the screen follow the sound.
// - The connection to the server is made again when it was lost (the server restarted, the
//   desktop's sound service respawned): the next stream opened after the server is back is
//   heard, however long it was away. While it is away a stream does not open, the caller
//   keeps time by the clock, and the server is looked for at most once a second.

#include "platform/speech/SoundModule.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <pulse/pulseaudio.h>

namespace {

constexpr pa_usec_t kQueueUs = 2000000;  // sound kept in the server for the stream
constexpr pa_usec_t kPrebufUs = 10000;   // sound in hand before playing starts
constexpr qint64 kRetryMs = 1000;        // a lost server is looked for at most this often
constexpr int kConnectWaitMs = 2000;     // the longest a new connection is waited for
constexpr qint64 kTimingEveryMs = 20;    // how often the server's clock is asked for

std::atomic<int> g_streamsHeld{0};

// The one connection to the sound server, on a thread of the client library's that runs
// for the whole program. Every call into the library is made with its lock held, and its
// callbacks run with the lock held, so the streams' state is guarded by that lock too.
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

    // With the lock held: the connection, made again when it was lost and a retry is due.
    // A new connection is waited for, up to kConnectWaitMs from when it was begun; null
    // while there is none.
    pa_context *context()
    {
        if (!m_loop)
            return nullptr;
        if (m_context) {
            const pa_context_state_t state = pa_context_get_state(m_context);
            if (state == PA_CONTEXT_READY)
                return m_context;
            if (PA_CONTEXT_IS_GOOD(state))
                return waitFor();
            // Lost: the next look comes when a retry is due.
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
            m_context = nullptr;
        }
        if (m_lastTry.isValid() && !m_lastTry.hasExpired(kRetryMs))
            return nullptr;
        m_lastTry.start();
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Quorbel");
        if (!m_context)
            return nullptr;
        pa_context_set_state_callback(m_context, &Server::onContextState, this);
        // No server is started for us: the desktop's own is used, or none.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_unref(m_context);
            m_context = nullptr;
            return nullptr;
        }
        m_tryUntil.setRemainingTime(kConnectWaitMs);
        return waitFor();
    }

private:
    Server()
    {
        m_loop = pa_threaded_mainloop_new();
        if (m_loop && pa_threaded_mainloop_start(m_loop) < 0) {
            pa_threaded_mainloop_free(m_loop);
            m_loop = nullptr;
        }
    }

    static void onContextState(pa_context *, void *self)
    {
        static_cast<Server *>(self)->signal();
    }

    static void onWaitOver(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *flag)
    {
        *static_cast<bool *>(flag) = true;
        Server::get().signal();
    }

    pa_context *waitFor()
    {
        const qint64 waitMs = m_tryUntil.remainingTime();
        if (waitMs <= 0)
            return pa_context_get_state(m_context) == PA_CONTEXT_READY ? m_context : nullptr;
        bool over = false;
        pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_loop);
        struct timeval when = {};
        pa_time_event *timer = api->time_new(
            api, pa_timeval_add(pa_gettimeofday(&when), pa_usec_t(waitMs) * PA_USEC_PER_MSEC),
            &Server::onWaitOver, &over);
        while (!over && pa_context_get_state(m_context) != PA_CONTEXT_READY &&
               PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))
            wait();
        api->time_free(timer);
        return pa_context_get_state(m_context) == PA_CONTEXT_READY ? m_context : nullptr;
    }

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    QElapsedTimer m_lastTry;
    QDeadlineTimer m_tryUntil;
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
    bool isOpen() const override { return m_stream != nullptr; }
    void append(const qint16 *samples, qsizetype count) override;
    void pump() override;
    double playedSeconds() const override;
    double appendedSeconds() const override;
    bool drained() const override;
    bool failed() const override;
    void stop() override;

private:
    static void onState(pa_stream *stream, void *self);
    static void onWrite(pa_stream *stream, size_t bytes, void *self);
    // With the lock held.
    void feed(size_t wanted);
    void applyVolume();
    double heardSecondsLocked() const;

    // All of these with the server's lock held.
    pa_stream *m_stream = nullptr;
    QByteArray m_bytes; // everything appended, as 16-bit samples
    qint64 m_written = 0;
    int m_rate = 16000;
    double m_volume = 1.0;
    bool m_failed = false;
    bool m_corked = true;
    mutable double m_heard = 0.0; // never goes back
    mutable QElapsedTimer m_lastTimingAsk;
};

void PulseSoundStream::onState(pa_stream *stream, void *self)
{
    auto *me = static_cast<PulseSoundStream *>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
        me->m_failed = true;
}

void PulseSoundStream::onWrite(pa_stream *, size_t bytes, void *self)
{
    static_cast<PulseSoundStream *>(self)->feed(bytes);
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
    if (pa_operation *o = pa_context_set_sink_input_volume(
            context, pa_stream_get_index(m_stream), &volume, nullptr, nullptr))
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
    m_heard = 0.0;
    m_lastTimingAsk.invalidate();
    m_rate = sampleRate > 0 ? sampleRate : 16000;
    m_volume = qBound(0.0, volume, 1.0);
    pa_context *context = Server::get().context();
    if (!context)
        return false;
    pa_sample_spec spec;
    spec.format = PA_SAMPLE_S16NE;
    spec.rate = uint32_t(m_rate);
    spec.channels = 1;
    if (!pa_sample_spec_valid(&spec))
        return false;
    // Named so the tests can tell it from the clip program's stream (tests/e2e/lib.sh).
    m_stream = pa_stream_new(context, "Speech and clicks", &spec, nullptr);
    if (!m_stream)
        return false;
    ++g_streamsHeld;
    pa_stream_set_state_callback(m_stream, &PulseSoundStream::onState, this);
    pa_stream_set_write_callback(m_stream, &PulseSoundStream::onWrite, this);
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
        pa_stream_unref(m_stream);
        m_stream = nullptr;
        --g_streamsHeld;
        return false;
    }
    return true;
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
    if (!m_stream)
        return;
    m_bytes.append(reinterpret_cast<const char *>(samples), count * qsizetype(sizeof(qint16)));
    if (pa_stream_get_state(m_stream) == PA_STREAM_READY)
        feed(pa_stream_writable_size(m_stream));
}

void PulseSoundStream::pump()
{
    // The library's thread feeds the stream; this only makes sure nothing waits for a
    // request the server already made.
    Locked locked;
    if (m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY &&
        m_written < m_bytes.size())
        feed(pa_stream_writable_size(m_stream));
}

double PulseSoundStream::heardSecondsLocked() const
{
    if (!m_stream || pa_stream_get_state(m_stream) != PA_STREAM_READY)
        return 0.0;
    // The server's account of the stream is asked for often, so the words keep close to the
    // sound: its own reports come further apart as a stream gets older.
    if (!m_lastTimingAsk.isValid() || m_lastTimingAsk.hasExpired(kTimingEveryMs)) {
        m_lastTimingAsk.start();
        if (pa_operation *o = pa_stream_update_timing_info(m_stream, nullptr, nullptr))
            pa_operation_unref(o);
    }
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

double PulseSoundStream::playedSeconds() const
{
    Locked locked;
    return heardSecondsLocked();
}

double PulseSoundStream::appendedSeconds() const
{
    Locked locked;
    return m_stream ? double(m_bytes.size()) / (2.0 * m_rate) : 0.0;
}

bool PulseSoundStream::drained() const
{
    Locked locked;
    if (!m_stream)
        return true;
    if (m_written < m_bytes.size())
        return false;
    const double total = double(m_bytes.size()) / (2.0 * m_rate);
    return heardSecondsLocked() >= total - 0.001;
}

bool PulseSoundStream::failed() const
{
    Locked locked;
    return m_failed;
}

void PulseSoundStream::stop()
{
    Locked locked;
    if (!m_stream)
        return;
    // No callback reaches this object after this: the library calls them on its thread
    // only with the lock held, and they are taken away first.
    pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    pa_stream_set_write_callback(m_stream, nullptr, nullptr);
    if (pa_stream_get_state(m_stream) != PA_STREAM_UNCONNECTED)
        pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
    m_stream = nullptr;
    m_bytes.clear();
    m_written = 0;
    --g_streamsHeld;
}

// The default output's name, or empty when there is no server or it has no output.
struct NameQuery
{
    QString defaultSink;
    QString description;
    bool done = false;
};

void onServerInfo(pa_context *, const pa_server_info *info, void *query)
{
    auto *q = static_cast<NameQuery *>(query);
    if (info && info->default_sink_name)
        q->defaultSink = QString::fromUtf8(info->default_sink_name);
    q->done = true;
    Server::get().signal();
}

void onSinkInfo(pa_context *, const pa_sink_info *info, int eol, void *query)
{
    auto *q = static_cast<NameQuery *>(query);
    if (info && q->description.isEmpty())
        q->description = QString::fromUtf8(info->description ? info->description : info->name);
    if (eol)
        q->done = true;
    Server::get().signal();
}

void waitFor(pa_operation *o, NameQuery &q)
{
    if (!o) {
        q.done = true;
        return;
    }
    while (!q.done && pa_operation_get_state(o) == PA_OPERATION_RUNNING)
        Server::get().wait();
    pa_operation_unref(o);
}

SoundStream *newStream()
{
    return new PulseSoundStream;
}

QString defaultOutputName()
{
    Locked locked;
    pa_context *context = Server::get().context();
    if (!context)
        return {};
    NameQuery q;
    waitFor(pa_context_get_server_info(context, &onServerInfo, &q), q);
    if (q.defaultSink.isEmpty())
        return {};
    q.done = false;
    waitFor(pa_context_get_sink_info_by_name(context, q.defaultSink.toUtf8().constData(),
                                             &onSinkInfo, &q),
            q);
    return q.description;
}

int streamsOpen()
{
    return g_streamsHeld.load();
}

} // namespace

extern "C" Q_DECL_EXPORT const SoundModule *quorbel_sound_module()
{
    static const SoundModule module{SoundModule::Version, newStream, defaultOutputName,
                                    streamsOpen};
    return &module;
}
