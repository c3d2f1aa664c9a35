// The rich text reader's notes, headers and footers: the text a page holds apart from its body.
// A pane has no pages: the header is shown once, before the body; the footnotes, then the
// endnotes, after it, each numbered as its mark in the text is; then the footer, once. Each
// is kept as the file writes it while the body is read, and read where it is shown.

#include "RtfReaderPrivate.h"

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <utility>

namespace RtfReading {

namespace {

// The style a word numbers notes in, as a \levelnfc (-1: *, †, ‡, §), and whether it is of
// endnotes; or no style when the word is none of them.
std::optional<std::pair<int, bool>> noteStyle(const QByteArray &word)
{
    static const QHash<QByteArray, int> styles = {
        {"nar", 0}, {"nalc", 4}, {"nauc", 3}, {"nrlc", 2}, {"nruc", 1}, {"nchi", -1},
    };
    // \ftnnar, \sftnnar (a section's), \aftnnar, \saftnnar (endnotes), ...
    if (!word.contains("ftnn"))
        return std::nullopt;
    QByteArray rest = word.startsWith('s') ? word.mid(1) : word;
    const bool endnote = rest.startsWith('a');
    if (endnote)
        rest = rest.mid(1);
    if (!rest.startsWith("ftn"))
        return std::nullopt;
    const auto it = styles.constFind(rest.mid(3));
    if (it == styles.constEnd())
        return std::nullopt;
    return std::pair(it.value(), endnote);
}

// Which of a section's headers (or footers) is shown: the first page's where it has one of
// its own (\titlepg), else the one for every page, else the right (odd) pages', else the left.
int partRank(const QByteArray &word, bool titlePage)
{
    switch (word.back()) {
    case 'f':
        return titlePage ? 4 : 0;
    case 'r':
        return 2;
    case 'l':
        return 1;
    default:
        return 3;
    }
}

} // namespace

// The words of notes, headers and footers, in the body. True when the word was one of them.
bool Reader::noteWord(const QByteArray &word, bool hasParam, int param)
{
    Q_UNUSED(hasParam)
    Q_UNUSED(param)
    if (word == "chftn") {
        noteMark();
        return true;
    }
    if (word == "footnote") {
        // A note in a note, or in a header, is passed over.
        if (!m_readingPart)
            keepNote(groupBytes());
        m_state.dest = Destination::Skip;
        return true;
    }
    const bool header =
        word == "header" || word == "headerl" || word == "headerr" || word == "headerf";
    const bool footer =
        word == "footer" || word == "footerl" || word == "footerr" || word == "footerf";
    if (header || footer) {
        // The first section's, which is read before its body; a later section's headers are
        // the same words again as a rule, and a pane shows one.
        const int rank = partRank(word, m_titlePage);
        int &kept = header ? m_headerRank : m_footerRank;
        if (!m_readingPart && !m_bodyBegun && rank > kept) {
            kept = rank;
            QByteArray &bytes = header ? m_header : m_footer;
            m_partBytes -= bytes.size();
            bytes = groupBytes();
        }
        m_state.dest = Destination::Skip;
        return true;
    }
    if (word == "titlepg") {
        m_titlePage = true;
        return true;
    }
    if (const auto style = noteStyle(word)) {
        (style->second ? m_endnoteStyle : m_footnoteStyle) = style->first;
        return true;
    }
    return false;
}

// The rest of the group being read, as the file writes it, up to its closing brace (which is
// left to be read). What would pass kMaxPartBytes, all such groups together, is passed over.
QByteArray Reader::groupBytes()
{
    QByteArray out;
    const auto keep = [&](char c) {
        if (m_partBytes < kMaxPartBytes) {
            out.append(c);
            ++m_partBytes;
        }
    };
    int depth = 0;
    int steps = 0;
    for (int c = peek(); c >= 0; c = peek()) {
        if (stopAsked(steps))
            break;
        if (c == '}' && depth == 0)
            break;
        ++m_pos;
        keep(char(c));
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        } else if (c == '\\') {
            // A control word or symbol whole: \binN's data is bytes, never braces.
            QByteArray word;
            for (int d = peek(); d >= 0 && ((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z'));
                 d = peek()) {
                ++m_pos;
                keep(char(d));
                if (word.size() < 4)
                    word.append(char(d));
            }
            if (word.isEmpty()) {
                if (peek() >= 0) {
                    keep(char(peek()));
                    ++m_pos;
                }
                continue;
            }
            qint64 count = 0;
            for (int d = peek(); d >= 0 && d >= '0' && d <= '9'; d = peek()) {
                ++m_pos;
                keep(char(d));
                count = std::min<qint64>(count * 10 + (d - '0'), 1 << 30);
            }
            if (word != "bin")
                continue;
            if (peek() == ' ') {
                ++m_pos;
                keep(' ');
            }
            for (; count > 0 && peek() >= 0; --count) {
                keep(char(peek()));
                ++m_pos;
            }
        }
    }
    return out;
}

// A note's mark in the text (\chftn): the number of the note that follows it. In a note shown
// after the text, the note's own.
void Reader::noteMark()
{
    if (m_state.hidden)
        return;
    if (m_readingPart) {
        // The note's own number, in the look of the text that follows it in its paragraph
        // (LibreOffice writes it before the paragraph's \pard), or of its group where that
        // ends first.
        if (!m_partMark.isEmpty())
            m_partMarkDepth = m_stack.size();
        return;
    }
    flush();
    // A footnote's number until its note says it is an endnote (\ftnalt).
    const QString mark = noteNumber(m_footnotes + 1, false);
    for (const QChar c : mark)
        bodyText(c);
    flush();
    if (m_stopped)
        return;
    m_markTo = m_cursor.position();
    m_markFrom = m_markTo - int(mark.size());
}

// A note read as the file writes it ({\*\footnote ...}), kept to be shown after the text,
// numbered as the mark before it.
void Reader::keepNote(QByteArray bytes)
{
    // A note costs what a table cell does against the text limit: a document of countless
    // empty notes is bounded too.
    if (!countCells(1))
        return;
    Note note;
    note.endnote = bytes.trimmed().startsWith("\\ftnalt");
    if (m_markFrom >= 0) {
        note.mark =
            note.endnote ? noteNumber(++m_endnotes, true) : noteNumber(++m_footnotes, false);
        if (note.endnote) {
            QTextCursor written(&m_doc);
            written.setPosition(m_markFrom);
            written.setPosition(m_markTo, QTextCursor::KeepAnchor);
            written.insertText(note.mark, written.charFormat());
        }
        m_markFrom = m_markTo = -1;
    }
    note.bytes = std::move(bytes);
    m_notes.append(std::move(note));
}

QString Reader::noteNumber(int n, bool endnote) const
{
    const int style = endnote ? m_endnoteStyle : m_footnoteStyle;
    if (style < 0) {
        static const QString marks = QStringLiteral("*\u2020\u2021\u00a7");
        return QString((n - 1) / 4 + 1, marks.at((n - 1) % 4));
    }
    return numberText(n, style);
}

void Reader::showPartMark()
{
    m_partMarkDepth = -1;
    for (const QChar c : std::as_const(m_partMark))
        bodyText(c);
}

// The body's first paragraph begins: the header goes before it.
void Reader::beginBody()
{
    m_bodyBegun = true;
    if (!m_header.isEmpty())
        readPart(std::exchange(m_header, {}), {});
}

// After the body: its notes, under a short line, footnotes first; then the footer.
void Reader::showNotesAndFooter()
{
    if (m_stopped || (m_notes.isEmpty() && m_footer.isEmpty()))
        return;
    if (m_table) {
        m_cursor = m_table->lastCursorPosition();
        m_cursor.movePosition(QTextCursor::NextBlock);
        m_table = nullptr;
    }
    if (m_cursor.block().length() > 1)
        m_cursor.insertBlock(QTextBlockFormat(), formatOf(m_state));
    if (!m_notes.isEmpty()) {
        // The line a word processor draws above the notes: a quarter of the page's text
        // column, at its left.
        QImage black(1, 1, QImage::Format_RGB32);
        black.fill(Qt::black);
        const QString name = QStringLiteral("rtf-picture:notes");
        m_doc.addResource(QTextDocument::ImageResource, QUrl(name), black);
        QTextImageFormat line;
        line.setName(name);
        line.setWidth(
            std::max(1.0, pixelsOfTwips(m_paperWidth - m_marginLeft - m_marginRight) / 4));
        line.setHeight(1);
        QTextBlockFormat above;
        above.setTopMargin(pixelsOfTwips(240));
        above.setBottomMargin(pixelsOfTwips(60));
        m_cursor.setBlockFormat(above);
        m_cursor.insertImage(line);
        m_cursor.insertBlock(QTextBlockFormat(), formatOf(GroupState()));
        for (const bool endnotes : {false, true})
            for (const Note &note : std::as_const(m_notes))
                if (note.endnote == endnotes && !m_stopped)
                    readPart(note.bytes, note.mark);
    }
    if (!m_footer.isEmpty() && !m_stopped)
        readPart(std::exchange(m_footer, {}), {});
}

// Reads a note, a header or a footer where the cursor stands, as a document of its own in the
// document's fonts, colours and lists; what the reading of the body was at is given back
// afterwards.
void Reader::readPart(const QByteArray &bytes, const QString &mark)
{
    if (m_stopped)
        return;
    // The group's inside, so that its last paragraph keeps the settings it ends with.
    QByteArray in = std::exchange(m_in, bytes);
    const qsizetype pos = std::exchange(m_pos, 0);
    QIODevice *const more = std::exchange(m_more, nullptr);
    const GroupState state = std::exchange(m_state, GroupState());
    QList<GroupState> stack = std::exchange(m_stack, {});
    const int overflow = std::exchange(m_overflow, 0);
    const bool star = std::exchange(m_starPending, false);
    const int fallback = std::exchange(m_fallbackLeft, 0);
    QString pending = std::exchange(m_pending, QString());
    const GroupState pendingLook = m_pendingLook;
    const GroupState documentEnd = m_documentEnd;
    const bool haveDocumentEnd = std::exchange(m_haveDocumentEnd, false);
    const bool paraHasListText = std::exchange(m_paraHasListText, false);
    const bool paraNumberWritten = std::exchange(m_paraNumberWritten, false);
    const bool listTextPlain = std::exchange(m_listTextPlain, true);
    const int listTextFrom = std::exchange(m_listTextFrom, -1);
    const int listTextTo = std::exchange(m_listTextTo, -1);
    QList<CellDef> rowDef = std::exchange(m_rowDef, {});
    const int rowLeft = std::exchange(m_rowLeft, 0);
    const bool haveOuterLook = std::exchange(m_haveOuterLook, false);
    const GroupState outerLook = m_outerLook;
    m_readingPart = true;
    m_partMark = mark;

    readAll();
    flush();
    if (m_outside)
        finishTextBox();
    if (m_table)
        endTable();
    if (m_partMarkDepth >= 0)
        showPartMark();
    flush();
    // The part's last paragraph ends with it: what follows begins one of its own.
    if (!m_stopped && m_cursor.block().length() > 1) {
        m_state.dest = Destination::Body;
        m_state.inTable = false;
        paragraph();
    }

    m_readingPart = false;
    m_partMark.clear();
    m_partMarkDepth = -1;
    m_in = std::move(in);
    m_pos = pos;
    m_more = more;
    m_state = state;
    m_stack = std::move(stack);
    m_overflow = overflow;
    m_starPending = star;
    m_fallbackLeft = fallback;
    m_pending = std::move(pending);
    m_pendingLook = pendingLook;
    m_documentEnd = documentEnd;
    m_haveDocumentEnd = haveDocumentEnd;
    m_paraHasListText = paraHasListText;
    m_paraNumberWritten = paraNumberWritten;
    m_listTextPlain = listTextPlain;
    m_listTextFrom = listTextFrom;
    m_listTextTo = listTextTo;
    m_rowDef = std::move(rowDef);
    m_rowLeft = rowLeft;
    m_haveOuterLook = haveOuterLook;
    m_outerLook = outerLook;
}

} // namespace RtfReading
