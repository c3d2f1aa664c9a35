#include "RealMediaPlayer.h"

#include "platform/ui/Waits.h"

#include <QAudioOutput>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

struct RealMediaPlayer::FrameHolder
{
    QVideoFrame frame;
};

RealMediaPlayer::RealMediaPlayer(QWidget *parent)
    : MediaPlayer(parent)
    , m_frame(new FrameHolder)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

RealMediaPlayer::~RealMediaPlayer()
{
    if (m_player)
        m_player->stop();
    delete m_frame;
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
                if (isLoaded() && PlayState() != mpStopped)
                    reachedEnd();
            });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia) {
                    m_atEnd = true;
                    reachedEnd();
                }
            });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) {
                switch (state) {
                case QMediaPlayer::PlayingState:
                    setState(mpPlaying);
                    break;
                case QMediaPlayer::PausedState:
                    setState(mpPaused);
                    break;
                case QMediaPlayer::StoppedState:
                    // The end of the clip is reported by reachedEnd() (with finished()).
                    if (!m_atEnd)
                        setState(mpStopped);
                    break;
                }
            });
}

MediaPlayer::LoadResult RealMediaPlayer::load(const QString &path)
{
    ensureBackend();
    m_lastError.clear();
    m_atEnd = false;
    m_frame->frame = QVideoFrame();

    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [&timedOut] { timedOut = true; });
    timer.start(kLoadTimeoutMs);

    m_player->setSource(QUrl::fromLocalFile(path));
    auto settled = [this] {
        const auto status = m_player->mediaStatus();
        return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia ||
               status == QMediaPlayer::InvalidMedia || status == QMediaPlayer::EndOfMedia ||
               !m_lastError.isEmpty() || m_player->error() != QMediaPlayer::NoError;
    };
    if (!Waits::WaitFor([&] { return settled() || timedOut; }))
        return {false, {}, QStringLiteral("the program is ending")};
    if (!settled())
        return {false, {}, QStringLiteral("the file did not open in time")};
    if (m_player->mediaStatus() == QMediaPlayer::InvalidMedia ||
        m_player->error() != QMediaPlayer::NoError || !m_lastError.isEmpty()) {
        QString reason = m_lastError.isEmpty() ? m_player->errorString() : m_lastError;
        if (reason.isEmpty())
            reason = QStringLiteral("not a media file this computer can play");
        return {false, {}, reason};
    }
    if (!m_player->hasVideo() && !m_player->hasAudio())
        return {false, {}, QStringLiteral("it holds neither pictures nor sound")};

    QSize size;
    if (m_player->hasVideo()) {
        const auto tracks = m_player->videoTracks();
        if (!tracks.isEmpty())
            size = tracks.first().value(QMediaMetaData::Resolution).toSize();
        if (!size.isValid() || size.isEmpty())
            size = m_player->metaData().value(QMediaMetaData::Resolution).toSize();
        if ((!size.isValid() || size.isEmpty()) && m_sink)
            size = m_sink->videoSize();
    }
    return {true, size.isValid() ? size : QSize(), {}};
}

void RealMediaPlayer::unload()
{
    if (!m_player)
        return;
    m_player->stop();
    m_player->setSource(QUrl());
    m_frame->frame = QVideoFrame();
    m_atEnd = false;
    update();
}

void RealMediaPlayer::startPlayback()
{
    if (m_atEnd) {
        m_atEnd = false;
        m_player->setPosition(0);
    }
    m_player->play();
}

void RealMediaPlayer::pausePlayback()
{
    m_player->pause();
}

void RealMediaPlayer::stopPlayback()
{
    m_atEnd = false;
    m_player->stop();
}

void RealMediaPlayer::applyGain(double gain)
{
    if (m_audio)
        m_audio->setVolume(static_cast<float>(gain));
}

void RealMediaPlayer::onFrame(const QVideoFrame &frame)
{
    m_frame->frame = frame;
    if (isVisible())
        update();
}

void RealMediaPlayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    QVideoFrame &frame = m_frame->frame;
    if (!frame.isValid() || frame.size().isEmpty())
        return;
    // Keep the clip's proportions, centred; the rest stays black.
    QSize fitted = frame.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                       fitted);
    QVideoFrame::PaintOptions options;
    options.backgroundColor = Qt::black;
    frame.paint(&painter, target, options);
}
