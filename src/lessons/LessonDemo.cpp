#include "LessonDemo.h"

#include "AnimationTable.h"
#include "LessonCreator.h"
#include "LessonDemoScript.h"
#include "LessonRowList.h"
#include "core/Common.h"
#include "lists/DemoHost.h"
#include "lists/DemoRunner.h"
#include "lists/GuidedDemo.h"
#include "lists/SpellingWordChecks.h"
#include "platform/agent/Agent.h"
#include "platform/files/AppPaths.h"
#include "platform/files/ProgramFile.h"
#include "platform/ui/GraphicalButton.h"
#include "platform/ui/RuntimeError.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QTreeWidgetItem>

namespace LessonDemo {

namespace {

const QString kView = QStringLiteral("&View Demo");
const QString kExit = QStringLiteral("&Exit Demo");

// Keeps the author's typing and choosing out of a box while the guided tour's run fills it;
// the run itself still sets its content. Only input that comes from the user is refused.
class InputLock : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!event->spontaneous())
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::Drop:
        case QEvent::ContextMenu:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

QList<QObject *> lockables(LessonCreator &f)
{
    return {f.txtName,   f.txtSpeech,         f.txtSpeech->viewport(),        f.txtWeb,
            f.cboAction, f.cboAction->view(), f.cboAction->view()->viewport()};
}

void lockInputs(LessonCreator &f, bool locked)
{
    InputLock *lock = f.findChild<InputLock *>(QStringLiteral("lessonDemoLock"));
    if (locked && !lock) {
        lock = new InputLock(&f);
        lock->setObjectName(QStringLiteral("lessonDemoLock"));
        for (QObject *o : lockables(f))
            o->installEventFilter(lock);
    } else if (!locked && lock) {
        for (QObject *o : lockables(f))
            o->removeEventFilter(lock);
        delete lock;
    }
}

// The end of a run, and Exit Demo: the author gets a usable screen back. The inputs locked
// by the guided start take typing again, the name is no longer held as the name of a saved
// lesson (an empty locked name could never be saved, and a later save of another lesson
// under a taken name must ask before replacing it), and no picture of the run stays up.
void giveBack(LessonCreator &f)
{
    lockInputs(f, false);
    f.txtName->setReadOnly(false);
    for (QLabel *frame : {f.fraFilebox, f.fraEditForm, f.fraCutPaste})
        frame->hide();
    f.lvw->setDemoRunning(false);
    f.boolDemoRunning = false;
    f.cmdDemo->setText(kView);
}

void emptyScreen(LessonCreator &f)
{
    f.txtName->clear();
    // A box that is already empty does not change (and marks nothing unsaved).
    if (!f.txtSpeech->toPlainText().isEmpty())
        f.txtSpeech->clear();
    f.txtWeb->clear();
    f.cboAction->setCurrentIndex(-1);
    f.lblQuiz->clear();
    while (f.lvw->rowCount() > 0)
        f.lvw->removeRow(f.lvw->rowCount());
}

// Each on its own: a character that is gone must not keep the rest from happening.
void tryStep(const std::function<void()> &op)
{
    try {
        op();
    } catch (const RuntimeError &) {
    }
}

void endOfRun(LessonCreator &f)
{
    Common::objRequest.reset();
    tryStep([] { Common::character(Common::kMerlin).Hide(); });
    tryStep([] { Common::character(Common::kGenie).Hide(); });
    GuidedDemo::Finish(Common::boolLessonDemo);
    f.boolDirty = false;
    while (f.lvw->rowCount() > 0)
        f.lvw->removeRow(f.lvw->rowCount());
    giveBack(f);
}

void appendRow(LessonCreator &f, const QString &label, const QString &item)
{
    f.lvw->insertRow(f.lvw->rowCount() + 1, label, item);
}

const char *const kFinalStretch = "lessonDemoFinalStretch";

// The picture a frame shows, from the program folder, put in when the frame first shows; a
// picture that is missing or unreadable leaves the frame empty.
void putPicture(QLabel *frame)
{
    if (!frame->pixmap().isNull())
        return;
    static const std::pair<const char *, const char *> pictures[] = {
        {"fraFilebox", "demoFilebox.png"},
        {"fraEditForm", "demoEditForm.png"},
        {"fraCutPaste", "demoCutPaste.png"}};
    for (const auto &[name, file] : pictures) {
        if (frame->objectName() != QLatin1String(name))
            continue;
        const QPixmap picture =
            ProgramFile::pixmap(AppPaths::programFile(QString::fromLatin1(file)));
        if (!picture.isNull()) {
            frame->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            frame->setPixmap(picture);
        }
    }
}

// A row position of the script: a number, or "last" for the row count at that moment.
int position(const LessonCreator &f, const QString &text)
{
    return text == QLatin1String("last") ? f.lvw->rowCount() : text.toInt();
}

// The action list the run opens may be as tall as the screen: on a small screen it would lie
// over Exit Demo, the one control the author needs while the run lasts. It is cut short above
// the button, or below it, or moved to its side, whichever leaves the most of it.
void keepListOffExitDemo(LessonCreator &f)
{
    QWidget *list = f.cboAction->view()->window();
    if (!list || list == f.window() || !list->isVisible())
        return;
    const QRect exit(f.cmdDemo->mapToGlobal(QPoint(0, 0)), f.cmdDemo->size());
    const QRect now = list->geometry();
    if (exit.isEmpty() || !list->frameGeometry().intersects(exit))
        return;
    const int gap = 4;
    QRect above = now, below = now, beside = now;
    above.setBottom(exit.top() - gap);
    below.setTop(exit.bottom() + gap);
    if (exit.left() - gap - now.width() >= 0)
        beside.moveRight(exit.left() - gap);
    else
        beside.moveLeft(exit.right() + gap);
    const QScreen *screen = f.cboAction->screen();
    QRect best;
    for (QRect r : {above, below, beside}) {
        if (screen)
            r &= screen->availableGeometry();
        if (r.height() * r.width() > best.height() * best.width() && !r.intersects(exit))
            best = r;
    }
    if (best.isEmpty())
        return;
    list->setGeometry(best);
    f.cboAction->view()->scrollTo(f.cboAction->view()->currentIndex());
}

void screenChange(LessonCreator &f, const QString &op, const QString &control,
                  const QStringList &args)
{
    if (op == QLatin1String("rowFromBox")) {
        appendRow(f, args.value(0), f.txtSpeech->toPlainText());
    } else if (op == QLatin1String("actionRow")) {
        // The name of the chosen entry, as the Add to List button stores it.
        appendRow(f, QStringLiteral("Action"), AnimationTable::name(f.cboAction->currentIndex()));
        f.cboAction->setCurrentIndex(-1);
    } else if (op == QLatin1String("choose")) {
        f.cboAction->setCurrentIndex(args.value(0).toInt());
    } else if (op == QLatin1String("focus")) {
        if (auto *w = f.findChild<QWidget *>(control))
            w->setFocus();
    } else if (op == QLatin1String("showFrame") || op == QLatin1String("hideFrame")) {
        // A picture frame stands in for a box the demonstration does not really open.
        if (auto *frame = f.findChild<QLabel *>(control)) {
            if (op == QLatin1String("showFrame"))
                putPicture(frame);
            frame->setVisible(op == QLatin1String("showFrame"));
            if (args.value(0) == QLatin1String("front"))
                frame->raise();
            else if (args.value(0) == QLatin1String("back"))
                frame->lower();
        }
    } else if (op == QLatin1String("scrollLast")) {
        if (QTreeWidgetItem *last = f.lvw->topLevelItem(f.lvw->rowCount() - 1))
            f.lvw->scrollToItem(last);
    } else if (op == QLatin1String("scrollTo") || op == QLatin1String("select") ||
               op == QLatin1String("deselect") || op == QLatin1String("removeRow")) {
        // Rows are named by position: rows the author added or removed meanwhile shift them,
        // and a position no longer there is passed over. Only that row's state changes.
        const int n = position(f, args.value(0));
        QTreeWidgetItem *row = f.lvw->topLevelItem(n - 1);
        if (!row)
            return;
        if (op == QLatin1String("scrollTo"))
            f.lvw->scrollToItem(row);
        else if (op == QLatin1String("removeRow"))
            f.lvw->removeRow(n);
        else
            row->setSelected(op == QLatin1String("select"));
    } else if (op == QLatin1String("insertRow")) {
        const int n = position(f, args.value(0));
        if (n >= 1 && n <= f.lvw->rowCount() + 1)
            f.lvw->insertRow(n, args.value(1), args.value(2));
    } else if (op == QLatin1String("caption")) {
        // The run's last stretch: from here it cannot be stopped, and an error ends it too.
        f.cmdDemo->setText(args.value(0));
        f.setProperty(kFinalStretch, true);
    } else if (op == QLatin1String("altDown")) {
        // Like the keystroke, it takes effect when events next run, in the following wait:
        // the first time it opens the action list, the second time it closes it.
        QComboBox *combo = f.cboAction;
        QTimer::singleShot(0, combo, [&f, combo] {
            if (combo->view()->isVisible()) {
                combo->hidePopup();
            } else {
                combo->showPopup();
                keepListOffExitDemo(f);
            }
        });
    }
}

void run(LessonCreator &f)
{
    f.lvw->setDemoRunning(true);
    DemoRunner::Host host;
    host.form = &f;
    host.stopFlag = &f.boolStopDemo;
    host.panel = QStringLiteral("Picture1");
    host.exitDemo = QStringLiteral("cmdDemo"); // captioned Exit Demo while the run lasts
    host.rect = [&f](const QString &control) {
        auto *w = f.findChild<QWidget *>(control);
        return w ? f.scaler().exactPixelRect(w) : QRectF();
    };
    host.type = [&f](const QString &control, const QString &text) {
        if (control == QLatin1String("txtSpeech"))
            f.txtSpeech->setPlainText(text);
        else if (auto *box = f.findChild<QLineEdit *>(control))
            box->setText(text);
    };
    host.addRow = [&f](const QStringList &row) { appendRow(f, row.value(0), row.value(1)); };
    host.screen = [&f](const QString &op, const QString &control, const QStringList &args) {
        screenChange(f, op, control, args);
    };
    host.end = [&f] { endOfRun(f); };
    f.setProperty(kFinalStretch, false);
    // A run that fails leaves the screen running with Exit Demo on offer, which puts it back;
    // once Exit Demo is no longer offered, the end's clean-up runs instead, so the screen
    // can always be used and left.
    const DemoRunner::Outcome outcome = DemoRunner(host).run(LessonDemoScript::RunLessonDemo());
    if (outcome == DemoRunner::Outcome::Failed && f.property(kFinalStretch).toBool() &&
        f.boolDemoRunning) {
        f.txtName->clear(); // as the goodbye would have left it
        endOfRun(f);
    }
    f.setProperty(kFinalStretch, false);
}

void exitDemo(LessonCreator &f)
{
    f.boolStopDemo = true;
    tryStep([] { Common::character(Common::kGenie).Stop(); });
    tryStep([] { Common::character(Common::kGenie).StopAll(); });
    tryStep([] { Common::character(Common::kMerlin).Stop(); });
    tryStep([] { Common::character(Common::kMerlin).StopAll(); });
    for (int index : {Common::kGenie, Common::kMerlin})
        tryStep([index] {
            Character &c = Common::character(index);
            if (c.Visible())
                c.Hide();
        });
    emptyScreen(f);
    GuidedDemo::Finish(Common::boolLessonDemo);
    giveBack(f);
}

void viewDemo(LessonCreator &f)
{
    // The demonstration starts on an empty screen: a lesson not yet saved is offered for
    // saving first, and nothing starts when the author cancels or the save does not happen.
    // A screen that holds nothing (emptied by an earlier run's Exit Demo) has nothing to lose.
    const bool holdsLesson = f.lvw->rowCount() > 0 || !f.txtName->text().isEmpty() ||
                             !f.txtSpeech->toPlainText().isEmpty() || !f.txtWeb->text().isEmpty();
    if (!SpellingWordChecks::mayLeaveCreator(f.boolDirty && holdsLesson, [&f] {
            return f.ValidateLesson() && f.SaveLesson() == LessonCreator::SaveResult::Saved;
        }))
        return;
    f.cmdDemo->setText(kExit);
    f.boolDemoRunning = true;
    emptyScreen(f);
    f.txtName->setReadOnly(false);
    // When the characters cannot be had, the screen stays with Exit Demo on offer.
    if (!DemoHost::startCharacters(f, false))
        return;
    run(f);
}

} // namespace

void cmdDemoClick(LessonCreator &f)
{
    Common::PlayClick();
    const QString caption = f.cmdDemo->text();
    if (!f.boolDemoRunning && caption == kView)
        viewDemo(f);
    else if (f.boolDemoRunning && caption == kExit)
        exitDemo(f);
}

void guidedStart(LessonCreator &f)
{
    if (!Common::boolLessonDemo || f.boolDemoRunning)
        return;
    f.boolDemoRunning = true;
    lockInputs(f, true);
    f.cmdDemo->setText(kExit);
    run(f);
}

} // namespace LessonDemo
