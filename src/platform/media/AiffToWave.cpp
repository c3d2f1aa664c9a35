#include "AiffToWave.h"

#include <QtEndian>
#include <cmath>

namespace {

// The sample rate is an 80-bit IEEE extended number: sign and exponent, then a 64-bit
// mantissa with its integer bit.
double extended80(const uchar *p)
{
    const int exponent = ((p[0] & 0x7F) << 8) | p[1];
    const quint64 mantissa = qFromBigEndian<quint64>(p + 2);
    if (exponent == 0 && mantissa == 0)
        return 0.0;
    const double value = std::ldexp(double(mantissa), exponent - 16383 - 63);
    return (p[0] & 0x80) ? -value : value;
}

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

namespace AiffToWave {

bool isAiff(const QByteArray &head)
{
    return head.size() >= 12 && head.startsWith("FORM") &&
           (head.mid(8, 4) == "AIFF" || head.mid(8, 4) == "AIFC");
}

QByteArray convert(const QByteArray &aiff)
{
    if (!isAiff(aiff))
        return {};
    const bool compressedKind = aiff.mid(8, 4) == "AIFC";
    const auto *bytes = reinterpret_cast<const uchar *>(aiff.constData());
    const qsizetype size = aiff.size();

    int channels = 0, bits = 0;
    double rate = 0;
    bool littleEndian = false, haveCommon = false;
    qsizetype dataStart = -1, dataBytes = 0;
    qsizetype pos = 12;
    // Walk the chunks; a size that runs past the end stops the walk.
    for (int chunks = 0; chunks < 256 && pos + 8 <= size; ++chunks) {
        const QByteArray id = aiff.mid(pos, 4);
        const quint32 length = qFromBigEndian<quint32>(bytes + pos + 4);
        const qsizetype body = pos + 8;
        const qsizetype available = qMin<qsizetype>(length, size - body);
        if (id == "COMM" && available >= 18) {
            channels = qFromBigEndian<qint16>(bytes + body);
            bits = qFromBigEndian<qint16>(bytes + body + 6);
            rate = extended80(bytes + body + 8);
            haveCommon = true;
            if (compressedKind) {
                if (available < 22)
                    return {};
                const QByteArray kind = aiff.mid(body + 18, 4);
                if (kind == "sowt")
                    littleEndian = true;
                else if (kind != "NONE" && kind != "twos")
                    return {}; // a compressed sound: left to the decoders
            }
        } else if (id == "SSND" && available >= 8) {
            const quint32 offset = qFromBigEndian<quint32>(bytes + body);
            dataStart = body + 8 + offset;
            dataBytes = available - 8 - qsizetype(offset);
        }
        pos = body + qsizetype(length) + (length & 1);
    }
    if (!haveCommon || dataStart < 0 || dataBytes <= 0 || dataStart + dataBytes > size ||
        channels <= 0 || channels > 16 || (bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
        !(rate >= 1000 && rate <= 768000))
        return {};

    const int width = bits / 8;
    const qsizetype frames = dataBytes / (qsizetype(width) * channels);
    const qsizetype pcmBytes = frames * width * channels;
    if (frames <= 0 || pcmBytes > 0x7FFFFFF0)
        return {};

    QByteArray out;
    out.reserve(44 + pcmBytes);
    out.append("RIFF");
    put32(out, quint32(36 + pcmBytes));
    out.append("WAVEfmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, quint16(channels));
    const quint32 sampleRate = quint32(std::lround(rate));
    put32(out, sampleRate);
    put32(out, sampleRate * quint32(width * channels));
    put16(out, quint16(width * channels));
    put16(out, quint16(bits));
    out.append("data");
    put32(out, quint32(pcmBytes));

    const qsizetype header = out.size();
    out.resize(header + pcmBytes);
    uchar *dst = reinterpret_cast<uchar *>(out.data()) + header;
    const uchar *src = bytes + dataStart;
    for (qsizetype i = 0; i < pcmBytes; i += width) {
        if (width == 1) {
            dst[i] = uchar(src[i] ^ 0x80); // signed samples; WAV's 8-bit ones are unsigned
        } else if (littleEndian) {
            for (int b = 0; b < width; ++b)
                dst[i + b] = src[i + b];
        } else {
            for (int b = 0; b < width; ++b)
                dst[i + b] = src[i + width - 1 - b];
        }
    }
    return out;
}

} // namespace AiffToWave
