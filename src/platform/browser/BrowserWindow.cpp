#include "BrowserWindow.h"

#include "RealBrowserWindow.h"
#include "WebAddress.h"
#include "platform/ui/EndProgram.h"
#include "platform/ui/RuntimeError.h"

#include <QCoreApplication>
#include <QList>

namespace {
BrowserWindow::Factory g_browserFactory;
// Every open window's handle: a window stays open (and reachable by CloseAll) after its
// caller has dropped its own handle.
QList<std::shared_ptr<BrowserWindow>> g_open;
bool g_browserShutdownRegistered = false;
} // namespace

std::shared_ptr<BrowserWindow> BrowserWindow::create()
{
    if (!g_browserShutdownRegistered) {
        g_browserShutdownRegistered = true;
        Program::addShutdownStep([] { BrowserWindow::CloseAll(); });
    }
    std::shared_ptr<BrowserWindow> window =
        g_browserFactory ? g_browserFactory() : std::shared_ptr<BrowserWindow>(new RealBrowserWindow());
    if (window && window->m_open)
        g_open.append(window);
    return window;
}

void BrowserWindow::setFactory(Factory factory)
{
    g_browserFactory = std::move(factory);
}

void BrowserWindow::CloseAll()
{
    const auto open = g_open;
    for (const std::shared_ptr<BrowserWindow> &window : open) {
        if (window->m_open)
            window->closeWindow();
        // A backend that closes later still counts as closed from here on.
        if (window->m_open)
            window->windowClosed();
    }
}

int BrowserWindow::openCount()
{
    return int(g_open.size());
}

BrowserWindow::BrowserWindow() = default;

BrowserWindow::~BrowserWindow() = default;

void BrowserWindow::requireOpen() const
{
    if (!m_open)
        throw RuntimeError(kServerUnavailable,
                           QStringLiteral("The remote server machine does not exist or is "
                                          "unavailable"));
}

void BrowserWindow::setVisible(bool visible)
{
    requireOpen();
    showWindow(visible);
}

bool BrowserWindow::Visible() const
{
    requireOpen();
    return windowVisible();
}

void BrowserWindow::Navigate(const QUrl &address)
{
    requireOpen();
    if (!WebAddress::isBrowsable(address))
        throw RuntimeError(RuntimeError::InvalidProcedureCall,
                           WebAddress::refusalText(address.toString()));
    m_address = address;
    navigateTo(address);
}

QUrl BrowserWindow::LocationURL() const
{
    requireOpen();
    return m_address;
}

int BrowserWindow::ReadyState() const
{
    requireOpen();
    return readyState();
}

void BrowserWindow::Stop()
{
    requireOpen();
    stopLoading();
}

void BrowserWindow::Quit()
{
    requireOpen();
    closeWindow();
    if (m_open)
        windowClosed();
}

void BrowserWindow::windowClosed()
{
    if (!m_open)
        return;
    m_open = false;
    // The registry's handle is let go on a later pass of the event loop: this may run inside
    // the window's own close handling, which must not destroy the object it is running in.
    for (qsizetype i = 0; i < g_open.size(); ++i) {
        if (g_open.at(i).get() == this) {
            std::shared_ptr<BrowserWindow> keep = g_open.takeAt(i);
            if (QCoreApplication *app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app, [keep = std::move(keep)] {}, Qt::QueuedConnection);
            break;
        }
    }
    Q_EMIT closed();
}
