#pragma once

// The real browser window: a top-level window showing one web page on Qt WebEngine, above the
// game's stage while the stage is up. The window lives in the game's browser program
// (BrowserHelper), so that the web engine is loaded only when a page is shown; this object is
// the game's handle on it, and holds what the program last reported (its ready state, the
// page's title). Made through BrowserWindow::create().

#include "BrowserWindow.h"

#include <QByteArrayList>
#include <QRect>
#include <QString>

class RealBrowserWindow : public BrowserWindow
{
    Q_OBJECT
public:
    RealBrowserWindow();
    ~RealBrowserWindow() override;

    // The window's number in the browser program.
    int id() const { return m_id; }
    // The window's title as the page set it ("Quorbel" until the page has one).
    QString title() const { return m_title; }
    QString unavailable() const override { return m_unavailable; }

    // From BrowserHelper: a line the program sent about this window (its first word, the rest).
    void report(const QByteArray &what, const QByteArray &argument);
    // From BrowserHelper: the program has ended or died, and the window with it.
    void programGone();

Q_SIGNALS:
    void titleChanged(const QString &title);
    // The program would not open an address (it opens web pages only).
    void refused();

protected:
    void showWindow(bool visible) override;
    bool windowVisible() const override { return m_visible; }
    void navigateTo(const QUrl &address) override;
    int readyState() const override { return m_state; }
    void stopLoading() override;
    void closeWindow() override;

private:
    QRect place() const;
    void send(const QByteArrayList &words);

    int m_id = 0;
    bool m_visible = false;
    int m_state = ReadyUninitialized;
    QString m_title = QStringLiteral("Quorbel");
    QString m_unavailable;
};
