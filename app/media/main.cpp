// quorbel-media: the clips of the game (the fireworks, a lesson's video or sound), decoded in
// a program of their own so that GStreamer, its decoders and the memory they hold are loaded
// only while a clip is opened or played, and given back whole when this program ends. The
// game starts one for a player and drives it through its standard input and output
// (src/platform/media/MediaProtocol.h); it ends when its standard input ends.

#include "MediaPipeline.h"
#include "platform/HelperLines.h"
#include "platform/media/MediaProtocol.h"

#include <QGuiApplication>
#include <QImage>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

class MediaHost
{
public:
    MediaHost()
        : m_input(STDIN_FILENO, QSocketNotifier::Read)
    {
        QObject::connect(&m_input, &QSocketNotifier::activated, [this] { readInput(); });
        QObject::connect(&m_pipeline, &MediaPipeline::newFrame, [this] {
            m_framePending = true;
            sendFrame();
        });
        QObject::connect(&m_pipeline, &MediaPipeline::ended, [this](const QString &reason) {
            send({"ended", m_serial, reason.toUtf8()});
        });
    }

private:
    void write(const QByteArray &bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(STDOUT_FILENO, bytes.constData() + done,
                                      size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return; // the game has gone; the end of our input follows
            done += n;
        }
    }
    void send(const QByteArrayList &words) { write(HelperLines::line(words)); }

    // The newest picture, once the game has taken the last one.
    void sendFrame()
    {
        if (!m_framePending || !m_gameReady)
            return;
        const QImage picture = m_pipeline.picture();
        m_framePending = false;
        if (picture.isNull())
            return;
        m_gameReady = false;
        const qsizetype bytes = picture.sizeInBytes();
        send({"frame", QByteArray::number(picture.width()), QByteArray::number(picture.height()),
              QByteArray::number(picture.bytesPerLine()), QByteArray::number(bytes)});
        write(QByteArray::fromRawData(reinterpret_cast<const char *>(picture.constBits()),
                                      bytes));
    }

    void readInput()
    {
        char chunk[4096];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        if (n <= 0) {
            // The game is done with us, or has gone.
            m_input.setEnabled(false);
            m_pipeline.stop();
            QCoreApplication::quit();
            return;
        }
        m_buffer.append(chunk, n);
        // A request that waits (open) runs events, and with them this reader: lines are
        // taken one at a time, in order, and never while another is being carried out.
        if (m_busy)
            return;
        m_busy = true;
        qsizetype end;
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
            handle(line);
        }
        m_busy = false;
    }

    void handle(const QByteArray &line)
    {
        const QByteArrayList w = HelperLines::words(line, 4);
        const QByteArray &what = w.at(0);
        if (what == "next") {
            m_gameReady = true;
            sendFrame();
        } else if (what == "gain" && w.size() >= 2) {
            m_pipeline.setGain(w.at(1).toDouble());
        } else if (w.size() < 2) {
            return;
        } else if (what == "open") {
            m_serial = w.at(1);
            const QByteArrayList a = HelperLines::words(line, 3);
            const MediaPipeline::Opened opened =
                m_pipeline.open(MediaProtocol::decodePath(a.value(2)));
            if (opened.ok)
                send({"opened", a.at(1), QByteArray::number(opened.size.width()),
                      QByteArray::number(opened.size.height())});
            else
                send({"failed", a.at(1), opened.reason.toUtf8()});
        } else if (what == "play" && w.size() >= 4) {
            m_serial = w.at(1);
            m_gameReady = true;
            m_pipeline.play(MediaProtocol::decodePath(w.at(3)), w.at(2).toDouble());
        } else if (what == "pause") {
            m_pipeline.pause();
        } else if (what == "resume") {
            m_pipeline.resume();
        } else if (what == "stop") {
            m_pipeline.stop();
        }
    }

    QSocketNotifier m_input;
    MediaPipeline m_pipeline;
    QByteArray m_buffer;
    QByteArray m_serial = "0";
    bool m_busy = false;
    bool m_framePending = false;
    bool m_gameReady = true;
};

} // namespace

int main(int argc, char **argv)
{
    // A game that dies takes this program with it: its pipe closes, and should this program
    // be too busy to read it, the signal asked for here ends it all the same.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    std::signal(SIGPIPE, SIG_IGN);
    MediaPipeline::configureBackend();
    // Pictures are turned into plain RGB here, by the processor: the program shows no window
    // and needs no display, nor the OpenGL an X display would bring up.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quorbel"));
    MediaHost host;
    return app.exec();
}
