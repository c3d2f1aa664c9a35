#include "RtfReader.h"

#include "platform/files/TextFile.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QSet>
#include <QString>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <array>

namespace {

// Where the text of a group goes.
enum class Destination {
    Body,              // shown
    Skip,              // read for its braces only
    FontTable,         // font names
    ColorTable,        // colour entries
    Picture,           // a picture's properties and data
    ShapeInstructions, // a shape's properties: only its picture is read
    ShapePropertyName, // the name of one of them
    ListTable,         // list definitions
    LevelText,         // a list level's number text
    ListOverrideTable, // which list each \ls number stands for
    PnDefinition,      // an item's own numbering, {\*\pn ...}
    PnTextBefore,      // text before its number
    PnTextAfter,       // text after its number
};

// A group that does something when it closes.
enum class GroupKind { None, Picture, List, ListLevel, ListOverride, Pn, Shape };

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
    bool inTable = false;    // \intbl, or \itap above 0
    int listOverride = 0;    // \ls, 0: none
    int listLevel = 0;       // \ilvl
    int pn = -1;             // the item's own numbering, an index into Reader::m_pns
    bool inListText = false; // inside \listtext or \pntext: the number the file writes

    bool sameLook(const GroupState &o) const
    {
        return font == o.font && halfPoints == o.halfPoints && color == o.color && bold == o.bold &&
               italic == o.italic && underline == o.underline && strike == o.strike &&
               script == o.script && highlight == o.highlight && background == o.background &&
               inTable == o.inTable;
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

// Destinations that are never shown: objects, field instructions, headers and footers, the
// document's information and the tables a word processor keeps for itself.
bool isSkippedDestination(const QByteArray &word)
{
    static const QSet<QByteArray> words = {
        "annotation",  "atnauthor", "atnid",
        "bkmkend",     "bkmkstart", "colorschememapping",
        "comment",     "datastore", "docvar",
        "falt",        "fldinst",   "filetbl",
        "footer",      "footerf",   "footerl",
        "footerr",     "footnote",  "generator",
        "header",      "headerf",   "headerl",
        "headerr",     "info",      "latentstyles",
        "listpicture", "mmathPr",   "nesttableprops",
        "nonshppict",  "object",    "objdata",
        "objclass",    "panose",    "pgdsctbl",
        "pnseclvl",    "private",   "result",
        "revtbl",      "rsidtbl",   "shptxt",
        "stylesheet",  "tc",        "template",
        "themedata",   "txe",       "userprops",
        "xe",          "xmlnstbl",
    };
    return words.contains(word);
}

// The characters of the 256 Windows-1252 bytes, decoded once.
const std::array<QChar, 256> &windows1252()
{
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> t{};
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        const QString text = TextFile::decode(all);
        for (int b = 0; b < 256; ++b)
            t[b] = b < text.size() ? text.at(b) : QChar(QChar::ReplacementCharacter);
        return t;
    }();
    return table;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Screen pixels (96 to the inch) of a length in twips (1440 to the inch).
double pixelsOfTwips(qint64 twips)
{
    return double(twips) / 15.0;
}

// ---- Pictures ----------------------------------------------------------------------------

enum class PictureType { Unknown, Png, Jpeg, Dib, Ddb, Metafile };

struct Picture
{
    PictureType type = PictureType::Unknown;
    int width = 0, height = 0;              // \picw, \pich: pixels, or 0.01 mm for a metafile
    int goalWidth = 0, goalHeight = 0;      // \picwgoal, \pichgoal: twips
    int scaleX = 100, scaleY = 100;         // \picscalex, \picscaley: percent
    int bitsPerPixel = 0, bytesPerLine = 0; // \picbpp, \picwbpl: a plain bitmap's layout
    QByteArray data;
    int nibble = -1; // the first hex digit of a byte not yet complete
};

// A file header in front of a device-independent bitmap, which is all a .bmp file adds.
QByteArray bmpFileOf(const QByteArray &dib)
{
    if (dib.size() < 16)
        return {};
    auto le32 = [&](int at) {
        quint32 v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | quint8(dib.at(at + i));
        return v;
    };
    auto le16 = [&](int at) {
        return quint32(quint8(dib.at(at))) | quint32(quint8(dib.at(at + 1))) << 8;
    };
    const quint32 headerSize = le32(0);
    if (headerSize < 12 || headerSize > 1024 || qsizetype(headerSize) > dib.size())
        return {};
    quint32 bits = 0, colours = 0, compression = 0;
    if (headerSize == 12) {
        bits = le16(10);
    } else if (headerSize >= 40) {
        bits = le16(14);
        compression = le32(16);
        colours = le32(32);
    }
    quint32 palette = colours > 0 ? colours : (bits <= 8 ? (1u << bits) : 0);
    palette = std::min<quint32>(palette, 256) * (headerSize == 12 ? 3 : 4);
    quint32 masks = (headerSize == 40 && compression == 3) ? 12 : 0;
    const quint32 offset = 14 + headerSize + palette + masks;
    QByteArray file;
    file.reserve(dib.size() + 14);
    const quint32 total = quint32(std::min<qsizetype>(dib.size() + 14, 0x7fffffff));
    file.append("BM");
    for (quint32 v : {total, 0u, offset})
        for (int i = 0; i < 4; ++i)
            file.append(char((v >> (8 * i)) & 0xff));
    file.append(dib);
    return file;
}

// ---- Lists -------------------------------------------------------------------------------

struct ListLevel
{
    int nfc = 0;     // \levelnfc: 0 1, 1 I, 2 i, 3 A, 4 a, 22 01, 23 bullet, 255 none
    int startAt = 1; // \levelstartat
    int follow = 0;  // \levelfollow: 0 tab, 1 space, 2 nothing
    QString text;    // \leveltext: its length, then text with level placeholders \'00-\'08
    int leftIndent = 0, firstIndent = 0;
    bool hasIndent = false;
};

struct ListCounters
{
    std::array<int, 9> value{};
    std::array<bool, 9> started{};
};

struct Pn
{
    int level = 0;         // 1-9 for an outline level, 0 for \pnlvlbody, -1 for \pnlvlblt
    int nfc = 0;           // as \levelnfc
    int start = 1;         // \pnstart
    QString before, after; // \pntxtb, \pntxta
};

QString roman(int n, bool upper)
{
    static const std::array<std::pair<int, const char *>, 13> parts = {{{1000, "m"},
                                                                        {900, "cm"},
                                                                        {500, "d"},
                                                                        {400, "cd"},
                                                                        {100, "c"},
                                                                        {90, "xc"},
                                                                        {50, "l"},
                                                                        {40, "xl"},
                                                                        {10, "x"},
                                                                        {9, "ix"},
                                                                        {5, "v"},
                                                                        {4, "iv"},
                                                                        {1, "i"}}};
    QString out;
    for (const auto &[value, letters] : parts)
        while (n >= value) {
            out += QLatin1String(letters);
            n -= value;
        }
    return upper ? out.toUpper() : out;
}

// One number of a list in the given style. Past the letters and numerals, plain digits.
QString numberText(int n, int nfc)
{
    switch (nfc) {
    case 1:
    case 2:
        if (n >= 1 && n < 4000)
            return roman(n, nfc == 1);
        break;
    case 3:
    case 4:
        if (n >= 1 && n <= 26 * 4)
            return QString((n - 1) / 26 + 1,
                           QChar(char16_t((nfc == 3 ? 'A' : 'a') + (n - 1) % 26)));
        break;
    case 22:
        return n >= 0 && n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
    case 23:
    case 255:
        return {};
    default:
        break;
    }
    return QString::number(n);
}

// A bullet in a symbol font is a private character: shown as the bullet it stands for.
QChar bulletOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u == 0x00B7 || (u >= 0xF000 && u <= 0xF0FF && u != 0xF0A7))
        return QChar(0x2022);
    if (u == 0xF0A7)
        return QChar(0x25AA);
    return c;
}

class Reader
{
public:
    Reader(const QByteArray &rtf, QTextDocument &doc, const RtfReader::Limits &limits)
        : m_in(rtf)
        , m_doc(doc)
        , m_cursor(&doc)
        , m_limits(limits)
        , m_pictureBudget(std::max<qint64>(limits.maxPictureBytes, 0))
    {
    }

    RtfReader::Outcome run();

private:
    void readAll();
    void openGroup();
    void closeGroup();
    void controlWord(const QByteArray &word, bool hasParam, int param);
    bool destinationWord(const QByteArray &word, bool hasParam, int param);
    bool tableWord(const QByteArray &word, bool hasParam, int param);
    void controlSymbol(char c);
    void text(QChar c);
    void bodyText(QChar c);
    void paragraph();
    void endParagraph();
    void flush();
    QTextCharFormat formatOf(const GroupState &s) const;
    QTextBlockFormat blockFormatOf(const GroupState &s) const;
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
    bool useRow(int columns);
    void finishTable();

    // Pictures.
    void pictureData(char c);
    void finishPicture();
    void insertPicture(const QImage &image, QSizeF size, bool framed);
    QImage decode(const Picture &p, QSizeF &naturalSize);
    QImage frame(QSize size);

    // Lists.
    QString listNumber();

    const QByteArray &m_in;
    qsizetype m_pos = 0;
    QTextDocument &m_doc;
    QTextCursor m_cursor;
    const RtfReader::Limits m_limits;
    RtfReader::Outcome m_outcome;
    bool m_stopped = false; // the text limit was reached

    GroupState m_state;
    QList<GroupState> m_stack;
    int m_overflow = 0;         // groups opened past kMaxDepth, whose content is dropped
    bool m_starPending = false; // "\*": the group is a destination to skip
    int m_fallbackLeft = 0;     // fallback characters of the last \uN still to drop

    QString m_pending; // body text not yet inserted, in m_pendingLook
    GroupState m_pendingLook;

    int m_defaultFont = 0;
    QHash<int, QString> m_fonts;
    int m_fontNumber = 0;
    QString m_fontName;
    QList<QColor> m_colors; // index 0 is the automatic colour when the table starts with ";"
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
        bool operator==(const CellDef &o) const
        {
            for (size_t i = 0; i < borders.size(); ++i)
                if (borders[i].set != o.borders[i].set || borders[i].width != o.borders[i].width ||
                    borders[i].color != o.borders[i].color ||
                    borders[i].style != o.borders[i].style)
                    return false;
            return right == o.right && background == o.background && foreground == o.foreground &&
                   shading == o.shading;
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
    int m_row = 0, m_col = 0;
    int m_rowsUsed = 0; // rows of the table in use
    static constexpr int kMaxTableRows = 500;
    static constexpr int kMaxTableCells = 4000;
    QList<RowDef> m_rowDefs;      // the looks of the table's rows
    QList<int> m_rowFormats;      // each row's look, an index into m_rowDefs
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

    // Lists.
    QHash<int, QList<ListLevel>> m_lists; // by \listid
    QList<ListLevel> m_listBuilding;
    int m_listBuildingId = 0;
    ListLevel m_levelBuilding;
    QHash<int, int> m_overrides; // \ls to \listid
    int m_overrideId = 0, m_overrideLs = 0;
    QHash<int, ListCounters> m_counters; // by \ls
    QList<Pn> m_pns;
    Pn m_pnBuilding;
    std::array<int, 10> m_pnValue{};
    std::array<bool, 10> m_pnStarted{};
    static constexpr int kMaxNumberLength = 32; // of a list item's number, made from its list
    bool m_paraHasListText = false;             // the paragraph has a \listtext or \pntext
    bool m_paraNumberWritten = false;           // ... with something in it besides blanks
};

RtfReader::Outcome Reader::run()
{
    // One edit block: a pane on show lays the document out once, at the end, instead of
    // after every run of text.
    m_cursor.beginEditBlock();
    readAll();
    m_cursor.endEditBlock();
    return m_outcome;
}

void Reader::readAll()
{
    const qsizetype n = m_in.size();
    while (m_pos < n && !m_stopped) {
        const char c = m_in.at(m_pos);
        if (c == '{') {
            ++m_pos;
            openGroup();
        } else if (c == '}') {
            ++m_pos;
            closeGroup();
        } else if (c == '\\') {
            ++m_pos;
            if (m_pos >= n)
                break;
            const char d = m_in.at(m_pos);
            if (isLetter(d)) {
                const qsizetype start = m_pos;
                while (m_pos < n && isLetter(m_in.at(m_pos)))
                    ++m_pos;
                // No real control word is this long; a longer one is unknown all the same.
                const QByteArray word = m_in.mid(start, std::min<qsizetype>(m_pos - start, 32));
                bool negative = false;
                if (m_pos < n && m_in.at(m_pos) == '-' && m_pos + 1 < n &&
                    isDigit(m_in.at(m_pos + 1))) {
                    negative = true;
                    ++m_pos;
                }
                bool hasParam = false;
                qint64 value = 0;
                while (m_pos < n && isDigit(m_in.at(m_pos))) {
                    hasParam = true;
                    value = std::min<qint64>(value * 10 + (m_in.at(m_pos) - '0'), 1 << 30);
                    ++m_pos;
                }
                if (m_pos < n && m_in.at(m_pos) == ' ')
                    ++m_pos; // the delimiter belongs to the word
                controlWord(word, hasParam, int(negative ? -value : value));
            } else if (d == '\'') {
                ++m_pos;
                // A damaged escape (fewer than two hex digits) shows nothing, its digits included.
                const int hi = m_pos < n ? hexValue(m_in.at(m_pos)) : -1;
                const int lo = (hi >= 0 && m_pos + 1 < n) ? hexValue(m_in.at(m_pos + 1)) : -1;
                m_pos += (hi >= 0) + (lo >= 0);
                if (hi >= 0 && lo >= 0)
                    text(windows1252()[size_t(hi * 16 + lo)]);
            } else {
                ++m_pos;
                controlSymbol(d);
            }
        } else {
            ++m_pos;
            const auto byte = static_cast<unsigned char>(c);
            if (m_state.dest == Destination::Picture && m_overflow == 0)
                pictureData(c);
            else if (byte == '\t')
                text(QLatin1Char('\t'));
            else if (byte >= 0x20)
                text(windows1252()[byte]);
            // Line ends and other control bytes in the file are not text.
        }
    }
    // A document cut short: its open groups end here (a picture in them is still shown).
    while (!m_stack.isEmpty() && m_overflow == 0 && !m_stopped) {
        if (m_state.kind == GroupKind::Picture)
            closeGroup();
        else
            break;
    }
    flush();
    if (m_state.dest == Destination::FontTable)
        commitFont();
    if (!m_stopped)
        endParagraph();
    if (m_table && (m_stopped || !m_cellPlaced)) {
        endTable();
        return;
    }
    m_cursor.setBlockFormat(blockFormatOf(m_state));
    if (m_table)
        finishTable();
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
    const GroupKind kind = m_state.kind;
    m_state = m_stack.takeLast();
    switch (kind) {
    case GroupKind::None:
        break;
    case GroupKind::Picture:
        if (m_state.dest == Destination::Body || m_state.dest == Destination::ShapeInstructions)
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
            m_overrides.insert(m_overrideLs, m_overrideId);
        break;
    case GroupKind::Pn:
        if (m_pns.size() < 4096)
            m_pns.append(m_pnBuilding);
        m_state.pn = int(m_pns.size()) - 1;
        break;
    case GroupKind::Shape:
        m_shapeHadPicture = false;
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
    case Destination::Picture: {
        Picture &p = m_picture;
        const int v = std::clamp(param, 0, 1 << 20);
        if (word == "pngblip")
            p.type = PictureType::Png;
        else if (word == "jpegblip")
            p.type = PictureType::Jpeg;
        else if (word == "dibitmap")
            p.type = PictureType::Dib;
        else if (word == "wbitmap")
            p.type = PictureType::Ddb;
        else if (word == "wmetafile" || word == "emfblip" || word == "pmmetafile" ||
                 word == "macpict")
            p.type = PictureType::Metafile;
        else if (word == "picw")
            p.width = v;
        else if (word == "pich")
            p.height = v;
        else if (word == "picwgoal")
            p.goalWidth = v;
        else if (word == "pichgoal")
            p.goalHeight = v;
        else if (word == "picscalex")
            p.scaleX = hasParam && param > 0 ? std::min(param, 10000) : 100;
        else if (word == "picscaley")
            p.scaleY = hasParam && param > 0 ? std::min(param, 10000) : 100;
        else if (word == "picbpp")
            p.bitsPerPixel = v;
        else if (word == "picwbpl")
            p.bytesPerLine = v;
        return true;
    }
    case Destination::ShapeInstructions:
        // Of a shape's properties only its picture ({\sp{\sn pib}{\sv{\pict ...}}}) is read.
        if (word == "sn") {
            m_state.dest = Destination::ShapePropertyName;
            m_shapeProperty.clear();
        } else if (word == "pict" && m_shapeProperty == QLatin1String("pib")) {
            m_state.dest = Destination::Picture;
            m_state.kind = GroupKind::Picture;
            m_picture = Picture();
        } else if (word == "pict" || word == "shptxt") {
            m_state.dest = Destination::Skip;
        }
        return true;
    case Destination::ShapePropertyName:
        return true;
    case Destination::ListTable:
        if (word == "list") {
            m_state.kind = GroupKind::List;
            m_listBuilding.clear();
            m_listBuildingId = 0;
        } else if (word == "listid") {
            m_listBuildingId = param;
        } else if (word == "listlevel") {
            m_state.kind = GroupKind::ListLevel;
            m_levelBuilding = ListLevel();
        } else if (word == "levelnfc" || word == "levelnfcn") {
            m_levelBuilding.nfc = std::clamp(param, 0, 255);
        } else if (word == "levelstartat") {
            m_levelBuilding.startAt = std::clamp(param, 0, 1 << 20);
        } else if (word == "levelfollow") {
            m_levelBuilding.follow = std::clamp(param, 0, 2);
        } else if (word == "leveltext") {
            m_state.dest = Destination::LevelText;
            m_levelBuilding.text.clear();
        } else if (word == "li") {
            m_levelBuilding.leftIndent = std::clamp(param, -31680, 31680);
            m_levelBuilding.hasIndent = true;
        } else if (word == "fi") {
            m_levelBuilding.firstIndent = std::clamp(param, -31680, 31680);
            m_levelBuilding.hasIndent = true;
        }
        return true;
    case Destination::LevelText:
        if (word == "u") {
            if (m_fallbackLeft > 0) {
                --m_fallbackLeft;
                return true;
            }
            int code = std::clamp(param, -32768, 65535);
            if (code < 0)
                code += 65536;
            text(QChar(char16_t(code)));
            m_fallbackLeft = m_state.unicodeSkip;
        } else if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
        }
        return true;
    case Destination::ListOverrideTable:
        if (word == "listoverride") {
            m_state.kind = GroupKind::ListOverride;
            m_overrideId = m_overrideLs = 0;
        } else if (word == "listid") {
            m_overrideId = param;
        } else if (word == "ls") {
            m_overrideLs = param;
        }
        return true;
    case Destination::PnDefinition: {
        static const QHash<QByteArray, int> styles = {{"pndec", 0},   {"pnucrm", 1},  {"pnlcrm", 2},
                                                      {"pnucltr", 3}, {"pnlcltr", 4}, {"pncard", 0},
                                                      {"pnord", 0},   {"pnordt", 0}};
        if (const auto it = styles.constFind(word); it != styles.constEnd())
            m_pnBuilding.nfc = it.value();
        else if (word == "pnlvlbody")
            m_pnBuilding.level = 0;
        else if (word == "pnlvlblt")
            m_pnBuilding.level = -1;
        else if (word == "pnlvl")
            m_pnBuilding.level = std::clamp(param, 1, 9);
        else if (word == "pnstart")
            m_pnBuilding.start = std::clamp(param, 0, 1 << 20);
        else if (word == "pntxtb")
            m_state.dest = Destination::PnTextBefore;
        else if (word == "pntxta")
            m_state.dest = Destination::PnTextAfter;
        return true;
    }
    case Destination::PnTextBefore:
    case Destination::PnTextAfter:
        if (word == "u") {
            int code = std::clamp(param, -32768, 65535);
            text(QChar(char16_t(code < 0 ? code + 65536 : code)));
            m_fallbackLeft = m_state.unicodeSkip;
        } else if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
        }
        return true;
    default:
        return false;
    }
}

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

void Reader::controlWord(const QByteArray &word, bool hasParam, int param)
{
    if (word == "bin") {
        // Raw bytes follow: they are data, never text or braces.
        const qsizetype count =
            std::min<qsizetype>(hasParam ? std::max(param, 0) : 0, m_in.size() - m_pos);
        if (m_overflow == 0 && m_state.dest == Destination::Picture && m_picture.nibble < 0)
            m_picture.data.append(m_in.constData() + m_pos, count);
        m_pos += count;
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
        m_fontName.clear();
        return;
    }
    if (word == "colortbl") {
        m_state.dest = Destination::ColorTable;
        m_colors.clear();
        m_red = m_green = m_blue = -1;
        return;
    }
    if (m_state.dest == Destination::Body) {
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
            m_shapeHadPicture = false;
            return;
        }
        if (word == "shpinst") {
            m_state.dest = Destination::ShapeInstructions;
            m_shapeProperty.clear();
            return;
        }
        if (word == "shprslt") {
            // The shape's look for readers that cannot read shapes: shown only when the
            // shape's own picture was not.
            if (m_shapeHadPicture)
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
    }
    if (star || isSkippedDestination(word)) {
        m_state.dest = Destination::Skip;
        return;
    }

    if (m_state.dest == Destination::FontTable) {
        if (word == "f") {
            commitFont();
            m_fontNumber = param;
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
            text(QChar(char16_t(code)));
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
    } else if (word == "cf") {
        m_state.color = std::max(param, 0);
    } else if (word == "plain") {
        m_state.setPlain();
    } else if (word == "pard") {
        // The number a list item writes begins with a \pard of its own: it keeps the item's.
        if (!m_state.inListText) {
            m_state.align = Qt::AlignLeft;
            m_state.leftIndent = m_state.rightIndent = m_state.firstIndent = 0;
            m_state.hasIndent = false;
            m_state.inTable = false;
            m_state.listOverride = m_state.listLevel = 0;
            m_state.pn = -1;
        }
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
        bodyText(c);
        break;
    case Destination::FontTable:
        if (c == QLatin1Char(';'))
            commitFont();
        else
            m_fontName.append(c);
        break;
    case Destination::ColorTable:
        if (c == QLatin1Char(';'))
            commitColor();
        break;
    case Destination::ShapePropertyName:
        if (m_shapeProperty.size() < 64)
            m_shapeProperty.append(c);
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
    if (m_outcome.textCharacters >= m_limits.maxTextCharacters) {
        m_outcome.textLimitReached = true;
        m_stopped = true;
        return;
    }
    ++m_outcome.textCharacters;
    if (m_state.inListText && !c.isSpace())
        m_paraNumberWritten = true;
    if (!m_pending.isEmpty() && !m_pendingLook.sameLook(m_state))
        flush();
    if (m_pending.isEmpty())
        m_pendingLook = m_state;
    m_pending.append(c);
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
    flush();
    place(m_state.inTable);
    endParagraph();
    m_cursor.setBlockFormat(blockFormatOf(m_state));
    m_cursor.insertBlock(QTextBlockFormat(), formatOf(m_state));
}

// The end of a paragraph, a list item's number put in front of it where the file wrote none.
void Reader::endParagraph()
{
    const QString number = listNumber();
    if (!number.isEmpty() && !m_paraNumberWritten) {
        QTextCursor start(m_cursor.block());
        QString shown = number;
        if (!m_paraHasListText)
            shown += QLatin1Char('\t');
        start.insertText(shown, formatOf(m_state));
    }
    m_paraHasListText = m_paraNumberWritten = false;
}

void Reader::flush()
{
    if (m_pending.isEmpty())
        return;
    place(m_pendingLook.inTable);
    m_cursor.insertText(m_pending, formatOf(m_pendingLook));
    m_pending.clear();
}

QColor Reader::colorAt(int index) const
{
    if (index > 0 && index < m_colors.size())
        return m_colors.at(index);
    return {};
}

QTextCharFormat Reader::formatOf(const GroupState &s) const
{
    QTextCharFormat f;
    // A font the table does not name is shown in the default font.
    auto it = m_fonts.constFind(s.font >= 0 ? s.font : m_defaultFont);
    if (it == m_fonts.constEnd())
        it = m_fonts.constFind(m_defaultFont);
    if (it != m_fonts.constEnd())
        f.setFontFamilies({*it});
    f.setFontPointSize(s.halfPoints / 2.0);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    if (s.strike)
        f.setFontStrikeOut(true);
    if (s.script != 0)
        f.setVerticalAlignment(s.script > 0 ? QTextCharFormat::AlignSuperScript
                                            : QTextCharFormat::AlignSubScript);
    if (const QColor c = colorAt(s.color); c.isValid())
        f.setForeground(c);
    const QColor back =
        colorAt(s.highlight).isValid() ? colorAt(s.highlight) : colorAt(s.background);
    if (back.isValid())
        f.setBackground(back);
    return f;
}

QTextBlockFormat Reader::blockFormatOf(const GroupState &s) const
{
    QTextBlockFormat block;
    block.setAlignment(s.align);
    int left = s.leftIndent, first = s.firstIndent;
    if (!s.hasIndent && s.listOverride > 0) {
        // A list item without indents of its own takes its level's.
        const auto list = m_lists.constFind(m_overrides.value(s.listOverride, -1));
        if (list != m_lists.constEnd() && s.listLevel < list->size() &&
            list->at(s.listLevel).hasIndent) {
            left = list->at(s.listLevel).leftIndent;
            first = list->at(s.listLevel).firstIndent;
        }
    }
    if (left != 0)
        block.setLeftMargin(std::max(0.0, pixelsOfTwips(left)));
    if (s.rightIndent != 0)
        block.setRightMargin(std::max(0.0, pixelsOfTwips(s.rightIndent)));
    if (first != 0)
        block.setTextIndent(pixelsOfTwips(first));
    if (first < 0) {
        // A hanging first line (a list item's number): its tab goes to the paragraph's indent,
        // as word processors set it. Qt counts tab positions from where the line starts.
        block.setTabPositions({QTextOption::Tab(pixelsOfTwips(-first), QTextOption::LeftTab)});
    }
    return block;
}

void Reader::commitFont()
{
    const QString name = m_fontName.trimmed();
    m_fontName.clear();
    if (!name.isEmpty() && !m_fonts.contains(m_fontNumber) && m_fonts.size() < 4096)
        m_fonts.insert(m_fontNumber, name);
}

void Reader::commitColor()
{
    // An entry with no components is the automatic colour.
    QColor color;
    if (m_red >= 0 || m_green >= 0 || m_blue >= 0)
        color = QColor(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0));
    if (m_colors.size() < 4096)
        m_colors.append(color);
    m_red = m_green = m_blue = -1;
}

// ---- Tables ------------------------------------------------------------------------------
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

// The row m_row is in use: it and every column up to columns are there.
bool Reader::useRow(int columns)
{
    columns = std::clamp(columns, 1, RtfReader::kMaxColumns);
    if (m_row >= m_rowsUsed && m_rowsUsed > 0 &&
        (m_rowsUsed >= kMaxTableRows ||
         qint64(m_rowsUsed + 1) * std::max(columns, m_table->columns()) > kMaxTableCells)) {
        finishTable();
        m_cursor = m_table->lastCursorPosition();
        m_cursor.movePosition(QTextCursor::NextBlock);
        m_table = nullptr;
        startTable();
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
    m_row = m_rowsUsed = 0;
    m_cellPlaced = false;
    m_rowFormats.clear();
    m_rowDefs.clear();
}

void Reader::endTable()
{
    finishTable();
    // What follows the table goes in the paragraph after it.
    m_cursor = m_table->lastCursorPosition();
    m_cursor.movePosition(QTextCursor::NextBlock);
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
    endParagraph();
    m_cursor.setBlockFormat(blockFormatOf(m_state));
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
    if (!useRow(std::max<int>(m_col + (m_cellPlaced ? 1 : 0), m_rowDef.size())))
        return;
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
        const CellDef &def = *p.def;
        QTextTableCellFormat f = p.cell.format().toTableCellFormat();
        const auto sideOf = [&](const Border &b, auto setWidth, auto setBrush, auto setStyle) {
            const QColor colour = colorAt(b.color).isValid() ? colorAt(b.color) : QColor(Qt::black);
            (f.*setWidth)(b.set ? std::max(1.0, pixelsOfTwips(b.width)) : 0.0);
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
    m_rowFormats.clear();
    m_rowDefs.clear();
}

// ---- Pictures ----------------------------------------------------------------------------

void Reader::pictureData(char c)
{
    const int v = hexValue(c);
    if (v < 0)
        return; // line ends and blanks between the digits
    if (m_picture.nibble < 0) {
        m_picture.nibble = v;
    } else {
        m_picture.data.append(char(m_picture.nibble * 16 + v));
        m_picture.nibble = -1;
    }
}

// The picture's pixels, or a null image when they cannot be drawn or would pass the limits;
// naturalSize is its size in pixels when it has one.
QImage Reader::decode(const Picture &p, QSizeF &naturalSize)
{
    const int maxSide = std::max(m_limits.maxPictureSide, 1);
    if (p.type == PictureType::Ddb) {
        // A plain bitmap: rows of pixels as the document describes them.
        const qint64 w = p.width, h = p.height;
        if (w <= 0 || h <= 0 || w > maxSide || h > maxSide)
            return {};
        naturalSize = QSizeF(w, h);
        QImage::Format format = QImage::Format_Invalid;
        int minLine = 0;
        switch (p.bitsPerPixel) {
        case 1:
            format = QImage::Format_Mono;
            minLine = int((w + 7) / 8);
            break;
        case 8:
            format = QImage::Format_Grayscale8;
            minLine = int(w);
            break;
        case 24:
            format = QImage::Format_BGR888;
            minLine = int(w * 3);
            break;
        case 32:
            format = QImage::Format_RGB32;
            minLine = int(w * 4);
            break;
        default:
            return {};
        }
        const qint64 line = p.bytesPerLine > 0 ? p.bytesPerLine : minLine;
        if (line < minLine || p.data.size() < line * h)
            return {};
        if (w * h * 4 > m_pictureBudget) {
            m_outcome.pictureLimitReached = true;
            return {};
        }
        QImage image(int(w), int(h), format);
        if (image.isNull())
            return {};
        if (format == QImage::Format_Mono) {
            image.setColorCount(2);
            image.setColor(0, qRgb(0, 0, 0));
            image.setColor(1, qRgb(255, 255, 255));
        }
        for (int y = 0; y < h; ++y)
            std::copy_n(p.data.constData() + y * line, minLine, image.scanLine(y));
        m_pictureBudget -= w * h * 4;
        return image;
    }

    QByteArray bytes;
    QByteArray format;
    switch (p.type) {
    case PictureType::Png:
        bytes = p.data;
        format = "png";
        break;
    case PictureType::Jpeg:
        bytes = p.data;
        format = "jpeg";
        break;
    case PictureType::Dib:
        bytes = bmpFileOf(p.data);
        format = "bmp";
        break;
    default:
        return {};
    }
    if (bytes.isEmpty())
        return {};
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(false);
    // The size is known before a pixel is decoded: a giant picture is never decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {};
    naturalSize = QSizeF(size);
    if (size.width() > maxSide || size.height() > maxSide)
        return {};
    const qint64 cost = qint64(size.width()) * size.height() * 4;
    if (cost > m_pictureBudget) {
        m_outcome.pictureLimitReached = true;
        return {};
    }
    QImage image = reader.read();
    if (image.isNull() || image.size() != size)
        return {};
    m_pictureBudget -= cost;
    return image;
}

// An empty frame: a thin grey border around a pale inside, for a picture not drawn.
QImage Reader::frame(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(QColor(0xf4, 0xf4, 0xf4));
    const QRgb edge = qRgb(0x80, 0x80, 0x80);
    for (int x = 0; x < size.width(); ++x) {
        image.setPixel(x, 0, edge);
        image.setPixel(x, size.height() - 1, edge);
    }
    for (int y = 0; y < size.height(); ++y) {
        image.setPixel(0, y, edge);
        image.setPixel(size.width() - 1, y, edge);
    }
    return image;
}

void Reader::finishPicture()
{
    const bool inShape = m_state.dest == Destination::ShapeInstructions;
    Picture p = std::move(m_picture);
    m_picture = Picture();
    if (m_state.hidden)
        return;
    QSizeF natural;
    const QImage image = decode(p, natural);

    // The size shown: the one the document gives, else the picture's own (a metafile's is in
    // hundredths of a millimetre), scaled as the document says.
    double w = p.goalWidth > 0 ? pixelsOfTwips(p.goalWidth) : 0;
    double h = p.goalHeight > 0 ? pixelsOfTwips(p.goalHeight) : 0;
    if (w <= 0 || h <= 0) {
        QSizeF own = natural;
        if (own.isEmpty() && p.type == PictureType::Metafile)
            own = QSizeF(p.width * 96.0 / 2540.0, p.height * 96.0 / 2540.0);
        else if (own.isEmpty())
            own = QSizeF(p.width, p.height);
        if (w <= 0 && h > 0 && own.height() > 0)
            w = h * own.width() / own.height();
        else if (h <= 0 && w > 0 && own.width() > 0)
            h = w * own.height() / own.width();
        if (w <= 0)
            w = own.width();
        if (h <= 0)
            h = own.height();
    }
    if (w <= 0 || h <= 0)
        w = h = 64; // nothing says how large: a small frame all the same
    w = std::clamp(w * p.scaleX / 100.0, 1.0, 4000.0);
    h = std::clamp(h * p.scaleY / 100.0, 1.0, 4000.0);
    insertPicture(image, QSizeF(w, h), image.isNull());
    if (inShape)
        m_shapeHadPicture = true;
}

void Reader::insertPicture(const QImage &image, QSizeF size, bool framed)
{
    flush();
    place(m_state.inTable);
    QString name;
    if (!framed) {
        name = QStringLiteral("rtf-picture:%1").arg(m_resources++);
        m_doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        ++m_outcome.pictures;
    } else {
        const QSize pixels(qRound(size.width()), qRound(size.height()));
        const quint64 key = quint64(pixels.width()) << 32 | quint64(pixels.height());
        name = m_frames.value(key);
        if (name.isEmpty()) {
            // Drawn at its size when the budget allows, else small and stretched to it.
            const qint64 cost = qint64(pixels.width()) * pixels.height() * 4;
            QSize drawn = pixels;
            if (cost <= std::min<qint64>(m_pictureBudget, 16LL * 1024 * 1024))
                m_pictureBudget -= cost;
            else
                drawn = pixels.scaled(64, 64, Qt::KeepAspectRatio).expandedTo(QSize(2, 2));
            name = QStringLiteral("rtf-picture:%1").arg(m_resources++);
            m_doc.addResource(QTextDocument::ImageResource, QUrl(name), frame(drawn));
            if (m_frames.size() < 4096)
                m_frames.insert(key, name);
        }
        ++m_outcome.framedPictures;
    }
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(size.width());
    format.setHeight(size.height());
    m_cursor.insertImage(format);
}

// ---- Lists -------------------------------------------------------------------------------

// The number of the paragraph ending now, when it is a list item, counted on; else empty.
QString Reader::listNumber()
{
    const GroupState &s = m_state;
    if (s.listOverride > 0) {
        const auto list = m_lists.constFind(m_overrides.value(s.listOverride, -1));
        if (list == m_lists.constEnd() || list->isEmpty())
            return {};
        const int level = std::min<int>(s.listLevel, list->size() - 1);
        ListCounters &counters = m_counters[s.listOverride];
        const ListLevel &def = list->at(level);
        counters.value[size_t(level)] =
            counters.started[size_t(level)] ? counters.value[size_t(level)] + 1 : def.startAt;
        counters.started[size_t(level)] = true;
        for (int deeper = level + 1; deeper < 9; ++deeper)
            counters.started[size_t(deeper)] = false;

        QString out;
        const QString &t = def.text;
        const int length = t.isEmpty() ? 0 : std::min<int>(t.at(0).unicode(), t.size() - 1);
        for (int i = 1; i <= length; ++i) {
            const char16_t u = t.at(i).unicode();
            if (u < 9) {
                const int other = std::min<int>(u, list->size() - 1);
                const int n = counters.started[size_t(other)] ? counters.value[size_t(other)]
                                                              : list->at(other).startAt;
                out += numberText(n, list->at(other).nfc);
            } else {
                out += def.nfc == 23 ? bulletOf(t.at(i)) : t.at(i);
            }
        }
        if (t.isEmpty())
            out = def.nfc == 23
                      ? QStringLiteral("\u2022")
                      : numberText(counters.value[size_t(level)], def.nfc) + QLatin1Char('.');
        if (out.isEmpty())
            return {};
        if (def.follow == 1)
            out += QLatin1Char(' ');
        return out.left(kMaxNumberLength);
    }
    if (s.pn >= 0 && s.pn < m_pns.size()) {
        const Pn &pn = m_pns.at(s.pn);
        QString out;
        for (const QChar c : pn.before)
            out += bulletOf(c);
        if (pn.level >= 0) {
            const auto level = size_t(pn.level);
            m_pnValue[level] = m_pnStarted[level] ? m_pnValue[level] + 1 : pn.start;
            m_pnStarted[level] = true;
            if (pn.level > 0)
                for (size_t deeper = level + 1; deeper < m_pnStarted.size(); ++deeper)
                    m_pnStarted[deeper] = false;
            out += numberText(m_pnValue[level], pn.nfc);
        } else if (out.isEmpty()) {
            out = QStringLiteral("\u2022");
        }
        out += pn.after;
        return out.left(kMaxNumberLength);
    }
    // A paragraph outside any list: numbering by {\*\pn} begins again after it.
    m_pnStarted.fill(false);
    return {};
}

} // namespace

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
    const Outcome outcome = Reader(rtf, doc, limits).run();
    doc.setUndoRedoEnabled(undo);
    return outcome;
}
