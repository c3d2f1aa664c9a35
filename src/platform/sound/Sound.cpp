#include "Sound.h"

#include "platform/files/PathResolver.h"
#include "platform/ui/EndProgram.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>

namespace {

// One effect at a time, made for each play and thrown away when it stops: an idle effect
// would keep an output stream of the audio device open for the whole run.
QPointer<QSoundEffect> g_effect;
bool g_soundShutdownRegistered = false;

void discard(QSoundEffect *effect)
{
    if (!effect)
        return;
    QObject::disconnect(effect, nullptr, nullptr, nullptr);
    effect->stop();
    effect->deleteLater();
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
    discard(g_effect.data());
    g_effect = nullptr;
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
    if (!QFileInfo(real).isFile() || !Sound::isPlayableWave(real))
        return false;

    auto *effect = new QSoundEffect;
    g_effect = effect;
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying() && effect->status() != QSoundEffect::Loading) {
            if (g_effect == effect)
                g_effect = nullptr;
            discard(effect);
        }
    });
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error) {
            if (g_effect == effect)
                g_effect = nullptr;
            discard(effect);
        }
    });
    effect->setSource(QUrl::fromLocalFile(real));
    effect->play();
    return true;
}
