#include "QuizDemo.h"

#include "QuizCreator.h"
#include "QuizFile.h"
#include "QuizRows.h"
#include "core/Common.h"
#include "lists/DemoHost.h"
#include "lists/RecordLine.h"
#include "lists/SpellingWordChecks.h"
#include "platform/agent/Agent.h"
#include "platform/ui/GraphicalButton.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace QuizDemo {

namespace {

// While a run lasts nothing but Genie writes into the boxes.
void lock(QuizCreator &f, bool locked)
{
    f.txtName->setReadOnly(locked);
    f.txtQuest->setReadOnly(locked);
    for (QLineEdit *box : f.txtAnsw)
        box->setReadOnly(locked);
    f.txtCorrect->setReadOnly(locked);
}

void emptyBoxes(QuizCreator &f)
{
    for (QLineEdit *box : f.txtAnsw)
        box->clear();
    f.txtQuest->clear();
    f.txtCorrect->clear();
}

// The question in the boxes goes to the end of the list as Genie typed it, unchecked.
void addQuestion(QuizCreator &f)
{
    const QuizFile::Entry entry{f.txtQuest->toPlainText(), f.txtAnsw[0]->text(),
                                f.txtAnsw[1]->text(),      f.txtAnsw[2]->text(),
                                f.txtAnsw[3]->text(),      f.txtCorrect->text()};
    f.lvwList->addTopLevelItem(QuizRows::makeRow(entry));
    emptyBoxes(f);
}

void saveSample(QuizCreator &f)
{
    const QList<QuizFile::Entry> entries = f.questions();
    if (DemoHost::saveSample(QStringLiteral("Quiz"), QStringLiteral("Quiz1"),
                             RecordLine::lines(entries, &QuizFile::buildRecord),
                             [&entries](const QString &path) { QuizFile::save(path, entries); }))
        f.boolListDirty = false;
}

void putBack(QuizCreator &f)
{
    DemoHost::finish(Common::boolQuizDemo, f.boolDemoRunning, *f.cmdExitDemo);
    lock(f, false);
}

void run(QuizCreator &f)
{
    lock(f, true);
    DemoRunner::Host host = DemoHost::host(f, f.boolStopDemo);
    host.addRow = [&f](const QStringList &) { addQuestion(f); };
    host.clearList = [&f] { f.lvwList->clear(); };
    host.save = [&f] { saveSample(f); };
    host.end = [&f] {
        Common::character(Common::kGenie).Hide();
        putBack(f);
    };
    DemoRunner(host).run(Demo::QuizDemo());
    // However the run ended (an error included), the boxes take typing again; a screen left
    // running after an error still offers Exit Demo.
    if (!f.isUnloaded())
        lock(f, false);
}

} // namespace

void viewDemo(QuizCreator &f)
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
    if (!DemoHost::startCharacters(f))
        return;
    run(f);
}

void exitDemo(QuizCreator &f)
{
    Common::PlayClick();
    f.boolStopDemo = true;
    f.txtName->clear();
    f.lvwList->clear();
    DemoHost::stopCharacters({Common::kGenie, Common::kMerlin});
    emptyBoxes(f);
    putBack(f);
}

void guidedArrival(QuizCreator &f)
{
    if (DemoHost::arrive(Common::boolQuizDemo, f.boolDemoRunning, *f.cmdExitDemo))
        run(f);
}

} // namespace QuizDemo
