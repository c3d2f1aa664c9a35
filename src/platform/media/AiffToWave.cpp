#include "AiffToWave.h"

#include "ImaAdpcm.h"
#include "PcmWave.h"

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

} // namespace

namespace AiffToWave {

QVector<qint16> decodeIma4Packet(const uchar *packet)
{
    // Each packet starts afresh from its header: the top nine bits are the predictor (the
    // lower seven taken as nought), the lower seven the step index.
    const quint16 header = qFromBigEndian<quint16>(packet);
    ImaAdpcm::Channel channel{qint16(header & 0xFF80), qMin(int(header & 0x7F), 88)};
    QVector<qint16> samples(kIma4SamplesPerPacket);
    for (int i = 0; i < kIma4SamplesPerPacket; ++i) {
        const uchar byte = packet[2 + i / 2];
        samples[i] = channel.decode((i & 1) ? byte >> 4 : byte & 0x0F); // low nibble first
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
    QByteArray out = PcmWave::header(channels, 16, sampleRate, pcmBytes);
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

    QByteArray out = PcmWave::header(channels, bits, sampleRate, pcmBytes);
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
