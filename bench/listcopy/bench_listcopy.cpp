// Google Benchmark: the import and export screens' copy routine.
// - Importing a folder of 1,000 spelling lists, one after another, each as the Import click
//   does it: the name check, the copy-onto-itself test, the existence test, the copy.
// - Exporting a lesson whose folder holds 500 MB (made at run time), with the resident
//   memory before and after: a copy streams through a small buffer, so it stays flat.

#include "core/Common.h"
#include "lists/ListCopy.h"
#include "lists/ListKinds.h"
#include "platform/files/FileOps.h"
#include "platform/files/PathResolver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Kilobytes of a /proc/self/status line ("VmRSS", "VmHWM").
double statusKb(const char *key)
{
    // Returns 0 when the file cannot be opened, as on systems without /proc, so every memory
    // counter then reads 0.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The colon keeps the match to the exact key; the value is the first word after it, so "VmRSS:
    // 51234 kB" gives 51234.
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toDouble();
    }
    // A key missing from the file also gives 0.
    return 0;
}

// Writes bytes the given number of times; a file that cannot be opened ends the run, as nothing
// after it could be measured.
void writeFile(const QString &path, const QByteArray &bytes, int times = 1)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    for (int i = 0; i < times; ++i)
        f.write(bytes);
}

void BM_ImportThousandLists(benchmark::State &state)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("stick"));
    QDir(dir.path()).mkpath(QStringLiteral("data/Lists"));
    // Set before any list path is built, so ListKinds resolves its folders under this temporary
    // data folder.
    Common::strDataPath = dir.filePath(QStringLiteral("data"));
    QByteArray list;
    for (int w = 0; w < 40; ++w)
        list += "elephant__An elephant has a long trunk and big ears.\r\n";
    QStringList names;
    for (int i = 0; i < 1000; ++i) {
        // Zero-padded to four digits ("list 0007"), which gives 1,000 distinct names.
        names << QStringLiteral("list %1").arg(i, 4, 10, QLatin1Char('0'));
        writeFile(dir.filePath(QStringLiteral("stick/") + names.last()), list);
    }
    const ListKinds::Kind *kind = ListKinds::byWord(QStringLiteral("Spell"));
    const QString stick = dir.filePath(QStringLiteral("stick"));
    // Taken after the 1,000 source files are written, so the growth counter covers only the
    // imports.
    const double rssBefore = statusKb("VmRSS");
    for (auto _ : state) {
        // The target folder is emptied outside the timing so the existence test finds nothing from
        // a previous iteration.
        state.PauseTiming();
        QDir(dir.filePath(QStringLiteral("data/Lists"))).removeRecursively();
        QDir(dir.path()).mkpath(QStringLiteral("data/Lists"));
        state.ResumeTiming();
        for (const QString &name : names) {
            ListCopy::checkName(name);
            const QString source = ListCopy::join(stick, name);
            const QString target = ListKinds::filePath(*kind, name);
            // Either test firing means the target folder was not emptied, and the run is marked as
            // failed.
            if (ListCopy::sameFile(source, target) || PathResolver::exists(target))
                state.SkipWithError("a list was there already");
            ListCopy::copyList(source, target);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * names.size());
    state.counters["rss_MB"] = statusKb("VmRSS") / 1024.0;
    state.counters["rss_growth_MB"] = (statusKb("VmRSS") - rssBefore) / 1024.0;
    // Checked once after the loop: the folder must end with exactly one file per name.
    if (FileOps::listFiles(ListKinds::folderPath(*kind)).size() != 1000)
        state.SkipWithError("not every list arrived");
}

void BM_ExportLesson500MB(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString lessons = dir.filePath(QStringLiteral("data/Lessons"));
    // The lesson file and its folder sit side by side, the folder named with an "L" before the
    // lesson's name, the layout the check below looks for.
    QDir().mkpath(lessons + QStringLiteral("/LBig Lesson/clips"));
    writeFile(lessons + QStringLiteral("/Big Lesson"), QByteArray(4096, 'x'));
    // Five clips of 100 MB each, written in 1 MB strokes (quick, and real blocks to read).
    const QByteArray megabyte(1 << 20, '\x5A');
    // Five clips of 100 one-megabyte writes make the 500 MB the byte count assumes.
    for (int i = 0; i < 5; ++i)
        writeFile(lessons + QStringLiteral("/LBig Lesson/clips/clip%1.mpg").arg(i), megabyte, 100);
    const QString stick = dir.filePath(QStringLiteral("stick"));
    const double rssBefore = statusKb("VmRSS");
    double peakAfter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(stick).removeRecursively();
        QDir().mkpath(stick);
        state.ResumeTiming();
        ListCopy::copyLesson(lessons, QStringLiteral("Big Lesson"), stick,
                             QStringLiteral("Big Lesson"));
        // Sampled only after each copy ends, so this is the highest of those readings rather than
        // a true peak during the copy.
        peakAfter = std::max(peakAfter, statusKb("VmRSS"));
    }
    // 100 << 20 is 104,857,600 bytes, the size of one whole clip.
    if (QFileInfo(stick + QStringLiteral("/LBig Lesson/clips/clip4.mpg")).size() != 100 << 20)
        state.SkipWithError("the lesson folder did not arrive whole");
    // 500 × 1,048,576 bytes per iteration, matching the clips written above.
    state.SetBytesProcessed(int64_t(state.iterations()) * 500 * (1 << 20));
    state.counters["rss_before_MB"] = rssBefore / 1024.0;
    state.counters["rss_after_MB"] = peakAfter / 1024.0;
    state.counters["rss_growth_MB"] = (peakAfter - rssBefore) / 1024.0;
}

} // namespace

// One iteration each, because one pass already copies 1,000 files or 500 MB.
BENCHMARK(BM_ImportThousandLists)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportLesson500MB)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    // A core application is enough here, since neither benchmark opens a window.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
