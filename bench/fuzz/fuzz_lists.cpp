// Fuzz target for the three list files and the lines the game rounds split (CMakeLists.txt,
// run.sh).
//
// The input is written as a list file and read by every reader: the game's reader either
// refuses it with a RuntimeError or gives at most 32,767 lines without line ends; each
// editor's reader gives entries that its rewrite either refuses with a RuntimeError or
// writes so that they read back the same. Every line goes through the spelling round's split,
// check and hint and the quiz line's parser: nothing throws, the hint has the word's length,
// the masked word never reaches the balloon, and a playable quiz line has a number 1 to 4.
// Anything else aborts.

#include "lists/SpellingListFile.h"
#include "platform/speech/SpeechText.h"
#include "platform/ui/RuntimeError.h"
#include "play/QuizLine.h"
#include "play/SpellingRound.h"
#include "quizzes/MathQuizFile.h"
#include "quizzes/QuizFile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Saves are synced to disk; a memory-backed folder keeps the runs fast. Each input's files
// are removed when it is done (libFuzzer may end the process without running destructors).
QString scratch(const char *name)
{
    static const QString dir = QDir(QStringLiteral("/dev/shm")).exists()
                                   ? QStringLiteral("/dev/shm/quorbel-fuzz")
                                   : QDir::currentPath() + QStringLiteral("/scratch");
    static const bool made = QDir().mkpath(dir);
    (void)made;
    return dir + u'/' + QString::number(getpid()) + u'-' + QLatin1String(name);
}

struct Cleanup
{
    ~Cleanup()
    {
        QFile::remove(scratch("list"));
        QFile::remove(scratch("copy"));
    }
};

void checkLine(const QString &line)
{
    QString word;
    const QString spoken = SpellingRound::GetSpokenWord(line, word);
    if (line.indexOf(u'_') >= 0 && word.contains(u'_'))
        fail("the word holds the separator");
    if (SpellingRound::CheckSpelling(word, word) != SpellingRound::Spelling::Yes)
        fail("the word does not spell itself");
    for (const QString &typed : {line, spoken, word.left(word.size() / 2)}) {
        const QString hint = SpellingRound::AutomaticHint(typed, word);
        if (!hint.startsWith(QStringLiteral("Hint: ")) || hint.size() != 6 + word.size())
            fail("the hint has the wrong length");
    }
    const QString question = SpellingRound::Question(QStringLiteral("ann"), spoken);
    const QList<SpeechItem> items = SpeechText::parse(question);
    int mapped = 0;
    for (const SpeechItem &item : items) {
        if (item.mapped) {
            ++mapped;
            if (item.shown != QStringLiteral("*****"))
                fail("the balloon shows the word");
            if (item.spoken != QString(spoken).remove(u'"'))
                fail("the spoken word was cut");
        }
    }
    if (mapped != 1)
        fail("the question is not one masked word");
    const QList<SpeechItem> out = SpeechText::parse(SpellingRound::SpellOut(word));
    if (out.size() != 1 || !out.first().mapped)
        fail("the spelled-out word is not one tag");

    QuizLine q;
    const bool playable = QuizLine::ParseQuizLine(line, q);
    if (playable != QuizLine::IsPlayable(line))
        fail("parse and playable disagree");
    if (playable) {
        if (q.dblCorrectAnswer < 1 || q.dblCorrectAnswer > 4)
            fail("playable line with no answer row");
        if (q.strQuestion.contains(u'_') || q.answer(int(q.dblCorrectAnswer)).contains(u'_'))
            fail("a field holds the separator");
    }
}

template <typename Entry, typename Read, typename Rewrite>
void roundTrip(const QString &path, Read read, Rewrite rewrite)
{
    QList<Entry> entries;
    try {
        entries = read(path);
    } catch (const RuntimeError &) {
        return;
    }
    const QString copy = scratch("copy");
    try {
        rewrite(copy, entries);
    } catch (const RuntimeError &) {
        return; // refused (a stray CR, a character the 8-bit file cannot hold ...)
    }
    // An 8-bit list whose bytes happen to form valid UTF-8 (say "Ã©"), or that begins with
    // "ï»¿" (the bytes of the UTF-8 mark), is read as UTF-8: a rewrite that drops the bytes
    // that kept the original from reading so (a line the editor leaves out) changes how it
    // reads. No list typed by a person looks like that.
    QFile f(copy);
    if (!f.open(QIODevice::ReadOnly))
        fail("the rewrite left no file");
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString asUtf8 = utf8.decode(bytes);
    const bool ambiguous =
        (!utf8.hasError() && asUtf8.size() != bytes.size()) || bytes.startsWith("\xEF\xBB\xBF");
    if (!ambiguous && read(copy) != entries)
        fail("a rewrite does not read back the same");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Cleanup cleanup;
    const QString path = scratch("list");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            fail("cannot write the scratch file");
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    QStringList lines;
    try {
        lines = SpellingListFile::readForPlay(path);
    } catch (const RuntimeError &) {
        return 0;
    }
    if (lines.size() > 32767)
        fail("too many lines");
    if (QuizFile::readForPlay(path) != lines || MathQuizFile::readForPlay(path) != lines)
        fail("the readers differ");
    for (const QString &line : lines) {
        if (line.contains(u'\n'))
            fail("a line holds a line end");
        checkLine(line);
    }
    // The lines a quiz game keeps: the playable ones, in order, none lost or added.
    int leftOut = -1;
    const QStringList kept = QuizLine::PlayableLines(lines, &leftOut);
    if (kept.size() + leftOut != lines.size())
        fail("the quiz lines kept and left out do not add up");
    for (qsizetype i = 0, k = 0; i < lines.size(); ++i) {
        if (!QuizLine::IsPlayable(lines[i]))
            continue;
        if (k >= kept.size() || kept[k++] != lines[i])
            fail("a playable quiz line was not kept in its place");
    }

    roundTrip<SpellingListFile::Entry>(
        path, [](const QString &p) { return SpellingListFile::readForEdit(p); },
        [](const QString &p, const auto &e) { SpellingListFile::rewrite(p, e); });
    roundTrip<QuizFile::Entry>(
        path, [](const QString &p) { return QuizFile::readForEdit(p); },
        [](const QString &p, const auto &e) { QuizFile::rewrite(p, e); });
    roundTrip<MathQuizFile::Entry>(
        path, [](const QString &p) { return MathQuizFile::readForEdit(p); },
        [](const QString &p, const auto &e) { MathQuizFile::rewrite(p, e); });
    return 0;
}
