// Fuzz target for the sounds the clip program converts before it plays them: AIFF and AIFF-C
// (plain, IMA4, mu-law, A-law) and Microsoft, IMA and Yamaha ADPCM WAV, rewritten as PCM WAV
// (CMakeLists.txt, run.sh).
//
// Input: any bytes, read as an AIFF file and as an ADPCM WAV file. Each conversion must end
// and either give nothing or a WAV file whose header says the bytes that follow it, of whole
// frames, and no more than four times the input (four bits a sample become sixteen). Anything
// else aborts.

#include "platform/media/AdpcmWave.h"
#include "platform/media/AiffToWave.h"

#include <QByteArray>
#include <QtEndian>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char *what, const QByteArray &input)
{
    std::fprintf(stderr, "%s\ninput: [%s]\n", what, input.left(400).toHex().constData());
    std::abort();
}

void check(const QByteArray &wave, const QByteArray &input)
{
    if (wave.isEmpty())
        return;
    if (wave.size() < 44 || !wave.startsWith("RIFF") || wave.mid(8, 8) != "WAVEfmt ")
        fail("not a WAV file", input);
    const auto *b = reinterpret_cast<const uchar *>(wave.constData());
    const quint32 riff = qFromLittleEndian<quint32>(b + 4);
    const int frame = qFromLittleEndian<quint16>(b + 32);
    const quint32 data = qFromLittleEndian<quint32>(b + 40);
    if (wave.mid(36, 4) != "data" || riff != quint32(wave.size() - 8) ||
        data != quint32(wave.size() - 44))
        fail("the header does not say the file's sizes", input);
    if (frame <= 0 || data == 0 || data % frame != 0)
        fail("not whole frames", input);
    if (data > 4 * quint64(input.size()))
        fail("more samples than the input can hold", input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    check(AiffToWave::convert(input), input);
    check(AdpcmWave::convert(input), input);
    AdpcmWave::formatTag(input);
    AiffToWave::compression(input);
    return 0;
}
