// Google Benchmark, timed by hand in a real window: how long from the menu's Add or Edit
// List click until the maintenance hub has been drawn, and how long the list of names takes
// to come up over a folder of 2,000 lists.

#include "core/Common.h"
#include "lists/frmEdit.h"
#include "lists/frmList.h"
#include "menu/frmMenu1.h"
#include "platform/agent/FakeAgent.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Stage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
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
            frmList *hub = frmList::loaded();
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
    static QTemporaryDir dir;
    g_dir = &dir;
    AppPaths::setProgramFolder(dir.path());
    QFile::copy(QStringLiteral(QUORBEL_SOURCE_ASSETS "/bBut.bmp"), dir.filePath("bBut.bmp"));
    QDir(dir.path()).mkpath(QStringLiteral("data/Lists"));
    for (int i = 0; i < 2000; ++i) {
        QFile f(dir.filePath(QStringLiteral("data/Lists/list %1").arg(i)));
        f.open(QIODevice::WriteOnly);
        f.write("cat_kat_The cat sat.\r\n");
    }
    Common::strDataPath = dir.filePath(QStringLiteral("data"));
    Common::boolMenuReady = true; // the run's start work is done
    FakeAgentEngine::install();
}

void BM_AddOrEditListToHubDrawn(benchmark::State &state)
{
    for (auto _ : state) {
        frmMenu1 &menu = frmMenu1::instance();
        menu.Show();
        QApplication::processEvents();
        PaintSpy spy;
        QElapsedTimer t;
        t.start();
        // The hub is made inside the click: watch every widget that comes up.
        qApp->installEventFilter(&spy);
        menu.cmdCreate->click();
        while (!(frmList::isLoaded() && spy.painted))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        qApp->removeEventFilter(&spy);
        frmList::instance().cmdMenu->click();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_AddOrEditListToHubDrawn)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EditActivation2000Lists(benchmark::State &state)
{
    frmEdit &edit = frmEdit::instance();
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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    setUpFolders();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Stage::resetForTests();
    return 0;
}
