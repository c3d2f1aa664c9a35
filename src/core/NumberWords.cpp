/*
 * Spells numbers given as digit text in English words for speech, so a number may be any length;
 * only pieces of two or three digits are ever turned into ints. ConvertNumbersToWords scans a text
 * for runs of digits and points and hands each run to NumberToWords. NumberToWords strips leading
 * zeros and splits the integer part into groups of three from the right. It spells every leading
 * group with GroupToWords and its ScaleName, and the final group with HundredsToWords. The
 * fraction is read one digit at a time, and NumberWord is the lookup into the word tables that the
 * group spellers share.
 */
#include "NumberWords.h"

#include "TextUtil.h"

namespace {

const char *const kSmall[20] = {"zero",    "one",     "two",       "three",    "four",
                                "five",    "six",     "seven",     "eight",    "nine",
                                "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
// "forty", never "fourty": children read these words in the balloon.
const char *const kTens[10] = {"",      "ten",   "twenty",  "thirty", "forty",
                               "fifty", "sixty", "seventy", "eighty", "ninety"};

// The short scale from 22 digits on, three digit counts per name. The spellings are the
// game's own and are kept exactly: spoken answers have always used them.
const char *const kLargeScales[] = {"sextillion",
                                    "septillion",
                                    "octillion",
                                    "nonillion",
                                    "decillion",
                                    "undecillion",
                                    "dodecillion",
                                    "tredecillion",
                                    "quattuordecillion",
                                    "quindecillion",
                                    "sexdecillion",
                                    "septendecillion",
                                    "octodecillion",
                                    "novemdecillion",
                                    "vigintillion",
                                    "unvigintillion",
                                    "dovigintillion",
                                    "trevigintillion",
                                    "quattuorvigintillion",
                                    "quinvigintillion",
                                    "sexvigintillion",
                                    "septenvigintillion",
                                    "octovigintillion",
                                    "novemvigintillion",
                                    "trigintillion",
                                    "untrigintillion",
                                    "dotrigintillion",
                                    "tretrigintillion",
                                    "quattuortrigintillion",
                                    "quintrigintillion",
                                    "sextrigintillion",
                                    "septentrigintillion",
                                    "octotrigintillion"};

using TextUtil::isAsciiDigit;

// True for an empty string too, since the loop never runs; callers that must reject empty text
// test isEmpty separately.
bool allDigits(const QString &s)
{
    for (QChar c : s)
        if (!isAsciiDigit(c))
            return false;
    return true;
}

int digitValue(QChar c)
{
    // Only meaningful for an ASCII digit; every caller checks isAsciiDigit or allDigits first.
    return c.unicode() - '0';
}

// Values 0 to 19 come from kSmall; anything else reads the tens word of value / 10, so callers
// pass only 20, 30 ... 90 there: wordOf(25) would give "twenty".
QString wordOf(int value)
{
    if (value >= 0 && value < 20)
        return QLatin1String(kSmall[value]);
    return QLatin1String(kTens[value / 10]);
}

// The words of a two-digit value that is neither below 20 nor a multiple of ten.
QString tensAndUnits(QChar tens, QChar units)
{
    // "47" reads wordOf(40) "forty", a blank, then wordOf(7) "seven": "forty seven".
    return wordOf(digitValue(tens) * 10) + QLatin1Char(' ') + wordOf(digitValue(units));
}

// "N hundred " and, when the last two digits are not "00", "and ": the start of a group of
// three digits whose hundreds digit is not 0; "" when it is.
QString hundredsPrefix(const QString &g)
{
    // "305" gives "three hundred and ", "300" gives "three hundred ", "045" gives "".
    if (g[0] == QLatin1Char('0'))
        return QString();
    QString p = wordOf(digitValue(g[0])) + QLatin1String(" hundred ");
    if (!(g[1] == QLatin1Char('0') && g[2] == QLatin1Char('0')))
        p += QLatin1String("and ");
    return p;
}

// Digit by digit, as fraction digits are read; a point reads "point", anything else is
// passed through.
void appendCharWise(QString &r, const QString &chars)
{
    for (QChar c : chars) {
        if (isAsciiDigit(c))
            r += wordOf(digitValue(c));
        else if (c == QLatin1Char('.'))
            r += QLatin1String("point");
        else
            r += c;
        // Every character, points and passed-through ones included, is followed by one blank: "05"
        // becomes "zero five ".
        r += QLatin1Char(' ');
    }
}

bool isNumberChar(QChar c)
{
    return isAsciiDigit(c) || c == QLatin1Char('.');
}

} // namespace

// Only one- or two-digit text is looked up: "07" reads 7, "seven"; "40" reads "forty". "25" or
// "125" comes back as the digits, which is why HundredsToWords and GroupToWords send such values
// to tensAndUnits instead.
QString NumberWord(const QString &text)
{
    if (text.isEmpty() || text.size() > 2 || !allDigits(text))
        return text;
    const int v = text.toInt();
    if (v < 20 || v % 10 == 0)
        return wordOf(v);
    return text;
}

QString ScaleName(qint16 digitCount)
{
    if (digitCount < 4 || digitCount > 120)
        return QString();
    static const char *const kSmallScales[] = {"thousand", "million", "billion", "trillion",
                                               "quadrillion",
                                               // 19 to 21 digits: the published short scale's
                                               // name.
                                               "quintillion"};
    // Each name covers three digit counts: 4-6 give index 0 "thousand", 19-21 give 5
    // "quintillion", 22-24 give 6, the first entry of kLargeScales, and 118-120 give 38, its last
    // entry, 32.
    const int index = (digitCount - 4) / 3;
    if (index < 6)
        return QLatin1String(kSmallScales[index]);
    return QLatin1String(kLargeScales[index - 6]);
}

QString HundredsToWords(const QString &t)
{
    if (!allDigits(t) || t.isEmpty() || t.size() > 3)
        return t; // outside the contract; never produced by NumberToWords
    if (t.size() == 1)
        return NumberWord(t);
    if (t.size() == 2) {
        const int v = t.toInt();
        if (v < 20 || v % 10 == 0)
            return NumberWord(t);
        return tensAndUnits(t[0], t[1]);
    }
    const QString p = hundredsPrefix(t);
    const QString last2 = t.mid(1);
    const int v = last2.toInt();
    if (v % 10 == 0) {
        const QString w = NumberWord(last2);
        // "300": last2 "00" reads "zero", which is dropped, leaving "three hundred " with its
        // trailing blank; "340" gives "three hundred and forty"; "000" gives "".
        return w == QLatin1String("zero") ? p : p + w;
    }
    if (v < 20)
        return p + NumberWord(last2);
    // "347": "three hundred and " plus "forty seven".
    return p + tensAndUnits(t[1], t[2]);
}

QString GroupToWords(const QString &g, const QString &s)
{
    const QString tail = QLatin1Char(' ') + s + QLatin1Char(' ');
    if (!allDigits(g) || g.isEmpty() || g.size() > 3)
        return g + tail; // outside the contract; never produced by NumberToWords
    if (g.size() == 1)
        return NumberWord(g) + tail;
    if (g.size() == 2) {
        const int v = g.toInt();
        if (v < 20 || v % 10 == 0)
            return NumberWord(g) + tail;
        return tensAndUnits(g[0], g[1]) + tail;
    }
    const QString p = hundredsPrefix(g);
    const QString last2 = g.mid(1);
    const int v = last2.toInt();
    // A "000" group yields nothing, not even its scale, so 1000000 has no "thousand" between "one
    // million" and the last group.
    if (v == 0)
        return g[0] != QLatin1Char('0') ? p + tail : QString();
    if (v % 10 == 0 || v < 20)
        return p + NumberWord(last2) + tail;
    return p + tensAndUnits(g[1], g[2]) + tail;
}

QString NumberToWords(QString number)
{
    // Step 1.
    const qsizetype dot = number.indexOf(QLatin1Char('.'));
    // Everything after the first point is the fraction; a later point stays in it and is read by
    // appendCharWise.
    const bool hasPoint = dot >= 0;
    QString intPart = hasPoint ? number.left(dot) : number;
    const QString fraction = hasPoint ? number.mid(dot + 1) : QString();

    // Step 2. (Nothing here waits or lets window events run.)
    qsizetype zeros = 0;
    // "007" loses two zeros and becomes "7". An all-zero integer part with no point returns the
    // text "0". With a point, as in "0.5", the integer part is cleared and step 3 reads it as
    // "zero".
    while (zeros < intPart.size() && intPart[zeros] == QLatin1Char('0'))
        ++zeros;
    if (zeros > 0) {
        if (zeros == intPart.size()) {
            if (!hasPoint)
                return QStringLiteral("0");
            intPart.clear();
        } else {
            intPart.remove(0, zeros);
        }
    }

    // Step 3.
    QString r;
    // A capacity guess only; the string grows past it if needed.
    r.reserve(64 + intPart.size() * 12 + fraction.size() * 7);
    const qsizetype n = intPart.size();
    if (n == 0) {
        r += QLatin1String(" zero ");
    } else if (!allDigits(intPart)) {
        // Text holding a non-digit is read character by character rather than failing.
        appendCharWise(r, intPart); // outside the contract: never fail
    } else if (n <= 3) {
        r += HundredsToWords(intPart);
    } else {
        qsizetype pos = 0;
        // The first group takes the digits left over from a multiple of three: 1234567 (7 digits)
        // starts with the one-digit group "1", then "234".
        qsizetype len = n % 3 == 0 ? 3 : n % 3;
        // Every group before the last three digits gets a scale. The ScaleName argument is the
        // count of digits from the group's start to the end, so "1" gets ScaleName(7) "million"
        // and "234" gets ScaleName(6) "thousand". "567" is then spelled by HundredsToWords: "one
        // million two hundred and thirty four thousand five hundred and sixty seven".
        while (pos + len < n) {
            r += GroupToWords(intPart.mid(pos, len),
                              ScaleName(qint16(qMin<qsizetype>(n - pos, 32767))));
            pos += len;
            len = 3;
        }
        // n > 3 here, so the last three digits always exist, even when they start with zeros.
        const QString last = intPart.mid(n - 3);
        // "and" before a final group below one hundred: 1005 reads "one thousand and five", while
        // 1000 and 1100 add none here.
        if (last[0] == QLatin1Char('0') &&
            !(last[1] == QLatin1Char('0') && last[2] == QLatin1Char('0')))
            r += QLatin1String("and ");
        r += HundredsToWords(last);
        r = TextUtil::trimBlanks(r);
    }

    // Step 4.
    if (hasPoint) {
        // "12.05" reads "twelve point zero five".
        r += QLatin1String(" point ");
        appendCharWise(r, fraction);
    }

    // Step 5.
    return TextUtil::trimBlanks(r);
}

QString ConvertNumbersToWords(QString &text)
{
    // Minus signs are spelled before the scan, so a "-" never joins a digit run. Each run of
    // digits and points, such as "3.14" or "1.2.3", goes whole to NumberToWords.
    const QString t = QString(text).replace(QLatin1Char('-'), QLatin1String(" minus "));
    QString result;
    result.reserve(t.size() * 6);
    qsizetype i = 0;
    while (i < t.size()) {
        if (isNumberChar(t[i])) {
            qsizetype j = i;
            while (j < t.size() && isNumberChar(t[j]))
                ++j;
            result += NumberToWords(t.mid(i, j - i));
            i = j;
        } else {
            result += t[i];
            ++i;
        }
    }
    // The caller's string is overwritten with the same text that is returned.
    text = result;
    return result;
}
