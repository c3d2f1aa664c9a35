/*
 * Runs the clip program as a child process and reads back what it says as whole lines, each
 * "frame" line followed by the bytes of its picture. The constructor starts the program at once.
 * next() cuts lines out of m_buffer, which more() fills from the process, waiting no longer than
 * the caller's deadline. errors() moves the program's error output into the test's own and keeps a
 * copy. The destructor kills a program that is still running.
 */
#include "ClipProgram.h"

#include "platform/media/MediaProtocol.h"

#include <QDir>
#include <cstdio>

ClipProgram::ClipProgram(Errors errors)
{
    // With Kept, standard error stays on its own channel so errors() can read it; otherwise it
    // goes straight to the test's error output.
    m_process.setProcessChannelMode(errors == Errors::Kept ? QProcess::SeparateChannels
                                                           : QProcess::ForwardedErrorChannel);
    m_process.start(
        QDir(qEnvironmentVariable("QUORBEL_PROGRAM_DIR")).filePath(MediaProtocol::programName()),
        {});
}

ClipProgram::~ClipProgram()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        // Waits up to 5 seconds for the killed process to end before the QProcess object goes
        // away.
        m_process.waitForFinished(5000);
    }
}

QByteArray ClipProgram::errors()
{
    const QByteArray more = m_process.readAllStandardError();
    // Each call passes the new error output on to the test's stderr and adds it to the copy
    // returned.
    std::fwrite(more.constData(), 1, size_t(more.size()), stderr);
    m_errors += more;
    return m_errors;
}

ClipProgram::Said ClipProgram::next(QDeadlineTimer deadline)
{
    // A line is taken only once it is whole, and a frame's line only with its picture: a
    // deadline that passes in the middle leaves both for the next call.
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n');
        if (end >= 0) {
            Said said;
            said.words = m_buffer.left(end).split(' ');
            // A frame line reads "frame width height bytes-per-line byte-count". A "frame" line
            // with fewer than five words is treated as a plain line with no picture bytes.
            const bool frame = said.words.value(0) == "frame" && said.words.size() >= 5;
            const qsizetype bytes = frame ? said.words.at(4).toLongLong() : 0;
            // For example, "frame 2 1 8 8" waits until at least 8 bytes follow the newline.
            if (m_buffer.size() - (end + 1) >= bytes) {
                if (frame)
                    said.picture =
                        QImage(reinterpret_cast<const uchar *>(m_buffer.constData() + end + 1),
                               said.words.at(1).toInt(), said.words.at(2).toInt(),
                               said.words.at(3).toInt(), QImage::Format_RGB32)
                            .copy();
                // The QImage above is copied because it only points into m_buffer, and this
                // removes that data.
                m_buffer.remove(0, end + 1 + bytes);
                return said;
            }
        }
        if (!more(deadline))
            return {};
    }
}

bool ClipProgram::more(QDeadlineTimer deadline)
{
    // Waits only when the process holds nothing unread, and for at least 1 ms. false means nothing
    // came in time, so next() returns an empty Said.
    if (m_process.bytesAvailable() == 0 &&
        !m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
        return false;
    m_buffer += m_process.readAll();
    return true;
}
