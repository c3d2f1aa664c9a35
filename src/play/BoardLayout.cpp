#include "BoardLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// The pen and the line top are whole twips: a sum is rounded to the nearest whole number,
// halves to even. Held in 32 bits so that even a damaged, very long line cannot overflow them.
int whole(double v)
{
    if (!(v == v))
        return 0;
    return int(std::nearbyint(std::clamp(v, -1e9, 1e9)));
}

// The characters that end a numerator (scanning left from the bar) or a denominator
// (scanning right).
bool endsFractionPart(QChar c)
{
    static const QString stops = QStringLiteral("x+-/|%E() ");
    return stops.contains(c);
}

bool isBreakOperator(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('x');
}

} // namespace

BoardLayout::BoardLayout(double boardWidthPixels, double twipsPerPixel, BoardTemplates templates,
                         Measure measure)
    : m_boardWidth(boardWidthPixels)
    , m_twipsPerPixel(twipsPerPixel > 0 ? twipsPerPixel : 15.0)
    , m_templates(templates)
    , m_measure(std::move(measure))
{
}

bool BoardLayout::passesRightEdge(double left, double width) const
{
    return float((left + width) / m_twipsPerPixel) > float(m_boardWidth);
}

double BoardLayout::measure(Part part, const QString &text, double scale) const
{
    const double w = m_measure ? m_measure(part, text, scale) : 0.0;
    return (w == w && w > 0) ? w : 0.0;
}

QList<BoardElement> BoardLayout::LayOutBoard(QString &strMathExpr)
{
    strMathExpr.replace(QLatin1Char('*'), QLatin1Char('x'));
    const QString &expr = strMathExpr;
    m_elements.clear();
    m_lastText = -1;

    const int pitch = m_templates.linePitch();
    int penLeft = kLeftMargin;
    int lineTop = 0;
    int textCount = 0;
    // Positions are counted from 1, as the scan below reads best that way.
    qsizetype segmentStart = 1;
    const qsizetype n = expr.size();
    auto at = [&](qsizetype pos) { return expr.at(pos - 1); };
    auto part = [&](qsizetype from, qsizetype to) {
        return to < from ? QString() : expr.mid(from - 1, to - from + 1);
    };
    auto penPastLastText = [&] { penLeft = whole(penLeft + m_elements[m_lastText].width); };

    for (qsizetype i = 1; i <= n; ++i) {
        const QChar c = at(i);
        if (c == QLatin1Char('/')) {
            // The run before the sign is loaded even when it is empty (as in 3|4/2).
            AddBoardText(textCount, penLeft, lineTop, part(segmentStart, i - 1));
            penPastLastText();
            BoardElement sign;
            sign.kind = BoardElement::Kind::Division;
            sign.width = m_templates.divisionWidth;
            if (passesRightEdge(penLeft, sign.width)) {
                penLeft = kLeftMargin;
                lineTop = whole(double(lineTop) + pitch);
            }
            sign.left = penLeft;
            sign.lineTop = lineTop;
            sign.top = whole(double(lineTop) + m_templates.divisionTop);
            m_elements.append(sign);
            segmentStart = i + 1;
            penLeft = whole(penLeft + sign.width);
        } else if (c == QLatin1Char('|')) {
            qsizetype j = i - 1;
            while (j >= 1 && !endsFractionPart(at(j)))
                --j;
            if (j >= segmentStart) {
                // The operator that ended the numerator stays with the text before it.
                AddBoardText(textCount, penLeft, lineTop, part(segmentStart, j));
                penPastLastText();
            }
            qsizetype m = i + 1;
            while (m <= n && !endsFractionPart(at(m)))
                ++m;
            BoardElement fraction;
            fraction.kind = BoardElement::Kind::Fraction;
            fraction.caption = part(j + 1, i - 1);
            fraction.denominator = part(i + 1, m - 1);
            fraction.width = measure(Part::Numerator, fraction.caption);
            fraction.denominatorWidth = measure(Part::Denominator, fraction.denominator);
            if (passesRightEdge(penLeft, fraction.width) ||
                passesRightEdge(penLeft, fraction.denominatorWidth)) {
                penLeft = kLeftMargin;
                lineTop = whole(double(lineTop) + pitch);
            }
            fraction.left = penLeft;
            fraction.lineTop = lineTop;
            fraction.top = whole(double(lineTop) + m_templates.numeratorTop);
            fraction.denominatorTop = whole(double(lineTop) + m_templates.denominatorTop);
            m_elements.append(fraction);
            penLeft = whole(penLeft + std::max(fraction.width, fraction.denominatorWidth));
            // The character that ended the denominator is looked at next.
            segmentStart = m;
            i = m - 1;
        }
    }
    if (segmentStart <= n)
        AddBoardText(textCount, penLeft, lineTop, part(segmentStart, n));
    return m_elements;
}

void BoardLayout::AddBoardText(int &count, int &left, int &top, const QString &text)
{
    const int pitch = m_templates.linePitch();
    auto load = [&](const QString &caption) {
        ++count;
        BoardElement label;
        label.caption = caption;
        label.left = left;
        label.lineTop = top;
        label.top = whole(double(top) + m_templates.textTop);
        label.width = measure(Part::Text, caption);
        m_elements.append(label);
        m_lastText = m_elements.size() - 1;
    };
    load(text);

    while (true) {
        BoardElement &label = m_elements[m_lastText];
        if (!passesRightEdge(label.left, label.width))
            break;
        const QString s = label.caption;
        qsizetype split = 0;
        for (qsizetype p = s.size(); p >= 2 && split == 0; --p) {
            if (isBreakOperator(s.at(p - 1)) &&
                !passesRightEdge(label.left, measure(Part::Text, s.left(p - 1))))
                split = p;
        }
        if (split > 0) {
            label.caption = s.left(split - 1);
            label.width = measure(Part::Text, label.caption);
            top = whole(double(top) + pitch);
            left = kLeftMargin;
            load(s.mid(split - 1));
            continue;
        }
        if (label.left == kLeftMargin) {
            // Already at the margin and still too wide with nothing to break at: moving it to
            // a further line would never make it fit, so it is written smaller where it is.
            shrinkToFit(label);
            break;
        }
        left = kLeftMargin;
        top = whole(double(top) + pitch);
        label.left = kLeftMargin;
        label.lineTop = top;
        label.top = whole(double(top) + m_templates.textTop);
    }
}

void BoardLayout::shrinkToFit(BoardElement &label) const
{
    const double full = label.width;
    const double room = m_boardWidth * m_twipsPerPixel - label.left;
    double scale = (full > 0 && room > 0) ? std::min(1.0, room / full) : kMinScale;
    scale = std::max(scale, kMinScale);
    double width = measure(Part::Text, label.caption, scale);
    // Real fonts do not shrink exactly in proportion; step down until it fits.
    while (passesRightEdge(label.left, width) && scale > kMinScale) {
        scale = std::max(kMinScale, scale * 0.95);
        width = measure(Part::Text, label.caption, scale);
    }
    label.scale = scale;
    label.width = width;
}
