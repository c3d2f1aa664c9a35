// Google Benchmark: how fast the evaluator, the number words, the lesson cipher, the
// blackboard's layout and the reading of a full list file are.
// items_per_second is questions, numbers, questions-in-words or layouts a second; bytes_per_second
// for the cipher (divide by 1024 for KB). Goal: 100,000 a second for each (DESIGN.md).

#include "core/Evaluator.h"
#include "core/LessonCipher.h"
#include "core/NumberWords.h"
#include "core/QuestionWords.h"
#include "lists/SpellingListFile.h"
#include "play/BoardLayout.h"
#include "quizzes/MathQuizFile.h"
#include "quizzes/QuizFile.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// Questions of the kinds a math quiz holds, answers both decimal and fraction.
const QStringList &questions()
{
    static const QStringList q = {
        QStringLiteral("2+3*4"),
        QStringLiteral("(2+3)*4"),
        QStringLiteral("10-4-3"),
        QStringLiteral("8/2/2"),
        QStringLiteral("2E3E2"),
        QStringLiteral("1/3*3"),
        QStringLiteral("(1/3)*3"),
        QStringLiteral("7/2"),
        QStringLiteral("1|2+1|4"),
        QStringLiteral("5|2"),
        QStringLiteral("12|8"),
        QStringLiteral("13|101+17|103"),
        QStringLiteral("50*20%"),
        QStringLiteral("20%*50"),
        QStringLiteral("(1+2)(3+4)"),
        QStringLiteral("5*-3"),
        QStringLiteral("2-(1-4)"),
        QStringLiteral("12 x 3"),
        QStringLiteral("125.75*4-(3.5/7)"),
        QStringLiteral("((2+3)*(4-1))/5+2E4"),
    };
    return q;
}

void BM_EvaluateQuestion(benchmark::State &state)
{
    const QStringList &q = questions();
    qsizetype i = 0;
    for (auto _ : state) {
        QString question = q[i];
        benchmark::DoNotOptimize(EvaluateQuestion(question));
        if (++i == q.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateQuestion);

void BM_QuestionToWords(benchmark::State &state)
{
    const QStringList &q = questions();
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(QuestionToWords(q[i]));
        if (++i == q.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QuestionToWords);

void BM_NumberToWords(benchmark::State &state)
{
    const QStringList numbers = {
        QStringLiteral("5"),       QStringLiteral("45"),       QStringLiteral("105"),
        QStringLiteral("2020"),    QStringLiteral("12345678"), QStringLiteral("100.5"),
        QStringLiteral("3.14159"), QStringLiteral("1000001"),  QStringLiteral("999999999999"),
        QStringLiteral(".3333")};
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NumberToWords(numbers[i]));
        if (++i == numbers.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NumberToWords);

void BM_ConvertAnswerToWords(benchmark::State &state)
{
    for (auto _ : state) {
        QString answer = QStringLiteral("-2 and 3 over 4");
        benchmark::DoNotOptimize(ConvertNumbersToWords(answer));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertAnswerToWords);

QByteArray lessonText(int size)
{
    QByteArray text;
    const QByteArray row("<SP>Hello children, today we are going to learn about the planets.~");
    while (text.size() < size)
        text += row;
    text.truncate(size);
    return text;
}

void BM_EncryptLesson(benchmark::State &state)
{
    const QByteArray text = lessonText(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(LessonCipherKey::encrypt(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_EncryptLesson)->Arg(1024)->Arg(8 * 1024)->Arg(LessonCipherKey::maxLength);

void BM_DecryptLesson(benchmark::State &state)
{
    const QByteArray enciphered = LessonCipherKey::encrypt(lessonText(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(LessonCipherKey::decrypt(enciphered));
    state.SetBytesProcessed(state.iterations() * enciphered.size());
}
BENCHMARK(BM_DecryptLesson)->Arg(1024)->Arg(LessonCipherKey::maxLength);

// The first use of a start shift and key set computes its key stream: the cost of one lesson
// with keys never seen before.
void BM_EncryptFreshKeys(benchmark::State &state)
{
    const QByteArray text = lessonText(LessonCipherKey::maxLength);
    qint16 round = 0;
    for (auto _ : state) {
        qint16 shift = qint16(1 + round % 200);
        qint16 k[9] = {19, 49, 74, 92, 81, 95, 45, 31, qint16(1 + (round / 200) % 100)};
        ++round;
        try {
            benchmark::DoNotOptimize(
                EncryptText(text, shift, k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], k[8]));
        } catch (...) {
        }
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_EncryptFreshKeys);

// One blackboard layout of a 100-character question with fractions, division signs and wrapped
// lines, on the board at its designed width, with a fixed text measure (the board's own
// measure adds the font metrics on top).
void BM_LayOutBoard(benchmark::State &state)
{
    const QString question = QStringLiteral("125+3|4*16/8-2|3+1000-250*3+(7|8-1|2)/5+99*12-45|60"
                                            "+8/4+123456-7|9*3+1|2+1|3+1|4+1|5+1|6/7+888+1234567")
                                 .left(100);
    BoardLayout layout(
        449, 15.0, BoardTemplates(), [](BoardLayout::Part part, const QString &text, double scale) {
            return (part == BoardLayout::Part::Text ? 240.0 : 165.0) * text.size() * scale;
        });
    for (auto _ : state) {
        QString expr = question;
        benchmark::DoNotOptimize(layout.LayOutBoard(expr));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LayOutBoard);

// Reading a list of 32,767 lines, the most a list holds, for the game (goal: under 50 ms)
// and for its editor. Arg 0 spelling list, 1 quiz, 2 math quiz.
const QString &fullList(int kind)
{
    static QTemporaryDir dir;
    static QString paths[3];
    if (paths[kind].isEmpty()) {
        static const char *const lines[] = {
            "necessary_nessessary_It is necessary to wear a helmet on a bike.\r\n",
            "Which planet is closest to the Sun?_Venus_Mercury_Earth_Mars_2_\r\n",
            "((12+8)*3-15)/5+2E3_17@((twelve plus eight) multiplied by three minus fifteen) "
            "divided by five plus two to the power of three\r\n"};
        paths[kind] = dir.filePath(QString::number(kind));
        QFile f(paths[kind]);
        f.open(QIODevice::WriteOnly);
        const QByteArray line(lines[kind]);
        f.write(line.repeated(32767));
    }
    return paths[kind];
}

void BM_ReadListForPlay(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const QString &path = fullList(kind);
    for (auto _ : state) {
        const QStringList lines = kind == 0   ? SpellingListFile::readForPlay(path)
                                  : kind == 1 ? QuizFile::readForPlay(path)
                                              : MathQuizFile::readForPlay(path);
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetItemsProcessed(state.iterations() * 32767);
}
BENCHMARK(BM_ReadListForPlay)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ReadListForEdit(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const QString &path = fullList(kind);
    for (auto _ : state) {
        qsizetype n = kind == 0   ? SpellingListFile::readForEdit(path).size()
                      : kind == 1 ? QuizFile::readForEdit(path).size()
                                  : MathQuizFile::readForEdit(path).size();
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * 32767);
}
BENCHMARK(BM_ReadListForEdit)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
