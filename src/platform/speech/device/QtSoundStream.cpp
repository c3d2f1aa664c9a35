// The sound module (libquorbel-sound.so): the speech's and the sounds' streams to the
// device through Qt Multimedia, which only this module links (see SoundModule.h).

#include "platform/speech/SoundModule.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QList>
#include <QMediaDevices>
#include <algorithm>

namespace {

// How long a returned sink rests before it is lent again: far longer than the sound server
// takes to answer for the stream that was closed, so that answer cannot reach the sink's
// next stream.
constexpr qint64 kRestMs = 2000;
constexpr qint64 kBufferUs = 250000;
constexpr qint64 kStallMs = 200;

class SinkPool
{
public:
    QAudioSink *take(const QAudioDevice &device, const QAudioFormat &format)
    {
        const qint64 now = QDeadlineTimer::current().deadline();
        for (Entry &e : m_entries) {
            if (!e.busy && e.restUntil <= now && e.device == device.id() && e.format == format) {
                e.busy = true;
                return e.sink;
            }
        }
        // Never freed: see the header. It has no parent, so nothing deletes it at the end
        // either, when the sound server's thread may still be running.
        auto *sink = new QAudioSink(device, format);
        m_entries.append({sink, device.id(), format, 0, true});
        return sink;
    }

    void give(QAudioSink *sink)
    {
        sink->stop();
        for (Entry &e : m_entries) {
            if (e.sink == sink) {
                e.busy = false;
                e.restUntil = QDeadlineTimer::current().deadline() + kRestMs;
                return;
            }
        }
    }

    int made() const { return int(m_entries.size()); }
    int inUse() const
    {
        return int(std::count_if(m_entries.begin(), m_entries.end(),
                                 [](const Entry &e) { return e.busy; }));
    }

private:
    struct Entry
    {
        QAudioSink *sink;
        QByteArray device;
        QAudioFormat format;
        qint64 restUntil;
        bool busy;
    };
    QList<Entry> m_entries;
};

SinkPool &pool()
{
    static SinkPool *const instance = new SinkPool; // kept to the end, as its sinks are
    return *instance;
}

class QtSoundStream : public SoundStream
{
public:
    ~QtSoundStream() override { stop(); }
    bool open(int sampleRate, double volume) override;
    void setVolume(double volume) override;
    bool isOpen() const override { return m_sink != nullptr; }
    void append(const qint16 *samples, qsizetype count) override;
    void pump() override;
    double playedSeconds() const override;
    double appendedSeconds() const override;
    bool drained() const override;
    bool failed() const override;
    void stop() override;

private:
    QAudioSink *m_sink = nullptr; // lent by the pool until stop()
    QIODevice *m_io = nullptr;
    QByteArray m_bytes; // everything appended, in the device's format
    qint64 m_written = 0;
    int m_inRate = 16000;
    int m_outRate = 16000;
    int m_channels = 1;
    int m_bytesPerFrame = 2;
    int m_sampleFormat = 0;
    double m_resamplePhase = 0.0;
    qint16 m_lastSample = 0;
    bool m_failed = false;
    qint64 m_lastFree = -1;     // the device's free space when it was last seen to move
    QElapsedTimer m_stillSince; // since then
};

// Qt's ffmpeg media backend crashes when there is no sound device: the game uses the
// GStreamer one, and so must the first look at the devices when it is made here.
QAudioDevice defaultOutput()
{
    static const bool configured = [] {
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "gstreamer");
        return true;
    }();
    Q_UNUSED(configured);
    return QMediaDevices::defaultAudioOutput();
}

} // namespace

bool QtSoundStream::open(int sampleRate, double volume)
{
    const QAudioDevice device = defaultOutput();
    if (device.isNull())
        return false;
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        format = device.preferredFormat();
    if (format.sampleRate() <= 0 || format.channelCount() <= 0 ||
        format.sampleFormat() == QAudioFormat::Unknown)
        return false;
    m_inRate = sampleRate;
    m_outRate = format.sampleRate();
    m_channels = format.channelCount();
    m_sampleFormat = format.sampleFormat();
    m_bytesPerFrame = format.bytesPerFrame();
    stop();
    m_bytes.clear();
    m_written = 0;
    m_resamplePhase = 0.0;
    m_failed = false;
    m_lastFree = -1;
    m_stillSince.invalidate();
    m_sink = pool().take(device, format);
    // A quarter of a second in hand: a busy moment of the program does not starve the
    // device, and a Stop still silences it at once (the stream is closed, not played out).
    m_sink->setBufferSize(format.bytesForDuration(kBufferUs));
    m_sink->setVolume(qBound(0.0, volume, 1.0));
    m_io = m_sink->start();
    if (!m_io || m_sink->error() != QAudio::NoError) {
        stop();
        return false;
    }
    return true;
}

void QtSoundStream::setVolume(double volume)
{
    if (m_sink)
        m_sink->setVolume(qBound(0.0, volume, 1.0));
}

void QtSoundStream::append(const qint16 *samples, qsizetype count)
{
    if (!m_sink)
        return;
    // Linear resampling to the device's rate, the same sample in every channel.
    const double step = double(m_inRate) / m_outRate;
    const qsizetype frames = qsizetype((count - m_resamplePhase) / step) + 1;
    QByteArray out;
    out.reserve(frames * m_bytesPerFrame);
    double pos = m_resamplePhase;
    while (pos < count) {
        const qsizetype i = qsizetype(pos);
        const double frac = pos - i;
        const double a = i == 0 && frac > 0 ? samples[0] : samples[i];
        const double b = i + 1 < count ? samples[i + 1] : a;
        const double v = (a + (b - a) * frac) / 32768.0;
        for (int c = 0; c < m_channels; ++c) {
            switch (m_sampleFormat) {
            case QAudioFormat::UInt8: {
                const quint8 s = quint8(qBound(0.0, v * 127.0 + 128.0, 255.0));
                out.append(char(s));
                break;
            }
            case QAudioFormat::Int16: {
                const qint16 s = qint16(qBound(-32768.0, v * 32767.0, 32767.0));
                out.append(reinterpret_cast<const char *>(&s), 2);
                break;
            }
            case QAudioFormat::Int32: {
                const qint32 s = qint32(qBound(-2147483648.0, v * 2147483647.0, 2147483647.0));
                out.append(reinterpret_cast<const char *>(&s), 4);
                break;
            }
            case QAudioFormat::Float: {
                const float s = float(v);
                out.append(reinterpret_cast<const char *>(&s), 4);
                break;
            }
            default:
                break;
            }
        }
        pos += step;
    }
    m_resamplePhase = pos - count;
    m_bytes.append(out);
    pump();
}

void QtSoundStream::pump()
{
    if (!m_sink || !m_io)
        return;
    if (m_sink->error() != QAudio::NoError && m_sink->error() != QAudio::UnderrunError) {
        m_failed = true;
        return;
    }
    qint64 free = m_sink->bytesFree();
    free -= free % m_bytesPerFrame;
    const qint64 left = m_bytes.size() - m_written;
    const qint64 n = qMin(free, left);
    if (n > 0) {
        const qint64 done = m_io->write(m_bytes.constData() + m_written, n);
        if (done < 0) {
            m_failed = true;
            return;
        }
        m_written += done;
        m_stillSince.start();
        return;
    }
    // When the device ran dry before the last of the sound was written (a busy computer),
    // the sound server waits for a full buffer before it plays again, and a last piece
    // smaller than that would stay unheard: once everything is written and nothing has
    // moved for a while, playing is started by hand.
    if (left > 0 || m_sink->state() != QAudio::ActiveState)
        return;
    if (free != m_lastFree || !m_stillSince.isValid()) {
        m_lastFree = free;
        m_stillSince.start();
    } else if (m_stillSince.hasExpired(kStallMs)) {
        m_sink->suspend();
        m_sink->resume();
        m_stillSince.start();
    }
}

double QtSoundStream::playedSeconds() const
{
    if (!m_sink)
        return 0.0;
    const qint64 held = qMax<qint64>(0, m_sink->bufferSize() - m_sink->bytesFree());
    const qint64 played = qMax<qint64>(0, m_written - held);
    return double(played) / (double(m_bytesPerFrame) * m_outRate);
}

double QtSoundStream::appendedSeconds() const
{
    return m_sink ? double(m_bytes.size()) / (double(m_bytesPerFrame) * m_outRate) : 0.0;
}

bool QtSoundStream::drained() const
{
    if (!m_sink)
        return true;
    return m_written >= m_bytes.size() &&
           (m_sink->state() == QAudio::IdleState || m_sink->bytesFree() >= m_sink->bufferSize());
}

bool QtSoundStream::failed() const
{
    return m_failed;
}

void QtSoundStream::stop()
{
    if (m_sink)
        pool().give(m_sink);
    m_sink = nullptr;
    m_io = nullptr;
}

namespace {

SoundStream *newStream()
{
    return new QtSoundStream;
}

QString defaultOutputName()
{
    const QAudioDevice device = defaultOutput();
    return device.isNull() ? QString() : device.description();
}

int sinksMade()
{
    return pool().made();
}

int sinksInUse()
{
    return pool().inUse();
}

} // namespace

extern "C" Q_DECL_EXPORT const SoundModule *quorbel_sound_module()
{
    static const SoundModule module{SoundModule::Version, newStream, defaultOutputName, sinksMade,
                                    sinksInUse};
    return &module;
}
