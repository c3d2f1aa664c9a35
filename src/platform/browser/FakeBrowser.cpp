/*
 * Stands in for the browser in tests: one engine object keeps an ordered log of calls and a list
 * of windows, and the factory it installs makes BrowserWindow::create() build a FakeBrowserWindow.
 * Each fake window registers with the engine in its constructor, takes its number from the length
 * of that list, and logs every backend call. Closing a window, whether by the user or by Quit,
 * hides it and reports it closed through windowClosed().
 */
#include "FakeBrowser.h"

namespace {
FakeBrowserEngine *g_fakeBrowserEngine = nullptr;
} // namespace

FakeBrowserEngine &FakeBrowserEngine::install()
{
    if (!g_fakeBrowserEngine)
        g_fakeBrowserEngine = new FakeBrowserEngine;
    // The previous test's windows are closed before the reset below, so the Quit lines they record
    // go into the old log and not the fresh one.
    uninstall();
    *g_fakeBrowserEngine = FakeBrowserEngine();
    BrowserWindow::setFactory([] { return std::shared_ptr<BrowserWindow>(new FakeBrowserWindow); });
    return *g_fakeBrowserEngine;
}

void FakeBrowserEngine::uninstall()
{
    // Windows a test left open close now, so none leaks into the next test.
    BrowserWindow::CloseAll();
    BrowserWindow::setFactory({});
}

FakeBrowserEngine &FakeBrowserEngine::instance()
{
    if (!g_fakeBrowserEngine)
        g_fakeBrowserEngine = new FakeBrowserEngine;
    return *g_fakeBrowserEngine;
}

QList<FakeBrowserWindow *> FakeBrowserEngine::windows() const
{
    QList<FakeBrowserWindow *> out;
    // The QPointer is null for a window destroyed after its last handle went, and such windows are
    // skipped.
    for (const QPointer<FakeBrowserWindow> &w : m_windows) {
        if (w)
            out.append(w.data());
    }
    return out;
}

FakeBrowserWindow *FakeBrowserEngine::window(int number) const
{
    // Numbers start at 1; a number out of range gives null, and so does a destroyed window.
    if (number < 1 || number > m_windows.size())
        return nullptr;
    return m_windows.at(number - 1).data();
}

int FakeBrowserEngine::openCount() const
{
    int n = 0;
    for (const QPointer<FakeBrowserWindow> &w : m_windows) {
        if (w && w->isOpen())
            ++n;
    }
    return n;
}

void FakeBrowserEngine::closeByUser(int number)
{
    if (FakeBrowserWindow *w = window(number))
        w->closeByUser();
}

int FakeBrowserEngine::addWindow(FakeBrowserWindow *window)
{
    m_windows.append(window);
    // The number is the list's new length, so windows are numbered 1, 2, 3 from the reset that
    // install() makes.
    return int(m_windows.size());
}

FakeBrowserWindow::FakeBrowserWindow()
{
    FakeBrowserEngine &engine = FakeBrowserEngine::instance();
    m_number = engine.addWindow(this);
    engine.record(QStringLiteral("New:%1").arg(m_number));
}

void FakeBrowserWindow::closeByUser()
{
    // A second close records nothing.
    if (!isOpen())
        return;
    FakeBrowserEngine::instance().record(QStringLiteral("ClosedByUser:%1").arg(m_number));
    m_visible = false;
    windowClosed();
}

void FakeBrowserWindow::showWindow(bool visible)
{
    m_visible = visible;
    FakeBrowserEngine::instance().record(
        QStringLiteral("Visible:%1:%2").arg(m_number).arg(visible ? "true" : "false"));
}

void FakeBrowserWindow::navigateTo(const QUrl &address)
{
    // The state is read from the engine when the navigate happens, so changing the setting later
    // leaves this window as it is.
    m_state = FakeBrowserEngine::instance().readyStateAfterNavigate();
    FakeBrowserEngine::instance().record(
        QStringLiteral("Navigate:%1:%2").arg(m_number).arg(address.toString()));
}

void FakeBrowserWindow::stopLoading()
{
    FakeBrowserEngine::instance().record(QStringLiteral("Stop:%1").arg(m_number));
}

void FakeBrowserWindow::closeWindow()
{
    FakeBrowserEngine::instance().record(QStringLiteral("Quit:%1").arg(m_number));
    m_visible = false;
    windowClosed();
}
