#pragma once

// A browser window of the game's own: a top-level window showing one web page, above the
// game's stage. Lessons open one for each web row; the download link of the list chooser
// opens one too.
//
//   const QUrl url = WebAddress::forBrowsing(typed);          // refused: an OK box instead
//   std::shared_ptr<BrowserWindow> w = BrowserWindow::create(); // hidden, nothing loaded
//   w->setVisible(true);
//   w->Navigate(url);                                          // returns at once
//   ... later ...
//   w->ReadyState();   // throws 462 once the user has closed the window
//   w->Stop(); w->Quit();
//
// The handle outlives its window: once the user closes the window, or Quit() ran, every call
// but isOpen() throws RuntimeError kServerUnavailable (462), which callers handle as "the
// window is gone". Dropping the last handle does not close the window; it stays open until
// the user closes it, and every window still open is closed when the program ends
// (CloseAll() is one of EndProgram's shutdown steps).
//
// Only http and https addresses are ever navigated to (WebAddress::isBrowsable); Navigate()
// refuses any other with error 5, so a forgotten check cannot open a file or run a script.
//
// Tests install the fake browser (FakeBrowser.h), which loads nothing and records calls.

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class BrowserWindow : public QObject
{
    Q_OBJECT
public:
    // Ready states as the game reads them.
    enum ReadyStateValue {
        ReadyUninitialized = 0,
        ReadyLoading = 1,
        ReadyLoaded = 2,
        ReadyInteractive = 3,
        ReadyComplete = 4,
    };
    static constexpr int kServerUnavailable = 462;

    // A new, hidden window made by the installed factory (the real one unless a test
    // installed another).
    static std::shared_ptr<BrowserWindow> create();
    using Factory = std::function<std::shared_ptr<BrowserWindow>()>;
    static void setFactory(Factory factory); // empty restores the real browser

    // Closes every window still open. Run when the program ends.
    static void CloseAll();
    // How many windows are open now.
    static int openCount();

    ~BrowserWindow() override;

    // False once the window was closed (by the user, by Quit() or by CloseAll()).
    bool isOpen() const { return m_open; }
    // When no window could be made at all (the browser program is missing or would not
    // start): why, naming what is missing. Empty for a window that opened.
    virtual QString unavailable() const { return {}; }

    void setVisible(bool visible);
    bool Visible() const;
    // Starts loading the address and returns at once. A non-http(s) address throws 5.
    void Navigate(const QUrl &address);
    // The address last navigated to.
    QUrl LocationURL() const;
    int ReadyState() const;
    // Stops loading the page (the window stays open).
    void Stop();
    // Closes the window.
    void Quit();

Q_SIGNALS:
    // The window was closed, whoever closed it.
    void closed();
    // The page finished loading (ok false when it failed).
    void loadFinished(bool ok);

protected:
    BrowserWindow();

    // What a backend does; only called while the window is open.
    virtual void showWindow(bool visible) = 0;
    virtual bool windowVisible() const = 0;
    virtual void navigateTo(const QUrl &address) = 0;
    virtual int readyState() const = 0;
    virtual void stopLoading() = 0;
    virtual void closeWindow() = 0;

    // Backends call this when the window has gone (closed by the user or by closeWindow()).
    void windowClosed();

private:
    void requireOpen() const;

    bool m_open = true;
    QUrl m_address;
};
