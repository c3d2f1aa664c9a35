// Google Benchmark, timed by hand in a real window: the quiz editor over a 5,000-question
// quiz. Opening reads and lists every question; Save Changes writes the whole file again.

#include "BenchSupport.h"

#include "core/Common.h"
#include "lists/ListKinds.h"
#include "platform/agent/FakeAgent.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/Stage.h"
#include "quizzes/QuizEditor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int kQuestions = 5000;
QTemporaryDir *g_dir = nullptr;

void setUpFolders()
{
    g_dir = &BenchSupport::authoringFolders(QStringLiteral("QList"));
}

void writeBigQuiz()
{
    QFile f(g_dir->filePath(QStringLiteral("data/QList/big quiz")));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (int i = 0; i < kQuestions; ++i)
        f.write(QStringLiteral("What is question number %1 about?_Cats %1_Dogs %1_Birds %1_"
                               "Fish %1_%2_\r\n")
                    .arg(i)
                    .arg(i % 4 + 1)
                    .toLatin1());
}

QuizEditor &openBigQuiz()
{
    ListKinds::editor(QStringLiteral("Quiz"))(QStringLiteral("big quiz"));
    QuizEditor &f = QuizEditor::instance();
    f.lvwList->repaint();
    return f;
}

// From the editor's Show to its list drawn; resident memory after.
void BM_QuizEditorOpen5000(benchmark::State &state)
{
    writeBigQuiz();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QuizEditor &f = openBigQuiz();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (f.lvwList->topLevelItemCount() != kQuestions)
            state.SkipWithError("not every question was listed");
        state.counters["rss_kB"] = double(BenchSupport::residentKb());
        f.Unload();
        Form::reapUnloaded();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_QuizEditorOpen5000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Save Changes on a question in the middle: the whole file is written again.
void BM_QuizEditorSaveChanges5000(benchmark::State &state)
{
    writeBigQuiz();
    QuizEditor &f = openBigQuiz();
    int n = 0;
    for (auto _ : state) {
        f.lvwList->setCurrentItem(f.lvwList->topLevelItem(2500));
        f.lvwList_DblClick();
        f.txtEAnsw[0]->setText(QStringLiteral("Changed %1").arg(++n));
        QElapsedTimer t;
        t.start();
        const bool saved = f.SaveEditedQuizQuestion();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (!saved)
            state.SkipWithError("the change was not saved");
    }
    f.Unload();
    Form::reapUnloaded();
}
BENCHMARK(BM_QuizEditorSaveChanges5000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    setUpFolders();
    BenchSupport::runBenchmarks(argc, argv);
    Stage::resetForTests();
    return 0;
}
