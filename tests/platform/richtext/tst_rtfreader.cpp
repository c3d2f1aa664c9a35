// The rich text reader: small documents to their text and formats, damaged and hostile ones
// to what can be read, without hanging or crashing.

#include "platform/richtext/PngDecoder.h"
#include "platform/richtext/RtfReader.h"
#include "support/RtfPictures.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <atomic>

namespace {

// The document as "text{formats}" runs, paragraphs joined by " | ". Formats are listed only
// where they differ from plain 12 pt text in the default family and colour: b, i, u, s
// (struck out), sup, sub, the size, the family, the colour and the background ("on #rrggbb").
// A line break shows as "<br>", a tab as "<tab>", a picture as "<picture WxH>" ("<frame WxH>"
// when it is an empty frame), a paragraph in a table cell starts "[row,column]" ("[row,first-
// last]" in a cell across columns), one with
// space above or below it "[sb PX sa PX]", one with a line height "[lh 115%]" (">=PX" at least,
// "=PX" exactly), one with tab stops "[tabs PXl PXc PXr PXd.]" (left, centre, right, decimal)
// and one in a text box "[box WIDTH line #colour on #colour]".
QString describe(const QTextDocument &doc)
{
    QStringList blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QString out;
        if (QTextTable *table = QTextCursor(b).currentTable()) {
            const QTextTableCell cell = table->cellAt(b.position());
            out += cell.columnSpan() > 1
                       ? QStringLiteral("[%1,%2-%3]")
                             .arg(cell.row())
                             .arg(cell.column())
                             .arg(cell.column() + cell.columnSpan() - 1)
                       : QStringLiteral("[%1,%2]").arg(cell.row()).arg(cell.column());
        }
        if (b.blockFormat().leftMargin() != 0 || b.blockFormat().textIndent() != 0)
            out += QStringLiteral("[li %1 fi %2]")
                       .arg(b.blockFormat().leftMargin())
                       .arg(b.blockFormat().textIndent());
        const QTextBlockFormat bf = b.blockFormat();
        if (bf.topMargin() != 0 && bf.bottomMargin() != 0)
            out += QStringLiteral("[sb %1 sa %2]")
                       .arg(bf.topMargin(), 0, 'g', 4)
                       .arg(bf.bottomMargin(), 0, 'g', 4);
        else if (bf.topMargin() != 0)
            out += QStringLiteral("[sb %1]").arg(bf.topMargin(), 0, 'g', 4);
        else if (bf.bottomMargin() != 0)
            out += QStringLiteral("[sa %1]").arg(bf.bottomMargin(), 0, 'g', 4);
        if (bf.hasProperty(QTextFormat::LineHeightType)) {
            const auto type = QTextBlockFormat::LineHeightTypes(bf.lineHeightType());
            out += QStringLiteral("[lh %1%2%3]")
                       .arg(type == QTextBlockFormat::MinimumHeight ? QStringLiteral(">=")
                            : type == QTextBlockFormat::FixedHeight ? QStringLiteral("=")
                                                                    : QString())
                       .arg(bf.lineHeight(), 0, 'g', 4)
                       .arg(type == QTextBlockFormat::ProportionalHeight ? QStringLiteral("%")
                                                                         : QString());
        }
        if (!bf.tabPositions().isEmpty()) {
            QStringList stops;
            for (const QTextOption::Tab &tab : bf.tabPositions())
                stops << QString::number(tab.position, 'g', 4) +
                             (tab.type == QTextOption::CenterTab  ? QStringLiteral("c")
                              : tab.type == QTextOption::RightTab ? QStringLiteral("r")
                              : tab.type == QTextOption::DelimiterTab
                                  ? QStringLiteral("d") + tab.delimiter
                                  : QStringLiteral("l"));
            out += QStringLiteral("[tabs %1]").arg(stops.join(QLatin1Char(' ')));
        }
        if (QTextFrame *frame = QTextCursor(b).currentFrame();
            frame != doc.rootFrame() && !qobject_cast<QTextTable *>(frame)) {
            const QTextFrameFormat box = frame->frameFormat();
            out += QStringLiteral("[box %1%2%3]")
                       .arg(box.width().type() == QTextLength::PercentageLength
                                ? QString::number(box.width().rawValue()) + QStringLiteral("%")
                                : QString::number(box.width().rawValue(), 'g', 4))
                       .arg(box.border() > 0
                                ? QStringLiteral(" line ") + box.borderBrush().color().name()
                                : QString())
                       .arg(box.hasProperty(QTextFormat::BackgroundBrush)
                                ? QStringLiteral(" on ") + box.background().color().name()
                                : QString());
        }
        if (b.blockFormat().alignment() & Qt::AlignHCenter)
            out += QStringLiteral("[centre]");
        else if (b.blockFormat().alignment() & Qt::AlignRight)
            out += QStringLiteral("[right]");
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            if (cf.isImageFormat()) {
                const QTextImageFormat image = cf.toImageFormat();
                const QImage pixels =
                    doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
                // A frame is pale inside; the pictures here are of strong colours.
                const bool frame =
                    !pixels.isNull() &&
                    pixels.pixelColor(pixels.width() / 2, pixels.height() / 2).lightness() > 230;
                out += QStringLiteral("<%1 %2x%3>")
                           .arg(frame ? QStringLiteral("frame") : QStringLiteral("picture"))
                           .arg(image.width())
                           .arg(image.height());
                continue;
            }
            QString text = f.text();
            text.replace(QChar(QChar::LineSeparator), QStringLiteral("<br>"));
            text.replace(QLatin1Char('\t'), QStringLiteral("<tab>"));
            QStringList fmt;
            if (cf.fontWeight() >= QFont::Bold)
                fmt << QStringLiteral("b");
            if (cf.fontItalic())
                fmt << QStringLiteral("i");
            if (cf.fontUnderline())
                fmt << QStringLiteral("u");
            if (cf.fontStrikeOut())
                fmt << QStringLiteral("s");
            if (cf.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                fmt << QStringLiteral("sup");
            if (cf.verticalAlignment() == QTextCharFormat::AlignSubScript)
                fmt << QStringLiteral("sub");
            if (cf.hasProperty(QTextFormat::FontPointSize) && cf.fontPointSize() != 12.0)
                fmt << QString::number(cf.fontPointSize()) + QStringLiteral("pt");
            const QStringList families = cf.fontFamilies().toStringList();
            if (!families.isEmpty())
                fmt << families.join(QLatin1Char(','));
            if (cf.hasProperty(QTextFormat::ForegroundBrush))
                fmt << cf.foreground().color().name();
            if (cf.hasProperty(QTextFormat::BackgroundBrush))
                fmt << QStringLiteral("on ") + cf.background().color().name();
            out += text;
            if (!fmt.isEmpty())
                out += u'{' + fmt.join(QLatin1Char(' ')) + u'}';
        }
        blocks << out;
    }
    return blocks.join(QStringLiteral(" | "));
}

QByteArray pictureHex(const char *format, QSize size, QColor colour)
{
    return RtfPictures::hex(format, size, colour);
}

// A file that comes a few bytes at a time, as one on a slow network share may: every word,
// escape and run of picture data is cut somewhere between two reads.
class Trickle : public QIODevice
{
public:
    explicit Trickle(const QByteArray &bytes)
        : m_bytes(bytes)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = std::min<qint64>({maxSize, 1 + m_reads++ % 7, m_bytes.size() - m_at});
        std::copy_n(m_bytes.constData() + m_at, n, data);
        m_at += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_at = 0;
    int m_reads = 0;
};

// The document described, read whole; read as it comes, a few bytes at a time, it must be the
// same, or both are given.
QString read(const QByteArray &rtf)
{
    QTextDocument doc;
    RtfReader::read(rtf, doc);
    const QString whole = describe(doc);
    Trickle trickle(rtf);
    QTextDocument asItComes;
    RtfReader::read(trickle, asItComes, {});
    const QString piecemeal = describe(asItComes);
    return whole == piecemeal ? whole
                              : QStringLiteral("whole: %1 / as it comes: %2").arg(whole, piecemeal);
}

} // namespace

class TestRtfReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void textAndFormats_data();
    void textAndFormats();
    void pictures_data();
    void pictures();
    void picturesWithinTheirBudget();
    void textWithinItsLimit();
    void pictureDataWithinItsLimit();
    void aReadingGivenUpStops();
    void cameraPhotographsAreKeptAtTheSizeTheyAreShown_data();
    void cameraPhotographsAreKeptAtTheSizeTheyAreShown();
    void deepColourPicturesWithinTheirBudget();
    void deepColourPicturesAreDecodedSmall();
    void deepColourPicturesDecodedAsTheyCome_data();
    void deepColourPicturesDecodedAsTheyCome();
    void tables_data();
    void tables();
    void mergedCellsStandUnderTheirHeadings_data();
    void mergedCellsStandUnderTheirHeadings();
    void notesHeadersAndFooters_data();
    void notesHeadersAndFooters();
    void longTablesAreBounded();
    void tablesKeepTheSpaceOfParagraphsInAndAroundThem();
    void linesStopsAndEmptyCellsAsLaidOut();
    void rightToLeftLinesStandWhereTheirAlignmentSays_data();
    void rightToLeftLinesStandWhereTheirAlignmentSays();
    void replacesWhatTheDocumentHeld();
    void hostileInputIsBounded_data();
    void hostileInputIsBounded();
    void longParagraphsGoOnInBlocks_data();
    void longParagraphsGoOnInBlocks();
    void heightEstimateIsNeverBelowTheLayout_data();
    void heightEstimateIsNeverBelowTheLayout();
    void tallDocumentsAreCut_data();
    void tallDocumentsAreCut();
    void documentKind_data();
    void documentKind();
};

void TestRtfReader::textAndFormats_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("shown");

    const QByteArray fonts = "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                             "{\\f1\\froman{\\*\\panose 0102}Times New Roman;}}";
    const QByteArray colours = "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";

    // Structure.
    QTest::newRow("plain") << QByteArray("{\\rtf1\\ansi Hello world}") << "Hello world";
    QTest::newRow("paragraphs") << QByteArray("{\\rtf1 One\\par Two\\par\r\nThree}")
                                << "One | Two | Three";
    QTest::newRow("line ends in the file are not text")
        << QByteArray("{\\rtf1 Al\r\nso\n}") << "Also";
    QTest::newRow("line and tab") << QByteArray("{\\rtf1 a\\line b\\tab c}") << "a<br>b<tab>c";
    QTest::newRow("backslash line end is a paragraph") << QByteArray("{\\rtf1 a\\\nb}") << "a | b";
    QTest::newRow("escaped braces and backslash")
        << QByteArray("{\\rtf1 \\{x\\} \\\\ y}") << "{x} \\ y";

    // Character formats and their ends; a group gives back the formats it was entered with.
    QTest::newRow("bold and its end")
        << QByteArray("{\\rtf1 \\b bold\\b0  plain}") << "bold{b} plain";
    QTest::newRow("italic, underline, ulnone, ul0")
        << QByteArray("{\\rtf1 \\i it\\i0 \\ul un\\ulnone  x \\ul y\\ul0 z}")
        << "it{i}un{u} x y{u}z";
    QTest::newRow("group scope") << QByteArray("{\\rtf1 a{\\b\\i b}c}") << "ab{b i}c";
    QTest::newRow("plain resets") << QByteArray("{\\rtf1 \\b\\i\\fs40 x\\plain y}")
                                  << "x{b i 20pt}y";
    QTest::newRow("sizes") << QByteArray("{\\rtf1 \\fs40 big\\fs17 small\\fs0 normal}")
                           << "big{20pt}small{8.5pt}normal";

    // Fonts and colours from their tables; the default font applies where no \f is given.
    QTest::newRow("fonts") << QByteArray("{\\rtf1\\deff0" + fonts + "a\\f1 b\\f7 c}")
                           << "a{Arial}b{Times New Roman}c{Arial}";
    QTest::newRow("font table without groups")
        << QByteArray("{\\rtf1{\\fonttbl\\f0\\fswiss Helvetica;\\f1 Courier;}\\f1 x}")
        << "x{Courier}";
    QTest::newRow("colours") << QByteArray("{\\rtf1" + colours +
                                           "\\cf1 red\\cf2 blue\\cf0 "
                                           "auto\\cf9 none}")
                             << "red{#ff0000}blue{#0000ff}autonone";

    // Characters.
    QTest::newRow("hex escapes are Windows-1252")
        << QByteArray("{\\rtf1 caf\\'e9 \\'80 \\'93q\\'94}") << QString::fromUtf8("café € “q”");
    QTest::newRow("raw 8-bit bytes are Windows-1252")
        << QByteArray("{\\rtf1 na\xefve}") << QString::fromUtf8("naïve");
    // Older word processors write other languages in the code page of the font's character
    // set, or of the document where the font names none.
    const QByteArray codePageFonts =
        "{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset161 Times New Roman Greek;}"
        "{\\f2\\fcharset204 Arial Cyr;}{\\f3\\cpg1253 Page;}{\\f4 Plain;}}";
    QTest::newRow("Greek and Russian in the code pages of their fonts")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0" + codePageFonts +
                      "caf\\'e9 {\\f1 \\'e1\\'e2\\'e3} {\\f2 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2} "
                      "{\\f3 \\'e4}}")
        << QString::fromUtf8("café {Arial}αβγ{Times New Roman} Привет {Arial}δ{Page}");
    QTest::newRow("Russian under the document's code page, the font naming none")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251\\deff4" + codePageFonts +
                      "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 \xe4\xe0 {\\f0 caf\\'e9}}")
        << QString::fromUtf8("Привет да {Plain}café{Arial}");
    QTest::newRow("no font table: the document's code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1253 \\'e1\xe2}") << QString::fromUtf8("αβ");
    QTest::newRow("an unknown code page reads as Windows-1252")
        << QByteArray("{\\rtf1\\ansi\\ansicpg99999 caf\\'e9}") << QString::fromUtf8("café");
    QTest::newRow("two-byte characters, and a Unicode character's two-byte fallback")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'82\\'a2 "
                      "\\uc2\\u12358\\'82\\'a4!}")
        << QString::fromUtf8("あい う!");
    QTest::newRow("a two-byte character's first byte alone shows nothing")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 a\\'82\\par b}") << "a | b";
    QTest::newRow("the Symbol font's letters")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f3\\fnil\\fcharset2 Symbol;}}\\f0 x "
                      "{\\f3 abp\\'b3\\'b7\\u61537 ?}}")
        << QString::fromUtf8("x αβπ≥•α{Arial}");
    QTest::newRow("unicode with its fallback")
        << QByteArray("{\\rtf1 \\u233?t\\u233\\'e9\\u8364?}") << QString::fromUtf8("été€");
    QTest::newRow("uc0 and uc2") << QByteArray("{\\rtf1 \\uc0\\u233 e\\uc2\\u8364 EUx}")
                                 << QString::fromUtf8("ée€x");
    QTest::newRow("negative unicode and a surrogate pair")
        << QByteArray("{\\rtf1 \\u-4064?\\u-10179?\\u-8704?}")
        << QString::fromUtf8("\xef\x80\xa0😀");
    QTest::newRow("uc is scoped to its group")
        << QByteArray("{\\rtf1 {\\uc0\\u233}\\u233?x}") << QString::fromUtf8("ééx");
    QTest::newRow("named characters")
        << QByteArray(
               "{\\rtf1 a\\emdash b\\endash c\\rquote s\\~d\\ldblquote e\\rdblquote\\bullet}")
        << QString::fromUtf8("a—b–c’s\u00a0d“e”•");

    // What is never shown.
    QTest::newRow("picture that cannot be drawn")
        << QByteArray("{\\rtf1 a{\\pict\\wmetafile8\\picw2540\\pich1270 0123abcd}b}")
        << "a<frame 96x48>b";
    QTest::newRow("binary picture data with braces")
        << QByteArray("{\\rtf1 a{\\pict\\bin5 }{x\\{}b}") << "a<frame 64x64>b";
    QTest::newRow("the copy for older readers is not shown")
        << QByteArray("{\\rtf1 a{\\nonshppict{\\pict\\wmetafile8 0102}}b}") << "ab";
    QTest::newRow("object") << QByteArray("{\\rtf1 a{\\object\\objemb{\\*\\objclass Paint}"
                                          "{\\*\\objdata 0102}{\\result{\\pict 00}}}b}")
                            << "ab";
    QTest::newRow("star destinations")
        << QByteArray("{\\rtf1{\\*\\generator Writer;}{\\*\\anything x{y}}a}") << "a";
    QTest::newRow("a link's text marked as a destination to skip is shown")
        << QByteArray("{\\rtf1 Read more at {\\field{\\*\\fldinst HYPERLINK "
                      "\"http://example.org/water\"}{\\*\\fldrslt{example.org/water}}}.}")
        << "Read more at example.org/water.";
    // List bullets that word processors write in a symbol font show without one.
    QTest::newRow("a bullet in the Symbol font")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f3\\fbidi\\fcharset2 Symbol;}}"
                      "\\pard{\\listtext\\pard\\plain\\f3 \\'b7\\tab}One}")
        << QString::fromUtf8("•<tab>One{Arial}");
    QTest::newRow("a symbol font's private bullet in no symbol font")
        << QByteArray("{\\rtf1\\pard{\\listtext\\pard\\plain \\u61623\\'b7\\tab}One\\par"
                      "\\pard{\\listtext\\pard\\plain \\u61607\\'a7\\tab}Two}")
        << QString::fromUtf8("•<tab>One | ▪<tab>Two");
    QTest::newRow("a Wingdings square, and a private bullet unknown at the second level")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f7\\fcharset2 Wingdings;}}"
                      "\\pard\\ls1\\ilvl1{\\listtext\\pard\\plain\\f7 \\'a7\\tab}One\\par"
                      "\\pard\\ls1\\ilvl1{\\listtext\\pard\\plain \\u61646 ?\\tab}Two}")
        << QString::fromUtf8("▪<tab>{Wingdings}One{Arial} | ◦<tab>Two{Arial}");
    QTest::newRow("field result shown, instruction skipped")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://example.org\"}"
                      "{\\fldrslt link}} {\\field{\\fldinst INCLUDEPICTURE x}{\\fldrslt p}}}")
        << "link p";
    QTest::newRow("information and style sheet left out, a header shown")
        << QByteArray("{\\rtf1{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}"
                      "{\\header H}body}")
        << "H | body";
    QTest::newRow("hidden text") << QByteArray("{\\rtf1 a{\\v secret}b\\v c\\v0 d\\v e\\plain f}")
                                 << "abdf";
    QTest::newRow("unknown words ignored")
        << QByteArray("{\\rtf1\\viewkind4\\uc1\\pard\\sa200\\sl276\\slmult1\\lang9 Hi\\zz-12 !}")
        << "[sa 13.33][lh 115%]Hi!";
    QTest::newRow("alignment") << QByteArray("{\\rtf1\\pard\\qc Title\\par\\pard Body}")
                               << "[centre]Title | Body";
    QTest::newRow("indents, kept until pard")
        << QByteArray("{\\rtf1\\pard\\li720\\fi-360\\ri100 a\\par b\\par\\pard c}")
        << "[li 48 fi -24][tabs 24l]a | [li 48 fi -24][tabs 24l]b | c";
    // Space before and after a paragraph (twips), as word processors write it after each one.
    // They add the space below a paragraph to the space above the next where Qt takes the
    // larger: the space above holds both, within one flow (not across a table's edge).
    QTest::newRow("space before and after, kept until pard")
        << QByteArray("{\\rtf1\\pard\\sb240\\sa240 a\\par b\\par\\pard c\\par\\pard\\sb120 d\\par"
                      "\\pard\\sa120 e\\par\\pard\\sb-60\\sa99999 f}")
        << "[sb 16 sa 16]a | [sb 32 sa 16]b | c | [sb 8]d | [sa 8]e | [sa 1123]f";
    QTest::newRow("the spacing in force at the paragraph's end")
        << QByteArray("{\\rtf1{\\pard \\ql \\sa0 \\li360 \\fi-360 1.\\tx360\\tab Roots\\sa180\\par}"
                      "{\\pard \\ql \\sa180 \\li0 \\fi0 Then\\par}}")
        << "[li 24 fi -24][sa 12][tabs 24l]1.<tab>Roots | [sa 12]Then | ";
    QTest::newRow("spacing in table cells")
        << QByteArray("{\\rtf1\\pard\\sa140 Parts:\\par\\trowd\\cellx2000\\cellx4000\\pard\\intbl"
                      "\\sb0\\sa140 x\\cell\\pard\\intbl\\sb240 y\\par z\\cell\\row\\pard\\sa140 "
                      "after\\par}")
        << "[sa 9.333]Parts: | [0,0][sa 9.333]x | [0,1][sb 16]y | [0,1][sb 16]z | [sa 9.333]after "
           "| ";
    // "Auto" spacing: 100 twips, or 14 pt where the document asks for HTML's, which leaves
    // none above the first paragraph and none below the last of a cell.
    QTest::newRow("auto spacing replaces the spacing written")
        << QByteArray("{\\rtf1\\pard\\sb400\\sbauto1\\sa400\\saauto1 a\\par"
                      "\\pard\\sbauto1\\sa400\\saauto0 b\\par}")
        << "[sb 6.667 sa 6.667]a | [sb 13.33 sa 26.67]b | ";
    QTest::newRow("HTML's auto spacing")
        << QByteArray(
               "{\\rtf1\\htmautsp\\pard\\sbauto1\\saauto1 a\\par\\pard\\sbauto1\\saauto1 b\\par"
               "\\trowd\\cellx2000\\pard\\intbl\\sbauto1\\saauto1 c\\par d\\cell\\row}")
        << "[sa 18.67]a | [sb 37.33 sa 18.67]b | [0,0][sb 18.67 sa 18.67]c | [0,0][sb 37.33]d | ";
    // Line spacing: a multiple of the line in 240ths (LibreOffice's body text is 115 %), at
    // least a height, or exactly one (a negative \sl), kept until \pard.
    QTest::newRow("line spacing")
        << QByteArray("{\\rtf1\\pard\\sl276\\slmult1 a\\par\\pard\\sl360\\slmult1 b\\par"
                      "\\sl480\\slmult1 c\\par\\pard\\sl-567\\slmult0 d\\par\\pard\\sl300"
                      "\\slmult0 e\\par\\pard\\sl0 f\\par g\\par\\pard\\sl-567 h}")
        << "[lh 115%]a | [lh 150%]b | [lh 200%]c | [lh =37.8]d | [lh >=20]e | f | g | [lh =37.8]h";
    // Tab stops are measured from the text's edge; Qt's from where the line starts, its indent
    // and its first line's. A hanging first line has a stop at the paragraph's indent as well;
    // a stop before the line's start is never reached.
    QTest::newRow("tab stops: left, centre, right and decimal, leaders left out")
        << QByteArray("{\\rtf1\\pard\\plain\\sl276\\slmult1\\sb0\\sa140\\ql\\tqc\\tx4819"
                      "\\tqr\\tx9638\\ltrpar{\\loch Name:\\tab Class\\tab Date:}\\par"
                      "\\pard\\tx2835\\tldot\\tqdec\\tx6803 Pond\\tab 12.5\\par"
                      "\\pard\\li720\\fi-360\\tx1440 1.\\tab x\\tab y\\par"
                      "\\pard\\li1440\\tx720\\tb1800\\tqr\\tx2160 p\\tab q\\par\\pard z}")
        << "[sa 9.333][lh 115%][tabs 321.3c 642.5r]Name:<tab>Class<tab>Date: | "
           "[tabs 189l 453.5d.]Pond<tab>12.5 | [li 48 fi -24][tabs 24l 72l]1.<tab>x<tab>y | "
           "[li 96 fi 0][tabs 48r]p<tab>q | z";
    // LibreOffice writes an outline heading's number with no look of its own, and a blank
    // before it that it does not show: it is drawn as the heading is, from the heading's edge.
    // A number with a look of its own keeps it.
    const QByteArray outline =
        "{\\rtf1\\deff4{\\fonttbl{\\f4\\froman Liberation Serif;}}{\\*\\listtable{\\list"
        "{\\listlevel\\levelnfc0\\levelstartat1\\levelfollow0{\\leveltext \\'02\\'00.;}"
        "{\\levelnumbers\\'01;}\\fi-432\\li432}{\\listlevel\\levelnfc0\\levelstartat1"
        "\\levelfollow0{\\leveltext \\'04\\'00.\\'01.;}{\\levelnumbers\\'01\\'03;}\\fi-576"
        "\\li576}\\listid1}}{\\listoverridetable{\\listoverride\\listid1\\listoverridecount0"
        "\\ls1}}";
    QTest::newRow("a heading's number in the heading's look")
        << QByteArray(outline +
                      "\\pard\\plain \\s1\\ilvl0\\outlinelevel0\\fs36\\b{\\listtext\\pard"
                      "\\plain  1.\\tab}\\ls1 \\li432\\fi-432{\\loch Life in the pond}\\par"
                      "\\pard\\plain \\s2\\ilvl1\\outlinelevel1\\fs32\\b{\\listtext\\pard"
                      "\\plain  1.1.\\tab}\\ls1 \\li576\\fi-576{\\loch Counting}\\par"
                      "\\pard\\plain\\fs36\\b{\\listtext\\pard\\plain\\fs20 2.\\tab}\\ls1 "
                      "\\li432\\fi-432 Own}")
        << "[li 28.8 fi -28.8][tabs 28.8l]1.<tab>Life in the pond{b 18pt Liberation Serif} | "
           "[li 38.4 fi -38.4][tabs 38.4l]1.1.<tab>Counting{b 16pt Liberation Serif} | "
           "[li 28.8 fi -28.8][tabs 28.8l]2.<tab>{10pt Liberation Serif}Own{b 18pt Liberation "
           "Serif}";
    QTest::newRow("super, sub, up, dn and their ends")
        << QByteArray("{\\rtf1 a\\super b\\nosupersub c\\sub d\\sub0 e{\\up6 f}g\\dn2 h\\dn0 i"
                      "\\super j\\plain k}")
        << "ab{sup}cd{sub}ef{sup}gh{sub}ij{sup}k";
    QTest::newRow("strike and double strike")
        << QByteArray("{\\rtf1 \\strike a\\strike0 b\\striked1 c\\striked0 d{\\strike e}f}")
        << "a{s}bc{s}de{s}f";
    QTest::newRow("highlight over the background, none for 0 or no colour")
        << QByteArray("{\\rtf1" + colours +
                      "\\highlight1 a\\highlight0 b\\chcbpat2 c{\\highlight1 d}\\cb0 e"
                      "\\highlight9 f\\plain g}")
        << "a{on #ff0000}bc{on #0000ff}d{on #ff0000}efg";

    // Damaged documents show what can be read.
    QTest::newRow("missing closing braces")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\b Hello\\par Wor")
        << "Hello{b Arial} | Wor{b Arial}";
    QTest::newRow("stray closing braces") << QByteArray("{\\rtf1 a}}} b{\\i c}") << "a bc{i}";
    QTest::newRow("cut inside a hex escape") << QByteArray("{\\rtf1 ab\\'e") << "ab";
    QTest::newRow("damaged hex escape") << QByteArray("{\\rtf1 a\\'zb\\'4xc}") << "azbxc";
    QTest::newRow("cut after a backslash") << QByteArray("{\\rtf1 ab\\") << "ab";
    QTest::newRow("cut inside the font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Ari") << "";
    QTest::newRow("NUL and control bytes dropped") << QByteArray("{\\rtf1 a\0b\x01"
                                                                 "c}",
                                                                 13)
                                                   << "abc";
}

void TestRtfReader::textAndFormats()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, shown);
    QCOMPARE(read(rtf), shown);
}

void TestRtfReader::pictures_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("shown");

    const QByteArray red = pictureHex("PNG", QSize(4, 2), Qt::red);
    const QByteArray pngBytes = QByteArray::fromHex(red);
    QTest::newRow("PNG at its own size")
        << QByteArray("{\\rtf1 a{\\pict\\pngblip " + red + "}b}") << "a<picture 4x2>b";
    QTest::newRow("size from the goals, scaled")
        << QByteArray("{\\rtf1{\\pict\\pngblip\\picwgoal600\\pichgoal300\\picscalex50"
                      "\\picscaley200 " +
                      red + "}}")
        << "<picture 20x40>";
    QTest::newRow("one goal keeps the proportions")
        << QByteArray("{\\rtf1{\\pict\\pngblip\\picwgoal1200 " + red + "}}") << "<picture 80x40>";
    QTest::newRow("binary data") << QByteArray("{\\rtf1{\\pict\\pngblip\\bin" +
                                               QByteArray::number(pngBytes.size()) + " " +
                                               pngBytes + "}x}")
                                 << "<picture 4x2>x";
    QTest::newRow("JPEG") << QByteArray("{\\rtf1{\\pict\\jpegblip " +
                                        pictureHex("JPEG", QSize(3, 3), Qt::blue) + "}}")
                          << "<picture 3x3>";
    QTest::newRow("device-independent bitmap")
        << QByteArray("{\\rtf1{\\pict\\dibitmap0\\picw5\\pich4 " +
                      pictureHex("DIB", QSize(5, 4), Qt::green) + "}}")
        << "<picture 5x4>";
    QTest::newRow("plain bitmap")
        << QByteArray("{\\rtf1{\\pict\\wbitmap0\\picw2\\pich2\\picbpp24\\picwbpl8 "
                      "0000ff0000ff0000 00ff0000ff000000}}")
        << "<picture 2x2>";
    QTest::newRow("plain bitmap in the words of its own layout")
        << QByteArray("{\\rtf1{\\pict\\wbitmap0\\picw2\\pich2\\wbmbitspixel24\\wbmplanes1"
                      "\\wbmwidthbytes8 0000ff0000ff0000 00ff0000ff000000}}")
        << "<picture 2x2>";
    QTest::newRow("plain bitmap of one bit a pixel, in the words of its own layout")
        << QByteArray("{\\rtf1{\\pict\\wbitmap0\\picw9\\pich2\\wbmbitspixel1\\wbmplanes1"
                      "\\wbmwidthbytes2 0000 0000}}")
        << "<picture 9x2>";
    QTest::newRow("plain bitmap shorter than it says")
        << QByteArray("{\\rtf1{\\pict\\wbitmap0\\picw20\\pich20\\picbpp24 0000ff}}")
        << "<frame 20x20>";
    QTest::newRow("in shppict, its copy skipped, its properties not data")
        << QByteArray("{\\rtf1{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn wzName}{\\sv Bead}}}"
                      "\\pngblip{\\*\\blipuid 00ff00ff}" +
                      red + "}}{\\nonshppict{\\pict\\wmetafile8 00}}}")
        << "<picture 4x2>";
    QTest::newRow("a shape's picture, not its fill nor its result")
        << QByteArray("{\\rtf1 a{\\shp{\\*\\shpinst\\shpleft0{\\sp{\\sn fillBlip}{\\sv{\\pict"
                      "\\wmetafile8 00}}}{\\sp{\\sn pib}{\\sv{\\pict\\pngblip " +
                      red + "}}}}{\\shprslt{\\pict\\wmetafile8 00}}}b}")
        << "a<picture 4x2>b";
    QTest::newRow("a shape without a picture shows its result")
        << QByteArray("{\\rtf1{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 1}}}"
                      "{\\shprslt result}}}")
        << "result";
    // A picture whose \pict gives no size takes its shape's (\shpright - \shpleft by
    // \shpbottom - \shptop, twips), as LibreOffice writes its drawing objects: in a SHAPE
    // field, the same picture once more as the shape's fill.
    const QByteArray star = pictureHex("PNG", QSize(48, 32), Qt::red);
    const QByteArray shapeEdges = "\\shpleft0\\shptop-1442\\shpright2160\\shpbottom-2";
    QTest::newRow("in a SHAPE field with no size: the shape's, shown once")
        << QByteArray("{\\rtf1 a{\\field{\\*\\fldinst SHAPE }{\\fldrslt{\\shp{\\*\\shpinst" +
                      shapeEdges +
                      "\\shpwr3{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn pib}{\\sv {\\pict"
                      "\\pngblip\\picw48\\pich32 " +
                      star +
                      "}}}{\\sp{\\sn fillType}{\\sv 3}}{\\sp{\\sn fillBlip}{\\sv {\\pict"
                      "\\pngblip " +
                      star + "}}}{\\sp{\\sn wzName}{\\sv Shape1}}}}}}b}")
        << "a<picture 144x96>b";
    QTest::newRow("in a SHAPE field, the picture its fill alone, pib empty")
        << QByteArray("{\\rtf1{\\field{\\*\\fldinst SHAPE }{\\fldrslt{\\shp{\\*\\shpinst" +
                      shapeEdges +
                      "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn pib}{\\sv {\\pict\\pngblip"
                      "\\picw0\\pich0}}}{\\sp{\\sn fillType}{\\sv 3}}{\\sp{\\sn fillBlip}{\\sv "
                      "{\\pict\\pngblip " +
                      star +
                      "}}}}}{\\shp{\\*\\shpinst\\shpleft2880\\shptop0\\shpright4319\\shpbottom1439"
                      "{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv 13606770}}}}}}x}")
        << "<picture 144x96><picture 96x96>x";
    QTest::newRow("in a SHAPE field, its fill a JPEG named a PNG")
        << QByteArray("{\\rtf1{\\field{\\*\\fldinst SHAPE }{\\fldrslt{\\shp{\\*\\shpinst" +
                      shapeEdges +
                      "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picw0\\pich0}}}{\\sp{\\sn "
                      "fillBlip}{\\sv {\\pict\\pngblip " +
                      pictureHex("JPEG", QSize(30, 20), Qt::blue) + "}}}}}}}}")
        << "<picture 144x96>";
    // A text box's paragraphs are shown where it is anchored, in a frame of the shape's width
    // (the whole width where the shape is as wide as the page's text), with its line and fill.
    // LibreOffice writes a text frame as a bare shape, a frame drawn with the drawing defaults
    // in a SHAPE field. A shape's result (the same words for other readers) is not shown again.
    QTest::newRow("a text box in a SHAPE field")
        << QByteArray(
               "{\\rtf1\\paperw11906\\margl1134\\margr1134\\pard\\sl276\\slmult1\\sa140 "
               "{\\loch {\\field{\\*\\fldinst SHAPE }{\\fldrslt{\\shp{\\*\\shpinst\\shpleft1984"
               "\\shptop0\\shpright7652\\shpbottom276\\shpwr2{\\sp{\\sn shapeType}{\\sv 202}}"
               "{\\sp{\\sn lineColor}{\\sv 10773812}}{\\sp{\\sn fillColor}{\\sv 13606770}}"
               "{\\sp{\\sn dxTextLeft}{\\sv 0}}{\\sp{\\sn wzName}{\\sv Box1}}{\\shptxt \\loch"
               "\\ltrpar{Remember: frogs breathe through their skin.}\\par}}}}}Their skin must "
               "stay wet.}\\par\\pard Then{\\field{\\*\\fldinst SHAPE }{\\fldrslt{\\shp{\\*"
               "\\shpinst\\shpleft0\\shpright9638{\\shptxt Wide}}}}} after\\par}")
        << " | [box 377.9 line #3465a4 on #729fcf]Remember: frogs breathe through their skin. | "
           "[sa 9.333][lh 115%]Their skin must stay wet. | Then | [box 100% line #000000]Wide | "
           " after | ";
    QTest::newRow("a text frame in a bare shape")
        << QByteArray(
               "{\\rtf1\\pard\\plain\\sl276\\slmult1\\sb0\\sa140{\\loch {\\shp{\\*\\shpinst"
               "\\shpwr1\\shpbypara\\shptop114\\shpbottom681\\shpleft1985\\shpright7654"
               "{\\sp{\\sn shapeType}{\\sv 202}}{\\sp{\\sn dxTextLeft}{\\sv 53975}}{\\sp{\\sn "
               "lineColor}{\\sv 0}}{\\sp{\\sn lineWidth}{\\sv 635}}{\\shptxt\\s0\\f4\\fs24\\ql"
               "{\\loch\r\nRemember: frogs breathe through their skin.}\r\n\\par \\pard}}}\r\n"
               "Their skin must stay wet.}\\par}")
        << " | [box 377.9 line #000000]Remember: frogs breathe through their skin. | "
           "[sa 9.333][lh 115%]Their skin must stay wet. | ";
    QTest::newRow("a text box in a bare shape, its result not shown again")
        << QByteArray(
               "{\\rtf1 Before\\par{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2880"
               "\\shpbottom1440{\\sp{\\sn shapeType}{\\sv 202}}{\\sp{\\sn fillType}{\\sv 0}}"
               "{\\sp{\\sn fillColor}{\\sv 10092543}}{\\sp{\\sn lineColor}{\\sv 255}}"
               "{\\sp{\\sn lineWidth}{\\sv 28575}}{\\shptxt \\pard\\plain\\qc{\\b Tadpoles} "
               "breathe\\par with gills.\\par}}{\\shprslt\\pard\\posx0 Tadpoles breathe with "
               "gills.\\par}}After\\par}")
        << "Before | [box 192 line #ff0000 on #ffff99][centre]Tadpoles{b} breathe | "
           "[box 192 line #ff0000 on #ffff99][centre]with gills. | After | ";
    QTest::newRow("a text box in a table cell, and a table in a text box")
        << QByteArray("{\\rtf1\\trowd\\cellx3000\\cellx6000\\pard\\intbl a{\\shp{\\*\\shpinst"
                      "\\shpleft0\\shpright1500{\\shptxt\\pard in box\\par\\trowd\\cellx700\\pard"
                      "\\intbl t\\cell\\row}}}b\\cell c\\cell\\row\\pard after}")
        << " | [0,0]a | [0,0][box 100 line #000000]in box | [0,0]t | [0,0][box 100 line #000000] | "
           "[0,0]b | [0,1]c | after";
    // A picture in a text box's text takes its own size, not the box's: a 4 cm frog in a 12 cm
    // frame, as LibreOffice writes it (its goal the picture's own size, scaled to 4 cm) and as
    // AbiWord writes the same box (a goal of its own and a rounded scale).
    QTest::newRow("a picture in a text frame, LibreOffice: its own size")
        << QByteArray("{\\rtf1\\pard\\plain\\ql\\ltrpar{\\loch\r\n{\\shp{\\*\\shpinst\\shpwr1"
                      "\\shpbypara\\shpbyignore\\shptop114\\shpbottom1320\\shpbxcolumn\\shpbxignore"
                      "\\shpleft1418\\shpright8221\\shpz0{\\sp{\\sn shapeType}{\\sv 202}}{\\sp{\\sn "
                      "dxTextLeft}{\\sv 53975}}{\\sp{\\sn lineColor}{\\sv 0}}{\\sp{\\sn lineWidth}"
                      "{\\sv 635}}{\\shptxt\\s20\\ql{\\loch\r\nA frog: }{\\loch\r\n{\\*\\shppict{\\pict"
                      "{\\*\\picprop{\\sp{\\sn wzDescription}{\\sv }}{\\sp{\\sn wzName}{\\sv }}}"
                      "\\picscalex50\\picscaley50\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw300"
                      "\\pich130\\picwgoal4500\\pichgoal1950\\pngblip\r\n" +
                      star +
                      "}}{\\nonshppict{\\pict\\picscalex50\\picscaley50\\picw300\\pich130"
                      "\\picwgoal4500\\pichgoal1950\\wmetafile8 00}}\r\n}{\\loch\r\n it jumps.}\r\n\\par "
                      "\\pard}}}\r\nFrogs live near ponds.}\r\n\\par}")
        << " | [box 453.5 line #000000]A frog: <picture 150x65> it jumps. | Frogs live near "
           "ponds. | ";
    QTest::newRow("a picture in a text frame, AbiWord: its own size")
        << QByteArray("{\\rtf1\\pard\\plain\\ltrpar\\ql\\s33\\itap0{\\shp{\\*\\shpinst\\shpz0"
                      "\\shpbxmargin\\shpbypara\\shpwr2\\shpwrk0\\shpfblwtxt0\\shpleft1418\\shptop114"
                      "\\shpbottom1320\\shpright8221{\\sp{\\sn shapeType}{\\sv 202}}{\\sp{\\sn "
                      "fillColor}{\\sv 16777215}}{\\sp{\\sn fillType}{\\sv 0}}{\\sp{\\sn dxTextLeft}"
                      "{\\sv 10795}}{\\shptxt\r\n\\pard\\plain\\ltrpar\\ql\\itap0{\\f0\\fs24 A frog: }"
                      "{\\*\\shppict{\\pict\\pngblip\\picw300\\pich130\\picwgoal6000\\picscalex37"
                      "\\pichgoal2600\\picscaley37\r\n\\bliptag10000{\\*\\blipuid "
                      "00000000000000000000000000002710}" +
                      star +
                      "}}{\\f0\\fs24  it jumps.}}}}\\par\r\n\\pard\\plain\\ltrpar\\ql\\itap0{\\f0"
                      "\\fs24 Frogs live near ponds.}{\\f0\\fs24\\par}}")
        << " | [box 453.5 line #000000 on #ffffff]A frog: <picture 148x64.1333> it jumps. | "
           " | Frogs live near ponds. | ";
    // LibreOffice writes a drawn rectangle's words as word art's, and a filled rectangle as its
    // edges and colour.
    QTest::newRow("a rectangle's words and a filled rectangle")
        << QByteArray(
               "{\\rtf1{\\field{\\*\\fldinst SHAPE }{\\fldrslt{\\shp{\\*\\shpinst\\shpleft942"
               "\\shptop0\\shpright3592\\shpbottom276{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn "
               "lineColor}{\\sv 0}}{\\sp{\\sn fillType}{\\sv 0}}{\\sp{\\sn fillColor}{\\sv "
               "10092543}}{\\sp{\\sn gtextUNICODE}{\\sv Tadpoles breathe with gills \\'e0 "
               "\\u8212\\'97 all.}}{\\sp{\\sn gtextFont}{\\sv Liberation Serif}}}}}}{\\field{\\*"
               "\\fldinst SHAPE }{\\fldrslt{\\shp{\\*\\shpinst\\shpleft5102\\shptop0\\shpright6234"
               "\\shpbottom565{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fillType}{\\sv 0}}"
               "{\\sp{\\sn fillColor}{\\sv 255}}}}}}Shapes above.}")
        << QString::fromUtf8(
               " | [box 176.7 line #000000 on #ffff99]Tadpoles breathe with gills à — "
               "all. | <picture 75x38>Shapes above.");
    QTest::newRow("a bare shape with no size: the shape's; a picture after it its own")
        << QByteArray("{\\rtf1{\\shp{\\*\\shpinst\\shpleft1500\\shptop0\\shpright3000"
                      "\\shpbottom750{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " +
                      star + "}}}}}{\\pict\\pngblip " + red + "}}")
        << "<picture 100x50><picture 4x2>";
    QTest::newRow("in a shape's result, with no size: the shape's")
        << QByteArray("{\\rtf1{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright1500\\shpbottom750"
                      "{\\sp{\\sn shapeType}{\\sv 75}}}{\\shprslt\\par\\pard{\\pict\\pngblip " +
                      star + "}}}}")
        << " | <picture 100x50>";
    QTest::newRow("in a shape with a goal size: the shape's, as the goal scaled")
        << QByteArray("{\\rtf1{\\shp{\\*\\shpinst\\shpbypara\\shptop0\\shpbottom1440\\shpleft3739"
                      "\\shpright5899{\\sp{\\sn pib}{\\sv {\\pict\\picscalex30\\picscaley30\\picw48"
                      "\\pich32\\picwgoal7200\\pichgoal4800\\pngblip " +
                      star + "}}}}}}")
        << "<picture 144x96>";
    // LibreOffice writes a photograph placed in a shape with its goal at the photograph's own
    // size and a whole-percentage scale: 3 inches of 4000 pixels is 7.2 %, written as 7.
    QTest::newRow("in a shape, its goal scaled by a rounded percentage: the shape's")
        << QByteArray("{\\rtf1{\\field{\\*\\fldinst SHAPE }{\\fldrslt{\\shp{\\*\\shpinst"
                      "\\shpleft2659\\shptop-3241\\shpright6979\\shpbottom-1{\\sp{\\sn pib}{\\sv "
                      "{\\pict\\picscalex7\\picscaley7\\picw4000\\pich3000\\picwgoal60000"
                      "\\pichgoal45000\\pngblip " +
                      star + "}}}}}}}}")
        << "<picture 288x216>";
    QTest::newRow("hidden picture")
        << QByteArray("{\\rtf1 a{\\v{\\pict\\pngblip " + red + "}}b}") << "ab";
    QTest::newRow("cut inside its data: a frame")
        << QByteArray("{\\rtf1 a{\\pict\\pngblip\\picwgoal300\\pichgoal150 " + red.left(40))
        << "a<frame 20x10>";
    // A damaged chunk that claims 1.5 GB is never handed to the decoder, which would set that
    // much memory aside.
    QByteArray lying = pngBytes.chopped(12); // without its end chunk
    lying +=
        QByteArray("\x60\x00\x00\x00tEXtComment", 15) + QByteArray(64, 'x') + pngBytes.right(12);
    QTest::newRow("a chunk that claims more than the picture holds: a frame")
        << QByteArray("{\\rtf1{\\pict\\pngblip\\picwgoal600\\pichgoal300 " + lying.toHex() + "}}")
        << "<frame 40x20>";
    QTest::newRow("declared giant size") << QByteArray("{\\rtf1{\\pict\\emfblip\\picwgoal99999999"
                                                       "\\pichgoal99999999 00}}")
                                         << "<frame 4000x4000>";
}

void TestRtfReader::pictures()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, shown);
    QCOMPARE(read(rtf), shown);
}

void TestRtfReader::picturesWithinTheirBudget()
{
    // A picture whose header claims 100000 x 100000 pixels is never decoded.
    QByteArray giant = QByteArray::fromHex(pictureHex("PNG", QSize(1, 1), Qt::red));
    const QByteArray ihdr("\x00\x01\x86\xa0\x00\x01\x86\xa0", 8);
    giant.replace(16, 8, ihdr);
    QTextDocument doc;
    RtfReader::Outcome outcome =
        RtfReader::read("{\\rtf1{\\pict\\pngblip " + giant.toHex() + "}}", doc, {});
    QCOMPARE(outcome.pictures, 0);
    QCOMPARE(outcome.framedPictures, 1);

    // Two 10 x 10 pictures (400 bytes each, decoded) within 500 bytes: the second is framed.
    const QByteArray picture =
        "{\\pict\\pngblip " + pictureHex("PNG", QSize(10, 10), Qt::red) + "}";
    RtfReader::Limits limits;
    limits.maxPictureBytes = 500;
    outcome = RtfReader::read("{\\rtf1 " + picture + picture + "}", doc, limits);
    QCOMPARE(outcome.pictures, 1);
    QCOMPARE(outcome.framedPictures, 1);
    QVERIFY(outcome.pictureLimitReached);
    QCOMPARE(describe(doc), QStringLiteral("<picture 10x10><frame 10x10>"));

    outcome = RtfReader::read("{\\rtf1 " + picture + picture + "}", doc, {});
    QCOMPARE(outcome.pictures, 2);
    QVERIFY(!outcome.pictureLimitReached);
    // Reading again leaves no picture of the last document behind.
    RtfReader::read("{\\rtf1 x}", doc);
    QVERIFY(
        doc.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("rtf-picture:1"))).isNull());
}

void TestRtfReader::textWithinItsLimit()
{
    RtfReader::Limits limits;
    limits.maxTextCharacters = 6; // a paragraph end counts as one
    QTextDocument doc;
    RtfReader::Outcome outcome =
        RtfReader::read("{\\rtf1 ab\\par {\\b cd}\\v hidden\\v0 e}", doc, limits);
    QCOMPARE(outcome.textCharacters, 6);
    QVERIFY(!outcome.textLimitReached);
    outcome = RtfReader::read("{\\rtf1 abc\\par {\\b def}ghi}", doc, limits);
    QVERIFY(outcome.textLimitReached);
    QCOMPARE(outcome.textCharacters, 6);
    QCOMPARE(doc.toPlainText(), QStringLiteral("abc\nde"));

    // Notes count too, each as a table cell does, however little each holds; their words
    // after the text count as the text's do.
    QByteArray notes = "{\\rtf1 ";
    for (int i = 0; i < 200'000; ++i)
        notes += "{\\*\\footnote}";
    outcome = RtfReader::read(notes + "}", doc, {});
    QVERIFY(outcome.textLimitReached);
    QVERIFY(outcome.textCharacters <= RtfReader::Limits().maxTextCharacters);
    limits.maxTextCharacters = 40;
    outcome = RtfReader::read("{\\rtf1 a{\\super\\chftn}{\\*\\footnote "
                              "0123456789012345678901234567890123456789}}",
                              doc, limits);
    QVERIFY(outcome.textLimitReached);
    QVERIFY(outcome.textCharacters <= 40);
}

void TestRtfReader::pictureDataWithinItsLimit()
{
    // LibreOffice's form of a photograph: the picture, then its copy as a metafile many times
    // its size. What counts is the data of the picture kept, in bytes: the copy is passed over
    // as it is read, whatever its size.
    const QByteArray jpeg = QByteArray::fromHex(pictureHex("JPEG", QSize(40, 30), Qt::blue));
    const QByteArray copy = QByteArray("0123456789abcdef").repeated(jpeg.size());
    const QByteArray page = "{\\rtf1 a{\\*\\shppict{\\pict\\jpegblip\\picw40\\pich30 " +
                            jpeg.toHex() + "}}{\\nonshppict{\\pict\\wmetafile8 " + copy +
                            "}}b\\par c}";
    RtfReader::Limits limits;
    limits.maxPictureDataBytes = jpeg.size();
    QTextDocument doc;
    Trickle trickle(page);
    RtfReader::Outcome outcome = RtfReader::read(trickle, doc, limits);
    QCOMPARE(outcome.pictureDataBytes, jpeg.size());
    QVERIFY(!outcome.pictureDataLimitReached);
    QCOMPARE(describe(doc), QStringLiteral("a<picture 40x30>b | c"));

    // A byte less: the reading stops in the picture's data, and says so.
    for (const bool binary : {false, true}) {
        const QByteArray data =
            binary ? "\\bin" + QByteArray::number(jpeg.size()) + " " + jpeg : jpeg.toHex();
        limits.maxPictureDataBytes = jpeg.size() - 1;
        outcome = RtfReader::read("{\\rtf1 a{\\pict\\jpegblip " + data + "}b\\par c}", doc, limits);
        QVERIFY(outcome.pictureDataLimitReached);
        QVERIFY(outcome.pictureDataBytes <= limits.maxPictureDataBytes);
        QCOMPARE(outcome.pictures, 0);
        QVERIFY2(!doc.toPlainText().contains(u'c'), qPrintable(doc.toPlainText()));
    }
}

void TestRtfReader::aReadingGivenUpStops()
{
    const QByteArray rtf = "{\\rtf1 " + QByteArray("Some words.\\par ").repeated(100000) + "}";
    std::atomic<bool> stop = false;
    RtfReader::Limits limits;
    limits.stop = &stop;
    QTextDocument doc;
    RtfReader::Outcome outcome = RtfReader::read(rtf, doc, limits);
    QVERIFY(!outcome.stopped);
    QCOMPARE(doc.blockCount(), 100001);
    // Given up before or while it reads: it stops at its next step, the document not whole.
    stop = true;
    outcome = RtfReader::read(rtf, doc, limits);
    QVERIFY(outcome.stopped);
    QVERIFY(!outcome.textLimitReached);
    QVERIFY2(doc.blockCount() < 1000, qPrintable(QString::number(doc.blockCount())));
}

namespace {
// The pictures of a document with their pixels, in order.
QList<QImage> imagesOf(const QTextDocument &doc)
{
    QList<QImage> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                out << doc.resource(QTextDocument::ImageResource,
                                    QUrl(it.fragment().charFormat().toImageFormat().name()))
                           .value<QImage>();
    return out;
}

bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 &&
           qAbs(a.blue() - b.blue()) < 24;
}
} // namespace

void TestRtfReader::cameraPhotographsAreKeptAtTheSizeTheyAreShown_data()
{
    // How the document gives the size: %1 is the photograph's hex.
    QTest::addColumn<QByteArray>("form");
    QTest::newRow("goal size (pandoc, AbiWord)")
        << QByteArray("{\\pict\\jpegblip\\picw4000\\pich3000\\picwgoal4320\\pichgoal3240 %1}");
    QTest::newRow("a SHAPE field's shape, the picture in it twice (LibreOffice)")
        << QByteArray("{\\field{\\*\\fldinst SHAPE }{\\fldrslt{\\shp{\\*\\shpinst\\shpleft0"
                      "\\shptop-3241\\shpright4320\\shpbottom-1{\\sp{\\sn shapeType}{\\sv 75}}"
                      "{\\sp{\\sn pib}{\\sv {\\pict\\jpegblip\\picw4000\\pich3000 %1}}}"
                      "{\\sp{\\sn fillBlip}{\\sv {\\pict\\jpegblip %1}}}}}}}");
}

void TestRtfReader::cameraPhotographsAreKeptAtTheSizeTheyAreShown()
{
    // Six 12-megapixel photographs, each shown at 288 x 216 (4320 x 3240 twips): each is kept
    // at that size, so all six fit a budget of little more than what they take on screen.
    QFETCH(QByteArray, form);
    const QList<QColor> colours = {Qt::red,     Qt::green, Qt::blue,
                                   Qt::magenta, Qt::cyan,  QColor(255, 160, 0)};
    QByteArray rtf = "{\\rtf1 ";
    for (const QColor &colour : colours)
        rtf += QByteArray(form).replace("%1", RtfPictures::hex("JPEG", QSize(4000, 3000), colour));
    rtf += "}";
    const qint64 shownBytes = 288 * 216 * 4;
    RtfReader::Limits limits;
    limits.maxPictureBytes = 6 * shownBytes;
    QTextDocument doc;
    const RtfReader::Outcome outcome = RtfReader::read(rtf, doc, limits);
    QCOMPARE(outcome.pictures, 6);
    QCOMPARE(outcome.framedPictures, 0);
    QVERIFY(!outcome.pictureLimitReached);
    QVERIFY(outcome.pictureBytes <= limits.maxPictureBytes);
    QCOMPARE(describe(doc), QStringLiteral("<picture 288x216>").repeated(6));
    const QList<QImage> images = imagesOf(doc);
    QCOMPARE(images.size(), 6);
    qint64 kept = 0;
    for (int i = 0; i < 6; ++i) {
        const QImage &image = images.at(i);
        QCOMPARE(image.size(), QSize(288, 216));
        const QColor centre = image.pixelColor(144, 108);
        QVERIFY2(near(centre, colours.at(i)), qPrintable(centre.name()));
        kept += image.sizeInBytes();
    }
    QVERIFY(kept <= limits.maxPictureBytes);
}

void TestRtfReader::deepColourPicturesWithinTheirBudget()
{
    // PNGs of 16 bits a channel decode at 8 bytes a pixel: what is kept, and counted, is at
    // most 8 bits a channel, so three of them fit the budget of three at 4 bytes a pixel.
    const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue};
    QByteArray rtf = "{\\rtf1 ";
    for (const QColor &colour : colours) {
        QImage deep(300, 200, QImage::Format_RGBX64);
        deep.fill(colour);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(deep.save(&buffer, "PNG"));
        QBuffer check(&png);
        QCOMPARE(QImageReader(&check).imageFormat(), QImage::Format_RGBX64);
        rtf += "{\\pict\\pngblip " + png.toHex() + "}";
    }
    rtf += "}";
    RtfReader::Limits limits;
    limits.maxPictureBytes = 3 * 300 * 200 * 4;
    QTextDocument doc;
    const RtfReader::Outcome outcome = RtfReader::read(rtf, doc, limits);
    QCOMPARE(outcome.pictures, 3);
    QVERIFY(!outcome.pictureLimitReached);
    const QList<QImage> images = imagesOf(doc);
    qint64 kept = 0;
    for (int i = 0; i < images.size(); ++i) {
        QVERIFY(images.at(i).depth() <= 32);
        QVERIFY(near(images.at(i).pixelColor(150, 100), colours.at(i)));
        kept += images.at(i).sizeInBytes();
    }
    QVERIFY(kept <= limits.maxPictureBytes);
    QCOMPARE(outcome.pictureBytes, kept);
}

void TestRtfReader::deepColourPicturesAreDecodedSmall()
{
    // A 2400 x 1800 picture of 16 bits a channel shown at 1 inch (96 x 72) is made 8-bit and
    // small as it is read: its decoding holds about what its 8-bit twin's does, never the
    // picture whole (33 MB at 16 bits, 17 MB at 8).
    const QSize natural(2400, 1800), shown(96, 72);
    const QColor colour(40, 160, 90);
    const auto pngOf = [&](QImage::Format format) {
        QImage image(natural, format);
        image.fill(colour);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return png;
    };
    const QByteArray deep = pngOf(QImage::Format_RGBX64), twin = pngOf(QImage::Format_RGB32);
    int bits = 0;
    QVERIFY(PngDecoder::header(deep, nullptr, &bits));
    QCOMPARE(bits, 16);

    // Qt's image readers allowed less than the picture whole: it is read all the same.
    const int qtLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(16);
    QTextDocument doc;
    const RtfReader::Outcome outcome = RtfReader::read(
        "{\\rtf1{\\pict\\pngblip\\picwgoal1440\\pichgoal1080 " + deep.toHex() + "}}", doc, {});
    QImageReader::setAllocationLimit(qtLimit);
    QCOMPARE(describe(doc), QStringLiteral("<picture 96x72>"));
    const QImage kept = imagesOf(doc).value(0);
    QCOMPARE(kept.size(), shown);
    QVERIFY(kept.depth() <= 32);
    QVERIFY2(near(kept.pixelColor(48, 36), colour), qPrintable(kept.pixelColor(48, 36).name()));
    QCOMPARE(outcome.pictureBytes, qint64(96 * 72 * 4));

    qint64 deepPeak = 0, twinPeak = 0;
    const qint64 limit = 256LL * 1024 * 1024;
    QCOMPARE(PngDecoder::decode(deep, shown, limit, &deepPeak).size(), shown);
    QCOMPARE(PngDecoder::decode(twin, shown, limit, &twinPeak).size(), shown);
    const QString peaks = QStringLiteral("16-bit %1 bytes, 8-bit %2").arg(deepPeak).arg(twinPeak);
    QVERIFY2(twinPeak > 0 && deepPeak <= twinPeak + 4 * natural.width() * 8, qPrintable(peaks));
    QVERIFY2(deepPeak < qint64(natural.width()) * natural.height() * 4 / 16, qPrintable(peaks));
}

void TestRtfReader::deepColourPicturesDecodedAsTheyCome_data()
{
    QTest::addColumn<bool>("interlaced");
    QTest::addColumn<QByteArray>("damage");
    QTest::newRow("in rows") << false << QByteArray();
    QTest::newRow("interlaced") << true << QByteArray();
    QTest::newRow("its pixels' checksum wrong: a frame") << false << QByteArray("checksum");
    QTest::newRow("cut before its end: a frame") << true << QByteArray("cut");
}

void TestRtfReader::deepColourPicturesDecodedAsTheyCome()
{
    // A 16-bit picture with real low bytes is decoded as its hex is read, the file coming a few
    // bytes at a time (its hex in lines, cut anywhere) or whole: the colours of its 8-bit twin,
    // or a frame when it is damaged.
    QFETCH(bool, interlaced);
    QFETCH(QByteArray, damage);
    QImage picture(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 255 / 300, y * 255 / 200, 200 - (x + y) / 4));
    quint32 noise = 11;
    QByteArray deep = RtfPictures::png16(picture, interlaced, [&noise](int, int, int) {
        noise = noise * 1664525u + 1013904223u;
        return int(noise >> 24);
    });
    if (damage == "checksum") {
        const qsizetype pixels = deep.indexOf("IDAT");
        deep[pixels + 100] = char(deep.at(pixels + 100) ^ 0x55);
    } else if (damage == "cut") {
        deep.chop(200);
    }
    QByteArray lines;
    const QByteArray hex = deep.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 127)
        lines += hex.mid(i, 127) + "\r\n";
    const QByteArray rtf = "{\\rtf1{\\pict\\pngblip\\picwgoal900\\pichgoal600\r\n" + lines + "}}";
    QByteArray twinPng;
    QBuffer buffer(&twinPng);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    QTextDocument twinDoc;
    RtfReader::read("{\\rtf1{\\pict\\pngblip\\picwgoal900\\pichgoal600 " + twinPng.toHex() + "}}",
                    twinDoc, {});
    const QImage twin = imagesOf(twinDoc).value(0);
    QCOMPARE(twin.size(), QSize(60, 40));

    for (const bool trickled : {false, true}) {
        QTextDocument doc;
        Trickle trickle(rtf);
        QBuffer whole;
        whole.setData(rtf);
        whole.open(QIODevice::ReadOnly);
        const RtfReader::Outcome outcome =
            RtfReader::read(trickled ? static_cast<QIODevice &>(trickle) : whole, doc, {});
        if (!damage.isEmpty()) {
            QCOMPARE(describe(doc), QStringLiteral("<frame 60x40>"));
            QCOMPARE(outcome.pictures, 0);
            continue;
        }
        QCOMPARE(describe(doc), QStringLiteral("<picture 60x40>"));
        const QImage image = imagesOf(doc).value(0);
        QCOMPARE(outcome.pictureBytes, image.sizeInBytes());
        for (const QPoint at : {QPoint(0, 0), QPoint(30, 20), QPoint(59, 39), QPoint(45, 5)})
            QVERIFY2(near(image.pixelColor(at), twin.pixelColor(at)),
                     qPrintable(image.pixelColor(at).name() + twin.pixelColor(at).name()));
    }
}

void TestRtfReader::tables_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("shown");

    // A document that begins with a table has an empty paragraph before it, as every
    // document shown in a pane has.
    // Groups around rows and cells, as some writers put them.
    QTest::newRow("rows and cells in groups")
        << QByteArray("{\\rtf1 {\\trowd\\cellx1000\\cellx2000{\\pard\\intbl a\\cell}"
                      "{\\pard\\intbl b\\cell}\\row}{\\trowd\\cellx1000\\cellx2000"
                      "{\\pard\\intbl c\\cell}{\\pard\\intbl d\\cell}\\row}\\pard after}")
        << " | [0,0]a | [0,1]b | [1,0]c | [1,1]d | after";
    // Definitions repeated after the cells, before the row ends.
    QTest::newRow("row defined again after its cells")
        << QByteArray("{\\rtf1\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell"
                      "\\trowd\\cellx1000\\cellx2000\\row\\pard\\intbl c\\cell d\\cell\\trowd"
                      "\\cellx1000\\cellx2000\\row}")
        << " | [0,0]a | [0,1]b | [1,0]c | [1,1]d | ";
    QTest::newRow("paragraphs in a cell, a cell's format kept")
        << QByteArray("{\\rtf1\\trowd\\cellx1000\\pard\\intbl\\qc one\\par {\\i two}\\cell\\row}")
        << " | [0,0][centre]one | [0,0][centre]two{i} | ";
    QTest::newRow("empty rows and cells kept")
        << QByteArray("{\\rtf1\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl\\cell\\cell"
                      "\\cell\\row\\pard\\intbl\\cell x\\cell\\cell\\row\\pard end}")
        << " | [0,0] | [0,1] | [0,2] | [1,0] | [1,1]x | [1,2] | end";
    QTest::newRow("a row with more cells widens the table")
        << QByteArray("{\\rtf1\\pard\\intbl a\\cell\\row\\pard\\intbl b\\cell c\\cell\\row}")
        << " | [0,0]a | [0,1] | [1,0]b | [1,1]c | ";
    QTest::newRow("two tables apart")
        << QByteArray("{\\rtf1\\pard\\intbl a\\cell\\row\\pard x\\par\\pard\\intbl b\\cell\\row}")
        << " | [0,0]a | x | [0,0]b | ";
    QTest::newRow("a table nested in a cell is kept in it")
        << QByteArray("{\\rtf1\\trowd\\cellx4000\\pard\\intbl outer\\par"
                      "\\pard\\intbl\\itap2 n1\\nestcell n2\\nestcell{\\*\\nesttableprops\\trowd"
                      "\\cellx1000\\cellx2000\\nestrow}{\\nonesttables\\par}"
                      "\\pard\\intbl\\itap2 n3\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000"
                      "\\nestrow}{\\nonesttables\\par}\\pard\\intbl\\itap1 \\cell\\row}")
        << " | [0,0]outer | [0,0]n1<tab>n2<tab> | [0,0]n3<tab> | [0,0] | ";
    QTest::newRow("a list item's number in a cell stays in it")
        << QByteArray("{\\rtf1\\trowd\\cellx1000\\pard\\intbl{\\listtext\\pard\\plain 1.\\tab}a"
                      "\\cell\\row}")
        << " | [0,0]1.<tab>a | ";
    QTest::newRow("cells outside any table are apart")
        << QByteArray("{\\rtf1 a\\cell b\\row c}") << "a<tab>b | c";
    // A cell merged across columns: LibreOffice and AbiWord write its row with fewer, wider
    // cells. The columns are made from every row's edges.
    QTest::newRow("LibreOffice: a heading across the table, a value across two columns")
        << QByteArray(
               "{\\rtf1\\trowd\\trql\\cellx9071\\pard\\plain \\intbl\\ql{\\loch Weather}\\cell"
               "\\row\\pard\\trowd\\trql\\cellx2267\\cellx4534\\cellx6801\\cellx9071\\pard"
               "\\plain \\intbl{\\loch Day}\\cell\\pard\\plain \\intbl{\\loch Morning}\\cell\\pard"
               "\\plain \\intbl{\\loch Afternoon}\\cell\\pard\\plain \\intbl{\\loch "
               "Rain}\\cell\\row"
               "\\pard\\trowd\\trql\\cellx2267\\cellx6801\\cellx9071\\pard\\plain \\intbl{\\loch "
               "Mon}"
               "\\cell\\pard\\plain \\intbl{\\loch sunny}\\cell\\pard\\plain \\intbl{\\loch "
               "0}\\cell"
               "\\row\\pard\\pard\\plain \\ql\\loch\n\\par }")
        << " | [0,0-3]Weather | [1,0]Day | [1,1]Morning | [1,2]Afternoon | [1,3]Rain | [2,0]Mon | "
           "[2,1-2]sunny | [2,3]0 |  | ";
    QTest::newRow("AbiWord: a value across two columns, a row of one cell")
        << QByteArray(
               "{\\rtf1\\trowd \\trleft0\\cellx2283\\cellx6778\\cellx9025\\pard\\plain\\intbl"
               "{\\f0\\fs24 Mon}\\cell\\pard\\plain\\intbl{\\f0\\fs24 sunny}\\cell\\pard\\plain"
               "\\intbl{\\f0\\fs24 0}\\cell\\row\\trowd \\trleft0\\cellx2283\\cellx4530\\cellx6778"
               "\\cellx9025\\pard\\plain\\intbl{\\f0\\fs24 Day}\\cell\\pard\\plain\\intbl"
               "{\\f0\\fs24 Morning}\\cell\\pard\\plain\\intbl\\cell\\pard\\plain\\intbl"
               "{\\f0\\fs24 Rain}\\cell\\row\\trowd \\trleft0\\cellx9025\\pard\\plain\\intbl"
               "{\\f0\\fs24 Total}\\cell\\row}")
        << " | [0,0]Mon | [0,1-2]sunny | [0,3]0 | [1,0]Day | [1,1]Morning | [1,2] | [1,3]Rain | "
           "[2,0-3]Total | ";
    QTest::newRow("cells merged by \\clmgf and \\clmrg")
        << QByteArray(
               "{\\rtf1\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl a\\cell b\\cell"
               " c\\cell\\row\\trowd\\clmgf\\cellx2000\\clmrg\\cellx4000\\cellx6000\\pard\\intbl"
               "\\qc across\\cell\\pard\\intbl\\cell\\pard\\intbl z\\cell\\row"
               "\\trowd\\cellx2000\\clmgf\\cellx4000\\clmrg\\cellx6000\\pard\\intbl x\\cell y\\cell"
               " more\\cell\\row}")
        << " | [0,0]a | [0,1]b | [0,2]c | [1,0-1][centre]across | [1,2]z | [2,0]x | "
           "[2,1-2]y<tab>more | ";
    QTest::newRow("cut inside a row")
        << QByteArray("{\\rtf1\\trowd\\cellx100\\pard\\intbl a\\cell b") << " | [0,0]a | [0,1]b | ";
    QByteArray wide = "{\\rtf1\\pard\\intbl ";
    for (int i = 0; i < RtfReader::kMaxColumns + 2; ++i)
        wide += QByteArray::number(i) + "\\cell ";
    QString wideShown = QStringLiteral(" | ");
    for (int i = 0; i < RtfReader::kMaxColumns - 1; ++i)
        wideShown += QStringLiteral("[0,%1]%1 | ").arg(i);
    wideShown += QStringLiteral("[0,%1]%1<tab>%2<tab>%3<tab> | ")
                     .arg(RtfReader::kMaxColumns - 1)
                     .arg(RtfReader::kMaxColumns)
                     .arg(RtfReader::kMaxColumns + 1);
    QTest::newRow("cells past the last column share it")
        << QByteArray(wide + "\\row}") << wideShown;
}

void TestRtfReader::tables()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, shown);
    QCOMPARE(read(rtf), shown);
}

void TestRtfReader::tablesKeepTheSpaceOfParagraphsInAndAroundThem()
{
    // Qt leaves out the space above a cell's first paragraph and below its last, and the
    // space between a table and the paragraphs next to it: the cell's padding (3 pixels) and
    // the table's margins take it, as word processors show it. LibreOffice writes \sa140 in
    // every cell.
    QTextDocument doc;
    RtfReader::read("{\\rtf1\\pard\\sa240 Before\\par\\trowd\\cellx2000\\cellx4000\\pard\\intbl"
                    "\\sb0\\sa140 Part\\cell\\pard\\intbl\\sb240 a\\par\\sa0 b\\cell\\row"
                    "\\trowd\\cellx2000\\cellx4000\\pard\\intbl plain\\cell\\cell\\row"
                    "\\pard\\sb120 After\\par}",
                    doc);
    QTextTable *table = QTextCursor(doc.begin().next()).currentTable();
    QVERIFY(table);
    const auto padding = [&](int row, int column) {
        const QTextTableCellFormat f = table->cellAt(row, column).format().toTableCellFormat();
        return std::pair(f.hasProperty(QTextFormat::TableCellTopPadding) ? f.topPadding() : -1,
                         f.hasProperty(QTextFormat::TableCellBottomPadding) ? f.bottomPadding()
                                                                            : -1);
    };
    QCOMPARE(padding(0, 0), std::pair(3.0, 3 + 140 / 15.0));
    QCOMPARE(padding(0, 1), std::pair(3 + 16.0, 3.0));
    QCOMPARE(padding(1, 0), std::pair(-1.0, -1.0)); // the table's own padding
    QCOMPARE(table->format().topMargin(), 16.0);
    QCOMPARE(table->format().bottomMargin(), 8.0);
}

void TestRtfReader::linesStopsAndEmptyCellsAsLaidOut()
{
    // As a pane lays them out, in a font of its own larger than the document's: stops where
    // the document sets them, lines at the pitch it asks for, and an empty cell (AbiWord's)
    // as high as a line of its row's text.
    QTextDocument doc;
    QFont paneFont(QStringLiteral("Liberation Serif"));
    paneFont.setPointSize(24);
    doc.setDefaultFont(paneFont);
    RtfReader::read(
        "{\\rtf1\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\\deftab709"
        "\\pard\\plain\\tqc\\tx4819\\tqr\\tx9638 Name:\\tab Class\\tab Date:\\par"
        "\\pard\\li720\\fi360\\tx2880 a\\tab bee\\par\\pard\\tx2880 a\\tab wasp\\tab cat\\par"
        "\\pard\\plain\\sl276\\slmult1 uno\\line dos\\line tres\\par"
        "\\pard\\plain one\\line two\\par"
        "\\trowd\\cellx4530\\cellx9025\\pard\\plain\\intbl{\\f0\\fs24 Tadpole}\\cell"
        "\\pard\\plain\\intbl\\cell\\row\\trowd\\cellx4530\\cellx9025\\pard\\plain\\intbl"
        "{\\f0\\fs24 Frog}\\cell\\pard\\plain\\intbl{\\f0\\fs24 Lungs}\\cell\\row"
        "\\trowd\\cellx4530\\cellx9025\\pard\\plain\\intbl{\\f0\\fs24 Egg}\\cell\\row}",
        doc);
    doc.setTextWidth(800);
    doc.size(); // lays it out
    const double margin = doc.documentMargin();
    const auto xOf = [&](const QString &text, bool end) {
        const QTextCursor found =
            doc.find(text, 0, QTextDocument::FindCaseSensitively | QTextDocument::FindWholeWords);
        const QTextBlock b = found.block();
        const int at = (end ? found.selectionEnd() : found.selectionStart()) - b.position();
        return b.layout()->lineForTextPosition(at).cursorToX(at) + b.layout()->position().x();
    };
    // Centred on 321.3 px, ending at 642.5 px from the text's edge.
    const double classMiddle =
        (xOf(QStringLiteral("Class"), false) + xOf(QStringLiteral("Class"), true)) / 2 - margin;
    QVERIFY2(std::abs(classMiddle - 4819 / 15.0) < 1, qPrintable(QString::number(classMiddle)));
    const double dateEnd = xOf(QStringLiteral("Date:"), true) - margin;
    QVERIFY2(std::abs(dateEnd - 9638 / 15.0) < 1, qPrintable(QString::number(dateEnd)));
    // In an indented paragraph the stop is still measured from the text's edge, and past the
    // last stop the document's own distance between stops (709 twips) goes on.
    QCOMPARE(qRound(xOf(QStringLiteral("bee"), false) - margin), 2880 / 15);
    QCOMPARE(qRound(xOf(QStringLiteral("wasp"), false) - margin), 2880 / 15);
    const double cat = xOf(QStringLiteral("cat"), false) - margin;
    QVERIFY2(xOf(QStringLiteral("wasp"), true) - margin < 5 * 709 / 15.0, "a stop passed");
    QVERIFY2(std::abs(cat - 5 * 709 / 15.0) < 1, qPrintable(QString::number(cat)));

    const auto pitch = [&](const QString &text) {
        const QTextBlock b = doc.find(text).block();
        return b.layout()->lineAt(1).y() - b.layout()->lineAt(0).y();
    };
    const double single = pitch(QStringLiteral("two"));
    QVERIFY(single > 15 && single < 25);
    const double proportional = pitch(QStringLiteral("tres"));
    QVERIFY2(std::abs(proportional - single * 1.15) < 0.1,
             qPrintable(QString::number(proportional)));

    QTextTable *table = nullptr;
    for (QTextBlock b = doc.begin(); b.isValid() && !table; b = b.next())
        table = QTextCursor(b).currentTable();
    QVERIFY(table);
    const auto rowHeight = [&](int row) {
        QTextCursor c = table->cellAt(row, 1).firstCursorPosition();
        const QTextBlock cellBlock = c.block();
        return doc.documentLayout()->blockBoundingRect(cellBlock).height();
    };
    QCOMPARE(rowHeight(0), rowHeight(1)); // empty against "Lungs"
    QCOMPARE(rowHeight(2), rowHeight(1)); // a cell the row leaves out
}

void TestRtfReader::mergedCellsStandUnderTheirHeadings_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QList<double>>("widths"); // of the columns, pixels
    QTest::addColumn<QStringList>("under");    // value, then the heading it stands under

    // A 16 cm table of four 4 cm columns under a heading across them all, as LibreOffice
    // writes it: no row but the second has every column's edges.
    const double quarter = 2267 / 15.0;
    QTest::newRow("LibreOffice")
        << QByteArray(
               "{\\rtf1\\trowd\\trql\\cellx9071\\pard\\plain\\intbl Weather across the week"
               "\\cell\\row\\trowd\\trql\\cellx2267\\cellx4534\\cellx6801\\cellx9071\\pard"
               "\\plain\\intbl Day\\cell\\pard\\plain\\intbl Morning\\cell\\pard\\plain\\intbl"
               " Afternoon\\cell\\pard\\plain\\intbl Rain\\cell\\row\\trowd\\trql\\cellx2267"
               "\\cellx6801\\cellx9071\\pard\\plain\\intbl Mon\\cell\\pard\\plain\\intbl sunny"
               "\\cell\\pard\\plain\\intbl 0\\cell\\row\\pard\\par}")
        << QList<double>{quarter, quarter, quarter, 9071 / 15.0 - 3 * quarter}
        << QStringList{QStringLiteral("Mon"),     QStringLiteral("Day"), QStringLiteral("sunny"),
                       QStringLiteral("Morning"), QStringLiteral("0"),   QStringLiteral("Rain"),
                       QStringLiteral("Weather"), QStringLiteral("Day")};
    // AbiWord's columns are of their own widths; a row of rooms under its headings after a
    // row whose first cell is wider.
    QTest::newRow("AbiWord")
        << QByteArray("{\\rtf1\\trowd \\trleft0\\cellx4530\\cellx9025\\pard\\plain\\intbl"
                      "{\\f0\\fs24 Class}\\cell\\pard\\plain\\intbl{\\f0\\fs24 Rooms}\\cell\\row"
                      "\\trowd \\trleft0\\cellx2283\\cellx4530\\cellx6778\\cellx9025\\pard\\plain"
                      "\\intbl{\\f0\\fs24 Frogs}\\cell\\pard\\plain\\intbl{\\f0\\fs24 Toads}\\cell"
                      "\\pard\\plain\\intbl{\\f0\\fs24 R1}\\cell\\pard\\plain\\intbl{\\f0\\fs24 R2}"
                      "\\cell\\row}")
        << QList<double>{2283 / 15.0, (4530 - 2283) / 15.0, (6778 - 4530) / 15.0,
                         (9025 - 6778) / 15.0}
        << QStringList{QStringLiteral("Frogs"), QStringLiteral("Class"), QStringLiteral("R1"),
                       QStringLiteral("Rooms")};
}

void TestRtfReader::mergedCellsStandUnderTheirHeadings()
{
    // Laid out as a pane lays it out: each column at its width, each value's left edge at its
    // heading's.
    QFETCH(QByteArray, rtf);
    QFETCH(QList<double>, widths);
    QFETCH(QStringList, under);
    QTextDocument doc;
    RtfReader::read(rtf, doc);
    doc.setTextWidth(900);
    doc.size();
    QTextTable *table = nullptr;
    for (QTextBlock b = doc.begin(); b.isValid() && !table; b = b.next())
        table = QTextCursor(b).currentTable();
    QVERIFY(table);
    QCOMPARE(table->columns(), int(widths.size()));
    const auto leftOf = [&](int row, int column) {
        const QTextBlock b = doc.findBlock(table->cellAt(row, column).firstPosition());
        return doc.documentLayout()->blockBoundingRect(b).left();
    };
    // The widest row has a cell in every column.
    int full = 0;
    for (int r = 0; r < table->rows(); ++r)
        if (table->cellAt(r, widths.size() - 1).column() == widths.size() - 1 &&
            table->cellAt(r, 1).column() == 1 && table->cellAt(r, 2).column() == 2)
            full = r;
    for (int c = 0; c + 1 < widths.size(); ++c) {
        const double width = leftOf(full, c + 1) - leftOf(full, c);
        QVERIFY2(std::abs(width - widths.at(c)) < 1,
                 qPrintable(QStringLiteral("column %1: %2").arg(c).arg(width)));
    }
    const auto xOf = [&](const QString &text) {
        const QTextCursor found = doc.find(text, 0, QTextDocument::FindWholeWords);
        return doc.documentLayout()->blockBoundingRect(found.block()).left();
    };
    for (int i = 0; i + 1 < under.size(); i += 2)
        QVERIFY2(std::abs(xOf(under.at(i)) - xOf(under.at(i + 1))) < 1,
                 qPrintable(under.at(i) + QStringLiteral(" under ") + under.at(i + 1)));
    // Each line of a heading holds whole words: no column is narrower than it should be.
    const QTextBlock heading = doc.find(under.at(1)).block();
    QCOMPARE(heading.layout()->lineCount(), 1);
}

void TestRtfReader::notesHeadersAndFooters_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("shown");

    // LibreOffice 7.4's footnote and endnote (\ftnalt), their marks in a superscript group
    // with the note: the notes after the text, under a line, footnotes first, each numbered
    // as its mark (endnotes i, ii as \aftnnrlc says).
    QTest::newRow("LibreOffice: a footnote and an endnote")
        << QByteArray(
               "{\\rtf1\\ftnnar\\aftnnrlc\\pard\\plain{\\loch Frogs lay eggs}{{\\super \\loch "
               "\\chftn{\\*\\footnote \\chftn\\pard\\plain \\li340\\fi-340\\fs20{\\loch \\tab In"
               " ponds in spring.}}}}{\\loch  and toads too}{{\\super \\loch \\chftn{\\*\\footnote"
               "\\ftnalt \\chftn\\pard\\plain \\li340\\fi-340\\fs20{\\loch \\tab Toads walk.}}}}"
               "{\\loch .}\\par}")
        << "Frogs lay eggs1{sup} and toads tooi{sup}. | [sb 16 sa 4]<picture 144x1> | "
           "[li 22.6667 fi -22.6667][tabs 22.67l]1<tab>In ponds in spring.{10pt} | "
           "[li 22.6667 fi -22.6667][tabs 22.67l]i<tab>Toads walk.{10pt} | ";
    // pandoc's: the mark before the note's group, the note's paragraph in a group of its own.
    QTest::newRow("pandoc: a footnote")
        << QByteArray(
               "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 \\fswiss Helvetica;}}\n{\\pard \\ql \\f0 "
               "\\sa180 \\li0 \\fi0 Frogs lay eggs.{\\super\\chftn}{\\*\\footnote\\chftn\\~"
               "\\plain\\pard {\\pard \\ql \\f0 \\sa180 \\li0 \\fi0 In ponds.\\par}\n}\\par}\n}")
        << "[sa 12]Frogs lay eggs.{Helvetica}1{sup Helvetica} | [sb 16 sa 4]<picture 144x1> | "
           "[sa 12]1\u00a0In ponds.{Helvetica} | ";
    QTest::newRow("a mark in a table cell, a note's own words and looks")
        << QByteArray("{\\rtf1\\trowd\\cellx2000\\pard\\intbl Egg{\\super\\chftn}{\\*\\footnote"
                      "\\pard\\plain{\\super\\chftn} Laid in {\\b water}.\\par}\\cell\\row\\pard "
                      "after{\\super\\chftn}{\\*\\footnote{\\super\\chftn} Two.}\\par}")
        << " | [0,0]Egg1{sup} | after2{sup} | [sb 16 sa 4]<picture 144x1> | 1{sup} Laid in "
           "water{b}. | 2{sup} Two. | ";
    // LibreOffice's header and footer, written before the body: shown once, before and after.
    QTest::newRow("LibreOffice: a header and a footer")
        << QByteArray(
               "{\\rtf1\\sectd\\sbknone{\\header\\pard\\plain \\s25\\ql{\\loch Frogs class"
               " sheet}\n\\par }{\\footer\\pard\\plain \\s26\\ql{\\loch Page end words}\n\\par }"
               "\\pard\\plain \\ql{\\loch Body text}\n\\par \\sect\\sectd{\\header\\pard "
               "Frogs class sheet\\par}\\pard\\plain More\\par}")
        << "Frogs class sheet | Body text | More | Page end words | ";
    // Word's left, right and first-page headers: the first page's where it has its own.
    QTest::newRow("the first page's header")
        << QByteArray("{\\rtf1\\titlepg{\\headerl Left}{\\headerr Right}{\\headerf First}{\\footerr"
                      " Foot\\par}Body\\par}")
        << "First | Body | Foot | ";
    QTest::newRow("a header with a table, a footer after the notes")
        << QByteArray("{\\rtf1{\\header\\trowd\\cellx1000\\pard\\intbl H\\cell\\row}"
                      "{\\footer F}\\pard Body{\\super\\chftn}{\\*\\footnote N}}")
        << " | [0,0]H | Body1{sup} | [sb 16 sa 4]<picture 144x1> | N | F | ";
    // LibreOffice ends a section's last paragraph with \par, then breaks the section: no empty
    // line before or after a section of two columns.
    QTest::newRow("LibreOffice: a section of two columns")
        << QByteArray(
               "{\\rtf1\\pard\\plain {\\loch Before}\n\\par \\sect\\sectd\\cols2\\colsx284"
               "\\sbknone\\pard\\plain \\s0\\ql{\\loch Left words}\n\\par \\pard\\plain {\\loch "
               "More words}\n\\par \\sect\\sectd\\sbknone\\pard\\plain {\\loch After}\n\\par }")
        << "Before | Left words | More words | After | ";
    QTest::newRow("a section ending with its text")
        << QByteArray("{\\rtf1 one\\sect two\\par\\par\\sect three}") << "one | two |  | three";
}

void TestRtfReader::notesHeadersAndFooters()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, shown);
    QCOMPARE(read(rtf), shown);
}

void TestRtfReader::rightToLeftLinesStandWhereTheirAlignmentSays_data()
{
    QTest::addColumn<QByteArray>("paragraph");
    QTest::addColumn<bool>("atRight");
    // \ql and \qr are the page's left and right edges in right-to-left text too, as the word
    // processors show them.
    const QByteArray lo = "\\pard\\plain \\s0\\rtlch\\af7\\afs24\\alang1081 \\ltrch\\lang1033"
                          "\\langfe2052\\hich\\af3\\loch\\nowidctlpar\\hyphpar0\\ltrpar\\cf0\\f3"
                          "\\fs24\\lang1033\\kerning1\\dbch\\af5\\langfe2052";
    const QByteArray arabic = "{\\rtlch \\ltrch\\loch \\u1605\\'3f\\u1585\\'3f\\u1581\\'3f\\u1576"
                              "\\'3f\\u1575\\'3f \\u1576\\'3f\\u1575\\'3f\\u1604\\'3f\\u1593\\'3f"
                              "\\u1575\\'3f\\u1604\\'3f\\u1605\\'3f}\r\n\\par ";
    const QByteArray hebrew = "{\\rtlch \\ltrch\\loch \\u1513\\'3f\\u1500\\'3f\\u1493\\'3f\\u1501"
                              "\\'3f \\u1506\\'3f\\u1493\\'3f\\u1500\\'3f\\u1501\\'3f}\r\n\\par ";
    QTest::newRow("LibreOffice, Arabic aligned to the right")
        << QByteArray(lo + "\\qr\\rtlpar" + arabic) << true;
    QTest::newRow("LibreOffice, Hebrew aligned to the right")
        << QByteArray(lo + "\\qr\\rtlpar" + hebrew) << true;
    QTest::newRow("LibreOffice, Arabic aligned to the left")
        << QByteArray(lo + "\\ql\\rtlpar" + arabic) << false;
    QTest::newRow("LibreOffice, Arabic with no alignment of its own")
        << QByteArray(lo + "\\rtlpar" + arabic) << false;
    QTest::newRow("AbiWord, Hebrew aligned to the right")
        << QByteArray("\\pard\\plain\\rtlpar\\qr\\s32\\sl240\\slmult1\\itap0{\\s32\\f0\\fs24"
                      "\\lang1033{\\*\\listtag0}\\uc0\\u1513 \\uc0\\u1500 \\uc0\\u1493 \\uc0\\u1501 "
                      " \\uc0\\u1506 \\uc0\\u1493 \\uc0\\u1500 \\uc0\\u1501 }{\\s32\\f0\\fs24"
                      "\\lang1033{\\*\\listtag0}\\par}")
        << true;
    QTest::newRow("pandoc, Hebrew (it writes no direction)")
        << QByteArray("{\\pard \\ql \\f0 \\sa0 \\li0 \\fi0 \\u1513?\\u1500?\\u1493?\\u1501? "
                      "\\u1506?\\u1493?\\u1500?\\u1501?\\par}")
        << false;
}

void TestRtfReader::rightToLeftLinesStandWhereTheirAlignmentSays()
{
    QFETCH(QByteArray, paragraph);
    QFETCH(bool, atRight);
    QTextDocument doc;
    RtfReader::read("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}" + paragraph +
                        "}",
                    doc);
    doc.setTextWidth(600);
    doc.size(); // lays it out
    const QTextBlock block = doc.begin();
    QVERIFY(block.text().size() > 5);
    QTextLayout *layout = block.layout();
    QCOMPARE(layout->lineCount(), 1);
    const QTextLine line = layout->lineAt(0);
    const double left = layout->position().x() + line.naturalTextRect().left();
    const double right = layout->position().x() + line.naturalTextRect().right();
    const double margin = doc.documentMargin();
    if (atRight)
        QVERIFY2(std::abs(right - (600 - margin)) < 2, qPrintable(QString::number(right)));
    else
        QVERIFY2(std::abs(left - margin) < 2, qPrintable(QString::number(left)));
}

void TestRtfReader::longTablesAreBounded()
{
    // A long table of text keeps every cell, in order, in tables one after another.
    QByteArray rows = "{\\rtf1\\trowd\\cellx1000\\cellx2000\\pard\\intbl ";
    QStringList expected;
    for (int i = 0; i < 1200; ++i) {
        rows += "a" + QByteArray::number(i) + "\\cell b" + QByteArray::number(i) + "\\cell\\row ";
        expected << QStringLiteral("a%1").arg(i) << QStringLiteral("b%1").arg(i);
    }
    QTextDocument doc;
    RtfReader::Outcome outcome = RtfReader::read(rows + "}", doc, {});
    QVERIFY(!outcome.textLimitReached);
    QStringList cells;
    QSet<QTextTable *> tables;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (QTextTable *t = QTextCursor(b).currentTable()) {
            tables.insert(t);
            cells << b.text();
        }
    QCOMPARE(cells, expected);
    QVERIFY(tables.size() > 1);
    for (QTextTable *t : std::as_const(tables))
        QCOMPARE(t->columns(), 2);

    // Rows of many empty cells, a few bytes each, end at the text limit.
    QByteArray empty = "{\\rtf1\\trowd";
    for (int i = 1; i <= RtfReader::kMaxColumns; ++i)
        empty += "\\cellx" + QByteArray::number(i * 100);
    empty += "\\pard\\intbl" + QByteArray(100000 * 4, 'x').replace("xxxx", "\\row") + "}";
    RtfReader::Limits limits;
    limits.maxTextCharacters = 200'000;
    outcome = RtfReader::read(empty, doc, limits);
    QVERIFY(outcome.textLimitReached);
    QVERIFY(outcome.textCharacters <= limits.maxTextCharacters);
}

void TestRtfReader::replacesWhatTheDocumentHeld()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("old text\nmore"));
    RtfReader::read("{\\rtf1 new}", doc);
    QCOMPARE(doc.toPlainText(), QStringLiteral("new"));
    // Loading leaves nothing to undo in a pane.
    QVERIFY(!doc.isUndoAvailable());
}

void TestRtfReader::hostileInputIsBounded_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("shown");

    QTest::newRow("deep nesting") << QByteArray("{\\rtf1 a") + QByteArray(200000, '{') + "deep" +
                                         QByteArray(200000, '}') + "b}"
                                  << "ab";
    QTest::newRow("nesting just inside the limit")
        << QByteArray("{\\rtf1 a ") + QByteArray(RtfReader::kMaxDepth - 1, '{') + "\\b in" +
               QByteArray(RtfReader::kMaxDepth - 1, '}') + " b}"
        << "a in{b} b";
    QTest::newRow("huge size") << QByteArray("{\\rtf1\\fs99999999999999999999999 x}")
                               << "x{1638pt}";
    QTest::newRow("huge negative size") << QByteArray("{\\rtf1\\fs-99999999999999 x}") << "x";
    QTest::newRow("huge unicode and fallback count")
        << QByteArray("{\\rtf1\\uc99999999999\\u99999999999 abc}") << QString(QChar(0xFFFF));
    QTest::newRow("huge binary length") << QByteArray("{\\rtf1 a\\bin999999999999 bcd}") << "a";
    QTest::newRow("huge colour and font numbers")
        << QByteArray("{\\rtf1{\\colortbl;\\red99999\\green-5\\blue7;}\\cf99999999999\\f-99999999 x"
                      "\\cf1 y}")
        << "xy{#ff0007}";
    QTest::newRow("very long control word")
        << QByteArray("{\\rtf1 \\") + QByteArray(100000, 'b') + " x}"
        << "x";
    QTest::newRow("a note's \\bin data is no brace")
        << QByteArray("{\\rtf1 a{\\super\\chftn}{\\*\\footnote n\\bin3 }{}x}b}")
        << "a1{sup}b | [sb 16 sa 4]<picture 144x1> | nx | ";
    QTest::newRow("a note cut short")
        << QByteArray("{\\rtf1 a{\\super\\chftn}{\\*\\footnote n{\\b m")
        << "a1{sup} | [sb 16 sa 4]<picture 144x1> | nm{b} | ";
    QTest::newRow("many stray braces") << QByteArray(50000, '}') + "{\\rtf1 ok}"
                                       << "ok";
    // Nothing is taller than a page (A4, 1123 pixels): thousands of lines at the largest
    // spacing the format allows would hold the window for a minute as they are laid out.
    QTest::newRow("line heights and spaces no taller than a page")
        << QByteArray("{\\rtf1\\pard\\sl-31680 a\\line b\\par\\pard\\sl31680\\slmult1 c\\par"
                      "\\pard\\sl31680 d\\par\\pard\\sb31680\\sa31680 e\\par\\pard "
                      "f{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright1500\\shpbottom99999"
                      "{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv 255}}}}}")
        << "[lh =1123]a<br>b | [lh 1000%]c | [lh >=1123]d | [sb 1123 sa 1123]e | f<picture "
           "100x1123>";
    // Qt places each tab of a line by going over its stops again: past 256 in a paragraph, in
    // one run or in many, the tabs are blanks; the next paragraph has its own.
    QByteArray tabs = "{\\rtf1\\pard\\tx720\\tx1440 ";
    for (int i = 0; i < 300; ++i)
        tabs += (i % 2 ? "\\tab " : "{\\b\\tab}");
    tabs += "x\\par\\tab y}";
    QString tabsShown = QStringLiteral("[tabs 48l 96l]");
    for (int i = 0; i < 300; ++i)
        tabsShown += (i < 256 ? QStringLiteral("<tab>") : QStringLiteral(" ")) +
                     (i % 2 ? QString() : QStringLiteral("{b}"));
    tabsShown += QStringLiteral("x | [tabs 48l 96l]<tab>y");
    QTest::newRow("tabs past a bound in a paragraph are blanks") << tabs << tabsShown;
}

void TestRtfReader::hostileInputIsBounded()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, shown);
    QCOMPARE(read(rtf), shown);
}

// Qt lays a block out whole: a paragraph of hundreds of lines goes on in blocks of its own,
// each after 200 line breaks (which it takes the place of), or after 4,000 characters at a
// blank or a tab, which the block keeps. The pieces keep the paragraph's indent and tab stops;
// only the first has its space above, its first line's indent and its number, only the last
// its space below.
void TestRtfReader::longParagraphsGoOnInBlocks_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("shown");

    const auto lines = [](int from, int to) {
        QByteArray rtf;
        QString shown;
        for (int i = from; i <= to; ++i) {
            rtf += "w" + QByteArray::number(i) + (i < to ? "\\line " : "");
            shown += QStringLiteral("w%1").arg(i) + (i < to ? QStringLiteral("<br>") : QString());
        }
        return std::pair{rtf, shown};
    };
    const auto [all, allShown] = lines(1, 450);
    const QString first = lines(1, 200).second, second = lines(201, 400).second,
                  third = lines(401, 450).second;
    QTest::newRow("line breaks")
        << QByteArray("{\\rtf1\\pard\\li720\\fi360\\sb120\\sa240\\sl-300\\tx1440 ") + all +
               "\\par\\pard next}"
        << "[li 48 fi 24][sb 8][lh =20][tabs 24l]" + first + " | [li 48 fi 0][lh =20][tabs 24l]" +
               second + " | [li 48 fi 0][sa 16][lh =20][tabs 24l]" + third + " | next";
    QTest::newRow("a list item's number at its start")
        << QByteArray("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat1"
                      "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid5}}"
                      "{\\*\\listoverridetable{\\listoverride\\listid5\\ls1}}\\pard\\ls1 ") +
               all + "}"
        << "1.<tab>" + first + " | " + second + " | " + third;
    QTest::newRow("in a table's cell")
        << QByteArray("{\\rtf1\\trowd\\cellx2000\\cellx4000\\pard\\intbl ") + all +
               "\\cell b\\cell\\row}"
        << " | [0,0]" + first + " | [0,0]" + second + " | [0,0]" + third + " | [0,1]b | ";

    // 2,500 words and tabs: the block ends at the 4,000th character, a tab; the tabs past 256
    // in the paragraph are blanks, counted on across its blocks.
    QByteArray tabs = "{\\rtf1\\pard ";
    QString tabsFirst, tabsSecond;
    for (int i = 0; i < 2500; ++i) {
        tabs += "a\\tab ";
        (i < 2000 ? tabsFirst : tabsSecond) +=
            QStringLiteral("a") + (i < 256 ? QStringLiteral("<tab>") : QStringLiteral(" "));
    }
    tabs += "\\par}";
    QTest::newRow("words and tabs") << tabs << tabsFirst + " | " + tabsSecond + " | ";
}

void TestRtfReader::longParagraphsGoOnInBlocks()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, shown);
    QCOMPARE(read(rtf), shown);
}

namespace {

// Qt's page height when a document has none (INT_MAX / 256): a line laid out across it holds
// the window for good.
constexpr double kQtPageHeight = 8'388'607;

// The height the document is laid out at, its text width the narrowest the reader allows for.
double laidOutHeight(QTextDocument &doc)
{
    doc.setPageSize(
        QSizeF(RtfReader::Limits().narrowestWidth + 2 * doc.documentMargin(), -1));
    return doc.documentLayout()->documentSize().height();
}

QByteArray repeated(const QByteArray &piece, int times)
{
    return piece.repeated(times);
}

} // namespace

// The reader's estimate of the height it has read is never below the height Qt lays the
// document out at (at the narrowest width it allows for, and so at any wider one), whatever
// the document holds, and not far above it for ordinary text, which it would cut.
void TestRtfReader::heightEstimateIsNeverBelowTheLayout_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<double>("most"); // the most the estimate may be over the layout, times

    const QByteArray sentence = "The quick brown fox jumps over the lazy dog, and then it rests. ";
    QTest::newRow("paragraphs of prose")
        << "{\\rtf1 " + repeated(sentence.repeated(3) + "\\par ", 300) + "}" << 2.5;
    QTest::newRow("one long paragraph")
        << "{\\rtf1 " + sentence.repeated(2000) + "}" << 2.5;
    QTest::newRow("a word of 20,000 letters")
        << "{\\rtf1 " + QByteArray(20000, 'a') + "}" << 2.5;
    QTest::newRow("bold capitals, wide ones")
        << "{\\rtf1\\b " + repeated("WMWMWMWMWMWM ", 3000) + "\\b0 " + QByteArray(5000, 'W') +
               "}"
        << 4.0;
    // Words a little under half the line: each line holds one, as the estimate allows for.
    QTest::newRow("words of half a line")
        << "{\\rtf1 " + repeated(QByteArray(19, 'm') + ' ', 2000) + "}" << 4.0;
    QTest::newRow("hyphens and slashes inside words")
        << "{\\rtf1 " + repeated("mmmmmmmmmmmmmmmmm-mmmmmmmmm/", 1500) + "}" << 4.0;
    QTest::newRow("ideographs")
        << "{\\rtf1 " + repeated("\\u28450?\\u23383?", 5000) + "}" << 4.0;
    QTest::newRow("characters outside the first plane")
        << "{\\rtf1 " + repeated("\\u-10179?\\u-8704? ", 3000) + "}" << 6.0;
    QTest::newRow("tabs at far stops")
        << "{\\rtf1\\pard\\tx5000\\tx5800 " + repeated("word\\tab ", 250) + "\\par}" << 6.0;
    QTest::newRow("the largest letters")
        << "{\\rtf1\\fs3276 " + repeated("a\\par ", 20) + repeated("ab cd ", 30) + "}" << 3.0;
    QTest::newRow("line spacing: exactly, at least, multiples, space around")
        << "{\\rtf1\\pard\\sl-600 " + sentence.repeated(40) + "\\par\\pard\\sl900 " +
               sentence.repeated(40) + "\\par\\pard\\sl720\\slmult1 " + sentence.repeated(40) +
               "\\par\\pard\\sb600\\sa600 " + repeated("a\\par ", 50) + "}"
        << 3.0;
    // Counted a line at a time, lines of a few words come to their height: 5,000 of them a
    // page high each (5,600,000 pixels) are not cut.
    QByteArray pageLines = "{\\rtf1\\pard\\sl-16838 ";
    for (int i = 1; i <= 600; ++i)
        pageLines += "Line " + QByteArray::number(i) + "\\line ";
    QTest::newRow("short lines a page high") << pageLines + "\\par}" << 1.1;
    QTest::newRow("indents")
        << "{\\rtf1\\pard\\li4000\\ri1000\\fi-500 " + sentence.repeated(80) +
               "\\par\\pard\\li31680 " + QByteArray(300, 'x') + "}"
        << 12.0;
    // Cells a word or two wide, where the words may each make a line.
    QTest::newRow("narrow cells")
        << "{\\rtf1 " +
               repeated("\\trowd\\cellx600\\cellx1200\\cellx1800\\cellx6000\\pard\\intbl " +
                            sentence + "\\cell " + sentence + "\\cell a\\cell " +
                            sentence.repeated(3) + "\\par second\\cell\\row ",
                        60) +
               "}"
        << 8.0;
    // A register of pupils, as a word processor writes a long one: its rows split into
    // tables of 50.
    QTest::newRow("a register's rows")
        << "{\\rtf1\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard The register:\\par " +
               repeated("\\trowd\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs"
                        "\\clbrdrr\\brdrs\\cellx2500\\clbrdrt\\brdrs\\clbrdrl\\brdrs"
                        "\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx7500\\pard\\intbl Row 12345"
                        "\\cell Pupil number 12345 present\\cell\\row\n",
                        1000) +
               "\\pard The end.\\par}"
        << 1.3;
    QTest::newRow("pictures")
        << "{\\rtf1 " +
               repeated("a {\\pict\\wmetafile8\\picwgoal3000\\pichgoal2000 00}b "
                        "{\\pict\\wmetafile8\\picwgoal9000\\pichgoal300 00}\\par ",
                        40) +
               "}"
        << 3.0;
    QTest::newRow("a text box")
        << "{\\rtf1 a{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2000\\shpbottom1000"
           "{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt " +
               sentence.repeated(30) + "\\par " + sentence.repeated(30) + "}}}b\\par}"
        << 6.0;
}

void TestRtfReader::heightEstimateIsNeverBelowTheLayout()
{
    QFETCH(QByteArray, rtf);
    QFETCH(double, most);
    QTextDocument doc;
    const RtfReader::Outcome outcome = RtfReader::read(rtf, doc, {});
    QVERIFY(!outcome.heightLimitReached);
    const double height = laidOutHeight(doc);
    QVERIFY2(outcome.height >= height && outcome.height <= most * height + 200,
             qPrintable(QStringLiteral("estimated %1, laid out at %2")
                            .arg(outcome.height)
                            .arg(height)));
}

// Documents made to be laid out past Qt's page height stop where the estimate passes the
// limit, well before it, with a plain note at their end that the rest is not shown: laid out,
// they end above Qt's page height (laid out past it, the layout would never end).
void TestRtfReader::tallDocumentsAreCut_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("lastText"); // how the last block before the note ends

    QTest::newRow("3,000 one-letter paragraphs at 1,638 pt")
        << "{\\rtf1\\fs3276 " + repeated("a\\par ", 3000) + "}" << "a";
    QTest::newRow("100,000 paragraphs at 60 pt")
        << "{\\rtf1\\fs120 " + repeated("a\\par ", 100000) + "}" << "a";
    QTest::newRow("7,500 lines a page high")
        << "{\\rtf1\\pard\\sl-16838 " + repeated("a\\line ", 7500) + "\\par}" << "a";
    QTest::newRow("7,500 paragraphs with a page above each")
        << "{\\rtf1\\pard\\sb16838 " + repeated("a\\par ", 7500) + "}" << "a";
    QTest::newRow("rows of page-high cells")
        << "{\\rtf1 " +
               repeated("\\trowd\\cellx3000\\cellx6000\\pard\\intbl\\sl-16838 a\\cell b\\cell\\row ",
                        7500) +
               "}"
        << "a";
}

void TestRtfReader::tallDocumentsAreCut()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, lastText);
    QTextDocument doc;
    const RtfReader::Outcome outcome = RtfReader::read(rtf, doc, {});
    QVERIFY(outcome.heightLimitReached);
    QVERIFY(outcome.height > RtfReader::Limits().maxHeight);
    QVERIFY(!outcome.textLimitReached);
    const QTextBlock note = doc.lastBlock();
    QCOMPARE(note.text(), QString::fromLatin1(RtfReader::kHeightNote));
    QVERIFY(!QTextCursor(note).currentTable());
    QCOMPARE(note.charFormat().fontWeight(), QFont::Normal);
    QCOMPARE(note.blockFormat().lineHeightType(), int(QTextBlockFormat::SingleHeight));
    QTextBlock before = note.previous();
    while (before.isValid() && before.text().isEmpty())
        before = before.previous();
    QVERIFY(before.isValid());
    QVERIFY2(before.text().endsWith(lastText), qPrintable(before.text().right(20)));
    const double height = laidOutHeight(doc);
    QVERIFY2(height < kQtPageHeight, qPrintable(QString::number(height)));
    QVERIFY2(height <= outcome.height, qPrintable(QString::number(height)));
}

void TestRtfReader::documentKind_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("rich");
    QTest::newRow("rtf") << QByteArray("{\\rtf1 x}") << true;
    QTest::newRow("bare header") << QByteArray("{\\rtf") << true;
    QTest::newRow("text") << QByteArray("Hello") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("leading blank") << QByteArray(" {\\rtf1 x}") << false;
    QTest::newRow("other case") << QByteArray("{\\RTF1 x}") << false;
}

void TestRtfReader::documentKind()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, rich);
    QCOMPARE(RtfReader::isRichText(bytes), rich);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestRtfReader t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_rtfreader.moc"
