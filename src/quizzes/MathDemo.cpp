#include "MathDemo.h"

#include "MathKeypad.h"
#include "MathQuizCreator.h"
#include "MathQuizFile.h"
#include "core/Common.h"
#include "lists/DemoHost.h"
#include "lists/RecordLine.h"
#include "lists/SpellingWordChecks.h"
#include "platform/agent/Agent.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/Waits.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace MathDemo {

namespace {

// While a run lasts nothing but Genie writes into the boxes: the keypad is off and the
// name, question and answer boxes take no typing.
void lockMathBoxes(MathQuizCreator &f, bool locked)
{
    f.Frame2->setEnabled(!locked);
    f.txtName->setReadOnly(locked);
    f.txtQuest->setReadOnly(locked);
    f.txtanswer->setReadOnly(locked);
}

void saveMathSample(MathQuizCreator &f)
{
    QList<MathQuizFile::Entry> entries;
    for (int i = 0; i < f.lvwList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = f.lvwList->topLevelItem(i);
        entries.append({row->text(0), row->text(1), row->text(2)});
    }
    if (DemoHost::saveSample(
            QStringLiteral("Math"), QStringLiteral("Quiz1"),
            RecordLine::lines(entries, &MathQuizFile::buildRecord),
            [&entries](const QString &path) { MathQuizFile::save(path, entries); }))
        f.boolListDirty = false;
}

void putMathBack(MathQuizCreator &f)
{
    DemoHost::finish(Common::boolMathDemo, f.boolDemoRunning, *f.cmdExitDemo);
    lockMathBoxes(f, false);
}

void runMathDemo(MathQuizCreator &f)
{
    lockMathBoxes(f, true);
    DemoRunner::Host host = DemoHost::host(f, f.boolStopDemo);
    // The question goes in as Add to Quiz would put it: answer and words worked out afresh.
    host.addRow = [&f](const QStringList &) { f.AddQuestionRow(); };
    host.clearList = [&f] { f.lvwList->clear(); };
    host.save = [&f] { saveMathSample(f); };
    host.end = [&f] {
        Common::character(Common::kGenie).Hide();
        putMathBack(f);
    };
    DemoRunner(host).run(Demo::MathDemo());
    // However the run ended (an error included), the keypad and the boxes work again; a
    // screen left running after an error still offers Exit Demo.
    if (!f.isUnloaded())
        lockMathBoxes(f, false);
}

} // namespace

void viewDemo(MathQuizCreator &f)
{
    if (f.boolDemoRunning)
        return;
    // The demonstration starts on an empty screen: questions not yet saved are offered for
    // saving first, and nothing starts when that save is declined or fails.
    if (!SpellingWordChecks::mayLeaveCreator(f.boolListDirty, [&f] { return f.SaveMathQuiz(); }))
        return;
    f.boolListDirty = false;
    f.boolDemoRunning = true;
    f.cmdExitDemo->show();
    f.txtName->clear();
    f.txtQuest->clear();
    f.txtanswer->clear();
    f.lvwList->clear();
    if (!DemoHost::startCharacters(f))
        return;
    Waits::DoEvents();
    if (f.isUnloaded())
        return;
    runMathDemo(f);
}

void exitDemo(MathQuizCreator &f)
{
    f.boolStopDemo = true;
    f.txtName->clear();
    f.lvwList->clear();
    DemoHost::stopCharacters({Common::kGenie});
    f.txtQuest->clear();
    f.txtanswer->clear();
    putMathBack(f);
}

void guidedArrival(MathQuizCreator &f)
{
    if (DemoHost::arrive(Common::boolMathDemo, f.boolDemoRunning, *f.cmdExitDemo))
        runMathDemo(f);
}

} // namespace MathDemo
