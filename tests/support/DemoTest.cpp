/*
 * Helpers for demonstration tests built on ScreenTest. openDemoStage records each step that
 * DemoRunner traces into log, and first logs any engine calls made before that step, so log keeps
 * the order things happened in. onLine sees every step and onWait sees every "wait" step with its
 * running count. clickAtWait and checkGenieKeepsOffExitDemo work by installing onWait. The check
 * drives a whole run from its start button, then reads Genie's moves out of log.
 */
#include "DemoTest.h"

#include "core/Common.h"
#include "lists/DemoRunner.h"
#include "platform/ui/Stage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>

void DemoTest::openDemoStage(const QString &listFolder)
{
    openStage(listFolder);
    loadCharacters();
    // Clears what an earlier run left: wait numbers start again at 1, and logged counts from the
    // calls that loadCharacters just cleared.
    log.clear();
    logged = 0;
    waits = 0;
    onWait = {};
    onLine = {};
    DemoRunner::setTrace([this](const QString &line) {
        // Engine calls made before this step go into the log first, so calls and steps stay in the
        // order they happened.
        flushCalls();
        log << line;
        if (onLine)
            onLine(line);
        // Only steps beginning with "wait" are counted, and waits is raised first, so the first
        // wait is 1.
        if (line.startsWith("wait") && onWait)
            onWait(++waits);
    });
}

void DemoTest::closeDemoStage(const std::function<void()> &unloadScreens)
{
    // The trace captures this test, so it is cleared before the stage closes.
    DemoRunner::setTrace({});
    closeStage(unloadScreens);
}

void DemoTest::flushCalls()
{
    const QStringList calls = env->agents.callLines();
    // logged is the number of call lines already copied, so only newer calls are appended.
    for (; logged < calls.size(); ++logged)
        log << calls.at(logged);
}

void DemoTest::clickAtWait(int at, QAbstractButton *button)
{
    onWait = [at, button](int n) {
        // A zero-time single shot delays the click until the event loop runs again, which is after
        // the wait has begun, not inside the trace call.
        if (n == at)
            QTimer::singleShot(0, button, [button] { button->click(); });
    };
}

void DemoTest::addScreenSizes()
{
    QTest::addColumn<QSize>("screen");
    // Each row is named after its size, for example "800x600".
    for (const QSize &size : {QSize(800, 600), QSize(1024, 768), QSize(1920, 1080)})
        QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())))
            << size;
}

void DemoTest::checkGenieKeepsOffExitDemo(QWidget &screen, QAbstractButton *start,
                                          QAbstractButton *exitDemo, QSize size)
{
    Stage::instance().resize(size);
    screen.resize(size);
    // Lets the new sizes be laid out before any position is read.
    QCoreApplication::processEvents();
    const Character &genie = Common::character(Common::kGenie);
    QRect exit;
    QStringList listsOver; // the lists the run opened over Exit Demo
    int listsSeen = 0;
    onWait = [&](int n) {
        // Read again at each wait, in screen's coordinates, because the layout can move the button
        // during the run.
        exit = QRect(exitDemo->mapTo(&screen, QPoint(0, 0)), exitDemo->size());
        // A list the run opens (a drop-down list) shows in the wait after the step.
        QCoreApplication::processEvents();
        // Popups are top-level windows, so they are compared with the button in global
        // coordinates.
        const QRect exitOnScreen(exitDemo->mapToGlobal(QPoint(0, 0)), exitDemo->size());
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w->windowType() != Qt::Popup)
                continue;
            ++listsSeen;
            if (w->frameGeometry().intersects(exitOnScreen))
                listsOver << QStringLiteral("wait %1: a list at %2,%3 %4x%5 over Exit Demo")
                                 .arg(n)
                                 .arg(w->x())
                                 .arg(w->y())
                                 .arg(w->width())
                                 .arg(w->height());
        }
    };
    start->click();
    flushCalls();
    // An empty rectangle means onWait never ran, so the run reached no wait.
    QVERIFY(!exit.isEmpty());
    QVERIFY2(listsOver.isEmpty(), qPrintable(listsOver.join('\n')));
    if (qEnvironmentVariableIsSet("DUMP_DEMO_LOG"))
        qWarning() << "lists seen in the waits:" << listsSeen;
    int moves = 0;
    for (const QString &line : log) {
        if (!line.startsWith("Genie:MoveTo:"))
            continue;
        // Skips the 13 characters of "Genie:MoveTo:". For "Genie:MoveTo:300,200" the box is placed
        // at 300,200 with Genie's width and height.
        const QStringList xy = line.mid(13).split(',');
        const QRect box(xy.value(0).toInt(), xy.value(1).toInt(), genie.Width(), genie.Height());
        QVERIFY2(!box.intersects(exit),
                 qPrintable(QStringLiteral("%1: %2,%3 %4x%5 over Exit Demo %6,%7 %8x%9")
                                .arg(line)
                                .arg(box.x())
                                .arg(box.y())
                                .arg(box.width())
                                .arg(box.height())
                                .arg(exit.x())
                                .arg(exit.y())
                                .arg(exit.width())
                                .arg(exit.height())));
        // Never off the screen for it either.
        QVERIFY2(QRect(QPoint(0, 0), size).intersects(box), qPrintable(line));
        ++moves;
    }
    // Requires at least 10 moves, so a run that hardly moved Genie cannot pass the check.
    QVERIFY(moves >= 10);
}
