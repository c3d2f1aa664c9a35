/*
 * Tests reading and saving Set, the three-line file in the program folder holding the intro
 * choice, the edit password and the data folder, and the password hashing behind its second line.
 * Every test gets a temporary folder with program and Share/Data in it, a ScriptedDialogs that
 * records each box instead of showing it, and an end hook that only counts program ends; cleanup
 * removes the dialogs and hook before the folder is deleted. boxKind and boxes reduce the recorded
 * boxes to short strings, so a test compares the whole list of boxes shown. ReadSetFile gives back
 * SetContents even when Set fails, with defaults in the parts it could not read. SaveSetFile's
 * result is empty on failure and otherwise holds what was written.
 */
#include "core/PasswordKey.h"
#include "core/SettingsFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EndProgram.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestFiles.h"

using namespace TestFiles;

namespace {

// What a box said, shortly: "error 53", "error 62", "warning" or the prompt itself.
QString boxKind(const ScriptedDialogs::Shown &s)
{
    // The word after "error number " (13 characters) is the box's number, so a prompt containing
    // "error number 62 ..." becomes "error 62".
    if (s.title == QStringLiteral("Error Occurred")) {
        const qsizetype at = s.prompt.indexOf(QStringLiteral("error number "));
        return QStringLiteral("error ") + s.prompt.mid(at + 13).section(u' ', 0, 0);
    }
    // Only the exact network-path warning, with this title and an OK button alone, counts as
    // "warning"; any other box gives its whole prompt, so an unexpected box shows up as text in a
    // comparison.
    if (s.prompt == NetworkPathWarningText() && s.title == QStringLiteral("Quorbel") &&
        s.style == vbOKOnly)
        return QStringLiteral("warning");
    return s.prompt;
}

} // namespace

class tst_SettingsFile : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    // Records every box shown and answers it as scripted; answerMsgBox sets the answer.
    ScriptedDialogs m_dialogs;
    // Counts end requests, so a test can see that an end was asked for while the run goes on.
    int m_ends = 0;

    QString program() const { return m_dir->path() + "/program"; }
    QString setFile() const { return program() + "/Set"; }
    QStringList boxes() const
    {
        QStringList out;
        for (const auto &s : m_dialogs.shown())
            out << boxKind(s);
        return out;
    }

private Q_SLOTS:
    void init()
    {
        m_dir = new QTemporaryDir;
        QDir().mkpath(program());
        // The existing folder outside the program folder that the "<net>" rows and several saves
        // refer to.
        QDir().mkpath(m_dir->path() + "/Share/Data");
        m_dialogs.clear();
        Dialogs::install(&m_dialogs);
        m_ends = 0;
        Program::setEndHook([this](int) { ++m_ends; });
    }
    void cleanup()
    {
        // Dialogs and the end hook are removed first, so a later test never records into this
        // test's objects.
        Dialogs::install(nullptr);
        Program::setEndHook({});
        Program::resetForTests();
        delete m_dir;
    }

    // The shipped Set must be exactly these bytes: "Intro" plays the intro, the empty second line
    // means no password, "local" puts the data in the program folder, and reading it shows no box.
    void shippedSetMeansIntroNoPasswordLocal()
    {
        const QByteArray shipped = fileBytes(qEnvironmentVariable("QUORBEL_ASSETS") + "/Set");
        QCOMPARE(shipped, QByteArray("Intro\r\n\r\nlocal\r\n"));
        putBytes(setFile(), shipped);
        const SetContents c = ReadSetFile(program());
        QVERIFY(c.playIntro);
        QCOMPARE(c.editPassword, QString());
        QCOMPARE(c.dataPath, program());
        QCOMPARE(boxes(), QStringList());
    }

    void reading_data()
    {
        // "<missing>" stands for no file, "<net>" in the file and in dataPath for an existing
        // folder outside the program folder, "<prog>" for the program folder.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("playIntro");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("dataPath");
        QTest::addColumn<QStringList>("shown");
        const QStringList none;
        QTest::newRow("no intro") << QByteArray("No Intro\r\npw\r\nlocal\r\n") << false << "pw"
                                  << "<prog>" << none;
        QTest::newRow("intro in lower case") << QByteArray("intro\r\n\r\nlocal\r\n") << false << ""
                                             << "<prog>" << none;
        QTest::newRow("intro and a blank") << QByteArray("Intro \r\n\r\nlocal\r\n") << false << ""
                                           << "<prog>" << none;
        QTest::newRow("LF line ends") << QByteArray("Intro\n\nlocal\n") << true << ""
                                      << "<prog>" << none;
        QTest::newRow("password blanks kept")
            << QByteArray("Intro\r\n  my pw \r\nlocal\r\n") << true << "  my pw "
            << "<prog>" << none;
        QTest::newRow("8-bit password") << QByteArray("Intro\r\ncaf\xe9\r\nlocal\r\n") << true
                                        << QString::fromUtf8("caf\xc3\xa9") << "<prog>" << none;
        QTest::newRow("two lines") << QByteArray("Intro\r\npw\r\n") << true << "pw"
                                   << "<prog>" << none;
        QTest::newRow("two lines, no last line end") << QByteArray("Intro\r\npw") << true << "pw"
                                                     << "<prog>" << none;
        QTest::newRow("lines after the third")
            << QByteArray("Intro\r\n\r\nlocal\r\nextra\r\n") << true << ""
            << "<prog>" << none;
        QTest::newRow("network folder") << QByteArray("Intro\r\n\r\n<net>\r\n") << true << ""
                                        << "<net>" << none;
        // "Local" with a capital is not the keyword, so it is a path to a folder that does not
        // exist.
        QTest::newRow("Local is a path") << QByteArray("Intro\r\n\r\nLocal\r\n") << true << ""
                                         << "Local" << QStringList{"warning"};
        QTest::newRow("unreachable UNC path")
            << QByteArray("No Intro\r\n\r\n\\\\server\\share\\Data\r\n") << false << ""
            << "\\\\server\\share\\Data" << QStringList{"warning"};
        // An empty third line is an empty path and is warned about like any missing folder.
        QTest::newRow("empty line 3") << QByteArray("Intro\r\n\r\n\r\n") << true << ""
                                      << "" << QStringList{"warning"};
        // When Set cannot be read, the defaults are no intro, no password and the program folder.
        QTest::newRow("missing file") << QByteArray("<missing>") << false << ""
                                      << "<prog>" << QStringList{"error 53"};
        // An empty file gives the end-of-file box twice; a single line gives it once.
        QTest::newRow("empty file") << QByteArray() << false << ""
                                    << "<prog>" << QStringList{"error 62", "error 62"};
        QTest::newRow("one line") << QByteArray("Intro\r\n") << true << ""
                                  << "<prog>" << QStringList{"error 62"};
        QTest::newRow("binary") << QByteArray("\x00\xff\x01\x02\x00Intro", 10) << false << ""
                                << "<prog>" << QStringList{"error 62"};
        QTest::newRow("huge line 1")
            << QByteArray(kMaxSetLineBytes + 10, 'x') + "\r\npw\r\nlocal\r\n"
            << false << ""
            << "<prog>" << QStringList{"error 75"};
        QTest::newRow("huge line 3")
            << QByteArray("Intro\r\npw\r\n") + QByteArray(kMaxSetLineBytes + 10, 'x') << true
            << "pw"
            << "<prog>" << QStringList{"error 75"};
        QTest::newRow("huge tail never read")
            << QByteArray("Intro\r\npw\r\nlocal\r\n") + QByteArray(4 << 20, '\0') << true << "pw"
            << "<prog>" << none;
    }
    // ending starts true, so the later check proves ReadSetFile leaves it false when no box was
    // answered Yes; the last check proves reading leaves Set byte for byte as it was, or leaves it
    // absent.
    void reading()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, playIntro);
        QFETCH(QString, password);
        QFETCH(QString, dataPath);
        QFETCH(QStringList, shown);
        const QString net = m_dir->path() + "/Share/Data";
        if (bytes != "<missing>")
            putBytes(setFile(), QByteArray(bytes).replace("<net>", net.toLatin1()));
        bool ending = true;
        const SetContents c = ReadSetFile(program(), &ending);
        QCOMPARE(boxes(), shown);
        QVERIFY(!ending);
        QCOMPARE(m_ends, 0);
        QCOMPARE(c.playIntro, playIntro);
        QCOMPARE(c.editPassword, password);
        QCOMPARE(c.dataPath, QString(dataPath).replace("<prog>", program()).replace("<net>", net));
        if (bytes != "<missing>")
            QCOMPARE(fileBytes(setFile()), QByteArray(bytes).replace("<net>", net.toLatin1()));
        else
            QVERIFY(!QFile::exists(setFile())); // reading never creates it
    }

    // The folder is found although its separators are backslashes and its case differs from
    // Share/Data, and the text is kept exactly as written, with no warning.
    void networkPathIsFoundInAnyCaseAndKeptAsRead()
    {
        const QString typed = m_dir->path() + "\\share\\DATA";
        putBytes(setFile(), "Intro\r\n\r\n" + typed.toLatin1() + "\r\n");
        const SetContents c = ReadSetFile(program());
        QCOMPARE(boxes(), QStringList());
        QCOMPARE(c.dataPath, typed);
    }

    // A share path in line 3 means the folder where that share is mounted on this computer
    // (here a share the desktop opened, under $XDG_RUNTIME_DIR/gvfs).
    void sharePathMeansItsMountedFolder()
    {
        const QString runtime = m_dir->path() + "/run";
        const QString mounted = runtime + "/gvfs/smb-share:server=nas,share=lists/Data";
        QDir().mkpath(mounted);
        // The variable is changed only for the read and restored before any check, so a failing
        // comparison cannot leave it changed for later tests.
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        putBytes(setFile(), "Intro\r\n\r\n\\\\NAS\\lists\\data\r\n");
        const SetContents c = ReadSetFile(program());
        qputenv("XDG_RUNTIME_DIR", saved);
        QCOMPARE(boxes(), QStringList());
        // Share and folder are matched in any case, and the result is the mounted folder's real
        // spelling, Data.
        QCOMPARE(c.dataPath, mounted);
    }

    // Every box about Set names the file and says in words what is wrong with it.
    void errorBoxesNameTheFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("says");
        QTest::newRow("missing") << QByteArray("<missing>") << "53"
                                 << "is missing";
        QTest::newRow("folder") << QByteArray("<folder>") << "75"
                                << "is a folder";
        // Read as every data file is: a link is a missing file (a whole Set outside with a
        // password of its own opens nothing), said as a link, and a FIFO is not waited on.
        QTest::newRow("link") << QByteArray("<link>") << "53"
                              << "is a symbolic link, which this program does not follow";
        QTest::newRow("FIFO") << QByteArray("<fifo>") << "75"
                              << "is not a file";
        QTest::newRow("empty") << QByteArray() << "62"
                               << "ends before line 1";
        QTest::newRow("one line") << QByteArray("Intro\r\n") << "62"
                                  << "ends before line 2";
        QTest::newRow("huge line") << QByteArray(kMaxSetLineBytes + 10, 'x') << "75"
                                   << "line 1 is too long";
    }
    // Set is each bad form in turn while a valid Set with the password "known" sits outside. The
    // empty password shows that a link to it was not followed. The read runs under finishesWithin
    // and fails with "the reading waited on Set" if it does not finish. The first box must name
    // Set in quotes and say what is wrong.
    void errorBoxesNameTheFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, number);
        QFETCH(QString, says);
        const QString outside = m_dir->path() + "/Share/Set";
        putBytes(outside, "No Intro\r\nknown\r\nlocal\r\n");
        if (bytes == "<folder>")
            QDir().mkpath(setFile());
        else if (bytes == "<link>")
            QVERIFY(QFile::link(outside, setFile()));
        else if (bytes == "<fifo>")
            QVERIFY(makeFifo(setFile()));
        else if (bytes != "<missing>")
            putBytes(setFile(), bytes);
        SetContents c;
        QVERIFY2(finishesWithin([&] { c = ReadSetFile(program()); }, setFile()),
                 "the reading waited on Set");
        QVERIFY(c.editPassword.isEmpty());
        QVERIFY(!m_dialogs.shown().isEmpty());
        const QString prompt = m_dialogs.shown().first().prompt;
        QCOMPARE(boxKind(m_dialogs.shown().first()), "error " + number);
        QVERIFY2(prompt.contains('"' + setFile() + '"'), qPrintable(prompt));
        QVERIFY2(prompt.contains(says), qPrintable(prompt));
    }

    // Set is found whatever the case of its name.
    void setInAnyCaseIsFound()
    {
        putBytes(program() + "/SET", "Intro\r\npw\r\nlocal\r\n");
        const SetContents c = ReadSetFile(program());
        QVERIFY(c.playIntro);
        QCOMPARE(c.editPassword, QString("pw"));
    }

    void yesEndsTheReadingAtOnce_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("missing") << QByteArray("<missing>");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("folder") << QByteArray("<folder>");
    }
    // Answering Yes to the first error box ends at once: ending turns true, the end hook runs once
    // and no other box follows.
    void yesEndsTheReadingAtOnce()
    {
        QFETCH(QByteArray, bytes);
        if (bytes == "<folder>")
            QDir().mkpath(setFile());
        else if (bytes != "<missing>")
            putBytes(setFile(), bytes);
        m_dialogs.answerMsgBox(vbYes);
        bool ending = false;
        ReadSetFile(program(), &ending);
        QVERIFY(ending);
        QCOMPARE(m_ends, 1);
        QCOMPARE(m_dialogs.shown().size(), 1);
        QCOMPARE(m_dialogs.shown().first().title, QString("Error Occurred"));
        // Masking with 7 keeps the button part of the style, which must be Yes and No.
        QCOMPARE(m_dialogs.shown().first().style & 7, int(vbYesNo));
    }

    void setFileLines_data()
    {
        QTest::addColumn<bool>("intro");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("network");
        QTest::addColumn<QString>("netPath");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("intro, local")
            << true << "" << false << "" << QStringList{"Intro", "", "local"};
        QTest::newRow("local ignores a path")
            << false << "h" << false << "\\\\srv\\x" << QStringList{"No Intro", "h", "local"};
        QTest::newRow("network") << false << "" << true << "\\\\srv\\share"
                                 << QStringList{"No Intro", "", "\\\\srv\\share"};
    }
    void setFileLines()
    {
        QFETCH(bool, intro);
        QFETCH(QString, stored);
        QFETCH(bool, network);
        QFETCH(QString, netPath);
        QFETCH(QStringList, lines);
        QCOMPARE(SetFileLines(intro, stored, network, netPath), lines);
    }

    void saveWritesThreeCrLfLinesAndRoundTrips()
    {
        putBytes(setFile(), "Intro\r\n\r\nlocal\r\n");
        const QString net = m_dir->path() + "/Share/Data";
        const auto saved = SaveSetFile(program(), false, "open sesame", QString(), true, net);
        QVERIFY(saved);
        QCOMPARE(boxes(), QStringList());
        // Three lines each ending in CR LF split on LF into four parts, the last empty, each line
        // keeping its CR.
        const QList<QByteArray> lines = fileBytes(setFile()).split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QByteArray("No Intro\r"));
        QVERIFY(lines[1].startsWith("pbkdf2-sha256$"));
        QVERIFY(!lines[1].contains("open sesame"));
        QCOMPARE(lines[2], net.toLatin1() + '\r');
        QCOMPARE(lines[3], QByteArray());

        // Memory holds what the file holds, never the plain text.
        QCOMPARE(saved->editPassword + '\r', QString::fromLatin1(lines[1]));
        QCOMPARE(saved->dataPath, net);
        QVERIFY(!saved->playIntro);

        // Reading the saved file gives the same hash, which matches the password typed and not one
        // a letter short.
        const SetContents read = ReadSetFile(program());
        QCOMPARE(read.editPassword, saved->editPassword);
        QCOMPARE(read.dataPath, net);
        QVERIFY(PasswordMatches("open sesame", read.editPassword));
        QVERIFY(!PasswordMatches("open sesam", read.editPassword));
    }

    void saveWithLocalOptionWritesLocal()
    {
        putBytes(setFile(), "Intro\r\n\r\n\\\\old\\path\r\n");
        // Intro on, no typed or stored password and network off, so the old share path gives way
        // to "local".
        const auto saved =
            SaveSetFile(program(), true, QString(), QString(), false, "\\\\old\\path");
        QVERIFY(saved);
        QCOMPARE(fileBytes(setFile()), QByteArray("Intro\r\n\r\nlocal\r\n"));
        QCOMPARE(saved->dataPath, program());
        QCOMPARE(saved->editPassword, QString());
    }

    // Published PBKDF2-HMAC-SHA-256 results (RFC 7914's, and others made with a second
    // implementation): a stored password from any earlier run must still match.
    void passwordKeyMatchesPublishedResults_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<int>("keyBytes");
        QTest::addColumn<QByteArray>("key");
        // SHA-256 gives 32 bytes per block, so a 64-byte key takes two blocks, a 16-byte key part
        // of one and a 40-byte key one block and 8 bytes of a second; zero bytes inside password
        // and salt are part of the input.
        QTest::newRow("one round, two blocks")
            << QByteArray("passwd") << QByteArray("salt") << 1 << 64
            << QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                          "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
        QTest::newRow("many rounds")
            << QByteArray("password") << QByteArray("salt") << 4096 << 32
            << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
        QTest::newRow("zero bytes inside, key shorter than a block")
            << QByteArray("pass\0word", 9) << QByteArray("sa\0lt", 5) << 4096 << 16
            << QByteArray("89b69d0516f829893c696226650a8687");
        QTest::newRow("empty password, part of a second block")
            << QByteArray() << QByteArray("salt") << 2 << 40
            << QByteArray("62384466264daadc4144018c6bd864648272b34da8980d31521ffcce92ae003b"
                          "bf34cc19ec05e240");
    }
    void passwordKeyMatchesPublishedResults()
    {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        QFETCH(int, keyBytes);
        QFETCH(QByteArray, key);
        QCOMPARE(PasswordKey(password, salt, iterations, keyBytes).toHex(), key);
    }

    void fourAsterisksKeepTheStoredPassword()
    {
        putBytes(setFile(), "Intro\r\n\r\nlocal\r\n");
        const QString hash = HashPassword("secret");
        // kUnchangedPassword means the password box was left as it was, so the stored hash is
        // written again unchanged.
        auto saved = SaveSetFile(program(), true, kUnchangedPassword, hash, false, QString());
        QVERIFY(saved);
        QCOMPARE(saved->editPassword, hash);
        QCOMPARE(fileBytes(setFile()), "Intro\r\n" + hash.toLatin1() + "\r\nlocal\r\n");

        // No password set: "****" cannot become one.
        saved = SaveSetFile(program(), true, kUnchangedPassword, QString(), false, QString());
        QVERIFY(saved);
        QCOMPARE(saved->editPassword, QString());
        QCOMPARE(fileBytes(setFile()), QByteArray("Intro\r\n\r\nlocal\r\n"));
    }

    // A plain password from an older Set still matches after reading, and the next save with the
    // box untouched hashes it, so the plain text leaves the file.
    void plainPasswordOfAnOlderFileIsHashedAtTheNextSave()
    {
        putBytes(setFile(), "Intro\r\nsecret\r\nlocal\r\n");
        const SetContents read = ReadSetFile(program());
        QCOMPARE(read.editPassword, QString("secret"));
        QVERIFY(PasswordMatches("secret", read.editPassword));
        const auto saved =
            SaveSetFile(program(), true, kUnchangedPassword, read.editPassword, false, QString());
        QVERIFY(saved);
        QVERIFY(IsPasswordHash(saved->editPassword));
        QVERIFY(!fileBytes(setFile()).contains("secret"));
        QVERIFY(PasswordMatches("secret", saved->editPassword));
    }

    // Saving never creates Set: with none there, one box says so, no end is asked for and no file
    // of any kind, hidden ones included, is left in the program folder.
    void saveWithoutSetReportsAndCreatesNothing()
    {
        const auto saved = SaveSetFile(program(), true, "pw", QString(), false, QString());
        QVERIFY(!saved);
        QCOMPARE(m_dialogs.shown().size(), 1);
        QVERIFY(m_dialogs.shown().first().prompt.contains("is missing from the program folder"));
        QVERIFY(!QFile::exists(setFile()));
        QCOMPARE(m_ends, 0);
        QCOMPARE(QDir(program()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A path with a character that has no 8-bit form, or with a line break that would add a line
    // to Set, is refused with one box naming the problem, and the old Set stays as it was.
    void badPathIsRefusedAndOldFileStays_data()
    {
        QTest::addColumn<QString>("netPath");
        QTest::addColumn<QString>("said");
        QTest::newRow("unencodable")
            << QString::fromUtf8("\\\\srv\\\xe4\xb8\xad") << QString::fromUtf8("\xe4\xb8\xad");
        QTest::newRow("line break") << QString("\\\\srv\\x\nIntro") << QString("line break");
    }
    void badPathIsRefusedAndOldFileStays()
    {
        QFETCH(QString, netPath);
        QFETCH(QString, said);
        putBytes(setFile(), "Intro\r\nold\r\nlocal\r\n");
        const auto saved = SaveSetFile(program(), false, "pw", "old", true, netPath);
        QVERIFY(!saved);
        QCOMPARE(m_dialogs.shown().size(), 1);
        QVERIFY(m_dialogs.shown().first().prompt.contains(said));
        QCOMPARE(fileBytes(setFile()), QByteArray("Intro\r\nold\r\nlocal\r\n"));
    }

    // Set itself stays writable by everyone, but the program folder is made read and search only
    // and the save runs as an unprivileged user. Code 1 means it failed with exactly one box, 2 a
    // failure with another number of boxes, and a negative code that no such user could be used.
    void failedSaveInReadOnlyFolderKeepsSet()
    {
        putBytes(setFile(), "Intro\r\n\r\nlocal\r\n");
        Unprivileged::openUp(m_dir->path());
        QFile::setPermissions(setFile(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                             QFile::WriteOther);
        QFile::setPermissions(program(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                             QFile::ExeOther);
        const int code = Unprivileged::run([this] {
            const auto saved = SaveSetFile(program(), false, "pw", QString(), false, QString());
            return saved ? 0 : (m_dialogs.shown().size() == 1 ? 1 : 2);
        });
        // Folder write permission is given back before judging, so a skip or failure does not
        // leave it read-only.
        QFile::setPermissions(program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (code < 0)
            QSKIP("no unprivileged user to test permissions with");
        QCOMPARE(code, 1);
        QCOMPARE(fileBytes(setFile()), QByteArray("Intro\r\n\r\nlocal\r\n"));
    }

    // An empty stored password lets any typed text through; plain stored text must match exactly,
    // case included; against a hash, neither the hash text nor "****" opens it.
    void passwordMatches_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("matches");
        const QString hash = HashPassword(QString::fromUtf8("p\xc3\xa4ss w\xc3\xb6rd"));
        QTest::newRow("no password set") << "anything"
                                         << "" << true;
        QTest::newRow("plain, same") << "secret"
                                     << "secret" << true;
        QTest::newRow("plain, other case") << "Secret"
                                           << "secret" << false;
        QTest::newRow("plain, shorter") << "secre"
                                        << "secret" << false;
        QTest::newRow("plain, longer") << "secrets"
                                       << "secret" << false;
        QTest::newRow("plain, empty typed") << ""
                                            << "secret" << false;
        QTest::newRow("hash, same") << QString::fromUtf8("p\xc3\xa4ss w\xc3\xb6rd") << hash << true;
        QTest::newRow("hash, other") << "pass word" << hash << false;
        QTest::newRow("hash, the hash itself") << hash << hash << false;
        QTest::newRow("hash, asterisks") << "****" << hash << false;
        // A value in the key's own form that is damaged opens with nothing: neither with its
        // own text (anyone who can read the file could type it) nor with the password it kept.
        const QString cut = hash.left(hash.lastIndexOf('$') + 3); // a key of one byte
        QTest::newRow("damaged key, its own text") << cut << cut << false;
        QTest::newRow("damaged key, the password")
            << QString::fromUtf8("p\xc3\xa4ss w\xc3\xb6rd") << cut << false;
        QTest::newRow("malformed key, its own text") << "pbkdf2-sha256$x$y$z"
                                                     << "pbkdf2-sha256$x$y$z" << false;
        QTest::newRow("too many rounds, its own text")
            << "pbkdf2-sha256$99999999$c2FsdA==$AAAAAAAAAAAAAAAAAAAAAA=="
            << "pbkdf2-sha256$99999999$c2FsdA==$AAAAAAAAAAAAAAAAAAAAAA==" << false;
        // A round count above kMaxPasswordIterations is refused even by one, so the value matches
        // nothing, not even its own text.
        QTest::newRow("one round more than the most, its own text")
            << "pbkdf2-sha256$" + QString::number(kMaxPasswordIterations + 1) +
                   "$c2FsdA==$AAAAAAAAAAAAAAAAAAAAAA=="
            << "pbkdf2-sha256$" + QString::number(kMaxPasswordIterations + 1) +
                   "$c2FsdA==$AAAAAAAAAAAAAAAAAAAAAA=="
            << false;
        // The prefix alone is a damaged key and matches nothing.
        QTest::newRow("key prefix alone") << "pbkdf2-sha256$"
                                          << "pbkdf2-sha256$" << false;
    }
    void passwordMatches()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, matches);
        QCOMPARE(PasswordMatches(typed, stored), matches);
    }

    // Each hash has its own salt, so hashing the same password twice gives different text that
    // both match it. An empty password hashes to empty, and an empty typed password stores empty
    // whatever was stored before.
    void hashesAreSaltedAndEmptyStaysEmpty()
    {
        const QString a = HashPassword("pw");
        const QString b = HashPassword("pw");
        QVERIFY(IsPasswordHash(a));
        QVERIFY(a != b);
        QVERIFY(PasswordMatches("pw", a) && PasswordMatches("pw", b));
        QCOMPARE(HashPassword(QString()), QString());
        QCOMPARE(StoredPasswordFor(QString(), "whatever"), QString());
        // Saving with the password box untouched keeps a damaged key as it is: hashing its
        // text would make that text the password.
        const QString damaged = a.left(a.size() - 4);
        QCOMPARE(StoredPasswordFor(kUnchangedPassword, damaged), damaged);
        // With the box untouched, a plain stored password comes back hashed.
        QVERIFY(IsPasswordHash(StoredPasswordFor(kUnchangedPassword, "plain")));
    }
};

QTEST_MAIN(tst_SettingsFile)
#include "tst_SettingsFile.moc"
