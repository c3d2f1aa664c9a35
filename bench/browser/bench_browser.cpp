// Google Benchmark: a browser window from BrowserWindow::create() to the first paint of a
// page from a local web server, and a 20-page rich text document loaded into a text pane.
//
// The page is a solid colour, so its first paint is the first moment the window's view
// shows that colour; the view is sampled every few milliseconds while the event loop runs.

#include "platform/browser/BrowserWindow.h"
#include "platform/browser/RealBrowserWindow.h"
#include "platform/richtext/RtfReader.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextEdit>
#include <QTimer>
#include <QWebEngineView>
#include <functional>

namespace {

constexpr QRgb kPageColour = 0xff2080c0;

// A one-page web server: every request gets the same small page.
class PageServer : public QTcpServer
{
public:
    PageServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [s] {
                    if (!s->readAll().contains("\r\n\r\n"))
                        return;
                    const QByteArray body =
                        "<!doctype html><html><head><title>Local page</title></head>"
                        "<body style=\"margin:0;background:#2080c0\"><h1>Hello</h1></body></html>";
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n"
                             "Content-Length: " +
                             QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        listen(QHostAddress::LocalHost);
    }
    QUrl url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/page.htm").arg(serverPort()));
    }
};

bool showsPage(QWidget *view)
{
    if (!view || view->width() < 20)
        return false;
    const QImage shot = view->grab().toImage();
    return !shot.isNull() && shot.pixel(shot.width() - 10, shot.height() - 10) == kPageColour;
}

// Sees the paint events of a web view's inner widgets (the view draws through a child made
// when the page's renderer starts) and checks the picture after each one.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(std::function<void()> check)
        : m_check(std::move(check))
    {
    }
    void watch(QObject *o)
    {
        o->installEventFilter(this);
        for (QObject *child : o->children())
            watch(child);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded)
            watch(static_cast<QChildEvent *>(event)->child());
        else if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest)
            QTimer::singleShot(0, this, [this] { m_check(); });
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_check;
};

// Opens a window on the address and waits for the page's first paint. Gives the time to
// the paint in milliseconds (negative when it never came) and adds the time to loadFinished
// to loadedMs.
double openAndPaint(const QUrl &url, double &loadedMs)
{
    QElapsedTimer t;
    t.start();
    std::shared_ptr<BrowserWindow> w = BrowserWindow::create();
    auto *real = dynamic_cast<RealBrowserWindow *>(w.get());
    QEventLoop loop;
    bool painted = false;
    auto check = [&] {
        if (!painted && showsPage(real ? real->view() : nullptr)) {
            painted = true;
            loop.quit();
        }
    };
    PaintWatch watch(check);
    if (real)
        watch.watch(real->window());
    bool loaded = false;
    QObject::connect(w.get(), &BrowserWindow::loadFinished, &loop, [&] {
        if (!loaded)
            loadedMs += double(t.nsecsElapsed()) / 1e6;
        loaded = true;
    });
    w->setVisible(true);
    w->Navigate(url);
    // A slow poll as well, in case a paint comes by a way the watch does not see.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    poll.start(100);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (qEnvironmentVariableIsSet("BENCH_TRACE"))
        qInfo("painted after %.0f ms, ready state %d", ms, w->ReadyState());
    // BENCH_SHOT=file.png keeps a picture of the screen with the window on it.
    if (const QString shot = qEnvironmentVariable("BENCH_SHOT"); !shot.isEmpty() && painted) {
        QEventLoop settle;
        QTimer::singleShot(1500, &settle, &QEventLoop::quit);
        settle.exec();
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"), shot});
    }
    w->Quit();
    QCoreApplication::processEvents();
    return painted ? ms : -1;
}

// The first window of a run also starts the web engine's processes; it is reported on its
// own (cold_ms) and the timed windows are the ones after it.
void browserFirstPaint(benchmark::State &state)
{
    PageServer server;
    const QString other = qEnvironmentVariable("BENCH_URL");
    const QUrl url = other.isEmpty() ? server.url() : QUrl(other);
    double coldLoaded = 0;
    const double cold = openAndPaint(url, coldLoaded);
    double loadedMs = 0;
    for (auto _ : state) {
        const double ms = openAndPaint(url, loadedMs);
        if (ms < 0) {
            state.SkipWithError("the page was never painted");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
    state.counters["cold_ms"] = cold;
    // From create() to the page's loadFinished, for comparison with the first paint.
    state.counters["loaded_ms"] = loadedMs / double(state.iterations());
}
BENCHMARK(browserFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

// About 20 printed pages: headings, paragraphs with bold, italic, sizes, colours and accented
// letters, as a teacher's document would have.
QByteArray twentyPages()
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New "
                     "Roman;}}{\\colortbl ;\\red200\\green0\\blue0;\\red0\\green0\\blue160;}\n";
    for (int page = 1; page <= 20; ++page) {
        rtf +=
            "\\pard\\qc\\b\\fs36 Chapter " + QByteArray::number(page) + "\\b0\\fs24\\par\\pard\n";
        for (int para = 0; para < 9; ++para) {
            rtf += "\\f1 The planets go round the sun in paths called \\i orbits\\i0 . "
                   "\\cf1 Mercury\\cf0  is the closest, and \\b Neptune\\b0  the farthest; a "
                   "caf\\'e9 on Mars would be very cold \\endash  colder than \\u8722? 60 "
                   "degrees. \\cf2\\ul Remember\\ulnone\\cf0  this: the sun is a star.\\f0\\par\n";
        }
        rtf += "\\page\n";
    }
    rtf += "}";
    return rtf;
}

void load20PageRtf(benchmark::State &state)
{
    const QByteArray rtf = twentyPages();
    QTextEdit pane;
    pane.setReadOnly(true);
    pane.resize(480, 585);
    for (auto _ : state) {
        RtfReader::read(rtf, *pane.document());
        benchmark::DoNotOptimize(pane.document()->blockCount());
    }
    state.counters["bytes"] = double(rtf.size());
}
BENCHMARK(load20PageRtf)->Unit(benchmark::kMillisecond);

// The same, shown: loaded into a visible pane and laid out and painted.
void show20PageRtf(benchmark::State &state)
{
    const QByteArray rtf = twentyPages();
    QTextEdit pane;
    pane.setReadOnly(true);
    pane.resize(480, 585);
    pane.show();
    for (auto _ : state) {
        RtfReader::read(rtf, *pane.document());
        pane.repaint();
        QCoreApplication::processEvents();
    }
    // BENCH_SHOT_RTF=file.png keeps a picture of the pane's first page.
    if (const QString shot = qEnvironmentVariable("BENCH_SHOT_RTF"); !shot.isEmpty())
        pane.grab().save(shot);
}
BENCHMARK(show20PageRtf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BrowserWindow::CloseAll();
    return 0;
}
