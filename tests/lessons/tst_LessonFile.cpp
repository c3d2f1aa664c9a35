#include "core/LessonCipher.h"
#include "lessons/LessonFile.h"
#include "platform/files/TextFile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace TestFiles;
using Row = LessonFile::Row;
using Quiz = LessonFile::Quiz;
using Rows = QList<Row>;
using Policy = LessonFile::CopyPolicy;

class tst_LessonFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString data() const { return m_dir.path(); }
    QString lesson(const QString &name) const { return m_dir.filePath("Lessons/" + name); }
    static QByteArray enciphered(const QByteArray &plain)
    {
        return LessonCipherKey::encrypt(plain);
    }
    static QByteArray deciphered(const QByteArray &stored)
    {
        return LessonCipherKey::decrypt(stored);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(QDir().mkpath(m_dir.filePath("Lessons"))); }

    // The sixteen row codes and their labels: each code reads back as its label, each label
    // writes its code, and markers and media rows are the ones authors know as such.
    void rowCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("kind"); // text, marker or media
        const char *const table[][3] = {
            {"<SP>", "Speech", "text"},         {"<VO>", "VoiceOver", "text"},
            {"<SF>", "Spoken Fact", "text"},    {"<FA>", "Unspoken Fact", "text"},
            {"<RF>", "Reference", "text"},      {"<CL>", "Clear Fact", "marker"},
            {"<AC>", "Action", "text"},         {"<PI>", "Picture", "media"},
            {"<DO>", "Document", "media"},      {"<CP>", "Clear Picture/Doc", "marker"},
            {"<BG>", "Background", "media"},    {"<CB>", "Clear Background", "marker"},
            {"<VI>", "Video/Audio", "media"},   {"<WR>", "Web", "text"},
            {"<SU>", "Fact Summary", "marker"}, {"<PA>", "Pause", "marker"},
        };
        for (const auto &r : table)
            QTest::newRow(r[0]) << QString(r[0]) << QString(r[1]) << QString(r[2]);
    }

    void rowCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, label);
        QFETCH(QString, kind);
        const LessonFile::RowKind *byCode = LessonFile::kindByCode(code);
        QVERIFY(byCode);
        QCOMPARE(byCode->label, label);
        QCOMPARE(LessonFile::kindByLabel(label), byCode);
        QCOMPARE(byCode->marker, kind == "marker");
        QCOMPARE(byCode->media, kind == "media");

        // A picked file (it has a source) is stored by its bare name.
        const Row row{label, "C:\\pics\\x.png", "C:\\pics\\x.png"};
        const QString payload = kind == "marker" ? "" : kind == "media" ? "x.png" : row.item;
        const QString plain = LessonFile::compose({row}, {});
        QCOMPARE(plain, code + payload + "~");
        const LessonFile::Contents back = LessonFile::parse(plain);
        QCOMPARE(back.rows, Rows({Row{label, payload, {}}}));
    }

    // Codes and labels are compared exactly; anything else is neither written nor read.
    void unknownCodesAndLabels()
    {
        QVERIFY(!LessonFile::kindByCode("<sp>"));
        QVERIFY(!LessonFile::kindByLabel("speech"));
        QCOMPARE(LessonFile::compose({{"speech", "x", {}}, {"Speech", "y", {}}}, {}),
                 QString("<SP>y~"));
    }

    void bareFileName_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("bare");
        QTest::newRow("windows path") << "C:\\My Pictures\\cat.png"
                                      << "cat.png";
        QTest::newRow("unix path") << "/home/ann/cat.png"
                                   << "cat.png";
        QTest::newRow("mixed, last wins") << "C:/a\\b/c.avi"
                                          << "c.avi";
        QTest::newRow("bare already") << "cat.png"
                                      << "cat.png";
        QTest::newRow("trailing separator") << "C:\\pics\\"
                                            << "";
    }

    void bareFileName()
    {
        QFETCH(QString, item);
        QFETCH(QString, bare);
        QCOMPARE(LessonFile::bareFileName(item), bare);
    }

    void paths()
    {
        QCOMPARE(LessonFile::lessonFilePath("D:\\data", "Moon"),
                 QString("D:\\data\\Lessons\\Moon"));
        QCOMPARE(LessonFile::lessonFolderPath("D:\\data", "Moon"),
                 QString("D:\\data\\Lessons\\LMoon"));
        // Both ways of naming the folder agree.
        QCOMPARE(LessonFile::lessonFolderOf("D:\\data\\Lessons\\Moon"),
                 LessonFile::lessonFolderPath("D:\\data", "Moon"));
        QCOMPARE(LessonFile::lessonFolderOf("/srv/q/lessons/Moon"),
                 QString("/srv/q/lessons/LMoon"));
    }

    // What authors save is what comes back, through the cipher and the file.
    void roundTrip_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<Quiz>("quiz");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<Rows>("read");

        QTest::newRow("clear background then speech")
            << Rows{{"Clear Background", "", {}}, {"Speech", "Hello", {}}} << Quiz{}
            << "<CB>~<SP>Hello~" << Rows{{"Clear Background", "", {}}, {"Speech", "Hello", {}}};
        QTest::newRow("one speech, no quiz: empty last element adds nothing")
            << Rows{{"Speech", "Hi", {}}} << Quiz{} << "<SP>Hi~" << Rows{{"Speech", "Hi", {}}};
        QTest::newRow("marker with text written alone")
            << Rows{{"Fact Summary", "leftover", {}}, {"Pause", "3", {}}} << Quiz{} << "<SU>~<PA>~"
            << Rows{{"Fact Summary", "", {}}, {"Pause", "", {}}};
        QTest::newRow("CR LF kept") << Rows{{"Spoken Fact", "Line one\r\nLine two\r\n", {}}}
                                    << Quiz{} << "<SF>Line one\r\nLine two\r\n~"
                                    << Rows{{"Spoken Fact", "Line one\r\nLine two\r\n", {}}};
        // A path read from a lesson file (not picked in this visit) is kept as it was read.
        QTest::newRow("path read is kept")
            << Rows{{"Picture", "C:\\Pics\\moon.jpg", {}}, {"Video/Audio", "wolf.mpg", {}}}
            << Quiz{} << "<PI>C:\\Pics\\moon.jpg~<VI>wolf.mpg~"
            << Rows{{"Picture", "C:\\Pics\\moon.jpg", {}}, {"Video/Audio", "wolf.mpg", {}}};
        QTest::newRow("accents and tags")
            << Rows{{"Speech", "Caf\u00e9 \\Pau=300\\ na\u00efve \u20ac5", {}}} << Quiz{}
            << "<SP>Caf\u00e9 \\Pau=300\\ na\u00efve \u20ac5~"
            << Rows{{"Speech", "Caf\u00e9 \\Pau=300\\ na\u00efve \u20ac5", {}}};
        for (const char *kind : {"Spelling", "Quiz", "Math"}) {
            QTest::newRow(qPrintable(QString("quiz kind ") + kind))
                << Rows{{"Action", "Wave", {}}} << Quiz{true, kind, "Week 1"}
                << QString("<AC>Wave~<QU><%1>Week 1").arg(kind) << Rows{{"Action", "Wave", {}}};
        }
        QTest::newRow("only a quiz")
            << Rows{} << Quiz{true, "Math", "Sums"} << "<QU><Math>Sums" << Rows{};
    }

    void roundTrip()
    {
        QFETCH(Rows, rows);
        QFETCH(Quiz, quiz);
        QFETCH(QString, plain);
        QFETCH(Rows, read);
        QCOMPARE(LessonFile::compose(rows, quiz), plain);

        // Saved through a stored path spelt in another case, as the game names it.
        LessonFile::save(data() + "\\lessons\\Trip", rows, quiz, Policy::Replace);
        const QByteArray stored = fileBytes(lesson("Trip"));
        QCOMPARE(stored.size(), TextFile::encode(plain).size());
        QCOMPARE(deciphered(stored), TextFile::encode(plain));

        QString damage = "x";
        const LessonFile::Contents back = LessonFile::read(data() + "\\LESSONS\\trip", &damage);
        QCOMPARE(back.rows, read);
        QCOMPARE(back.quiz, quiz);
        QCOMPARE(damage, QString());
        QVERIFY(QFileInfo(m_dir.filePath("Lessons/LTrip")).isDir());
    }

    // A lesson written once and kept in the tree: the key and the format can never drift
    // without every saved lesson becoming unreadable.
    void knownAnswer()
    {
        // The test runs from the build tree; the file sits beside this source.
        const QString file = QDir(qEnvironmentVariable("QUORBEL_ASSETS"))
                                 .filePath("../tests/lessons/data/Known Answer");
        QVERIFY2(QFile::exists(file), qPrintable(file));
        const LessonFile::Contents c = LessonFile::read(file);
        QCOMPARE(c.rows, Rows({{"Speech", "Hello, Sam.\r\nLook!", {}},
                               {"Clear Fact", "", {}},
                               {"Action", "Wave", {}},
                               {"Picture", "cat.png", {}}}));
        QCOMPARE(c.quiz, (Quiz{true, "Quiz", "Animals"}));
        QCOMPARE(LessonCipherKey::encrypt(TextFile::encode(LessonFile::compose(c.rows, c.quiz))),
                 fileBytes(file));
    }

    // The closing quiz as readers see it: an unknown kind is still a closing quiz (the player
    // announces it as missing), with no kind or name an editor would take.
    void closingQuiz_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<Quiz>("quiz");
        QTest::newRow("spelling") << "<SP>a~<QU><Spelling>Birds" << Quiz{true, "Spelling", "Birds"};
        QTest::newRow("name with brackets") << "<SP>a~<QU><Quiz><b>" << Quiz{true, "Quiz", "<b>"};
        QTest::newRow("unknown kind") << "<SP>a~<QU><Poem>Birds" << Quiz{true, "", ""};
        QTest::newRow("kind case differs") << "<SP>a~<QU><math>Sums" << Quiz{true, "", ""};
        QTest::newRow("no quiz") << "<SP>a~" << Quiz{};
    }

    void closingQuiz()
    {
        QFETCH(QString, plain);
        QFETCH(Quiz, quiz);
        QCOMPARE(LessonFile::parse(plain).quiz, quiz);
    }

    // A lesson that cannot be trusted is refused whole, with its name in the message.
    void untrusted_data()
    {
        QTest::addColumn<QByteArray>("stored"); // "<missing>" for no file
        QTest::addColumn<int>("error");
        QTest::newRow("missing") << QByteArray("<missing>") << 53;
        QTest::newRow("empty") << QByteArray() << 62;
        QTest::newRow("too long") << QByteArray(LessonCipherKey::maxLength + 1, 'a') << 6;
        QTest::newRow("NUL byte") << (enciphered("<SP>Hi~") + QByteArray(1, '\0')) << 5;
        QTest::newRow("plain text, not enciphered") << QByteArray("<SP>Hello~<SP>There~") << 13;
        QTest::newRow("not a lesson") << enciphered("Dear diary~today~") << 13;
        QTest::newRow("truncated row") << enciphered("<SP>Hello~<SP>The") << 62;
        QTest::newRow("truncated code") << enciphered("<SP>Hello~<S") << 62;
        {
            qint16 shift = 7, k[9] = {3, 5, 7, 11, 13, 17, 19, 23, 29};
            QTest::newRow("another key")
                << EncryptText("<SP>Hello there, this is a lesson.~<AC>Wave~", shift, k[0], k[1],
                               k[2], k[3], k[4], k[5], k[6], k[7], k[8])
                << 13;
        }
    }

    void untrusted()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, error);
        QFile::remove(lesson("Broken"));
        if (stored != "<missing>")
            putBytes(lesson("Broken"), stored);
        try {
            LessonFile::read(lesson("Broken"));
            QFAIL("read a lesson that cannot be trusted");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number(), error);
            QVERIFY2(e.description().contains("\"Broken\""), qPrintable(e.description()));
        }
    }

    // Damage in the middle: the readable rows stay, the rest is reported once.
    void damagedInTheMiddle()
    {
        putBytes(lesson("Torn"), enciphered("<SP>One~garbage~<XX>two~<QU><Quiz>x~<AC>Wave~"));
        QString damage;
        const LessonFile::Contents c = LessonFile::read(lesson("Torn"), &damage);
        QCOMPARE(c.rows, Rows({{"Speech", "One", {}}, {"Action", "Wave", {}}}));
        QCOMPARE(c.skipped, 3);
        QCOMPARE(c.quiz, Quiz{});
        QVERIFY(damage.contains("\"Torn\""));
        QVERIFY(damage.contains("3"));
    }

    // Refused before anything is written: the old lesson stays byte for byte.
    void saveRefusals_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<Quiz>("quiz");
        QTest::addColumn<QString>("why");
        QTest::newRow("~ in speech") << Rows{{"Speech", "a~b", {}}} << Quiz{} << "~";
        QTest::newRow("~ in a media name")
            << Rows{{"Picture", "C:\\x\\a~b.png", "C:\\x\\a~b.png"}} << Quiz{} << "~";
        QTest::newRow("~ in the quiz name")
            << Rows{{"Speech", "a", {}}} << Quiz{true, "Quiz", "a~b"} << "~";
        QTest::newRow("unknown quiz kind")
            << Rows{{"Speech", "a", {}}} << Quiz{true, "Poem", "x"} << "unknown kind";
        QTest::newRow("quiz name with a separator")
            << Rows{{"Speech", "a", {}}} << Quiz{true, "Quiz", "..\\Set"} << "not a file name";
        QTest::newRow("not Windows-1252")
            << Rows{{"Speech", "snow \u2603", {}}} << Quiz{} << "\u2603";
        QTest::newRow("too long") << Rows{{"Speech",
                                           QString(LessonCipherKey::maxLength - 4, u'a'),
                                           {}}}
                                  << Quiz{} << "longer";
        QTest::newRow("NUL") << Rows{{"Speech", QString("a") + QChar(0), {}}} << Quiz{} << "NUL";
    }

    void saveRefusals()
    {
        QFETCH(Rows, rows);
        QFETCH(Quiz, quiz);
        QFETCH(QString, why);
        LessonFile::save(lesson("Kept"), {{"Speech", "old", {}}}, {}, Policy::Replace);
        const QByteArray before = fileBytes(lesson("Kept"));
        try {
            LessonFile::save(lesson("Kept"), rows, quiz, Policy::Replace);
            QFAIL("saved a lesson that cannot be stored");
        } catch (const RuntimeError &e) {
            QVERIFY2(e.description().contains("\"Kept\""), qPrintable(e.description()));
            QVERIFY2(e.description().contains(why), qPrintable(e.description()));
        }
        QCOMPARE(fileBytes(lesson("Kept")), before);
    }

    // The longest lesson the cipher takes is still saved and read.
    void longestLesson()
    {
        const Rows rows{{"Speech", QString(LessonCipherKey::maxLength - 5, u'a'), {}}};
        LessonFile::save(lesson("Long"), rows, {}, Policy::Replace);
        QCOMPARE(fileBytes(lesson("Long")).size(), LessonCipherKey::maxLength);
        QCOMPARE(LessonFile::read(lesson("Long")).rows, rows);
    }

    // Picked media are copied into the lesson folder under their bare names; a new lesson
    // replaces a file of that name, an edited one keeps the file already there.
    void mediaCopies_data()
    {
        QTest::addColumn<Policy>("policy");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("new lesson replaces") << Policy::Replace << QByteArray("new picture");
        QTest::newRow("edited lesson keeps") << Policy::OnlyWhenAbsent << QByteArray("old picture");
    }

    void mediaCopies()
    {
        QFETCH(Policy, policy);
        QFETCH(QByteArray, after);
        QDir(m_dir.filePath("Lessons/LMedia")).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.filePath("Lessons/LMedia")));
        QVERIFY(QDir().mkpath(m_dir.filePath("picked")));
        putBytes(m_dir.filePath("Lessons/LMedia/moon.jpg"), "old picture");
        putBytes(m_dir.filePath("picked/moon.jpg"), "new picture");
        putBytes(m_dir.filePath("picked/howl.mpg"), "clip");
        const QString moon = m_dir.filePath("picked/moon.jpg");
        const QString howl = m_dir.filePath("picked/howl.mpg");
        const Rows rows{{"Picture", moon, moon},
                        {"Video/Audio", howl, howl},
                        {"Background", "sky.jpg", {}}, // read from the file: nothing to copy
                        {"Odd", moon, moon}};          // no row kind: neither written nor copied
        LessonFile::save(lesson("Media"), rows, {}, policy);
        QCOMPARE(fileBytes(m_dir.filePath("Lessons/LMedia/moon.jpg")), after);
        QCOMPARE(fileBytes(m_dir.filePath("Lessons/LMedia/howl.mpg")), QByteArray("clip"));
        QCOMPARE(QDir(m_dir.filePath("Lessons/LMedia")).entryList(QDir::Files).size(), 2);
        QCOMPARE(deciphered(fileBytes(lesson("Media"))),
                 QByteArray("<PI>moon.jpg~<VI>howl.mpg~<BG>sky.jpg~"));
    }

    // A copy that fails stops the save: the old lesson is left whole and the message names
    // the lesson and the file.
    void failedCopyKeepsOldLesson()
    {
        LessonFile::save(lesson("Copy"), {{"Speech", "old", {}}}, {}, Policy::Replace);
        const QByteArray before = fileBytes(lesson("Copy"));
        const QString gone = m_dir.filePath("picked/gone.png");
        try {
            LessonFile::save(lesson("Copy"), {{"Picture", gone, gone}}, {}, Policy::Replace);
            QFAIL("saved with a missing picture");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number(), 53);
            QVERIFY(e.description().contains("\"Copy\""));
            QVERIFY(e.description().contains("gone.png"));
        }
        QCOMPARE(fileBytes(lesson("Copy")), before);
    }

    // Saving a lesson whose folder is missing on the data folder: a clear error, nothing made.
    void missingLessonsFolder()
    {
        const QString path = m_dir.filePath("NoSuchFolder/Lessons/X");
        QVERIFY(errorNumberOf([&] {
                    LessonFile::save(path, {{"Speech", "a", {}}}, {}, Policy::OnlyWhenAbsent);
                }) != 0);
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(tst_LessonFile)
#include "tst_LessonFile.moc"
