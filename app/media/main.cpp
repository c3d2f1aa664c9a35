// quorbel-media: the clips of the game (the fireworks, a lesson's video or sound), decoded in
// a program of their own so that GStreamer, its decoders and the memory they hold are loaded
// only while a clip is opened or played, and given back whole when this program ends. The
// game starts one for a player and drives it through its standard input and output
// (src/platform/media/MediaProtocol.h); it ends when its standard input ends.

#include "MediaPipeline.h"
#include "PlayToEnd.h"
#include "RawPictures.h"
#include "SoundClock.h"
#include "DeviceList.h"
#include "SoundOutput.h"
#include "VideoFormats.h"
#include "VideoQueues.h"
#include "platform/HelperLines.h"
#include "platform/media/MediaProtocol.h"

#include <QGuiApplication>
#include <QImage>
#include <QSocketNotifier>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Everything the program says goes out through this writer, on a thread of its own: GStreamer
// hands its pictures to the main thread and waits for it, and a pipeline whose pictures are
// not taken in time fails. So the main thread never waits for the game, nor turns a picture
// into RGB; the writer does both. Of the pictures, only the newest is kept: one is sent, then
// none until the game says it has taken it.
class Output
{
public:
    Output()
        : m_thread([this] { run(); })
    {
    }
    ~Output()
    {
        {
            std::lock_guard lock(m_mutex);
            m_closing = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void line(const QByteArrayList &words)
    {
        {
            std::lock_guard lock(m_mutex);
            m_lines.push_back(HelperLines::line(words));
        }
        m_wake.notify_all();
    }
    void picture(const QVideoFrame &frame)
    {
        {
            std::lock_guard lock(m_mutex);
            m_frame = frame;
        }
        m_wake.notify_all();
    }
    // The game has taken the last picture (or a new clip starts): the next may go.
    void gameReady()
    {
        {
            std::lock_guard lock(m_mutex);
            m_ready = true;
        }
        m_wake.notify_all();
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] {
                return m_closing || !m_lines.empty() || (m_ready && m_frame.isValid());
            });
            if (m_closing)
                return;
            if (!m_lines.empty()) {
                const QByteArray out = m_lines.front();
                m_lines.pop_front();
                lock.unlock();
                write(out);
                lock.lock();
                continue;
            }
            const QVideoFrame frame = m_frame;
            m_frame = QVideoFrame();
            m_ready = false;
            lock.unlock();
            const QImage picture = MediaPipeline::toPicture(frame);
            if (picture.isNull()) {
                lock.lock();
                m_ready = true;
                continue;
            }
            const qsizetype bytes = picture.sizeInBytes();
            write(HelperLines::line({"frame", QByteArray::number(picture.width()),
                                     QByteArray::number(picture.height()),
                                     QByteArray::number(picture.bytesPerLine()),
                                     QByteArray::number(bytes)}));
            write(QByteArray::fromRawData(reinterpret_cast<const char *>(picture.constBits()),
                                          bytes));
            lock.lock();
        }
    }
    void write(const QByteArray &bytes)
    {
        qsizetype done = 0;
        while (!m_gone && done < bytes.size()) {
            const ssize_t n = ::write(STDOUT_FILENO, bytes.constData() + done,
                                      size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                m_gone = true; // the game has gone; the end of our input follows
            else
                done += n;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QByteArray> m_lines;
    QVideoFrame m_frame;
    bool m_ready = true;
    bool m_closing = false;
    bool m_gone = false; // only the writer's thread reads and writes it
    std::thread m_thread;
};

class MediaHost
{
public:
    MediaHost()
        : m_input(STDIN_FILENO, QSocketNotifier::Read)
    {
        QObject::connect(&m_input, &QSocketNotifier::activated, [this] { readInput(); });
        QObject::connect(&m_pipeline, &MediaPipeline::newFrame,
                         [this] { m_output.picture(m_pipeline.frame()); });
        QObject::connect(&m_pipeline, &MediaPipeline::progress, [this](qint64 positionMs) {
            m_output.line({"at", m_serial, QByteArray::number(positionMs)});
        });
        QObject::connect(&m_pipeline, &MediaPipeline::ended, [this](const QString &reason) {
            m_output.line({"ended", m_serial, reason.toUtf8()});
        });
    }

private:
    void readInput()
    {
        char chunk[4096];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        if (n <= 0) {
            // The game is done with us, or has gone. A request being carried out may be
            // waiting on the pipeline (an open runs events, and with them this reader): it is
            // told to give up, and the pipeline is stopped once it has returned.
            m_input.setEnabled(false);
            m_ending = true;
            if (m_busy) {
                m_pipeline.abandon();
                return;
            }
            finish();
            return;
        }
        m_buffer.append(chunk, n);
        // A request that waits (open) runs events, and with them this reader: lines are
        // taken one at a time, in order, and never while another is being carried out.
        if (m_busy)
            return;
        m_busy = true;
        qsizetype end;
        while (!m_ending && (end = m_buffer.indexOf('\n')) >= 0) {
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
            handle(line);
        }
        m_busy = false;
        if (m_ending)
            finish();
    }

    void finish()
    {
        m_pipeline.stop();
        QCoreApplication::quit();
    }

    void handle(const QByteArray &line)
    {
        const QByteArrayList w = HelperLines::words(line, 4);
        const QByteArray &what = w.at(0);
        if (what == "next") {
            m_output.gameReady();
        } else if (what == "gain" && w.size() >= 2) {
            m_pipeline.setGain(w.at(1).toDouble());
        } else if (what == "box" && w.size() >= 3) {
            m_pipeline.setBox(QSize(w.at(1).toInt(), w.at(2).toInt()));
        } else if (w.size() < 2) {
            return;
        } else if (what == "open") {
            m_serial = w.at(1);
            const QByteArrayList a = HelperLines::words(line, 3);
            const MediaPipeline::Opened opened =
                m_pipeline.open(MediaProtocol::decodePath(a.value(2)));
            if (opened.ok)
                m_output.line({"opened", a.at(1), QByteArray::number(opened.size.width()),
                      QByteArray::number(opened.size.height()),
                      QByteArray::number(opened.lengthMs)});
            else
                m_output.line({"failed", a.at(1), opened.reason.toUtf8()});
        } else if (what == "play" && w.size() >= 4) {
            m_serial = w.at(1);
            m_output.gameReady();
            m_pipeline.play(MediaProtocol::decodePath(w.at(3)), w.at(2).toDouble());
        } else if (what == "pause") {
            m_pipeline.pause();
        } else if (what == "resume") {
            m_pipeline.resume();
        } else if (what == "stop") {
            m_pipeline.stop();
        }
    }

    Output m_output;
    QSocketNotifier m_input;
    MediaPipeline m_pipeline;
    QByteArray m_buffer;
    QByteArray m_serial = "0";
    bool m_busy = false;
    bool m_ending = false; // the input has ended
};

// The pipe to the game: as much as the system lets a program ask for.
constexpr int kPipeBytes = 1 << 20;

} // namespace

int main(int argc, char **argv)
{
    // A game that dies takes this program with it: its pipe closes, and should this program
    // be too busy to read it, the signal asked for here ends it all the same.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    std::signal(SIGPIPE, SIG_IGN);
    // A picture goes to the game at the size the lesson shows it: 2.4 MB at 1024x576. Through
    // a pipe of the usual 64 KB the writer waited on the game some forty times for such a
    // picture, and the game's window thread woke as often to read it; with the pipe holding a
    // megabyte it goes in two or three writes. Where the system allows less, the pipe stays as
    // it is.
    ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, kPipeBytes);
    MediaPipeline::configureBackend();
    if (!SoundClock::install())
        std::fprintf(stderr, "quorbel-media: clips play by the system clock\n");
    if (!PlayToEnd::install())
        std::fprintf(stderr, "quorbel-media: clips may stop at their estimated length\n");
    if (!VideoQueues::install())
        std::fprintf(stderr, "quorbel-media: clips keep a second of pictures decoded ahead\n");
    if (!VideoFormats::install())
        std::fprintf(stderr, "quorbel-media: pictures in a layout Qt cannot read are not shown\n");
    if (!RawPictures::install())
        std::fprintf(stderr, "quorbel-media: clips' raw pictures may not be shown\n");
    if (!SoundOutput::install())
        std::fprintf(stderr, "quorbel-media: clips' sound is held as the backend holds it\n");
    // Pictures are turned into plain RGB here, by the processor: the program shows no window
    // and needs no display, nor the OpenGL an X display would bring up.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quorbel"));
    DeviceList::makeAside();
    int code = 0;
    {
        MediaHost host;
        code = app.exec();
    }
    // Everything said has been written (the host's writer has ended). A device list still
    // waiting on a server that hangs would not survive the libraries' own ends.
    if (!DeviceList::end()) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
