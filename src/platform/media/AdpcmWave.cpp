#include "AdpcmWave.h"

#include "Chunks.h"
#include "ImaAdpcm.h"
#include "PcmWave.h"

#include <QBuffer>
#include <QIODevice>
#include <QVector>
#include <QtEndian>
#include <climits>

namespace {

// What the header of a WAV file says.
struct Format
{
    int tag = 0;
    int channels = 0;
    quint32 rate = 0;
    int blockAlign = 0;
    QVector<int> coefficients; // Microsoft ADPCM: pairs of predictor coefficients
    qint64 dataStart = -1;
    qint64 dataBytes = 0;
    qint64 frames = -1; // from the "fact" chunk: samples a channel (-1: not said)
};

qint16 le16(const uchar *p)
{
    return qFromLittleEndian<qint16>(p);
}

// Walks the chunks of the file; a size that runs past the end stops the walk, and the data
// then ends with the file.
Format readFormat(QIODevice &in)
{
    Format f;
    if (!in.seek(0))
        return f;
    const QByteArray riff = in.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8) != "WAVE")
        return f;
    Chunks chunk(in, 12, Chunks::Sizes::LittleEndian);
    while (chunk.next()) {
        const qint64 available = chunk.available;
        if (chunk.id == "fmt " && available >= 16) {
            const QByteArray fmt = in.read(qMin<qint64>(available, 22 + 4 * 256));
            const auto *b = reinterpret_cast<const uchar *>(fmt.constData());
            if (fmt.size() < 16)
                break;
            f.tag = qFromLittleEndian<quint16>(b);
            f.channels = qFromLittleEndian<quint16>(b + 2);
            f.rate = qFromLittleEndian<quint32>(b + 4);
            f.blockAlign = qFromLittleEndian<quint16>(b + 12);
            // Microsoft ADPCM: after the size of the extension and the samples a block, how
            // many coefficient pairs follow, then the pairs.
            if (f.tag == AdpcmWave::kMicrosoftAdpcm && fmt.size() >= 22) {
                const int count = qFromLittleEndian<quint16>(b + 20);
                if (count >= 1 && count <= 256 && fmt.size() >= 22 + 4 * count)
                    for (int i = 0; i < count * 2; ++i)
                        f.coefficients.append(le16(b + 22 + 2 * i));
            }
        } else if (chunk.id == "fact" && available >= 4) {
            const QByteArray fact = in.read(4);
            if (fact.size() == 4)
                f.frames = qFromLittleEndian<quint32>(fact.constData());
        } else if (chunk.id == "data") {
            f.dataStart = chunk.body;
            f.dataBytes = available;
            break;
        }
    }
    return f;
}

// The coefficient pairs every Microsoft ADPCM decoder knows, for a header that lists none.
constexpr int kStandardCoefficients[14] = {256, 0,   512, -256, 0,    0,   192,
                                           64,  240, 0,   460,  -208, 392, -232};
constexpr int kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                 768, 614, 512, 409, 307, 230, 230, 230};
// A Microsoft ADPCM step is never below 16; nor above the most that the largest adaptation can
// grow without leaving an int (a real sound's steps stay far below either).
constexpr int kLeastDelta = 16;
constexpr int kMostDelta = INT_MAX / 768;

void putSample(uchar *&out, int sample)
{
    qToLittleEndian<qint16>(qint16(sample), out);
    out += 2;
}

// The samples of a Microsoft ADPCM block of `bytes` bytes, all channels together.
qint64 microsoftSamples(qint64 bytes, int channels)
{
    return bytes < 7 * channels ? -1 : 2 * channels + 2 * (bytes - 7 * channels);
}

// One block of Microsoft ADPCM, `bytes` long (the last may be short): for each channel its
// coefficient pair, its step, and its last two samples, the older first; then four bits a
// sample, the channels taking turns, the high half of a byte first. Its samples (as many as
// microsoftSamples() says) go to `out`, the channels interleaved; false when the block cannot
// be read.
bool decodeMicrosoftBlock(const uchar *block, qint64 bytes, const Format &f, uchar *out)
{
    const int ch = f.channels;
    if (bytes < 7 * ch)
        return false;
    int c1[2], c2[2], delta[2], s1[2], s2[2];
    for (int c = 0; c < ch; ++c) {
        const int pair = block[c];
        if (2 * pair + 1 >= f.coefficients.size())
            return false;
        c1[c] = f.coefficients[2 * pair];
        c2[c] = f.coefficients[2 * pair + 1];
        delta[c] = qBound(kLeastDelta, int(le16(block + ch + 2 * c)), kMostDelta);
        s1[c] = le16(block + 3 * ch + 2 * c);
        s2[c] = le16(block + 5 * ch + 2 * c);
    }
    for (int c = 0; c < ch; ++c)
        putSample(out, s2[c]);
    for (int c = 0; c < ch; ++c)
        putSample(out, s1[c]);
    int c = 0;
    for (qint64 i = 7 * ch; i < bytes; ++i) {
        for (const int code : {block[i] >> 4, block[i] & 0x0F}) {
            const int change = code >= 8 ? code - 16 : code;
            // A header's coefficients may be any 16-bit numbers: the sum is taken in 64 bits.
            const qint64 predicted = (qint64(s1[c]) * c1[c] + qint64(s2[c]) * c2[c]) >> 8;
            const int sample =
                int(qBound(qint64(-32768), predicted + qint64(change) * delta[c], qint64(32767)));
            s2[c] = s1[c];
            s1[c] = sample;
            delta[c] = qBound(kLeastDelta, (kAdaptation[code] * delta[c]) >> 8, kMostDelta);
            putSample(out, sample);
            c = ch == 2 ? 1 - c : 0;
        }
    }
    return true;
}

// The samples of an IMA ADPCM block of `bytes` bytes, all channels together.
qint64 imaSamples(qint64 bytes, int channels)
{
    return bytes < 4 * channels ? -1 : channels + (bytes - 4 * channels) / (4 * channels) * 8 *
                                                     channels;
}

// One block of IMA ADPCM: for each channel its first sample and step index (four bytes); then
// four bytes of each channel in turn, eight samples of four bits, the low half of a byte first.
bool decodeImaBlock(const uchar *block, qint64 bytes, const Format &f, uchar *out)
{
    const int ch = f.channels;
    if (bytes < 4 * ch)
        return false;
    ImaAdpcm::Channel state[2];
    for (int c = 0; c < ch; ++c) {
        state[c].predictor = le16(block + 4 * c);
        state[c].index = qMin<int>(block[4 * c + 2], 88);
        putSample(out, state[c].predictor);
    }
    const qint64 groups = (bytes - 4 * ch) / (4 * ch);
    for (qint64 g = 0; g < groups; ++g) {
        for (int c = 0; c < ch; ++c) {
            const uchar *codes = block + 4 * ch + (g * ch + c) * 4;
            for (int i = 0; i < 8; ++i) {
                const int code = (i & 1) ? codes[i / 2] >> 4 : codes[i / 2] & 0x0F;
                qToLittleEndian<qint16>(state[c].decode(code), out + ((g * 8 + i) * ch + c) * 2);
            }
        }
    }
    return true;
}

// Yamaha ADPCM: no blocks, one stream of four-bit codes from the first byte to the last, the
// low half of a byte first (in stereo, the low half the left channel's, the high the right's).
// A code is a sign and a size: the sample moves by (2 * size + 1) eighths of the step, and the
// step then grows or shrinks by the size, staying between 127 and 24576.
class YamahaChannel
{
public:
    int decode(int code)
    {
        static constexpr int kScale[8] = {230, 230, 230, 230, 307, 409, 512, 614};
        const int size = code & 7;
        const int diff = ((2 * size + 1) * m_step) >> 3;
        m_predictor = qBound(-32768, (code & 8) ? m_predictor - diff : m_predictor + diff, 32767);
        m_step = qBound(127, (m_step * kScale[size]) >> 8, 24576);
        return m_predictor;
    }

private:
    int m_predictor = 0;
    int m_step = 127;
};

bool convertible(const Format &f)
{
    return AdpcmWave::converts(f.tag) && f.channels >= 1 && f.channels <= 2 && f.rate >= 1000 &&
           f.rate <= 768000 && (f.blockAlign > 0 || f.tag == AdpcmWave::kYamahaAdpcm) &&
           f.dataStart >= 0 && f.dataBytes > 0;
}

// Yamaha ADPCM's samples, a piece at a time.
bool convertYamaha(QIODevice &in, const Format &f, PcmWave::Writer &out)
{
    YamahaChannel channels[2];
    qint64 at = 0;
    while (at < f.dataBytes) {
        const QByteArray piece = in.read(qMin<qint64>(PcmWave::Writer::kPiece / 4, f.dataBytes - at));
        if (piece.isEmpty())
            return false;
        const auto *codes = reinterpret_cast<const uchar *>(piece.constData());
        uchar *dst = out.next(piece.size() * 4);
        for (qsizetype i = 0; i < piece.size(); ++i) {
            putSample(dst, channels[0].decode(codes[i] & 0x0F));
            putSample(dst, channels[f.channels - 1].decode(codes[i] >> 4));
        }
        at += piece.size();
    }
    return true;
}

// Microsoft or IMA ADPCM's blocks, as many at a time as make up about a piece.
bool convertBlocks(QIODevice &in, const Format &f, PcmWave::Writer &out)
{
    const bool microsoft = f.tag == AdpcmWave::kMicrosoftAdpcm;
    const qint64 perRead = qMax<qint64>(1, PcmWave::Writer::kPiece / 4 / f.blockAlign) *
                           f.blockAlign;
    qint64 at = 0;
    while (at < f.dataBytes) {
        const QByteArray piece = in.read(qMin(perRead, f.dataBytes - at));
        if (piece.isEmpty())
            return false;
        const auto *data = reinterpret_cast<const uchar *>(piece.constData());
        for (qsizetype b = 0; b < piece.size(); b += f.blockAlign) {
            const qint64 bytes = qMin<qint64>(f.blockAlign, piece.size() - b);
            const qint64 samples = microsoft ? microsoftSamples(bytes, f.channels)
                                             : imaSamples(bytes, f.channels);
            if (samples < 0)
                return at + b > 0; // a short last block too small to hold its header
            uchar *dst = out.next(samples * 2);
            if (!(microsoft ? decodeMicrosoftBlock(data + b, bytes, f, dst)
                            : decodeImaBlock(data + b, bytes, f, dst))) {
                out.takeBack(samples * 2);
                return at + b > 0; // the sound ends with the last block that can be read
            }
        }
        at += piece.size();
    }
    return true;
}

} // namespace

int AdpcmWave::formatTag(const QByteArray &head)
{
    QBuffer buffer;
    buffer.setData(head);
    buffer.open(QIODevice::ReadOnly);
    return readFormat(buffer).tag;
}

bool AdpcmWave::converts(int tag)
{
    return tag == kMicrosoftAdpcm || tag == kImaAdpcm || tag == kYamahaAdpcm;
}

bool AdpcmWave::convert(QIODevice &in, QIODevice &out)
{
    Format f = readFormat(in);
    if (!convertible(f))
        return false;
    if (f.tag == kMicrosoftAdpcm && f.coefficients.isEmpty())
        f.coefficients =
            QVector<int>(std::begin(kStandardCoefficients), std::end(kStandardCoefficients));
    // Four bits a sample, and a block's header adds at most two samples a channel for its
    // seven bytes: at most four times the bytes, plus a block's worth.
    const qint64 most = 4 * (f.dataBytes + 8 * f.channels);
    PcmWave::Writer writer(out, f.channels, 16, f.rate, most);
    // The last block is filled out to its full size; the file says how many samples count.
    if (f.frames >= 0)
        writer.setLimit(f.frames * f.channels * 2);
    if (!in.seek(f.dataStart))
        return false;
    const bool read = f.tag == kYamahaAdpcm ? convertYamaha(in, f, writer)
                                            : convertBlocks(in, f, writer);
    return read && writer.finish();
}

QByteArray AdpcmWave::convert(const QByteArray &wave)
{
    QBuffer in;
    in.setData(wave);
    QBuffer out;
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::ReadWrite) || !convert(in, out))
        return {};
    return out.data();
}
