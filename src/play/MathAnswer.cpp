/*
 * Judges typed answers exactly, with no floating point. parseDecimal turns a text into a sign and
 * two digit strings, wholeOf narrows that to a 64-bit whole number, and parseFraction reads the "N
 * over D" and "W and N over D" answers through it. Check picks the answer's form with FormOf and
 * reports the first box that is not a number. It then compares decimals digit by digit, and
 * fractions by their whole numbers, doing the "nearly right" tests in 128 bits so that no product
 * overflows.
 */
#include "MathAnswer.h"

#include "core/TextUtil.h"

#include <QRegularExpression>

#include <limits>
#include <optional>

namespace {

// A number in decimal notation, kept as its digits so that any two compare exactly.
struct Decimal
{
    bool negative = false;
    QString intDigits;  // without leading zeros
    QString fracDigits; // without trailing zeros

    // Both digit strings are empty for every spelling of zero, such as "0", "-000" or "0.00".
    bool isZero() const { return intDigits.isEmpty() && fracDigits.isEmpty(); }
    bool operator==(const Decimal &o) const
    {
        // A zero matches a zero of either sign, so "-0" equals "0"; the sign only counts when the
        // digits are not zero.
        return intDigits == o.intDigits && fracDigits == o.fracDigits &&
               (negative == o.negative || isZero());
    }
    // The value as a whole number, when it is one and fits 64 bits.
    std::optional<qint64> toWhole() const
    {
        if (!fracDigits.isEmpty())
            return std::nullopt;
        // Example "-12": v goes 0, -1, -12 and is returned as it is, while "12" is negated to 12;
        // empty intDigits give 0.
        qint64 v = 0;
        for (QChar c : intDigits) {
            // Built negative so that the smallest 64-bit number fits too.
            if (__builtin_mul_overflow(v, qint64(10), &v) ||
                __builtin_sub_overflow(v, qint64(c.unicode() - '0'), &v))
                return std::nullopt;
        }
        if (!negative) {
            // 9223372036854775808 without a minus builds to the smallest value, whose negation
            // does not fit, so it is refused.
            if (v == std::numeric_limits<qint64>::min())
                return std::nullopt;
            v = -v;
        }
        return v;
    }
};

std::optional<Decimal> parseDecimal(const QString &text)
{
    // Blanks at both ends are dropped, but a blank between the sign and the digits, as in "- 5",
    // is refused by the loop below.
    const QString t = TextUtil::trimBlanks(text);
    qsizetype i = 0;
    Decimal d;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        d.negative = t[i] == QLatin1Char('-');
        ++i;
    }
    bool point = false;
    bool digits = false;
    QString intPart, fracPart;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (TextUtil::isAsciiDigit(c)) {
            digits = true;
            (point ? fracPart : intPart).append(c);
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            // A second point, a comma, a letter or any other character makes the whole text not a
            // number.
            return std::nullopt;
        }
    }
    // An empty text, a sign alone or a point alone has no digits and is refused.
    if (!digits)
        return std::nullopt;
    // Example "-007.50": intPart "007" becomes "7", fracPart "50" becomes "5", and negative is
    // set.
    qsizetype lead = 0;
    while (lead < intPart.size() && intPart[lead] == QLatin1Char('0'))
        ++lead;
    d.intDigits = intPart.mid(lead);
    qsizetype end = fracPart.size();
    while (end > 0 && fracPart[end - 1] == QLatin1Char('0'))
        --end;
    d.fracDigits = fracPart.left(end);
    return d;
}

// Nothing for a non-number, for a fraction part left after trailing zeros are dropped, or for a
// value beyond 64 bits; "3.0" gives 3.
std::optional<qint64> wholeOf(const QString &text)
{
    const std::optional<Decimal> d = parseDecimal(text);
    return d ? d->toWhole() : std::nullopt;
}

struct FractionAnswer
{
    qint64 whole = 0;
    qint64 numerator = 0;
    qint64 denominator = 1;
};

std::optional<FractionAnswer> parseFraction(const QString &answer, MathAnswer::Form form)
{
    // Single blanks and anchors at both ends mean that extra blanks, a leading "+" or trailing
    // text make the answer unusable.
    static const QRegularExpression fraction(QStringLiteral("^(-?[0-9]+) over (-?[0-9]+)\\z"));
    static const QRegularExpression mixed(
        QStringLiteral("^(-?[0-9]+) and (-?[0-9]+) over (-?[0-9]+)\\z"));
    const QRegularExpressionMatch m =
        (form == MathAnswer::Form::Mixed ? mixed : fraction).match(answer);
    if (!m.hasMatch())
        return std::nullopt;
    // Numerator and denominator are captures 1 and 2 of a fraction, but 2 and 3 of a mixed number,
    // whose capture 1 is the whole part; a fraction's whole part is 0.
    const int first = form == MathAnswer::Form::Mixed ? 2 : 1;
    FractionAnswer f;
    std::optional<qint64> w = form == MathAnswer::Form::Mixed ? wholeOf(m.captured(1)) : 0;
    const std::optional<qint64> n = wholeOf(m.captured(first));
    const std::optional<qint64> d = wholeOf(m.captured(first + 1));
    // Digits beyond 64 bits fail in wholeOf, and a zero denominator is refused, so every
    // FractionAnswer has a non-zero denominator.
    if (!w || !n || !d || *d == 0)
        return std::nullopt;
    f.whole = *w;
    f.numerator = *n;
    f.denominator = *d;
    return f;
}

using Wide = __int128;

// w + n/d equals W + N/D, both denominators non-zero: (w - W)·d·D + n·D = N·d, in 128 bits.
// A product too big even for that cannot be compared and counts as unequal.
bool sameValue(qint64 w, qint64 n, qint64 d, const FractionAnswer &a)
{
    // Example: 1 and 6 over 8 against 1 and 3 over 4 gives wholeDiff 0 and left 0·8·4 + 6·4 = 24,
    // with right side 3·8 = 24, so they are equal; a product of two 64-bit values always fits 128
    // bits, so only the three-factor product and the sum are checked.
    const Wide wholeDiff = Wide(w) - Wide(a.whole);
    Wide left = 0;
    if (__builtin_mul_overflow(wholeDiff, Wide(d), &left) ||
        __builtin_mul_overflow(left, Wide(a.denominator), &left) ||
        __builtin_add_overflow(left, Wide(n) * Wide(a.denominator), &left))
        return false;
    return left == Wide(a.numerator) * Wide(d);
}

// The absolute value is taken in 128 bits, so negating the smallest 64-bit number does not
// overflow.
Wide magnitude(qint64 v)
{
    return v < 0 ? -Wide(v) : Wide(v);
}

} // namespace

MathAnswer::Form MathAnswer::FormOf(const QString &answer)
{
    if (!answer.contains(QLatin1String("over")))
        return Form::Decimal;
    return answer.contains(QLatin1String("and")) ? Form::Mixed : Form::Fraction;
}

bool MathAnswer::IsNumber(const QString &text)
{
    return parseDecimal(text).has_value();
}

bool MathAnswer::IsUsableAnswer(const QString &answer)
{
    const Form form = FormOf(answer);
    if (form == Form::Decimal)
        return IsNumber(answer);
    return parseFraction(answer, form).has_value();
}

QString MathAnswer::NotANumberMessage(Box box, const QString &name)
{
    switch (box) {
    case Box::Decimal:
        return QStringLiteral("The answer can only contain numbers and decimal points ") + name +
               QStringLiteral(". Try again.");
    case Box::Whole:
        return QStringLiteral("The answer needs to be a number ") + name +
               QStringLiteral(". Try again. Put the whole number in the big box at the left, the "
                              "numerator in the top box and the denominator in the bottom box.");
    case Box::Numerator:
    case Box::Denominator:
        return QStringLiteral("The answer needs to be a number ") + name +
               QStringLiteral(". Try again. Put the numerator in the top box and the "
                              "denominator in the bottom box.");
    case Box::None:
        break;
    }
    // Box::None, or any other value, gives an empty message.
    return QString();
}

QString MathAnswer::NearlyRightMessage(const QString &name)
{
    return QStringLiteral("That's nearly right ") + name +
           QStringLiteral(", but you need to reduce it more. Try again.");
}

MathAnswer::Result MathAnswer::Check(const QString &answer, const Boxes &typed, const QString &name)
{
    Result result;
    // Sets outcome, box and message together and returns the result, so each box test can end
    // Check in one statement.
    auto notANumber = [&](Box box) {
        result.outcome = Outcome::NotANumber;
        result.box = box;
        result.message = NotANumberMessage(box, name);
        return result;
    };
    // An empty box is not flagged here; it fails to parse later, and the answer is simply wrong.
    auto badBox = [](const QString &text) { return !text.isEmpty() && !IsNumber(text); };

    const Form form = FormOf(answer);
    if (form == Form::Decimal) {
        if (badBox(typed.decimal))
            return notANumber(Box::Decimal);
        const std::optional<Decimal> given = parseDecimal(typed.decimal);
        const std::optional<Decimal> expected = parseDecimal(answer);
        // Digit strings compare exactly, so "2.50" matches "2.5" and "-0" matches "0"; an empty
        // box gives no value and is wrong.
        result.outcome = given && expected && *given == *expected ? Outcome::Right : Outcome::Wrong;
        return result;
    }

    // Boxes are checked in the order they are reported, whole first; the whole box is read only
    // for a mixed answer, since a fraction does not show it.
    if (form == Form::Mixed && badBox(typed.whole))
        return notANumber(Box::Whole);
    if (badBox(typed.numerator))
        return notANumber(Box::Numerator);
    if (badBox(typed.denominator))
        return notANumber(Box::Denominator);

    // The result stays wrong unless a test below finds otherwise, and an unusable answer stays
    // wrong.
    result.outcome = Outcome::Wrong;
    const std::optional<FractionAnswer> a = parseFraction(answer, form);
    if (!a)
        return result;
    // Empty boxes, fractional or too-big numbers: wrong.
    const std::optional<qint64> w = form == Form::Mixed ? wholeOf(typed.whole) : 0;
    const std::optional<qint64> n = wholeOf(typed.numerator);
    const std::optional<qint64> d = wholeOf(typed.denominator);
    if (!w || !n || !d)
        return result;

    bool right = false;
    bool nearly = false;
    if (form == Form::Mixed) {
        // A mixed number is right only with the same three numbers; an equal value written
        // otherwise, such as 1 and 6 over 8 for 1 and 3 over 4, is nearly right.
        right = *w == a->whole && *n == a->numerator && *d == a->denominator;
        // Nothing divided by 0 is ever "nearly right".
        nearly = !right && *d != 0 && sameValue(*w, *n, *d, *a);
    } else {
        // Both signs flipped count as the same fraction, so 3 over -4 is right for -3 over 4; the
        // negation is done in 128 bits so that the smallest 64-bit number does not overflow.
        right = (*n == a->numerator && *d == a->denominator) ||
                (Wide(*n) == -Wide(a->numerator) && Wide(*d) == -Wide(a->denominator));
        // Not reduced: the typed numerator is a bigger whole multiple of the answer's, and the
        // denominator grew by the same factor.
        nearly = !right && a->numerator != 0 && magnitude(*n) > magnitude(a->numerator) &&
                 Wide(*n) % Wide(a->numerator) == 0 &&
                 Wide(*n) * Wide(a->denominator) == Wide(*d) * Wide(a->numerator);
    }
    // Example: for answer 3 over 4, typed 6 over 8 is nearly right, since 6 is bigger than 3, a
    // multiple of it, and 6·4 = 8·3; typed 3 over 8 fails the last test and stays wrong.
    if (right) {
        result.outcome = Outcome::Right;
    } else if (nearly) {
        result.outcome = Outcome::NearlyRight;
        result.message = NearlyRightMessage(name);
    }
    return result;
}
