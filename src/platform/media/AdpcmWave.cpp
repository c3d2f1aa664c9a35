#include "AdpcmWave.h"

#include "ImaAdpcm.h"
#include "PcmWave.h"

#include <QVector>
#include <QtEndian>

namespace {

// What the header of a WAV file says.
struct Format
{
    int tag = 0;
    int channels = 0;
    quint32 rate = 0;
    int blockAlign = 0;
    QVector<int> coefficients; // Microsoft ADPCM: pairs of predictor coefficients
    qsizetype dataStart = -1;
    qsizetype dataBytes = 0;
    qint64 frames = -1; // from the "fact" chunk: samples a channel (-1: not said)
};

qint16 le16(const uchar *p)
{
    return qFromLittleEndian<qint16>(p);
}

// Walks the chunks of the file; a size that runs past the end stops the walk, and the data
// then ends with the file.
Format readFormat(const QByteArray &wave)
{
    Format f;
    if (wave.size() < 12 || !wave.startsWith("RIFF") || wave.mid(8, 4) != "WAVE")
        return f;
    const auto *bytes = reinterpret_cast<const uchar *>(wave.constData());
    const qsizetype size = wave.size();
    qsizetype pos = 12;
    for (int chunks = 0; chunks < 256 && pos + 8 <= size; ++chunks) {
        const QByteArray id = wave.mid(pos, 4);
        const quint32 length = qFromLittleEndian<quint32>(bytes + pos + 4);
        const qsizetype body = pos + 8;
        const qsizetype available = qMin<qsizetype>(length, size - body);
        const uchar *b = bytes + body;
        if (id == "fmt " && available >= 16) {
            f.tag = qFromLittleEndian<quint16>(b);
            f.channels = qFromLittleEndian<quint16>(b + 2);
            f.rate = qFromLittleEndian<quint32>(b + 4);
            f.blockAlign = qFromLittleEndian<quint16>(b + 12);
            // Microsoft ADPCM: after the size of the extension and the samples a block, how
            // many coefficient pairs follow, then the pairs.
            if (f.tag == AdpcmWave::kMicrosoftAdpcm && available >= 22) {
                const int count = qFromLittleEndian<quint16>(b + 20);
                if (count >= 1 && count <= 256 && available >= 22 + 4 * count)
                    for (int i = 0; i < count * 2; ++i)
                        f.coefficients.append(le16(b + 22 + 2 * i));
            }
        } else if (id == "fact" && available >= 4) {
            f.frames = qFromLittleEndian<quint32>(b);
        } else if (id == "data") {
            f.dataStart = body;
            f.dataBytes = available;
            break;
        }
        pos = body + qsizetype(length) + (length & 1);
    }
    return f;
}

// The coefficient pairs every Microsoft ADPCM decoder knows, for a header that lists none.
constexpr int kStandardCoefficients[14] = {256, 0,   512, -256, 0,    0,   192,
                                           64,  240, 0,   460,  -208, 392, -232};
constexpr int kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                 768, 614, 512, 409, 307, 230, 230, 230};

// One block of Microsoft ADPCM, `bytes` long (the last may be short): for each channel its
// coefficient pair, its step, and its last two samples, the older first; then four bits a
// sample, the channels taking turns, the high half of a byte first. Its samples go to `out`,
// the channels interleaved; false when the block cannot be read.
bool decodeMicrosoftBlock(const uchar *block, qsizetype bytes, const Format &f,
                          QVector<qint16> &out)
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
        delta[c] = le16(block + ch + 2 * c);
        s1[c] = le16(block + 3 * ch + 2 * c);
        s2[c] = le16(block + 5 * ch + 2 * c);
    }
    for (int c = 0; c < ch; ++c)
        out.append(qint16(s2[c]));
    for (int c = 0; c < ch; ++c)
        out.append(qint16(s1[c]));
    int c = 0;
    for (qsizetype i = 7 * ch; i < bytes; ++i) {
        for (const int code : {block[i] >> 4, block[i] & 0x0F}) {
            const int change = code >= 8 ? code - 16 : code;
            const int predicted = (s1[c] * c1[c] + s2[c] * c2[c]) >> 8;
            const int sample = qBound(-32768, predicted + change * delta[c], 32767);
            s2[c] = s1[c];
            s1[c] = sample;
            delta[c] = qMax(16, (kAdaptation[code] * delta[c]) >> 8);
            out.append(qint16(sample));
            c = (c + 1) % ch;
        }
    }
    return true;
}

// One block of IMA ADPCM: for each channel its first sample and step index (four bytes); then
// four bytes of each channel in turn, eight samples of four bits, the low half of a byte first.
bool decodeImaBlock(const uchar *block, qsizetype bytes, const Format &f, QVector<qint16> &out)
{
    const int ch = f.channels;
    if (bytes < 4 * ch)
        return false;
    ImaAdpcm::Channel state[2];
    for (int c = 0; c < ch; ++c) {
        state[c].predictor = le16(block + 4 * c);
        state[c].index = qMin<int>(block[4 * c + 2], 88);
        out.append(qint16(state[c].predictor));
    }
    const qsizetype groups = (bytes - 4 * ch) / (4 * ch);
    const qsizetype first = out.size();
    out.resize(first + groups * 8 * ch);
    for (qsizetype g = 0; g < groups; ++g) {
        for (int c = 0; c < ch; ++c) {
            const uchar *codes = block + 4 * ch + (g * ch + c) * 4;
            for (int i = 0; i < 8; ++i) {
                const int code = (i & 1) ? codes[i / 2] >> 4 : codes[i / 2] & 0x0F;
                out[first + (g * 8 + i) * ch + c] = state[c].decode(code);
            }
        }
    }
    return true;
}

} // namespace

int AdpcmWave::formatTag(const QByteArray &head)
{
    return readFormat(head).tag;
}

QByteArray AdpcmWave::convert(const QByteArray &wave)
{
    Format f = readFormat(wave);
    const bool microsoft = f.tag == kMicrosoftAdpcm;
    if ((!microsoft && f.tag != kImaAdpcm) || f.channels < 1 || f.channels > 2 || f.rate < 1000 ||
        f.rate > 768000 || f.blockAlign <= 0 || f.dataStart < 0 || f.dataBytes <= 0)
        return {};
    if (microsoft && f.coefficients.isEmpty())
        f.coefficients =
            QVector<int>(std::begin(kStandardCoefficients), std::end(kStandardCoefficients));
    const auto *data = reinterpret_cast<const uchar *>(wave.constData()) + f.dataStart;
    // Four bits a sample: some four times the bytes the sound takes.
    if (f.dataBytes > 0x7FFFFFF0 / 5)
        return {};
    QVector<qint16> samples;
    samples.reserve(f.dataBytes * 2 + 8 * f.channels);
    for (qsizetype at = 0; at < f.dataBytes; at += f.blockAlign) {
        const qsizetype bytes = qMin<qsizetype>(f.blockAlign, f.dataBytes - at);
        const bool read = microsoft ? decodeMicrosoftBlock(data + at, bytes, f, samples)
                                    : decodeImaBlock(data + at, bytes, f, samples);
        if (!read) {
            if (at == 0)
                return {};
            break; // a short last block too small to hold its header
        }
    }
    // The last block is filled out to its full size; the file says how many samples count.
    qsizetype frames = samples.size() / f.channels;
    if (f.frames >= 0 && f.frames < frames)
        frames = qsizetype(f.frames);
    if (frames <= 0)
        return {};
    const qsizetype pcmBytes = frames * f.channels * 2;
    QByteArray out = PcmWave::header(f.channels, 16, f.rate, pcmBytes);
    const qsizetype header = out.size();
    out.resize(header + pcmBytes);
    auto *dst = reinterpret_cast<uchar *>(out.data()) + header;
    for (qsizetype i = 0; i < frames * f.channels; ++i)
        qToLittleEndian<qint16>(samples[i], dst + 2 * i);
    return out;
}
