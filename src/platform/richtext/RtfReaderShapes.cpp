// The rich text reader's shapes other than pictures: a text box's paragraphs, shown in a frame
// where the box is anchored; the words of word art; a filled rectangle as a block of its colour.

#include "RtfReaderPrivate.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <algorithm>

namespace RtfReading {

namespace {

// A shape's colour property: a number, the red byte lowest.
std::optional<QRgb> colourOf(const QString &value)
{
    bool ok = false;
    const qint64 v = value.trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v > 0xffffff)
        return std::nullopt;
    return qRgb(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

// A length in English Metric Units (914400 to the inch) in screen pixels.
std::optional<double> pixelsOfEmu(const QString &value)
{
    bool ok = false;
    const qint64 v = value.trimmed().toLongLong(&ok);
    if (!ok || v < 0)
        return std::nullopt;
    return std::min(double(v) / 9525.0, 100.0);
}

constexpr int kRectangleShape = 1;

} // namespace

// The words of a shape's instructions that this file reads: a property's value ({\sv ...}) and
// the text box ({\shptxt ...}). True when the word was one of them.
bool Reader::shapeWord(const QByteArray &word)
{
    if (m_state.dest != Destination::ShapeInstructions)
        return false;
    if (word == "sv") {
        m_state.dest = Destination::ShapePropertyValue;
        m_state.kind = GroupKind::ShapeProperty;
        m_shapeValue.clear();
        return true;
    }
    if (word == "shptxt") {
        m_state.inShapeText = true;
        if (m_outside)
            m_state.dest = Destination::Body; // a box in a box: its paragraphs in the outer one
        else
            startTextBox();
        return true;
    }
    return false;
}

// A property of the shape, its value read.
void Reader::shapeProperty()
{
    const QString &name = m_shapeProperty;
    const QString value = std::exchange(m_shapeValue, QString());
    if (name == QLatin1String("shapeType")) {
        m_shape.type = value.trimmed().toInt();
    } else if (name == QLatin1String("fillColor")) {
        m_shape.fill = colourOf(value);
    } else if (name == QLatin1String("lineColor")) {
        m_shape.line = colourOf(value);
    } else if (name == QLatin1String("fFilled")) {
        m_shape.filled = value.trimmed() != QLatin1String("0");
    } else if (name == QLatin1String("fLine")) {
        m_shape.lined = value.trimmed() != QLatin1String("0");
    } else if (name == QLatin1String("lineWidth")) {
        m_shape.lineWidth = pixelsOfEmu(value).value_or(1.0);
    } else if (name == QLatin1String("dxTextLeft")) {
        m_shape.padding = pixelsOfEmu(value).value_or(-1.0);
    } else if (name == QLatin1String("gtextUNICODE")) {
        m_shape.words = value;
    }
}

// The frame a text box's paragraphs are shown in: the shape's width (the whole width where the
// shape is as wide as the page's text or wider, so that it fits a narrower pane), its line (a
// thin black one where none is given) and its fill.
QTextFrameFormat Reader::textBoxFormat() const
{
    QTextFrameFormat format;
    if (m_shape.lined) {
        format.setBorder(std::max(1.0, m_shape.lineWidth));
        format.setBorderBrush(QColor(m_shape.line.value_or(qRgb(0, 0, 0))));
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    } else {
        format.setBorder(0);
    }
    if (m_shape.filled && m_shape.fill)
        format.setBackground(QColor(*m_shape.fill));
    format.setPadding(m_shape.padding >= 0 ? std::max(m_shape.padding, 3.0) : 6.0);
    format.setMargin(0);
    format.setTopMargin(4);
    format.setBottomMargin(4);
    const qint64 width = m_shape.right - m_shape.left;
    const qint64 column = qint64(m_paperWidth) - m_marginLeft - m_marginRight;
    if (m_shape.open && width > 0) {
        if (column > 0 && width >= column)
            format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        else
            format.setWidth(QTextLength(QTextLength::FixedLength, pixelsOfTwips(width)));
    }
    return format;
}

// {\shptxt ...}: what follows, to the group's end, are the box's paragraphs.
void Reader::startTextBox()
{
    m_state.dest = Destination::Body;
    m_state.kind = GroupKind::ShapeText;
    openTextBox();
    if (!m_outside) {
        m_state.dest = Destination::Skip;
        return;
    }
    // The box's paragraphs begin with a paragraph's defaults; the letters' look goes on.
    m_state.setParagraphDefaults();
    m_cursor.setBlockCharFormat(formatOf(m_state));
}

// Puts a frame for a text box where the shape is anchored, and the cursor in it; the table and
// the list item the anchor is in wait for the box's end.
void Reader::openTextBox()
{
    flush();
    place(m_state.inTable);
    if (m_stopped)
        return;
    // The anchor's text before the box is a paragraph of its own, its space below after the
    // text that follows the box.
    if (m_cursor.block().length() > 1) {
        setParagraphFormat();
        QTextBlockFormat before = m_cursor.blockFormat();
        before.setBottomMargin(0);
        m_cursor.setBlockFormat(before);
    }
    Outside o;
    o.table = std::exchange(m_table, nullptr);
    o.tableBefore = std::exchange(m_tableBefore, nullptr);
    o.blockAfterTable = std::exchange(m_blockAfterTable, -1);
    o.row = std::exchange(m_row, 0);
    o.col = std::exchange(m_col, 0);
    o.rowsUsed = std::exchange(m_rowsUsed, 0);
    o.rowDefs = std::exchange(m_rowDefs, {});
    o.rowFormats = std::exchange(m_rowFormats, {});
    o.lineAbove = std::exchange(m_lineAbove, {});
    o.rowDef = std::exchange(m_rowDef, {});
    o.rowLeft = std::exchange(m_rowLeft, 0);
    o.edges = std::exchange(m_edges, {});
    o.rowColumns = std::exchange(m_rowColumns, {});
    o.rowFitted = std::exchange(m_rowFitted, false);
    o.cellPlaced = std::exchange(m_cellPlaced, false);
    o.rowInProgress = std::exchange(m_rowInProgress, false);
    o.haveOuterLook = std::exchange(m_haveOuterLook, false);
    o.outerLook = m_outerLook;
    o.paraHasListText = std::exchange(m_paraHasListText, false);
    o.paraNumberWritten = std::exchange(m_paraNumberWritten, false);
    o.listTextPlain = std::exchange(m_listTextPlain, true);
    o.listTextFrom = std::exchange(m_listTextFrom, -1);
    o.listTextTo = std::exchange(m_listTextTo, -1);
    o.box = m_cursor.insertFrame(textBoxFormat());
    // The box stands where the empty paragraph it was put in stood, not below it.
    const QTextBlock empty = m_doc.findBlock(o.box->firstPosition() - 1);
    if (empty.isValid() && empty.length() == 1 && empty.previous().isValid() &&
        !QTextCursor(empty.previous()).currentTable() &&
        QTextCursor(empty).currentFrame() == QTextCursor(empty.previous()).currentFrame()) {
        QTextCursor merge(empty);
        merge.deletePreviousChar();
    }
    m_cursor = o.box->firstCursorPosition();
    m_cursor.setBlockFormat(QTextBlockFormat());
    m_outside = std::move(o);
}

// The end of a text box: its last paragraph ends, and what follows goes after the box, in the
// table and the list item it was anchored in.
void Reader::finishTextBox()
{
    flush();
    if (m_table)
        endTable(); // a table in the box ends with it
    endParagraph();
    QTextFrame *box = m_outside->box;
    // A box's last paragraph ends with \par, which leaves an empty one after it.
    const QTextBlock last = m_cursor.block();
    const QTextBlock previous = last.previous();
    if (last.length() == 1 && previous.isValid() && previous.position() >= box->firstPosition() &&
        !QTextCursor(previous).currentTable() && QTextCursor(previous).currentFrame() == box) {
        QTextCursor(last).deletePreviousChar();
    } else {
        setParagraphFormat();
    }
    Outside o = std::move(*m_outside);
    m_outside.reset();
    m_cursor = box->lastCursorPosition();
    m_cursor.movePosition(QTextCursor::NextBlock);
    m_table = o.table;
    m_tableBefore = o.tableBefore;
    m_blockAfterTable = o.blockAfterTable;
    m_row = o.row;
    m_col = o.col;
    m_rowsUsed = o.rowsUsed;
    m_rowDefs = std::move(o.rowDefs);
    m_rowFormats = std::move(o.rowFormats);
    m_lineAbove = std::move(o.lineAbove);
    m_rowDef = std::move(o.rowDef);
    m_rowLeft = o.rowLeft;
    m_edges = std::move(o.edges);
    m_rowColumns = std::move(o.rowColumns);
    m_rowFitted = o.rowFitted;
    m_cellPlaced = o.cellPlaced;
    m_rowInProgress = o.rowInProgress;
    m_haveOuterLook = o.haveOuterLook;
    m_outerLook = o.outerLook;
    m_paraHasListText = o.paraHasListText;
    m_paraNumberWritten = o.paraNumberWritten;
    m_listTextPlain = o.listTextPlain;
    m_listTextFrom = o.listTextFrom;
    m_listTextTo = o.listTextTo;
    m_shape.textShown = true;
}

// Word art's words, in a frame as a text box's, unless the shape had a text box of its own.
void Reader::showShapeText()
{
    if (!m_shape.open || m_shape.textShown || m_outside || m_shape.words.trimmed().isEmpty())
        return;
    const GroupState outside = m_state;
    m_state.setParagraphDefaults();
    openTextBox();
    if (m_outside) {
        for (const QChar c : std::as_const(m_shape.words))
            if (c.unicode() >= 0x20)
                bodyText(c);
        finishTextBox();
    }
    m_state = outside;
    m_shape.words.clear();
}

// A rectangle with a fill and nothing in it, as the author drew it: a block of its colour, at
// its size.
void Reader::showFilledShape()
{
    if (!m_shape.open || m_shape.textShown || m_shapeHadPicture ||
        m_shape.type != kRectangleShape || !m_shape.filled || !m_shape.fill)
        return;
    const QSize size(qRound(std::clamp(pixelsOfTwips(m_shape.right - m_shape.left), 0.0, 4000.0)),
                     qRound(std::clamp(pixelsOfTwips(m_shape.bottom - m_shape.top), 0.0,
                                       pixelsOfTwips(kPageTwips))));
    if (size.width() < 1 || size.height() < 1)
        return;
    // Drawn at its size when the budget allows, else small and stretched to it.
    QSize drawn = size;
    const qint64 cost = qint64(size.width()) * size.height() * 4;
    if (cost <= std::min<qint64>(m_pictureBudget, 16LL * 1024 * 1024)) {
        m_pictureBudget -= cost;
        m_outcome.pictureBytes += cost;
    } else {
        drawn = size.scaled(64, 64, Qt::KeepAspectRatio).expandedTo(QSize(2, 2));
    }
    QImage image(drawn, QImage::Format_RGB32);
    if (image.isNull())
        return;
    image.fill(QColor(*m_shape.fill));
    if (m_shape.lined) {
        const QRgb edge = m_shape.line ? *m_shape.line : qRgb(0, 0, 0);
        for (int x = 0; x < drawn.width(); ++x) {
            image.setPixel(x, 0, edge);
            image.setPixel(x, drawn.height() - 1, edge);
        }
        for (int y = 0; y < drawn.height(); ++y) {
            image.setPixel(0, y, edge);
            image.setPixel(drawn.width() - 1, y, edge);
        }
    }
    flush();
    place(m_state.inTable);
    if (m_stopped)
        return;
    const QString name = QStringLiteral("rtf-picture:%1").arg(m_resources++);
    m_doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(size.width());
    format.setHeight(size.height());
    m_cursor.insertImage(format);
    m_shapeHadPicture = true;
}

} // namespace RtfReading
