// The sample lesson that comes with the program: the committed enciphered file holds exactly
// the rows of its readable source, every media row's file is in its folder and is what its
// name says, and its closing quiz is one of the quizzes that come with the program.

#include "lessons/LessonFile.h"
#include "platform/ui/RuntimeError.h"

#include <QFile>
#include <QImage>
#include <QTest>

using Row = LessonFile::Row;

// Every path comes from the QUORBEL_ASSETS environment variable; if it is unset the paths begin at
// the root, and the opens and reads below fail.
class tst_SampleLesson : public QObject
{
    Q_OBJECT

    static QString assets() { return qEnvironmentVariable("QUORBEL_ASSETS"); }
    static QString lessonPath() { return assets() + "/Lessons/Sample Lesson"; }
    // The trailing slash lets a row's item be appended directly as a file name.
    static QString folder() { return assets() + "/Lessons/LSample Lesson/"; }

    // The source read independently of the tool that makes the lesson from it.
    static void readSource(QList<Row> &rows, LessonFile::Quiz &quiz)
    {
        QFile f(assets() + "/lesson-src/Sample Lesson.txt");
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        // Lines are split on '\n' alone; trimmed() then strips a leftover '\r', blanks and
        // indentation.
        for (const QByteArray &raw : f.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            // Only the first colon splits a line, so "Speech: Time: 5" gives label "Speech" and
            // text "Time: 5".
            const QString label = line.section(':', 0, 0).trimmed();
            const QString text = line.section(':', 1).trimmed();
            // A Quiz line's text splits at its first space: the first word, then all the rest. Any
            // other label becomes a row with an empty third field.
            if (label == "Quiz")
                quiz = {true, text.section(' ', 0, 0), text.section(' ', 1)};
            else
                rows.append({label, text, {}});
        }
    }

private Q_SLOTS:
    void fileHoldsTheSource()
    {
        QList<Row> rows;
        LessonFile::Quiz quiz;
        readSource(rows, quiz);
        QString damage;
        LessonFile::Contents c;
        // A RuntimeError from the read becomes a test failure carrying its description instead of
        // escaping the slot.
        try {
            c = LessonFile::read(lessonPath(), &damage);
        } catch (const RuntimeError &e) {
            QFAIL(qPrintable(e.description()));
        }
        QVERIFY(damage.isEmpty());
        QCOMPARE(c.rows, rows);
        QCOMPARE(c.quiz, quiz);
        QCOMPARE(c.quiz.kind, QString("Quiz"));
        // QFile::size() is 0 for a missing file, so this checks both that the quiz file exists and
        // that it is non-empty.
        QVERIFY(QFile(assets() + "/QList/" + c.quiz.name).size() > 0);
    }

    void mediaRowsNameTheirFiles()
    {
        const LessonFile::Contents c = LessonFile::read(lessonPath());
        int media = 0;
        for (const Row &row : c.rows) {
            if (!LessonFile::kindByLabel(row.label)->media)
                continue;
            ++media;
            QFile f(folder() + row.item);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(row.item));
            // Sixteen bytes cover every header test below; the WAV test reads bytes 8 to 11.
            const QByteArray head = f.read(16);
            const QString ext = row.item.section('.', -1).toLower();
            // Pictures are judged by decoding them whatever their extension; every other media row
            // is judged by its extension.
            if (row.label == "Picture" || row.label == "Background")
                QVERIFY2(!QImage(f.fileName()).isNull(), qPrintable(row.item));
            else if (ext == "mpg")
                QVERIFY2(head.startsWith(QByteArray("\x00\x00\x01\xba", 4)), qPrintable(row.item));
            else if (ext == "wav")
                QVERIFY2(head.startsWith("RIFF") && head.mid(8, 4) == "WAVE", qPrintable(row.item));
            else if (ext == "rtf")
                QVERIFY2(head.startsWith("{\\rtf"), qPrintable(row.item));
            else if (ext == "txt")
                QVERIFY2(!head.contains('\0') && !head.startsWith("{\\rtf"), qPrintable(row.item));
            else
                QFAIL(qPrintable("a media row of an unexpected kind: " + row.item));
        }
        // Without at least one media row the loop above would pass without checking anything.
        QVERIFY(media > 0);
    }
};

QTEST_GUILESS_MAIN(tst_SampleLesson)
#include "tst_SampleLesson.moc"
