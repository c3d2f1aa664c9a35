// The rich text reader's tables: rows and cells into QTextTables, with the columns' widths,
// the cells' borders and shading. The columns are made from every row's cell edges: a word
// processor writes a row with a cell merged across columns as a row of fewer, wider cells,
// and such a cell spans the columns it covers.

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
    } else if (word == "clmrg") {
        m_cellDef.merged = true;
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

// The row m_row is in use: it, and every column its first cells take, are there.
bool Reader::useRow(int cells)
{
    int columns = std::clamp(cells, 1, RtfReader::kMaxColumns);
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
    if (!m_rowFitted)
        fitRow();
    if (m_stopped)
        return false;
    columns = std::clamp(columnsOfCells(cells), 1, RtfReader::kMaxColumns);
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

// The row being read takes its place among the table's columns: its edges are the table's
// too, and each of its cells covers the columns between its own edges.
void Reader::fitRow()
{
    m_rowFitted = true;
    m_rowColumns.clear();
    if (m_rowDef.isEmpty())
        return; // cells with no edges: a column each
    addEdge(m_rowLeft);
    for (const CellDef &def : std::as_const(m_rowDef))
        addEdge(def.right);
    m_rowColumns = columnsOf(m_rowDef, m_rowLeft);
}

// An edge of a row's cells: where it falls inside a column, the column is split in two, and
// the cells of the rows before that covered it cover both halves.
void Reader::addEdge(int twips)
{
    const auto at = std::lower_bound(m_edges.begin(), m_edges.end(), twips - kEdgeSlack);
    if (at != m_edges.end() && *at <= twips + kEdgeSlack)
        return;
    const int k = int(at - m_edges.begin());
    const qsizetype size = m_edges.size() + 1;
    const bool newColumn = size > 2 && !(k == size - 1 && m_table->columns() >= size - 1);
    if (m_edges.size() > RtfReader::kMaxColumns ||
        (newColumn && m_table->columns() >= RtfReader::kMaxColumns))
        return; // no room: the cells take the nearest columns there are
    m_edges.insert(k, twips);
    if (!newColumn || !countCells(std::max(m_rowsUsed, 1)))
        return;
    if (k == size - 1 || k > m_table->columns()) {
        m_table->appendColumns(1);
        return;
    }
    m_table->insertColumns(k, 1); // after the column it splits, or before the first
    if (k == 0)
        return;
    for (int r = 0; r < std::min(m_rowsUsed, m_table->rows()); ++r) {
        if (r == m_row)
            continue;
        const QTextTableCell cell = m_table->cellAt(r, k - 1);
        if (cell.column() + cell.columnSpan() == k)
            m_table->mergeCells(r, cell.column(), cell.rowSpan(), cell.columnSpan() + 1);
    }
}

// The edge at twips, or the first one right of it (the last where there is none).
int Reader::edgeAt(int twips) const
{
    const auto at = std::lower_bound(m_edges.cbegin(), m_edges.cend(), twips - kEdgeSlack);
    return at == m_edges.cend() ? int(m_edges.size()) - 1 : int(at - m_edges.cbegin());
}

// The columns each cell of a row covers, by the table's edges: its first, and the one after
// its last. A cell merged with the one before it (\clmrg) is one cell with it.
QList<std::pair<int, int>> Reader::columnsOf(const QList<CellDef> &cells, int left) const
{
    QList<std::pair<int, int>> out;
    if (m_edges.isEmpty())
        return out;
    int from = left;
    int next = 0;
    for (const CellDef &def : cells) {
        int first = std::min(std::max(edgeAt(from), next), RtfReader::kMaxColumns - 1);
        int end = std::clamp(edgeAt(def.right), first + 1, RtfReader::kMaxColumns);
        if (def.merged && !out.isEmpty()) {
            first = out.constLast().first;
            end = std::max(end, out.constLast().second);
        }
        out.append({first, end});
        next = end;
        from = std::max(from, def.right);
    }
    return out;
}

// The column a cell of the row being read stands in; cells past those the row defines take a
// column each after them.
int Reader::columnOf(int cell) const
{
    int column = cell;
    if (cell < m_rowColumns.size())
        column = m_rowColumns.at(cell).first;
    else if (!m_rowColumns.isEmpty())
        column = m_rowColumns.constLast().second + int(cell - m_rowColumns.size());
    return std::min(column, RtfReader::kMaxColumns - 1);
}

// How many columns the first cells of the row being read take.
int Reader::columnsOfCells(int cells) const
{
    int end = cells > 0 ? columnOf(cells - 1) + 1 : 1;
    for (int c = 0; c < std::min<int>(cells, m_rowColumns.size()); ++c)
        end = std::max(end, m_rowColumns.at(c).second);
    return std::min(end, RtfReader::kMaxColumns);
}

// A cell of the row ending now that covers several columns is one cell across them.
void Reader::mergeRow()
{
    for (int c = 0; c < m_rowColumns.size(); ++c) {
        const auto [first, end] = m_rowColumns.at(c);
        if (c + 1 < m_rowColumns.size() && m_rowColumns.at(c + 1).first == first)
            continue; // merged with the next: the last of them says where they end
        const int span = std::min(end, m_table->columns()) - first;
        const QTextTableCell cell = m_table->cellAt(m_row, first);
        if (span > 1 && cell.column() == first && cell.columnSpan() < span)
            m_table->mergeCells(m_row, first, 1, span);
    }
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
    m_cursor = m_table->cellAt(m_row, columnOf(m_col)).lastCursorPosition();
    m_cellPlaced = true;
    // A cell that shares its column with the cell before it (one merged into it, or past the
    // last column) shows its text apart from that cell's.
    if (m_col > 0 && columnOf(m_col) == columnOf(m_col - 1) && m_col + 1 < RtfReader::kMaxColumns)
        m_cursor.insertText(QStringLiteral("\t"), formatOf(m_state));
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
    m_edges.clear();
    m_rowFitted = false;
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
    m_edges.clear();
    m_rowColumns.clear();
    m_rowFitted = false;
}

void Reader::cell()
{
    flush();
    if (!m_cellPlaced && m_table && m_col > 0 && m_col + 1 < RtfReader::kMaxColumns &&
        columnOf(m_col) == columnOf(m_col - 1)) {
        // An empty cell merged into the one before it: nothing of it to show.
        ++m_col;
        m_rowInProgress = true;
        return;
    }
    place(true);
    if (m_stopped)
        return;
    // An empty cell is as high as a line of the text the file sets for it, not of the pane's
    // own font.
    if (m_cursor.block().length() == 1)
        m_cursor.setBlockCharFormat(formatOf(m_state));
    endParagraph();
    setParagraphFormat(true);
    endCellHeight();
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
    for (int c = filled; c < m_rowDef.size(); ++c)
        if (columnOf(c) < m_table->columns())
            QTextCursor(m_table->cellAt(m_row, columnOf(c)).firstCursorPosition())
                .setBlockCharFormat(formatOf(m_state));
    mergeRow();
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
    m_rowFitted = false;
    endRowHeight();
    if (m_haveOuterLook) {
        m_state.copyLook(m_outerLook);
        m_haveOuterLook = false;
    }
}

// The cells take their borders and shading, the table its columns' widths from the edges of
// its rows' cells.
void Reader::finishTable()
{
    const int columns = m_table->columns();

    struct Pending
    {
        QTextTableCell cell;
        CellDef def;
    };
    QList<Pending> pending;
    for (int r = 0; r < m_rowFormats.size(); ++r) {
        const int index = m_rowFormats.at(r);
        if (index < 0)
            continue;
        const RowDef &row = m_rowDefs.at(index);
        const QList<std::pair<int, int>> spans = columnsOf(row.cells, row.left);
        for (int c = 0; c < row.cells.size(); ++c) {
            const int column = c < spans.size() ? spans.at(c).first : c;
            if (column >= columns)
                break;
            if (c > 0 && c < spans.size() && spans.at(c - 1).first == column) {
                // Merged with the cell before it: the one cell's right side is its.
                pending.last().def.borders[3] = row.cells.at(c).borders[3];
                continue;
            }
            pending.append({m_table->cellAt(r, column), row.cells.at(c)});
        }
    }
    for (const Pending &p : pending) {
        CellDef def = p.def;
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

    // Widths from the edges of the cells, where rows define them.
    if (m_edges.size() > 1) {
        QList<QTextLength> widths;
        for (int c = 0; c < columns; ++c) {
            if (c + 1 < m_edges.size())
                widths.append(QTextLength(QTextLength::FixedLength,
                                          pixelsOfTwips(m_edges.at(c + 1) - m_edges.at(c))));
            else
                widths.append(QTextLength(QTextLength::VariableLength, 0));
        }
        QTextTableFormat tf = m_table->format();
        tf.setColumnWidthConstraints(widths);
        m_table->setFormat(tf);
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
