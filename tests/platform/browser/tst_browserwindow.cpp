// Browser windows through the layer's handle, with the fake browser: a closed window answers
// 462, only web addresses are navigated to, and every window still open closes when the
// program ends.

#include "platform/browser/BrowserWindow.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/RuntimeError.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QTest>

class TestBrowserWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensNavigatesStopsAndQuits();
    void windowClosedByTheUserAnswers462();
    void refusesAddressesThatAreNotWeb();
    void droppedHandleLeavesTheWindowOpen();
    void endOfProgramClosesEveryOpenWindow();
};

// The fake browser logs each call as "Name:window:argument", and the final comparison pins both
// the calls and their order.
void TestBrowserWindow::opensNavigatesStopsAndQuits()
{
    TestEnv env;
    std::shared_ptr<BrowserWindow> w = BrowserWindow::create();
    QCOMPARE(w->ReadyState(), int(BrowserWindow::ReadyUninitialized));
    QVERIFY(!w->Visible());
    w->setVisible(true);
    // With the fake browser, Navigate finishes at once, so the very next ReadyState check already
    // reads ReadyComplete without any waiting.
    w->Navigate(QUrl(QStringLiteral("http://example.org/")));
    QVERIFY(w->Visible());
    QCOMPARE(w->ReadyState(), int(BrowserWindow::ReadyComplete));
    QCOMPARE(w->LocationURL(), QUrl(QStringLiteral("http://example.org/")));
    QCOMPARE(BrowserWindow::openCount(), 1);
    // Stop leaves the window open; Quit is what closes it and brings openCount back to zero.
    w->Stop();
    QVERIFY(w->isOpen());
    w->Quit();
    QVERIFY(!w->isOpen());
    QCOMPARE(BrowserWindow::openCount(), 0);
    QCOMPARE(env.browser.callLines(),
             (QStringList{"New:1", "Visible:1:true", "Navigate:1:http://example.org/", "Stop:1",
                          "Quit:1"}));
}

void TestBrowserWindow::windowClosedByTheUserAnswers462()
{
    TestEnv env;
    std::shared_ptr<BrowserWindow> w = BrowserWindow::create();
    w->setVisible(true);
    int closed = 0;
    connect(w.get(), &BrowserWindow::closed, this, [&] { ++closed; });
    // closeByUser stands for the window's close button. The closed signal has already fired when
    // it returns, so the counter is checked without running the event loop.
    env.browser.closeByUser(1);
    QCOMPARE(closed, 1);
    QVERIFY(!w->isOpen());
    // Each call in this list, Quit included, must raise kServerUnavailable instead of reaching the
    // fake browser, which the log below confirms.
    const QList<std::function<void()>> calls = {
        [&] { w->ReadyState(); },
        [&] { w->Visible(); },
        [&] { w->setVisible(true); },
        [&] { w->Navigate(QUrl(QStringLiteral("http://example.org/"))); },
        [&] { w->Stop(); },
        [&] { w->Quit(); },
    };
    for (const auto &call : calls)
        QCOMPARE(TestFiles::errorNumberOf(call), BrowserWindow::kServerUnavailable);
    // Nothing reached the closed window.
    QCOMPARE(env.browser.callLines(), (QStringList{"New:1", "Visible:1:true", "ClosedByUser:1"}));
}

void TestBrowserWindow::refusesAddressesThatAreNotWeb()
{
    TestEnv env;
    std::shared_ptr<BrowserWindow> w = BrowserWindow::create();
    for (const char *address : {"file:///etc/passwd", "javascript:alert(1)", "data:text/html,x",
                                "about:blank", "http://"}) {
        QCOMPARE(TestFiles::errorNumberOf([&] { w->Navigate(QUrl(QString::fromLatin1(address))); }),
                 int(RuntimeError::InvalidProcedureCall));
    }
    // Each refusal happens before anything is sent, so only the creation of window 1 is logged and
    // the window stays open.
    QCOMPARE(env.browser.callLines(), QStringList{"New:1"});
    QVERIFY(w->isOpen());
}

void TestBrowserWindow::droppedHandleLeavesTheWindowOpen()
{
    TestEnv env;
    // The temporary handle is dropped at the end of this statement, yet its window stays open and
    // counted, which gives an openCount of 2.
    BrowserWindow::create()->setVisible(true);
    std::shared_ptr<BrowserWindow> second = BrowserWindow::create();
    QCOMPARE(BrowserWindow::openCount(), 2);
    QVERIFY(env.browser.window(1));
    QVERIFY(env.browser.window(1)->isOpen());
    // The user closes the first window after its handle was dropped: it goes for good.
    env.browser.closeByUser(1);
    QCOMPARE(BrowserWindow::openCount(), 1);
    // env.browser.window(1) is still present after the close and turns null only once posted
    // events have been delivered and processed.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(!env.browser.window(1));
    QVERIFY(second->isOpen());
}

void TestBrowserWindow::endOfProgramClosesEveryOpenWindow()
{
    TestEnv env;
    std::shared_ptr<BrowserWindow> kept = BrowserWindow::create();
    BrowserWindow::create();
    BrowserWindow::create();
    // Window 2 is already closed, so once the log is cleared, EndProgram must send Quit to windows
    // 1 and 3 only: the kept window and the dropped one.
    env.browser.closeByUser(2);
    env.browser.clearCalls();
    EndProgram(0);
    QVERIFY(env.programEnded());
    QCOMPARE(BrowserWindow::openCount(), 0);
    QVERIFY(!kept->isOpen());
    QCOMPARE(env.browser.callLines(), (QStringList{"Quit:1", "Quit:3"}));
}

int main(int argc, char **argv)
{
    // The offscreen platform lets the test run without a display, unless the caller has already
    // chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestBrowserWindow t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_browserwindow.moc"
