// The rich text reader's estimate of the document's height, made as the document is read, so
// that no document is laid out past the height Qt can lay out.
//
// Qt lays a document with no page height out on pages 8,388,607 pixels high (INT_MAX / 256,
// the most its fixed-point arithmetic keeps): a line that would cross the page's foot goes to
// the next page, over and over while it would, and with no page height the next page is the
// same one. The first line laid out across that height holds the window for good. How tall
// the lines before it come to depends on the pane's width, which the reading does not know:
// it counts at most how many lines each block can make at the narrowest width it is shown at
// (Limits::narrowestWidth), and how tall each is, and stops where the document would pass
// Limits::maxHeight.
//
// A block's lines. Each holds one character at least, unless a line break, a tab or the
// block's end leaves it empty: at most (characters + pictures + line breaks + tabs + 1). And
// Qt ends a line only where what follows does not fit: the text of a line and of the line
// after it together is wider than (width - widest character), so that each such width of
// the block's advance makes two lines at most, besides the last. A run of letters and digits
// wider than the line (with no place between its letters to break, it is broken anywhere)
// fills every line it runs on but its last, one line for each such width; each such run may
// also end the line before it short. A line break, a tab (a stop further than the text
// before it) or a picture ends a line short too; counted for each part between line breaks
// and tabs, the two lines for each width go with each part's own advance, and a part that
// fits in the width makes its one line. The least of the
// counts is kept (the first alone where a character is wider than the line). A paragraph
// going on in blocks of its own (Reader::continueParagraph) is measured a block at a time,
// each in the paragraph's format.

#include "RtfReaderPrivate.h"

#include <QFontMetricsF>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <cmath>

namespace RtfReading {

LookMetrics::LookMetrics(const QFont &font)
    : metrics(font)
{
    em = std::max<qreal>(metrics.height(), 1);
    // As Qt lays a line out: its ascent, descent and leading together, rounded up. A letter
    // of a font the look's lacks comes from another font, which may stand taller: a quarter
    // of the font's size is kept for it.
    const qreal size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72;
    lineHeight = std::max(std::ceil(metrics.ascent() + metrics.descent() +
                                    std::max<qreal>(metrics.leading(), 0)),
                          std::ceil(size * 1.25)) +
                 1;
    ascii.fill(-1);
}

double LookMetrics::advance(QChar c)
{
    if (c.unicode() < ascii.size()) {
        float &a = ascii[c.unicode()];
        if (a < 0)
            a = float(metrics.horizontalAdvance(c));
        return a;
    }
    // A pair of surrogates is one character, which may be as wide as two.
    if (c.isHighSurrogate())
        return 2 * em;
    if (c.isLowSurrogate())
        return 0;
    if (const auto it = others.constFind(c.unicode()); it != others.constEnd())
        return *it;
    const double a = metrics.horizontalAdvance(c);
    if (others.size() < 4096)
        others.insert(c.unicode(), float(a));
    return a;
}

namespace {

// Letters and digits of the scripts written with blanks between words, where Qt breaks a line
// only at a blank (or anywhere, in a word wider than the line).
bool inRun(QChar c)
{
    return c.unicode() < 0x0590 && c.isLetterOrNumber();
}

// Cell padding and the widest border a cell of a row draws above and below its text.
constexpr double kCellPadding = 3;

} // namespace

LookMetrics *Reader::lookMetrics(const GroupState &look)
{
    const LookKey key{look.font, look.halfPoints, look.script, look.bold, look.italic};
    if (const auto it = m_looks.find(key); it != m_looks.end())
        return it->second.get();
    if (m_looks.size() >= kMaxLooks)
        return nullptr;
    const QFont font = formatOf(look).font().resolve(m_doc.defaultFont());
    return m_looks.emplace(key, std::make_unique<LookMetrics>(font)).first->second.get();
}

// The width of the lines of the block being read, as its first character comes: the pane's
// narrowest, a text box's or a cell's, less the paragraph's indents.
double Reader::textWidth() const
{
    double width = m_limits.narrowestWidth;
    if (m_outside && m_outside->box) {
        const QTextFrameFormat box = m_outside->box->frameFormat();
        const QTextLength length = box.width();
        if (length.type() == QTextLength::FixedLength)
            width = std::min(width, length.rawValue());
        else if (length.type() == QTextLength::PercentageLength)
            width = width * std::clamp(length.rawValue(), 0.0, 100.0) / 100;
        width -= 2 * (box.padding() + box.border());
    }
    if (m_state.inTable) {
        double cell = width / std::max<qsizetype>(m_rowDef.size(), 1);
        if (m_col < m_rowDef.size()) {
            const int left = m_col > 0 ? m_rowDef.at(m_col - 1).right : m_rowLeft;
            cell = pixelsOfTwips(qint64(m_rowDef.at(m_col).right) - left);
        }
        width = cell - 2 * kCellPadding;
    }
    return width - pixelsOfTwips(qint64(std::max(m_state.leftIndent, 0)) +
                                 std::max(m_state.rightIndent, 0) +
                                 std::abs(m_state.firstIndent));
}

void Reader::measure(QChar c)
{
    BlockMeasure &m = m_measure;
    if (m.width < 0)
        m.width = textWidth();
    const LookKey key{m_state.font, m_state.halfPoints, m_state.script, m_state.bold,
                      m_state.italic};
    if (!m_look || !(LookKey{m_lookOf.font, m_lookOf.halfPoints, m_lookOf.script, m_lookOf.bold,
                             m_lookOf.italic} == key)) {
        m_look = lookMetrics(m_state);
        m_lookOf = m_state;
    }
    if (c == QChar(QChar::LineSeparator)) {
        endPart();
        ++m.breaks;
        return;
    }
    if (c == QLatin1Char('\t')) {
        endPart();
        ++m.tabs;
        return;
    }
    if (!c.isLowSurrogate())
        ++m.characters;
    if (!m_look) {
        m.unmeasured = true;
        return;
    }
    m.tallest = std::max(m.tallest, m_look->lineHeight);
    const double a = m_look->advance(c);
    m.glyph = std::max(m.glyph, a);
    m.partGlyph = std::max(m.partGlyph, a);
    if (inRun(c)) {
        m.word += a;
    } else {
        endWord();
        m.advance += a;
        m.partAdvance += a;
    }
}

// The run of letters being read ends: one wider than the line is broken anywhere.
void Reader::endWord()
{
    BlockMeasure &m = m_measure;
    if (m.word <= 0)
        return;
    if (m.word > m.width) {
        ++m.longWords;
        m.longAdvance += m.word;
        m.partLongAdvance += m.word;
    } else {
        m.advance += m.word;
        m.partAdvance += m.word;
    }
    m.word = 0;
}

// A line break or a tab ends a part of the block, and a line: the part's lines but its last.
void Reader::endPart()
{
    endWord();
    BlockMeasure &m = m_measure;
    const double room = m.width - m.partGlyph;
    if (room <= 0)
        m.partsMeasured = false;
    else if (m.partLongAdvance + m.partAdvance > room) // else it fits on its line
        m.partLines += std::floor((m.partLongAdvance + 2 * m.partAdvance) / room);
    m.partAdvance = m.partLongAdvance = m.partGlyph = 0;
}

void Reader::measurePicture(QSizeF size)
{
    BlockMeasure &m = m_measure;
    if (m.width < 0)
        m.width = textWidth();
    endWord();
    ++m.pictureCount;
    m.advance += size.width();
    m.partAdvance += size.width();
    m.pictures += size.height();
}

// The most the block ending now, in format, can be laid out at.
double Reader::blockHeight(const QTextBlockFormat &format)
{
    if (m_measure.width < 0)
        m_measure.width = textWidth();
    endPart();
    BlockMeasure m = std::exchange(m_measure, BlockMeasure());
    // The paragraph's own mark sets the height of an empty line.
    if (LookMetrics *mark = lookMetrics(m_state))
        m.tallest = std::max(m.tallest, mark->lineHeight);
    else
        m.unmeasured = true;
    const double width =
        std::min({textWidth(), m.width,
                  m_limits.narrowestWidth - format.leftMargin() - format.rightMargin() -
                      std::abs(format.textIndent())});
    const int ends = m.breaks + m.tabs;
    double lines = (m.characters + m.pictureCount > 0 ? m.characters + m.pictureCount : 1) + ends;
    const double room = width - m.glyph; // the least a full line holds
    if (!m.unmeasured && room > 0) {
        const double fitted = 1 + ends + m.tabs + m.pictureCount + 2.0 * m.longWords +
                              std::floor((m.longAdvance + 2 * m.advance) / room);
        lines = std::min(lines, fitted);
        // Counted a part at a time, where the width is the one the parts were measured at.
        if (m.partsMeasured && width >= m.width)
            lines = std::min(lines, 1 + ends + m.tabs + m.pictureCount + 2.0 * m.longWords +
                                        m.partLines);
    }
    const double tallest = m.tallest > 0 ? m.tallest : 1;
    double line = tallest;
    const qreal given = format.lineHeight();
    switch (format.lineHeightType()) {
    case QTextBlockFormat::FixedHeight:
        line = given;
        break;
    case QTextBlockFormat::MinimumHeight:
        line = std::max<double>(tallest, given);
        break;
    case QTextBlockFormat::ProportionalHeight:
        line = tallest * given / 100;
        break;
    case QTextBlockFormat::LineDistanceHeight:
        line = tallest + given;
        break;
    default:
        break;
    }
    return lines * std::max(line, 1.0) + m.pictures + format.topMargin() + format.bottomMargin();
}

// A block's height goes to the cell it is in, or to the document.
void Reader::addBlockHeight(double height)
{
    if (m_table && m_cellPlaced) {
        m_cellHeight += height;
        if (m_height + std::max(m_rowHeight, m_cellHeight) > m_limits.maxHeight)
            noteHeightLimit();
    } else {
        addHeight(height);
    }
}

// A cell is as tall as its blocks, and a row as its tallest cell.
void Reader::endCellHeight()
{
    m_rowHeight = std::max(m_rowHeight, m_cellHeight);
    m_cellHeight = 0;
}

void Reader::endRowHeight()
{
    endCellHeight();
    double borders = 0;
    for (const CellDef &cell : std::as_const(m_rowDef))
        borders = std::max(borders, borderPixels(cell.borders[0]) + borderPixels(cell.borders[2]));
    addHeight(m_rowHeight + 2 * kCellPadding + borders + 2);
    m_rowHeight = 0;
}

void Reader::addHeight(double height)
{
    m_height += height;
    m_outcome.height = m_height;
    if (m_height > m_limits.maxHeight)
        noteHeightLimit();
}

// Reading stops: the rest is left out, and the note at the end says so.
void Reader::noteHeightLimit()
{
    m_outcome.heightLimitReached = true;
    m_stopped = true;
}

// The note that the rest is left out, in a paragraph of its own at the document's end.
void Reader::showHeightNote()
{
    QTextCursor end(&m_doc);
    end.movePosition(QTextCursor::End);
    GroupState plain;
    const QTextCharFormat look = formatOf(plain);
    if (end.block().length() > 1) {
        end.insertBlock(QTextBlockFormat(), look);
    } else {
        end.setBlockFormat(QTextBlockFormat());
        end.setBlockCharFormat(look);
    }
    end.insertText(QString::fromLatin1(RtfReader::kHeightNote), look);
}

} // namespace RtfReading
