#include "MediaPipeline.h"

#include "PlayToEnd.h"
#include "RawPictures.h"
#include "ServerWatch.h"
#include "SoundOutput.h"
#include "SoundServer.h"
#include "VideoFormats.h"
#include "platform/media/AdpcmWave.h"
#include "platform/media/AiffToWave.h"
#include "platform/media/AsfTimes.h"
#include "platform/media/AviRawVideo.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <atomic>
#include <chrono>
#include <cstdio>

namespace {

// The decoder's own words say little to a teacher; these say what is wrong with the file. What
// the decoders say is kept for the developer on standard error.
QString inWords(const QString &decoderText)
{
    static const struct
    {
        const char *said;
        const char *meant;
    } known[] = {
        {"missing a plug-in",
         "this kind of clip or sound cannot be played here: the computer has no decoder for it"},
        {"Could not determine type of stream", "it is not a clip or sound this program can read"},
        {"Internal data stream error", "the file is damaged, or is not what its name says"},
        {"Could not demultiplex stream", "the file is damaged, or is not what its name says"},
        {"appears to be a text file", "it holds text, not a clip or sound"},
        {"Stream contains no data", "the file is empty"},
    };
    for (const auto &k : known)
        if (decoderText.contains(QLatin1String(k.said), Qt::CaseInsensitive))
            return QString::fromLatin1(k.meant);
    return QStringLiteral("the file is damaged, or is not a clip or sound this computer can play");
}

// Whether a pipeline's failure is its sound output's with the sound server (it went, restarted
// or refused the connection), in the words GStreamer's output to the server uses. Such a
// failure says nothing of the file.
bool serverFailure(const QString &decoderText)
{
    static const char *const said[] = {
        "Failed to connect",
        "Disconnected",
        "Failed to create stream",
        "Failed to create context",
        "pa_stream",
        "pa_context",
        "ringbuffer",
        "uncork failed",
        "Flush failed",
    };
    for (const char *s : said)
        if (decoderText.contains(QLatin1String(s), Qt::CaseInsensitive))
            return true;
    return false;
}

// Why an AIFF sound that the decoders could not open fails, from what its header says.
QString aiffInWords(const QByteArray &head, const QString &decoderWords)
{
    const QByteArray kind = AiffToWave::compression(head);
    if (kind.isEmpty() || AiffToWave::converts(kind))
        return decoderWords;
    // Printable as it stands: four letters or blanks.
    QString name = QString::fromLatin1(kind);
    for (QChar &c : name)
        if (!c.isPrint())
            c = QLatin1Char('?');
    return QStringLiteral("the sound is compressed in a way this program cannot play (\"%1\")")
        .arg(name.trimmed());
}

// An AIFF sound is played from a WAV copy of it (see AiffToWave.h), an ADPCM WAV sound from a
// PCM copy (AdpcmWave.h), and an ASF clip whose streams do not start together from a copy in
// which they do (AsfTimes.h), made once in a folder of the program's own that goes at its end.
// A sound is converted a piece at a time, whatever its length. Anything that cannot be copied
// so (a compressed AIFF sound, a damaged file, a disk without room for the copy) is played
// from the file itself.
QString playableCopy(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return path;
    const QByteArray head = file.peek(4096);
    const bool aiff = AiffToWave::isAiff(head);
    const bool adpcm = !aiff && AdpcmWave::converts(AdpcmWave::formatTag(head));
    QHash<int, quint32> moves;
    if (!aiff && !adpcm) {
        if (!AsfTimes::isAsf(head))
            return path;
        moves = AsfTimes::lateStreams(file);
        if (moves.isEmpty())
            return path;
    }
    const QFileInfo info(path);
    const QString key = path + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|') +
                        QString::number(info.lastModified().toMSecsSinceEpoch());
    static auto *const copies = new QHash<QString, QString>;
    if (const auto found = copies->constFind(key);
        found != copies->constEnd() && QFileInfo::exists(*found))
        return *found;
    static QTemporaryDir *const folder = [] {
        auto *dir = new QTemporaryDir;
        qAddPostRoutine([] { delete folder; });
        return dir;
    }();
    if (!folder->isValid())
        return path;
    // A decoded sound takes at most four times its file (four bits a sample become sixteen);
    // the copy leaves room on the disk for everything else.
    constexpr qint64 kSpareBytes = 256ll * 1024 * 1024;
    const qint64 room = QStorageInfo(folder->path()).bytesAvailable(); // -1: not known
    if ((aiff || adpcm) && room >= 0 && room < 4 * file.size() + kSpareBytes)
        return path;
    const QString copy = folder->filePath(
        (aiff || adpcm ? QStringLiteral("sound-%1.wav") : QStringLiteral("clip-%1.asf"))
            .arg(copies->size()));
    QSaveFile out(copy);
    if (!out.open(QIODevice::WriteOnly))
        return path;
    if (aiff || adpcm) {
        if (!(aiff ? AiffToWave::convert(file, out) : AdpcmWave::convert(file, out)))
            return path;
    } else if (!AsfTimes::copyMoved(file, out, moves)) {
        return path;
    }
    if (!out.commit())
        return path;
    copies->insert(key, copy);
    return copy;
}

// Runs events until `done` or `timeoutMs` has passed; false on the time-out.
template <typename Done> bool waitUntil(Done done, int timeoutMs)
{
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&timedOut] { timedOut = true; });
    timer.start(timeoutMs);
    while (!done() && !timedOut)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

// The largest picture sent to the game: the size it shows them at, and never more than the
// game takes (MediaProtocol::kMaxFrameBytes). With no box said, the clip's own size. A box of
// a pixel (a player not shown yet) still gets pictures of two: a size of one pixel leaves the
// scaler no room to keep the picture's proportions, and the clip failed.
QSize pictureLimit(QSize box)
{
    return box.isEmpty() ? QSize() : box.boundedTo(QSize(4096, 4096)).expandedTo(QSize(2, 2));
}

// The playing clip's pictures are stored bottom row first (a raw RGB AVI, AviRawVideo.h): the
// writer's thread turns them upright.
std::atomic<bool> g_upsideDown = false;

constexpr int kLoadTimeoutMs = 10000;
constexpr int kWatchMs = 1000;
constexpr int kStuckMs = 5000;
// How long a clip's sound clock may stand still while it plays before the server is asked.
constexpr int kClockStillMs = 500;
// A clip whose pipeline fails while it plays goes on from where it stood on a new one, this
// many times at most with no progress in between.
constexpr int kMaxGoOns = 3;

} // namespace

struct MediaPipeline::FrameHolder
{
    QVideoFrame frame;
};

void MediaPipeline::configureBackend()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    // Just above the primary rank GStreamer gives its ffmpeg video decoders; MPEG audio
    // (the clips' sound, MP2 and MP3 files) by mpg123, which otherwise ties with ffmpeg.
    QByteArray ranks = "mpeg2dec:257,mpg123audiodec:257";
    const QByteArray own = qgetenv("GST_PLUGIN_FEATURE_RANK");
    if (!own.isEmpty())
        ranks += ',' + own;
    qputenv("GST_PLUGIN_FEATURE_RANK", ranks);
}

MediaPipeline::MediaPipeline()
    : m_frame(new FrameHolder)
    , m_serverWatch(new ServerWatch(this))
{
}

MediaPipeline::~MediaPipeline()
{
    teardown();
    delete m_frame;
}

void MediaPipeline::teardown()
{
    if (!m_player)
        return;
    m_player->disconnect(this);
    m_sink->disconnect(this);
    m_player->stop();
    m_player->setSource(QUrl());
    delete m_player;
    delete m_audio;
    delete m_sink;
    m_player = nullptr;
    m_audio = nullptr;
    m_sink = nullptr;
}

void MediaPipeline::ensureBackend(bool withSound)
{
    if (m_player)
        return;
    m_player = new QMediaPlayer(this);
    m_sink = new QVideoSink(this);
    // A sound output plays to the sound server only while it answers. Otherwise it plays to
    // no device, by the system clock, so that a sound plays on as a clip's pictures do; the
    // clip gets a sound output that plays to the server again when the server answers
    // (watchProgress()).
    SoundOutput::setServerAway(!withSound);
    m_serverWatch->setSilent(!withSound);
    m_toServer = withSound;
    // Without a device named, the backend's output finds one itself among those it may use
    // (SoundOutput::setServerAway()); the default device would be the server's, and asking
    // for it connects to the server on this thread.
    m_audio = withSound ? new QAudioOutput(this) : new QAudioOutput(QAudioDevice(), this);
    m_audio->setVolume(static_cast<float>(m_gain));
    m_player->setAudioOutput(m_audio);
    m_player->setVideoSink(m_sink);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &MediaPipeline::onFrame);
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString &text) {
                if (error == QMediaPlayer::NoError)
                    return;
                std::fprintf(stderr, "quorbel-media: %s: %s\n",
                             qPrintable(m_player->source().toLocalFile()), qPrintable(text));
                // The sound server hung and its connections were cut (ServerWatch), or it went
                // or restarted under the sound output: the failure is the server's, and the
                // clip goes on (or is opened again) without sound. A file that is at fault
                // fails again without a sound output, in its own words.
                if (m_serverWatch->takeCut() ||
                    (m_toServer &&
                     (serverFailure(text) || SoundServer::state() == SoundServer::State::Away))) {
                    soundGoes();
                    m_serverCut = true;
                } else {
                    m_lastError = inWords(text);
                }
                // A failure while playing (the sound server went, or restarted) goes on from
                // where the clip stood; one that keeps coming ends the clip, so that nobody
                // waits on it for ever.
                if (!goOn())
                    endedByItself();
            });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (m_goingOn)
                    return;
                if (status == QMediaPlayer::EndOfMedia) {
                    m_atEnd = true;
                    endedByItself();
                } else if (m_starting && readyToPlay()) {
                    startClock();
                }
            });
    connect(m_player, &QMediaPlayer::seekableChanged, this, [this] {
        if (m_starting && readyToPlay())
            startClock();
    });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) {
                // Stopped while playing, not asked for: the clip ended (the backend may say
                // so before or after its end-of-media status), unless it failed and goes on
                // (the backend says so before or after the failure).
                if (m_prerolling || m_goingOn || state != QMediaPlayer::StoppedState)
                    return;
                QMetaObject::invokeMethod(
                    this,
                    [this, serial = m_playSerial] {
                        if (serial == m_playSerial && !m_goingOn)
                            endedByItself();
                    },
                    Qt::QueuedConnection);
            });
}

// Opens a pipeline on the file and waits until it has said what the file is (or failed).
// False when it said nothing within the time.
bool MediaPipeline::openForLoad(const QString &path, int timeoutMs, bool withSound)
{
    teardown();
    ensureBackend(withSound);
    m_lastError.clear();
    m_atEnd = false;
    m_frame->frame = QVideoFrame();
    // The first picture tells the clip's own size.
    VideoFormats::limitSize({});
    nameRawPictures(path);
    m_player->setSource(QUrl::fromLocalFile(path));
    QElapsedTimer waited;
    waited.start();
    auto settled = [&] {
        if (m_abandoned)
            return true;
        const auto status = m_player->mediaStatus();
        return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia ||
               status == QMediaPlayer::InvalidMedia || status == QMediaPlayer::EndOfMedia ||
               !m_lastError.isEmpty() || (withSound && cutIfServerSilent(waited));
    };
    return waitUntil(settled, timeoutMs) && !m_serverCut;
}

MediaPipeline::Opened MediaPipeline::open(const QString &path)
{
    stop();
    // A sound's length is known only once its sound output has its first sound: the file is
    // looked at with a sound output that plays to the server when it answers, else to no
    // device. A server that stops answering meanwhile has its connections cut (ServerWatch),
    // and the file is looked at once more, without it: the server's silence is not the
    // file's fault.
    const QString playable = playableCopy(path);
    m_serverCut = false;
    const bool withSound = SoundServer::answers().get();
    Opened opened = look(path, playable, withSound);
    if (withSound && !m_abandoned && (m_serverCut || m_serverWatch->takeCut())) {
        std::fprintf(stderr, "quorbel-media: the sound server stopped answering: the file is "
                             "opened again without sound\n");
        // The cut said so; the look without sound has nothing to do with the server.
        m_serverCut = false;
        opened = look(path, playable, false);
    }
    m_serverCut = false;
    return opened;
}

MediaPipeline::Opened MediaPipeline::look(const QString &path, const QString &playable,
                                          bool withSound)
{
    auto closed = [this](Opened result) {
        teardown();
        m_frame->frame = QVideoFrame();
        return result;
    };
    // A file that gets no answer at all is tried once more on a fresh pipeline: a busy
    // computer now and then leaves a decoder's output unconnected, and the pipeline waits
    // for ever. A file the decoders cannot read fails at once, either way.
    bool settled = openForLoad(playable, kLoadTimeoutMs / 2, withSound);
    if (!settled && !m_abandoned && !m_serverCut)
        settled = openForLoad(playable, kLoadTimeoutMs, withSound);
    if (m_abandoned)
        return closed({false, {}, QStringLiteral("the clip player is ending")});
    if (!settled)
        return closed({false, {}, QStringLiteral("the file did not open in time")});
    if (m_player->mediaStatus() == QMediaPlayer::InvalidMedia || !m_lastError.isEmpty()) {
        QString why = m_lastError.isEmpty() ? inWords(m_player->errorString()) : m_lastError;
        if (playable == path) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly) && AiffToWave::isAiff(file.peek(12)))
                why = aiffInWords(file.read(64 * 1024), why);
        }
        return closed({false, {}, why});
    }
    if (!m_player->hasVideo() && !m_player->hasAudio())
        return closed({false, {}, QStringLiteral("it holds neither pictures nor sound")});
    // Pictures nobody can show would leave the clip silently as sound alone: said instead, as
    // for any file that cannot be played.
    QByteArray unread;
    if (m_rawUnreadable || RawPictures::unreadable(&unread)) {
        std::fprintf(stderr, "quorbel-media: %s: no decoder for its pictures (%s)\n",
                     qPrintable(path), unread.isEmpty() ? "raw rows" : unread.constData());
        return closed({false,
                       {},
                       QStringLiteral("its pictures are stored in a way this computer cannot "
                                      "show")});
    }

    QSize size;
    if (m_player->hasVideo()) {
        const auto tracks = m_player->videoTracks();
        if (!tracks.isEmpty())
            size = tracks.first().value(QMediaMetaData::Resolution).toSize();
        if (size.isEmpty()) {
            // The backend tells the picture size only with a frame: pausing decodes the
            // first one.
            m_prerolling = true;
            m_player->pause();
            QElapsedTimer waited;
            waited.start();
            waitUntil(
                [&] {
                    return m_abandoned || m_frame->frame.isValid() || !m_lastError.isEmpty() ||
                           m_player->mediaStatus() == QMediaPlayer::InvalidMedia ||
                           (withSound && cutIfServerSilent(waited));
                },
                kLoadTimeoutMs);
            if (m_abandoned)
                return closed({false, {}, QStringLiteral("the clip player is ending")});
            if (m_serverCut)
                return closed({false, {}, QStringLiteral("the sound server does not answer")});
            m_player->stop();
            m_prerolling = false;
            if (!m_lastError.isEmpty())
                return closed({false, {}, m_lastError});
            size = m_frame->frame.size();
        }
    }
    m_path = playable;
    return closed(
        {true, size.isEmpty() ? QSize(0, 0) : size, {}, qMax<qint64>(0, m_player->duration())});
}

// Pictures stored raw in a layout the AVI reader leaves unnamed are named for it (RawPictures.h).
void MediaPipeline::nameRawPictures(const QString &path)
{
    QFile file(path);
    const AviRawVideo::Layout layout = file.open(QIODevice::ReadOnly)
                                           ? AviRawVideo::read(file.read(64 * 1024))
                                           : AviRawVideo::Layout();
    RawPictures::expect(layout.caps);
    g_upsideDown = layout.bottomUp;
    m_rawUnreadable = layout.unreadable;
}

void MediaPipeline::endedByItself()
{
    if (!m_running)
        return;
    m_running = false;
    if (m_watch)
        m_watch->stop();
    if (m_backWatch)
        m_backWatch->stop();
    // Queued: the objects whose signal is being handled here go with the pipeline.
    const int serial = ++m_playSerial;
    QMetaObject::invokeMethod(
        this,
        [this, serial] {
            if (serial != m_playSerial)
                return;
            const QString reason = m_atEnd ? QString() : m_lastError;
            teardown();
            PlayToEnd::decodeAsUsual();
            Q_EMIT ended(reason);
        },
        Qt::QueuedConnection);
}

// The pipeline failed while the clip played: a new one takes the clip on from where it stood
// (queued: the objects whose signal is being handled go with the old pipeline). The sound
// output is the first to fail when the sound server goes or restarts; the clip then goes on
// without it while the server is away. False when failures keep coming with no progress.
bool MediaPipeline::goOn()
{
    if (m_goingOn)
        return true;
    if (!m_running || !m_player)
        return false;
    const bool serverCut = m_serverCut;
    m_serverCut = false;
    // A pipeline with a sound output may have failed for the server (gone, or hanging and
    // cut off): it goes on without one.
    const bool hadSound = !m_soundAway || serverCut;
    if (m_resumed && !hadSound && m_player->position() <= m_furthest) {
        // The pipeline that was to go on from a position failed before it moved, without a
        // sound output: this file cannot be taken on from there. The clip ends as if it had
        // reached its end, since the fault is not the file's.
        std::fprintf(stderr, "quorbel-media: the clip cannot go on from %lld ms\n",
                     static_cast<long long>(m_furthest));
        m_atEnd = true;
        return false;
    }
    if (m_goOns >= kMaxGoOns)
        return false;
    ++m_goOns;
    m_goingOn = true;
    const qint64 at = qMax(m_furthest, m_player->position());
    if (!m_soundAway && SoundServer::state() == SoundServer::State::Away)
        soundGoes();
    std::fprintf(stderr, "quorbel-media: the clip goes on from %lld ms%s\n",
                 static_cast<long long>(at), m_soundAway ? " without sound" : "");
    QMetaObject::invokeMethod(
        this,
        [this, at, serial = m_playSerial] {
            if (serial != m_playSerial || !m_running)
                return;
            m_goingOn = false;
            reopenAt(at);
        },
        Qt::QueuedConnection);
    return true;
}

void MediaPipeline::reopenAt(qint64 positionMs)
{
    m_byTheClock.invalidate();
    m_clockStill.invalidate();
    if (positionMs > 0)
        PlayToEnd::decodeFromAnyPicture();
    m_resumeAt = positionMs;
    m_resumed = positionMs > 0;
    openForPlay();
    m_watchPosition = -1;
    m_stillTicks = 0;
    m_framesSince = false;
    startWhenReady();
}

void MediaPipeline::openForPlay()
{
    teardown();
    ensureBackend(!m_soundAway);
    m_atEnd = false;
    m_lastError.clear();
    VideoFormats::limitSize(pictureLimit(m_box));
    nameRawPictures(m_path);
    m_player->setSource(QUrl::fromLocalFile(m_path));
}

void MediaPipeline::play(const QString &path, double gain)
{
    stop();
    m_path = playableCopy(path);
    m_gain = gain;
    // Nothing is playing yet: the answer is waited for here, a second at most. A server that
    // does not answer in that time is silent: the clip plays by the clock without sound, and
    // the server is asked again while it plays.
    m_soundAway = false;
    if (!SoundServer::answers().get())
        soundGoes();
    if (m_soundAway)
        std::fprintf(stderr, "quorbel-media: the sound server does not answer: the clip plays "
                             "without sound\n");
    m_goingOn = false;
    m_goOns = 0;
    m_furthest = 0;
    m_resumeAt = 0;
    m_resumed = false;
    openForPlay();
    ++m_playSerial;
    m_running = true;
    m_heldBeforeStart = false;
    m_reopened = false;
    m_watchPosition = -1;
    m_stillTicks = 0;
    m_framesSince = false;
    if (!m_watch) {
        m_watch = new QTimer(this);
        m_watch->setInterval(kWatchMs);
        connect(m_watch, &QTimer::timeout, this, &MediaPipeline::watchProgress);
    }
    m_watch->start();
    if (!m_backWatch) {
        m_backWatch = new QTimer(this);
        m_backWatch->setInterval(kWatchMs / 4);
        connect(m_backWatch, &QTimer::timeout, this, [this] {
            if (!m_running)
                m_backWatch->stop();
            else if (!soundBack())
                watchSoundClock();
        });
    }
    m_backWatch->start();
    startWhenReady();
}

// The clip is opened paused and played only once it is ready: its decoders have filled their
// queues and its outputs hold their first sound and picture. Its clock is then the sound
// output's (SoundClock.h), which runs from the first sound heard, however late the sound
// server starts it; the pictures follow that clock.
void MediaPipeline::startWhenReady()
{
    m_starting = true;
    m_prerolling = true;
    m_player->pause();
    if (readyToPlay())
        startClock();
}

bool MediaPipeline::readyToPlay() const
{
    const auto status = m_player->mediaStatus();
    // One that goes on from a position waits until the backend has found it can seek.
    return (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia) &&
           (m_resumeAt <= 0 || m_player->isSeekable());
}

void MediaPipeline::startClock()
{
    if (!m_starting || !m_running || !m_player)
        return;
    m_starting = false;
    m_prerolling = false;
    // Its decoders are chosen: the next pipeline chooses its own.
    PlayToEnd::decodeAsUsual();
    if (m_resumeAt > 0) {
        // A clip that goes on by the clock counts the time its new pipeline took to start.
        qint64 at = m_resumeAt;
        if (m_byTheClock.isValid()) {
            at += m_byTheClock.elapsed();
            if (m_player->duration() > 0)
                at = qMin(at, m_player->duration());
        }
        m_player->setPosition(at);
        m_resumeAt = 0;
    }
    m_byTheClock.invalidate();
    if (!m_heldBeforeStart)
        m_player->play();
}

// The sound server answers again while the clip plays without sound: the clip goes on with its
// sound from where it stands, on a new pipeline, unless it is about to end. Looked at four
// times a second while the server is away, so that the sound is back soon after the server.
bool MediaPipeline::soundBack()
{
    if (!m_running || !m_player || m_starting || !m_soundAway)
        return false;
    const qint64 position = m_player->position();
    const qint64 length = m_player->duration();
    bool answers = false;
    if ((length > 0 && position + 2000 >= length) || !serverAnswered(&answers) || !answers)
        return false;
    m_soundAway = false;
    std::fprintf(stderr, "quorbel-media: the sound server is back at %lld ms\n",
                 static_cast<long long>(position));
    reopenAt(qMax(m_furthest, position));
    return true;
}

// While a clip plays, its position or its pictures move on. One that shows neither for a
// few seconds is stuck: it is opened again from its start, once; then it ends with an error,
// so that nobody waits on it for ever.
void MediaPipeline::watchProgress()
{
    if (!m_running || !m_player) {
        m_watch->stop();
        return;
    }
    // A clip still getting ready counts as playing: one that never gets ready is stuck.
    if (m_player->playbackState() != QMediaPlayer::PlayingState && !m_starting) {
        m_stillTicks = 0;
        return;
    }
    const qint64 position = m_player->position();
    if (!m_starting) {
        Q_EMIT progress(position);
        if (position > m_furthest) {
            m_furthest = position;
            m_goOns = 0;
            m_resumed = false;
        }
        if (soundBack())
            return;
    }
    // With a sound output, the clip's clock runs on what the server has played, or on a guess
    // of it while the server is silent (which the clip would then have to wait for once the
    // server answers), or stands still. So the server is asked each second while the clip
    // plays with sound: one that has stopped answering has the program's connections to it
    // cut (the pipeline that goes would wait on it as it closes), and the clip goes on
    // without sound from where it stands; it gets its sound back once the server answers.
    bool answers = true;
    if (m_audio && !m_soundAway && serverAnswered(&answers) && !answers) {
        goOnWithoutServer(position);
        return;
    }
    if (position != m_watchPosition || m_framesSince) {
        m_watchPosition = position;
        m_framesSince = false;
        m_stillTicks = 0;
        return;
    }
    if (++m_stillTicks * kWatchMs < kStuckMs)
        return;
    m_stillTicks = 0;
    m_watchPosition = -1;
    if (!m_reopened) {
        m_reopened = true;
        m_resumeAt = 0;
        openForPlay();
        startWhenReady();
        return;
    }
    m_lastError = QStringLiteral("the clip stopped and did not go on");
    endedByItself();
}

// The sound server does not answer while the clip plays with sound: the program's connections
// to it are cut (the pipeline that goes would wait on it as it closes), and the clip goes on
// without sound on a new pipeline. It goes on by the clock: from where the clip would stand had
// its sound clock not stood still with the server, and the new pipeline's own start counted
// too (startClock()), so the clip ends when it would have, however long a loaded computer
// takes over it.
void MediaPipeline::goOnWithoutServer(qint64 positionMs)
{
    const qint64 still = m_clockStill.isValid() ? m_clockStill.elapsed() : 0;
    soundGoes();
    SoundServer::cutConnections();
    m_serverWatch->takeCut();
    m_stillTicks = 0;
    m_watchPosition = -1;
    const qint64 at = qMax(m_furthest, positionMs) + still;
    std::fprintf(stderr,
                 "quorbel-media: the sound server does not answer: the clip goes on from %lld ms "
                 "without sound\n",
                 static_cast<long long>(at));
    reopenAt(at);
    m_byTheClock.start();
}

// While the clip plays with sound its clock is the sound output's, which stands still while
// the server does not answer. A position that has not moved for half a second has the server
// asked at once (looked at four times a second), rather than at the next second's look, so
// that the pictures wait for it as little as the answer's own bound allows.
void MediaPipeline::watchSoundClock()
{
    if (!m_running || !m_player || m_starting || m_soundAway || !m_audio ||
        m_player->playbackState() != QMediaPlayer::PlayingState) {
        m_clockStill.invalidate();
        return;
    }
    const qint64 position = m_player->position();
    if (position != m_clockPosition || !m_clockStill.isValid()) {
        m_clockPosition = position;
        m_clockStill.start();
        return;
    }
    bool answers = true;
    if (m_clockStill.elapsed() < kClockStillMs || !serverAnswered(&answers))
        return;
    if (!answers)
        goOnWithoutServer(position);
    else
        m_clockStill.start(); // not the server's doing: asked again only after a while
}

// A wait on a pipeline with a sound output that has lasted a second or more: the sound server
// is asked whether it answers (without waiting), and when it does not, the program's
// connections to it are cut, so that nothing waits on it any longer. True once cut.
bool MediaPipeline::cutIfServerSilent(const QElapsedTimer &waited)
{
    if (m_serverCut)
        return true;
    bool answers = true;
    if (waited.elapsed() < SoundServer::kAnswerMs || !serverAnswered(&answers) || answers)
        return false;
    std::fprintf(stderr, "quorbel-media: the sound server does not answer: its connections "
                         "are cut\n");
    SoundServer::cutConnections();
    m_serverWatch->takeCut();
    m_serverCut = true;
    return true;
}

// The clip plays without sound from now on: the server is away or does not answer.
void MediaPipeline::soundGoes()
{
    m_soundAway = true;
    ++m_soundGone;
}

// Whether the sound server has answered the question last asked of it, without waiting; a
// new one is asked when none is out. The answer goes to `answers`.
bool MediaPipeline::serverAnswered(bool *answers)
{
    // An answer to a question asked before the sound last went away says nothing of now.
    if (m_asking.valid() && m_askedFor != m_soundGone &&
        m_asking.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        m_asking.get();
    if (!m_asking.valid()) {
        m_asking = SoundServer::answers();
        m_askedFor = m_soundGone;
    }
    if (m_asking.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
        return false;
    *answers = m_asking.get();
    return true;
}

void MediaPipeline::pause()
{
    if (!m_player || !m_running)
        return;
    if (m_starting) {
        m_heldBeforeStart = true; // it stays paused once it is ready
        return;
    }
    m_player->pause();
}

void MediaPipeline::resume()
{
    if (!m_player || !m_running)
        return;
    m_heldBeforeStart = false;
    if (!m_starting)
        m_player->play();
}

void MediaPipeline::stop()
{
    ++m_playSerial;
    m_running = false;
    m_starting = false;
    m_prerolling = false;
    m_goingOn = false;
    m_atEnd = false;
    if (m_watch)
        m_watch->stop();
    if (m_backWatch)
        m_backWatch->stop();
    teardown();
    PlayToEnd::decodeAsUsual();
}

void MediaPipeline::setGain(double gain)
{
    m_gain = gain;
    if (m_audio)
        m_audio->setVolume(static_cast<float>(gain));
}

void MediaPipeline::setBox(QSize box)
{
    m_box = box;
}

void MediaPipeline::onFrame(const QVideoFrame &frame)
{
    m_frame->frame = frame;
    m_framesSince = true;
    if (m_running && frame.isValid())
        Q_EMIT newFrame();
}

QVideoFrame MediaPipeline::frame() const
{
    return m_frame->frame;
}

QImage MediaPipeline::toPicture(const QVideoFrame &frame)
{
    // A layout Qt may read wrongly is never handed to it: such a picture is passed over.
    if (!frame.isValid() || !VideoFormats::readable(frame.pixelFormat()))
        return {};
    QImage image = frame.toImage();
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    if (g_upsideDown)
        image.mirror(false, true);
    return image;
}
