#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

// The chunks of a RIFF or IFF file (WAV, AIFF) on a device, one at a time: each one's name,
// where its body starts and how much of its body the file holds. The walk ends after 256
// chunks, at a head the file cuts short, or at a seek that fails (failed()); a size that runs
// past the end is what the file holds of it.
class Chunks
{
public:
    enum class Sizes { LittleEndian, BigEndian };

    Chunks(QIODevice &in, qint64 from, Sizes sizes)
        : m_in(in)
        , m_size(in.size())
        , m_next(from)
        , m_sizes(sizes)
    {
    }

    // Moves to the next chunk, the device placed at its body. False at the end of the walk.
    bool next()
    {
        if (m_count++ >= 256 || m_next + 8 > m_size)
            return false;
        if (!m_in.seek(m_next)) {
            m_failed = true;
            return false;
        }
        const QByteArray head = m_in.read(8);
        if (head.size() < 8)
            return false;
        id = head.left(4);
        length = m_sizes == Sizes::LittleEndian ? qFromLittleEndian<quint32>(head.constData() + 4)
                                                : qFromBigEndian<quint32>(head.constData() + 4);
        body = m_next + 8;
        available = qMin<qint64>(length, m_size - body);
        m_next = body + qint64(length) + (length & 1); // bodies are padded to an even size
        return true;
    }
    bool failed() const { return m_failed; }

    QByteArray id;
    quint32 length = 0;
    qint64 body = 0;
    qint64 available = 0;

private:
    QIODevice &m_in;
    qint64 m_size;
    qint64 m_next;
    Sizes m_sizes;
    int m_count = 0;
    bool m_failed = false;
};
