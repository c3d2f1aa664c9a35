#include "MathDemo.h"

#include "MathKeypad.h"
#include "MathQuizFile.h"
#include "core/Common.h"
#include "frmMath.h"
#include "lists/DemoRunner.h"
#include "lists/GuidedDemo.h"
#include "lists/ListKinds.h"
#include "lists/SpellingWordChecks.h"
#include "platform/agent/Agent.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/RuntimeError.h"
#include "platform/ui/Waits.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace MathDemo {

namespace {

// While a run lasts nothing but Genie writes into the boxes: the keypad is off and the
// name, question and answer boxes take no typing.
void lock(frmMath &f, bool locked)
{
    f.Frame2->setEnabled(!locked);
    f.txtName->setReadOnly(locked);
    f.txtQuest->setReadOnly(locked);
    f.txtanswer->setReadOnly(locked);
}

void saveSample(frmMath &f)
{
    QList<MathQuizFile::Entry> entries;
    QByteArray bytes;
    for (int i = 0; i < f.lvwList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = f.lvwList->topLevelItem(i);
        entries.append({row->text(0), row->text(1), row->text(2)});
        bytes += MathQuizFile::buildRecord(entries.last()).toLatin1() + "\r\n";
    }
    const QString path =
        ListKinds::filePath(*ListKinds::byWord(QStringLiteral("Math")), QStringLiteral("Quiz1"));
    if (!DemoRunner::sampleMayBeWritten(path, bytes))
        return;
    MathQuizFile::save(path, entries);
    f.boolListDirty = false;
}

void endOfRun(frmMath &f)
{
    Common::character(Common::kGenie).Hide();
    GuidedDemo::Finish(Common::boolMathDemo);
    f.boolDemoRunning = false;
    f.cmdExitDemo->hide();
    lock(f, false);
}

void run(frmMath &f)
{
    lock(f, true);
    DemoRunner::Host host;
    host.form = &f;
    host.stopFlag = &f.boolStopDemo;
    host.panel = QStringLiteral("Picture1");
    host.rect = [&f](const QString &control) {
        auto *w = f.findChild<QWidget *>(control);
        return w ? f.scaler().exactPixelRect(w) : QRectF();
    };
    host.type = [&f](const QString &control, const QString &text) {
        if (auto *box = f.findChild<QLineEdit *>(control))
            box->setText(text);
    };
    // The question goes in as Add to Quiz would put it: answer and words worked out afresh.
    host.addRow = [&f](const QStringList &) { f.AddQuestionRow(); };
    host.clearList = [&f] { f.lvwList->clear(); };
    host.save = [&f] { saveSample(f); };
    host.end = [&f] { endOfRun(f); };
    DemoRunner(host).run(Demo::MathDemo());
    // However the run ended (an error included), the keypad and the boxes work again; a
    // screen left running after an error still offers Exit Demo.
    if (!f.isUnloaded())
        lock(f, false);
}

} // namespace

void viewDemo(frmMath &f)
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
    try {
        bool connected = false;
        try {
            connected = Common::agent().Connected();
        } catch (const RuntimeError &) {
        }
        if (!connected) {
            Agent *own = f.findChild<Agent *>();
            Common::objAgent = own ? own : Agent::create(&f);
            Common::LoadCharacters();
        }
    } catch (const RuntimeError &e) {
        if (e.number() != RuntimeError::ObjectNotSet)
            return;
    }
    try {
        Character &genie = Common::character(Common::kGenie);
        if (!genie.Visible())
            genie.Show();
    } catch (const RuntimeError &e) {
        if (e.number() != RuntimeError::ObjectNotSet)
            return;
    }
    Waits::DoEvents();
    if (f.isUnloaded())
        return;
    run(f);
}

void exitDemo(frmMath &f)
{
    f.boolStopDemo = true;
    f.txtName->clear();
    f.lvwList->clear();
    // A character that is gone must not keep the screen from being put back; Genie goes at
    // once, without his hiding animation.
    try {
        Character &genie = Common::character(Common::kGenie);
        genie.Stop();
        genie.StopAll();
        if (genie.Visible())
            genie.Hide(true);
    } catch (const RuntimeError &) {
    }
    f.txtQuest->clear();
    f.txtanswer->clear();
    GuidedDemo::Finish(Common::boolMathDemo);
    f.boolDemoRunning = false;
    f.cmdExitDemo->hide();
    lock(f, false);
}

void guidedArrival(frmMath &f)
{
    if (!Common::boolMathDemo || f.boolDemoRunning)
        return;
    f.boolDemoRunning = true;
    f.cmdExitDemo->show();
    run(f);
}

} // namespace MathDemo
