/*
 * A fake backend for tests. One engine, kept in a file-level pointer, holds the settings and an
 * ordered log. Each FakeMediaPlayer the factory makes registers with it, asks it how to answer a
 * load and logs every call there. A play ends on a zero-delay timer in AutoFinish mode, or when
 * finish() is called.
 */
#include "FakeMedia.h"

#include <QFileInfo>
#include <QPainter>
#include <QTimer>

namespace {
FakeMediaEngine *g_fakeMediaEngine = nullptr;

// Lower-cased bare name, so "/clips/Fireworks.MPG" and "fireworks.mpg" give the same key.
QString keyFor(const QString &path)
{
    return QFileInfo(path).fileName().toLower();
}
} // namespace

FakeMediaEngine &FakeMediaEngine::install()
{
    // The engine is made once; each install replaces its contents with a fresh engine, emptying
    // the log, the settings and the player list.
    if (!g_fakeMediaEngine)
        g_fakeMediaEngine = new FakeMediaEngine;
    *g_fakeMediaEngine = FakeMediaEngine();
    MediaPlayer::setFactory([](QWidget *parent) { return new FakeMediaPlayer(parent); });
    return *g_fakeMediaEngine;
}

void FakeMediaEngine::uninstall()
{
    MediaPlayer::setFactory({});
}

FakeMediaEngine &FakeMediaEngine::instance()
{
    if (!g_fakeMediaEngine)
        return install();
    return *g_fakeMediaEngine;
}

void FakeMediaEngine::setPictureSize(const QString &name, QSize size)
{
    m_sizes.insert(keyFor(name), size);
}

QList<FakeMediaPlayer *> FakeMediaEngine::players() const
{
    QList<FakeMediaPlayer *> out;
    for (const auto &p : m_players) {
        if (p)
            out.append(p);
    }
    return out;
}

void FakeMediaEngine::finishAll()
{
    for (FakeMediaPlayer *p : players())
        p->finish();
}

bool FakeMediaEngine::isUnplayable(const QString &path) const
{
    const QString key = keyFor(path);
    for (const QString &name : m_unplayable) {
        if (keyFor(name) == key)
            return true;
    }
    return false;
}

QSize FakeMediaEngine::pictureSizeFor(const QString &path) const
{
    return m_sizes.value(keyFor(path), QSize(320, 240));
}

void FakeMediaEngine::addPlayer(FakeMediaPlayer *player)
{
    m_players.removeAll(nullptr);
    m_players.append(player);
}

FakeMediaPlayer::FakeMediaPlayer(QWidget *parent)
    : MediaPlayer(parent)
{
    FakeMediaEngine::instance().addPlayer(this);
}

void FakeMediaPlayer::setVisible(bool visible)
{
    // The base constructor hides the widget through QWidget::setVisible directly, so that first
    // hide is never logged; only later show and hide calls are.
    if (g_fakeMediaEngine)
        g_fakeMediaEngine->record(visible ? QStringLiteral("Show") : QStringLiteral("Hide"));
    MediaPlayer::setVisible(visible);
}

void FakeMediaPlayer::finish()
{
    // Bumping the serial cancels any automatic end still pending; reachedEnd() emits finished()
    // only when the clip was playing or paused.
    ++m_playSerial;
    reachedEnd();
}

MediaPlayer::LoadResult FakeMediaPlayer::load(const QString &path)
{
    FakeMediaEngine &engine = FakeMediaEngine::instance();
    engine.record(QStringLiteral("FileName:") + QFileInfo(path).fileName());
    // Missing files never reach here: setFileName() raises 53 before it calls load().
    if (engine.isUnplayable(path))
        return {false, {}, QStringLiteral("not a media file")};
    return {true, engine.pictureSizeFor(path), {}};
}

void FakeMediaPlayer::startPlayback()
{
    FakeMediaEngine &engine = FakeMediaEngine::instance();
    engine.record(QStringLiteral("Play"));
    setState(mpPlaying);
    if (engine.mode() == FakeMediaEngine::Mode::AutoFinish) {
        // Example: Play takes serial 1; a Pause before the event loop runs makes it 2, so the
        // timer finds a mismatch and the clip stays paused.
        const int serial = ++m_playSerial;
        QTimer::singleShot(0, this, [this, serial] {
            if (serial == m_playSerial && PlayState() == mpPlaying)
                finish();
        });
    }
}

void FakeMediaPlayer::pausePlayback()
{
    FakeMediaEngine::instance().record(QStringLiteral("Pause"));
    ++m_playSerial;
    setState(mpPaused);
}

void FakeMediaPlayer::stopPlayback()
{
    FakeMediaEngine::instance().record(QStringLiteral("Stop"));
    ++m_playSerial;
    setState(mpStopped);
}

void FakeMediaPlayer::applyGain(double gain)
{
    Q_UNUSED(gain);
    // Only changes are logged: every load applies the volume again.
    if (Volume() == m_loggedVolume)
        return;
    m_loggedVolume = Volume();
    FakeMediaEngine::instance().record(QStringLiteral("Volume:") + QString::number(Volume()));
}

void FakeMediaPlayer::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Qt::black);
}
