#include "Evaluator.h"

#include "TextUtil.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

// How the evaluator works, and where it refuses what would give a wrong answer.
//
// The text steps (ValidateQuestion, CheckBrackets, RewritePercentAndFraction, the innermost
// group loop) work on the question text step by step. A computed group is not
// written back as digits but as one marker character that refers to its value: the value is
// the same one the digits would have been read as, so nothing changes but speed and the
// ability to keep a fraction's value exact.
//
// Numbers: decimal answers use the game's stored-answer arithmetic exactly: powers, quotients
// and products in double precision rounded to 15 significant digits, sums and every group's
// value rounded to 4 decimals (halves to even) in a 64-bit count of ten-thousandths. Fraction
// answers (a question with "|" and no ".") are computed with exact 64-bit rationals instead,
// since multiplying a rounded decimal back up gives wrong numerators (13|101+17|103 would give
// 3055 over 10403); a power whose exponent is not a whole number has no exact value, and such
// a question is answered from the rounded decimal value.
//
// Mended faults (each shown by a test in tests/core/tst_Evaluator.cpp):
// - a number with two points (1.2.3, also before a %) or a point with no digit is refused
//   (*ERR-UNKNOWN) instead of being read as 1.2 or crashing;
// - a missing operand is refused instead of being read as 0: a trailing * or E (*ERR-SIGN;
//   a trailing / keeps its *ERR-DIV), an E next to another operator (*ERR-2OPERATORSINAROW),
//   empty brackets (*ERR-());
// - no "*" is put between E and a bracket, so 2E(1+2) is 8 and (1+2)E2 is 9, not 4 and 3;
// - a % followed by a digit or a point (50*20%5) is refused (*ERR-%) rather than read as
//   50*.25; a % number behind an opening bracket, (20%*2), is read, not a crash;
// - a fraction bar next to a bracket takes the whole bracket: (1+2)|3 is 1 and 1.5|(1+2) is
//   .5 (a scan that cut into the bracket would read 1+2|3 and 1.5+2); so a fraction answer
//   such as 1|(2+3) is 1 over 5, not *ERR-UNKNOWN;
// - the token table has no fixed size, so no group runs past its end.

namespace {

using Code = QLatin1String;

constexpr char16_t kMarkerBase = 0xE000; // private-use characters stand for computed groups

using TextUtil::isAsciiDigit;

bool isMarker(QChar c)
{
    return c.unicode() >= kMarkerBase && c.unicode() < kMarkerBase + 0x1000;
}

bool oneOf(QChar c, const char *set)
{
    for (const char *p = set; *p; ++p)
        if (c == QLatin1Char(*p))
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Number handling: Val, Str with 15 digits, Currency.

// Reads a number as Val would from text that is known to be a number (digits with at most one
// point, or what the evaluator wrote itself). Locale-independent.
double readNumber(QStringView text)
{
    char buf[128];
    qsizetype n = 0;
    for (QChar c : text) {
        if (n >= qsizetype(sizeof buf) - 1)
            break;
        buf[n++] = char(c.unicode());
    }
    if (n == 0)
        return 0.0;
    double v = 0.0;
    const char *b = buf;
    const char *e = buf + n;
    const bool neg = *b == '-';
    if (*b == '-' || *b == '+')
        ++b;
    const auto r = std::from_chars(b, e, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large for a double (cannot happen within 100 characters) or too small: 0.
        v = 0.0;
    }
    return neg ? -v : v;
}

// A double written as text with 15 significant digits and read back. False on overflow.
bool roundTo15(double x, double &out)
{
    if (!std::isfinite(x))
        return false;
    if (x == 0.0) {
        out = 0.0;
        return true;
    }
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    double v = 0.0;
    const char *b = buf;
    const bool neg = *b == '-';
    if (neg)
        ++b;
    const auto p = std::from_chars(b, r.ptr, v, std::chars_format::scientific);
    if (p.ec == std::errc::result_out_of_range) {
        if (std::fabs(x) > 1.0)
            return false; // 1.79769313486232E+308 no longer fits
        v = 0.0;
    }
    out = neg ? -v : v;
    return true;
}

// CCur: rounded to 4 decimals, halves to even, as a count of ten-thousandths. The value is
// scaled by 10000 in extended precision (long double, a 64-bit mantissa) and rounded from there,
// so values such as 922337203685477 come out whole.
bool toCurrency(double x, qint64 &out)
{
    const long double y = static_cast<long double>(x) * 10000.0L;
    constexpr long double limit = 9223372036854775808.0L; // 2^63
    if (!(y >= -limit && y < limit))
        return false;
    const long double r = std::nearbyint(y); // the default rounding mode rounds halves to even
    if (!(r >= -limit && r < limit))
        return false;
    out = static_cast<qint64>(r);
    return true;
}

// Up to 4 decimals, trailing zeros dropped, no leading zero: 14, 3.5, .3333, -.5, 0.
QString currencyText(qint64 c)
{
    if (c == 0)
        return QStringLiteral("0");
    const bool neg = c < 0;
    const quint64 u = neg ? quint64(0) - quint64(c) : quint64(c);
    const quint64 whole = u / 10000;
    quint64 frac = u % 10000;
    QString s;
    if (neg)
        s += QLatin1Char('-');
    if (whole)
        s += QString::number(whole);
    if (frac) {
        int digits = 4;
        while (frac % 10 == 0) {
            frac /= 10;
            --digits;
        }
        s += QLatin1Char('.');
        s += QString::number(frac).rightJustified(digits, QLatin1Char('0'));
    }
    return s;
}

// ---------------------------------------------------------------------------------------------
// Exact rationals for fraction answers: 64-bit numerator and denominator, reduced, q > 0.

struct Rational
{
    qint64 p = 0;
    qint64 q = 1;
};

using i128 = __int128;

i128 gcd128(i128 a, i128 b)
{
    if (a < 0)
        a = -a;
    if (b < 0)
        b = -b;
    while (b != 0) {
        const i128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

constexpr i128 kI64Max = std::numeric_limits<qint64>::max();

bool makeRational(i128 p, i128 q, Rational &out)
{
    if (q < 0) {
        p = -p;
        q = -q;
    }
    const i128 g = gcd128(p, q);
    if (g > 1) {
        p /= g;
        q /= g;
    }
    if (p > kI64Max || p < -kI64Max || q > kI64Max)
        return false;
    out.p = qint64(p);
    out.q = qint64(q);
    return true;
}

// The value rounded to currency stays within its range (decimal sums and group values
// overflow beyond it, and fraction answers keep the same limit).
bool inCurrencyRange(const Rational &r)
{
    const i128 n = i128(r.p) * 10000;
    i128 quo = n / r.q;
    const i128 rem = n % r.q;
    const i128 twice = (rem < 0 ? -rem : rem) * 2;
    if (twice > r.q || (twice == r.q && (quo % 2 != 0)))
        quo += (n < 0 ? -1 : 1);
    return quo <= kI64Max && quo >= -kI64Max - 1;
}

// ---------------------------------------------------------------------------------------------
// The two kinds of arithmetic ComputeGroup runs on.

enum class Outcome { Ok, Failed, Inexact };

struct Fail
{
    Outcome outcome = Outcome::Failed;
    Code code{""};
};

// Decimal answers: currency sums, 15-digit products.
struct DecimalArith
{
    using Num = double;
    qint64 lastCurrency = 0; // the currency value of the last group computed

    bool literal(QStringView digits, Num &out, Fail &) const
    {
        out = readNumber(digits);
        return true;
    }
    static Num negate(Num v) { return -v; }
    static bool isZero(Num v) { return v == 0.0; }

    bool apply(char op, Num a, Num b, Num &out, Fail &f) const
    {
        double r = 0.0;
        switch (op) {
        case 'E':
            if (a == 0.0 && b < 0.0) {
                f.code = EvalError::Unknown; // 0 to a negative power
                return false;
            }
            if (a < 0.0 && b != std::floor(b)) {
                f.code = EvalError::Unknown; // a negative number to a fractional power
                return false;
            }
            r = std::pow(a, b);
            break;
        case '/':
            r = a / b;
            break;
        default:
            r = a * b;
            break;
        }
        if (std::isnan(r)) {
            f.code = EvalError::Unknown;
            return false;
        }
        if (!roundTo15(r, out)) {
            f.code = EvalError::NumberTooBig;
            return false;
        }
        return true;
    }

    // Steps 4 and 5 of ComputeGroup: the sum in currency, written as text and read back, then
    // the first token rounded to currency; the group's value is that text as Val reads it.
    bool finish(const std::vector<Num> &terms, Num &out, Fail &f)
    {
        double first = terms.front();
        if (terms.size() > 1) {
            qint64 total = 0;
            for (double t : terms) {
                qint64 c = 0;
                if (!toCurrency(t, c) || __builtin_add_overflow(total, c, &total)) {
                    f.code = EvalError::NumberTooBig;
                    return false;
                }
            }
            first = readNumber(currencyText(total));
        }
        if (!toCurrency(first, lastCurrency)) {
            f.code = EvalError::NumberTooBig;
            return false;
        }
        out = readNumber(currencyText(lastCurrency));
        return true;
    }
};

// Fraction answers: exact.
struct ExactArith
{
    using Num = Rational;

    bool literal(QStringView digits, Num &out, Fail &f) const
    {
        qint64 v = 0;
        for (QChar c : digits) {
            if (!isAsciiDigit(c)) {
                f.code = EvalError::Unknown; // cannot happen: fraction answers have no point
                return false;
            }
            if (__builtin_mul_overflow(v, qint64(10), &v) ||
                __builtin_add_overflow(v, qint64(c.unicode() - '0'), &v)) {
                f.code = EvalError::NumberTooBig;
                return false;
            }
        }
        out = Rational{v, 1};
        return true;
    }
    static Num negate(Num v) { return Rational{-v.p, v.q}; }
    static bool isZero(Num v) { return v.p == 0; }

    static bool power(Rational a, Rational b, Rational &out, Fail &f)
    {
        if (b.q != 1) {
            f.outcome = Outcome::Inexact; // no exact value: answered from the decimal value
            return false;
        }
        qint64 e = b.p;
        if (a.p == 0) {
            if (e < 0) {
                f.code = EvalError::Unknown;
                return false;
            }
            out = Rational{e == 0 ? 1 : 0, 1};
            return true;
        }
        if (e < 0) {
            if (e == std::numeric_limits<qint64>::min()) {
                f.code = EvalError::NumberTooBig;
                return false;
            }
            e = -e;
            a = a.p < 0 ? Rational{-a.q, -a.p} : Rational{a.q, a.p};
        }
        if (a.q == 1 && (a.p == 1 || a.p == -1)) {
            out = Rational{(a.p == -1 && (e % 2)) ? -1 : 1, 1};
            return true;
        }
        if (e > 63) {
            f.code = EvalError::NumberTooBig;
            return false;
        }
        Rational r{1, 1};
        Rational base = a;
        while (true) {
            if (e & 1) {
                if (!makeRational(i128(r.p) * base.p, i128(r.q) * base.q, r)) {
                    f.code = EvalError::NumberTooBig;
                    return false;
                }
            }
            e >>= 1;
            if (!e)
                break;
            if (!makeRational(i128(base.p) * base.p, i128(base.q) * base.q, base)) {
                f.code = EvalError::NumberTooBig;
                return false;
            }
        }
        out = r;
        return true;
    }

    bool apply(char op, Num a, Num b, Num &out, Fail &f) const
    {
        bool ok = true;
        switch (op) {
        case 'E':
            return power(a, b, out, f);
        case '/':
            ok = makeRational(i128(a.p) * b.q, i128(a.q) * b.p, out);
            break;
        default:
            ok = makeRational(i128(a.p) * b.p, i128(a.q) * b.q, out);
            break;
        }
        if (!ok)
            f.code = EvalError::NumberTooBig;
        return ok;
    }

    bool finish(const std::vector<Num> &terms, Num &out, Fail &f) const
    {
        Rational total = terms.front();
        if (terms.size() > 1) {
            total = Rational{0, 1};
            for (const Rational &t : terms) {
                if (!inCurrencyRange(t) || !makeRational(i128(total.p) * t.q + i128(t.p) * total.q,
                                                         i128(total.q) * t.q, total)) {
                    f.code = EvalError::NumberTooBig;
                    return false;
                }
            }
        }
        if (!inCurrencyRange(total)) {
            f.code = EvalError::NumberTooBig;
            return false;
        }
        out = total;
        return true;
    }
};

// ---------------------------------------------------------------------------------------------
// The group loop, TokenizeGroup and ComputeGroup.

template <class Arith> class GroupEvaluator
{
public:
    using Num = typename Arith::Num;

    Arith arith;
    Fail fail;

    // Steps 5 and 6 of EvaluateQuestion on the rewritten question.
    bool run(QString w, Num &result)
    {
        for (;;) {
            const qsizetype close = w.indexOf(QLatin1Char(')'));
            if (close < 0)
                break;
            const qsizetype open = w.lastIndexOf(QLatin1Char('('), close);
            if (open < 0 || m_values.size() >= 0x1000) {
                fail.code = EvalError::Brackets; // CheckBrackets has made sure of this
                return false;
            }
            Num v;
            if (!computeGroup(QStringView(w).mid(open + 1, close - open - 1), v))
                return false;
            m_values.push_back(v);
            w.replace(open, close - open + 1, QChar(char16_t(kMarkerBase + m_values.size() - 1)));
        }
        return computeGroup(QStringView(w), result);
    }

private:
    enum Kind : char { Empty, Number, Operator, Value };
    struct Entry
    {
        Kind kind = Empty;
        char op = 0;
        qsizetype start = 0;
        qsizetype len = 0;
        int ref = -1;
    };
    struct Token
    {
        bool isOp = false;
        char op = 0;
        Num v{};
    };

    std::vector<Num> m_values;
    std::vector<Entry> m_entries;
    std::vector<Token> m_tokens;
    std::vector<Num> m_terms;

    bool failWith(Code c)
    {
        fail.outcome = Outcome::Failed;
        fail.code = c;
        return false;
    }

    bool read(QStringView text, const Entry &e, Num &out)
    {
        if (e.kind == Value) {
            out = m_values[size_t(e.ref)];
            return true;
        }
        return arith.literal(text.mid(e.start, e.len), out, fail);
    }

    bool computeGroup(QStringView text, Num &out)
    {
        // TokenizeGroup, step 2: digits and points make a number; + - / * E are operators.
        m_entries.clear();
        m_entries.emplace_back();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            Entry &cur = m_entries.back();
            if (isAsciiDigit(c) || c == QLatin1Char('.')) {
                if (cur.kind == Value)
                    return failWith(EvalError::Unknown); // a value followed by digits
                if (cur.kind == Empty) {
                    cur.kind = Number;
                    cur.start = i;
                }
                ++cur.len;
            } else if (oneOf(c, "+-/*E")) {
                if (cur.kind != Empty)
                    m_entries.emplace_back();
                m_entries.back().kind = Operator;
                m_entries.back().op = char(c.unicode());
                m_entries.emplace_back();
            } else if (isMarker(c)) {
                if (cur.kind != Empty)
                    return failWith(EvalError::Unknown); // a number followed by a value
                cur.kind = Value;
                cur.ref = int(c.unicode() - kMarkerBase);
            }
        }
        const size_t n = m_entries.size();
        if (n == 1 && m_entries[0].kind == Empty)
            return failWith(EvalError::Brackets); // "()" is not read as 0

        // Step 3, sign folding: a run of signs before a number gives one signed number.
        if (m_entries[0].kind == Operator && m_entries[0].op != '-')
            return failWith(EvalError::Sign);
        m_tokens.clear();
        for (size_t i = 0; i < n;) {
            const Entry &e = m_entries[i];
            if (e.kind == Operator && (e.op == '+' || e.op == '-')) {
                bool negative = false;
                size_t j = i;
                while (j < n && m_entries[j].kind == Operator &&
                       (m_entries[j].op == '+' || m_entries[j].op == '-')) {
                    negative ^= m_entries[j].op == '-';
                    ++j;
                }
                if (j >= n || (m_entries[j].kind != Number && m_entries[j].kind != Value))
                    return failWith(EvalError::Sign);
                Token t;
                if (!read(text, m_entries[j], t.v))
                    return false;
                if (negative)
                    t.v = Arith::negate(t.v);
                m_tokens.push_back(t);
                i = j + 1;
            } else if (e.kind == Number || e.kind == Value) {
                Token t;
                if (!read(text, e, t.v))
                    return false;
                m_tokens.push_back(t);
                ++i;
            } else if (e.kind == Operator) {
                Token t;
                t.isOp = true;
                t.op = e.op;
                m_tokens.push_back(t);
                ++i;
            } else {
                ++i; // the empty entry after a trailing operator
            }
        }

        // Every operator needs a number on both sides (a missing one is refused, never read
        // as 0).
        if (m_tokens.empty() || m_tokens.front().isOp)
            return failWith(EvalError::Sign);
        for (size_t k = 0; k < m_tokens.size(); ++k) {
            if (!m_tokens[k].isOp)
                continue;
            if (k + 1 == m_tokens.size())
                return failWith(m_tokens[k].op == '/' ? EvalError::Division : EvalError::Sign);
            if (m_tokens[k + 1].isOp)
                return failWith(EvalError::OperatorsInARow);
        }

        // ComputeGroup, steps 1 to 3: every E, then every /, then every *, left to right.
        for (const char op : {'E', '/', '*'}) {
            size_t k = 1;
            while (k < m_tokens.size()) {
                if (!(m_tokens[k].isOp && m_tokens[k].op == op)) {
                    ++k;
                    continue;
                }
                const Num a = m_tokens[k - 1].v;
                const Num b = m_tokens[k + 1].v;
                if (op == '/' && Arith::isZero(b))
                    return failWith(EvalError::Division);
                Num r;
                if (!arith.apply(op, a, b, r, fail))
                    return false;
                m_tokens[k - 1].v = r;
                m_tokens.erase(m_tokens.begin() + qsizetype(k),
                               m_tokens.begin() + qsizetype(k) + 2);
            }
        }

        // Steps 4 and 5: the sum, and the group's value.
        m_terms.clear();
        for (const Token &t : m_tokens)
            m_terms.push_back(t.v);
        return arith.finish(m_terms, out, fail);
    }
};

// ---------------------------------------------------------------------------------------------
// The text steps.

struct TextSteps
{
    QString w;
    Code error{""};

    bool failWith(Code c)
    {
        error = c;
        return false;
    }

    static bool isPlainNumber(QStringView s)
    {
        int points = 0;
        int digits = 0;
        for (QChar c : s) {
            if (isAsciiDigit(c))
                ++digits;
            else if (c == QLatin1Char('.'))
                ++points;
            else
                return false;
        }
        return digits > 0 && points <= 1;
    }

    bool validateQuestion()
    {
        // Pass 1: characters, and operators in a row.
        for (qsizetype i = 0; i < w.size(); ++i) {
            const QChar c = w[i];
            if (!oneOf(c, "()0123456789+-/*.E%|"))
                return failWith(EvalError::Token);
            if (i > 0 && oneOf(c, "+-*/|") && oneOf(w[i - 1], "+-*/|")) {
                if (!(oneOf(w[i - 1], "*+/|") && c == QLatin1Char('-')))
                    return failWith(EvalError::OperatorsInARow);
            }
        }
        // Pass 2: percent signs, in the forms a*b% and b%*a, not run into a number after them.
        for (qsizetype i = 0; i < w.size(); ++i) {
            if (w[i] != QLatin1Char('%'))
                continue;
            qsizetype j = i - 1;
            while (j >= 0 && (isAsciiDigit(w[j]) || w[j] == QLatin1Char('.')))
                --j;
            const bool starBefore = j >= 0 && w[j] == QLatin1Char('*');
            const bool starAfter = i + 1 < w.size() && w[i + 1] == QLatin1Char('*');
            if (!starBefore && !starAfter)
                return failWith(EvalError::Percent);
            if (i + 1 < w.size() && (isAsciiDigit(w[i + 1]) || w[i + 1] == QLatin1Char('.')))
                return failWith(EvalError::Percent);
        }
        // Pass 3: implicit multiplication next to brackets (never next to E, which would leave
        // E and * side by side).
        for (qsizetype i = 0; i < w.size(); ++i) {
            if (w[i] == QLatin1Char('(') && i > 0 && !oneOf(w[i - 1], "+-/*|(E")) {
                w.insert(i, QLatin1Char('*'));
                ++i;
            }
            if (w[i] == QLatin1Char(')') && i + 1 < w.size() && !oneOf(w[i + 1], "+-/*|)E"))
                w.insert(i + 1, QLatin1Char('*'));
        }
        return true;
    }

    // Numbers: one point at most, and at least one digit. This runs after the bracket and
    // per cent checks, so that "(1.2.3" and "1.2.3%" get the message that says what the user
    // can mend first.
    bool checkNumbers()
    {
        for (qsizetype i = 0; i < w.size();) {
            if (!isAsciiDigit(w[i]) && w[i] != QLatin1Char('.')) {
                ++i;
                continue;
            }
            qsizetype j = i;
            while (j < w.size() && (isAsciiDigit(w[j]) || w[j] == QLatin1Char('.')))
                ++j;
            if (!isPlainNumber(QStringView(w).mid(i, j - i)))
                return failWith(EvalError::Unknown);
            i = j;
        }
        return true;
    }

    bool checkBrackets()
    {
        int depth = 0;
        for (QChar c : w) {
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')') && --depth < 0)
                return failWith(EvalError::Brackets);
        }
        return depth == 0 || failWith(EvalError::Brackets);
    }

    static bool isNumberChar(QChar c) { return isAsciiDigit(c) || c == QLatin1Char('.'); }

    // The bracket that pairs with the one at i (CheckBrackets has made sure there is one).
    qsizetype matchingBracket(qsizetype i) const
    {
        const bool forward = w[i] == QLatin1Char('(');
        int depth = 0;
        for (qsizetype j = i; j >= 0 && j < w.size(); j += forward ? 1 : -1) {
            if (w[j] == QLatin1Char('('))
                depth += forward ? 1 : -1;
            else if (w[j] == QLatin1Char(')'))
                depth += forward ? -1 : 1;
            if (depth == 0)
                return j;
        }
        return -1;
    }

    bool rewritePercentAndFraction()
    {
        // Every %: the number before it becomes (p/100).
        for (qsizetype from = 0;;) {
            const qsizetype i = w.indexOf(QLatin1Char('%'), from);
            if (i < 0)
                break;
            qsizetype j = i - 1;
            while (j >= 0 && !oneOf(w[j], "+-/*E|%"))
                --j;
            const qsizetype start = j + 1;
            const QStringView between = QStringView(w).mid(start, i - start);
            if (between.isEmpty())
                return failWith(EvalError::Percent);
            qsizetype opens = 0;
            while (opens < between.size() && between[opens] == QLatin1Char('('))
                ++opens;
            if (!isPlainNumber(between.mid(opens)))
                return failWith(EvalError::Percent);
            const QString replacement =
                QLatin1Char('(') + between.toString() + QLatin1String("/100)");
            w.replace(start, i - start + 1, replacement);
            from = start + replacement.size();
        }
        // Every |: numerator|denominator becomes (numerator/denominator). A bar's operand is the
        // number next to it or the whole bracket next to it (a scan to the nearest operator
        // through brackets would turn (1+2)|3 into (1+(2)/3)).
        for (qsizetype from = 0;;) {
            const qsizetype i = w.indexOf(QLatin1Char('|'), from);
            if (i < 0)
                break;
            qsizetype start = i;
            if (i > 0 && w[i - 1] == QLatin1Char(')')) {
                start = matchingBracket(i - 1);
            } else {
                while (start > 0 && isNumberChar(w[start - 1]))
                    --start;
            }
            qsizetype end = i + 1;
            if (end < w.size() && w[end] == QLatin1Char('(')) {
                const qsizetype close = matchingBracket(end);
                end = close < 0 ? -1 : close + 1;
            } else {
                while (end < w.size() && isNumberChar(w[end]))
                    ++end;
            }
            if (start < 0 || end < 0)
                return failWith(EvalError::Brackets);
            const QString replacement =
                QLatin1Char('(') + QStringView(w).mid(start, i - start).toString() +
                QLatin1Char('/') + QStringView(w).mid(i + 1, end - i - 1).toString() +
                QLatin1Char(')');
            w.replace(start, end - start, replacement);
            from = start;
        }
        return true;
    }
};

// ---------------------------------------------------------------------------------------------
// FormatResult for fraction answers.

constexpr qint64 kI32Max = std::numeric_limits<qint32>::max();

// The product of the question's denominators: the digits
// after each "|" and then each "/" up to the next operator or bracket, in 32 bits. A run that is
// empty (a bracket or a sign follows) is *ERR-UNKNOWN, or left out when skipEmpty is set.
bool denominatorProduct(const QString &question, bool skipEmpty, qint64 &d, Code &error)
{
    d = 1;
    for (const char mark : {'|', '/'}) {
        for (qsizetype i = question.indexOf(QLatin1Char(mark)); i >= 0;
             i = question.indexOf(QLatin1Char(mark), i + 1)) {
            qsizetype k = i + 1;
            qint64 v = 0;
            for (; k < question.size() && !oneOf(question[k], "+-/*E|%()"); ++k) {
                v = v * 10 + (question[k].unicode() - '0');
                if (v > kI32Max) {
                    error = EvalError::NumberTooBig;
                    return false;
                }
            }
            if (k == i + 1) {
                if (skipEmpty)
                    continue;
                error = EvalError::Unknown;
                return false;
            }
            d *= v;
            if (d > kI32Max) {
                error = EvalError::NumberTooBig;
                return false;
            }
        }
    }
    return true;
}

QString fractionText(qint64 n, qint64 d)
{
    if (d == 1)
        return QString::number(n);
    if (n > d)
        return QString::number(n / d) + QLatin1String(" and ") + QString::number(n % d) +
               QLatin1String(" over ") + QString::number(d);
    return QString::number(n) + QLatin1String(" over ") + QString::number(d);
}

// The rounded fraction: n = value x (product of the denominators), reduced. Used only for a
// fraction question with a power that has no exact value.
QString roundedFractionResult(qint64 currency, const QString &question)
{
    qint64 d = 1;
    Code error{""};
    if (!denominatorProduct(question, false, d, error))
        return error;
    if (d == 0)
        return EvalError::Unknown;
    const i128 scaled = i128(currency) * d; // value x d, in ten-thousandths
    if (scaled > kI64Max || scaled < -kI64Max - 1)
        return EvalError::NumberTooBig;
    i128 n = scaled / 10000;
    const i128 rem = scaled % 10000;
    const i128 twice = (rem < 0 ? -rem : rem) * 2;
    if (twice > 10000 || (twice == 10000 && n % 2 != 0))
        n += scaled < 0 ? -1 : 1;
    if (n > kI32Max || n < -kI32Max - 1)
        return EvalError::NumberTooBig;
    qint64 num = qint64(n);
    if (num != 0) {
        const qint64 g = qint64(gcd128(num, d));
        num /= g;
        d /= g;
    }
    return fractionText(num, d);
}

// FormatResult for an exact value: reduced, within the 32-bit numbers the game reads.
QString exactFractionResult(const Rational &r, const QString &question)
{
    if (r.p == 0) {
        // Nought keeps its stored form: 0 over the product of the question's denominators
        // (leaving out those that are no plain number, such as a bracket after a bar).
        qint64 d = 1;
        Code error{""};
        if (!denominatorProduct(question, true, d, error))
            return error;
        return d <= 1 ? QStringLiteral("0") : fractionText(0, d);
    }
    if (r.p > kI32Max || r.p < -kI32Max - 1 || r.q > kI32Max)
        return EvalError::NumberTooBig;
    return fractionText(r.p, r.q);
}

QString asciiUpper(QString s)
{
    for (QChar &c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return s;
}

} // namespace

QString RemoveSpaces(QString &text)
{
    text = TextUtil::trimBlanks(text);
    if (!text.contains(QLatin1Char(' ')))
        return text;
    return QString(text).remove(QLatin1Char(' '));
}

QString EvaluateQuestion(QString &question)
{
    TextSteps steps;
    steps.w = asciiUpper(RemoveSpaces(question));
    if (steps.w.isEmpty())
        return EvalError::Empty;
    if (steps.w.size() > kMaxQuestionLength)
        return EvalError::Length;
    const QString cleaned = steps.w;

    if (!steps.validateQuestion() || !steps.checkBrackets() || !steps.checkNumbers() ||
        !steps.rewritePercentAndFraction())
        return steps.error;

    const bool fractionAnswer =
        cleaned.contains(QLatin1Char('|')) && !cleaned.contains(QLatin1Char('.'));
    if (fractionAnswer) {
        GroupEvaluator<ExactArith> exact;
        Rational r;
        if (exact.run(steps.w, r))
            return exactFractionResult(r, cleaned);
        if (exact.fail.outcome == Outcome::Failed)
            return exact.fail.code;
        // Inexact: a power with a fractional exponent. Answered from the rounded decimal below.
    }

    GroupEvaluator<DecimalArith> decimal;
    double value = 0.0;
    if (!decimal.run(steps.w, value))
        return decimal.fail.code;
    if (!fractionAnswer)
        return currencyText(decimal.arith.lastCurrency);
    return roundedFractionResult(decimal.arith.lastCurrency, cleaned);
}
