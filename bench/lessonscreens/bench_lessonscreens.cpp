// Google Benchmark, timed by hand in a real window: Edit Lesson opening a 500-row lesson
// (rows read, deciphered and listed, the list drawn), its Save with 20 newly added pictures
// of 200 KB each to copy into the lesson folder, and the resident memory with it open.

#include "BenchSupport.h"

#include "core/Common.h"
#include "lessons/LessonEditor.h"
#include "lessons/LessonFile.h"
#include "lessons/LessonRowList.h"
#include "lists/ListKinds.h"
#include "platform/agent/FakeAgent.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Stage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir *g_dir = nullptr;

void setUpFolders()
{
    static QTemporaryDir dir;
    g_dir = &dir;
    AppPaths::setProgramFolder(dir.path());
    for (const char *name : {"bBut.bmp", "bgnew.jpg", "StarMap.jpg", "StarMap.gif"})
        QFile::copy(QStringLiteral(QUORBEL_SOURCE_ASSETS "/") + QLatin1String(name),
                    dir.filePath(QLatin1String(name)));
    QDir(dir.path()).mkpath(QStringLiteral("data/Lessons"));
    QDir(dir.path()).mkpath(QStringLiteral("pictures"));
    Common::strDataPath = dir.filePath(QStringLiteral("data"));
    Common::boolMenuReady = true;
    FakeAgentEngine::install();
}

// 500 rows of the kinds a lesson has, short enough to fit the cipher's 32,766 characters.
void writeBigLesson()
{
    static const char *const labels[] = {"Speech", "Spoken Fact", "Action", "Clear Fact",
                                         "Unspoken Fact"};
    QList<LessonFile::Row> rows;
    for (int i = 0; i < 500; ++i) {
        const QString label = QLatin1String(labels[i % 5]);
        QString item;
        if (label == QLatin1String("Action"))
            item = QStringLiteral("Explain");
        else if (label != QLatin1String("Clear Fact"))
            item = QStringLiteral("Row %1 of the planets lesson: the Sun.").arg(i);
        rows.append({label, item, {}});
    }
    LessonFile::save(LessonFile::lessonFilePath(Common::strDataPath, QStringLiteral("big")), rows,
                     {true, QStringLiteral("Quiz"), QStringLiteral("Planets")},
                     LessonFile::CopyPolicy::Replace);
}

LessonEditor &openBigLesson()
{
    ListKinds::editor(QStringLiteral("Lesson"))(QStringLiteral("big"));
    LessonEditor &f = LessonEditor::instance();
    f.lvw->repaint();
    return f;
}

// From the editor's Show to its list drawn, over a 500-row lesson.
void BM_EditLessonOpen500Rows(benchmark::State &state)
{
    writeBigLesson();
    long rss = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        LessonEditor &f = openBigLesson();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (f.lvw->rowCount() != 500)
            state.SkipWithError("not every row was listed");
        QApplication::processEvents();
        rss = BenchSupport::residentKb();
        f.Unload();
        Form::reapUnloaded();
        QApplication::processEvents();
    }
    state.counters["rss_MB_open"] = double(rss) / 1024.0;
}
BENCHMARK(BM_EditLessonOpen500Rows)->UseManualTime()->Unit(benchmark::kMillisecond);

// Save on the 500-row lesson with 20 new pictures to copy (a fresh lesson folder each time).
void BM_EditLessonSave20Pictures(benchmark::State &state)
{
    writeBigLesson();
    QStringList pictures;
    const QByteArray content(200 * 1024, 'p');
    for (int i = 0; i < 20; ++i) {
        const QString path = g_dir->filePath(QStringLiteral("pictures/pic%1.jpg").arg(i));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
        pictures.append(path);
    }
    LessonEditor &f = openBigLesson();
    // Pictures picked with Add Picture: only a file chosen on the screen is copied into the
    // lesson's folder (a path read from the lesson file names nothing to copy).
    static ScriptedFileDialogs files;
    FileDialogs::install(&files);
    for (int i = 0; i < 20; ++i) {
        files.answer(pictures.at(i));
        f.addButtons.value(QStringLiteral("cmdAddPicture"))->click();
    }
    FileDialogs::install(nullptr);
    const QString folder = LessonFile::lessonFolderPath(Common::strDataPath, QStringLiteral("big"))
                               .replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (auto _ : state) {
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        f.SaveEditedLesson();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (QDir(folder).entryList(QDir::Files).size() != 20)
            state.SkipWithError("not every picture was copied");
    }
    f.Unload();
    Form::reapUnloaded();
}
BENCHMARK(BM_EditLessonSave20Pictures)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    setUpFolders();
    BenchSupport::runBenchmarks(argc, argv);
    Stage::resetForTests();
    return 0;
}
