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
    // What the program writes to its error output is passed on to the test's, and with
    // Errors::Kept also kept for errors().
    enum class Errors { PassedOn, Kept };
    explicit ClipProgram(Errors errors = Errors::PassedOn);
    ~ClipProgram();
    QProcess &process() { return m_process; }
    // All it has written to its error output so far (Errors::Kept).
    QByteArray errors();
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
    QByteArray m_errors;
};
