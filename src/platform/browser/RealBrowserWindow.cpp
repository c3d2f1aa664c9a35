#include "RealBrowserWindow.h"

#include "BrowserHelper.h"
#include "WebAddress.h"
#include "platform/ui/Stage.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>

RealBrowserWindow::RealBrowserWindow()
{
    // While the game's full-screen stage is up the window belongs to it, so that it stays
    // in front of the game instead of being buried by a click on the stage. The window
    // system knows the stage by its X window.
    quintptr owner = 0;
    if (Stage::exists() && QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (const QWindow *stage = Stage::instance().windowHandle())
            owner = quintptr(stage->winId());
    }
    m_id = BrowserHelper::instance().openWindow(this, place(), owner);
    if (m_id == 0) {
        m_unavailable = BrowserHelper::instance().startFailure();
        // No browser program: the window is gone at once, as one its user closed.
        QMetaObject::invokeMethod(this, [this] { windowClosed(); }, Qt::QueuedConnection);
    }
}

RealBrowserWindow::~RealBrowserWindow()
{
    // A handle kept until static destruction must not touch the browser program after the
    // application has gone.
    if (m_id != 0 && QCoreApplication::instance())
        BrowserHelper::instance().forget(m_id);
}

QRect RealBrowserWindow::place() const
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
    const QSize size =
        QSize(std::max(320, area.width() * 4 / 5), std::max(240, area.height() * 4 / 5))
            .boundedTo(area.size());
    return QRect(QPoint(area.left() + (area.width() - size.width()) / 2,
                        area.top() + (area.height() - size.height()) / 2),
                 size);
}

void RealBrowserWindow::send(const QByteArrayList &words)
{
    if (m_id != 0)
        BrowserHelper::instance().send(words);
}

void RealBrowserWindow::showWindow(bool visible)
{
    m_visible = visible;
    send({"show", QByteArray::number(m_id), visible ? "1" : "0"});
}

void RealBrowserWindow::navigateTo(const QUrl &address)
{
    // Checked here too, before anything reaches the browser program.
    if (!WebAddress::isBrowsable(address))
        return;
    m_state = ReadyLoading;
    send({"navigate", QByteArray::number(m_id), address.toEncoded()});
}

void RealBrowserWindow::stopLoading()
{
    send({"stop", QByteArray::number(m_id)});
    if (m_state == ReadyLoading)
        m_state = ReadyInteractive;
}

void RealBrowserWindow::closeWindow()
{
    send({"close", QByteArray::number(m_id)});
    // Closed from here on; the program's own report of it finds the window closed already.
    programGone();
}

void RealBrowserWindow::report(const QByteArray &what, const QByteArray &argument)
{
    if (!isOpen())
        return;
    if (what == "loading") {
        m_state = ReadyLoading;
    } else if (what == "loaded") {
        m_state = ReadyComplete;
        Q_EMIT loadFinished(argument == "1");
    } else if (what == "title") {
        m_title = QString::fromUtf8(argument);
        Q_EMIT titleChanged(m_title);
    } else if (what == "refused") {
        Q_EMIT refused();
    } else if (what == "closed") {
        programGone();
    }
}

void RealBrowserWindow::programGone()
{
    if (!isOpen())
        return;
    m_visible = false;
    if (m_id != 0)
        BrowserHelper::instance().forget(m_id);
    windowClosed();
}
