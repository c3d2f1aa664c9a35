// The real browser window (Qt WebEngine): it shows a page from a local server, answers 462
// once its user has closed it, and Quit and the end of the program close it.

#include "platform/browser/BrowserWindow.h"
#include "platform/browser/RealBrowserWindow.h"
#include "platform/ui/RuntimeError.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWidget>

namespace {

// Serves one small page to every request.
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
                    const QByteArray body = "<html><head><title>Planets</title></head>"
                                            "<body>The sun is a star.</body></html>";
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: "
                             "close\r\nContent-Length: " +
                             QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        listen(QHostAddress::LocalHost);
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(serverPort())); }
};

} // namespace

class TestRealBrowserWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsAPageAndQuits();
    void userClosingTheWindowIsSeen();
    void closeAllClosesWindowsWhoseHandlesWereDropped();
};

void TestRealBrowserWindow::showsAPageAndQuits()
{
    PageServer server;
    std::shared_ptr<BrowserWindow> w = BrowserWindow::create();
    auto *real = dynamic_cast<RealBrowserWindow *>(w.get());
    QVERIFY(real);
    QSignalSpy loaded(w.get(), &BrowserWindow::loadFinished);
    w->setVisible(true);
    QVERIFY(w->Visible());
    QVERIFY(real->window()->isWindow());
    w->Navigate(server.url());
    QVERIFY(loaded.wait(60000));
    QCOMPARE(loaded.first().first().toBool(), true);
    QCOMPARE(w->ReadyState(), int(BrowserWindow::ReadyComplete));
    QTRY_COMPARE(real->window()->windowTitle(), QStringLiteral("Planets"));
    w->Stop();
    QPointer<QWidget> window = real->window();
    w->Quit();
    QVERIFY(!w->isOpen());
    QTRY_VERIFY(!window);
    QCOMPARE(TestFiles::errorNumberOf([&] { w->ReadyState(); }), BrowserWindow::kServerUnavailable);
}

void TestRealBrowserWindow::userClosingTheWindowIsSeen()
{
    std::shared_ptr<BrowserWindow> w = BrowserWindow::create();
    auto *real = dynamic_cast<RealBrowserWindow *>(w.get());
    w->setVisible(true);
    QSignalSpy closed(w.get(), &BrowserWindow::closed);
    real->window()->close(); // as the window's close button does
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(!w->isOpen());
    QCOMPARE(TestFiles::errorNumberOf([&] { w->Stop(); }), BrowserWindow::kServerUnavailable);
    QCOMPARE(TestFiles::errorNumberOf([&] { w->Quit(); }), BrowserWindow::kServerUnavailable);
}

void TestRealBrowserWindow::closeAllClosesWindowsWhoseHandlesWereDropped()
{
    QPointer<QWidget> first;
    {
        std::shared_ptr<BrowserWindow> w = BrowserWindow::create();
        w->setVisible(true);
        first = dynamic_cast<RealBrowserWindow *>(w.get())->window();
    }
    std::shared_ptr<BrowserWindow> second = BrowserWindow::create();
    QVERIFY(first);
    QVERIFY(first->isVisible());
    QCOMPARE(BrowserWindow::openCount(), 2);
    BrowserWindow::CloseAll();
    QCOMPARE(BrowserWindow::openCount(), 0);
    QVERIFY(!second->isOpen());
    QTRY_VERIFY(!first);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestRealBrowserWindow t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_realbrowserwindow.moc"
