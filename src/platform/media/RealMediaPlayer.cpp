#include "RealMediaPlayer.h"

#include "AiffToWave.h"

#include "platform/ui/Waits.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The decoder's own words for the common failures say little to a teacher; these say what is
// wrong with the file.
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
        {"appears to be a text file", "it holds text, not a clip or sound"},
        {"Stream contains no data", "the file is empty"},
    };
    for (const auto &k : known)
        if (decoderText.contains(QLatin1String(k.said), Qt::CaseInsensitive))
            return QString::fromLatin1(k.meant);
    return decoderText.isEmpty() ? QStringLiteral("not a media file this computer can play")
                                 : decoderText;
}

// The C library keeps the heap a pipeline freed for the next allocation; the decoders'
// buffers run to tens of megabytes that the rest of the program never asks for again.
// Once the pipeline's threads have ended, the free pages go back to the system.
void giveMemoryBack()
{
#ifdef __GLIBC__
    QTimer::singleShot(500, [] { malloc_trim(0); });
#endif
}

// An AIFF sound is played from a WAV copy of it (see AiffToWave.h), made once a run in a
// folder of the program's own that goes at the end. Anything that cannot be copied so (a
// compressed sound, a damaged file, a full disk) is played from the file itself.
QString playableCopy(const QString &path)
{
    constexpr qint64 kMaxAiffBytes = 256ll * 1024 * 1024;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !AiffToWave::isAiff(file.peek(12)) ||
        file.size() > kMaxAiffBytes)
        return path;
    const QFileInfo info(path);
    const QString key = path + QLatin1Char('|') + QString::number(info.size()) +
                        QLatin1Char('|') +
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
    const QByteArray wave = AiffToWave::convert(file.readAll());
    if (wave.isEmpty())
        return path;
    const QString copy = folder->filePath(QStringLiteral("sound-%1.wav").arg(copies->size()));
    QSaveFile out(copy);
    if (!out.open(QIODevice::WriteOnly) || out.write(wave) != wave.size() || !out.commit())
        return path;
    copies->insert(key, copy);
    return copy;
}

constexpr int kWatchMs = 1000;
constexpr int kStuckMs = 5000;

} // namespace

struct RealMediaPlayer::FrameHolder
{
    QVideoFrame frame; // the playing clip's picture
    QImage still;      // the last one seen, kept while no pipeline is open
};

void RealMediaPlayer::configureBackend()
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

RealMediaPlayer::RealMediaPlayer(QWidget *parent)
    : MediaPlayer(parent)
    , m_frame(new FrameHolder)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

RealMediaPlayer::~RealMediaPlayer()
{
    // The pipeline goes first, while the frame it may still hand over has a place to land.
    teardown();
    delete m_frame;
}

void RealMediaPlayer::teardown()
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

// The backend is made on the first load: a screen that only holds a player (hidden, never
// played) costs no media pipeline.
void RealMediaPlayer::ensureBackend()
{
    if (m_player)
        return;
    m_player = new QMediaPlayer(this);
    m_audio = new QAudioOutput(this);
    m_sink = new QVideoSink(this);
    m_player->setAudioOutput(m_audio);
    m_player->setVideoSink(m_sink);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &RealMediaPlayer::onFrame);
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString &text) {
                if (error == QMediaPlayer::NoError)
                    return;
                m_lastError = text.isEmpty() ? QStringLiteral("the decoder failed") : text;
                // A failure while playing ends the clip, so that nobody waits on it for ever.
                endedByItself();
            });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia) {
                    m_atEnd = true;
                    endedByItself();
                }
            });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) {
                if (m_prerolling)
                    return;
                switch (state) {
                case QMediaPlayer::PlayingState:
                    setState(mpPlaying);
                    break;
                case QMediaPlayer::PausedState:
                    setState(mpPaused);
                    break;
                case QMediaPlayer::StoppedState:
                    // Not asked for by Stop(): the clip ended (the backend may say so
                    // before or after its end-of-media status).
                    endedByItself();
                    break;
                }
            });
}

// A clip gets a pipeline of its own for each play from the start: one that was opened when
// the file was set and then waited, paused, until the clip was wanted (the fireworks wait a
// whole game) plays its picture but drops its sound as late, by as long as it waited. And
// a pipeline that is not playing holds tens of megabytes and a dozen threads for nothing.
void RealMediaPlayer::releasePipeline()
{
    if (!m_player)
        return;
    // The picture on show stays on the surface until the next play brings new ones.
    if (m_frame->frame.isValid())
        m_frame->still = m_frame->frame.toImage();
    m_frame->frame = QVideoFrame();
    teardown();
    giveMemoryBack();
}

// Opens a pipeline on the file and waits until it has said what the file is (or failed).
// False when it said nothing within the time.
bool RealMediaPlayer::openForLoad(const QString &path, int timeoutMs, bool *ending)
{
    teardown();
    ensureBackend();
    m_lastError.clear();
    m_atEnd = false;
    m_frame->frame = QVideoFrame();

    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [&timedOut] { timedOut = true; });
    timer.start(timeoutMs);

    m_player->setSource(QUrl::fromLocalFile(path));
    auto settled = [this] {
        const auto status = m_player->mediaStatus();
        return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia ||
               status == QMediaPlayer::InvalidMedia || status == QMediaPlayer::EndOfMedia ||
               !m_lastError.isEmpty();
    };
    *ending = !Waits::WaitFor([&] { return settled() || timedOut; });
    return !*ending && settled();
}

MediaPlayer::LoadResult RealMediaPlayer::load(const QString &path)
{
    m_path.clear();
    m_frame->still = QImage();
    // A file that gets no answer at all is tried once more on a fresh pipeline: a busy
    // computer now and then leaves a decoder's output unconnected, and the pipeline waits
    // for ever. A file the decoders cannot read fails at once, either way.
    const QString playable = playableCopy(path);
    bool ending = false;
    bool settled = openForLoad(playable, kLoadTimeoutMs / 2, &ending);
    if (!settled && !ending)
        settled = openForLoad(playable, kLoadTimeoutMs, &ending);
    if (ending)
        return {false, {}, QStringLiteral("the program is ending")};
    if (!settled)
        return {false, {}, QStringLiteral("the file did not open in time")};
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [&timedOut] { timedOut = true; });
    timer.start(kLoadTimeoutMs);
    if (m_player->mediaStatus() == QMediaPlayer::InvalidMedia || !m_lastError.isEmpty())
        return {false, {}, inWords(m_lastError.isEmpty() ? m_player->errorString() : m_lastError)};
    if (!m_player->hasVideo() && !m_player->hasAudio())
        return {false, {}, QStringLiteral("it holds neither pictures nor sound")};

    QSize size;
    if (m_player->hasVideo()) {
        const auto tracks = m_player->videoTracks();
        if (!tracks.isEmpty())
            size = tracks.first().value(QMediaMetaData::Resolution).toSize();
        if (size.isEmpty()) {
            // The backend tells the picture size only with a frame: pausing decodes the
            // first one (the surface shows it until the clip plays).
            m_prerolling = true;
            m_player->pause();
            const bool ok = Waits::WaitFor([&] {
                return m_frame->frame.isValid() || timedOut || !m_lastError.isEmpty() ||
                       m_player->mediaStatus() == QMediaPlayer::InvalidMedia;
            });
            m_player->stop();
            m_prerolling = false;
            if (!ok)
                return {false, {}, QStringLiteral("the program is ending")};
            if (!m_lastError.isEmpty())
                return {false, {}, inWords(m_lastError)};
            size = m_frame->frame.size();
        }
    }
    m_path = playable;
    releasePipeline();
    return {true, size.isEmpty() ? QSize(0, 0) : size, {}};
}

void RealMediaPlayer::unload()
{
    if (!m_player)
        return;
    // A new file gets a new pipeline: nothing of the last one (an error it reports late,
    // its end, its state) can reach the next clip. It goes here and now, never overlapping
    // the next one; no signal of it is being handled (its ends reach the screens queued).
    m_running = false;
    m_atEnd = false;
    m_prerolling = false;
    m_path.clear();
    teardown();
    m_frame->frame = QVideoFrame();
    m_frame->still = QImage();
    update();
}

void RealMediaPlayer::endedByItself()
{
    if (!m_running)
        return;
    m_running = false;
    // Queued: a screen's handler of finished() may give a new file, which replaces the
    // objects whose signal is being handled here.
    const int serial = ++m_playSerial;
    QMetaObject::invokeMethod(
        this,
        [this, serial] {
            if (serial != m_playSerial)
                return;
            releasePipeline();
            reachedEnd();
        },
        Qt::QueuedConnection);
}

void RealMediaPlayer::openForPlay()
{
    teardown();
    ensureBackend();
    m_audio->setVolume(static_cast<float>(m_gain));
    m_atEnd = false;
    m_player->setSource(QUrl::fromLocalFile(m_path));
}

void RealMediaPlayer::startPlayback()
{
    if (m_path.isEmpty())
        return;
    if (!m_player) {
        openForPlay();
    } else if (m_atEnd) {
        m_atEnd = false;
        m_player->setPosition(0);
    }
    ++m_playSerial;
    m_running = true;
    m_reopened = false;
    m_watchPosition = -1;
    m_stillTicks = 0;
    m_framesSince = false;
    if (!m_watch) {
        m_watch = new QTimer(this);
        m_watch->setInterval(kWatchMs);
        connect(m_watch, &QTimer::timeout, this, &RealMediaPlayer::watchProgress);
    }
    m_watch->start();
    m_player->play();
}

// While a clip plays, its position or its pictures move on. One that shows neither for a
// few seconds is stuck: it is opened again from its start, once; then it ends with an error,
// so that nobody waits on it for ever.
void RealMediaPlayer::watchProgress()
{
    if (!m_running || !m_player) {
        m_watch->stop();
        return;
    }
    if (m_player->playbackState() != QMediaPlayer::PlayingState) {
        m_stillTicks = 0;
        return;
    }
    const qint64 position = m_player->position();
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
        openForPlay();
        m_player->play();
        return;
    }
    m_lastError = QStringLiteral("the clip stopped and did not go on");
    endedByItself();
}

void RealMediaPlayer::pausePlayback()
{
    if (!m_player)
        return;
    m_player->pause();
}

void RealMediaPlayer::stopPlayback()
{
    ++m_playSerial;
    m_running = false;
    m_atEnd = false;
    if (m_watch)
        m_watch->stop();
    releasePipeline();
}

void RealMediaPlayer::applyGain(double gain)
{
    m_gain = gain;
    if (m_audio)
        m_audio->setVolume(static_cast<float>(gain));
}

void RealMediaPlayer::onFrame(const QVideoFrame &frame)
{
    m_frame->frame = frame;
    m_framesSince = true;
    if (isVisible())
        update();
}

void RealMediaPlayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    QVideoFrame &frame = m_frame->frame;
    if (!frame.isValid() || frame.size().isEmpty()) {
        const QImage &still = m_frame->still;
        if (!still.isNull()) {
            const QSize fitted = still.size().scaled(size(), Qt::KeepAspectRatio);
            painter.drawImage(
                QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                      fitted),
                still);
        }
        return;
    }
    // Keep the clip's proportions, centred; the rest stays black.
    QSize fitted = frame.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                       fitted);
    QVideoFrame::PaintOptions options;
    options.backgroundColor = Qt::black;
    frame.paint(&painter, target, options);
}
