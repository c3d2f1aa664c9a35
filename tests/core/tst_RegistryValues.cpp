/*
 * Checks SetRegValue and QueryRegValue against the raw registry calls. Type 1 is stored as 8-bit
 * text with a closing zero and read back as a string. Type 4 is stored as a four-byte integer,
 * lowest byte first, and read back as qint32. The other types tried are neither read nor written.
 * Each test opens the same key in init and closes it in cleanup, and rawValue reads what was
 * really stored, so the conversion and the read-back are checked apart. Failures come back either
 * as the registry's return codes or as error numbers caught by errorNumberOf, and a failed write
 * leaves no value.
 */
#include "core/RegistryValues.h"
#include "platform/files/AppPaths.h"
#include "platform/ui/RuntimeError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestFiles.h"

using namespace TestFiles;

namespace {

// The one key every test uses: m_key, the read-only handle in registryCodesPassThrough and the
// handle inside the query hook all open it.
const char *const kKey = "Software\\Tavrick\\Brackenloom";

QByteArray rawValue(HKEY h, const char *name, DWORD *type)
{
    QByteArray buf(64, '\0');
    DWORD cb = 64;
    if (RegQueryValueExA(h, name, nullptr, type, reinterpret_cast<BYTE *>(buf.data()), &cb) !=
        ERROR_SUCCESS)
        return "<none>";
    // cb now holds the size stored, so the unused zeros of the buffer are cut off.
    return buf.left(cb);
}

} // namespace

class tst_RegistryValues : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    HKEY m_key = 0;

private Q_SLOTS:
    // Every test gets a fresh temporary program folder with registry.ini copied in from the
    // QUORBEL_ASSETS folder, and m_key is opened only after that.
    void init()
    {
        m_dir = new QTemporaryDir;
        AppPaths::setProgramFolder(m_dir->path());
        QFile::copy(qEnvironmentVariable("QUORBEL_ASSETS") + "/registry.ini",
                    m_dir->filePath("registry.ini"));
        QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, 0x3F, &m_key), ERROR_SUCCESS);
    }
    void cleanup()
    {
        RegCloseKey(m_key);
        // The hook set in textThatGrowsBetweenTheTwoReads must not fire in later tests.
        Registry::setQueryHook({});
        AppPaths::setProgramFolder({});
        delete m_dir;
    }

    void writesAndReadsBack_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QVariant>("read");
        // Text keeps its closing zero, so "Y" takes two bytes and empty text one.
        QTest::newRow("Y") << 1 << QVariant("Y") << QByteArray("Y\0", 2) << QVariant("Y");
        QTest::newRow("empty text") << 1 << QVariant("") << QByteArray("\0", 1) << QVariant("");
        // Each of the six characters becomes one 8-bit byte, then the zero: seven bytes in all.
        QTest::newRow("8-bit text") << 1 << QVariant(QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac"))
                                    << QByteArray("caf\xe9 \x80\0", 7)
                                    << QVariant(QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac"));
        // A number written as type 1 becomes its digits and reads back as the string "42".
        QTest::newRow("number as text")
            << 1 << QVariant(42) << QByteArray("42\0", 3) << QVariant("42");
        // 305419896 is 0x12345678, stored lowest byte first as 78 56 34 12.
        QTest::newRow("dword") << 4 << QVariant(305419896) << QByteArray("\x78\x56\x34\x12", 4)
                               << QVariant(qint32(305419896));
        QTest::newRow("negative dword")
            << 4 << QVariant(-2) << QByteArray("\xfe\xff\xff\xff", 4) << QVariant(qint32(-2));
        QTest::newRow("lowest dword")
            << 4 << QVariant(qlonglong(-2147483648LL)) << QByteArray("\0\0\0\x80", 4)
            << QVariant(qint32(-2147483647 - 1));
        // Numeric text is converted, with the blanks around it ignored.
        QTest::newRow("numeric text as dword")
            << 4 << QVariant(" 17 ") << QByteArray("\x11\0\0\0", 4) << QVariant(qint32(17));
        QTest::newRow("double rounds half to even")
            << 4 << QVariant(2.5) << QByteArray("\x02\0\0\0", 4) << QVariant(qint32(2));
        // true is stored as -1, all four bytes set.
        QTest::newRow("true is -1")
            << 4 << QVariant(true) << QByteArray("\xff\xff\xff\xff", 4) << QVariant(qint32(-1));
    }
    void writesAndReadsBack()
    {
        QFETCH(int, type);
        QFETCH(QVariant, written);
        QFETCH(QByteArray, stored);
        QFETCH(QVariant, read);
        QCOMPARE(SetRegValue(m_key, "Value", type, written), 0);
        DWORD storedType = 0;
        QCOMPARE(rawValue(m_key, "Value", &storedType), stored);
        QCOMPARE(int(storedType), type);
        QVariant value;
        QCOMPARE(QueryRegValue(m_key, "Value", value), 0);
        QCOMPARE(value, read);
        // Equal values alone do not pin the type, so the type id must match too, e.g. qint32 for
        // type 4.
        QCOMPARE(value.typeId(), read.typeId());
    }

    void otherTypesAreNotReadOrWritten_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("expandable text") << 2;
        QTest::newRow("byte block") << 3;
        QTest::newRow("multi-text") << 7;
        QTest::newRow("none") << 0;
    }
    // The value is first written raw with the row's type. The query then returns -1 without
    // touching value, and SetRegValue reports 0 yet creates nothing.
    void otherTypesAreNotReadOrWritten()
    {
        QFETCH(int, type);
        const QByteArray data("a\0b\0\0", 5);
        QCOMPARE(RegSetValueExA(m_key, "Other", 0, DWORD(type),
                                reinterpret_cast<const BYTE *>(data.constData()), 5),
                 0);
        QVariant value(QStringLiteral("untouched"));
        QCOMPARE(QueryRegValue(m_key, "Other", value), -1);
        QCOMPARE(value, QVariant(QStringLiteral("untouched")));

        QCOMPARE(SetRegValue(m_key, "Fresh", type, QVariant("x")), 0);
        DWORD t = 0;
        QCOMPARE(rawValue(m_key, "Fresh", &t), QByteArray("<none>"));
    }

    // Registry failures pass through as return codes and leave value as it was: 2 for a value that
    // is not there, 6 for a handle no open call gave.
    void registryCodesPassThrough()
    {
        QVariant value(QStringLiteral("before"));
        QCOMPARE(QueryRegValue(m_key, "QuizDemoPlayed", value), 2);
        QCOMPARE(QueryRegValue(0xDEAD0, "QuizDemoPlayed", value), 6);
        // A name with a character that text of type 1 cannot hold still reads as not there rather
        // than raising.
        QCOMPARE(QueryRegValue(m_key, QString::fromUtf8("\xe4\xb8\xad"), value), 2);
        QCOMPARE(value, QVariant(QStringLiteral("before")));

        HKEY readOnly = 0;
        QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &readOnly), 0);
        // A key opened only for reading refuses both text and number writes with 5, and the query
        // after them shows nothing was written.
        QCOMPARE(SetRegValue(readOnly, "QuizDemoPlayed", 1, QVariant("Y")), 5);
        QCOMPARE(SetRegValue(readOnly, "QuizDemoPlayed", 4, QVariant(1)), 5);
        QCOMPARE(QueryRegValue(m_key, "QuizDemoPlayed", value), 2);
        RegCloseKey(readOnly);
    }

    void badNumbersRaiseAndWriteNothing_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("error");
        QTest::newRow("text") << QVariant("Y") << 13;
        QTest::newRow("empty text") << QVariant("") << 13;
        QTest::newRow("too big") << QVariant(qlonglong(2147483648LL)) << 6;
        QTest::newRow("too small") << QVariant(-2147483649.0) << 6;
        QTest::newRow("big text") << QVariant("1e12") << 6;
        QTest::newRow("a date") << QVariant(QDate(2020, 1, 1)) << 13;
    }
    // Values that cannot become a 32-bit integer raise instead of returning a code: 13 for text,
    // empty text or a date, 6 for a number or numeric text out of range.
    void badNumbersRaiseAndWriteNothing()
    {
        QFETCH(QVariant, value);
        QFETCH(int, error);
        QCOMPARE(errorNumberOf([&] { SetRegValue(m_key, "Number", 4, value); }), error);
        DWORD t = 0;
        QCOMPARE(rawValue(m_key, "Number", &t), QByteArray("<none>"));
    }

    // Text with no 8-bit form raises some error, and nothing is stored.
    void unencodableTextRaisesAndWritesNothing()
    {
        QVERIFY(errorNumberOf([&] {
                    SetRegValue(m_key, "T", 1, QVariant(QString::fromUtf8("\xe4\xb8\xad")));
                }) != 0);
        DWORD t = 0;
        QCOMPARE(rawValue(m_key, "T", &t), QByteArray("<none>"));
    }

    // A type 1 value stored with no bytes at all, not even the closing zero, reads as an empty
    // string.
    void zeroSizeTextReadsAsEmpty()
    {
        QCOMPARE(RegSetValueExA(m_key, "Empty", 0, REG_SZ, nullptr, 0), 0);
        QVariant value(QStringLiteral("stale"));
        QCOMPARE(QueryRegValue(m_key, "Empty", value), 0);
        QCOMPARE(value, QVariant(QString()));
    }

    // Eight bytes stored as type 4 are more than the integer holds: the query returns 234 and
    // value is kept.
    void oversizedDwordIsNotWrittenPastTheInteger()
    {
        const QByteArray eight("\x01\0\0\0\x02\0\0\0", 8);
        QCOMPARE(RegSetValueExA(m_key, "Long", 0, REG_DWORD,
                                reinterpret_cast<const BYTE *>(eight.constData()), 8),
                 0);
        QVariant value(QStringLiteral("kept"));
        QCOMPARE(QueryRegValue(m_key, "Long", value), 234);
        QCOMPARE(value, QVariant(QStringLiteral("kept")));
    }

    void textThatGrowsBetweenTheTwoReads()
    {
        QCOMPARE(SetRegValue(m_key, "Grow", 1, QVariant("Y")), 0);
        int calls = 0;
        // The hook is called while QueryRegValue reads. On its second call it lengthens the value
        // to 16 bytes, so the data no longer fits the size read before. The query returns 234, and
        // unlike the oversized number, value is left invalid.
        Registry::setQueryHook([&] {
            if (++calls == 2) {
                HKEY h = 0;
                RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_SET_VALUE, &h);
                const QByteArray longer("Yes, longer now\0", 16);
                RegSetValueExA(h, "Grow", 0, REG_SZ,
                               reinterpret_cast<const BYTE *>(longer.constData()), 16);
                RegCloseKey(h);
            }
        });
        QVariant value(QStringLiteral("before"));
        QCOMPARE(QueryRegValue(m_key, "Grow", value), 234);
        QVERIFY(!value.isValid());
    }
};

QTEST_GUILESS_MAIN(tst_RegistryValues)
#include "tst_RegistryValues.moc"
