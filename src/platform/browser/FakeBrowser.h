#pragma once

// The browser the tests use: it opens no window and loads nothing, records every call, and
// lets a test close a window as its user would.
//
//   FakeBrowserEngine &browser = FakeBrowserEngine::install();   // TestEnv does this
//   ... the screen opens a page ...
//   QCOMPARE(browser.callLines(), QStringList{"New:1", "Visible:1:true", "Navigate:1:http://a/"});
//   browser.closeByUser(1);

#include "BrowserWindow.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class FakeBrowserWindow;

class FakeBrowserEngine
{
public:
    // Installs the fake as the window every BrowserWindow::create() makes; clears its log.
    // uninstall() closes the fake windows and restores the real browser.
    static FakeBrowserEngine &install();
    static void uninstall();
    static FakeBrowserEngine &instance();

    // Every call as "<Action>:<window number>[:argument]" lines, in order, windows numbered
    // from 1 in the order they were made: "New:n", "Visible:n:true", "Navigate:n:<url>",
    // "Stop:n", "Quit:n", "ClosedByUser:n".
    QStringList callLines() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

    // The ready state a window reports after Navigate (default ReadyComplete).
    void setReadyStateAfterNavigate(int state) { m_readyState = state; }
    int readyStateAfterNavigate() const { return m_readyState; }

    // Windows made since install, oldest first (closed ones included while a handle holds them).
    QList<FakeBrowserWindow *> windows() const;
    FakeBrowserWindow *window(int number) const;
    int openCount() const;
    // The user closes window number n (numbered from 1).
    void closeByUser(int number);

    // For the fake windows.
    int addWindow(FakeBrowserWindow *window);
    void record(const QString &line) { m_calls.append(line); }

private:
    QStringList m_calls;
    QList<QPointer<FakeBrowserWindow>> m_windows;
    int m_readyState = BrowserWindow::ReadyComplete;
};

class FakeBrowserWindow : public BrowserWindow
{
    Q_OBJECT
public:
    FakeBrowserWindow();
    int number() const { return m_number; }
    // The user closes the window.
    void closeByUser();

protected:
    void showWindow(bool visible) override;
    bool windowVisible() const override { return m_visible; }
    void navigateTo(const QUrl &address) override;
    int readyState() const override { return m_state; }
    void stopLoading() override;
    void closeWindow() override;

private:
    int m_number = 0;
    bool m_visible = false;
    int m_state = ReadyUninitialized;
};
