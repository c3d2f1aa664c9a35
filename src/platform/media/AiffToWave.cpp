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

// A WAV file's header for PCM samples of the given form, before `pcmBytes` of them.
QByteArray waveHeader(int channels, int bits, quint32 sampleRate, qsizetype pcmBytes)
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

constexpr int kImaSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kImaIndexMoves[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

} // namespace

namespace AiffToWave {

QVector<qint16> decodeIma4Packet(const uchar *packet)
{
    // Each packet starts afresh from its header: the top nine bits are the predictor (the
    // lower seven taken as nought), the lower seven the step index.
    const quint16 header = qFromBigEndian<quint16>(packet);
    int predictor = qint16(header & 0xFF80);
    int index = qMin(int(header & 0x7F), 88);
    QVector<qint16> samples(kIma4SamplesPerPacket);
    for (int i = 0; i < kIma4SamplesPerPacket; ++i) {
        const uchar byte = packet[2 + i / 2];
        const int code = (i & 1) ? byte >> 4 : byte & 0x0F; // low nibble first
        const int step = kImaSteps[index];
        int diff = step >> 3;
        if (code & 1)
            diff += step >> 2;
        if (code & 2)
            diff += step >> 1;
        if (code & 4)
            diff += step;
        predictor = qBound(-32768, (code & 8) ? predictor - diff : predictor + diff, 32767);
        index = qBound(0, index + kImaIndexMoves[code], 88);
        samples[i] = qint16(predictor);
    }
    return samples;
}

} // namespace AiffToWave

namespace {

// IMA4 sound: packets of 34 bytes, one channel each, the channels taking turns; each gives
// 64 samples. Written out as 16-bit PCM.
QByteArray ima4ToWave(const uchar *src, qsizetype bytes, int channels, quint32 sampleRate)
{
    const qsizetype frameBytes = qsizetype(AiffToWave::kIma4PacketBytes) * channels;
    const qsizetype packetFrames = bytes / frameBytes;
    const qsizetype pcmBytes = packetFrames * AiffToWave::kIma4SamplesPerPacket * channels * 2;
    if (packetFrames <= 0 || pcmBytes > 0x7FFFFFF0)
        return {};
    QByteArray out = waveHeader(channels, 16, sampleRate, pcmBytes);
    const qsizetype header = out.size();
    out.resize(header + pcmBytes);
    uchar *dst = reinterpret_cast<uchar *>(out.data()) + header;
    for (qsizetype f = 0; f < packetFrames; ++f) {
        for (int c = 0; c < channels; ++c) {
            const QVector<qint16> samples = AiffToWave::decodeIma4Packet(
                src + f * frameBytes + qsizetype(c) * AiffToWave::kIma4PacketBytes);
            for (int i = 0; i < AiffToWave::kIma4SamplesPerPacket; ++i) {
                const qsizetype at =
                    ((f * AiffToWave::kIma4SamplesPerPacket + i) * channels + c) * 2;
                qToLittleEndian<qint16>(samples[i], dst + at);
            }
        }
    }
    return out;
}

} // namespace

namespace AiffToWave {

bool isAiff(const QByteArray &head)
{
    return head.size() >= 12 && head.startsWith("FORM") &&
           (head.mid(8, 4) == "AIFF" || head.mid(8, 4) == "AIFC");
}

QByteArray compression(const QByteArray &aiff)
{
    if (!isAiff(aiff) || aiff.mid(8, 4) != "AIFC")
        return {};
    const auto *bytes = reinterpret_cast<const uchar *>(aiff.constData());
    qsizetype pos = 12;
    for (int chunks = 0; chunks < 256 && pos + 8 <= aiff.size(); ++chunks) {
        const quint32 length = qFromBigEndian<quint32>(bytes + pos + 4);
        if (aiff.mid(pos, 4) == "COMM")
            return length >= 22 && pos + 8 + 22 <= aiff.size() ? aiff.mid(pos + 8 + 18, 4)
                                                                : QByteArray();
        pos += 8 + qsizetype(length) + (length & 1);
    }
    return {};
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
    bool littleEndian = false, haveCommon = false, ima4 = false;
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
                else if (kind == "ima4")
                    ima4 = true;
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
        channels <= 0 || channels > 16 || !(rate >= 1000 && rate <= 768000))
        return {};
    const quint32 sampleRate = quint32(std::lround(rate));
    if (ima4)
        return ima4ToWave(bytes + dataStart, dataBytes, channels, sampleRate);
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return {};

    const int width = bits / 8;
    const qsizetype frames = dataBytes / (qsizetype(width) * channels);
    const qsizetype pcmBytes = frames * width * channels;
    if (frames <= 0 || pcmBytes > 0x7FFFFFF0)
        return {};

    QByteArray out = waveHeader(channels, bits, sampleRate, pcmBytes);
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
