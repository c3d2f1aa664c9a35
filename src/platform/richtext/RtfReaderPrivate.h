#pragma once

// The rich text reader's private part, shared by the files it is spread over: the state of a
// reading (RtfReading::Reader) and the kinds of things it reads. RtfReaderInput.cpp reads the
// bytes as they come into groups, words and runs; RtfReader.cpp does what the groups and the
// words say and puts text in; RtfReaderCharacters.cpp turns bytes into letters and the
// document's fonts and colours into formats; RtfReaderTables.cpp, RtfReaderPictures.cpp,
// RtfReaderShapes.cpp, RtfReaderLists.cpp and RtfReaderNotes.cpp (notes, headers and footers)
// read what their names say.

#include "RtfReader.h"

#include <QByteArray>
#include <QColor>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextFrameFormat>
#include <QTextOption>
#include <array>
#include <bitset>
#include <memory>
#include <optional>
#include <unordered_map>

class PngDecoder;

class QIODevice;
class QTextDocument;
class QTextFrame;
class QTextTable;

namespace RtfReading {

// Where the text of a group goes.
enum class Destination {
    Body,               // shown
    Skip,               // read for its braces only
    FontTable,          // font names
    ColorTable,         // colour entries
    Picture,            // a picture's properties and data
    ShapeInstructions,  // a shape's properties and its text box
    ShapePropertyName,  // the name of one of them
    ShapePropertyValue, // its value
    ListTable,          // list definitions
    LevelText,          // a list level's number text
    ListOverrideTable,  // which list each \ls number stands for
    PnDefinition,       // an item's own numbering, {\*\pn ...}
    PnTextBefore,       // text before its number
    PnTextAfter,        // text after its number
};

// A group that does something when it closes.
enum class GroupKind {
    None,
    Picture,
    List,
    ListLevel,
    ListOverride,
    OverrideLevel,
    Pn,
    Shape,
    ShapeInstructions,
    ShapeProperty, // {\sv ...}: its value is known when it closes
    ShapeText      // {\shptxt ...}: a text box's paragraphs
};

struct GroupState
{
    Destination dest = Destination::Body;
    GroupKind kind = GroupKind::None; // not inherited by groups inside

    // Characters.
    int font = -1; // -1: the document's default font
    int halfPoints = RtfReader::kDefaultHalfPoints;
    int color = 0; // 0: the automatic colour
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int script = 0;      // 1 superscript, -1 subscript
    int highlight = 0;   // colour table index, 0: none
    int background = 0;  // colour table index, 0: none
    bool hidden = false; // \v: hidden text is never shown
    int unicodeSkip = 1; // \ucN: fallback characters after each \uN

    // Paragraphs.
    Qt::Alignment align = Qt::AlignLeft;
    int leftIndent = 0, rightIndent = 0, firstIndent = 0; // twips
    bool hasIndent = false;
    int spaceBefore = 0, spaceAfter = 0; // \sb, \sa: twips
    int lineSpacing = 0;                 // \sl: 0 single, else as lineMultiple says
    bool lineMultiple = false;           // \slmult1: \sl is in 240ths of a line
    QList<QTextOption::Tab> tabs;        // \tx: positions in twips from the column's edge
    QTextOption::TabType nextTab = QTextOption::LeftTab; // \tqc, \tqr, \tqdec: of the next \tx
    bool autoBefore = false, autoAfter = false; // \sbauto, \saauto: the word processor's own
    bool inTable = false;                       // \intbl, or \itap above 0
    int listOverride = 0;                       // \ls, 0: none
    int listLevel = 0;                          // \ilvl
    int pn = -1;             // the item's own numbering, an index into Reader::m_pns
    bool inListText = false; // inside \listtext or \pntext: the number the file writes
    bool inShapeText = false; // in a shape's text ({\shptxt ...}): its pictures take their own size

    bool sameLook(const GroupState &o) const
    {
        return font == o.font && halfPoints == o.halfPoints && color == o.color && bold == o.bold &&
               italic == o.italic && underline == o.underline && strike == o.strike &&
               script == o.script && highlight == o.highlight && background == o.background &&
               inTable == o.inTable && inListText == o.inListText;
    }

    // The paragraph as \pard leaves it.
    void setParagraphDefaults()
    {
        align = Qt::AlignLeft;
        leftIndent = rightIndent = firstIndent = 0;
        hasIndent = false;
        spaceBefore = spaceAfter = 0;
        autoBefore = autoAfter = false;
        lineSpacing = 0;
        lineMultiple = false;
        tabs.clear();
        nextTab = QTextOption::LeftTab;
        inTable = false;
        listOverride = listLevel = 0;
        pn = -1;
    }

    // No character format of its own, as after \plain.
    bool plainLook() const
    {
        GroupState plain = *this;
        plain.setPlain();
        return sameLook(plain);
    }

    void setPlain()
    {
        font = -1;
        halfPoints = RtfReader::kDefaultHalfPoints;
        color = 0;
        bold = italic = underline = strike = hidden = false;
        script = highlight = background = 0;
    }

    void copyLook(const GroupState &o)
    {
        font = o.font;
        halfPoints = o.halfPoints;
        color = o.color;
        bold = o.bold;
        italic = o.italic;
        underline = o.underline;
        strike = o.strike;
        script = o.script;
        highlight = o.highlight;
        background = o.background;
        hidden = o.hidden;
    }
};

// Screen pixels (96 to the inch) of a length in twips (1440 to the inch).
inline double pixelsOfTwips(qint64 twips)
{
    return double(twips) / 15.0;
}

// The tallest a line, a paragraph's space or a shape is shown: a page (A4, twips). Qt lays a
// paragraph out whole, and one of thousands of lines each taller would hold the window for
// minutes however the layout is sliced.
constexpr int kPageTwips = 16838;
// Of a line's height given as a multiple of the single line: ten lines (percent).
constexpr double kMaxLinePercent = 1000;
// Tabs in one paragraph past this many are blanks: Qt places each tab of a line by going over
// the line's stops again, and a paragraph of thousands held the window for seconds.
constexpr int kMaxTabsInParagraph = 256;
// Qt lays a block out whole, however long: a paragraph goes on in a block of its own after
// this many line breaks, or at the first blank or tab after this many characters, with no
// space between the two, so that each block is laid out in a moment.
constexpr int kMaxLinesInBlock = 200;
constexpr int kMaxCharsInBlock = 4000;

// The value of a hexadecimal digit, or -1.
int hexValue(char c);

// How the bytes of text in one font read: a letter for each byte, and in a code page of
// two-byte characters the bytes that begin one, read with the page's own decoder.
struct CodePage
{
    std::array<char16_t, 256> letters{};
    std::bitset<256> leads;
    // A symbol font's: its letters stand for its pictures, and a character \u writes in the
    // font's private range (U+F020 to U+F0FF) is its byte.
    bool symbol = false;
    std::unique_ptr<QStringDecoder> pairs;
};

// A font of the font table.
struct FontDef
{
    QString name;
    QString family;   // the family it is shown in; empty: the document's default font
    int charset = -1; // \fcharset, -1: none given
    int codePage = 0; // \cpg, 0: none given
};

// The bullet a list means by a character a word processor wrote in its number text: a symbol
// font's private character or a middle dot, at a list level (0 the first).
QChar listBullet(QChar c, int level);

// The bullets of the list levels, in turn: a disc, a circle, a square.
QChar levelBullet(int level);

// One number of a list, or of a note, in the style of a \levelnfc (0 1, 1 I, 2 i, 3 A, 4 a, 22
// 01, 23 and 255 none). Past the letters and numerals, plain digits.
QString numberText(int n, int nfc);

// ---- Pictures ----------------------------------------------------------------------------

enum class PictureType { Unknown, Png, Jpeg, Dib, Ddb, Metafile };

struct Picture
{
    PictureType type = PictureType::Unknown;
    int width = 0, height = 0;              // \picw, \pich: pixels, or 0.01 mm for a metafile
    int goalWidth = 0, goalHeight = 0;      // \picwgoal, \pichgoal: twips
    int scaleX = 100, scaleY = 100;         // \picscalex, \picscaley: percent
    int bitsPerPixel = 0, bytesPerLine = 0; // \picbpp, \picwbpl: a plain bitmap's layout
    int shapeWidth = 0, shapeHeight = 0;    // twips: the shape that holds it, 0 when none
    QByteArray data;
    int nibble = -1; // the first hex digit of a byte not yet complete
    // A PNG of 16 bits a channel is decoded as its bytes come, at the size it is shown: data
    // then keeps its signature and header alone (what it is, how large).
    std::shared_ptr<PngDecoder> stream;
    bool streamWeighed = false; // whether it was decided to decode it so
};

// ---- Lists -------------------------------------------------------------------------------

struct ListLevel
{
    int nfc = 0;     // \levelnfc: 0 1, 1 I, 2 i, 3 A, 4 a, 22 01, 23 bullet, 255 none
    int startAt = 1; // \levelstartat
    int follow = 0;  // \levelfollow: 0 tab, 1 space, 2 nothing
    QString text;    // \leveltext: its length, then text with level placeholders \'00-\'08
    int font = -1;   // \f: the font of its text, -1: none given
    int leftIndent = 0, firstIndent = 0;
    bool hasIndent = false;
};

struct ListCounters
{
    std::array<int, 9> value{};
    std::array<bool, 9> started{};
};

// An entry of the list override table: the list a \ls number stands for, and the levels its
// items number from a start of their own (\listoverridestartat in the level's \lfolevel)
// instead of going on from the list's earlier items.
struct ListOverride
{
    int listId = 0;
    std::array<int, 9> restartAt{-1, -1, -1, -1, -1, -1, -1, -1, -1}; // -1: goes on
    std::bitset<9> restarted; // its first item at the level has been numbered
};

// What the list gives an item to show in front of its text.
struct ListMark
{
    QString number;            // empty: none
    bool showsNothing = false; // the level shows no number and nothing after it
};

struct Pn
{
    int level = 0;         // 1-9 for an outline level, 0 for \pnlvlbody, -1 for \pnlvlblt
    int nfc = 0;           // as \levelnfc
    int start = 1;         // \pnstart
    QString before, after; // \pntxtb, \pntxta
    int font = -1;         // \pnf: the font of its text, -1: none given
};

// The metrics of a look (a font at a size, weight and slant), for the reader's estimate of
// the document's height (RtfReaderHeight.cpp).
struct LookMetrics
{
    explicit LookMetrics(const QFont &font);
    // The advance of a character: Qt lays it out no wider (kerning and ligatures only narrow
    // a word).
    double advance(QChar c);

    QFontMetricsF metrics;
    double em = 1;         // the font's height
    double lineHeight = 1; // the most a line of it is laid out at
    std::array<float, 128> ascii{};
    QHash<char16_t, float> others;
};

class Reader
{
public:
    // Reads rtf, and after it what more gives (when it is given), a piece at a time.
    Reader(const QByteArray &rtf, QIODevice *more, QTextDocument &doc,
           const RtfReader::Limits &limits)
        : m_in(rtf)
        , m_more(more)
        , m_doc(doc)
        , m_cursor(&doc)
        , m_limits(limits)
        , m_pictureBudget(std::max<qint64>(limits.maxPictureBytes, 0))
    {
    }

    RtfReader::Outcome run();

private:
    // The input: the byte ahead places past the reading's place, read in from m_more when the
    // bytes at hand end before it; -1 past the end.
    int peek(qsizetype ahead = 0)
    {
        if (m_pos + ahead < m_in.size())
            return uchar(m_in.constData()[m_pos + ahead]);
        return readMore(ahead) ? uchar(m_in.constData()[m_pos + ahead]) : -1;
    }
    bool readMore(qsizetype ahead);
    void readRun();
    void binary(qint64 count);

    void readAll();
    // Every 4096th call (counted in steps) looks whether whoever wanted the document has given
    // it up (Limits::stop): true once the reading is to stop there (Outcome::stopped).
    bool stopAsked(int &steps);
    void endDocument();
    void openGroup();
    void closeGroup();
    void controlWord(const QByteArray &word, bool hasParam, int param);
    bool destinationWord(const QByteArray &word, bool hasParam, int param);
    bool pictureWord(const QByteArray &word, bool hasParam, int param);
    bool listWord(const QByteArray &word, int param);
    bool tableWord(const QByteArray &word, bool hasParam, int param);
    void controlSymbol(char c);
    void text(QChar c);
    void textByte(uchar b);
    QChar unicodeLetter(int code);
    const CodePage &currentPage();
    const CodePage &pageOfFont(int font);
    const CodePage &codePage(int number);
    void bodyText(QChar c);
    void paragraph();
    void endParagraph();
    void dropListText();
    void setParagraphFormat(bool endsCell = false);
    void flush();
    void boundTabs(QString &text);

    // Height: what the document's layout will come to, estimated as it is read (never
    // below it, at Limits::narrowestWidth or wider).
    void measure(QChar c);
    void measurePicture(QSizeF size);
    void endWord();
    void endPart();
    double textWidth() const;
    LookMetrics *lookMetrics(const GroupState &look);
    double blockHeight(const QTextBlockFormat &format);
    void addBlockHeight(double height);
    void endCellHeight();
    void endRowHeight();
    void addHeight(double height);
    void noteHeightLimit();
    void showHeightNote();
    void continueParagraph();
    QTextBlock paragraphStart() const;
    QTextCharFormat formatOf(const GroupState &s) const;
    QTextBlockFormat blockFormatOf(const GroupState &s, bool endsCell = false) const;
    QColor colorAt(int index) const;
    void commitFont();
    void commitColor();

    // Tables.
    void place(bool inTable);
    void startTable();
    void endTable();
    void cell();
    void row();
    bool countCells(qint64 cells);
    struct Border;
    struct CellDef;
    static double borderPixels(const Border &border);
    bool useRow(int cells);
    void fitRow();
    void addEdge(int twips);
    int edgeAt(int twips) const;
    QList<std::pair<int, int>> columnsOf(const QList<CellDef> &cells, int left) const;
    int columnOf(int cell) const;
    int columnsOfCells(int cells) const;
    void mergeRow();
    void finishTable();
    void spaceBelowTable(double above);

    // Pictures.
    const char *pictureData(const char *from, const char *end);
    void streamPicture();
    bool keepPictureData(qsizetype bytes);
    void finishPicture();
    void insertPicture(const QImage &image, QSizeF size, bool framed);
    void showPicture(Picture p);
    void shapeSizeInto(Picture &p) const;
    void startShape();
    void finishShape();
    void showShapePicture();
    bool shapeWord(const QByteArray &word);
    void shapeProperty();
    void startTextBox();
    void openTextBox();
    void finishTextBox();
    void showShapeText();
    void showFilledShape();
    QTextFrameFormat textBoxFormat() const;
    QImage decode(const Picture &p, QSizeF &shown);
    QImage frame(QSize size);

    // Notes, headers and footers.
    bool noteWord(const QByteArray &word, bool hasParam, int param);
    QByteArray groupBytes();
    void noteMark();
    void keepNote(QByteArray bytes);
    QString noteNumber(int n, bool endnote) const;
    void beginBody();
    void showNotesAndFooter();
    void readPart(const QByteArray &bytes, const QString &mark);
    void showPartMark();

    // Lists.
    ListMark listNumber();
    const QList<ListLevel> *levelsOf(int listOverride) const;
    QChar numberLetter(QChar c, int font, int level, bool bullet);

    // The bytes at hand: the document whole, or of a document read as it comes, the part
    // read in and not yet used (a piece of kInputPiece bytes at most, and a few more).
    QByteArray m_in;
    QIODevice *m_more = nullptr; // where the rest comes from
    qsizetype m_pos = 0;         // the reading's place in m_in
    static constexpr qsizetype kInputPiece = 1 << 20;
    QTextDocument &m_doc;
    QTextCursor m_cursor;
    const RtfReader::Limits m_limits;
    RtfReader::Outcome m_outcome;
    bool m_stopped = false; // the text limit was reached, or the reading was given up

    GroupState m_state;
    QList<GroupState> m_stack;
    GroupState m_documentEnd; // the settings in force where the document's group closed
    bool m_haveDocumentEnd = false;
    int m_overflow = 0;         // groups opened past kMaxDepth, whose content is dropped
    bool m_starPending = false; // "\*": the group is a destination to skip
    int m_fallbackLeft = 0;     // fallback characters of the last \uN still to drop

    QString m_pending; // body text not yet inserted, in m_pendingLook
    int m_tabsBlock = -1;    // the paragraph (its position) whose tabs m_paragraphTabs counts
    int m_paragraphTabs = 0; // tabs inserted in it
    // A paragraph gone on in blocks of its own (continueParagraph): its first block, the block
    // the cursor was put in last, and how many came before that one. The line breaks and the
    // characters read since the last block began.
    QTextBlock m_firstPiece, m_lastPiece;
    int m_pieces = 0;
    int m_pieceLines = 0, m_pieceChars = 0;
    GroupState m_pendingLook;

    int m_defaultFont = 0;
    QHash<int, FontDef> m_fonts;
    int m_fontNumber = 0;
    FontDef m_fontBuilding;
    // Code pages: the document's (\ansicpg), those read so far, and the current font's.
    int m_documentCodePage = 1252;
    std::unordered_map<int, std::unique_ptr<CodePage>> m_codePages;
    const CodePage *m_page = nullptr;
    int m_pageFont = 0;        // the font m_page is of
    bool m_pageChanged = true; // fonts or the document's code page changed since
    int m_lead = -1;           // the first byte of a two-byte character
    QList<QColor> m_colors;    // index 0 is the automatic colour when the table starts with ";"
    int m_red = -1, m_green = -1, m_blue = -1;

    // Tables: the row being defined (\trowd ... \cellx) and where the cells go.
    struct Border
    {
        bool set = false;
        int width = 15; // twips
        int color = 0;
        QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_Solid;
    };
    struct CellDef
    {
        int right = 0;                        // \cellx: the cell's right edge, twips
        std::array<Border, 4> borders;        // top, left, bottom, right
        int background = -1, foreground = -1; // \clcbpat, \clcfpat
        int shading = 0;                      // \clshdng: hundredths of a percent
        bool merged = false;                  // \clmrg: one cell with the cell before it
        bool operator==(const CellDef &o) const
        {
            for (size_t i = 0; i < borders.size(); ++i)
                if (borders[i].set != o.borders[i].set || borders[i].width != o.borders[i].width ||
                    borders[i].color != o.borders[i].color ||
                    borders[i].style != o.borders[i].style)
                    return false;
            return right == o.right && background == o.background && foreground == o.foreground &&
                   shading == o.shading && merged == o.merged;
        }
    };
    struct RowDef
    {
        QList<CellDef> cells;
        int left = 0;
    };
    QList<CellDef> m_rowDef;
    CellDef m_cellDef;
    Border *m_border = nullptr; // the border the \brdr words describe
    int m_rowLeft = 0;          // \trleft
    QTextTable *m_table = nullptr;
    QTextTable *m_tableBefore = nullptr; // the table that ended just before m_blockAfterTable
    int m_blockAfterTable = -1;
    int m_row = 0, m_col = 0;
    int m_rowsUsed = 0; // rows of the table in use
    static constexpr int kMaxTableRows = 50;
    static constexpr int kMaxTableCells = 200;
    QList<RowDef> m_rowDefs; // the looks of the table's rows
    QList<int> m_rowFormats; // each row's look, an index into m_rowDefs
    // The table's columns: between every two of the edges its rows' cells have (\trleft and
    // each \cellx of every row, twips, left to right), kMaxColumns at most. Edges nearer to
    // one another than kEdgeSlack are one.
    QList<int> m_edges;
    static constexpr int kEdgeSlack = 15;
    QList<std::pair<int, int>> m_rowColumns; // the row's cells: first column, the one after last
    bool m_rowFitted = false;                // m_rowColumns is of the row being read
    QList<double> m_lineAbove;    // a table going on from the one before: the width of the
                                  // line above each column that the last row before draws
    bool m_cellPlaced = false;    // the cursor is in cell (m_row, m_col)
    bool m_rowInProgress = false; // cells of the row seen, \row not yet
    bool m_haveOuterLook = false; // the look before the row, given back at \row
    GroupState m_outerLook;

    // Pictures.
    Picture m_picture;
    qint64 m_pictureBudget;
    int m_resources = 0;
    QHash<quint64, QString> m_frames; // one frame picture per size
    QString m_shapeProperty;          // the name of the shape property being read
    bool m_shapeHadPicture = false;
    // The shape being read (\shp): its edges in twips, and its picture (pib) and fill
    // (fillBlip), of which one is shown when its instructions end.
    struct Shape
    {
        bool open = false;
        qint64 left = 0, top = 0, right = 0, bottom = 0;
        int type = 0;                     // shapeType: 1 a rectangle, 202 a text box
        std::optional<QRgb> fill, line;   // fillColor, lineColor
        bool filled = true, lined = true; // fFilled, fLine
        double lineWidth = 1;             // lineWidth: pixels
        double padding = -1;              // dxTextLeft: pixels, -1: none given
        QString words;                    // gtextUNICODE: the words a word-art shape shows
        bool textShown = false;           // its text box or its words were shown
    };
    Shape m_shape;
    enum class ShapeRole { None, Picture, Fill };
    ShapeRole m_pictureRole = ShapeRole::None; // what m_picture is of the shape
    std::optional<Picture> m_shapePicture, m_shapeFill;
    QString m_shapeValue; // the value of the shape property being read
    // A text box being read: its frame, and the table and list item around it, given back when
    // it ends. Its paragraphs go in the frame.
    struct Outside
    {
        QTextFrame *box = nullptr;
        QTextTable *table = nullptr, *tableBefore = nullptr;
        int blockAfterTable = -1, row = 0, col = 0, rowsUsed = 0;
        QList<RowDef> rowDefs;
        QList<int> rowFormats;
        QList<double> lineAbove;
        QList<CellDef> rowDef;
        int rowLeft = 0;
        QList<int> edges;
        QList<std::pair<int, int>> rowColumns;
        bool rowFitted = false;
        bool cellPlaced = false, rowInProgress = false, haveOuterLook = false;
        GroupState outerLook;
        bool paraHasListText = false, paraNumberWritten = false, listTextPlain = true;
        int listTextFrom = -1, listTextTo = -1;
    };
    std::optional<Outside> m_outside;
    // The page's text column (\paperw less \margl and \margr): twips.
    int m_paperWidth = 12240, m_marginLeft = 1800, m_marginRight = 1800;

    // Notes, headers and footers, as the file writes them ({\*\footnote ...}, {\header ...}),
    // to be read where they are shown; all of them together kMaxPartBytes at most.
    struct Note
    {
        QByteArray bytes;
        bool endnote = false; // \ftnalt
        QString mark;         // its number, as its mark in the text shows it
    };
    QList<Note> m_notes;
    int m_footnotes = 0, m_endnotes = 0;         // numbered so far
    int m_footnoteStyle = 0, m_endnoteStyle = 2; // as \levelnfc (-1: *, †, ‡, §): 1, 2, 3; i, ii
    int m_markFrom = -1, m_markTo = -1;          // the last mark, until its note is read
    QString m_partMark;                          // the mark of the note being shown
    qsizetype m_partMarkDepth = -1; // its \chftn's group, until the mark is shown; -1: none
    bool m_readingPart = false;     // a note, header or footer is being shown
    bool m_bodyBegun = false;       // the header's place has passed
    QByteArray m_header, m_footer;
    int m_headerRank = -1, m_footerRank = -1; // which of a section's the kept ones are
    bool m_titlePage = false;                 // \titlepg: the first page has its own
    qint64 m_partBytes = 0;
    static constexpr qint64 kMaxPartBytes = 64LL * 1024 * 1024;

    // Height (RtfReaderHeight.cpp): what the block being read holds, for the most lines it
    // can make.
    struct BlockMeasure
    {
        double width = -1;      // the block's text width as its first character came
        double advance = 0;     // of its characters but those runs, pixels
        double word = 0;        // of the run of letters being read
        double longAdvance = 0; // of its runs of letters wider than the line, together
        double glyph = 0;       // the widest character
        double tallest = 0;     // the tallest line of its looks
        double pictures = 0;    // the heights of its pictures together
        int longWords = 0, characters = 0, breaks = 0, tabs = 0, pictureCount = 0;
        bool unmeasured = false; // a look past kMaxLooks: one line a character
        // The same of the part since the last line break or tab, and the lines of the parts
        // before it (at width), which each end a line: a line of one word makes one line.
        double partAdvance = 0, partLongAdvance = 0, partGlyph = 0, partLines = 0;
        bool partsMeasured = true; // false: a part had a character wider than the line
    };
    BlockMeasure m_measure;
    // The metrics of each look (a font, size, weight and slant) met, kMaxLooks at most.
    struct LookKey
    {
        int font, halfPoints, script;
        bool bold, italic;
        bool operator==(const LookKey &o) const
        {
            return font == o.font && halfPoints == o.halfPoints && script == o.script &&
                   bold == o.bold && italic == o.italic;
        }
    };
    struct LookKeyHash
    {
        size_t operator()(const LookKey &k) const
        {
            return std::hash<qint64>()((qint64(k.font) << 24) ^ (qint64(k.halfPoints) << 4) ^
                                       (qint64(k.script + 1) << 2) ^ (k.bold ? 2 : 0) ^
                                       (k.italic ? 1 : 0));
        }
    };
    std::unordered_map<LookKey, std::unique_ptr<LookMetrics>, LookKeyHash> m_looks;
    static constexpr size_t kMaxLooks = 256;
    LookMetrics *m_look = nullptr; // of m_lookOf
    GroupState m_lookOf;
    double m_height = 0;     // the document's, its rows' included
    double m_cellHeight = 0; // the cell being read
    double m_rowHeight = 0;  // the tallest cell of the row being read

    // Lists.
    QHash<int, QList<ListLevel>> m_lists; // by \listid
    QList<ListLevel> m_listBuilding;
    int m_listBuildingId = 0;
    ListLevel m_levelBuilding;
    QHash<int, ListOverride> m_overrides; // by \ls
    ListOverride m_overrideBuilding;
    int m_overrideLs = 0;
    int m_overrideLevel = -1; // the \lfolevel being read, counted from 0
    bool m_overrideStartAt = false;
    int m_overrideStartValue = 1;
    // Numbers are counted by the list, across its overrides: a word processor writes a
    // sub-list as an override of its own, and its items go on from the list's.
    QHash<int, ListCounters> m_counters; // by \listid
    QList<Pn> m_pns;
    Pn m_pnBuilding;
    std::array<int, 10> m_pnValue{};
    std::array<bool, 10> m_pnStarted{};
    static constexpr int kMaxNumberLength = 32; // of a list item's number, made from its list
    bool m_paraHasListText = false;             // the paragraph has a \listtext or \pntext
    bool m_paraNumberWritten = false;           // ... with something in it besides blanks
    int m_listTextFrom = -1, m_listTextTo = -1; // where that text stands, -1: nowhere yet
    bool m_listTextPlain = true;                // ... and it has no look of its own
    bool m_htmlAutoSpacing = false;             // \htmautsp: \sbauto and \saauto are wider
};

} // namespace RtfReading
