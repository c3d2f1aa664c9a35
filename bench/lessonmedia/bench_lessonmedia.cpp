// Google Benchmark, timed by hand: the lesson player's clip under Merlin's speech, a large
// photograph shown in its frame, and large documents shown in the pane (or refused).
//
// The player plays inside its activation, in waits, so every measure is taken by a timer
// that runs inside those waits.

#include "BenchSupport.h"

#include "core/Common.h"
#include "lessons/LessonFile.h"
#include "lessons/LessonPlayer.h"
#include "platform/agent/AgentEngine.h"
#include "platform/agent/FakeAgent.h"
#include "platform/files/AppPaths.h"
#include "platform/media/MediaPlayer.h"
#include "platform/richtext/DocumentFile.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/SlicedLayout.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Stage.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <csignal>
#include <ctime>
#include <functional>
#include <optional>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QTemporaryDir *g_dir = nullptr;

// Resident memory of the clip programs (quorbel-media) this process runs: the clip is decoded
// there, so what it costs is counted with this process's own.
double clipProgramsMb()
{
    double mb = 0;
    const QString self = QString::number(QCoreApplication::applicationPid());
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0 || !line.contains("(quorbel-media)"))
            continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() < 2 || fields.at(1) != self.toLatin1())
            continue;
        QFile status(QStringLiteral("/proc/%1/status").arg(entry));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &l : status.readAll().split('\n'))
            if (l.startsWith("VmRSS:"))
                mb += l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return mb;
}

using BenchSupport::driveUntil;
using BenchSupport::processCpuSeconds;
using BenchSupport::residentMb;

void setUpFolders()
{
    g_dir = &BenchSupport::playerFolders();
}

// A lesson "name" of these rows, the media copied from the given files.
void saveLesson(const QString &name, const QList<LessonFile::Row> &rows)
{
    LessonFile::save(g_dir->filePath(QStringLiteral("Lessons/") + name), rows, {},
                     LessonFile::CopyPolicy::Replace);
    Common::strListPath = g_dir->filePath(QStringLiteral("Lessons/") + name);
    Common::strListName = name;
}

// The fireworks clip plays while Merlin speaks over it (real characters): resident memory
// and the CPU used, as a share of one core, over the clip's first 8 seconds.
void BM_ClipUnderSpeech(benchmark::State &state)
{
    setUpFolders();
    BenchSupport::installRealCharacters();
    Common::objAgent = Agent::create(nullptr);
    Common::LoadCharacters();
    saveLesson(
        QStringLiteral("Clip"),
        {{"Video/Audio", "fireworks.mpg", QStringLiteral(QUORBEL_SOURCE_ASSETS "/fireworks.mpg")},
         {"Speech",
          "Look at the sky light up. Fireworks are made of tiny bits of metal that glow "
          "when they burn. Each colour comes from a different metal. Red comes from "
          "strontium and green from barium.",
          {}}});
    for (auto _ : state) {
        const double before = residentMb();
        LessonPlayer &player = LessonPlayer::instance();
        player.Show();
        // From the moment the clip plays, for 8 s. The lesson plays inside its own waits, and
        // a wait of ours returns only once they are over: everything is measured in the tick,
        // which runs inside them.
        double cpu0 = 0, wall = 0, cpu = 0, peak = 0, peakWithClip = 0;
        bool playingAtEnd = false;
        QElapsedTimer t;
        int looks = 0;
        driveUntil(
            [&] {
                const bool playing = player.MediaPlayer1->PlayState() == MediaPlayer::mpPlaying;
                if (!t.isValid()) {
                    if (!playing)
                        return false;
                    t.start();
                    cpu0 = processCpuSeconds();
                }
                const double own = residentMb();
                peak = qMax(peak, own);
                if (looks++ % 50 == 0) // its /proc walk is slower than a look at our own
                    peakWithClip = qMax(peakWithClip, own + clipProgramsMb());
                if (t.elapsed() < 8000)
                    return false;
                wall = t.nsecsElapsed() / 1e9;
                cpu = processCpuSeconds() - cpu0;
                playingAtEnd = playing;
                return true;
            },
            120000);
        state.counters["cpu_share_of_core"] = wall > 0 ? cpu / wall : -1;
        state.counters["rss_before_mb"] = before;
        state.counters["rss_peak_mb"] = peak;
        state.counters["rss_peak_with_clip_program_mb"] = peakWithClip;
        state.counters["clip_playing_at_end"] = playingAtEnd ? 1 : 0;
        state.SetIterationTime(wall > 0 ? wall : 1);
        BenchSupport::closeLessonPlayer();
    }
}
BENCHMARK(BM_ClipUnderSpeech)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// From Show to a 4000 x 3000 photograph painted in its frame (fake characters, so the time
// is the picture's own: read, decoded at the size shown, placed, painted).
void BM_ShowLargePicture(benchmark::State &state)
{
    setUpFolders();
    FakeAgentEngine &fake = FakeAgentEngine::install();
    Common::objAgent = Agent::create(nullptr);
    Common::LoadCharacters();
    const QString photo = g_dir->filePath(QStringLiteral("photo.jpg"));
    {
        QImage image(4000, 3000, QImage::Format_RGB32);
        QPainter p(&image);
        for (int y = 0; y < 3000; y += 100)
            for (int x = 0; x < 4000; x += 100)
                p.fillRect(x, y, 100, 100, QColor::fromHsv((x / 10 + y / 20) % 360, 160, 220));
        p.end();
        image.save(photo, "JPG", 90);
    }
    state.counters["file_mb"] = QFile(photo).size() / 1048576.0;
    saveLesson(QStringLiteral("Photo"), {{"Picture", "photo.jpg", photo}});
    double total = 0;
    int n = 0;
    for (auto _ : state) {
        fake.clearCalls();
        LessonPlayer &player = LessonPlayer::instance();
        QElapsedTimer t;
        double shownAt = -1;
        // Painted: the row has placed the picture and the window has drawn it.
        struct PaintSpy : QObject
        {
            double *at;
            QElapsedTimer *clock;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint && *at < 0)
                    *at = clock->nsecsElapsed() / 1e6;
                return false;
            }
        } spy;
        spy.at = &shownAt;
        spy.clock = &t;
        player.img->installEventFilter(&spy);
        t.start();
        player.Show();
        driveUntil([&] { return shownAt >= 0 || player.playEnded(); }, 10000);
        if (shownAt < 0) {
            // Drawn without a paint event reaching the label (an offscreen run): the end of
            // the row.
            shownAt = t.nsecsElapsed() / 1e6;
        }
        player.img->removeEventFilter(&spy);
        state.counters["shown_w"] = player.img->width();
        state.counters["shown_h"] = player.img->height();
        BenchSupport::closeLessonPlayer();
        state.SetIterationTime(shownAt / 1000.0);
        total += shownAt;
        ++n;
    }
    state.counters["show_picture_ms"] = total / n;
}
BENCHMARK(BM_ShowLargePicture)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The documents BM_ShowDocument shows: a long plain text, a page with one photograph saved as
// rich text (the picture in hexadecimal twice over), 50 MB of text alone, plain and rich, a
// table of 100,000 rows, and documents made to hold the window while they are laid out:
// 5,000 lines at the largest line spacing the format writes, one paragraph of 10,000 tabs
// under 64 stops, and three taller than Qt lays out (past 8,388,607 pixels, where its layout
// would never end), which the reader cuts: 3,000 one-letter paragraphs at the largest size,
// 100,000 at 60 pt and 7,500 lines a page high (goal for all: the window never stalls
// 100 ms; "cut" says the document shows the note that the rest is not shown).
struct DocumentCase
{
    const char *name;
    const char *file;
};
const DocumentCase kDocuments[] = {{"plain text, 4 MB, 69,000 lines", "long.txt"},
                                   {"illustrated rich text, 12 MB", "Sun.rtf"},
                                   {"plain text, 50 MB", "story.txt"},
                                   {"rich text, 50 MB", "story.rtf"},
                                   {"rich text table, 100,000 rows, 19 MB", "Register.rtf"},
                                   {"crafted: 5,000 lines at the largest spacing", "Tall.rtf"},
                                   {"crafted: 10,000 tabs in a paragraph, 64 stops", "Tabs.rtf"},
                                   {"crafted: 3,000 one-letter paragraphs at 1,638 pt", "Huge.rtf"},
                                   {"crafted: 100,000 paragraphs at 60 pt", "Sixty.rtf"},
                                   {"crafted: 7,500 lines a page high", "Pages.rtf"}};
const int kIllustrated = 1;
const int kTable = 4;
const int kTallLines = 5;
const int kTabs = 6;
const int kHugeLetters = 7;
const int kSixtyPoint = 8;
const int kPageLines = 9;

// The photograph's size and the size the page shows it at (6000 x 4500 twips).
const QSize kPhotoSize(4000, 3000);
const QSize kPhotoShown(400, 300);

// A photograph of a sunny landscape, 4000 x 3000: a sky and fields in smooth gradients, a sun,
// hills and trees, and a film grain over it all, so that it compresses as a photograph does
// (about 3 MB of JPEG) rather than as a drawing.
QByteArray photographJpeg()
{
    QImage image(kPhotoSize, QImage::Format_RGB32);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, 1800);
        sky.setColorAt(0, QColor(40, 90, 170));
        sky.setColorAt(1, QColor(200, 220, 240));
        p.fillRect(0, 0, 4000, 1800, sky);
        QRadialGradient sun(3000, 600, 500);
        sun.setColorAt(0, QColor(255, 250, 210));
        sun.setColorAt(0.4, QColor(255, 220, 120));
        sun.setColorAt(1, QColor(255, 220, 120, 0));
        p.fillRect(2500, 100, 1000, 1000, sun);
        QLinearGradient field(0, 1600, 0, 3000);
        field.setColorAt(0, QColor(120, 170, 70));
        field.setColorAt(1, QColor(40, 90, 30));
        p.fillRect(0, 1700, 4000, 1300, field);
        for (int i = 0; i < 6; ++i) {
            QRadialGradient hill(700 * i + 200, 1900, 900);
            hill.setColorAt(0, QColor(90 + 10 * i, 140, 60));
            hill.setColorAt(1, QColor(60, 110 - 5 * i, 40));
            p.setBrush(hill);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(700 * i + 200, 1950), 900, 350 + 40 * i);
        }
        for (int i = 0; i < 40; ++i) {
            const double x = (i * 977) % 4000, y = 1850 + (i * 331) % 900, r = 40 + (i * 37) % 120;
            p.setBrush(QColor(90, 70, 40));
            p.drawRect(QRectF(x - r / 8, y, r / 4, r * 1.5));
            QRadialGradient crown(x, y - r / 2, r);
            crown.setColorAt(0, QColor(70, 140, 50));
            crown.setColorAt(1, QColor(20, 70, 20));
            p.setBrush(crown);
            p.drawEllipse(QPointF(x, y - r / 2), r, r * 1.1);
        }
    }
    quint32 x = 12345;
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int i = 0; i < image.width(); ++i) {
            const int grain = int((x = x * 1103515245u + 12345u) >> 28) - 8;
            const QRgb c = line[i];
            line[i] =
                qRgb(std::clamp(qRed(c) + grain, 0, 255), std::clamp(qGreen(c) + grain, 0, 255),
                     std::clamp(qBlue(c) + grain, 0, 255));
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 91);
    return jpeg;
}

QByteArray documentBytes(int which)
{
    QByteArray out;
    if (which == 0) {
        for (int i = 1; i <= 69000; ++i)
            out += "Line " + QByteArray::number(i) +
                   ": the quick brown fox jumps over the lazy dog again.\r\n";
    } else if (which == kIllustrated) {
        QByteArray hex;
        const QByteArray jpeg = photographJpeg();
        for (qsizetype at = 0; at < jpeg.size(); at += 64)
            hex += jpeg.mid(at, 64).toHex() + '\n';
        out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard Here is the Sun:\\par\n"
              "{\\*\\shppict{\\pict\\jpegblip\\picw4000\\pich3000\\picwgoal6000\\pichgoal4500\n" +
              hex + "}}{\\nonshppict{\\pict\\wmetafile8\\picwgoal6000\\pichgoal4500\n" + hex +
              "}}\\par After the picture.\\par}";
    } else if (which == kTable) {
        // Two bordered cells a row, as a register of pupils is written.
        const QByteArray cells =
            "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx2500"
            "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx7500";
        out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard The register:\\par\n";
        for (int i = 1; i <= 100000; ++i) {
            const QByteArray n = QByteArray::number(i);
            out += "\\trowd" + cells + "\\pard\\intbl Row " + n + "\\cell Pupil number " + n +
                   " present\\cell\\row\n";
        }
        out += "\\pard The end of the register.\\par}";
    } else if (which == kTallLines) {
        // Each line exactly 22 inches high, the most the format writes.
        out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\sl-31680\\slmult0 ";
        for (int i = 1; i <= 5000; ++i)
            out += "Line " + QByteArray::number(i) + "\\line\n";
        out += "\\par}";
    } else if (which == kHugeLetters || which == kSixtyPoint) {
        const bool huge = which == kHugeLetters;
        out = huge ? "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\fs3276 "
                   : "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\fs120 ";
        out += QByteArray("a\\par\n").repeated(huge ? 3000 : 100000);
        out += '}';
    } else if (which == kPageLines) {
        // Each line exactly a page high, the most the reader gives a line.
        out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\sl-16838 ";
        for (int i = 1; i <= 7500; ++i)
            out += "Line " + QByteArray::number(i) + "\\line\n";
        out += "\\par}";
    } else if (which == kTabs) {
        out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard";
        for (int i = 1; i <= 64; ++i)
            out += "\\tx" + QByteArray::number(i * 144);
        out += ' ';
        for (int i = 0; i < 10000; ++i)
            out += "a\\tab ";
        out += "\\par}";
    } else {
        const bool rich = which == 3;
        const QByteArray paragraph = rich ? "Some words of a very long story, told again. \\par\n"
                                          : "Some words of a very long story, told again.\r\n";
        out = rich ? "{\\rtf1\\ansi " : "";
        while (out.size() < 50 * 1024 * 1024)
            out += paragraph;
        if (rich)
            out += '}';
    }
    return out;
}

// The illustrated page's photograph is really decoded by the reader, at the size the page
// shows it, or the figure would time something else: the run stops here if not.
void checkPhotographDecodes(const QByteArray &rtf)
{
    QTextDocument doc;
    const RtfReader::Outcome outcome = RtfReader::read(rtf, doc, RtfReader::Limits());
    QImage shown;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                shown = doc.resource(QTextDocument::ImageResource,
                                     QUrl(it.fragment().charFormat().toImageFormat().name()))
                            .value<QImage>();
    if (outcome.pictures != 1 || outcome.framedPictures != 0 ||
        shown.size() != kPhotoSize.scaled(kPhotoShown, Qt::KeepAspectRatio))
        qFatal("The illustrated page's photograph is not decoded (%d shown, %d framed, %dx%d)",
               outcome.pictures, outcome.framedPictures, shown.width(), shown.height());
}

// Other programs busy beside the game: a process spinning on each core the bench may run on
// (they inherit its cores: run the bench under taskset to give it the game's few), for as
// long as it lives. Each is a program of its own (a shell's empty loop), not a fork of this
// one: a fork shares the bench's memory until either writes to it, and the bench would then
// spend seconds copying its own pages (the table of an earlier run among them), which the
// game beside other programs never does.
class BusyLoops
{
public:
    BusyLoops()
    {
        cpu_set_t cores;
        CPU_ZERO(&cores);
        const int count = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 2;
        char sh[] = "sh", dashC[] = "-c", loop[] = "while :; do :; done";
        char *const args[] = {sh, dashC, loop, nullptr};
        for (int i = 0; i < count; ++i) {
            pid_t pid = 0;
            if (posix_spawnp(&pid, "sh", nullptr, nullptr, args, environ) == 0)
                m_pids.push_back(pid);
        }
    }
    ~BusyLoops()
    {
        for (const pid_t pid : m_pids) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    BusyLoops(const BusyLoops &) = delete;
    BusyLoops &operator=(const BusyLoops &) = delete;

private:
    std::vector<pid_t> m_pids;
};

// A lesson of one document row (fake characters): the time from Show to the document shown
// in the pane, or refused with the error box; the longest the window went without answering
// (the longest gap between two ticks of a 1 ms timer), over the row and the 3 s after it or
// until the pane has laid out the rest, whichever is later; the time to the end of that
// layout and the longest gap while it went on (and until the document was shown); and the
// resident memory at its peak and after. A second argument of 1 or 3 runs it beside busy loops
// on the bench's own cores (BusyLoops); of 2 or 3, a fact and the summary follow the document,
// which sets the pane's text to the document's and the fact (times to the summary's end).
void BM_ShowDocument(benchmark::State &state)
{
    const int which = int(state.range(0));
    const bool busy = (state.range(1) & 1) != 0;
    const bool summary = (state.range(1) & 2) != 0;
    setUpFolders();
    FakeAgentEngine::install();
    Common::objAgent = Agent::create(nullptr);
    Common::LoadCharacters();
    const QString file = g_dir->filePath(QString::fromLatin1(kDocuments[which].file));
    {
        const QByteArray bytes = documentBytes(which);
        if (which == kIllustrated)
            checkPhotographDecodes(bytes);
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    state.SetLabel(QByteArray(kDocuments[which].name) + (summary ? ", then the summary" : "") +
                   (busy ? ", beside busy loops" : ""));
    state.counters["file_mb"] = QFile(file).size() / 1048576.0;
    QList<LessonFile::Row> rows{{"Document", kDocuments[which].file, file}};
    if (summary)
        rows << LessonFile::Row{"Unspoken Fact", "Every pupil was there", {}}
             << LessonFile::Row{"Fact Summary", "", {}};
    saveLesson(QStringLiteral("Document"), rows);
    QFile::remove(file);
    for (auto _ : state) {
        std::optional<BusyLoops> loops;
        if (busy)
            loops.emplace();
        const double before = residentMb();
        QPointer<LessonPlayer> player(&LessonPlayer::instance());
        QElapsedTimer t;
        double shownAt = -1, lastTick = 0, stall = 0, peak = before;
        double laidOutAt = -1, layoutStall = 0, showStall = 0;
        bool refused = true, top = false;
        // The gaps between ticks, from before Show: the lesson's own waits run the window's
        // events as the pane does, and a tick late is a press that waits as long.
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const double now = t.nsecsElapsed() / 1e6;
            stall = qMax(stall, now - lastTick);
            if (shownAt < 0)
                showStall = qMax(showStall, now - lastTick);
            if (shownAt >= 0 && laidOutAt < 0)
                layoutStall = qMax(layoutStall, now - lastTick);
            lastTick = now;
        });
        t.start();
        ticker.start(1);
        player->Show();
        driveUntil(
            [&] {
                const double now = t.nsecsElapsed() / 1e6;
                peak = qMax(peak, residentMb());
                const bool gone = !player || player->isUnloaded();
                if (shownAt < 0 && (gone || player->playEnded())) {
                    shownAt = now;
                    // The summary hides the pane as it ends.
                    refused = gone || (!summary && !player->txtBigFact->isVisible());
                    top = !refused && player->txtBigFact->verticalScrollBar()->value() == 0;
                }
                // Laid out to its end: the pane lays the rest out in slices after the row.
                if (shownAt >= 0 && laidOutAt < 0 &&
                    (refused || !player ||
                     SlicedLayout::laidOutBlocks(*player->txtBigFact->document()) >=
                         player->txtBigFact->document()->blockCount()))
                    laidOutAt = now;
                return laidOutAt >= 0 && now > shownAt + 3000;
            },
            120000);
        state.counters["shown_or_refused_ms"] = shownAt;
        state.counters["refused"] = refused ? 1 : 0;
        state.counters["top_shown"] = top ? 1 : 0;
        state.counters["window_stall_max_ms"] = stall;
        state.counters["stall_until_shown_ms"] = showStall;
        state.counters["laid_out_ms"] = refused ? -1 : laidOutAt;
        state.counters["layout_stall_max_ms"] = refused || laidOutAt < 0 ? -1 : layoutStall;
        const QTextDocument *shown = player ? player->txtBigFact->document() : nullptr;
        state.counters["cut"] =
            !refused && shown &&
                    shown->lastBlock().text() == QLatin1String(RtfReader::kHeightNote)
                ? 1
                : 0;
        state.counters["rss_before_mb"] = before;
        state.counters["rss_peak_mb"] = peak;
        state.counters["rss_after_mb"] = residentMb();
        state.SetIterationTime(qMax(shownAt, 0.0) / 1000.0);
        loops.reset();
        BenchSupport::closeLessonPlayer();
        // The table, the illustrated page and the crafted documents are within the limits:
        // refused, they time nothing.
        if (refused && which != 0 && which != 2 && which != 3)
            state.SkipWithError("a document within the limits was refused");
    }
}
BENCHMARK(BM_ShowDocument)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kTable, 1), {0}})
    ->Args({kIllustrated, 1})
    ->Args({kTable, 1})
    ->Args({kTable, 2})
    ->Args({kTable, 3})
    ->Args({kTallLines, 0})
    ->Args({kTallLines, 1})
    ->Args({kTabs, 0})
    ->Args({kTabs, 1})
    ->Args({kHugeLetters, 0})
    ->Args({kHugeLetters, 1})
    ->Args({kSixtyPoint, 0})
    ->Args({kSixtyPoint, 1})
    ->Args({kPageLines, 0})
    ->Args({kPageLines, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Its clips play in the clip program of the build's program folder.
    BenchSupport::setDefaultEnv("QUORBEL_PROGRAM_DIR", QUORBEL_PROGRAM_DIR);
    BenchSupport::setDefaultEnv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchSupport::runBenchmarks(argc, argv);
    return 0;
}
