#pragma once

#include <QByteArray>

class QIODevice;

// The plain WAV files the media layer writes for sounds it decodes itself (AiffToWave,
// AdpcmWave).
namespace PcmWave {

// The most sample bytes a WAV file's header can say; a longer sound is written as RF64, whose
// header says its sizes in 64 bits (the system's WAV reader takes both).
constexpr qint64 kMaxWaveBytes = 0xFFFFFFFFll - 36;

// A WAV file's header for PCM samples of the given form, before `pcmBytes` of them (an RF64
// header when they are more than kMaxWaveBytes or `rf64` is set).
QByteArray header(int channels, int bits, quint32 sampleRate, qint64 pcmBytes, bool rf64 = false);

// A PCM WAV file written to `out` a piece at a time, so that a long sound is never held whole:
// its header, the samples, then the header again with the bytes there are. `mostBytes`, the
// most sample bytes there can be, chooses the kind of header; samples past a limit set (in whole
// frames) are left out.
class Writer
{
public:
    Writer(QIODevice &out, int channels, int bits, quint32 sampleRate, qint64 mostBytes);

    // Room for the next `bytes` bytes of samples (at most kPiece), to be filled at once.
    uchar *next(qsizetype bytes);
    // Leaves out the last `bytes` of the room given.
    void takeBack(qsizetype bytes) { m_buffer.chop(bytes); }
    void setLimit(qint64 bytes) { m_limit = bytes; }
    // The sample bytes so far.
    qint64 written() const { return m_written + m_buffer.size(); }
    // Writes what is held and the header with the sizes; false when a write failed or the
    // file holds no samples.
    bool finish();

    static constexpr qsizetype kPiece = 1 << 20;

private:
    void flush();

    QIODevice &m_out;
    int m_channels, m_bits;
    quint32 m_rate;
    bool m_rf64;
    qint64 m_start = 0;   // where the header begins in `out`
    qint64 m_written = 0; // sample bytes written to `out`
    qint64 m_limit;
    bool m_failed = false;
    QByteArray m_buffer;
};

} // namespace PcmWave
