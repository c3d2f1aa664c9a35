// Google Benchmark, timed by hand in a real window: how long from the menu's Add or Edit
// List click until the maintenance hub has been drawn, and how long the list of names takes
// to come up over a folder of 2,000 lists.

#include "BenchSupport.h"

#include "core/Common.h"
#include "lists/ListKinds.h"
#include "lists/ListSelectScreen.h"
#include "lists/MaintenanceHub.h"
#include "lists/SpellingListEditor.h"
#include "menu/MainMenu.h"
#include "platform/agent/FakeAgent.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Stage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

// Notes when a widget has been painted.
class PaintSpy : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only a paint of the hub itself, or of one of its controls, counts.
        if (event->type() == QEvent::Paint) {
            MaintenanceHub *hub = MaintenanceHub::loaded();
            auto *w = qobject_cast<QWidget *>(watched);
            if (hub && w && (w == hub || hub->isAncestorOf(w)))
                painted = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

QTemporaryDir *g_dir = nullptr;

void setUpFolders()
{
    g_dir = &BenchSupport::authoringFolders(QStringLiteral("Lists"));
    for (int i = 0; i < 2000; ++i) {
        QFile f(g_dir->filePath(QStringLiteral("data/Lists/list %1").arg(i)));
        f.open(QIODevice::WriteOnly);
        f.write("cat_kat_The cat sat.\r\n");
    }
}

void BM_AddOrEditListToHubDrawn(benchmark::State &state)
{
    for (auto _ : state) {
        MainMenu &menu = MainMenu::instance();
        menu.Show();
        QApplication::processEvents();
        PaintSpy spy;
        QElapsedTimer t;
        t.start();
        // The hub is made inside the click: watch every widget that comes up.
        qApp->installEventFilter(&spy);
        menu.cmdCreate->click();
        while (!(MaintenanceHub::isLoaded() && spy.painted))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        qApp->removeEventFilter(&spy);
        MaintenanceHub::instance().cmdMenu->click();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_AddOrEditListToHubDrawn)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EditActivation2000Lists(benchmark::State &state)
{
    ListSelectScreen &edit = ListSelectScreen::instance();
    edit.strAction = QStringLiteral("Spell");
    edit.Show();
    QApplication::processEvents();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        edit.activate();
        edit.File1->repaint();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (edit.File1->count() != 2000)
            state.SkipWithError("not every list was listed");
    }
    edit.Unload();
}
BENCHMARK(BM_EditActivation2000Lists)->UseManualTime()->Unit(benchmark::kMillisecond);

// A 5,000-word list for the spelling list editor.
void writeBigList()
{
    QFile f(g_dir->filePath(QStringLiteral("data/Lists/big list")));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (int i = 0; i < 5000; ++i)
        f.write(
            QStringLiteral("word%1_wurd%1_A sentence with word%1 in it.\r\n").arg(i).toLatin1());
}

SpellingListEditor &openBigList()
{
    ListKinds::editor(QStringLiteral("Spell"))(QStringLiteral("big list"));
    SpellingListEditor &f = SpellingListEditor::instance();
    f.List->repaint();
    return f;
}

// From the editor's Show to its list drawn, over a 5,000-word list; resident memory after.
void BM_EditorOpen5000Words(benchmark::State &state)
{
    writeBigList();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        SpellingListEditor &f = openBigList();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (f.List->topLevelItemCount() != 5000)
            state.SkipWithError("not every word was listed");
        state.counters["rss_kB"] = double(BenchSupport::residentKb());
        f.Unload();
        Form::reapUnloaded();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_EditorOpen5000Words)->UseManualTime()->Unit(benchmark::kMillisecond);

// Save Changes on a word of a 5,000-word list: the whole file is written again.
void BM_EditorSaveChanges5000Words(benchmark::State &state)
{
    writeBigList();
    SpellingListEditor &f = openBigList();
    for (auto _ : state) {
        f.List->setCurrentItem(f.List->topLevelItem(2500));
        f.List_DblClick();
        f.txtEPronounce->setText(QStringLiteral("changed"));
        QElapsedTimer t;
        t.start();
        const bool saved = f.SaveEditedWord();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (!saved)
            state.SkipWithError("the change was not saved");
    }
    f.Unload();
    Form::reapUnloaded();
}
BENCHMARK(BM_EditorSaveChanges5000Words)->UseManualTime()->Unit(benchmark::kMillisecond);

// Add to List on a 5,000-word list: one line appended.
void BM_EditorAdd5000Words(benchmark::State &state)
{
    writeBigList();
    SpellingListEditor &f = openBigList();
    for (auto _ : state) {
        f.txtASpell->setText(QStringLiteral("newword"));
        QElapsedTimer t;
        t.start();
        const bool added = f.AddWord();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (!added)
            state.SkipWithError("the word was not added");
    }
    f.Unload();
    Form::reapUnloaded();
}
BENCHMARK(BM_EditorAdd5000Words)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    setUpFolders();
    BenchSupport::runBenchmarks(argc, argv);
    Stage::resetForTests();
    return 0;
}
