#pragma once

#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>

// The clip program (quorbel-media, from QUORBEL_PROGRAM_DIR), driven as the game drives it
// (MediaProtocol.h): lines to its input, and what it says read back, pictures included.
class ClipProgram
{
public:
    ClipProgram();
    ~ClipProgram();
    QProcess &process() { return m_process; }
    // Sent at once, not when events next run: a test may time what follows from it.
    void send(const QByteArray &line)
    {
        m_process.write(line + '\n');
        m_process.waitForBytesWritten(10000);
    }

    struct Said
    {
        QByteArrayList words; // empty: nothing within the time, or the program ended
        QImage picture;       // with "frame"
    };
    // The next line it says, with its picture when it is a frame.
    Said next(QDeadlineTimer deadline);

private:
    bool more(QDeadlineTimer deadline);

    QProcess m_process;
    QByteArray m_buffer;
};
