/*
 * Checks that the Windows registry calls answer from a text store, registry.ini in the program
 * folder. Key names match without regard to letter case, values come back with their types and
 * bytes, and result codes follow each handle's access and state. A damaged, missing or non-file
 * store reads as empty and is not rewritten until a change is made. init points AppPaths at a
 * fresh temporary folder holding a copy of the shipped store, so every test starts from the same
 * bytes. Registry::closeAllHandles is called during tests so the next open reads the file again.
 */
#include "platform/files/AppPaths.h"
#include "platform/registry/Registry.h"
#include "support/TestFiles.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The program key the shipped store holds; the tests open and create it under HKEY_LOCAL_MACHINE.
const char *const kKey = "Software\\Tavrick\\Brackenloom";

// Reads the shipped store from the folder named by QUORBEL_ASSETS, or gives an empty array if it
// cannot be opened. shippedStoreHoldsTheProgramKey checks that it is not empty, so the other tests
// can rely on it.
QByteArray shipped()
{
    QFile f(qEnvironmentVariable("QUORBEL_ASSETS") + "/registry.ini");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Replaces the store in the current program folder. A failed open returns from this helper only,
// not from the calling test.
void putStore(const QByteArray &bytes)
{
    QFile f(AppPaths::programFolder() + "/registry.ini");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives "<missing>" when the store cannot be opened, so comparing against expected bytes, even
// empty ones, fails instead of matching.
QByteArray storeBytes()
{
    QFile f(AppPaths::programFolder() + "/registry.ini");
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

// The result code goes to rc when asked for, so tests that expect a refusal can check it and
// ignore the handle.
HKEY openKey(REGSAM access, LONG *rc = nullptr)
{
    HKEY h = 0;
    const LONG r = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, access, &h);
    if (rc)
        *rc = r;
    return h;
}

// Stores the text with its terminating NUL and counts that NUL in the size, so "Y" is stored as 2
// bytes, the size the tests expect back.
LONG setSz(HKEY h, const char *name, const QByteArray &text)
{
    const QByteArray data = text + '\0';
    return RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(data.constData()),
                          DWORD(data.size()));
}

} // namespace

class tst_Registry : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;

private Q_SLOTS:
    void init()
    {
        m_dir = new QTemporaryDir;
        AppPaths::setProgramFolder(m_dir->path());
        putStore(shipped());
    }
    void cleanup()
    {
        // Closing every handle and clearing the hook before the folder goes keeps one test's
        // handles and hook from reaching the next.
        Registry::closeAllHandles();
        Registry::setQueryHook({});
        AppPaths::setProgramFolder({});
        delete m_dir;
    }

    void shippedStoreHoldsTheProgramKey()
    {
        QVERIFY(!shipped().isEmpty());
        LONG rc = -1;
        const HKEY h = openKey(KEY_READ, &rc);
        QCOMPARE(rc, ERROR_SUCCESS);
        QCOMPARE(RegCloseKey(h), ERROR_SUCCESS);
        // Keys above it exist too; other keys do not, in any letter case.
        HKEY h2 = 0;
        // The case differs from kKey's parent key, yet it opens: a key's parents exist, and names
        // match in any case.
        QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\TAVRICK", 0, KEY_READ, &h2),
                 ERROR_SUCCESS);
        QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Tavrick\\Other", 0, KEY_READ, &h2),
                 ERROR_FILE_NOT_FOUND);
        // The same path under HKEY_CURRENT_USER is missing; the shipped key is found only under
        // HKEY_LOCAL_MACHINE.
        QCOMPARE(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &h2), ERROR_FILE_NOT_FOUND);
    }

    void textValueRoundTripAndSizes()
    {
        const HKEY h = openKey(KEY_ALL_ACCESS);
        QCOMPARE(setSz(h, "SpellingDemoPlayed", "Y"), ERROR_SUCCESS);

        DWORD type = 0, size = 0;
        // A null data buffer asks only for the type and the size needed. The name given here is in
        // a different case from the one it was set under.
        QCOMPARE(RegQueryValueExA(h, "spellingdemoplayed", nullptr, &type, nullptr, &size),
                 ERROR_SUCCESS);
        QCOMPARE(type, REG_SZ);
        QCOMPARE(size, DWORD(2));

        // A 1-byte buffer is too small for "Y" and its NUL: the call gives ERROR_MORE_DATA and
        // sets cb to the 2 bytes needed.
        char small[1];
        DWORD cb = 1;
        QCOMPARE(RegQueryValueExA(h, "SpellingDemoPlayed", nullptr, nullptr,
                                  reinterpret_cast<BYTE *>(small), &cb),
                 ERROR_MORE_DATA);
        QCOMPARE(cb, DWORD(2));

        char buf[8] = {};
        cb = sizeof buf;
        QCOMPARE(RegQueryValueExA(h, "SpellingDemoPlayed", nullptr, nullptr,
                                  reinterpret_cast<BYTE *>(buf), &cb),
                 ERROR_SUCCESS);
        // With room for 8 bytes, cb comes back as the 2 bytes actually written.
        QCOMPARE(cb, DWORD(2));
        QCOMPARE(QByteArray(buf, 2), QByteArray("Y\0", 2));

        // Survives into a fresh read of the file (nothing is cached).
        Registry::closeAllHandles();
        const HKEY again = openKey(KEY_READ);
        cb = sizeof buf;
        QCOMPARE(RegQueryValueExA(again, "SPELLINGDEMOPLAYED", nullptr, &type,
                                  reinterpret_cast<BYTE *>(buf), &cb),
                 ERROR_SUCCESS);
        QCOMPARE(QByteArray(buf, 2), QByteArray("Y\0", 2));
    }

    void resultCodes()
    {
        const HKEY readOnly = openKey(KEY_READ);
        DWORD type = 0, size = 0;
        QCOMPARE(RegQueryValueExA(readOnly, "QuizDemoPlayed", nullptr, &type, nullptr, &size),
                 ERROR_FILE_NOT_FOUND);
        // A KEY_READ handle cannot set a value, and a handle never issued, such as 0x1234567, is
        // refused for both reading and writing.
        QCOMPARE(setSz(readOnly, "QuizDemoPlayed", "Y"), ERROR_ACCESS_DENIED);
        QCOMPARE(RegQueryValueExA(0x1234567, "x", nullptr, &type, nullptr, &size),
                 ERROR_INVALID_HANDLE);
        QCOMPARE(setSz(0x1234567, "x", "Y"), ERROR_INVALID_HANDLE);

        // A KEY_SET_VALUE handle may write but not read. The read handle, opened before the value
        // existed, then finds it, so reads are not served from a copy taken at open.
        const HKEY writeOnly = openKey(KEY_SET_VALUE);
        QCOMPARE(setSz(writeOnly, "QuizDemoPlayed", "Y"), ERROR_SUCCESS);
        QCOMPARE(RegQueryValueExA(writeOnly, "QuizDemoPlayed", nullptr, &type, nullptr, &size),
                 ERROR_ACCESS_DENIED);
        QCOMPARE(RegQueryValueExA(readOnly, "QuizDemoPlayed", nullptr, &type, nullptr, &size),
                 ERROR_SUCCESS);

        QCOMPARE(RegCloseKey(readOnly), ERROR_SUCCESS);
        // A handle closes once; after that it is unknown for closing and for queries alike.
        QCOMPARE(RegCloseKey(readOnly), ERROR_INVALID_HANDLE);
        QCOMPARE(RegQueryValueExA(readOnly, "QuizDemoPlayed", nullptr, &type, nullptr, &size),
                 ERROR_INVALID_HANDLE);
    }

    void otherTypesAndOddNamesAreStoredExactly()
    {
        // Holds a NUL, 0xFF, quote, percent, brackets, backslash, CR and LF; the name has quotes,
        // brackets, percent, backslash and a byte above 0x7F. Every one must come back byte for
        // byte, under each type, including the undefined type 0xFFFFFFFF.
        const QByteArray blob("\x00\x01\xff\"%[]\\\r\n", 11);
        const QByteArray oddName("a \"b\" [c] 100% \\ \xe9");
        for (DWORD type : {REG_EXPAND_SZ, REG_BINARY, REG_MULTI_SZ, DWORD(0xFFFFFFFF)}) {
            const HKEY h = openKey(KEY_SET_VALUE);
            QCOMPARE(RegSetValueExA(h, oddName.constData(), 0, type,
                                    reinterpret_cast<const BYTE *>(blob.constData()),
                                    DWORD(blob.size())),
                     ERROR_SUCCESS);
            Registry::closeAllHandles();
            const HKEY r = openKey(KEY_READ); // a fresh handle reads the file anew
            // The buffer is prefilled and cb set to its full 32 bytes, so out.left(cb) holds
            // exactly the bytes the call reports.
            QByteArray out(32, 'x');
            DWORD cb = 32, t = 0;
            QCOMPARE(RegQueryValueExA(r, oddName.constData(), nullptr, &t,
                                      reinterpret_cast<BYTE *>(out.data()), &cb),
                     ERROR_SUCCESS);
            QCOMPARE(t, type);
            QCOMPARE(out.left(cb), blob);
        }
        // Every byte of the store is below 0x80, so the NUL, the 0xFF and the byte above 0x7F in
        // the name must be written in some encoded form and decoded on reading.
        QVERIFY(storeBytes().startsWith("QuorbelRegistry=1"));
        for (char c : storeBytes())
            QVERIFY(static_cast<unsigned char>(c) < 0x80);
    }

    void damagedStoreReadsAsEmptyAndIsKeptUntilCreate_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut in the header") << QByteArray("QuorbelReg");
        QTest::newRow("cut in a key")
            << QByteArray("QuorbelRegistry=1\r\n[HKEY_LOCAL_MACHINE\\Software\\Tav");
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\xfe garbage \x00", 15);
        QTest::newRow("no header")
            << QByteArray("[HKEY_LOCAL_MACHINE\\Software\\Tavrick\\Brackenloom]\r\n");
        QTest::newRow("bad value line") << (shipped() + "\"x\"=1:5\r\n");
        QTest::newRow("unknown root") << QByteArray("QuorbelRegistry=1\r\n[HKEY_NOWHERE\\a]\r\n");
        // The shipped store padded past kMaxStoreBytes with ';' characters.
        QTest::newRow("huge") << (shipped() + QByteArray(Registry::kMaxStoreBytes, ';'));
    }
    void damagedStoreReadsAsEmptyAndIsKeptUntilCreate()
    {
        QFETCH(QByteArray, bytes);
        putStore(bytes);
        LONG rc = 0;
        // Each damaged store opens as if the key were missing, and reading leaves the file exactly
        // as it was.
        openKey(KEY_READ, &rc);
        QCOMPARE(rc, ERROR_FILE_NOT_FOUND);
        QCOMPARE(storeBytes(), bytes); // reading never rewrites it

        HKEY h = 0;
        DWORD disposition = 0;
        // Creating the key over a damaged store reports a new key, and a value set under it reads
        // back with its size.
        QCOMPARE(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                 &h, &disposition),
                 ERROR_SUCCESS);
        QCOMPARE(disposition, REG_CREATED_NEW_KEY);
        QCOMPARE(setSz(h, "SpellingDemoPlayed", "Y"), ERROR_SUCCESS);
        DWORD size = 0;
        QCOMPARE(RegQueryValueExA(h, "SpellingDemoPlayed", nullptr, nullptr, nullptr, &size),
                 ERROR_SUCCESS);
        QCOMPARE(size, DWORD(2));
    }

    // The store is read as every data file is: a link at its name is a missing store (a whole
    // store outside is never read through), a FIFO is not waited on; the next change writes a
    // store of our own in its place and leaves the outside file as it was.
    void aStoreThatIsNotAFileReadsAsMissing_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("link to a whole store") << false;
        QTest::newRow("FIFO") << true;
    }
    void aStoreThatIsNotAFileReadsAsMissing()
    {
        QFETCH(bool, fifo);
        const QString store = AppPaths::programFolder() + "/registry.ini";
        const QString outside = m_dir->filePath("outside.ini");
        {
            QFile f(outside);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(shipped());
        }
        QFile::remove(store);
        if (fifo)
            QVERIFY(TestFiles::makeFifo(store));
        else
            QVERIFY(QFile::link(outside, store));
        LONG rc = 0;
        // Opening a FIFO for reading can block until a writer appears, so finishesWithin fails the
        // test instead of letting it hang.
        QVERIFY2(TestFiles::finishesWithin([&] { openKey(KEY_READ, &rc); }, store),
                 "the reading waited on the store");
        QCOMPARE(rc, ERROR_FILE_NOT_FOUND);

        HKEY h = 0;
        DWORD disposition = 0;
        QCOMPARE(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                 &h, &disposition),
                 ERROR_SUCCESS);
        QCOMPARE(setSz(h, "SpellingDemoPlayed", "Y"), ERROR_SUCCESS);
        // After the change the store's name holds a plain file rather than the link or FIFO, and
        // the file the link pointed at is untouched.
        QVERIFY(QFileInfo(store).isFile() && !QFileInfo(store).isSymLink());
        QVERIFY(storeBytes().contains("SpellingDemoPlayed"));
        QFile f(outside);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), shipped());
    }

    void missingStoreAndDeletedKey()
    {
        QFile::remove(AppPaths::programFolder() + "/registry.ini");
        LONG rc = 0;
        // A missing store opens as a missing key, and opening it does not create the file.
        openKey(KEY_READ, &rc);
        QCOMPARE(rc, ERROR_FILE_NOT_FOUND);
        QVERIFY(!QFile::exists(AppPaths::programFolder() + "/registry.ini"));

        putStore(shipped());
        const HKEY h = openKey(KEY_ALL_ACCESS);
        // The store vanishes while a handle is open: setting a value gives ERROR_KEY_DELETED and
        // does not write the store again.
        QFile::remove(AppPaths::programFolder() + "/registry.ini");
        QCOMPARE(setSz(h, "SpellingDemoPlayed", "Y"), ERROR_KEY_DELETED);
        QVERIFY(!QFile::exists(AppPaths::programFolder() + "/registry.ini"));
    }

    void createKeyOpensAnExistingOne()
    {
        HKEY h = 0;
        DWORD disposition = 0;
        const QByteArray before = storeBytes();
        // The path differs in case from kKey. Creating an existing key opens it, reports
        // REG_OPENED_EXISTING_KEY and leaves the store's bytes as they were.
        QCOMPARE(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\tavrick\\brackenloom", 0, nullptr,
                                 0, KEY_READ, nullptr, &h, &disposition),
                 ERROR_SUCCESS);
        QCOMPARE(disposition, REG_OPENED_EXISTING_KEY);
        QCOMPARE(storeBytes(), before);
    }

    void tooBigAValueIsRefused()
    {
        const HKEY h = openKey(KEY_ALL_ACCESS);
        // A value of half kMaxStoreBytes plus 10 bytes is refused with ERROR_NOT_ENOUGH_QUOTA, and
        // nothing of it reaches the store.
        const QByteArray big(Registry::kMaxStoreBytes / 2 + 10, 'x');
        QCOMPARE(RegSetValueExA(h, "big", 0, REG_BINARY,
                                reinterpret_cast<const BYTE *>(big.constData()), DWORD(big.size())),
                 ERROR_NOT_ENOUGH_QUOTA);
        QCOMPARE(storeBytes(), shipped());
    }

    void failedSaveKeepsTheStore()
    {
        Unprivileged::openUp(m_dir->path());
        const QString folder = m_dir->path();
        const QByteArray before = storeBytes();
        // The store and its folder are made unwritable, then the change is tried as an
        // unprivileged user. Opening with KEY_ALL_ACCESS must still succeed, since 100 marks a
        // failed open; the refusal must come when the value is set.
        QFile::setPermissions(folder + "/registry.ini",
                              QFile::ReadOwner | QFile::ReadOther | QFile::ReadGroup);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                          QFile::ExeOther);
        const int code = Unprivileged::run([] {
            HKEY h = 0;
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS)
                return 100;
            return int(setSz(h, "SpellingDemoPlayed", "Y"));
        });
        // Write access to the folder is given back before any check can end the test, so cleanup
        // can still delete the folder.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A negative code means Unprivileged::run found no user to run as.
        if (code < 0)
            QSKIP("no unprivileged user to test permissions with");
        QCOMPARE(code, int(ERROR_ACCESS_DENIED));
        QCOMPARE(storeBytes(), before);
    }
};

QTEST_GUILESS_MAIN(tst_Registry)
#include "tst_Registry.moc"
