#include "RtfReader.h"

#include "platform/files/TextFile.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <limits>

namespace {

// Where the text of a group goes.
enum class Destination {
    Body,       // shown
    Skip,       // read for its braces only
    FontTable,  // font names
    ColorTable, // colour entries
};

struct GroupState
{
    Destination dest = Destination::Body;
    int font = -1; // -1: the document's default font
    int halfPoints = RtfReader::kDefaultHalfPoints;
    int color = 0; // 0: the automatic colour
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hidden = false; // \v: hidden text is never shown
    int unicodeSkip = 1; // \ucN: fallback characters after each \uN
    Qt::Alignment align = Qt::AlignLeft;

    bool sameLook(const GroupState &o) const
    {
        return font == o.font && halfPoints == o.halfPoints && color == o.color && bold == o.bold &&
               italic == o.italic && underline == o.underline;
    }
};

// Destinations that are never shown: pictures, objects, field instructions, headers and
// footers, the document's information and the tables a word processor keeps for itself.
bool isSkippedDestination(const QByteArray &word)
{
    static const QSet<QByteArray> words = {
        "annotation",
        "atnauthor",
        "atnid",
        "bkmkend",
        "bkmkstart",
        "colorschememapping",
        "comment",
        "datastore",
        "docvar",
        "falt",
        "fldinst",
        "filetbl",
        "footer",
        "footerf",
        "footerl",
        "footerr",
        "footnote",
        "generator",
        "header",
        "headerf",
        "headerl",
        "headerr",
        "info",
        "latentstyles",
        "listoverridetable",
        "listpicture",
        "listtable",
        "mmathPr",
        "nonshppict",
        "object",
        "objdata",
        "objclass",
        "panose",
        "pgdsctbl",
        "pict",
        "pn",
        "private",
        "result",
        "revtbl",
        "rsidtbl",
        "shp",
        "shpinst",
        "shppict",
        "shptxt",
        "stylesheet",
        "tc",
        "template",
        "themedata",
        "txe",
        "userprops",
        "xe",
        "xmlnstbl",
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

class Reader
{
public:
    Reader(const QByteArray &rtf, QTextDocument &doc, qsizetype maxTextChars)
        : m_in(rtf)
        , m_doc(doc)
        , m_cursor(&doc)
        , m_maxTextChars(maxTextChars)
    {
    }

    // False when the text went past maxTextChars and reading stopped there.
    bool run();

private:
    void readAll();
    void openGroup();
    void closeGroup();
    void controlWord(const QByteArray &word, bool hasParam, int param);
    void controlSymbol(char c);
    void text(QChar c);
    void bodyText(QChar c);
    void paragraph();
    void flush();
    QTextCharFormat formatOf(const GroupState &s) const;
    void commitFont();
    void commitColor();

    const QByteArray &m_in;
    qsizetype m_pos = 0;
    QTextDocument &m_doc;
    QTextCursor m_cursor;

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

    qsizetype m_maxTextChars;
    qsizetype m_textChars = 0; // body characters and paragraph ends so far
    bool m_tooMuchText = false;
};

bool Reader::run()
{
    // One edit block: a pane on show lays the document out once, at the end, instead of
    // after every run of text.
    m_cursor.beginEditBlock();
    readAll();
    m_cursor.endEditBlock();
    return !m_tooMuchText;
}

void Reader::readAll()
{
    const qsizetype n = m_in.size();
    while (m_pos < n && !m_tooMuchText) {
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
            if (byte == '\t')
                text(QLatin1Char('\t'));
            else if (byte >= 0x20)
                text(windows1252()[byte]);
            // Line ends and other control bytes in the file are not text.
        }
    }
    flush();
    if (m_state.dest == Destination::FontTable)
        commitFont();
    QTextBlockFormat last = m_cursor.blockFormat();
    last.setAlignment(m_state.align);
    m_cursor.setBlockFormat(last);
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
    m_state = m_stack.takeLast();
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

void Reader::controlWord(const QByteArray &word, bool hasParam, int param)
{
    if (word == "bin") {
        // Raw bytes follow: they are data, never text or braces.
        const qsizetype count = hasParam ? std::max(param, 0) : 0;
        m_pos += std::min<qsizetype>(count, m_in.size() - m_pos);
        return;
    }
    if (m_overflow > 0)
        return;

    const bool star = m_starPending;
    m_starPending = false;
    if (m_state.dest == Destination::Skip)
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

    // Body: characters and breaks first, as they count towards a \uN fallback.
    static const QHash<QByteArray, QChar> named = {
        {"tab", QLatin1Char('\t')},
        {"cell", QLatin1Char('\t')},
        {"emdash", QChar(0x2014)},
        {"endash", QChar(0x2013)},
        {"bullet", QChar(0x2022)},
        {"lquote", QChar(0x2018)},
        {"rquote", QChar(0x2019)},
        {"ldblquote", QChar(0x201C)},
        {"rdblquote", QChar(0x201D)},
        {"emspace", QChar(0x2003)},
        {"enspace", QChar(0x2002)},
        {"qmspace", QChar(0x2005)},
        {"line", QChar(QChar::LineSeparator)},
    };
    if (const auto it = named.constFind(word); it != named.constEnd()) {
        text(it.value());
        return;
    }
    if (word == "par" || word == "row" || word == "page" || word == "sect") {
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

    if (word == "uc") {
        m_state.unicodeSkip = std::clamp(param, 0, 16);
    } else if (word == "b") {
        m_state.bold = !hasParam || param != 0;
    } else if (word == "i") {
        m_state.italic = !hasParam || param != 0;
    } else if (word == "ul") {
        m_state.underline = !hasParam || param != 0;
    } else if (word == "ulnone") {
        m_state.underline = false;
    } else if (word == "v") {
        m_state.hidden = !hasParam || param != 0;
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
        m_state.font = -1;
        m_state.halfPoints = RtfReader::kDefaultHalfPoints;
        m_state.color = 0;
        m_state.bold = m_state.italic = m_state.underline = m_state.hidden = false;
    } else if (word == "pard") {
        m_state.align = Qt::AlignLeft;
    } else if (word == "ql") {
        m_state.align = Qt::AlignLeft;
    } else if (word == "qr") {
        m_state.align = Qt::AlignRight;
    } else if (word == "qc") {
        m_state.align = Qt::AlignHCenter;
    } else if (word == "qj") {
        m_state.align = Qt::AlignJustify;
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
    case Destination::Skip:
        break;
    }
}

void Reader::bodyText(QChar c)
{
    if (m_state.hidden)
        return;
    if (!m_pending.isEmpty() && !m_pendingLook.sameLook(m_state))
        flush();
    if (m_pending.isEmpty())
        m_pendingLook = m_state;
    m_pending.append(c);
    m_tooMuchText = ++m_textChars > m_maxTextChars;
}

void Reader::paragraph()
{
    if (m_state.dest != Destination::Body)
        return;
    flush();
    QTextBlockFormat block = m_cursor.blockFormat();
    block.setAlignment(m_state.align);
    m_cursor.setBlockFormat(block);
    m_cursor.insertBlock(QTextBlockFormat(), formatOf(m_state));
    m_tooMuchText = ++m_textChars > m_maxTextChars;
}

void Reader::flush()
{
    if (m_pending.isEmpty())
        return;
    m_cursor.insertText(m_pending, formatOf(m_pendingLook));
    m_pending.clear();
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
    if (s.color > 0 && s.color < m_colors.size() && m_colors.at(s.color).isValid())
        f.setForeground(m_colors.at(s.color));
    return f;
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

} // namespace

bool RtfReader::isRichText(const QByteArray &bytes)
{
    return bytes.startsWith("{\\rtf");
}

void RtfReader::read(const QByteArray &rtf, QTextDocument &doc)
{
    read(rtf, doc, std::numeric_limits<qsizetype>::max());
}

bool RtfReader::read(const QByteArray &rtf, QTextDocument &doc, qsizetype maxTextChars)
{
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    const bool whole = Reader(rtf, doc, maxTextChars).run();
    doc.setUndoRedoEnabled(undo);
    return whole;
}
