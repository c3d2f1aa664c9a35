#include "AiffToWave.h"

#include "Chunks.h"
#include "ImaAdpcm.h"
#include "PcmWave.h"

#include <QBuffer>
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

namespace AiffToWave {

// G.711: a code is a sign, a three-bit segment and four bits within it. mu-law's codes are
// stored inverted, and its segments are spaced by doubling from a bias of 132 that comes off
// again; A-law's have every other bit inverted, and its first two segments are as wide as
// each other.
qint16 fromMuLaw(uchar code)
{
    const int u = ~code & 0xFF;
    const int magnitude = ((((u & 0x0F) << 3) + 0x84) << ((u & 0x70) >> 4)) - 0x84;
    return qint16((u & 0x80) ? -magnitude : magnitude);
}

qint16 fromALaw(uchar code)
{
    const int a = code ^ 0x55;
    const int segment = (a & 0x70) >> 4;
    int magnitude = ((a & 0x0F) << 4) + 8;
    if (segment > 0)
        magnitude = (magnitude + 0x100) << (segment - 1);
    return qint16((a & 0x80) ? magnitude : -magnitude);
}

bool isAiff(const QByteArray &head)
{
    return head.size() >= 12 && head.startsWith("FORM") &&
           (head.mid(8, 4) == "AIFF" || head.mid(8, 4) == "AIFC");
}

bool converts(const QByteArray &compression)
{
    static const QByteArrayList kinds = {"NONE", "twos", "sowt", "ima4",
                                         "ulaw", "ULAW", "alaw", "ALAW"};
    return kinds.contains(compression);
}

QByteArray compression(const QByteArray &aiff)
{
    if (!isAiff(aiff) || aiff.mid(8, 4) != "AIFC")
        return {};
    QBuffer buffer;
    buffer.setData(aiff);
    buffer.open(QIODevice::ReadOnly);
    Chunks chunk(buffer, 12, Chunks::Sizes::BigEndian);
    while (chunk.next()) {
        if (chunk.id == "COMM")
            return chunk.available >= 22 ? buffer.read(22).mid(18, 4) : QByteArray();
    }
    return {};
}

} // namespace AiffToWave

namespace {

enum class AiffKind { Pcm, PcmLittleEndian, Ima4, MuLaw, ALaw };

// What the header of an AIFF file says.
struct AiffFormat
{
    AiffKind kind = AiffKind::Pcm;
    int channels = 0, bits = 0;
    double rate = 0;
    qint64 dataStart = -1, dataBytes = 0;
};

// Walks the chunks; a size that runs past the end stops the walk. False when the file is not
// one that convert() reads.
bool readAiffFormat(QIODevice &in, AiffFormat &f)
{
    if (!in.seek(0) || !AiffToWave::isAiff(in.read(12)))
        return false;
    if (!in.seek(8))
        return false;
    const bool compressedKind = in.read(4) == "AIFC";
    const qint64 size = in.size();
    bool haveCommon = false;
    Chunks chunk(in, 12, Chunks::Sizes::BigEndian);
    while (chunk.next()) {
        const qint64 available = chunk.available;
        if (chunk.id == "COMM" && available >= 18) {
            const QByteArray common = in.read(qMin<qint64>(available, 22));
            const auto *b = reinterpret_cast<const uchar *>(common.constData());
            if (common.size() < 18)
                return false;
            f.channels = qFromBigEndian<qint16>(b);
            f.bits = qFromBigEndian<qint16>(b + 6);
            f.rate = extended80(b + 8);
            haveCommon = true;
            if (compressedKind) {
                if (common.size() < 22)
                    return false;
                const QByteArray kind = common.mid(18, 4);
                if (kind == "sowt")
                    f.kind = AiffKind::PcmLittleEndian;
                else if (kind == "ima4")
                    f.kind = AiffKind::Ima4;
                else if (kind == "ulaw" || kind == "ULAW")
                    f.kind = AiffKind::MuLaw;
                else if (kind == "alaw" || kind == "ALAW")
                    f.kind = AiffKind::ALaw;
                else if (kind != "NONE" && kind != "twos")
                    return false; // a compressed sound: left to the decoders
            }
        } else if (chunk.id == "SSND" && available >= 8) {
            const QByteArray offset = in.read(4);
            if (offset.size() < 4)
                return false;
            const quint32 skip = qFromBigEndian<quint32>(offset.constData());
            f.dataStart = chunk.body + 8 + skip;
            f.dataBytes = available - 8 - qint64(skip);
        }
    }
    if (chunk.failed())
        return false;
    return haveCommon && f.dataStart >= 0 && f.dataBytes > 0 && f.dataStart + f.dataBytes <= size &&
           f.channels > 0 && f.channels <= 16 && f.rate >= 1000 && f.rate <= 768000;
}

// The bytes of one frame of the file (for IMA4, of one packet of each channel), and of the
// WAV's frames made from it.
qint64 frameBytesIn(const AiffFormat &f)
{
    switch (f.kind) {
    case AiffKind::Ima4:
        return qint64(AiffToWave::kIma4PacketBytes) * f.channels;
    case AiffKind::MuLaw:
    case AiffKind::ALaw:
        return f.channels;
    default:
        return qint64(f.bits / 8) * f.channels;
    }
}

qint64 frameBytesOut(const AiffFormat &f)
{
    switch (f.kind) {
    case AiffKind::Ima4:
        return qint64(AiffToWave::kIma4SamplesPerPacket) * f.channels * 2;
    case AiffKind::MuLaw:
    case AiffKind::ALaw:
        return qint64(f.channels) * 2;
    default:
        return qint64(f.bits / 8) * f.channels;
    }
}

// `frames` frames of the file, from `src` to `dst`.
void convertAiffFrames(const AiffFormat &f, const uchar *src, qint64 frames, uchar *dst)
{
    const int channels = f.channels;
    switch (f.kind) {
    case AiffKind::Ima4:
        // Packets of 34 bytes, one channel each, the channels taking turns; each gives 64
        // samples.
        for (qint64 p = 0; p < frames; ++p) {
            for (int c = 0; c < channels; ++c) {
                const QVector<qint16> samples = AiffToWave::decodeIma4Packet(
                    src + (p * channels + c) * AiffToWave::kIma4PacketBytes);
                for (int i = 0; i < AiffToWave::kIma4SamplesPerPacket; ++i)
                    qToLittleEndian<qint16>(
                        samples[i],
                        dst + ((p * AiffToWave::kIma4SamplesPerPacket + i) * channels + c) * 2);
            }
        }
        return;
    case AiffKind::MuLaw:
        for (qint64 i = 0; i < frames * channels; ++i)
            qToLittleEndian<qint16>(AiffToWave::fromMuLaw(src[i]), dst + 2 * i);
        return;
    case AiffKind::ALaw:
        for (qint64 i = 0; i < frames * channels; ++i)
            qToLittleEndian<qint16>(AiffToWave::fromALaw(src[i]), dst + 2 * i);
        return;
    default:
        break;
    }
    const int width = f.bits / 8;
    const qint64 bytes = frames * width * channels;
    for (qint64 i = 0; i < bytes; i += width) {
        if (width == 1) {
            dst[i] = uchar(src[i] ^ 0x80); // signed samples; WAV's 8-bit ones are unsigned
        } else if (f.kind == AiffKind::PcmLittleEndian) {
            for (int b = 0; b < width; ++b)
                dst[i + b] = src[i + b];
        } else {
            for (int b = 0; b < width; ++b)
                dst[i + b] = src[i + width - 1 - b];
        }
    }
}

} // namespace

namespace AiffToWave {

bool convert(QIODevice &in, QIODevice &out)
{
    AiffFormat f;
    if (!readAiffFormat(in, f))
        return false;
    const bool sixteen = f.kind == AiffKind::Ima4 || f.kind == AiffKind::MuLaw || f.kind == AiffKind::ALaw;
    if (!sixteen && f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
        return false;
    const qint64 inFrame = frameBytesIn(f), outFrame = frameBytesOut(f);
    const qint64 frames = f.dataBytes / inFrame;
    if (frames <= 0 || !in.seek(f.dataStart))
        return false;
    PcmWave::Writer writer(out, f.channels, sixteen ? 16 : f.bits,
                           quint32(std::lround(f.rate)), frames * outFrame);
    // As many frames at a time as make about a piece of the WAV.
    const qint64 perRead = qMax<qint64>(1, PcmWave::Writer::kPiece / outFrame);
    for (qint64 done = 0; done < frames;) {
        const qint64 count = qMin(perRead, frames - done);
        const QByteArray piece = in.read(count * inFrame);
        if (piece.size() != count * inFrame)
            return false;
        convertAiffFrames(f, reinterpret_cast<const uchar *>(piece.constData()), count,
                      writer.next(count * outFrame));
        done += count;
    }
    return writer.finish();
}

QByteArray convert(const QByteArray &aiff)
{
    QBuffer in;
    in.setData(aiff);
    QBuffer out;
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::ReadWrite) || !convert(in, out))
        return {};
    return out.data();
}

} // namespace AiffToWave
