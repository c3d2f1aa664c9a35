// The rich text reader's tables: rows and cells into QTextTables, with the columns' widths,
// the cells' borders and shading.

#include "RtfReaderPrivate.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace RtfReading {

// The words that define and fill tables. True when the word was one of them.
bool Reader::tableWord(const QByteArray &word, bool hasParam, int param)
{
    if (word == "trowd") {
        if (!m_rowInProgress) {
            // The row's cells begin in the plain look; the look before the row comes back
            // after it, so that neither runs into the other.
            if (!m_haveOuterLook) {
                m_outerLook = m_state;
                m_haveOuterLook = true;
            }
            m_state.setPlain();
        }
        m_rowDef.clear();
        m_cellDef = CellDef();
        m_border = nullptr;
        m_rowLeft = 0;
    } else if (word == "trleft") {
        m_rowLeft = std::clamp(param, -31680, 31680);
    } else if (word == "cellx") {
        m_cellDef.right = std::clamp(param, -31680, 31680);
        if (m_rowDef.size() < RtfReader::kMaxColumns)
            m_rowDef.append(m_cellDef);
        m_cellDef = CellDef();
        m_border = nullptr;
    } else if (word == "clbrdrt" || word == "clbrdrl" || word == "clbrdrb" || word == "clbrdrr") {
        const int side = word == "clbrdrt" ? 0 : word == "clbrdrl" ? 1 : word == "clbrdrb" ? 2 : 3;
        m_border = &m_cellDef.borders[size_t(side)];
        *m_border = Border();
        m_border->set = true;
    } else if (word.startsWith("brdr") || word == "trbrdrt" || word == "trbrdrl" ||
               word == "trbrdrb" || word == "trbrdrr" || word == "trbrdrh" || word == "trbrdrv") {
        if (word.startsWith("tr") || word == "brdrt" || word == "brdrl" || word == "brdrb" ||
            word == "brdrr" || word == "brdrbtw" || word == "brdrbar" || word == "brdrbox") {
            m_border = nullptr; // the row's or a paragraph's border: not a cell's
        } else if (m_border) {
            if (word == "brdrnone" || word == "brdrnil" || word == "brdrtbl")
                m_border->set = false;
            else if (word == "brdrw")
                m_border->width = std::clamp(param, 0, 255);
            else if (word == "brdrcf")
                m_border->color = std::max(param, 0);
            else if (word == "brdrdot")
                m_border->style = QTextFrameFormat::BorderStyle_Dotted;
            else if (word == "brdrdash" || word == "brdrdashsm")
                m_border->style = QTextFrameFormat::BorderStyle_Dashed;
            else if (word == "brdrdb")
                m_border->style = QTextFrameFormat::BorderStyle_Double;
        }
    } else if (word == "clcbpat") {
        m_cellDef.background = std::max(param, 0);
    } else if (word == "clcfpat") {
        m_cellDef.foreground = std::max(param, 0);
    } else if (word == "clshdng") {
        m_cellDef.shading = std::clamp(param, 0, 10000);
    } else if (word == "intbl") {
        m_state.inTable = true;
    } else if (word == "itap") {
        m_state.inTable = hasParam && param > 0;
    } else if (word == "cell") {
        if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
        } else if (m_state.dest == Destination::Body) {
            flush(); // text before it outside the table ends the table first
            if (m_state.inTable || m_table)
                cell();
            else
                text(QLatin1Char('\t')); // a cell outside any table: its text, apart
        }
    } else if (word == "row") {
        if (m_fallbackLeft > 0)
            --m_fallbackLeft;
        else if (m_state.dest == Destination::Body) {
            flush();
            row();
        }
    } else if (word == "nestcell") {
        text(QLatin1Char('\t')); // a table in a cell: its cells apart, in the outer cell
    } else if (word == "nestrow") {
        if (m_fallbackLeft > 0)
            --m_fallbackLeft;
        else
            paragraph();
    } else {
        return false;
    }
    return true;
}

//
// Qt finds a table's cells again after every change to its rows or its cells' formats, at a
// cost that grows with the table. So the cells' formats are set once, when the table ends,
// and a very long table goes on as a table of its own after kMaxTableRows rows or
// kMaxTableCells cells: the work stays in proportion to the cells.

// Counts cells made against the text limit, each as kCellCharacters characters: laying out
// a cell costs far more than a character, and a table of empty cells is bounded all the same.
bool Reader::countCells(qint64 cells)
{
    const qint64 cost = cells * RtfReader::kCellCharacters;
    if (m_outcome.textCharacters + cost > m_limits.maxTextCharacters) {
        m_outcome.textLimitReached = true;
        m_stopped = true;
        return false;
    }
    m_outcome.textCharacters += cost;
    return true;
}

// A cell border's width in pixels: none when it is not set, else at least one.
double Reader::borderPixels(const Border &border)
{
    return border.set ? std::max(1.0, pixelsOfTwips(border.width)) : 0.0;
}

// The row m_row is in use: it and every column up to columns are there.
bool Reader::useRow(int columns)
{
    columns = std::clamp(columns, 1, RtfReader::kMaxColumns);
    if (m_row >= m_rowsUsed && m_rowsUsed > 0 &&
        (m_rowsUsed >= kMaxTableRows ||
         qint64(m_rowsUsed + 1) * std::max(columns, m_table->columns()) > kMaxTableCells)) {
        // The line between the two tables' rows is drawn once, as between any two rows: by
        // the last row's bottom borders, where it has them.
        QList<double> lineBelow;
        if (!m_rowFormats.isEmpty() && m_rowFormats.constLast() >= 0)
            for (const CellDef &def : m_rowDefs.at(m_rowFormats.constLast()).cells)
                lineBelow.append(borderPixels(def.borders[2]));
        finishTable();
        m_cursor = m_table->lastCursorPosition();
        m_cursor.movePosition(QTextCursor::NextBlock);
        m_table = nullptr;
        startTable();
        m_lineAbove = lineBelow;
    }
    if (m_table->columns() < columns) {
        if (!countCells(qint64(columns - m_table->columns()) * std::max(m_rowsUsed, 1)))
            return false;
        m_table->appendColumns(columns - m_table->columns());
    }
    if (m_row >= m_rowsUsed) {
        if (!countCells(qint64(m_row + 1 - m_rowsUsed) * m_table->columns()))
            return false;
        m_rowsUsed = m_row + 1;
    }
    if (m_table->rows() < m_rowsUsed)
        m_table->appendRows(m_rowsUsed - m_table->rows());
    return true;
}

// Moves the cursor into the table or out of it, as the text to come needs.
void Reader::place(bool inTable)
{
    if (!inTable) {
        if (m_table)
            endTable();
        return;
    }
    if (!m_table)
        startTable();
    if (m_cellPlaced || m_stopped)
        return;
    if (!useRow(m_col + 1))
        return;
    m_cursor = m_table->cellAt(m_row, m_col).lastCursorPosition();
    m_cellPlaced = true;
}

// The space above the paragraph after a table, which Qt leaves out next to a table: the
// table's margin below holds it.
void Reader::spaceBelowTable(double above)
{
    const QTextBlock block = m_cursor.block();
    if (m_tableBefore && block.position() == m_blockAfterTable && above > 0) {
        QTextTableFormat spaced = m_tableBefore->format();
        spaced.setBottomMargin(above);
        m_tableBefore->setFormat(spaced);
    }
}

void Reader::startTable()
{
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(3);
    format.setAlignment(Qt::AlignLeft);
    const int columns = std::clamp(int(m_rowDef.size()), 1, RtfReader::kMaxColumns);
    m_table = m_cursor.insertTable(1, columns, format);
    // The table stands where the empty paragraph it was put in stood, not below it.
    const QTextBlock before = m_table->firstCursorPosition().block().previous();
    if (before.isValid() && before.length() == 1 && before.previous().isValid() &&
        !QTextCursor(before.previous()).currentTable()) {
        QTextCursor merge(before);
        merge.deletePreviousChar();
    }
    // The space below the paragraph before the table, which Qt leaves out next to a table.
    const QTextBlock above = m_table->firstCursorPosition().block().previous();
    if (above.isValid() && above.blockFormat().bottomMargin() > 0) {
        QTextTableFormat spaced = m_table->format();
        spaced.setTopMargin(above.blockFormat().bottomMargin());
        m_table->setFormat(spaced);
    }
    m_tableBefore = nullptr;
    m_row = m_rowsUsed = 0;
    m_cellPlaced = false;
    m_rowFormats.clear();
    m_rowDefs.clear();
    m_lineAbove.clear();
}

void Reader::endTable()
{
    finishTable();
    // What follows the table goes in the paragraph after it.
    m_cursor = m_table->lastCursorPosition();
    m_cursor.movePosition(QTextCursor::NextBlock);
    m_tableBefore = m_table;
    m_blockAfterTable = m_cursor.block().position();
    m_table = nullptr;
    m_row = m_col = 0;
    m_cellPlaced = false;
    m_rowInProgress = false;
}

void Reader::cell()
{
    flush();
    place(true);
    if (m_stopped)
        return;
    // An empty cell is as high as a line of the text the file sets for it, not of the pane's
    // own font.
    if (m_cursor.block().length() == 1)
        m_cursor.setBlockCharFormat(formatOf(m_state));
    endParagraph();
    setParagraphFormat(true);
    m_rowInProgress = true;
    if (m_col + 1 < RtfReader::kMaxColumns) {
        ++m_col;
        m_cellPlaced = false;
    } else {
        // Cells past the last column share it, their text apart.
        m_cursor.insertText(QStringLiteral("\t"), formatOf(m_state));
    }
}

void Reader::row()
{
    if (!m_table && !m_rowInProgress && !m_state.inTable) {
        paragraph(); // a row outside any table: a paragraph, as before
        return;
    }
    flush();
    if (!m_table)
        startTable();
    // Every cell the row defines or fills is there, empty or not.
    const int filled = m_col + (m_cellPlaced ? 1 : 0);
    if (!useRow(std::max<int>(filled, m_rowDef.size())))
        return;
    // The cells the row defines but the file leaves out are as high as a line of its text.
    for (int c = filled; c < std::min<int>(m_rowDef.size(), m_table->columns()); ++c)
        QTextCursor(m_table->cellAt(m_row, c).firstCursorPosition())
            .setBlockCharFormat(formatOf(m_state));
    // The row's look, kept for when the table ends; rows alike share one.
    if (m_rowDefs.isEmpty() || m_rowDefs.last().cells != m_rowDef ||
        m_rowDefs.last().left != m_rowLeft)
        m_rowDefs.append({m_rowDef, m_rowLeft});
    m_rowFormats.resize(m_row + 1, -1);
    m_rowFormats[m_row] = int(m_rowDefs.size()) - 1;
    ++m_row;
    m_col = 0;
    m_cellPlaced = false;
    m_rowInProgress = false;
    if (m_haveOuterLook) {
        m_state.copyLook(m_outerLook);
        m_haveOuterLook = false;
    }
}

// The cells take their borders and shading, the table its columns'
// widths from the first row that gives them.
void Reader::finishTable()
{
    const int columns = m_table->columns();

    struct Pending
    {
        QTextTableCell cell;
        const CellDef *def;
    };
    QList<Pending> pending;
    for (int r = 0; r < m_rowFormats.size(); ++r) {
        const int index = m_rowFormats.at(r);
        if (index < 0)
            continue;
        const QList<CellDef> &defs = m_rowDefs.at(index).cells;
        for (int c = 0; c < std::min<int>(defs.size(), columns); ++c)
            pending.append({m_table->cellAt(r, c), &defs.at(c)});
    }
    for (const Pending &p : pending) {
        CellDef def = *p.def;
        if (p.cell.row() == 0 && p.cell.column() < m_lineAbove.size() &&
            m_lineAbove.at(p.cell.column()) > 0)
            def.borders[0].set = false;
        QTextTableCellFormat f = p.cell.format().toTableCellFormat();
        const auto sideOf = [&](const Border &b, auto setWidth, auto setBrush, auto setStyle) {
            const QColor colour = colorAt(b.color).isValid() ? colorAt(b.color) : QColor(Qt::black);
            (f.*setWidth)(borderPixels(b));
            (f.*setBrush)(colour);
            (f.*setStyle)(b.style);
        };
        sideOf(def.borders[0], &QTextTableCellFormat::setTopBorder,
               &QTextTableCellFormat::setTopBorderBrush, &QTextTableCellFormat::setTopBorderStyle);
        sideOf(def.borders[1], &QTextTableCellFormat::setLeftBorder,
               &QTextTableCellFormat::setLeftBorderBrush,
               &QTextTableCellFormat::setLeftBorderStyle);
        sideOf(def.borders[2], &QTextTableCellFormat::setBottomBorder,
               &QTextTableCellFormat::setBottomBorderBrush,
               &QTextTableCellFormat::setBottomBorderStyle);
        sideOf(def.borders[3], &QTextTableCellFormat::setRightBorder,
               &QTextTableCellFormat::setRightBorderBrush,
               &QTextTableCellFormat::setRightBorderStyle);
        // Shading: the pattern colour over the cell's colour, in the share \clshdng gives.
        const QColor back = colorAt(def.background);
        if (def.shading > 0) {
            const QColor fore =
                colorAt(def.foreground).isValid() ? colorAt(def.foreground) : QColor(Qt::black);
            const QColor under = back.isValid() ? back : QColor(Qt::white);
            const double s = def.shading / 10000.0;
            f.setBackground(QColor::fromRgbF(float(under.redF() * (1 - s) + fore.redF() * s),
                                             float(under.greenF() * (1 - s) + fore.greenF() * s),
                                             float(under.blueF() * (1 - s) + fore.blueF() * s)));
        } else if (back.isValid()) {
            f.setBackground(back);
        }
        QTextTableCell cell = p.cell;
        cell.setFormat(f);
    }

    // Qt leaves out the space above a cell's first paragraph and below its last, which word
    // processors keep: the cell's padding holds it.
    const double padding = m_table->format().cellPadding();
    for (int r = 0; r < m_table->rows(); ++r)
        for (int c = 0; c < columns; ++c) {
            QTextTableCell cell = m_table->cellAt(r, c);
            const double above = m_doc.findBlock(cell.firstPosition()).blockFormat().topMargin();
            const double below = m_doc.findBlock(cell.lastPosition()).blockFormat().bottomMargin();
            if (above <= 0 && below <= 0)
                continue;
            QTextTableCellFormat f = cell.format().toTableCellFormat();
            f.setTopPadding(padding + std::max(0.0, above));
            f.setBottomPadding(padding + std::max(0.0, below));
            cell.setFormat(f);
        }

    // Widths from the right edges of the cells, when a row defines them.
    for (const RowDef &row : m_rowDefs) {
        if (row.cells.isEmpty())
            continue;
        QList<QTextLength> widths;
        int left = row.left;
        for (int c = 0; c < columns; ++c) {
            const int right = c < row.cells.size() ? row.cells.at(c).right : 0;
            if (c < row.cells.size() && right > left)
                widths.append(QTextLength(QTextLength::FixedLength, pixelsOfTwips(right - left)));
            else
                widths.append(QTextLength(QTextLength::VariableLength, 0));
            left = std::max(left, right);
        }
        QTextTableFormat tf = m_table->format();
        tf.setColumnWidthConstraints(widths);
        m_table->setFormat(tf);
        break;
    }
    // A line between two rows is shared by them, half each; where the rows are the last of one
    // table and the first of the next, a line of an odd number of pixels leaves a gap of a
    // pixel under it: the table going on starts that much higher, and meets the line as a
    // row of the same table would.
    const double above =
        m_lineAbove.isEmpty() ? 0.0 : *std::max_element(m_lineAbove.cbegin(), m_lineAbove.cend());
    if (const double gap = std::fmod(above, 2.0); gap > 0) {
        QTextTableFormat tf = m_table->format();
        tf.setTopMargin(-gap);
        m_table->setFormat(tf);
    }
    m_rowFormats.clear();
    m_rowDefs.clear();
    m_lineAbove.clear();
}

} // namespace RtfReading
