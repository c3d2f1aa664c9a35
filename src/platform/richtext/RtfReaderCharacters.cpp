// The rich text reader's characters and formats: bytes to letters, the document's fonts and
// colours, and the character and paragraph formats text is put in with.

#include "RtfReaderPrivate.h"

#include "platform/files/TextFile.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace RtfReading {

namespace {

// The characters of the 256 Windows-1252 bytes, decoded as the game's other text files are.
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

// Code page numbers of our own for the symbol fonts whose letters are known.
constexpr int kSymbolPage = 42; // the Symbol font (Windows numbers its code page 42)
constexpr int kWingdingsPage = -2;

// The letters of the Symbol font's bytes 0x20 to 0xFF (0: none; the byte stays a private
// character of the font): Greek letters, mathematics, arrows and the bullet.
// clang-format off
constexpr std::array<char16_t, 224> kSymbolLetters = {
    // 0x20
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B,
    0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,
    // 0x30
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    // 0x40
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    // 0x50
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,
    // 0x60
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,
    // 0x70
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0,
    // 0x80
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    // 0x90
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
    // 0xB0
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,
    // 0xC0
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
    // 0xD0
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    // 0xE0
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,
    // 0xF0
    0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0,
};
// clang-format on

// The Wingdings bytes word processors write as list bullets, with the letters they stand for.
constexpr std::array<std::pair<uchar, char16_t>, 12> kWingdingsBullets = {{
    {0x6C, 0x25CF}, // black circle
    {0x6E, 0x25A0}, // black square
    {0x6F, 0x25A1}, // white square
    {0x71, 0x2751}, // shadowed white square
    {0x75, 0x25C6}, // black diamond
    {0x76, 0x2756}, // diamond of four
    {0x9F, 0x2022}, // bullet
    {0xA1, 0x25CB}, // white circle
    {0xA7, 0x25AA}, // small black square
    {0xA8, 0x25FB}, // white medium square
    {0xD8, 0x27A2}, // arrowhead
    {0xFC, 0x2713}, // check mark
}};

// The code page a font's \fcharset stands for; 0 for the document's own.
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252; // Western
    case 2:
        return kSymbolPage;
    case 77:
        return 10000; // Macintosh Roman
    case 128:
        return 932; // Japanese
    case 129:
        return 949; // Korean
    case 134:
        return 936; // Simplified Chinese
    case 136:
        return 950; // Traditional Chinese
    case 161:
        return 1253; // Greek
    case 162:
        return 1254; // Turkish
    case 163:
        return 1258; // Vietnamese
    case 177:
        return 1255; // Hebrew
    case 178:
        return 1256; // Arabic
    case 186:
        return 1257; // Baltic
    case 204:
        return 1251; // Cyrillic
    case 222:
        return 874; // Thai
    case 238:
        return 1250; // Central European
    case 254:
        return 437; // PC-8
    case 255:
        return 850; // OEM
    default:
        return 0; // 1 (the default) and any other
    }
}

// The decoder of a Windows code page number, when Qt knows it by one of its names.
std::unique_ptr<QStringDecoder> decoderOf(int number, QStringConverter::Flags flags = {})
{
    for (const char *form : {"windows-%1", "cp%1", "ibm-%1"}) {
        auto decoder = std::make_unique<QStringDecoder>(
            QString::fromLatin1(form).arg(number).toLatin1().constData(), flags);
        if (decoder->isValid())
            return decoder;
    }
    return nullptr;
}

// The family a font of the table is shown in. Older word processors name a font once for each
// code page ("Arial Cyr", "Times New Roman Greek"): the font itself is the same. The Symbol
// font's letters are read as the Unicode letters they are, shown in the document's own font
// (empty), so that no Symbol font is needed.
QString familyOf(const QString &name)
{
    if (name.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0)
        return {};
    for (const char *suffix :
         {" CE", " Cyr", " Greek", " Tur", " Baltic", " (Hebrew)", " (Arabic)", " (Vietnamese)"}) {
        const QLatin1String end(suffix);
        if (name.size() > end.size() && name.endsWith(end, Qt::CaseInsensitive))
            return name.chopped(end.size());
    }
    return name;
}

} // namespace

QChar levelBullet(int level)
{
    static constexpr std::array<char16_t, 3> bullets = {0x2022, 0x25E6, 0x25AA};
    return QChar(bullets[size_t(std::max(level, 0)) % bullets.size()]);
}

QChar listBullet(QChar c, int level)
{
    const char16_t u = c.unicode();
    if (u == 0x00B7)
        return QChar(0x2022);
    if (u < 0xF000 || u > 0xF0FF)
        return c;
    // A symbol font's private character in a font this reader does not know: the Symbol
    // font's bullet, the Wingdings bullets, else the level's own bullet.
    if (u == 0xF0B7)
        return QChar(0x2022);
    for (const auto &[byte, letter] : kWingdingsBullets)
        if (u == 0xF000 + byte)
            return QChar(letter);
    return levelBullet(level);
}

// The code page of this number: its letters from Qt's decoders; an unknown number reads as
// Windows-1252. At most a few dozen are kept; past them the document's own is used.
const CodePage &Reader::codePage(int number)
{
    if (const auto it = m_codePages.find(number); it != m_codePages.end())
        return *it->second;
    if (m_codePages.size() >= 32 && number != 1252)
        return codePage(1252);
    auto page = std::make_unique<CodePage>();
    const auto &western = windows1252();
    for (int b = 0; b < 256; ++b)
        page->letters[size_t(b)] = western[size_t(b)].unicode();
    if (number == kSymbolPage || number == kWingdingsPage) {
        page->symbol = true;
        for (int b = 0x20; b < 256; ++b)
            page->letters[size_t(b)] = char16_t(0xF000 + b);
        if (number == kSymbolPage) {
            for (int b = 0x20; b < 256; ++b)
                if (const char16_t u = kSymbolLetters[size_t(b - 0x20)])
                    page->letters[size_t(b)] = u;
        } else {
            for (const auto &[byte, letter] : kWingdingsBullets)
                page->letters[byte] = letter;
        }
    } else if (number != 1252) {
        if (auto decoder = decoderOf(number)) {
            for (int b = 0x20; b < 256; ++b) {
                // A byte alone that gives nothing begins a two-byte character.
                decoder->resetState();
                const char c = char(b);
                const QString letter = decoder->decode(QByteArrayView(&c, 1));
                if (letter.isEmpty())
                    page->leads.set(size_t(b));
                else if (letter.size() == 1 && (letter.at(0).unicode() != 0x1A || b == 0x1A))
                    page->letters[size_t(b)] = letter.at(0).unicode();
                else
                    page->letters[size_t(b)] = QChar::ReplacementCharacter;
            }
            if (page->leads.any())
                page->pairs = decoderOf(number, QStringConverter::Flag::Stateless);
            if (!page->pairs)
                page->leads.reset();
        }
    }
    return *m_codePages.emplace(number, std::move(page)).first->second;
}

// The code page of a font's text: a symbol font's own, else its \cpg, else its \fcharset's,
// else the document's.
const CodePage &Reader::pageOfFont(int font)
{
    int number = m_documentCodePage;
    const auto it = m_fonts.constFind(font >= 0 ? font : m_defaultFont);
    if (it != m_fonts.constEnd()) {
        const QString name = it->name.toCaseFolded();
        if (name == QLatin1String("symbol"))
            number = kSymbolPage;
        else if (name.startsWith(QLatin1String("wingdings")) && it->charset == 2)
            number = kWingdingsPage;
        else if (it->charset == 2)
            number = 1252; // another symbol font: its bytes as they are, for the font to draw
        else if (it->codePage > 0)
            number = it->codePage;
        else if (const int n = codePageOfCharset(it->charset); n > 0)
            number = n;
    }
    return codePage(number);
}

const CodePage &Reader::currentPage()
{
    if (m_pageChanged || !m_page || m_pageFont != m_state.font) {
        m_page = &pageOfFont(m_state.font);
        m_pageFont = m_state.font;
        m_pageChanged = false;
    }
    return *m_page;
}

// A byte of text, written as it is or as \'hh: a letter of the current font's code page.
void Reader::textByte(uchar b)
{
    if (m_overflow > 0)
        return;
    if (m_fallbackLeft > 0) {
        // A \uN's fallback counts bytes, a two-byte character's two included.
        --m_fallbackLeft;
        m_lead = -1;
        return;
    }
    if (b < 0x20) {
        // Control bytes stand for themselves (a list level's text holds its numbers' places
        // so).
        m_lead = -1;
        text(QChar(b));
        return;
    }
    const CodePage &page = currentPage();
    if (m_lead >= 0) {
        const char pair[2] = {char(m_lead), char(b)};
        m_lead = -1;
        if (page.pairs) {
            const QString letters = page.pairs->decode(QByteArrayView(pair, 2));
            for (const QChar c : letters)
                text(c.unicode() == 0x1A ? QChar(QChar::ReplacementCharacter) : c);
            return;
        }
    }
    if (page.leads.test(b)) {
        m_lead = b;
        return;
    }
    text(QChar(page.letters[b]));
}

// The letter of a \uN: a symbol font's private character is the letter its byte stands for.
QChar Reader::unicodeLetter(int code)
{
    if (code >= 0xF020 && code <= 0xF0FF) {
        const CodePage &page = currentPage();
        if (page.symbol)
            return QChar(page.letters[size_t(code - 0xF000)]);
    }
    return QChar(char16_t(code));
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
    if (it == m_fonts.constEnd() || it->family.isEmpty())
        it = m_fonts.constFind(m_defaultFont);
    if (it != m_fonts.constEnd() && !it->family.isEmpty())
        f.setFontFamilies({it->family});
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

QTextBlockFormat Reader::blockFormatOf(const GroupState &s, bool endsCell) const
{
    QTextBlockFormat block;
    // \ql and \qr mean the left and the right edge, in right-to-left text too, where Qt would
    // swap them.
    block.setAlignment(s.align & (Qt::AlignLeft | Qt::AlignRight) ? s.align | Qt::AlignAbsolute
                                                                 : s.align);
    int left = s.leftIndent, first = s.firstIndent;
    if (!s.hasIndent && s.listOverride > 0) {
        // A list item without indents of its own takes its level's.
        const QList<ListLevel> *list = levelsOf(s.listOverride);
        if (list && s.listLevel < list->size() && list->at(s.listLevel).hasIndent) {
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
    // Tab stops. The document measures them from the edge of the text, Qt from where the line
    // starts: the paragraph's indent and its first line's. A hanging first line (a list item's
    // number) has a stop at the paragraph's indent too, as word processors set it.
    QList<QTextOption::Tab> tabs;
    for (QTextOption::Tab tab : s.tabs) {
        tab.position = pixelsOfTwips(qint64(tab.position) - left - first);
        if (tab.position > 0)
            tabs.append(tab);
    }
    if (first < 0)
        tabs.append(QTextOption::Tab(pixelsOfTwips(-first), QTextOption::LeftTab));
    std::stable_sort(tabs.begin(), tabs.end(),
                     [](const QTextOption::Tab &a, const QTextOption::Tab &b) {
                         return a.position < b.position;
                     });
    tabs.erase(std::unique(tabs.begin(), tabs.end(),
                           [](const QTextOption::Tab &a, const QTextOption::Tab &b) {
                               return a.position == b.position;
                           }),
               tabs.end());
    if (!tabs.isEmpty())
        block.setTabPositions(tabs);
    // Line spacing: a multiple of the single line (in 240ths), at least a height, or exactly
    // one (a negative \sl).
    // None taller than a page.
    const int line = std::min(std::abs(s.lineSpacing), kPageTwips);
    if (s.lineSpacing < 0)
        block.setLineHeight(pixelsOfTwips(line), QTextBlockFormat::FixedHeight);
    else if (s.lineSpacing > 0 && s.lineMultiple)
        block.setLineHeight(std::min(s.lineSpacing * 100.0 / 240.0, kMaxLinePercent),
                            QTextBlockFormat::ProportionalHeight);
    else if (s.lineSpacing > 0)
        block.setLineHeight(pixelsOfTwips(line), QTextBlockFormat::MinimumHeight);
    // The space before and after the paragraph. "Auto" space is the word processors' own:
    // 100 twips, or 280 (14 pt, as web pages space paragraphs) where the document asks for
    // HTML's spacing, which leaves none above the document's first paragraph and none below
    // a cell's last.
    const int autoSpace = m_htmlAutoSpacing ? 280 : 100;
    int before = s.spaceBefore, after = s.spaceAfter;
    if (s.autoBefore)
        before = m_htmlAutoSpacing && m_cursor.block() == m_doc.begin() ? 0 : autoSpace;
    if (s.autoAfter)
        after = m_htmlAutoSpacing && endsCell ? 0 : autoSpace;
    before = std::min(before, kPageTwips);
    after = std::min(after, kPageTwips);
    if (before != 0)
        block.setTopMargin(pixelsOfTwips(before));
    if (after != 0)
        block.setBottomMargin(pixelsOfTwips(after));
    return block;
}

// Tabs of the paragraph the cursor is in past kMaxTabsInParagraph made blanks, text being the
// text about to be inserted there.
void Reader::boundTabs(QString &text)
{
    const int block = m_cursor.block().position();
    if (block != m_tabsBlock) {
        m_tabsBlock = block;
        m_paragraphTabs = 0;
    }
    if (!text.contains(QLatin1Char('\t')))
        return;
    for (QChar &c : text)
        if (c == QLatin1Char('\t') && ++m_paragraphTabs > kMaxTabsInParagraph)
            c = QLatin1Char(' ');
}

void Reader::commitFont()
{
    FontDef font = std::exchange(m_fontBuilding, FontDef());
    font.name = font.name.trimmed();
    font.family = familyOf(font.name);
    if (!font.name.isEmpty() && !m_fonts.contains(m_fontNumber) && m_fonts.size() < 4096) {
        m_fonts.insert(m_fontNumber, font);
        m_pageChanged = true;
    }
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

} // namespace RtfReading
