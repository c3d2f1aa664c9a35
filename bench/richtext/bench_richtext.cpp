// Google Benchmark, timed by hand: a 3000 x 3000 PNG, a photograph's worth of smooth colour
// and fine grain, shown at 1 inch (96 x 96) in a rich text document. Its 8-bit form goes
// through Qt's PNG reader, which scales as it reads; its 16-bit twins (with real low bytes,
// plain and interlaced) through PngDecoder, which makes them 8-bit and small as it reads. Each is
// read several times: the processor time of one reading (median), the most the 16-bit decoding
// holds at once (PngDecoder's own count), and how far the resident memory's peak rose over a
// reading (VmHWM, reset through clear_refs before it; -1 where the system does not allow that).
// zlib_inflate_ms is zlib's own time to inflate each one's pixel data, the floor of decoding
// it: the 16-bit twins' data, with real low bytes, is some five times the 8-bit one's.

#include "BenchSupport.h"
#include "platform/richtext/PngDecoder.h"
#include "platform/richtext/RtfReader.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextDocument>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <png.h>
#include <vector>
#include <zlib.h>

namespace {

constexpr int kSide = 3000;

// The photograph's colour at (x, y), 8 bits a channel: smooth colour and a fine grain.
struct Grain
{
    quint32 state = 12345;
    int next() { return int((state = state * 1103515245u + 12345u) >> 28) - 8; } // -8 to 7
};

QByteArray photographPng8()
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    Grain grain;
    for (int y = 0; y < kSide; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < kSide; ++x) {
            const int n = grain.next();
            line[x] = qRgb(std::clamp(x * 255 / kSide + n, 0, 255),
                           std::clamp(y * 255 / kSide + n, 0, 255),
                           std::clamp(128 + (x - y) * 100 / kSide + n, 0, 255));
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

void appendBytes(png_structp png, png_bytep data, size_t n)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))
        ->append(reinterpret_cast<char *>(data), qsizetype(n));
}

// Its 16-bit twin as a scanner or a camera's raw converter writes one: the same colours, their
// low bytes real (the sensor's own noise below the 8-bit grain), so it compresses as such a
// picture does, to some 38 MB, not as its 8-bit twin; interlaced when asked.
QByteArray photographPng16(bool interlaced)
{
    Grain grain;
    quint32 fine = 54321;
    std::vector<png_uint_16> samples(size_t(kSide) * kSide * 3);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int n = grain.next();
            const int channels[3] = {std::clamp(x * 255 / kSide + n, 0, 255),
                                     std::clamp(y * 255 / kSide + n, 0, 255),
                                     std::clamp(128 + (x - y) * 100 / kSide + n, 0, 255)};
            for (int c = 0; c < 3; ++c) {
                fine = fine * 1664525u + 1013904223u;
                const int value = std::clamp(channels[c] * 257 + int(fine >> 24) - 128, 0, 65535);
                // Big-endian, as PNG stores it.
                auto *bytes =
                    reinterpret_cast<png_byte *>(&samples[(size_t(y) * kSide + x) * 3 + c]);
                bytes[0] = png_byte(value >> 8);
                bytes[1] = png_byte(value & 0xff);
            }
        }
    }
    std::vector<png_bytep> rows(kSide);
    for (int y = 0; y < kSide; ++y)
        rows[size_t(y)] = reinterpret_cast<png_bytep>(&samples[size_t(y) * kSide * 3]);
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &out, appendBytes, nullptr);
        png_set_IHDR(png, info, kSide, kSide, 16, PNG_COLOR_TYPE_RGB,
                     interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
    } else {
        out.clear();
    }
    png_destroy_write_struct(&png, &info);
    return out;
}

const char *const kKinds[] = {"8 bits a channel", "16 bits a channel, real low bytes",
                              "16 bits a channel, real low bytes, interlaced"};

// The peak of the resident memory (VmHWM) in kB, after setting it back to the resident memory
// now when reset; -1 when the system does not allow it.
long residentPeakKb(bool reset)
{
    if (reset) {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
            return -1;
    }
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The processor time zlib alone takes to inflate the PNG's pixel data (its IDAT chunks, into a
// buffer used over and over), in ms, the least of three: what no decoder of it can go below.
double inflateMs(const QByteArray &png)
{
    QByteArray idat;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        quint32 length = 0;
        for (int i = 0; i < 4; ++i)
            length = (length << 8) | quint8(png.at(at + i));
        if (png.mid(at + 4, 4) == "IDAT")
            idat += png.mid(at + 8, qsizetype(length));
        at += 12 + qsizetype(length);
    }
    std::vector<Bytef> out(1 << 20);
    double least = -1;
    for (int run = 0; run < 3; ++run) {
        const double start = BenchSupport::processCpuSeconds();
        z_stream z{};
        if (inflateInit(&z) != Z_OK)
            return -1;
        z.next_in = reinterpret_cast<Bytef *>(idat.data());
        z.avail_in = uInt(idat.size());
        int result = Z_OK;
        while (result == Z_OK) {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            result = inflate(&z, Z_NO_FLUSH);
        }
        inflateEnd(&z);
        if (result != Z_STREAM_END)
            return -1;
        const double used = (BenchSupport::processCpuSeconds() - start) * 1000;
        least = least < 0 ? used : std::min(least, used);
    }
    return least;
}

void BM_PngShownAtOneInch(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const bool deep = kind > 0;
    const QByteArray png = deep ? photographPng16(kind == 2) : photographPng8();
    const QByteArray rtf =
        "{\\rtf1{\\pict\\pngblip\\picwgoal1440\\pichgoal1440 " + png.toHex() + "}}";
    state.SetLabel(kKinds[kind]);
    state.counters["file_mb"] = png.size() / 1048576.0;
    std::vector<double> cpu;
    long peakGrowthKb = 0;
    for (auto _ : state) {
        QTextDocument doc;
        const long before = residentPeakKb(true);
        const double start = BenchSupport::processCpuSeconds();
        const RtfReader::Outcome outcome = RtfReader::read(rtf, doc, {});
        const double used = BenchSupport::processCpuSeconds() - start;
        const long after = residentPeakKb(false);
        if (outcome.pictures != 1)
            state.SkipWithError("the picture was not shown");
        cpu.push_back(used * 1000);
        peakGrowthKb = before < 0 || after < 0 ? -1 : std::max(peakGrowthKb, after - before);
        state.SetIterationTime(used);
    }
    std::sort(cpu.begin(), cpu.end());
    state.counters["cpu_ms"] = cpu.empty() ? -1 : cpu[cpu.size() / 2];
    state.counters["rss_peak_growth_mb"] = peakGrowthKb < 0 ? -1 : peakGrowthKb / 1024.0;
    qint64 decoderPeak = -1;
    if (deep)
        PngDecoder::decode(png, QSize(96, 96), 256LL * 1024 * 1024, &decoderPeak);
    state.counters["decoder_peak_mb"] = decoderPeak < 0 ? -1 : decoderPeak / 1048576.0;
    state.counters["zlib_inflate_ms"] = inflateMs(png);
}
BENCHMARK(BM_PngShownAtOneInch)
    ->DenseRange(0, 2)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    BenchSupport::setDefaultEnv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    BenchSupport::runBenchmarks(argc, argv);
    return 0;
}
