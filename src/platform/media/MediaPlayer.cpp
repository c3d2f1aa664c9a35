/*
 * The player behind each screen's clip. create() hands out a backend from the installed factory,
 * and setFileName(), Play(), Stop(), Pause() and setVolume() check the shared state here before
 * calling the backend. The backend reports back through setState() and reachedEnd(). A file-level
 * list of live players lets StopAll() stop them when the program ends.
 */
#include "MediaPlayer.h"

#include "RealMediaPlayer.h"
#include "platform/files/PathResolver.h"
#include "platform/files/RegularFile.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/RuntimeError.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace {
constexpr const char *kCannotPlayText = " cannot be played: ";
MediaPlayer::Factory g_mediaFactory;
QList<QPointer<MediaPlayer>> g_players;
bool g_mediaShutdownRegistered = false;
} // namespace

MediaPlayer *MediaPlayer::create(QWidget *parent)
{
    // Registered on the first player made, and only once, so the shutdown step exists whenever any
    // player could be running.
    if (!g_mediaShutdownRegistered) {
        g_mediaShutdownRegistered = true;
        Program::addShutdownStep([] { MediaPlayer::StopAll(); });
    }
    return g_mediaFactory ? g_mediaFactory(parent) : new RealMediaPlayer(parent);
}

void MediaPlayer::setFactory(Factory factory)
{
    g_mediaFactory = std::move(factory);
}

void MediaPlayer::StopAll()
{
    // The list is copied first, so a player made or destroyed while another stops does not change
    // the list being walked.
    const auto players = g_players;
    for (const QPointer<MediaPlayer> &player : players) {
        if (player && player->PlayState() != mpStopped)
            player->Stop();
    }
}

MediaPlayer::MediaPlayer(QWidget *parent)
    : QWidget(parent)
{
    // Hidden until the screen shows it (a child would otherwise appear with its parent).
    QWidget::setVisible(false);
    g_players.append(this);
}

MediaPlayer::~MediaPlayer()
{
    g_players.removeAll(this);
    g_players.removeAll(nullptr);
}

void MediaPlayer::setFileName(const QString &path)
{
    // Whatever was loaded is stopped and unloaded first, so a failed open leaves no clip loaded;
    // the name is stored before any check, so FileName() still gives it after an error.
    if (m_state != mpStopped)
        stopPlayback();
    if (m_loaded)
        unload();
    m_loaded = false;
    m_sourceSize = QSize(0, 0);
    setState(mpStopped);
    m_fileName = path;
    update();
    if (path.isEmpty())
        return;

    const QString real = PathResolver::resolve(path);
    const QFileInfo info(real);
    // Looked at without waiting: a FIFO or a device in the clip's place (the fireworks are the
    // program's own file, a link to them is followed) would hold whoever opens it for ever.
    const RegularFile::Opened probe = RegularFile::openFollowingLinks(QFile::encodeName(real));
    if (probe.fd >= 0)
        ::close(probe.fd);
    if (probe.outcome == RegularFile::Outcome::Missing)
        RuntimeError::raise(RuntimeError::FileNotFound);
    if (probe.outcome == RegularFile::Outcome::Folder)
        throw RuntimeError(kCannotPlay,
                           QStringLiteral("%1 is not a media file: it is a folder").arg(path));
    if (probe.outcome == RegularFile::Outcome::NotAFile)
        throw RuntimeError(kCannotPlay,
                           QStringLiteral("%1 is not a media file: it is not a file").arg(path));
    if (Program::isEnding())
        return;

    // The canonical path names the folders on the way by their text, another name for a
    // folder whose name is not valid text: the path the file was found by reaches it then.
    QString file = info.canonicalFilePath();
    if (!QFileInfo::exists(file))
        file = info.absoluteFilePath();
    const LoadResult result = load(file);
    if (!result.ok) {
        unload();
        // The description ends in "<path> cannot be played: <reason>", the form cannotPlayReason()
        // takes apart.
        throw RuntimeError(
            kCannotPlay,
            path + QLatin1String(kCannotPlayText) +
                (result.reason.isEmpty() ? QStringLiteral("unknown reason") : result.reason));
    }
    m_loaded = true;
    m_sourceSize = result.sourceSize.isValid() ? result.sourceSize : QSize(0, 0);
    // A volume set while nothing was loaded reaches the new clip here.
    applyGain(gainFor(m_volume));
    update();
}

QString MediaPlayer::cannotPlayReason(const QString &description)
{
    // The last occurrence is taken, so a path that itself holds the marker text still yields the
    // reason. Example: "a.mpg cannot be played: not a media file" gives "not a media file".
    const qsizetype at = description.lastIndexOf(QLatin1String(kCannotPlayText));
    return at < 0 ? QString() : description.mid(at + qsizetype(qstrlen(kCannotPlayText)));
}

void MediaPlayer::Play()
{
    if (!m_loaded || Program::isEnding())
        return;
    startPlayback();
}

void MediaPlayer::Stop()
{
    if (!m_loaded)
        return;
    stopPlayback();
    // Set here whatever the backend did, and only through setState(), so Stop emits no finished().
    setState(mpStopped);
}

void MediaPlayer::Pause()
{
    if (!m_loaded || m_state != mpPlaying)
        return;
    pausePlayback();
}

int MediaPlayer::PlayState() const
{
    return m_state;
}

void MediaPlayer::setVolume(int hundredthsOfDecibel)
{
    m_volume = std::clamp(hundredthsOfDecibel, kMinVolume, kMaxVolume);
    if (m_loaded)
        applyGain(gainFor(m_volume));
}

double MediaPlayer::gainFor(int hundredthsOfDecibel)
{
    const int v = std::clamp(hundredthsOfDecibel, kMinVolume, kMaxVolume);
    // The floor is exact silence: 10^(-10000/2000) would still be 0.00001. Example: -600 gives
    // 10^-0.3, about 0.50.
    if (v <= kMinVolume)
        return 0.0;
    return std::pow(10.0, v / 2000.0);
}

void MediaPlayer::setState(int state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT playStateChanged(state);
}

void MediaPlayer::reachedEnd()
{
    const bool wasRunning = m_state != mpStopped;
    setState(mpStopped);
    if (wasRunning)
        Q_EMIT finished();
}
