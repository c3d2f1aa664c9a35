#include "RealBrowserWindow.h"

#include "platform/ui/Stage.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>
#include <algorithm>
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

} // namespace

void RealBrowserWindow::prepareEngine()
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

RealBrowserWindow::RealBrowserWindow()
{
    prepareEngine();
    // While the game's full-screen stage is up the window belongs to it, so that it stays
    // in front of the game instead of being buried by a click on the stage.
    QWidget *owner = Stage::exists() ? &Stage::instance() : nullptr;
    auto *window = new QWidget(owner, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("BrowserWindow"));
    window->setWindowTitle(QStringLiteral("Quorbel"));
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new QWebEngineView(window);
    layout->addWidget(view);
    m_window = window;
    m_view = view;

    connect(view, &QWebEngineView::loadStarted, this, [this] { m_state = ReadyLoading; });
    connect(view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        m_state = ReadyComplete;
        Q_EMIT loadFinished(ok);
    });
    connect(view, &QWebEngineView::titleChanged, window, [window](const QString &title) {
        window->setWindowTitle(title.isEmpty() ? QStringLiteral("Quorbel") : title);
    });
    // A page that asks to close its window closes it, as the user's close button does.
    connect(view->page(), &QWebEnginePage::windowCloseRequested, window, &QWidget::close);
    // The window is gone however it went: the user closed it, Quit() or the stage went away.
    connect(window, &QObject::destroyed, this, [this] { windowClosed(); });
    placeWindow();
}

RealBrowserWindow::~RealBrowserWindow()
{
    // A window is deleted only while the application stands (a handle kept until static
    // destruction must not touch widgets after it).
    if (m_window && QCoreApplication::instance()) {
        disconnect(m_window, nullptr, this, nullptr);
        delete m_window.data();
    }
}

QWidget *RealBrowserWindow::window() const
{
    return m_window.data();
}

QWebEngineView *RealBrowserWindow::view() const
{
    return m_view.data();
}

void RealBrowserWindow::placeWindow()
{
    QRect area;
    if (Stage::exists() && Stage::instance().isVisible()) {
        const Stage &stage = Stage::instance();
        area = QRect(stage.mapToGlobal(QPoint(0, 0)), stage.size());
    } else if (const QScreen *s = QGuiApplication::primaryScreen()) {
        area = s->availableGeometry();
    }
    if (area.isEmpty())
        area = QRect(0, 0, 1024, 768);
    // Most of the screen, centred, with room for the frame the window system adds.
    const QSize size(std::max(320, area.width() * 4 / 5), std::max(240, area.height() * 4 / 5));
    m_window->resize(size.boundedTo(area.size()));
    m_window->move(area.left() + (area.width() - m_window->width()) / 2,
                   area.top() + (area.height() - m_window->height()) / 2);
}

void RealBrowserWindow::showWindow(bool visible)
{
    if (!m_window)
        return;
    if (!visible) {
        m_window->hide();
        return;
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

bool RealBrowserWindow::windowVisible() const
{
    return m_window && m_window->isVisible();
}

void RealBrowserWindow::navigateTo(const QUrl &address)
{
    if (!m_view)
        return;
    m_state = ReadyLoading;
    m_view->setUrl(address);
}

void RealBrowserWindow::stopLoading()
{
    if (!m_view)
        return;
    m_view->stop();
    if (m_state == ReadyLoading)
        m_state = ReadyInteractive;
}

void RealBrowserWindow::closeWindow()
{
    if (m_window)
        m_window->close(); // deletes itself; destroyed() reports the close
}
