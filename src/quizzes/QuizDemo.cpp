#include "QuizDemo.h"

#include "QuizFile.h"
#include "QuizRows.h"
#include "core/Common.h"
#include "frmQuiz1.h"
#include "lists/DemoRunner.h"
#include "lists/GuidedDemo.h"
#include "lists/ListKinds.h"
#include "lists/SpellingWordChecks.h"
#include "platform/agent/Agent.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/RuntimeError.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace QuizDemo {

namespace {

// While a run lasts nothing but Genie writes into the boxes.
void lock(frmQuiz1 &f, bool locked)
{
    f.txtName->setReadOnly(locked);
    f.txtQuest->setReadOnly(locked);
    for (QLineEdit *box : f.txtAnsw)
        box->setReadOnly(locked);
    f.txtCorrect->setReadOnly(locked);
}

void emptyBoxes(frmQuiz1 &f)
{
    for (QLineEdit *box : f.txtAnsw)
        box->clear();
    f.txtQuest->clear();
    f.txtCorrect->clear();
}

// The question in the boxes goes to the end of the list as Genie typed it, unchecked.
void addQuestion(frmQuiz1 &f)
{
    const QuizFile::Entry entry{f.txtQuest->toPlainText(), f.txtAnsw[0]->text(),
                                f.txtAnsw[1]->text(),      f.txtAnsw[2]->text(),
                                f.txtAnsw[3]->text(),      f.txtCorrect->text()};
    f.lvwList->addTopLevelItem(QuizRows::makeRow(entry));
    emptyBoxes(f);
}

void saveSample(frmQuiz1 &f)
{
    const QList<QuizFile::Entry> entries = f.questions();
    QByteArray bytes;
    for (const QuizFile::Entry &entry : entries)
        bytes += QuizFile::buildRecord(entry).toLatin1() + "\r\n";
    const QString path =
        ListKinds::filePath(*ListKinds::byWord(QStringLiteral("Quiz")), QStringLiteral("Quiz1"));
    if (!DemoRunner::sampleMayBeWritten(path, bytes))
        return;
    QuizFile::save(path, entries);
    f.boolListDirty = false;
}

void endOfRun(frmQuiz1 &f)
{
    Common::character(Common::kGenie).Hide();
    GuidedDemo::Finish(Common::boolQuizDemo);
    f.boolDemoRunning = false;
    f.cmdExitDemo->hide();
    lock(f, false);
}

void run(frmQuiz1 &f)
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
        if (control == QLatin1String("txtQuest"))
            f.txtQuest->setPlainText(text);
        else if (auto *box = f.findChild<QLineEdit *>(control))
            box->setText(text);
    };
    host.addRow = [&f](const QStringList &) { addQuestion(f); };
    host.clearList = [&f] { f.lvwList->clear(); };
    host.save = [&f] { saveSample(f); };
    host.end = [&f] { endOfRun(f); };
    DemoRunner(host).run(Demo::QuizDemo());
    // However the run ended (an error included), the boxes take typing again; a screen left
    // running after an error still offers Exit Demo.
    if (!f.isUnloaded())
        lock(f, false);
}

} // namespace

void viewDemo(frmQuiz1 &f)
{
    Common::PlayClick();
    if (f.boolDemoRunning)
        return;
    // The demonstration starts on an empty screen: questions not yet saved are offered for
    // saving first, and nothing starts when that save is declined or fails.
    if (!SpellingWordChecks::mayLeaveCreator(f.boolListDirty,
                                             [&f] { return f.saveShowingErrors(); }))
        return;
    f.boolListDirty = false;
    f.boolDemoRunning = true;
    f.cmdExitDemo->show();
    f.txtName->clear();
    emptyBoxes(f);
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
    run(f);
}

void exitDemo(frmQuiz1 &f)
{
    Common::PlayClick();
    f.boolStopDemo = true;
    f.txtName->clear();
    f.lvwList->clear();
    // Each step on its own: a character that is gone must not keep the screen from being put
    // back. The characters go at once, without their hiding animation.
    auto step = [](const std::function<void()> &op) {
        try {
            op();
        } catch (const RuntimeError &) {
        }
    };
    step([] { Common::character(Common::kGenie).Stop(); });
    step([] { Common::character(Common::kGenie).StopAll(); });
    step([] { Common::character(Common::kMerlin).Stop(); });
    step([] { Common::character(Common::kMerlin).StopAll(); });
    for (int index : {Common::kGenie, Common::kMerlin})
        step([index] {
            Character &c = Common::character(index);
            if (c.Visible())
                c.Hide(true);
        });
    emptyBoxes(f);
    GuidedDemo::Finish(Common::boolQuizDemo);
    f.boolDemoRunning = false;
    f.cmdExitDemo->hide();
    lock(f, false);
}

void guidedArrival(frmQuiz1 &f)
{
    if (!Common::boolQuizDemo || f.boolDemoRunning)
        return;
    f.boolDemoRunning = true;
    f.cmdExitDemo->show();
    run(f);
}

} // namespace QuizDemo
