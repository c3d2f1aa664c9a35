// The real browser window: it shows a page from a local server in the game's browser program
// (the web engine is never loaded into the game itself), answers 462 once its user has closed
// it, and Quit, the end of the program, the program's death and a while without windows close
// it. The browser program opens web pages only, even when something else reaches it.

#include "platform/browser/BrowserHelper.h"
#include "platform/browser/BrowserWindow.h"
#include "platform/browser/RealBrowserWindow.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/RuntimeError.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <csignal>

namespace {

// Serves a small page to every request; "/close" serves a page that asks to close its window.
class PageServer : public QTcpServer
{
public:
    // Each accepted socket answers once a request header has arrived, and is deleted when it
    // disconnects.
    PageServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [s] {
                    const QByteArray request = s->readAll();
                    // Only a read that holds the blank line ending the header gets a reply; a read
                    // without it returns and sends nothing.
                    if (!request.contains("\r\n\r\n"))
                        return;
                    // A GET whose path is exactly "/close" followed by a space gets the closing
                    // page. Any other request, "/" included, gets the page titled "Planets".
                    const QByteArray body =
                        request.startsWith("GET /close ")
                            ? QByteArray("<html><head><title>Bye</title></head><body>"
                                         "<script>setTimeout(function(){window.close()},200)"
                                         "</script></body></html>")
                            : QByteArray("<html><head><title>Planets</title></head>"
                                         "<body>The sun is a star.</body></html>");
                    // Content-Length and "Connection: close" let the browser know where the body
                    // ends before the socket is closed.
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: "
                             "close\r\nContent-Length: " +
                             QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        // Listening on the loopback address with no port given picks a free port, which url()
        // reads back through serverPort().
        listen(QHostAddress::LocalHost);
    }
    QUrl url(const QString &path = QStringLiteral("/")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
    }
};

// The libraries of the web engine and the OpenGL drivers mapped into a process (the dispatch
// libraries Qt's GUI library links, which load no driver by themselves, are not counted).
QStringList webEngineLibraries(const QString &maps)
{
    // An unreadable maps file yields a single entry naming it. The caller's isEmpty check then
    // fails and prints the reason instead of passing.
    QFile f(maps);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read ") + maps};
    static const QRegularExpression engine(
        QStringLiteral("libQt6WebEngine|libGLX_|libEGL_|libLLVM|libgallium|swrast|_dri\\.so|"
                       "/dri/|mesa_shader_cache"));
    QStringList found;
    for (const QByteArray &line : f.readAll().split('\n')) {
        // Each line of a maps file ends with the mapped path, so the last space-separated field is
        // taken. Mappings with no path give an empty field, which the pattern never matches.
        const QString path = QString::fromUtf8(line).section(QLatin1Char(' '), -1);
        // A library appears on several lines, one per mapped segment, so each path is kept once.
        if (engine.match(path).hasMatch() && !found.contains(path))
            found.append(path);
    }
    return found;
}

// Returns null when the layer handed out some other kind of window;
// showsAPageInTheBrowserProgramAndQuits checks for that first.
RealBrowserWindow *real(const std::shared_ptr<BrowserWindow> &w)
{
    return dynamic_cast<RealBrowserWindow *>(w.get());
}

} // namespace

class TestRealBrowserWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void showsAPageInTheBrowserProgramAndQuits();
    void userClosingTheWindowIsSeen();
    void closeAllClosesWindowsWhoseHandlesWereDropped();
    void theEndOfTheProgramEndsTheBrowserProgram();
    void windowsCloseWhenTheBrowserProgramDies();
    void theBrowserProgramLeavesAWhileAfterItsLastWindow();
    void theBrowserProgramOpensWebPagesOnly();
    void noBrowserProgramClosesTheWindow();
};

// The end hook is replaced with one that ignores its exit code, so EndProgram can be called inside
// a test. An idle time of a minute keeps the browser program from leaving between steps.
void TestRealBrowserWindow::init()
{
    Program::resetForTests();
    Program::setEndHook([](int) {});
    BrowserHelper::setIdleTime(60 * 1000);
}

// CloseAll runs first so that no window from one test lingers into the next. Only then are the
// hook and the program state reset.
void TestRealBrowserWindow::cleanup()
{
    BrowserWindow::CloseAll();
    Program::setEndHook({});
    Program::resetForTests();
}

void TestRealBrowserWindow::showsAPageInTheBrowserProgramAndQuits()
{
    PageServer server;
    std::shared_ptr<BrowserWindow> w = BrowserWindow::create();
    QVERIFY(real(w));
    QVERIFY(BrowserHelper::instance().running());
    QSignalSpy loaded(w.get(), &BrowserWindow::loadFinished);
    w->setVisible(true);
    QVERIFY(w->Visible());
    w->Navigate(server.url());
    // Navigate returns before the other process has loaded the page, so the state reads
    // ReadyLoading. Completion arrives through loadFinished, whose first argument is the success
    // flag.
    QCOMPARE(w->ReadyState(), int(BrowserWindow::ReadyLoading));
    QVERIFY(loaded.wait(60000));
    QCOMPARE(loaded.first().first().toBool(), true);
    QCOMPARE(w->ReadyState(), int(BrowserWindow::ReadyComplete));
    // The title can arrive after the load finishes, so it is polled.
    QTRY_COMPARE(real(w)->title(), QStringLiteral("Planets"));

    // The page is drawn by the web engine of the browser program, not of this one.
    const QStringList here = webEngineLibraries(QStringLiteral("/proc/self/maps"));
    // The test process must map none of the engine or driver libraries, while the browser
    // program's own map must include the engine core.
    QVERIFY2(here.isEmpty(), qPrintable(here.join(' ')));
    const qint64 helper = BrowserHelper::instance().processId();
    QVERIFY(helper > 0);
    const QStringList there =
        webEngineLibraries(QStringLiteral("/proc/%1/maps").arg(helper));
    QVERIFY2(there.join(' ').contains(QLatin1String("libQt6WebEngineCore")),
             qPrintable(there.join(' ')));

    w->Stop();
    // The spy exists before Quit is called, and the count is checked straight after Quit returns,
    // so closed is emitted during the call itself.
    QSignalSpy closed(w.get(), &BrowserWindow::closed);
    w->Quit();
    QVERIFY(!w->isOpen());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(BrowserWindow::openCount(), 0);
    QCOMPARE(TestFiles::errorNumberOf([&] { w->ReadyState(); }), BrowserWindow::kServerUnavailable);
    QCOMPARE(TestFiles::errorNumberOf([&] { w->setVisible(true); }),
             BrowserWindow::kServerUnavailable);
}

void TestRealBrowserWindow::userClosingTheWindowIsSeen()
{
    // The page closes its own window, as the window's close button would.
    PageServer server;
    std::shared_ptr<BrowserWindow> w = BrowserWindow::create();
    QSignalSpy closed(w.get(), &BrowserWindow::closed);
    w->setVisible(true);
    w->Navigate(server.url(QStringLiteral("/close")));
    // The page calls window.close after 200 ms, and the close comes back from the other process,
    // so the count is polled for up to a minute.
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 60000);
    QVERIFY(!w->isOpen());
    QCOMPARE(BrowserWindow::openCount(), 0);
    QCOMPARE(TestFiles::errorNumberOf([&] { w->Stop(); }), BrowserWindow::kServerUnavailable);
    QCOMPARE(TestFiles::errorNumberOf([&] { w->Quit(); }), BrowserWindow::kServerUnavailable);
}

void TestRealBrowserWindow::closeAllClosesWindowsWhoseHandlesWereDropped()
{
    PageServer server;
    // QPointer watches the object without keeping it alive, and turns null once the window object
    // is deleted.
    QPointer<BrowserWindow> first;
    {
        std::shared_ptr<BrowserWindow> w = BrowserWindow::create();
        w->setVisible(true);
        // The handle goes out of scope at the closing brace, yet the window is expected to stay
        // open and counted.
        first = w.get();
    }
    std::shared_ptr<BrowserWindow> second = BrowserWindow::create();
    QSignalSpy loaded(second.get(), &BrowserWindow::loadFinished);
    second->Navigate(server.url());
    QVERIFY(loaded.wait(60000));
    QVERIFY(first);
    QVERIFY(first->isOpen());
    QCOMPARE(BrowserWindow::openCount(), 2);
    BrowserWindow::CloseAll();
    QCOMPARE(BrowserWindow::openCount(), 0);
    QVERIFY(!second->isOpen());
    // The first window's object goes only after events have been processed, hence the polling.
    QTRY_VERIFY(!first);
}

void TestRealBrowserWindow::theEndOfTheProgramEndsTheBrowserProgram()
{
    std::shared_ptr<BrowserWindow> w = BrowserWindow::create();
    w->setVisible(true);
    const qint64 helper = BrowserHelper::instance().processId();
    QVERIFY(helper > 0);
    // EndProgram has closed the window by the time it returns, while the browser program takes
    // longer to exit, so only its running state is polled.
    EndProgram(0);
    QVERIFY(!w->isOpen());
    QTRY_VERIFY_WITH_TIMEOUT(!BrowserHelper::instance().running(), 30000);
}

void TestRealBrowserWindow::windowsCloseWhenTheBrowserProgramDies()
{
    PageServer server;
    std::shared_ptr<BrowserWindow> w = BrowserWindow::create();
    w->setVisible(true);
    QSignalSpy closed(w.get(), &BrowserWindow::closed);
    const qint64 helper = BrowserHelper::instance().processId();
    QVERIFY(helper > 0);
    ::kill(pid_t(helper), SIGKILL);
    // After SIGKILL the browser program sends nothing, so the closed signal must come from the
    // game noticing that the process died.
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 30000);
    QVERIFY(!w->isOpen());
    QCOMPARE(BrowserWindow::openCount(), 0);

    // The next window starts the program again.
    std::shared_ptr<BrowserWindow> again = BrowserWindow::create();
    QSignalSpy loaded(again.get(), &BrowserWindow::loadFinished);
    again->Navigate(server.url());
    QVERIFY(loaded.wait(60000));
    // A different process id shows that the browser program was started again rather than the dead
    // one being reused.
    QVERIFY(BrowserHelper::instance().processId() != helper);
}

void TestRealBrowserWindow::theBrowserProgramLeavesAWhileAfterItsLastWindow()
{
    // 300 ms is short enough that the one-second wait below outlasts it, proving that an open
    // window keeps the program running.
    BrowserHelper::setIdleTime(300);
    std::shared_ptr<BrowserWindow> first = BrowserWindow::create();
    std::shared_ptr<BrowserWindow> second = BrowserWindow::create();
    QVERIFY(BrowserHelper::instance().running());
    first->Quit();
    // One second is more than three times the idle time, so the program would have left by now had
    // it counted from the first Quit.
    QTest::qWait(1000);
    QVERIFY(BrowserHelper::instance().running()); // a window is still open
    QVERIFY(second->isOpen());
    second->Quit();
    QTRY_VERIFY_WITH_TIMEOUT(!BrowserHelper::instance().running(), 30000);
}

void TestRealBrowserWindow::theBrowserProgramOpensWebPagesOnly()
{
    std::shared_ptr<BrowserWindow> w = BrowserWindow::create();
    QSignalSpy loaded(w.get(), &BrowserWindow::loadFinished);
    QSignalSpy refused(real(w), &RealBrowserWindow::refused);
    // Refused before anything is sent ...
    QCOMPARE(TestFiles::errorNumberOf([&] { w->Navigate(QUrl(QStringLiteral("file:///etc/passwd"))); }),
             int(RuntimeError::InvalidProcedureCall));
    // ... and by the browser program itself, whatever reaches it.
    const QByteArray id = QByteArray::number(real(w)->id());
    for (const QByteArray &address :
         {QByteArray("file:///etc/passwd"), QByteArray("javascript:alert(1)"),
          QByteArray("data:text/html,<b>x</b>"), QByteArray("ftp://example.org/")}) {
        // These messages go straight to the browser program and skip the check in Navigate, so the
        // refusals must come from the program itself.
        BrowserHelper::instance().send({"navigate", id, address});
    }
    // refused is emitted once per refused address. The short wait afterwards gives any late load
    // time to show before loadFinished is checked for none.
    QTRY_COMPARE_WITH_TIMEOUT(refused.count(), 4, 60000);
    QTest::qWait(500);
    QCOMPARE(loaded.count(), 0);
}

void TestRealBrowserWindow::noBrowserProgramClosesTheWindow()
{
    // Without the browser program the window is gone at once, as one its user closed; the
    // game goes on.
    BrowserWindow::CloseAll();
    // Shutting down and polling ensures that no browser program is running, so the next create has
    // to start one.
    BrowserHelper::instance().shutdown();
    QTRY_VERIFY_WITH_TIMEOUT(!BrowserHelper::instance().running(), 30000);
    const QByteArray programDir = qgetenv("QUORBEL_PROGRAM_DIR");
    // Pointing the program folder at a missing place makes starting the browser program fail. The
    // old value is restored right after create so that later tests can start it.
    qputenv("QUORBEL_PROGRAM_DIR", "/nonexistent");
    std::shared_ptr<BrowserWindow> w = BrowserWindow::create();
    qputenv("QUORBEL_PROGRAM_DIR", programDir);
    QSignalSpy closed(w.get(), &BrowserWindow::closed);
    // create still returns a window, and closed is emitted afterwards, as for a window its user
    // closed, so the signal is polled.
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(TestFiles::errorNumberOf([&] { w->setVisible(true); }),
             BrowserWindow::kServerUnavailable);
}

int main(int argc, char **argv)
{
    // The offscreen platform lets the test run without a display, unless the caller has already
    // chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestRealBrowserWindow t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_realbrowserwindow.moc"
