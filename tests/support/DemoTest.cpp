#include "DemoTest.h"

#include "lists/DemoRunner.h"

#include <QAbstractButton>
#include <QTimer>

void DemoTest::openDemoStage(const QString &listFolder)
{
    openStage(listFolder);
    loadCharacters();
    log.clear();
    logged = 0;
    waits = 0;
    onWait = {};
    onLine = {};
    DemoRunner::setTrace([this](const QString &line) {
        flushCalls();
        log << line;
        if (onLine)
            onLine(line);
        if (line.startsWith("wait") && onWait)
            onWait(++waits);
    });
}

void DemoTest::closeDemoStage(const std::function<void()> &unloadScreens)
{
    DemoRunner::setTrace({});
    closeStage(unloadScreens);
}

void DemoTest::flushCalls()
{
    const QStringList calls = env->agents.callLines();
    for (; logged < calls.size(); ++logged)
        log << calls.at(logged);
}

void DemoTest::clickAtWait(int at, QAbstractButton *button)
{
    onWait = [at, button](int n) {
        if (n == at)
            QTimer::singleShot(0, button, [button] { button->click(); });
    };
}
