// Google Benchmark, timed by hand: a 3000 x 3000 PNG, a photograph's worth of smooth colour
// and fine grain, shown at 1 inch (96 x 96) in a rich text document. Its 8-bit form goes
// through Qt's PNG reader, which scales as it reads; its 16-bit twin through PngDecoder, which
// makes it 8-bit and small row by row. Each is read several times: the processor time of one
// reading (median), the most the 16-bit decoding holds at once (PngDecoder's own count), and
// how far the resident memory's peak rose over a reading (VmHWM, reset through clear_refs
// before it; -1 where the system does not allow that).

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
#include <vector>

namespace {

constexpr int kSide = 3000;

QByteArray photographPng(bool deep)
{
    QImage image(kSide, kSide, deep ? QImage::Format_RGBX64 : QImage::Format_RGB32);
    quint32 grain = 12345;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            grain = grain * 1103515245u + 12345u;
            const int n = int(grain >> 28) - 8; // -8 to 7
            const QColor colour(std::clamp(x * 255 / kSide + n, 0, 255),
                                std::clamp(y * 255 / kSide + n, 0, 255),
                                std::clamp(128 + (x - y) * 100 / kSide + n, 0, 255));
            image.setPixelColor(x, y, colour);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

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

void BM_PngShownAtOneInch(benchmark::State &state)
{
    const bool deep = state.range(0) == 1;
    const QByteArray png = photographPng(deep);
    const QByteArray rtf =
        "{\\rtf1{\\pict\\pngblip\\picwgoal1440\\pichgoal1440 " + png.toHex() + "}}";
    state.SetLabel(deep ? "16 bits a channel" : "8 bits a channel");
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
}
BENCHMARK(BM_PngShownAtOneInch)
    ->DenseRange(0, 1)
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
