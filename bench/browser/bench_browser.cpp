// Google Benchmark: a browser window from BrowserWindow::create() to its page from a local
// web server loaded in the browser program, and a 20-page rich text document loaded into a
// text pane.

#include "BenchSupport.h"
#include "platform/browser/BrowserWindow.h"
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

namespace {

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

// Opens a window on the address and waits for the page to have loaded in the browser
// program. Gives the time in milliseconds (negative when it never loaded).
double openAndLoad(const QUrl &url)
{
    QElapsedTimer t;
    t.start();
    std::shared_ptr<BrowserWindow> w = BrowserWindow::create();
    QEventLoop loop;
    bool loaded = false;
    QObject::connect(w.get(), &BrowserWindow::loadFinished, &loop, [&](bool ok) {
        loaded = ok;
        loop.quit();
    });
    w->setVisible(true);
    w->Navigate(url);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (qEnvironmentVariableIsSet("BENCH_TRACE"))
        qInfo("loaded after %.0f ms, ready state %d", ms, w->ReadyState());
    // BENCH_SHOT=file.png keeps a picture of the screen with the window on it.
    if (const QString shot = qEnvironmentVariable("BENCH_SHOT"); !shot.isEmpty() && loaded) {
        QEventLoop settle;
        QTimer::singleShot(1500, &settle, &QEventLoop::quit);
        settle.exec();
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"), shot});
    }
    w->Quit();
    QCoreApplication::processEvents();
    return loaded ? ms : -1;
}

// The first window of a run also starts the browser program and its web engine; it is
// reported on its own (cold_ms) and the timed windows are the ones after it.
void browserPageLoaded(benchmark::State &state)
{
    PageServer server;
    const QString other = qEnvironmentVariable("BENCH_URL");
    const QUrl url = other.isEmpty() ? server.url() : QUrl(other);
    const double cold = openAndLoad(url);
    for (auto _ : state) {
        const double ms = openAndLoad(url);
        if (ms < 0) {
            state.SkipWithError("the page never loaded");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
    state.counters["cold_ms"] = cold;
}
BENCHMARK(browserPageLoaded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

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
    // The browser program is built into the program folder, not beside this benchmark.
    BenchSupport::setDefaultEnv("QUORBEL_PROGRAM_DIR", QUORBEL_PROGRAM_DIR);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BrowserWindow::CloseAll();
    return 0;
}
