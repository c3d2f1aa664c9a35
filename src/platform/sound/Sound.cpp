#include "Sound.h"

#include "platform/files/PathResolver.h"
#include "platform/ui/EndProgram.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>

namespace {

// One effect for each sound file, kept for the whole run and reused. A stopped effect holds no
// stream of the sound server, but the sink inside it must outlive any late answer of the
// server for its last stream (see platform/speech/AudioOut.h), so a sink that has played is
// never freed. The program plays one or two sounds, so the table stays small.
QHash<QString, QSoundEffect *> &effects()
{
    static auto *const table = new QHash<QString, QSoundEffect *>; // kept to the end
    return *table;
}
QPointer<QSoundEffect> g_playing;
bool g_soundShutdownRegistered = false;

QSoundEffect *effectFor(const QString &path)
{
    QSoundEffect *&effect = effects()[path];
    if (effect)
        return effect;
    effect = new QSoundEffect;
    // An effect that cannot play (no device, a file it cannot decode) never opened a stream,
    // so it may go; the next play of that file tries afresh.
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [path, effect] {
        if (effect->status() != QSoundEffect::Error)
            return;
        if (effects().value(path) == effect)
            effects().remove(path);
        effect->deleteLater();
    });
    effect->setSource(QUrl::fromLocalFile(path));
    return effect;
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
    if (g_playing)
        g_playing->stop();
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
    if (!QFileInfo(real).isFile() || !Sound::isPlayableWave(real))
        return false;

    QSoundEffect *effect = effectFor(QFileInfo(real).absoluteFilePath());
    g_playing = effect;
    effect->play();
    return true;
}
