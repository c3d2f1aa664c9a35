#include "PcmWave.h"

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

} // namespace

QByteArray PcmWave::header(int channels, int bits, quint32 sampleRate, qsizetype pcmBytes)
{
    const int width = bits / 8;
    QByteArray out;
    out.reserve(44 + pcmBytes);
    out.append("RIFF");
    put32(out, quint32(36 + pcmBytes));
    out.append("WAVEfmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, quint16(channels));
    put32(out, sampleRate);
    put32(out, sampleRate * quint32(width * channels));
    put16(out, quint16(width * channels));
    put16(out, quint16(bits));
    out.append("data");
    put32(out, quint32(pcmBytes));
    return out;
}
