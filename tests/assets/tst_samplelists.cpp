#include "lists/SpellingListFile.h"
#include "play/MathLine.h"
#include "play/QuizLine.h"
#include "play/SpellingRound.h"
#include "quizzes/MathQuizFile.h"
#include "quizzes/QuizFile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace TestFiles;

// The sample lists the program folder starts with. They are read and written back through
// the list files' own writers, so they hold exactly the records the editors would write.
// The math quiz is made from the questions below by the same code as the math quiz creator;
// set QUORBEL_WRITE_SAMPLES=1 to write it again after changing them.
class tst_SampleLists : public QObject
{
    Q_OBJECT

private:
    QDir m_assets;
    QTemporaryDir m_tmp;

    QStringList files(const char *folder) const
    {
        return QDir(m_assets.filePath(folder)).entryList(QDir::Files, QDir::Name);
    }

    static QStringList mathQuestions()
    {
        return {
            "12 + 7",                                                // whole
            "9 * 6",                                                 // whole
            "56 / 8",                                                // division, whole answer
            "7 / 4",                                                 // division, decimal answer
            "3.5 + 1.25",                                            // decimal
            "100 - 37",                                              // whole
            "15 - 23",                                               // negative
            "1|2 + 1|4",                                             // fraction
            "2|3 + 5|6",                                             // mixed number
            "3 / 8",                                                 // decimal below one
            "80 * 25%",                                              // per cent
            "((12 + 8) * 3 - 15) / 5 + 8 * (7 - 4) - 100 / (2 + 3)", // the long one
        };
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QByteArray assets = qgetenv("QUORBEL_ASSETS");
        QVERIFY2(!assets.isEmpty(), "QUORBEL_ASSETS is not set");
        m_assets = QDir(QString::fromLocal8Bit(assets));
    }

    void spellingLists()
    {
        const QStringList names = files("Lists");
        QVERIFY(names.size() >= 3);
        for (const QString &name : names) {
            QCOMPARE(name, name.toLower()); // as the spelling list creator names them
            const QString path = m_assets.filePath("Lists/" + name);
            const QList<SpellingListFile::Entry> words = SpellingListFile::readForEdit(path);
            QVERIFY(words.size() >= 8);
            for (const SpellingListFile::Entry &w : words) {
                QVERIFY2(!w.spelling.isEmpty() && !w.sentence.isEmpty(), qPrintable(name));
                QVERIFY2(w.sentence.contains(w.spelling, Qt::CaseInsensitive),
                         qPrintable(w.sentence));
            }
            const QString copy = m_tmp.filePath(name);
            SpellingListFile::save(copy, words);
            QCOMPARE(fileBytes(copy), fileBytes(path));
        }
    }

    void quizzes()
    {
        const QStringList names = files("QList");
        QCOMPARE(names.size(), 2);
        for (const QString &name : names) {
            const QString path = m_assets.filePath("QList/" + name);
            const QList<QuizFile::Entry> questions = QuizFile::readForEdit(path);
            QVERIFY(questions.size() >= 4);
            QSet<QString> rightAnswers;
            for (const QuizFile::Entry &q : questions) {
                QCOMPARE(QuizFile::checkNew(q), QString());
                rightAnswers.insert(q.correct);
            }
            QVERIFY2(rightAnswers.size() >= 3, "the right answer moves around");
            for (const QString &line : QuizFile::readForPlay(path))
                QVERIFY(QuizLine::IsPlayable(line));
            const QString copy = m_tmp.filePath(name);
            QuizFile::save(copy, questions);
            QCOMPARE(fileBytes(copy), fileBytes(path));
        }
    }

    // The only math quiz, so that the chooser offers it as the sample game.
    void sampleMathQuiz()
    {
        QList<MathQuizFile::Entry> entries;
        for (const QString &typed : mathQuestions()) {
            const std::optional<MathQuizFile::Entry> e = MathQuizFile::makeEntry(typed);
            QVERIFY2(e.has_value(), qPrintable(typed));
            entries.append(*e);
        }
        const QString path = m_assets.filePath("MathList/Sample Math Quiz");
        if (qEnvironmentVariableIntValue("QUORBEL_WRITE_SAMPLES") == 1)
            MathQuizFile::save(path, entries);
        QCOMPARE(files("MathList"), QStringList{"Sample Math Quiz"});
        QCOMPARE(MathQuizFile::readForEdit(path), entries);
        for (const QString &line : MathQuizFile::readForPlay(path))
            QVERIFY2(MathLine::IsPlayable(line), qPrintable(line));
        const QString copy = m_tmp.filePath("math");
        MathQuizFile::save(copy, entries);
        QCOMPARE(fileBytes(path), fileBytes(copy));

        // Every kind of answer the game asks for is there.
        QStringList answers;
        for (const MathQuizFile::Entry &e : entries)
            answers << e.answer;
        auto has = [&](auto pred) { return std::any_of(answers.begin(), answers.end(), pred); };
        QVERIFY(has([](const QString &a) { return a.contains(" and ") && a.contains(" over "); }));
        QVERIFY(has([](const QString &a) { return !a.contains(" and ") && a.contains(" over "); }));
        QVERIFY(has([](const QString &a) { return a.contains('.'); }));
        QVERIFY(has([](const QString &a) { return a.startsWith('-'); }));
        QVERIFY(std::any_of(entries.begin(), entries.end(),
                            [](const auto &e) { return e.question.size() >= 30; }));
        // Only signs a child reads on the board: no evaluator's power sign ("2E3").
        for (const MathQuizFile::Entry &e : entries)
            QVERIFY2(!e.question.contains(QLatin1Char('E'), Qt::CaseInsensitive),
                     qPrintable(e.question));
    }
};

QTEST_GUILESS_MAIN(tst_SampleLists)
#include "tst_samplelists.moc"
