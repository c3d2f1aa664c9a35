// Fuzz target for judging arithmetic answers (CMakeLists.txt, run.sh).
//
// Input: byte 0 picks how the rest is read (Latin-1 as it is, or mapped onto digits, signs,
// points, blanks and the answer's words); the rest is split at byte 0xFF into the answer and
// the whole, numerator and denominator boxes (the decimal box takes the numerator's text).
// The check must never crash or overflow (the sanitizers see to that), and must agree with a
// plain reading of the rules wherever the numbers are small enough to follow in doubles.

#include "play/MathAnswer.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char *what, const QStringList &parts)
{
    std::fprintf(stderr, "%s\n", what);
    for (const QString &p : parts)
        std::fprintf(stderr, "  [%s]\n", qPrintable(p));
    std::abort();
}

bool isNumberByPattern(const QString &s)
{
    static const QRegularExpression number(
        QStringLiteral("^ *[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+) *\\z"));
    return number.match(s).hasMatch();
}

// A whole number small enough that doubles follow it exactly; nothing otherwise.
bool smallWhole(const QString &s, double &v)
{
    if (!isNumberByPattern(s))
        return false;
    bool ok = false;
    v = s.trimmed().toDouble(&ok);
    return ok && std::fabs(v) < 1e4 && v == std::floor(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > 400)
        return 0;
    static const char *const pieces[] = {"0",
                                         "1",
                                         "2",
                                         "3",
                                         "4",
                                         "5",
                                         "6",
                                         "7",
                                         "8",
                                         "9",
                                         "-",
                                         "+",
                                         ".",
                                         " ",
                                         " over ",
                                         " and ",
                                         "x",
                                         "99999999999999999999",
                                         "9223372036854775807"};
    QStringList parts(1);
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0xFF) {
            parts.append(QString());
            continue;
        }
        if (data[0] & 1)
            parts.last() += QLatin1Char(char(data[i]));
        else
            parts.last() += QLatin1String(pieces[data[i] % (sizeof pieces / sizeof *pieces)]);
    }
    while (parts.size() < 4)
        parts.append(QString());
    const QString &answer = parts[0];
    MathAnswer::Boxes boxes;
    boxes.whole = parts[1];
    boxes.numerator = parts[2];
    boxes.denominator = parts[3];
    boxes.decimal = parts[2];

    for (const QString &p : parts)
        if (MathAnswer::IsNumber(p) != isNumberByPattern(p))
            fail("IsNumber disagrees with the pattern", parts);

    const MathAnswer::Result r = MathAnswer::Check(answer, boxes, QStringLiteral("sam"));
    const MathAnswer::Form form = MathAnswer::FormOf(answer);
    const bool usable = MathAnswer::IsUsableAnswer(answer);

    // Which box, if any, holds something other than a number.
    auto bad = [](const QString &s) { return !s.isEmpty() && !isNumberByPattern(s); };
    MathAnswer::Box badBox = MathAnswer::Box::None;
    if (form == MathAnswer::Form::Decimal) {
        if (bad(boxes.decimal))
            badBox = MathAnswer::Box::Decimal;
    } else if (form == MathAnswer::Form::Mixed && bad(boxes.whole)) {
        badBox = MathAnswer::Box::Whole;
    } else if (bad(boxes.numerator)) {
        badBox = MathAnswer::Box::Numerator;
    } else if (bad(boxes.denominator)) {
        badBox = MathAnswer::Box::Denominator;
    }
    if ((r.outcome == MathAnswer::Outcome::NotANumber) != (badBox != MathAnswer::Box::None) ||
        r.box != badBox)
        fail("the message about the boxes is not for the right box", parts);
    const bool speaks = r.outcome == MathAnswer::Outcome::NotANumber ||
                        r.outcome == MathAnswer::Outcome::NearlyRight;
    if (speaks == r.message.isEmpty())
        fail("a message where none belongs, or none where one does", parts);
    if (!usable &&
        (r.outcome == MathAnswer::Outcome::Right || r.outcome == MathAnswer::Outcome::NearlyRight))
        fail("an answer that cannot be read was judged right", parts);
    if (badBox != MathAnswer::Box::None || !usable)
        return 0;

    if (form == MathAnswer::Form::Decimal) {
        // Short numbers: doubles are exact enough to say whether they are equal.
        const QString typed = boxes.decimal.trimmed();
        if (!typed.isEmpty() && typed.size() < 12 && answer.trimmed().size() < 12) {
            const bool equal = typed.toDouble() == answer.trimmed().toDouble();
            if (equal != (r.outcome == MathAnswer::Outcome::Right))
                fail("a short decimal judged against its value", parts);
        }
        return 0;
    }

    // The answer's numbers, as the evaluator writes them.
    static const QRegularExpression fraction(
        QStringLiteral("^(?:(-?[0-9]+) and )?(-?[0-9]+) over (-?[0-9]+)\\z"));
    const QRegularExpressionMatch m = fraction.match(answer);
    double W = 0, N = 0, D = 0, w = 0, n = 0, d = 0;
    const bool mixed = form == MathAnswer::Form::Mixed;
    if (!m.hasMatch() || (mixed && !smallWhole(m.captured(1), W)) ||
        !smallWhole(m.captured(2), N) || !smallWhole(m.captured(3), D))
        return 0;
    if ((mixed && !smallWhole(boxes.whole, w)) || !smallWhole(boxes.numerator, n) ||
        !smallWhole(boxes.denominator, d))
        return 0;
    MathAnswer::Outcome expected = MathAnswer::Outcome::Wrong;
    if (mixed) {
        if (w == W && n == N && d == D)
            expected = MathAnswer::Outcome::Right;
        else if (d != 0 && (w - W) * d * D + n * D == N * d)
            expected = MathAnswer::Outcome::NearlyRight;
    } else {
        if ((n == N && d == D) || (n == -N && d == -D))
            expected = MathAnswer::Outcome::Right;
        else if (N != 0 && std::fabs(n) > std::fabs(N) && std::fmod(n, N) == 0 && n / N * D == d)
            expected = MathAnswer::Outcome::NearlyRight;
    }
    if (r.outcome != expected)
        fail("a fraction of small numbers judged otherwise than the rules say", parts);
    return 0;
}
