#pragma once

// The browser window on Qt WebEngine: a top-level window, above the game's stage while the
// stage is up, holding one web view. Made through BrowserWindow::create().

#include "BrowserWindow.h"

#include <QPointer>

class QWebEngineView;
class QWidget;

class RealBrowserWindow : public BrowserWindow
{
    Q_OBJECT
public:
    RealBrowserWindow();
    ~RealBrowserWindow() override;

    // The window and its view while the window is open (benchmarks and picture tools).
    QWidget *window() const;
    QWebEngineView *view() const;

    // Sets up Chromium's process for this machine before the first view is made: without
    // its sandbox when the game runs as root (Chromium refuses to start otherwise), and
    // drawing in software when the display offers no usable OpenGL (as under Xvfb). A
    // user's own settings of the same environment variables are kept. Called by the
    // constructor; safe to call more than once.
    static void prepareEngine();

protected:
    void showWindow(bool visible) override;
    bool windowVisible() const override;
    void navigateTo(const QUrl &address) override;
    int readyState() const override { return m_state; }
    void stopLoading() override;
    void closeWindow() override;

private:
    void placeWindow();

    QPointer<QWidget> m_window;
    QPointer<QWebEngineView> m_view;
    int m_state = ReadyUninitialized;
};
