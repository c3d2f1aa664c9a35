#include "Sound.h"

#include "platform/files/PathResolver.h"
#include "platform/speech/AudioOut.h"
#include "platform/ui/EndProgram.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QtEndian>

namespace {

// A sound plays through the speech's way to the device (platform/speech/AudioOut.h): a sink
// lent by its pool, written to as the device takes it, never freed while the sound server
// may still answer for it.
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

// The sound's samples as one channel of 16-bit values, and its rate.
bool readWave(const QString &path, QVector<qint16> *samples, int *rate)
{
    if (!Sound::isPlayableWave(path))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = f.readAll();
    int channels = 0, bits = 0;
    qsizetype pos = 12;
    while (pos + 8 <= all.size()) {
        const QByteArray id = all.mid(pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(all.constData() + pos + 4);
        const qsizetype body = pos + 8;
        if (id == "fmt " && body + 16 <= all.size()) {
            channels = qFromLittleEndian<quint16>(all.constData() + body + 2);
            *rate = int(qFromLittleEndian<quint32>(all.constData() + body + 4));
            bits = qFromLittleEndian<quint16>(all.constData() + body + 14);
        } else if (id == "data" && channels > 0) {
            const int bytes = bits / 8;
            const qsizetype frames =
                qMin<qsizetype>(size, all.size() - body) / (qsizetype(bytes) * channels);
            samples->resize(frames);
            const char *d = all.constData() + body;
            for (qsizetype i = 0; i < frames; ++i) {
                double sum = 0;
                for (int c = 0; c < channels; ++c, d += bytes) {
                    if (bits == 8)
                        sum += (quint8(*d) - 128) * 256.0;
                    else if (bits == 16)
                        sum += qFromLittleEndian<qint16>(d);
                    else
                        sum += qFromLittleEndian<qint32>(d) / 65536.0;
                }
                (*samples)[i] = qint16(qBound(-32768.0, sum / channels, 32767.0));
            }
            return frames > 0;
        }
        pos = body + qsizetype(size) + (size & 1);
    }
    return false;
}

} // namespace

namespace Sound {

bool isPlayableWave(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    if (size < 44 || size > kMaxWaveBytes)
        return false;
    const QByteArray head = f.read(12);
    if (head.size() != 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return false;
    bool haveFormat = false;
    qint64 pos = 12;
    // Walk the chunks; a malformed size ends the walk, so this cannot loop.
    for (int chunks = 0; chunks < 64 && pos + 8 <= size; ++chunks) {
        if (!f.seek(pos))
            return false;
        const QByteArray header = f.read(8);
        if (header.size() != 8)
            return false;
        const quint32 chunkSize = qFromLittleEndian<quint32>(header.constData() + 4);
        const QByteArray id = header.left(4);
        if (id == "fmt ") {
            if (chunkSize < 16)
                return false;
            const QByteArray fmt = f.read(16);
            if (fmt.size() != 16)
                return false;
            const quint16 format = qFromLittleEndian<quint16>(fmt.constData());
            const quint16 channels = qFromLittleEndian<quint16>(fmt.constData() + 2);
            const quint32 rate = qFromLittleEndian<quint32>(fmt.constData() + 4);
            const quint16 bits = qFromLittleEndian<quint16>(fmt.constData() + 14);
            // Plain PCM with the sample sizes the audio output takes: 8, 16 or 32 bits.
            if (format != 1 || (bits != 8 && bits != 16 && bits != 32) || channels == 0 ||
                channels > 8 || rate == 0 || rate > 384000)
                return false;
            haveFormat = true;
        } else if (id == "data") {
            return haveFormat && chunkSize > 0;
        }
        pos += 8 + qint64(chunkSize) + (chunkSize & 1);
    }
    return false;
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
    if (!QFileInfo(real).isFile() || !readWave(real, &samples, &rate))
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
        // Done when it has been heard, or if the device never takes it all.
        if (p->out.drained() || p->out.failed() || p->since.hasExpired(p->lengthMs + 1500)) {
            if (g_playing == p)
                StopSound();
        }
    });
    p->pump.start();
    return true;
}
