// The rich text reader's groups and words: what braces, control words and symbols do, the
// destinations they open, body text and paragraphs; and the reader's public entry points.

#include "RtfReaderPrivate.h"

#include <QIODevice>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>

namespace RtfReading {

namespace {

// Destinations that are never shown: objects, field instructions, the lines a page draws
// above its notes, the document's information and the tables a word processor keeps for
// itself.
bool isSkippedDestination(const QByteArray &word)
{
    static const QSet<QByteArray> words = {
        "annotation", "atnauthor", "atnid",        "bkmkend",     "bkmkstart", "colorschememapping",
        "comment",    "datastore", "docvar",       "aftncn",      "aftnsep",   "aftnsepc",
        "falt",       "fldinst",   "filetbl",      "ftncn",       "ftnsep",    "ftnsepc",
        "generator",  "info",      "latentstyles", "listpicture", "mmathPr",   "nesttableprops",
        "nonshppict", "object",    "objdata",      "objclass",    "panose",    "pgdsctbl",
        "pnseclvl",   "private",   "result",       "revtbl",      "rsidtbl",   "shptxt",
        "stylesheet", "tc",        "template",     "themedata",   "txe",       "userprops",
        "xe",         "xmlnstbl",
    };
    return words.contains(word);
}

} // namespace

RtfReader::Outcome Reader::run()
{
    // One edit block: a pane on show lays the document out once, at the end, instead of
    // after every run of text.
    m_cursor.beginEditBlock();
    readAll();
    endDocument();
    m_cursor.endEditBlock();
    return m_outcome;
}

// The document's end: what is open ends with it.
void Reader::endDocument()
{
    // A document cut short: its open groups end here (a picture in them is still shown).
    while (!m_stack.isEmpty() && m_overflow == 0 && !m_stopped) {
        if (m_state.kind == GroupKind::Picture)
            closeGroup();
        else
            break;
    }
    if (m_overflow == 0 && !m_stopped)
        showShapePicture();
    if (m_outside)
        finishTextBox(); // its paragraphs stay in it, what follows goes after it
    flush();
    if (m_state.dest == Destination::FontTable)
        commitFont();
    // A last paragraph with no \par of its own ends with the document: it keeps what was set
    // for it there, not the settings outside the document's group. (The empty one after a
    // last \par is no paragraph of the document's.)
    if (m_haveDocumentEnd && m_documentEnd.dest == Destination::Body &&
        m_cursor.block().length() > 1)
        m_state = m_documentEnd;
    if (!m_stopped)
        endParagraph();
    if (m_table && (m_stopped || !m_cellPlaced)) {
        endTable();
    } else {
        setParagraphFormat();
        if (m_table)
            finishTable();
    }
    showNotesAndFooter();
    if (m_cellHeight > 0 || m_rowHeight > 0)
        addHeight(std::max(m_cellHeight, m_rowHeight)); // a row with no \row
    if (m_outcome.heightLimitReached)
        showHeightNote();
}

void Reader::openGroup()
{
    m_fallbackLeft = 0;
    m_starPending = false;
    if (m_overflow > 0 || m_stack.size() >= RtfReader::kMaxDepth) {
        ++m_overflow;
        return;
    }
    m_stack.append(m_state);
    m_state.kind = GroupKind::None;
}

void Reader::closeGroup()
{
    m_fallbackLeft = 0;
    m_starPending = false;
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    if (m_state.dest == Destination::FontTable)
        commitFont(); // a font entry whose ";" is missing
    if (m_stack.isEmpty())
        return; // a stray "}": what follows is read with the outermost settings
    if (m_partMarkDepth == m_stack.size())
        showPartMark();
    const GroupKind kind = m_state.kind;
    if (kind == GroupKind::ShapeText && m_outside)
        finishTextBox(); // with the settings in force at its end
    if (m_stack.size() == 1) {
        m_documentEnd = m_state;
        m_haveDocumentEnd = true;
    }
    m_state = m_stack.takeLast();
    switch (kind) {
    case GroupKind::None:
        break;
    case GroupKind::Picture:
        if (m_state.dest == Destination::Body || m_state.dest == Destination::ShapeInstructions ||
            m_state.dest == Destination::ShapePropertyValue)
            finishPicture();
        break;
    case GroupKind::ListLevel:
        if (m_listBuilding.size() < 9)
            m_listBuilding.append(m_levelBuilding);
        m_levelBuilding = ListLevel();
        break;
    case GroupKind::List:
        if (m_lists.size() < 4096 || m_lists.contains(m_listBuildingId))
            m_lists.insert(m_listBuildingId, m_listBuilding);
        m_listBuilding.clear();
        break;
    case GroupKind::ListOverride:
        if (m_overrides.size() < 4096 || m_overrides.contains(m_overrideLs))
            m_overrides.insert(m_overrideLs, m_overrideBuilding);
        break;
    case GroupKind::OverrideLevel:
        if (m_overrideStartAt && m_overrideLevel >= 0 && m_overrideLevel < 9)
            m_overrideBuilding.restartAt[size_t(m_overrideLevel)] = m_overrideStartValue;
        break;
    case GroupKind::Pn:
        if (m_pns.size() < 4096)
            m_pns.append(m_pnBuilding);
        m_state.pn = int(m_pns.size()) - 1;
        break;
    case GroupKind::ShapeInstructions:
        showShapePicture();
        showShapeText();
        showFilledShape();
        break;
    case GroupKind::ShapeProperty:
        shapeProperty();
        break;
    case GroupKind::ShapeText:
        break;
    case GroupKind::Shape:
        finishShape();
        break;
    }
}

void Reader::controlSymbol(char c)
{
    if (m_overflow > 0)
        return;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        text(QLatin1Char(c));
        break;
    case '~':
        text(QChar(0x00A0));
        break;
    case '_':
        text(QChar(0x2011));
        break;
    case '*':
        m_starPending = true;
        break;
    case '\r':
    case '\n':
        controlWord("par", false, 0);
        break;
    default:
        // "\-" (optional hyphen), "\:" (index entry) and unknown symbols show nothing.
        break;
    }
}

// Words that begin or fill the destinations read for something other than body text.
// True when the word was one of them.
bool Reader::destinationWord(const QByteArray &word, bool hasParam, int param)
{
    switch (m_state.dest) {
    case Destination::Picture:
    case Destination::ShapeInstructions:
    case Destination::ShapePropertyName:
    case Destination::ShapePropertyValue:
        return pictureWord(word, hasParam, param);
    case Destination::ListTable:
    case Destination::LevelText:
    case Destination::ListOverrideTable:
    case Destination::PnDefinition:
    case Destination::PnTextBefore:
    case Destination::PnTextAfter:
        return listWord(word, param);
    default:
        return false;
    }
}

void Reader::controlWord(const QByteArray &word, bool hasParam, int param)
{
    if (word == "bin") {
        binary(hasParam ? std::max(param, 0) : 0);
        return;
    }
    if (m_overflow > 0)
        return;

    const bool star = m_starPending;
    m_starPending = false;
    if (m_state.dest == Destination::Skip)
        return;
    if (star && m_state.dest != Destination::Body) {
        m_state.dest = Destination::Skip; // e.g. a picture's {\*\blipuid}: never its data
        return;
    }
    if (destinationWord(word, hasParam, param))
        return;

    // Destinations.
    if (word == "fonttbl") {
        m_state.dest = Destination::FontTable;
        m_fontBuilding = FontDef();
        return;
    }
    if (word == "colortbl") {
        m_state.dest = Destination::ColorTable;
        m_colors.clear();
        m_red = m_green = m_blue = -1;
        return;
    }
    if (m_state.dest == Destination::Body) {
        if (noteWord(word, hasParam, param))
            return;
        if (word == "pict") {
            m_state.dest = Destination::Picture;
            m_state.kind = GroupKind::Picture;
            m_picture = Picture();
            return;
        }
        if (word == "shppict")
            return; // the picture in it is shown; the \nonshppict copy after it is not
        if (word == "shp") {
            m_state.kind = GroupKind::Shape;
            startShape();
            return;
        }
        if (word == "shpinst") {
            m_state.dest = Destination::ShapeInstructions;
            if (m_state.kind == GroupKind::None)
                m_state.kind = GroupKind::ShapeInstructions;
            m_shapeProperty.clear();
            return;
        }
        if (word == "shprslt") {
            // The shape's look for readers that cannot read shapes: shown only when the
            // shape's own picture was not.
            if (m_shapeHadPicture || m_shape.textShown)
                m_state.dest = Destination::Skip;
            return;
        }
        if (word == "listtable") {
            m_state.dest = Destination::ListTable;
            return;
        }
        if (word == "listoverridetable") {
            m_state.dest = Destination::ListOverrideTable;
            return;
        }
        if (word == "pn") {
            m_state.dest = Destination::PnDefinition;
            m_state.kind = GroupKind::Pn;
            m_pnBuilding = Pn();
            return;
        }
        if (word == "listtext" || word == "pntext") {
            m_state.inListText = true;
            m_paraHasListText = true;
            return;
        }
        if (word == "fldrslt")
            return; // a field's result is the text to show, however it is marked
    }
    if (star || isSkippedDestination(word)) {
        m_state.dest = Destination::Skip;
        return;
    }

    if (m_state.dest == Destination::FontTable) {
        if (word == "f") {
            commitFont();
            m_fontNumber = param;
        } else if (word == "fcharset") {
            m_fontBuilding.charset = std::clamp(param, 0, 255);
        } else if (word == "cpg") {
            m_fontBuilding.codePage = std::clamp(param, 0, 65535);
        }
        return;
    }
    if (m_state.dest == Destination::ColorTable) {
        const int v = std::clamp(param, 0, 255);
        if (word == "red")
            m_red = v;
        else if (word == "green")
            m_green = v;
        else if (word == "blue")
            m_blue = v;
        return;
    }

    if (tableWord(word, hasParam, param))
        return;

    // Body: characters and breaks first, as they count towards a \uN fallback.
    static const QHash<QByteArray, QChar> named = {
        {"tab", QLatin1Char('\t')},   {"emdash", QChar(0x2014)},
        {"endash", QChar(0x2013)},    {"bullet", QChar(0x2022)},
        {"lquote", QChar(0x2018)},    {"rquote", QChar(0x2019)},
        {"ldblquote", QChar(0x201C)}, {"rdblquote", QChar(0x201D)},
        {"emspace", QChar(0x2003)},   {"enspace", QChar(0x2002)},
        {"qmspace", QChar(0x2005)},   {"line", QChar(QChar::LineSeparator)},
    };
    if (const auto it = named.constFind(word); it != named.constEnd()) {
        text(it.value());
        return;
    }
    if (word == "par" || word == "page" || word == "sect") {
        if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
            return;
        }
        // A section ends with its last paragraph: where that has ended already (LibreOffice
        // writes \par\sect), the break adds no empty one.
        if (word == "sect" && m_pending.isEmpty() && m_cursor.block().length() == 1 &&
            !m_state.inTable)
            return;
        paragraph();
        return;
    }
    if (word == "u") {
        if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
            return;
        }
        int code = std::clamp(param, -32768, 65535);
        if (code < 0)
            code += 65536;
        if (code >= 0x20 || code == '\t')
            text(unicodeLetter(code));
        m_fallbackLeft = m_state.unicodeSkip;
        return;
    }
    if (m_fallbackLeft > 0) {
        // Any other control word inside a fallback counts as one of its characters.
        --m_fallbackLeft;
        return;
    }

    const bool on = !hasParam || param != 0;
    if (word == "uc") {
        m_state.unicodeSkip = std::clamp(param, 0, 16);
    } else if (word == "b") {
        m_state.bold = on;
    } else if (word == "i") {
        m_state.italic = on;
    } else if (word == "ul") {
        m_state.underline = on;
    } else if (word == "ulnone") {
        m_state.underline = false;
    } else if (word == "strike" || word == "striked") {
        m_state.strike = on;
    } else if (word == "super") {
        m_state.script = on ? 1 : 0;
    } else if (word == "sub") {
        m_state.script = on ? -1 : 0;
    } else if (word == "nosupersub") {
        m_state.script = 0;
    } else if (word == "up") {
        m_state.script = on ? 1 : 0;
    } else if (word == "dn") {
        m_state.script = on ? -1 : 0;
    } else if (word == "highlight") {
        m_state.highlight = std::max(param, 0);
    } else if (word == "chcbpat" || word == "cb") {
        m_state.background = std::max(param, 0);
    } else if (word == "v") {
        m_state.hidden = on;
    } else if (word == "fs") {
        m_state.halfPoints =
            (hasParam && param > 0) ? std::min(param, 3276) : RtfReader::kDefaultHalfPoints;
    } else if (word == "f") {
        m_state.font = hasParam ? param : -1;
    } else if (word == "deff") {
        m_defaultFont = param;
        m_pageChanged = true;
    } else if (word == "ansicpg" || word == "ansi" || word == "mac" || word == "pc" ||
               word == "pca") {
        // The code page of text in a font that names none.
        const int number = word == "ansicpg" ? std::clamp(param, 0, 65535)
                           : word == "mac"   ? 10000
                           : word == "pc"    ? 437
                           : word == "pca"   ? 850
                                             : 1252;
        if (number > 0)
            m_documentCodePage = number;
        m_pageChanged = true;
    } else if (word == "cf") {
        m_state.color = std::max(param, 0);
    } else if (word == "plain") {
        m_state.setPlain();
    } else if (word == "pard") {
        // The number a list item writes begins with a \pard of its own: it keeps the item's.
        if (!m_state.inListText)
            m_state.setParagraphDefaults();
    } else if (word == "ql") {
        m_state.align = Qt::AlignLeft;
    } else if (word == "qr") {
        m_state.align = Qt::AlignRight;
    } else if (word == "qc") {
        m_state.align = Qt::AlignHCenter;
    } else if (word == "qj") {
        m_state.align = Qt::AlignJustify;
    } else if (word == "li" || word == "lin") {
        m_state.leftIndent = std::clamp(param, -31680, 31680);
        m_state.hasIndent = true;
    } else if (word == "ri" || word == "rin") {
        m_state.rightIndent = std::clamp(param, -31680, 31680);
    } else if (word == "fi") {
        m_state.firstIndent = std::clamp(param, -31680, 31680);
        m_state.hasIndent = true;
    } else if (word == "sb") {
        m_state.spaceBefore = std::clamp(param, 0, 31680);
    } else if (word == "sa") {
        m_state.spaceAfter = std::clamp(param, 0, 31680);
    } else if (word == "sl") {
        m_state.lineSpacing = std::clamp(param, -31680, 31680);
    } else if (word == "slmult") {
        m_state.lineMultiple = on;
    } else if (word == "tqc") {
        m_state.nextTab = QTextOption::CenterTab;
    } else if (word == "tqr") {
        m_state.nextTab = QTextOption::RightTab;
    } else if (word == "tqdec") {
        m_state.nextTab = QTextOption::DelimiterTab;
    } else if (word == "tx" || word == "tb") {
        // A bar tab (\tb) draws a line and is no stop; its kind words are its own.
        if (word == "tx" && m_state.tabs.size() < 64) {
            QTextOption::Tab tab(std::clamp(param, 0, 31680), m_state.nextTab);
            if (tab.type == QTextOption::DelimiterTab)
                tab.delimiter = QLatin1Char('.');
            m_state.tabs.append(tab);
        }
        m_state.nextTab = QTextOption::LeftTab;
    } else if (word == "deftab") {
        // The stops after the last one a paragraph sets.
        if (hasParam && param > 0) {
            QTextOption option = m_doc.defaultTextOption();
            option.setTabStopDistance(pixelsOfTwips(std::min(param, 31680)));
            m_doc.setDefaultTextOption(option);
        }
    } else if (word == "paperw") {
        m_paperWidth = std::clamp(param, 0, 31680);
    } else if (word == "margl") {
        m_marginLeft = std::clamp(param, 0, 31680);
    } else if (word == "margr") {
        m_marginRight = std::clamp(param, 0, 31680);
    } else if (word == "sbauto") {
        m_state.autoBefore = on;
    } else if (word == "saauto") {
        m_state.autoAfter = on;
    } else if (word == "htmautsp") {
        m_htmlAutoSpacing = true;
    } else if (word == "ls") {
        m_state.listOverride = std::max(param, 0);
    } else if (word == "ilvl") {
        m_state.listLevel = std::clamp(param, 0, 8);
    }
    // Every other word changes nothing we show.
}

void Reader::text(QChar c)
{
    if (m_overflow > 0)
        return;
    m_starPending = false;
    if (m_fallbackLeft > 0) {
        --m_fallbackLeft;
        return;
    }
    switch (m_state.dest) {
    case Destination::Body:
        // A list item's number as the file writes it: its bullet as the list means it.
        bodyText(m_state.inListText ? listBullet(c, m_state.listLevel) : c);
        break;
    case Destination::FontTable:
        if (c == QLatin1Char(';'))
            commitFont();
        else if (m_fontBuilding.name.size() < 256)
            m_fontBuilding.name.append(c);
        break;
    case Destination::ColorTable:
        if (c == QLatin1Char(';'))
            commitColor();
        break;
    case Destination::ShapePropertyName:
        if (m_shapeProperty.size() < 64)
            m_shapeProperty.append(c);
        break;
    case Destination::ShapePropertyValue:
        // Numbers, and the words of word art, counted as text when they are shown.
        if (m_shapeValue.size() < 64 || (m_shapeProperty == QLatin1String("gtextUNICODE") &&
                                         m_shapeValue.size() < m_limits.maxTextCharacters))
            m_shapeValue.append(c);
        break;
    case Destination::LevelText:
        if (m_levelBuilding.text.size() < 64)
            m_levelBuilding.text.append(c);
        break;
    case Destination::PnTextBefore:
        if (m_pnBuilding.before.size() < 32)
            m_pnBuilding.before.append(c);
        break;
    case Destination::PnTextAfter:
        if (m_pnBuilding.after.size() < 32)
            m_pnBuilding.after.append(c);
        break;
    default:
        break;
    }
}

void Reader::bodyText(QChar c)
{
    if (m_state.hidden)
        return;
    if (m_partMarkDepth >= 0)
        showPartMark();
    if (m_outcome.textCharacters >= m_limits.maxTextCharacters) {
        m_outcome.textLimitReached = true;
        m_stopped = true;
        return;
    }
    ++m_outcome.textCharacters;
    m_haveDocumentEnd = false; // text after the document's group takes the settings outside it
    measure(c);
    if (m_state.inListText && !c.isSpace())
        m_paraNumberWritten = true;
    if (!m_pending.isEmpty() && !m_pendingLook.sameLook(m_state))
        flush();
    if (m_pending.isEmpty())
        m_pendingLook = m_state;
    if (m_state.dest == Destination::Body && !m_state.inListText) {
        // A line break past the block's last is the start of the next block; a blank or a tab
        // past its characters ends the block.
        if (c == QChar(QChar::LineSeparator) && ++m_pieceLines >= kMaxLinesInBlock) {
            continueParagraph();
            return;
        }
        if (++m_pieceChars >= kMaxCharsInBlock &&
            (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            m_pending.append(c);
            continueParagraph();
            return;
        }
    }
    m_pending.append(c);
}

// The paragraph goes on in a new block, given its format as the paragraph ends.
void Reader::continueParagraph()
{
    flush();
    place(m_state.inTable);
    if (m_stopped)
        return;
    // Measured as it ends, in the format the paragraph has so far: thousands of lines of one
    // paragraph are cut where they pass the height read.
    addBlockHeight(blockHeight(blockFormatOf(m_state)));
    if (m_stopped)
        return;
    if (m_pieces == 0 || m_cursor.block() != m_lastPiece) {
        m_firstPiece = m_cursor.block();
        m_pieces = 0;
    }
    m_cursor.insertBlock(QTextBlockFormat(), formatOf(m_state));
    ++m_pieces;
    m_lastPiece = m_cursor.block();
    m_pieceLines = m_pieceChars = 0;
    m_tabsBlock = m_cursor.block().position(); // its tabs go on counting
}

// The first block of the paragraph the cursor is in.
QTextBlock Reader::paragraphStart() const
{
    return m_pieces > 0 && m_cursor.block() == m_lastPiece ? m_firstPiece : m_cursor.block();
}

void Reader::paragraph()
{
    if (m_state.dest != Destination::Body)
        return;
    // A paragraph end counts as one character of text, as a line end does in plain text: a
    // document of nothing but paragraph ends is bounded too.
    if (m_outcome.textCharacters >= m_limits.maxTextCharacters) {
        m_outcome.textLimitReached = true;
        m_stopped = true;
        return;
    }
    ++m_outcome.textCharacters;
    m_haveDocumentEnd = false;
    if (m_partMarkDepth >= 0)
        showPartMark();
    flush();
    place(m_state.inTable);
    endParagraph();
    setParagraphFormat();
    m_cursor.insertBlock(QTextBlockFormat(), formatOf(m_state));
}

// Puts the paragraph's format on the block ending now. Word processors add the space below
// one paragraph to the space above the next, where Qt takes the larger of the two: the space
// above the paragraph takes both.
void Reader::setParagraphFormat(bool endsCell)
{
    QTextBlockFormat format = blockFormatOf(m_state, endsCell);
    const QTextBlock block = paragraphStart();
    const QTextBlock previous = block.previous();
    // Only paragraphs in one flow meet: a table's or a cell's edge is a mark of its own.
    if (format.topMargin() > 0 && previous.isValid() &&
        m_doc.characterAt(block.position() - 1) == QChar(QChar::ParagraphSeparator))
        format.setTopMargin(format.topMargin() + previous.blockFormat().bottomMargin());
    spaceBelowTable(format.topMargin());
    addBlockHeight(blockHeight(format));
    if (block == m_cursor.block()) {
        m_cursor.setBlockFormat(format);
    } else {
        // A paragraph in several blocks: the space above it is the first one's, the space
        // below the last one's, its first line's indent the first one's; each has its tabs.
        QTextBlockFormat on = format;
        on.setTopMargin(0);
        on.setTextIndent(0);
        QTextBlockFormat first = format;
        first.setBottomMargin(0);
        QTextCursor(block).setBlockFormat(first);
        on.setBottomMargin(0);
        QTextBlock b = block.next();
        for (int i = 1; i < m_pieces && b.isValid() && b != m_cursor.block(); ++i, b = b.next())
            QTextCursor(b).setBlockFormat(on);
        on.setBottomMargin(format.bottomMargin());
        m_cursor.setBlockFormat(on);
    }
    m_pieces = m_pieceLines = m_pieceChars = 0;
}

void Reader::flush()
{
    if (!m_bodyBegun && !m_readingPart)
        beginBody();
    if (m_pending.isEmpty())
        return;
    place(m_pendingLook.inTable);
    const int from = m_cursor.position();
    boundTabs(m_pending);
    m_cursor.insertText(m_pending, formatOf(m_pendingLook));
    if (m_pendingLook.inListText) {
        m_listTextPlain = m_listTextPlain && m_pendingLook.plainLook();
        if (m_listTextFrom < 0)
            m_listTextFrom = from;
        m_listTextTo = m_cursor.position();
    }
    m_pending.clear();
}

} // namespace RtfReading

bool RtfReader::isRichText(const QByteArray &bytes)
{
    return bytes.startsWith("{\\rtf");
}

void RtfReader::read(const QByteArray &rtf, QTextDocument &doc)
{
    read(rtf, doc, Limits());
}

RtfReader::Outcome RtfReader::read(const QByteArray &rtf, QTextDocument &doc, const Limits &limits)
{
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    const Outcome outcome = RtfReading::Reader(rtf, nullptr, doc, limits).run();
    doc.setUndoRedoEnabled(undo);
    return outcome;
}

RtfReader::Outcome RtfReader::read(QIODevice &in, QTextDocument &doc, const Limits &limits)
{
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    const Outcome outcome = RtfReading::Reader(QByteArray(), &in, doc, limits).run();
    doc.setUndoRedoEnabled(undo);
    return outcome;
}
