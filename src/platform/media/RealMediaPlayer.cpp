#include "RealMediaPlayer.h"

#include "MediaProtocol.h"
#include "platform/HelperLines.h"
#include "platform/HelperProgram.h"
#include "platform/ui/Waits.h"

#include <QCoreApplication>
#include <QPainter>
#include <QProcess>
#include <QTimer>
#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The clip program answers an open within its own time limits (a first try, a second on a
// fresh pipeline, a wait for the first picture); this is that, and room to start.
constexpr int kAnswerMs = 3 * MediaPlayer::kLoadTimeoutMs + 5000;

QByteArray number(double value)
{
    return QByteArray::number(value, 'g', 6);
}

// The pictures of a clip pass through buffers of a megabyte or more each, which the C library
// keeps for the next allocation once they are freed; nothing else in the game asks for
// blocks that size again. Once the clip is over, the free pages go back to the system.
void giveMemoryBack()
{
#ifdef __GLIBC__
    QTimer::singleShot(500, [] { malloc_trim(0); });
#endif
}

} // namespace

RealMediaPlayer::RealMediaPlayer(QWidget *parent)
    : MediaPlayer(parent)
    , m_keep(new QTimer(this))
    , m_watch(new QTimer(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_keep->setSingleShot(true);
    connect(m_keep, &QTimer::timeout, this, [this] {
        if (!m_running)
            letProgramGo();
    });
    m_clock.start();
    m_watch->setInterval(1000);
    connect(m_watch, &QTimer::timeout, this, &RealMediaPlayer::watchPlaying);
}

RealMediaPlayer::~RealMediaPlayer()
{
    letProgramGo();
}

qint64 RealMediaPlayer::programProcessId() const
{
    return m_process && m_process->state() != QProcess::NotRunning ? m_process->processId() : 0;
}

bool RealMediaPlayer::startProgram(QString *why)
{
    m_keep->stop();
    if (m_process && m_process->state() != QProcess::NotRunning)
        return true;
    // Its messages (and the decoders') go where the game's own go.
    QProcess *process = HelperProgram::start(
        MediaProtocol::programName(), this, QProcessEnvironment::systemEnvironment(),
        [this](QProcess *from) {
            if (from == m_process)
                readOutput();
        },
        [this](QProcess *from) { programGone(from); }, why);
    if (!process)
        return false;
    m_process = process;
    m_buffer.clear();
    m_frameBytes = -1;
    return true;
}

void RealMediaPlayer::send(const QByteArrayList &words)
{
    if (m_process && m_process->state() != QProcess::NotRunning)
        m_process->write(HelperLines::line(words));
}

MediaPlayer::LoadResult RealMediaPlayer::load(const QString &path)
{
    m_path.clear();
    m_picture = QImage();
    QString why;
    if (!startProgram(&why))
        return {false, {}, why};
    const QByteArray serial = QByteArray::number(++m_serial);
    m_answered = false;
    m_answer = {};
    send({"open", serial, MediaProtocol::encodePath(path)});

    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [&timedOut] { timedOut = true; });
    timer.start(kAnswerMs);
    const QPointer<QProcess> process = m_process;
    const bool waited =
        Waits::WaitFor([&] { return m_answered || timedOut || !process || process != m_process; });
    if (!waited)
        return {false, {}, QStringLiteral("the program is ending")};
    if (!m_answered) {
        if (timedOut) {
            letProgramGo();
            return {false, {}, QStringLiteral("the file did not open in time")};
        }
        return {false, {}, QStringLiteral("the clip player stopped while it opened the file")};
    }
    keepProgramAWhile();
    if (m_answer.ok)
        m_path = path;
    return m_answer;
}

void RealMediaPlayer::unload()
{
    // A new file starts from nothing: nothing of the last clip (a late end, its state, its
    // pictures) can reach the next one.
    ++m_serial;
    m_running = false;
    m_watch->stop();
    m_lengthMs = 0;
    m_path.clear();
    m_picture = QImage();
    letProgramGo();
    update();
}

void RealMediaPlayer::startPlayback()
{
    if (m_path.isEmpty())
        return;
    // The state is the player's word, as soon as it is asked: the clip program follows.
    setState(mpPlaying);
    if (m_running) {
        // Paused: it goes on from where it stands.
        send({"resume", QByteArray::number(m_serial)});
        return;
    }
    QString why;
    const QByteArray serial = QByteArray::number(++m_serial);
    m_running = true;
    m_playedMs = 0;
    m_silentMs = 0;
    m_started = false;
    m_positionMs = -1;
    m_lastTick = m_clock.elapsed();
    m_watch->start();
    if (!startProgram(&why)) {
        endedByItself(why);
        return;
    }
    sendBox();
    send({"play", serial, number(m_gain), MediaProtocol::encodePath(m_path)});
}

// The clip program scales the pictures to the size they are shown at (in the screen's own
// pixels), so a large clip costs what a small one does; the painting below fits what comes,
// also when the player is resized while it plays.
void RealMediaPlayer::sendBox()
{
    const QSize box = (QSizeF(size()) * devicePixelRatioF()).toSize().expandedTo(QSize(1, 1));
    send({"box", QByteArray::number(box.width()), QByteArray::number(box.height())});
}

void RealMediaPlayer::pausePlayback()
{
    if (!m_running)
        return;
    send({"pause", QByteArray::number(m_serial)});
    setState(mpPaused);
}

void RealMediaPlayer::stopPlayback()
{
    const QByteArray serial = QByteArray::number(++m_serial);
    if (!m_running)
        return;
    m_running = false;
    m_watch->stop();
    send({"stop", serial});
    keepProgramAWhile();
}

void RealMediaPlayer::applyGain(double gain)
{
    m_gain = gain;
    send({"gain", number(gain)});
}

void RealMediaPlayer::endedByItself(const QString &reason)
{
    if (!m_running)
        return;
    m_running = false;
    m_watch->stop();
    if (!reason.isEmpty())
        std::fprintf(stderr, "quorbel: the clip %s ended: %s\n", qPrintable(m_path),
                     qPrintable(reason));
    keepProgramAWhile();
    // Queued: a screen's handler of finished() may give a new file, which replaces what is
    // being handled here.
    const int serial = m_serial;
    QMetaObject::invokeMethod(
        this,
        [this, serial] {
            if (serial == m_serial)
                reachedEnd();
        },
        Qt::QueuedConnection);
}

void RealMediaPlayer::progressed()
{
    m_silentMs = 0;
    m_started = true;
}

// Once a second while a clip is wanted: the time it has played (a pause is not counted) and
// the time since it last showed progress. A clip program that is stuck, or a clip that crawls
// on far past its length, ends as a clip that could not be played.
void RealMediaPlayer::watchPlaying()
{
    const qint64 now = m_clock.elapsed();
    const qint64 step = now - m_lastTick;
    m_lastTick = now;
    if (!m_running || PlayState() != mpPlaying)
        return;
    m_playedMs += step;
    m_silentMs += step;
    QString why;
    // A length read from the file can be short of the truth; where the clip has been is not.
    const qint64 length = qMax(m_lengthMs, m_positionMs);
    // A clip gets longer to show its first picture or position (a busy computer, a file
    // opened again) than to show the next.
    if (m_silentMs > (m_started ? kSilentMs : kStartMs))
        why = QStringLiteral("the clip player showed nothing more for %1 s").arg(m_silentMs / 1000);
    else if (length > 0 && m_playedMs > length + qMax<qint64>(kOverrunMs, length / 4))
        why = QStringLiteral("after %1 s the clip had played only %2 s")
                  .arg(m_playedMs / 1000)
                  .arg(qMax<qint64>(0, m_positionMs) / 1000);
    if (why.isEmpty())
        return;
    // The clip program is let go (its input ends, and it is ended if it does not leave):
    // whatever holds it, the next clip starts a new one.
    endedByItself(why);
    letProgramGo();
}

void RealMediaPlayer::readOutput()
{
    m_buffer.append(m_process->readAllStandardOutput());
    for (;;) {
        if (m_frameBytes >= 0) {
            if (m_buffer.size() < m_frameBytes)
                return;
            QImage picture(m_frameWidth, m_frameHeight, QImage::Format_RGB32);
            for (int y = 0; y < m_frameHeight; ++y)
                memcpy(picture.scanLine(y),
                       m_buffer.constData() + qsizetype(y) * m_frameBytesPerLine,
                       size_t(m_frameWidth) * 4);
            m_buffer.remove(0, m_frameBytes);
            m_frameBytes = -1;
            if (m_running) {
                m_picture = picture;
                progressed();
                if (isVisible())
                    update();
            }
            send({"next"});
            continue;
        }
        const qsizetype end = m_buffer.indexOf('\n');
        if (end < 0)
            return;
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        handle(line);
        if (!m_process)
            return;
    }
}

void RealMediaPlayer::handle(const QByteArray &line)
{
    const QByteArrayList w = HelperLines::words(line, 5);
    const QByteArray &what = w.at(0);
    if (what == "frame") {
        const qint64 width = w.value(1).toLongLong();
        const qint64 height = w.value(2).toLongLong();
        const qint64 perLine = w.value(3).toLongLong();
        const qint64 bytes = w.value(4).toLongLong();
        if (width <= 0 || height <= 0 || perLine < width * 4 || bytes != perLine * height ||
            bytes > MediaProtocol::kMaxFrameBytes) {
            // Not what the clip program sends: nothing after it can be trusted.
            std::fprintf(stderr, "quorbel: the clip player sent a damaged picture\n");
            m_process->kill();
            programGone(m_process);
            return;
        }
        m_frameWidth = int(width);
        m_frameHeight = int(height);
        m_frameBytesPerLine = int(perLine);
        m_frameBytes = bytes;
        return;
    }
    if (w.size() < 2 || w.at(1).toInt() != m_serial)
        return; // about an earlier request
    if (what == "opened" || what == "failed") {
        const QByteArrayList a = HelperLines::words(line, 5);
        m_answered = true;
        if (what == "opened") {
            m_answer = {true, QSize(a.value(2).toInt(), a.value(3).toInt()), {}};
            m_lengthMs = qMax<qint64>(0, a.value(4).toLongLong());
        } else {
            m_answer = {false, {}, QString::fromUtf8(HelperLines::words(line, 3).value(2))};
        }
    } else if (what == "at") {
        const qint64 position = w.value(2).toLongLong();
        if (m_running && position != m_positionMs) {
            m_positionMs = position;
            progressed();
        }
    } else if (what == "ended") {
        endedByItself(QString::fromUtf8(HelperLines::words(line, 3).value(2)));
    }
}

void RealMediaPlayer::programGone(QProcess *process)
{
    if (!process)
        return;
    process->deleteLater();
    if (process != m_process)
        return;
    m_process = nullptr;
    m_buffer = QByteArray();
    m_frameBytes = -1;
    giveMemoryBack();
    endedByItself(QStringLiteral("the clip player stopped"));
}

// The clip program's input ends and it leaves, giving back all it held. A player that opens
// or plays again starts a new one.
void RealMediaPlayer::letProgramGo()
{
    m_keep->stop();
    if (!m_process)
        return;
    QProcess *process = m_process;
    m_process = nullptr;
    m_buffer = QByteArray();
    m_frameBytes = -1;
    giveMemoryBack();
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // It leaves by itself once its input has ended, even when the player has gone.
    process->setParent(nullptr);
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->closeWriteChannel();
    QTimer::singleShot(5000, process, [process] {
        if (process->state() != QProcess::NotRunning)
            process->kill();
    });
}

void RealMediaPlayer::keepProgramAWhile()
{
    if (m_process)
        m_keep->start(kKeepMs);
}

void RealMediaPlayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_picture.isNull())
        return;
    // Keep the clip's proportions, centred; the rest stays black.
    const QSize fitted = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(
        QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted),
        m_picture);
}
