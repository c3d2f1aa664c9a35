#pragma once

// The game's end of its browser program (quorbel-browser in the program folder; the lines
// they exchange are in BrowserProtocol.h). The program is started when the first browser
// window opens, so the web engine and OpenGL are loaded only by a game that shows a web page,
// and never into the game's own process. It ends:
//   - when the game ends (EndProgram's shutdown steps close its input; it closes its windows);
//   - when the game dies (its input closes with the game's process);
//   - a while after its last window closed (idleTime()), giving its memory back; the next
//     window starts it again.
// When it ends or dies with windows open, those windows count as closed.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

class QProcess;
class RealBrowserWindow;

class BrowserHelper : public QObject
{
    Q_OBJECT
public:
    static BrowserHelper &instance();

    // A new window number for the window, whose place on the screen is `place` and which
    // stays in front of the X window `owner` (0: none). Starts the program when it is not
    // running.
    int openWindow(RealBrowserWindow *window, const QRect &place, quintptr owner);
    // A line to the program about window `id`.
    void send(const QByteArrayList &words);
    // The window has gone: it hears nothing more from the program.
    void forget(int id);

    // The end of the game: every line sent is written, then the program's input is closed.
    void shutdown();

    // The program's process id while it runs (0 when it does not).
    qint64 processId() const;
    bool running() const;
    // Why the program could not be started the last time it was tried, naming it (empty when
    // it started).
    QString startFailure() const { return m_startFailure; }

    // A setting of the game's environment that the browser program starts without (one the
    // game made for itself, not the user's).
    static void leaveOutOfEnvironment(const QString &name);

    // How long the program is kept after its last window closed (one minute).
    static int idleTime();
    static void setIdleTime(int milliseconds); // tests

private:
    BrowserHelper();
    bool start();
    void readOutput();
    void handle(const QByteArray &line);
    void processGone(QProcess *process);
    void retire();

    QPointer<QProcess> m_process;
    QByteArray m_buffer;
    QString m_startFailure;
    QHash<int, QPointer<RealBrowserWindow>> m_windows;
    int m_nextId = 1;
    QTimer m_idle;
    bool m_shutdownRegistered = false;
};
