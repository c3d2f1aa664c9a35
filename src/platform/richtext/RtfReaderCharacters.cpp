// The rich text reader's characters and formats: bytes to letters, the document's fonts and
// colours, and the character and paragraph formats text is put in with.

#include "RtfReaderPrivate.h"

#include "platform/files/TextFile.h"

namespace RtfReading {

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

} // namespace RtfReading
