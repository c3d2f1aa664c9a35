/*
 * Checks text files in a one-byte-per-character encoding in which each of the 256 byte values maps
 * to one character and back. Lines are read with either line end and always written with CR LF. A
 * save holding a character the encoding lacks is refused before the file is touched, and any
 * failed save keeps the old file and leaves no other file behind. Paths resolve in any letter
 * case, limited reads allocate only what the file holds, and failures come back as numbered
 * RuntimeErrors.
 */
#include "platform/files/FileErrors.h"
#include "platform/files/TextFile.h"
#include "platform/ui/RuntimeError.h"
#include "support/Unprivileged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestFiles.h"

using namespace TestFiles;

class tst_TextFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Decoding all 256 byte values must give 256 characters that encode back to the same bytes, so
    // no byte is lost or merged with another.
    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        const QString text = TextFile::decode(all);
        QCOMPARE(text.size(), 256);
        QVERIFY(TextFile::canEncode(text));
        QCOMPARE(TextFile::encode(text), all);

        // Through a file as well, and the characters of the 0x80-0x9F block are the real ones.
        QTemporaryDir dir;
        const QString path = dir.filePath("all");
        // The written file must hold exactly the 256 bytes, with nothing added, and must read back
        // to the same text.
        TextFile::writeText(path, text);
        QCOMPARE(fileBytes(path), all);
        QCOMPARE(TextFile::readAll(path), text);
        QCOMPARE(text.at(0x80), QChar(0x20AC)); // euro sign
        QCOMPARE(text.at(0x92), QChar(0x2019)); // right single quotation mark
        QCOMPARE(text.at(0x9F), QChar(0x0178)); // Y with diaeresis
        QCOMPARE(text.at(0xE9), QChar(0x00E9));
    }

    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // A line ends at LF with or without a CR before it. A final line end is optional and adds
        // no empty line, while empty lines between others and blanks around text are kept.
        QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n") << QStringList{"one", "two"};
        QTest::newRow("LF") << QByteArray("one\ntwo\n") << QStringList{"one", "two"};
        QTest::newRow("no final end") << QByteArray("one\r\ntwo") << QStringList{"one", "two"};
        QTest::newRow("mixed") << QByteArray("one\ntwo\r\nthree")
                               << QStringList{"one", "two", "three"};
        // An empty file gives no lines, while a lone CR LF gives one empty line.
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("one empty line") << QByteArray("\r\n") << QStringList{""};
        QTest::newRow("empty lines kept")
            << QByteArray("a\r\n\r\n\r\nb\r\n") << QStringList{"a", "", "", "b"};
        QTest::newRow("blanks kept") << QByteArray(" a \r\n") << QStringList{" a "};
        // Bytes above 0x7F decode as in everyByteRoundTrips: 0xE9 becomes é and 0x80 the euro
        // sign.
        QTest::newRow("8-bit") << QByteArray("caf\xe9\r\n\x80\r\n")
                               << QStringList{QString::fromUtf8("caf\xc3\xa9"),
                                              QString(QChar(0x20AC))};
    }
    void lineEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        const QString path = dir.filePath("f");
        putBytes(path, bytes);
        QCOMPARE(TextFile::readLines(path), lines);
    }

    void writeLinesEndsEveryLineWithCrLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("f");
        // Every line, the last one too, ends with CR LF, and é is written as the single byte 0xE9;
        // an empty list writes an empty file.
        TextFile::writeLines(path, {"Intro", "", QString::fromUtf8("caf\xc3\xa9")});
        QCOMPARE(fileBytes(path), QByteArray("Intro\r\n\r\ncaf\xe9\r\n"));
        TextFile::writeLines(path, {});
        QCOMPARE(fileBytes(path), QByteArray());
    }

    void unencodableCharacterIsRefusedAndOldFileStays_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bad");
        // Each row holds text with one character outside the encoding, and that character. The
        // emoji must be reported as its whole surrogate pair, and the A macron row shows that no
        // near letter is put in its place.
        QTest::newRow("CJK") << QString::fromUtf8("abc\xe4\xb8\xad")
                             << QString::fromUtf8("\xe4\xb8\xad");
        QTest::newRow("A macron (no best fit to A)")
            << QString::fromUtf8("\xc4\x80") << QString::fromUtf8("\xc4\x80");
        QTest::newRow("emoji, a surrogate pair")
            << QString::fromUtf8("x\xf0\x9f\x98\x80y") << QString::fromUtf8("\xf0\x9f\x98\x80");
        QTest::newRow("minus sign") << QString::fromUtf8("3\xe2\x88\x92"
                                                         "2")
                                    << QString::fromUtf8("\xe2\x88\x92");
    }
    void unencodableCharacterIsRefusedAndOldFileStays()
    {
        QFETCH(QString, text);
        QFETCH(QString, bad);
        QString firstBad;
        // canEncode reports the first character it cannot encode, the same character the refused
        // save must name in its description.
        QVERIFY(!TextFile::canEncode(text, &firstBad));
        QCOMPARE(firstBad, bad);

        QTemporaryDir dir;
        const QString path = dir.filePath("f");
        putBytes(path, "old\r\n");
        try {
            TextFile::writeLines(path, {"fine", text});
            QFAIL("the save should have been refused");
        } catch (const RuntimeError &e) {
            QVERIFY2(e.description().contains(bad), qPrintable(e.description()));
        }
        // The old content is untouched, and no temporary or other file remains in the folder,
        // hidden ones included.
        QCOMPARE(fileBytes(path), QByteArray("old\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f"});
    }

    void readErrors()
    {
        QTemporaryDir dir;
        // A missing file and a missing folder on the way both give 53, reading a folder gives 75,
        // and an empty path counts as missing.
        QCOMPARE(errorNumberOf([&] { TextFile::readLines(dir.filePath("missing")); }), 53);
        QCOMPARE(errorNumberOf([&] { TextFile::readBytes(dir.filePath("no/such/file")); }), 53);
        QDir(dir.path()).mkdir("folder");
        QCOMPARE(errorNumberOf([&] { TextFile::readAll(dir.filePath("folder")); }), 75);
        QCOMPARE(errorNumberOf([&] { TextFile::readAll(QString()); }), 53);
    }

    // A read with a limit takes the memory of what the file holds, never of its limit: a list
    // of a few bytes must not cost the limit's megabytes. A file longer than it measured when
    // it was opened (the system's own files under /proc measure 0, as one that grows while it
    // is read would) is still read whole up to the limit, and refused past it.
    void limitedReadTakesWhatTheFileHolds_data()
    {
        // file is a path to read as it stands, or empty to have the row's bytes written to a new
        // file; error is the number expected, with 0 for none.
        QTest::addColumn<QString>("file"); // empty: a file of the bytes below
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("error");
        const QString status =
            QStringLiteral("/proc/%1/status").arg(QCoreApplication::applicationPid());
        QTest::newRow("small, under a large limit")
            << QString() << QByteArray("cat_kat_\r\n") << qint64(256) * 1024 * 1024 << 0;
        QTest::newRow("empty") << QString() << QByteArray() << qint64(16) * 1024 * 1024 << 0;
        QTest::newRow("as long as the limit")
            << QString() << QByteArray(10, 'x') << qint64(10) << 0;
        // Ten bytes under a limit of ten are read, and eleven are refused with OutOfMemory.
        QTest::newRow("a byte over the limit")
            << QString() << QByteArray(11, 'x') << qint64(10) << int(FileErrors::OutOfMemory);
        // The status file holds more than 20 bytes of text, so the row with that limit must fail,
        // while a limit of a megabyte reads it whole.
        QTest::newRow("longer than measured, within the limit")
            << status << QByteArray() << qint64(1024 * 1024) << 0;
        QTest::newRow("longer than measured, past the limit")
            << status << QByteArray() << qint64(20) << int(FileErrors::OutOfMemory);
    }
    void limitedReadTakesWhatTheFileHolds()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, limit);
        QFETCH(int, error);
        QTemporaryDir dir;
        // Rows naming the /proc file are skipped where that file does not exist.
        if (file.isEmpty()) {
            file = dir.filePath("list");
            putBytes(file, bytes);
        } else if (!QFileInfo(file).isFile()) {
            QSKIP("no /proc here");
        }
        QByteArray read;
        QCOMPARE(errorNumberOf([&] { read = TextFile::readBytes(file, limit); }), error);
        if (error)
            return;
        // The /proc rows have no expected bytes, so their text is checked by its first field
        // instead. The capacity check after this shows that the 256 MB limit of the first row
        // reserved nothing.
        if (bytes.isEmpty() && !file.startsWith(dir.path()))
            QVERIFY2(read.startsWith("Name:"), read.constData()); // read on past its size, 0
        else
            QCOMPARE(read, bytes);
        QVERIFY2(read.capacity() < 1024 * 1024, qPrintable(QString::number(read.capacity())));
    }

    void writeErrors()
    {
        QTemporaryDir dir;
        // A missing folder on the way gives 76, and a folder at the path gives 75 and stays a
        // folder.
        QCOMPARE(errorNumberOf([&] { TextFile::writeLines(dir.filePath("no/such/f"), {"x"}); }),
                 76);
        QDir(dir.path()).mkdir("folder");
        QCOMPARE(errorNumberOf([&] { TextFile::writeLines(dir.filePath("folder"), {"x"}); }), 75);
        // The same write is made again to read the error's description, which must tell of a
        // folder in the way and name the path.
        try {
            TextFile::writeLines(dir.filePath("folder"), {"x"});
        } catch (const RuntimeError &e) {
            // Said as a folder in the way, not as a fault of the file system.
            QVERIFY2(FileErrors::isFolderInTheWay(e.number(), e.description()) &&
                         e.description().contains(dir.filePath("folder")),
                     qPrintable(e.description()));
        }
        QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
    }

    void readsAndWritesThroughAnyCase()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("QList");
        putBytes(dir.filePath("QList/Week1"), "a\r\n");
        // Paths in another case resolve to QList/Week1 for both reading and writing. The write
        // replaces that file and adds none in the spelling given.
        QCOMPARE(TextFile::readLines(dir.path() + "\\qlist\\WEEK1"), QStringList{"a"});
        TextFile::writeLines(dir.path() + "\\Qlist\\week1", {"b"});
        QCOMPARE(fileBytes(dir.filePath("QList/Week1")), QByteArray("b\r\n"));
        QCOMPARE(QDir(dir.filePath("QList")).entryList(QDir::Files), QStringList{"Week1"});
    }

    void failedSaveInReadOnlyFolderKeepsOldFile()
    {
        QTemporaryDir dir;
        Unprivileged::openUp(dir.path());
        const QString folder = dir.filePath("ro");
        QDir().mkdir(folder);
        const QString path = folder + "/Set";
        putBytes(path, "Intro\r\n");
        // The file stays writable by others while its folder does not, yet the save is expected to
        // be refused with 70. It must also keep the old content and leave no other file.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                        QFile::WriteOther | QFile::ReadGroup);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                          QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        const int code = Unprivileged::run(
            [&] { return errorNumberOf([&] { TextFile::writeLines(path, {"No Intro"}); }); });
        // Write permission is given back before any check, so the temporary folder can be removed
        // even when the test skips or fails.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (code < 0)
            QSKIP("no unprivileged user to test permissions with");
        QCOMPARE(code, 70);
        QCOMPARE(fileBytes(path), QByteArray("Intro\r\n"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Set"});
    }
};

QTEST_GUILESS_MAIN(tst_TextFile)
#include "tst_TextFile.moc"
