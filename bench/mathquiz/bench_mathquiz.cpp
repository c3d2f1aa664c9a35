// Google Benchmark, timed by hand in a real window: the math quiz editor opening a
// 5,000-question quiz (list drawn) and its Save Changes (the whole file written again), and
// Add to Quiz on the creator, each add evaluating the question and putting it into words.

#include "BenchSupport.h"

#include "core/Common.h"
#include "lists/ListKinds.h"
#include "platform/agent/FakeAgent.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Stage.h"
#include "quizzes/MathQuizCreator.h"
#include "quizzes/MathQuizEditor.h"
#include "quizzes/MathQuizFile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir *g_dir = nullptr;

void setUpFolders()
{
    g_dir = &BenchSupport::authoringFolders(QStringLiteral("MathList"));
}

// A question of the kind a teacher writes, different for each i.
QString question(int i)
{
    switch (i % 4) {
    case 0:
        return QStringLiteral("%1 + %2").arg(i).arg(i * 3 + 7);
    case 1:
        return QStringLiteral("%1|%2 + 1|4").arg(i % 9 + 1).arg(i % 7 + 2);
    case 2:
        return QStringLiteral("(%1 - 12) * 3.5").arg(i);
    default:
        return QStringLiteral("%1 / 8").arg(i);
    }
}

void writeBigQuiz()
{
    QList<MathQuizFile::Entry> entries;
    for (int i = 0; i < 5000; ++i)
        entries.append(*MathQuizFile::makeEntry(question(i)));
    MathQuizFile::save(g_dir->filePath(QStringLiteral("data/MathList/big quiz")), entries);
}

MathQuizEditor &openBigQuiz()
{
    ListKinds::editor(QStringLiteral("Math"))(QStringLiteral("big quiz"));
    MathQuizEditor &f = MathQuizEditor::instance();
    f.lvwList->repaint();
    return f;
}

// From the editor's Show to its list drawn, over a 5,000-question quiz.
void BM_EditorOpen5000Questions(benchmark::State &state)
{
    writeBigQuiz();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        MathQuizEditor &f = openBigQuiz();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (f.lvwList->topLevelItemCount() != 5000)
            state.SkipWithError("not every question was listed");
        f.Unload();
        Form::reapUnloaded();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_EditorOpen5000Questions)->UseManualTime()->Unit(benchmark::kMillisecond);

// Save Changes on a question of a 5,000-question quiz: evaluated again, the file rewritten.
void BM_EditorSaveChanges5000Questions(benchmark::State &state)
{
    writeBigQuiz();
    MathQuizEditor &f = openBigQuiz();
    for (auto _ : state) {
        f.lvwList->setCurrentItem(f.lvwList->topLevelItem(2500));
        f.lvwList_DblClick();
        f.txtEQuestion->setText(QStringLiteral("7 * 8 + 1|2"));
        QElapsedTimer t;
        t.start();
        const bool saved = f.SaveEditedMathQuestion();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (!saved)
            state.SkipWithError("the change was not saved");
    }
    f.Unload();
    Form::reapUnloaded();
}
BENCHMARK(BM_EditorSaveChanges5000Questions)->UseManualTime()->Unit(benchmark::kMillisecond);

// Add to Quiz on the creator: a batch of 1,000 typed questions, each evaluated, put into
// words and listed; items_per_second is questions added a second.
void BM_CreatorAddQuestions(benchmark::State &state)
{
    QStringList typed;
    for (int i = 0; i < 1000; ++i)
        typed.append(question(i));
    for (auto _ : state) {
        MathQuizCreator &f = MathQuizCreator::instance();
        f.Show();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        for (const QString &q : typed) {
            f.txtQuest->setText(q);
            f.cmdAdd->click();
        }
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (f.lvwList->topLevelItemCount() != typed.size())
            state.SkipWithError("not every question was added");
        f.boolListDirty = false;
        f.Unload();
        Form::reapUnloaded();
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * typed.size());
}
BENCHMARK(BM_CreatorAddQuestions)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    setUpFolders();
    BenchSupport::runBenchmarks(argc, argv);
    Stage::resetForTests();
    return 0;
}
