// An installation a pupil cannot write to: the character properties chosen on the property
// sheet last for this run, and the sheet says so once, not at every OK. Runs in a child
// process without root (root may write anywhere); a test program of its own, so that the
// child inherits no painting threads of earlier tests.

#include "support/TestEnv.h"
#include "support/Unprivileged.h"

#include "platform/agent/AgentEngine.h"
#include "platform/agent/PropertySheet.h"
#include "platform/files/AppPaths.h"

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestReadOnlyInstall : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void propertySheetSaysOnceThatChoicesLastThisRun_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("boxes");
        QTest::newRow("read-only folder") << true << 1;
        QTest::newRow("writable folder") << false << 0;
    }
    void propertySheetSaysOnceThatChoicesLastThisRun()
    {
        QFETCH(bool, readOnly);
        QFETCH(int, boxes);
        TestEnv env;
        QTemporaryDir dir;
        Unprivileged::openUp(dir.path());
        const auto readOnlyBits = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                  QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QFile::setPermissions(dir.path(), readOnly ? readOnlyBits
                                                   : readOnlyBits | QFile::WriteOwner |
                                                         QFile::WriteGroup | QFile::WriteOther);
        AppPaths::setProgramFolder(dir.path());
        const AgentSettings before = AgentEngine::settings();
        const int code = Unprivileged::run([&] {
            for (int i = 0; i < 2; ++i) {
                PropertySheet *sheet = PropertySheet::showSheet();
                sheet->balloonBox()->setChecked(i == 0);
                sheet->accept();
                if (AgentEngine::settings().balloon != (i == 0))
                    return 90; // the choice still applies for this run
            }
            for (const auto &box : env.dialogs.shown())
                if (!box.prompt.contains(QStringLiteral("until the game is closed")))
                    return 91;
            return int(env.dialogs.shown().size());
        });
        QFile::setPermissions(dir.path(), readOnlyBits | QFile::WriteOwner);
        AppPaths::setProgramFolder({});
        AgentEngine::setSettings(before);
        if (code < 0)
            QSKIP("no unprivileged user to test permissions with");
        QCOMPARE(code, boxes);
    }
};

QTEST_MAIN(TestReadOnlyInstall)
#include "tst_readonlyinstall.moc"
