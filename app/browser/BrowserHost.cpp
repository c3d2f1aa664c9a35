#include "BrowserHost.h"

#include "platform/browser/BrowserProtocol.h"
#include "platform/browser/WebAddress.h"

#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSocketNotifier>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>
#include <QWindow>
#include <cerrno>
#include <unistd.h>

namespace {

bool hasHardwareOpenGL()
{
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface))
        return false;
    const auto *renderer =
        reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    const QByteArray name = renderer ? QByteArray(renderer).toLower() : QByteArray();
    context.doneCurrent();
    return !name.isEmpty() && !name.contains("llvmpipe") && !name.contains("softpipe") &&
           !name.contains("software");
}

QByteArray number(qint64 n)
{
    return QByteArray::number(n);
}

} // namespace

void BrowserHost::prepareEngine()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // Chromium will not start as root with its sandbox on.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // With only a software OpenGL (a virtual X server, a machine without a graphics driver)
    // Chromium's GPU process fails to make its command buffers and pages are drawn late;
    // drawing in software from the start is as fast there and quiet.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS") && !hasHardwareOpenGL())
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
}

BrowserHost::BrowserHost()
{
    m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_input, &QSocketNotifier::activated, this, &BrowserHost::readInput);
}

void BrowserHost::send(const QByteArrayList &words)
{
    const QByteArray out = BrowserProtocol::line(words);
    qsizetype done = 0;
    while (done < out.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, out.constData() + done, size_t(out.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // the game has gone; its end closes us too
        done += n;
    }
}

void BrowserHost::readInput()
{
    char chunk[4096];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) {
        // The game ended (or died): its windows go with it.
        m_input->setEnabled(false);
        closeAll();
        QCoreApplication::quit();
        return;
    }
    m_buffer.append(chunk, n);
    qsizetype end;
    while ((end = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        handle(line);
    }
}

void BrowserHost::handle(const QByteArray &line)
{
    const QByteArrayList head = BrowserProtocol::words(line, 3);
    if (head.size() < 2)
        return;
    bool ok = false;
    const int id = head.at(1).toInt(&ok);
    if (!ok)
        return;
    const QByteArray &what = head.at(0);
    if (what == "new") {
        const QByteArrayList w = BrowserProtocol::words(line, 7);
        if (w.size() < 7)
            return;
        newWindow(id, QRect(w.at(2).toInt(), w.at(3).toInt(), w.at(4).toInt(), w.at(5).toInt()),
                  quintptr(w.at(6).toULongLong()));
        return;
    }
    const auto found = m_windows.constFind(id);
    if (found == m_windows.constEnd() || !found->window)
        return;
    QWidget *window = found->window;
    QWebEngineView *view = found->view;
    const QByteArray argument = head.size() > 2 ? head.at(2) : QByteArray();
    if (what == "show") {
        if (argument == "1") {
            window->show();
            window->raise();
            window->activateWindow();
        } else {
            window->hide();
        }
    } else if (what == "navigate") {
        // The game checked the address; it is checked again here, so that nothing but a
        // web page is ever opened, whatever reaches this program.
        const QUrl address = QUrl::fromEncoded(argument, QUrl::StrictMode);
        if (!WebAddress::isBrowsable(address)) {
            send({"refused", number(id)});
            return;
        }
        view->setUrl(address);
    } else if (what == "stop") {
        view->stop();
    } else if (what == "close") {
        window->close(); // deletes itself; destroyed() reports the close
    }
}

void BrowserHost::newWindow(int id, const QRect &place, quintptr owner)
{
    prepareEngine();
    auto *window = new QWidget(nullptr, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("BrowserWindow"));
    window->setWindowTitle(QStringLiteral("Quorbel"));
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new QWebEngineView(window);
    layout->addWidget(view);
    Window entry{window, view, nullptr};
    // The window stays in front of the game's stage, as a window the stage owns would.
    if (owner != 0) {
        window->winId();
        if (QWindow *stage = QWindow::fromWinId(WId(owner))) {
            stage->QObject::setParent(window); // goes with the window
            window->windowHandle()->setTransientParent(stage);
            entry.owner = stage;
        }
    }
    if (place.width() > 0 && place.height() > 0) {
        window->resize(place.size());
        window->move(place.topLeft());
    }
    m_windows.insert(id, entry);

    connect(view, &QWebEngineView::loadStarted, this, [id] { send({"loading", number(id)}); });
    connect(view, &QWebEngineView::loadFinished, this,
            [id](bool ok) { send({"loaded", number(id), ok ? "1" : "0"}); });
    connect(view, &QWebEngineView::titleChanged, window, [window, id](const QString &title) {
        const QString shown = title.isEmpty() ? QStringLiteral("Quorbel") : title;
        window->setWindowTitle(shown);
        send({"title", number(id), shown.toUtf8()});
    });
    // A page that asks to close its window closes it, as the user's close button does.
    connect(view->page(), &QWebEnginePage::windowCloseRequested, window, &QWidget::close);
    connect(window, &QObject::destroyed, this, [this, id] {
        m_windows.remove(id);
        send({"closed", number(id)});
    });
}

void BrowserHost::closeAll()
{
    const auto windows = m_windows;
    for (const Window &w : windows) {
        if (w.window)
            delete w.window.data();
    }
}
