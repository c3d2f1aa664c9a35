// The sound device is reached through a module the game opens at run time
// (platform/speech/SoundModule.h). Without a usable module the game must behave as on a
// computer with no sound device: nothing plays, nothing crashes, and standard error says why.
// The module is opened once per process, so each case runs in a child process of this test.

#include "platform/speech/AudioOut.h"
#include "platform/speech/SoundModule.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char *const kChildVariable = "QUORBEL_SOUNDMODULE_CHILD";

// The child: every use of the sound way that the game makes, with whatever module the
// program folder holds. Exits 0 when each behaved as "no device".
int childWithoutDevice()
{
    int faults = 0;
    auto check = [&faults](bool ok, const char *what) {
        if (!ok) {
            std::fprintf(stdout, "FAIL: %s\n", what);
            ++faults;
        }
    };
    check(SoundModule::get() == nullptr, "the module was opened");
    check(!AudioOut::hasDevice(), "a device was reported");
    check(AudioOut::deviceName().isEmpty(), "a device name was given");
    check(AudioOut::streamsOpen() == 0, "streams were counted");
    AudioOut out;
    check(!out.open(16000, 1.0), "a stream opened");
    check(!out.isOpen(), "the stream says it is open");
    out.append(QVector<qint16>(1600, 1000));
    out.pump();
    check(out.drained(), "an unopened stream is not drained");
    check(!out.failed(), "an unopened stream failed");
    check(out.playedSeconds() == 0.0 && out.appendedSeconds() == 0.0, "time passed");
    out.stop();
    return faults == 0 ? 0 : 1;
}

} // namespace

class tst_SoundModule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutModuleThereIsNoDevice_data()
    {
        QTest::addColumn<QByteArray>("moduleBytes"); // empty: no file at all
        QTest::addColumn<QString>("said");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("sound module was not loaded");
        QTest::newRow("not a library") << QByteArray("this is not a shared object\n")
                                       << QStringLiteral("sound module was not loaded");
        QTest::newRow("a library without the entry")
            << QByteArray("copy:libc") << QStringLiteral("is not this version's sound module");
    }
    void withoutModuleThereIsNoDevice()
    {
        QFETCH(QByteArray, moduleBytes);
        QFETCH(QString, said);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString modulePath = folder.filePath(SoundModule::fileName());
        if (moduleBytes == "copy:libc") {
            // A real shared object that opens but is not ours.
            QVERIFY(QFile::copy(QStringLiteral("/lib/x86_64-linux-gnu/libm.so.6"), modulePath) ||
                    QFile::copy(QStringLiteral("/usr/lib/x86_64-linux-gnu/libm.so.6"), modulePath));
        } else if (!moduleBytes.isEmpty()) {
            QFile f(modulePath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(moduleBytes);
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
        env.insert(QStringLiteral("QUORBEL_PROGRAM_DIR"), folder.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(child.readAllStandardError());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(out + err));
        QVERIFY2(err.contains(said), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("no sound")), qPrintable(err));
    }

    // The module the build puts in the program folder is the one found and it answers: the
    // tests that play real sound (tst_soundpath) go through it too.
    void theBuiltModuleOpens()
    {
        const SoundModule *module = SoundModule::get();
        QVERIFY2(module, "the program folder's sound module did not open");
        QCOMPARE(module->version, SoundModule::Version);
        AudioOut::hasDevice(); // any answer will do: this machine may have no device
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kChildVariable))
        return childWithoutDevice();
    tst_SoundModule test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_soundmodule.moc"
