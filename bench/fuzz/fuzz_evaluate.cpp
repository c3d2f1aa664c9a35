// Fuzz target for the expression evaluator and the words built on it (CMakeLists.txt, run.sh).
//
// The first byte chooses how the rest is read: as Latin-1 text as it is, or mapped onto the
// evaluator's own characters so that most inputs get past ValidateQuestion. Any broken
// invariant aborts, which libFuzzer reports as a finding.

#include "core/Evaluator.h"
#include "core/NumberWords.h"
#include "core/QuestionWords.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Prints the question and result inside brackets so that leading or trailing blanks show, then
// aborts.
void fail(const char *what, const QString &question, const QString &result)
{
    std::fprintf(stderr, "%s\nquestion: [%s]\nresult: [%s]\n", what, qPrintable(question),
                 qPrintable(result));
    std::abort();
}

// Matches only when the whole result equals one of the error codes, so an answer that merely holds
// such a code is not counted; the check at 555 depends on this exact match.
bool isErrorCode(const QString &r)
{
    for (QLatin1String c :
         {EvalError::Empty, EvalError::Length, EvalError::Brackets, EvalError::Percent,
          EvalError::OperatorsInARow, EvalError::Sign, EvalError::Token, EvalError::Division,
          EvalError::NumberTooBig, EvalError::Unknown})
        if (r == c)
            return true;
    return false;
}

bool parseInt(QStringView s, qint64 &v)
{
    bool ok = false;
    v = s.toLongLong(&ok);
    // QStringView::toLongLong accepts a leading '+', so it is refused here, and "+3 over 4" is not
    // well formed.
    return ok && !s.startsWith(QLatin1Char('+'));
}

// Euclid's algorithm, e.g. gcd(6, 4): 6 % 4 = 2, then 4 % 2 = 0, giving 2. Only a is made
// non-negative; callers pass a denominator of at least 2 as b.
qint64 gcd(qint64 a, qint64 b)
{
    a = a < 0 ? -a : a;
    while (b) {
        const qint64 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// 14, 3.5, .3333, -.5, 0 / 3 over 4, -1 over 2, 0 over 5 / 2 and 1 over 2.
bool isWellFormedAnswer(const QString &r)
{
    const qsizetype over = r.indexOf(QLatin1String(" over "));
    if (over < 0) {
        QStringView s(r);
        if (s.startsWith(QLatin1Char('-')))
            s = s.mid(1);
        if (s.isEmpty())
            return false;
        const qsizetype dot = s.indexOf(QLatin1Char('.'));
        const QStringView whole = dot < 0 ? s : s.left(dot);
        for (QChar c : whole)
            if (!c.isDigit())
                return false;
        // A whole part with a leading zero, such as "07", is refused.
        if (whole.size() > 1 && whole[0] == QLatin1Char('0'))
            return false;
        if (dot >= 0) {
            const QStringView frac = s.mid(dot + 1);
            // "3." (nothing after the point), five or more decimals and "3.50" (a trailing zero)
            // are all refused.
            if (frac.isEmpty() || frac.size() > 4 || frac.endsWith(QLatin1Char('0')))
                return false;
            if (!whole.isEmpty() && whole == QLatin1String("0"))
                return false; // no leading zero
            for (QChar c : frac)
                if (!c.isDigit())
                    return false;
        }
        // A lone "-" already failed at 499 (s is empty); this refuses negative zero.
        return r != QLatin1String("-0");
    }
    qint64 d = 0, n = 0, whole = 0;
    // The denominator starts six characters after " over " and must lie between 2 and 2147483647,
    // so "3 over 1" fails.
    if (!parseInt(QStringView(r).mid(over + 6), d) || d < 2 || d > 2147483647)
        return false;
    const qsizetype andAt = r.indexOf(QLatin1String(" and "));
    if (andAt >= 0) {
        // A mixed number needs a whole part of at least 1 and a numerator from 1 to d - 1, taken
        // from between " and " and " over ".
        if (!parseInt(QStringView(r).left(andAt), whole) || whole < 1 ||
            !parseInt(QStringView(r).mid(andAt + 5, over - andAt - 5), n) || n < 1 || n >= d)
            return false;
        return gcd(n, d) == 1;
    }
    if (!parseInt(QStringView(r).left(over), n))
        return false;
    // Zero over anything passes, as in "0 over 5". Otherwise the numerator must be coprime to d.
    // For "-1 over 2", gcd(-1, 2) is 1.
    return n == 0 || (n < d && gcd(n, d) == 1) || (n < 0 && gcd(n, d) == 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > 400)
        return 0;
    // There are 32 usable characters because sizeof counts the NUL. Byte 33 gives 33 % 32 = 1,
    // which is '1'.
    static const char alphabet[] = "0123456789+-*/E%|().e 01239()|-*";
    QString typed;
    if (data[0] & 1) {
        typed = QString::fromLatin1(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    } else {
        for (size_t i = 1; i < size; ++i)
            typed += QLatin1Char(alphabet[data[i] % (sizeof alphabet - 1)]);
    }

    QString question = typed;
    // EvaluateQuestion may rewrite its argument, so a copy is passed and compared with the
    // caller's text below.
    const QString result = EvaluateQuestion(question);

    if (!isErrorCode(result) && !isWellFormedAnswer(result))
        fail("neither an answer nor an eval error code", typed, result);
    if (isErrorCode(result) != IsEvalError(result))
        fail("an answer holds ERR", typed, result);
    // Only spaces are stripped, from both ends; the question must come back exactly so.
    QString trimmed = typed;
    while (trimmed.startsWith(QLatin1Char(' ')))
        trimmed.remove(0, 1);
    while (trimmed.endsWith(QLatin1Char(' ')))
        trimmed.chop(1);
    if (question != trimmed)
        fail("the caller's question is not just trimmed", typed, question);
    // A second run on a fresh copy must agree, so no state carried between calls may change the
    // answer.
    QString again = typed;
    if (EvaluateQuestion(again) != result)
        fail("not the same answer twice", typed, result);

    // The words never fail, whatever they are given.
    if (!IsEvalError(result)) {
        const QString words = QuestionToWords(typed);
        // Every number is spelled, but for nought, which the rules read as the digit "0".
        for (qsizetype i = 0; i < words.size(); ++i) {
            if (!words[i].isDigit())
                continue;
            // A digit counts as alone only if it is '0' with no letter or digit on either side.
            const bool alone = words[i] == QLatin1Char('0') &&
                               (i == 0 || !words[i - 1].isLetterOrNumber()) &&
                               (i + 1 == words.size() || !words[i + 1].isLetterOrNumber());
            if (!alone)
                fail("a digit left in the question's words", typed, words);
        }
        QString answer = result;
        ConvertNumbersToWords(answer);
    }
    // These results are discarded; the calls run on arbitrary text only so the sanitizers can
    // catch a crash.
    QString anything = typed;
    ConvertNumbersToWords(anything);
    NumberToWords(typed);
    return 0;
}
