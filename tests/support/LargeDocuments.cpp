/*
 * Builds large test documents in memory, either rich text or plain text. Each builder appends
 * whole units (hex lines, paragraphs, table rows) until the requested size or count is reached, so
 * the sized outputs end slightly over their target. The output is fully determined by the
 * arguments, so every run gets the same bytes.
 */
#include "LargeDocuments.h"

namespace LargeDocuments {

namespace {
// hexBytes of hexadecimal in lines of 128, as word processors write a picture's data.
QByteArray hexLines(qsizetype hexBytes)
{
    QByteArray hex;
    hex.reserve(hexBytes + hexBytes / 128 + 1);
    // A fixed seed makes every call give the same bytes.
    quint32 x = 12345;
    while (hex.size() < hexBytes) {
        QByteArray line(64, '\0');
        for (char &c : line) {
            x = x * 1103515245u + 12345u;
            // Each byte is the top 8 bits of one linear congruential step.
            c = char(x >> 24);
        }
        // 64 bytes become 128 hex characters plus a newline. hexBytes 200 gives two lines, 258
        // bytes in all.
        hex += line.toHex() + '\n';
    }
    return hex;
}
} // namespace

QByteArray illustratedRtf(qsizetype hexBytes)
{
    // The same hex goes into both picture copies, so the document holds about twice hexBytes.
    const QByteArray hex = hexLines(hexBytes);
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\n"
           "\\pard\\plain\\f0\\fs24 Here is the Sun that starts it all:\\par\n"
           "{\\*\\shppict{\\pict\\pngblip\\picw4000\\pich3000\\picwgoal6000\\pichgoal4500\n" +
           hex +
           "}}{\\nonshppict{\\pict\\wmetafile8\\picw4000\\pich3000\\picwgoal6000\\pichgoal4500\n" +
           hex + "}}\\par\nAfter the picture.\\par\n}";
}

QByteArray plainLines(int lines)
{
    QByteArray text;
    // A line is 59 bytes plus the digits of its number, so 62 covers numbers of up to three
    // digits.
    text.reserve(qsizetype(lines) * 62);
    for (int i = 1; i <= lines; ++i)
        text += "Line " + QByteArray::number(i) +
                ": the quick brown fox jumps over the lazy dog again.\r\n";
    return text;
}

QByteArray textOnly(bool rich, qsizetype bytes)
{
    const QByteArray paragraph = rich ? "Some words of a very long story, told again. \\par\n"
                                      : "Some words of a very long story, told again.\r\n";
    QByteArray out = rich ? "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n" : "";
    out.reserve(bytes + paragraph.size() + 2);
    // Adds whole paragraphs, so the result overshoots bytes by less than one paragraph; rich text
    // also adds its header and a closing brace.
    while (out.size() < bytes)
        out += paragraph;
    // Closes the group opened by the rich text header.
    if (rich)
        out += '}';
    return out;
}

QByteArray longTable(int rows)
{
    const QByteArray border = "\\brdrs\\brdrw10";
    QByteArray row = "\\trowd\\trgaph108\\trleft0";
    for (int cell = 1; cell <= 3; ++cell)
        row += "\\clbrdrt" + border + "\\clbrdrl" + border + "\\clbrdrb" + border + "\\clbrdrr" +
               border + "\\cellx" + QByteArray::number(cell * 2000);
    QByteArray out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n";
    out.reserve(qsizetype(rows) * (row.size() + 60));
    for (int i = 1; i <= rows; ++i)
        out += row + "\\pard\\intbl Row " + QByteArray::number(i) + "\\cell a\\cell b\\cell\\row\n";
    // A paragraph after the table, then the brace that closes the document.
    return out + "\\pard After the table.\\par}";
}

} // namespace LargeDocuments
