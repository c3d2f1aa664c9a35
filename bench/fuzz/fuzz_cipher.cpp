// Fuzz target for the lesson text cipher and the lesson reader (CMakeLists.txt, run.sh).
//
// Input: 2 bytes of start shift, 18 bytes of key numbers (any 16-bit values), then the text.
// Enciphering and deciphering with the same numbers must give the text back; deciphering
// anything must either give bytes 1 to 255 or refuse with a RuntimeError; the caller's keys
// never change.
// The reader's split (LessonFile::parse) of the text and of whatever deciphering gave must
// give only rows of the sixteen kinds, marker rows empty, nothing holding "~", and rows that
// compose back to the same rows; reading the text as a lesson file (LessonFile::read, from a
// scratch file, enciphered with the lesson key and as it stands) must either refuse with a
// RuntimeError or give exactly what the split gives. Anything else aborts.

#include "core/LessonCipher.h"
#include "lessons/LessonFile.h"
#include "platform/files/TextFile.h"
#include "platform/ui/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

using Fn = QByteArray (*)(const QByteArray &, qint16 &, qint16 &, qint16 &, qint16 &, qint16 &,
                          qint16 &, qint16 &, qint16 &, qint16 &, qint16 &);

bool call(Fn fn, const QByteArray &text, qint16 start, const qint16 (&keys)[9], QByteArray &out)
{
    qint16 shift = start;
    qint16 k[9];
    std::memcpy(k, keys, sizeof k);
    try {
        out = fn(text, shift, k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], k[8]);
    } catch (const RuntimeError &) {
        if (std::memcmp(k, keys, sizeof k) != 0)
            fail("keys changed");
        return false;
    }
    if (std::memcmp(k, keys, sizeof k) != 0)
        fail("keys changed");
    if (out.size() != text.size())
        fail("length changed");
    if (out.contains('\0'))
        fail("a NUL was produced");
    return true;
}

LessonFile::Contents split(const QString &plain)
{
    const LessonFile::Contents c = LessonFile::parse(plain);
    const qsizetype elements = plain.count(u'~') + 1;
    if (c.rows.size() + c.skipped + (c.quiz.present ? 1 : 0) > elements)
        fail("more rows than elements");
    if (!c.rows.isEmpty() && !c.recognised)
        fail("rows from a text that is no lesson");
    for (const LessonFile::Row &row : c.rows) {
        const LessonFile::RowKind *kind = LessonFile::kindByLabel(row.label);
        if (!kind)
            fail("a row of no kind");
        if (kind->marker && !row.item.isEmpty())
            fail("a marker row with text");
        if (row.item.contains(u'~') || !row.source.isEmpty())
            fail("a row holding a separator or a source");
    }
    if (c.quiz.present) {
        if (!c.quiz.kind.isEmpty() && c.quiz.kind != QLatin1String("Spelling") &&
            c.quiz.kind != QLatin1String("Quiz") && c.quiz.kind != QLatin1String("Math"))
            fail("a quiz of an invented kind");
        if (c.quiz.name.contains(u'~'))
            fail("a quiz name holding a separator");
    } else if (!c.quiz.kind.isEmpty() || !c.quiz.name.isEmpty()) {
        fail("a quiz that is not there has a name");
    }
    // What was read composes back to the same rows and quiz (a media row read with a path
    // keeps it; a quiz the game cannot play, or one with no name, is not written back).
    const bool quizKept = c.quiz.present && !c.quiz.kind.isEmpty() && !c.quiz.name.isEmpty();
    const LessonFile::Contents again =
        LessonFile::parse(LessonFile::compose(c.rows, quizKept ? c.quiz : LessonFile::Quiz{}));
    if (again.rows != c.rows || again.skipped != 0 || again.truncated)
        fail("composing what was read changed the rows");
    if (quizKept && !(again.quiz == c.quiz))
        fail("composing what was read changed the quiz");
    return c;
}

// Reads bytes as a lesson file from a scratch folder; the result must be the split's.
void readAsFile(const QByteArray &stored, const QString &plain, bool deciphers)
{
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Lessons/Fuzz Lesson");
    QDir().mkpath(dir.path() + QStringLiteral("/Lessons"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail("cannot write the scratch lesson");
    f.write(stored);
    f.close();
    LessonFile::Contents c;
    QString damage;
    try {
        c = LessonFile::read(path, &damage);
    } catch (const RuntimeError &) {
        return;
    }
    if (!c.recognised || c.truncated)
        fail("a lesson that cannot be trusted was read");
    if (!deciphers)
        return;
    const LessonFile::Contents expected = LessonFile::parse(plain);
    if (c.rows != expected.rows || !(c.quiz == expected.quiz) || c.skipped != expected.skipped)
        fail("reading the file gave other rows than the split");
    if ((c.skipped > 0) == damage.isEmpty())
        fail("damage reported wrongly");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 20)
        return 0;
    qint16 start;
    qint16 keys[9];
    std::memcpy(&start, data, 2);
    std::memcpy(keys, data + 2, 18);
    // Long texts come from repeating the input, so the whole supported length is reached.
    QByteArray text(reinterpret_cast<const char *>(data + 20), qsizetype(size - 20));
    if (!text.isEmpty() && (data[0] & 0x80))
        text = text.repeated(qsizetype(LessonCipherKey::maxLength / text.size()) + (data[1] & 1));

    QByteArray enciphered;
    if (call(EncryptText, text, start, keys, enciphered)) {
        QByteArray back;
        if (!call(DecryptText, enciphered, start, keys, back))
            fail("deciphering what was enciphered failed");
        if (back != text)
            fail("round trip changed the text");
    }
    QByteArray anything;
    if (call(DecryptText, text, start, keys, anything))
        split(TextFile::decode(anything));
    split(TextFile::decode(text));

    try {
        const QByteArray lesson = LessonCipherKey::encrypt(text);
        if (LessonCipherKey::decrypt(lesson) != text)
            fail("lesson key round trip changed the text");
        if (text.size() <= 4096) {
            readAsFile(lesson, TextFile::decode(text), true);
            readAsFile(text, {}, false);
        }
    } catch (const RuntimeError &) {
        if (text.size() <= LessonCipherKey::maxLength && !text.contains('\0'))
            fail("the lesson key refused a text it must take");
    }
    return 0;
}
