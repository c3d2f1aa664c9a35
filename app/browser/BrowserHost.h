#pragma once

// The browser program's side of the game's browser windows (see
// src/platform/browser/BrowserProtocol.h): reads the game's lines from standard input, keeps
// one top-level window with a web view for each window number, and reports what happens to
// them on standard output. When standard input ends (the game ended or died) every window
// closes and the program ends.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QWebEngineView;
class QWidget;
class QWindow;

class BrowserHost : public QObject
{
    Q_OBJECT
public:
    BrowserHost();

    // Sets up Chromium for this machine before the first view is made: without its sandbox
    // when running as root (Chromium refuses to start otherwise), and drawing in software
    // when the display offers no usable OpenGL (as under Xvfb). A user's own settings of the
    // same environment variables are kept.
    static void prepareEngine();

private:
    struct Window
    {
        QPointer<QWidget> window;
        QPointer<QWebEngineView> view;
        QPointer<QWindow> owner;
    };

    void readInput();
    void handle(const QByteArray &line);
    void newWindow(int id, const QRect &place, quintptr owner);
    void closeAll();
    static void send(const QByteArrayList &words);

    QSocketNotifier *m_input = nullptr;
    QByteArray m_buffer;
    QHash<int, Window> m_windows;
};
