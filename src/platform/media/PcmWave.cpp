/*
 * Builds WAV headers and streams PCM samples behind one. Writer writes a header with a zero size
 * as a placeholder and gathers samples in a buffer, flushing them to the device in pieces cut at
 * the limit. finish() then seeks back to rewrite the header with the bytes written.
 */
#include "PcmWave.h"

#include <QIODevice>
#include <QtEndian>

namespace {

void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian<quint16>(v, b);
    out.append(b, 2);
}

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian<quint32>(v, b);
    out.append(b, 4);
}

void put64(QByteArray &out, quint64 v)
{
    char b[8];
    qToLittleEndian<quint64>(v, b);
    out.append(b, 8);
}

} // namespace

QByteArray PcmWave::header(int channels, int bits, quint32 sampleRate, qint64 pcmBytes, bool rf64)
{
    rf64 = rf64 || pcmBytes > kMaxWaveBytes;
    const int width = bits / 8;
    QByteArray out;
    if (rf64) {
        // The 32-bit sizes say "see the ds64 chunk", which holds the file's size less eight,
        // the samples' bytes and the frames.
        const qint64 frames = pcmBytes / (width * channels);
        out.append("RF64");
        put32(out, 0xFFFFFFFFu);
        out.append("WAVEds64");
        put32(out, 28);
        // One 36 is the ds64 chunk with its head; the other is the form type, the fmt chunk and
        // the data chunk's head, as in the plain header.
        put64(out, quint64(36 + 36 + pcmBytes));
        put64(out, quint64(pcmBytes));
        put64(out, quint64(frames));
        put32(out, 0); // no table of other chunks' sizes
    } else {
        out.append("RIFF");
        // 36 is the "WAVE" tag (4), the fmt chunk with its head (24) and the data chunk's head
        // (8).
        put32(out, quint32(36 + pcmBytes));
        out.append("WAVE");
    }
    out.append("fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, quint16(channels));
    put32(out, sampleRate);
    put32(out, sampleRate * quint32(width * channels));
    put16(out, quint16(width * channels));
    put16(out, quint16(bits));
    out.append("data");
    put32(out, rf64 ? 0xFFFFFFFFu : quint32(pcmBytes));
    return out;
}

PcmWave::Writer::Writer(QIODevice &out, int channels, int bits, quint32 sampleRate,
                        qint64 mostBytes)
    : m_out(out)
    , m_channels(channels)
    , m_bits(bits)
    , m_rate(sampleRate)
    , m_rf64(mostBytes > kMaxWaveBytes)
    , m_limit(mostBytes)
{
    m_start = out.pos();
    // The RF64 choice is fixed here and used again in finish(), so the rewritten header has the
    // placeholder's length.
    const QByteArray head = header(channels, bits, sampleRate, 0, m_rf64);
    m_failed = out.write(head) != head.size();
}

uchar *PcmWave::Writer::next(qsizetype bytes)
{
    // With requests of at most kPiece, the buffer never grows past two pieces; the pointer
    // returned holds only until the next call.
    if (m_buffer.size() + bytes > 2 * kPiece)
        flush();
    const qsizetype at = m_buffer.size();
    m_buffer.resize(at + bytes);
    return reinterpret_cast<uchar *>(m_buffer.data()) + at;
}

void PcmWave::Writer::flush()
{
    // Bytes past the limit are dropped, and m_written counts only what was kept, so written()
    // stops at the limit once flushed.
    const qint64 keep = qBound<qint64>(0, m_limit - m_written, m_buffer.size());
    if (!m_failed && keep > 0 && m_out.write(m_buffer.constData(), keep) != keep)
        m_failed = true;
    m_written += keep;
    m_buffer.resize(0);
}

bool PcmWave::Writer::finish()
{
    flush();
    if (m_failed || m_written <= 0)
        return false;
    const QByteArray head = header(m_channels, m_bits, m_rate, m_written, m_rf64);
    const qint64 end = m_out.pos();
    return m_out.seek(m_start) && m_out.write(head) == head.size() && m_out.seek(end);
}
