// Fuzz target for the blackboard's layout (CMakeLists.txt, run.sh).
//
// Input: byte 0 picks how the expression is read (Latin-1 as it is, or mapped onto the
// characters a quiz expression holds), bytes 1-2 the board's width in pixels (0 to 1023),
// byte 3 the twips per pixel, bytes 4-6 the width of a character of each part, byte 7 how the
// templates are scaled; the rest is the expression. The layout must end (the fuzzer's timeout
// catches a loop), every element must start at the margin or lie wholly inside the board, the
// lines must go down in order by whole pitches, and the pieces must give back the expression.

#include "play/BoardLayout.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char *what, const QString &expr, int index)
{
    std::fprintf(stderr, "%s\nexpression: [%s]\nelement: %d\n", what, qPrintable(expr), index);
    std::abort();
}

bool endsFractionPart(QChar c)
{
    return QStringLiteral("x+-/|%E() ").contains(c);
}

// Two bars with nothing but numerator characters between them ("1|2|3"): the second
// fraction's numerator is the first one's denominator again, so the pieces repeat it.
bool hasChainedBars(const QString &expr)
{
    qsizetype lastBar = -1;
    for (qsizetype i = 0; i < expr.size(); ++i) {
        if (expr[i] == QLatin1Char('|')) {
            if (lastBar >= 0)
                return true;
            lastBar = i;
        } else if (endsFractionPart(expr[i])) {
            lastBar = -1;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 8 || size > 2000)
        return 0;
    static const char alphabet[] = "0123456789+-*/|().E%% 123456789+-*/|";
    QString expr;
    if (data[0] & 1) {
        expr = QString::fromLatin1(reinterpret_cast<const char *>(data + 8), qsizetype(size - 8));
    } else {
        for (size_t i = 8; i < size; ++i)
            expr += QLatin1Char(alphabet[data[i] % (sizeof alphabet - 1)]);
    }
    const double board = ((data[1] << 8) | data[2]) & 1023;
    const double tpp = 8 + data[3] % 16;
    const double perChar[3] = {double(data[4] % 64) * 10, double(data[5] % 64) * 10,
                               double(data[6] % 64) * 10};
    BoardTemplates t;
    const double k = 0.25 + (data[7] % 16) / 4.0;
    t.textTop = int(120 * k);
    t.numeratorTop = int(0 * k);
    t.denominatorTop = int(315 * k);
    t.divisionTop = int(200 * k);
    t.divisionWidth = int(375 * k);
    t.divisionHeight = int(495 * k);
    const int pitch = t.linePitch();

    BoardLayout layout(board, tpp, t,
                       [&](BoardLayout::Part part, const QString &text, double scale) {
                           return perChar[int(part)] * text.size() * scale;
                       });
    QString laidOut = expr;
    const QList<BoardElement> elements = layout.LayOutBoard(laidOut);
    QString expected = expr;
    expected.replace(QLatin1Char('*'), QLatin1Char('x'));
    if (laidOut != expected)
        fail("the caller's expression is not the one with x for *", expr, -1);

    QString pieces;
    int lastLine = 0;
    for (int i = 0; i < elements.size(); ++i) {
        const BoardElement &e = elements[i];
        if (e.left < BoardLayout::kLeftMargin)
            fail("an element left of the margin", expr, i);
        if (e.lineTop < lastLine || e.lineTop % (pitch ? pitch : 1) != 0)
            fail("lines not in order or not whole pitches", expr, i);
        lastLine = e.lineTop;
        const bool fits = !layout.passesRightEdge(e.left, e.width) &&
                          !layout.passesRightEdge(e.left, e.denominatorWidth);
        if (e.left != BoardLayout::kLeftMargin && !fits)
            fail("an element off the margin passes the right edge", expr, i);
        if (e.scale != 1.0 &&
            (e.kind != BoardElement::Kind::Text || e.left != BoardLayout::kLeftMargin ||
             e.scale > 1.0 || e.scale < BoardLayout::kMinScale))
            fail("a shrunk element that is not a run at the margin", expr, i);
        if (e.kind == BoardElement::Kind::Text && !fits && e.scale > BoardLayout::kMinScale)
            fail("a run passes the right edge but was not shrunk as far as it goes", expr, i);
        switch (e.kind) {
        case BoardElement::Kind::Text:
            if (e.top != e.lineTop + t.textTop)
                fail("text at the wrong height", expr, i);
            pieces += e.caption;
            break;
        case BoardElement::Kind::Division:
            if (e.top != e.lineTop + t.divisionTop)
                fail("division sign at the wrong height", expr, i);
            pieces += QLatin1Char('/');
            break;
        case BoardElement::Kind::Fraction:
            if (e.top != e.lineTop + t.numeratorTop ||
                e.denominatorTop != e.lineTop + t.denominatorTop)
                fail("fraction at the wrong height", expr, i);
            pieces += e.caption + QLatin1Char('|') + e.denominator;
            break;
        }
    }
    if (!hasChainedBars(expected) && pieces != expected)
        fail("the pieces do not give back the expression", expr, -1);
    return 0;
}
