#include "Sound.h"

#include "platform/files/PathResolver.h"
#include "platform/files/ProgramFile.h"
#include "platform/speech/AudioOut.h"
#include "platform/ui/EndProgram.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QtEndian>

namespace {

// A sound plays through the speech's way to the device (platform/speech/AudioOut.h): a
// stream fed on the sound module's own thread; the timer here only sees it to its end.
class PlayingSound : public QObject
{
public:
    AudioOut out;
    QTimer pump;
    QElapsedTimer since;
    qint64 lengthMs = 0;
};
QPointer<PlayingSound> g_playing;
bool g_soundShutdownRegistered = false;

// Where a PCM WAV file keeps its sound, found by walking its chunks once; valid only for
// plain PCM with the sample sizes the player converts: 8, 16 or 32 bits.
struct WaveLayout
{
    int channels = 0;
    int rate = 0;
    int bits = 0;
    qsizetype dataPos = -1;
    qsizetype dataBytes = 0;
    bool valid() const { return dataPos >= 0 && dataBytes > 0; }
};

WaveLayout layoutOf(const QByteArray &all)
{
    WaveLayout w;
    if (all.size() < 44 || !all.startsWith("RIFF") || all.mid(8, 4) != "WAVE")
        return w;
    bool haveFormat = false;
    qsizetype pos = 12;
    // A malformed size ends the walk, so this cannot loop.
    for (int chunks = 0; chunks < 64 && pos + 8 <= all.size(); ++chunks) {
        const QByteArray id = all.mid(pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(all.constData() + pos + 4);
        const qsizetype body = pos + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > all.size())
                return w;
            const char *fmt = all.constData() + body;
            const quint16 format = qFromLittleEndian<quint16>(fmt);
            w.channels = qFromLittleEndian<quint16>(fmt + 2);
            const quint32 rate = qFromLittleEndian<quint32>(fmt + 4);
            w.bits = qFromLittleEndian<quint16>(fmt + 14);
            if (format != 1 || (w.bits != 8 && w.bits != 16 && w.bits != 32) || w.channels == 0 ||
                w.channels > 8 || rate == 0 || rate > 384000)
                return w;
            w.rate = int(rate);
            haveFormat = true;
        } else if (id == "data") {
            if (haveFormat && size > 0) {
                w.dataPos = body;
                w.dataBytes = qMin<qsizetype>(size, all.size() - body);
            }
            return w;
        }
        pos = body + qsizetype(size) + (size & 1);
    }
    return w;
}

// The click is one of the program's own files: a FIFO or a device in its place is never
// waited on, and a link to it is followed.
QByteArray readSmallFile(const QString &path)
{
    QByteArray bytes;
    ProgramFile::read(path, &bytes, Sound::kMaxWaveBytes);
    return bytes;
}

// The sound's samples as one channel of 16-bit values, and its rate.
bool readWave(const QString &path, QVector<qint16> *samples, int *rate)
{
    const QByteArray all = readSmallFile(path);
    const WaveLayout w = layoutOf(all);
    if (!w.valid())
        return false;
    const int bytes = w.bits / 8;
    const qsizetype frames = w.dataBytes / (qsizetype(bytes) * w.channels);
    samples->resize(frames);
    const char *d = all.constData() + w.dataPos;
    for (qsizetype i = 0; i < frames; ++i) {
        double sum = 0;
        for (int c = 0; c < w.channels; ++c, d += bytes) {
            if (w.bits == 8)
                sum += (quint8(*d) - 128) * 256.0;
            else if (w.bits == 16)
                sum += qFromLittleEndian<qint16>(d);
            else
                sum += qFromLittleEndian<qint32>(d) / 65536.0;
        }
        (*samples)[i] = qint16(qBound(-32768.0, sum / w.channels, 32767.0));
    }
    *rate = w.rate;
    return frames > 0;
}

} // namespace

namespace Sound {

bool isPlayableWave(const QString &path)
{
    return layoutOf(readSmallFile(path)).valid();
}

} // namespace Sound

void StopSound()
{
    if (PlayingSound *p = g_playing.data()) {
        p->pump.stop();
        p->out.stop();
        p->deleteLater();
    }
    g_playing = nullptr;
}

bool sndPlaySound(const QString &path, bool async)
{
    Q_UNUSED(async);
    if (!g_soundShutdownRegistered) {
        g_soundShutdownRegistered = true;
        Program::addShutdownStep([] { StopSound(); });
    }
    StopSound();
    if (path.isEmpty())
        return true;
    if (Program::isEnding())
        return false;
    const QString real = PathResolver::resolve(path);
    QVector<qint16> samples;
    int rate = 0;
    if (!readWave(real, &samples, &rate))
        return false;

    auto *p = new PlayingSound;
    if (!p->out.open(rate, 1.0)) {
        delete p; // no device: nothing is heard and the program goes on
        return true;
    }
    p->out.append(samples);
    p->lengthMs = samples.size() * 1000 / rate;
    p->since.start();
    g_playing = p;
    p->pump.setInterval(10);
    QObject::connect(&p->pump, &QTimer::timeout, p, [p] {
        p->out.pump();
        // Done when it has been heard, or if the device never takes it all. The stream is
        // kept a moment past its length: the server's account of what was heard runs ahead of
        // the device by its buffer, and closing the stream then cut the end of a click off.
        const bool heard = p->out.drained() && p->since.hasExpired(p->lengthMs + 250);
        if (heard || p->out.failed() || p->since.hasExpired(p->lengthMs + 1500)) {
            if (g_playing == p)
                StopSound();
        }
    });
    p->pump.start();
    return true;
}
