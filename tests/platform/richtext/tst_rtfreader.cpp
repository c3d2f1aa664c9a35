// The rich text reader: small documents to their text and formats, damaged and hostile ones
// to what can be read, without hanging or crashing.

#include "platform/richtext/RtfReader.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace {

// The document as "text{formats}" runs, paragraphs joined by " | ". Formats are listed only
// where they differ from plain 12 pt text in the default family and colour: b, i, u, the size,
// the family and the colour. A line break shows as "<br>", a tab as "<tab>".
QString describe(const QTextDocument &doc)
{
    QStringList blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QString out;
        if (b.blockFormat().alignment() & Qt::AlignHCenter)
            out += QStringLiteral("[centre]");
        else if (b.blockFormat().alignment() & Qt::AlignRight)
            out += QStringLiteral("[right]");
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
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
            if (cf.hasProperty(QTextFormat::FontPointSize) && cf.fontPointSize() != 12.0)
                fmt << QString::number(cf.fontPointSize()) + QStringLiteral("pt");
            const QStringList families = cf.fontFamilies().toStringList();
            if (!families.isEmpty())
                fmt << families.join(QLatin1Char(','));
            if (cf.hasProperty(QTextFormat::ForegroundBrush))
                fmt << cf.foreground().color().name();
            out += text;
            if (!fmt.isEmpty())
                out += u'{' + fmt.join(QLatin1Char(' ')) + u'}';
        }
        blocks << out;
    }
    return blocks.join(QStringLiteral(" | "));
}

QString read(const QByteArray &rtf)
{
    QTextDocument doc;
    RtfReader::read(rtf, doc);
    return describe(doc);
}

} // namespace

class TestRtfReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void textAndFormats_data();
    void textAndFormats();
    void replacesWhatTheDocumentHeld();
    void hostileInputIsBounded_data();
    void hostileInputIsBounded();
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
    QTest::newRow("picture") << QByteArray("{\\rtf1 a{\\pict\\wmetafile8\\picw10 0123abcd}b}")
                             << "ab";
    QTest::newRow("binary picture data with braces")
        << QByteArray("{\\rtf1 a{\\pict\\bin5 }{x\\{}b}") << "ab";
    QTest::newRow("object") << QByteArray("{\\rtf1 a{\\object\\objemb{\\*\\objclass Paint}"
                                          "{\\*\\objdata 0102}{\\result{\\pict 00}}}b}")
                            << "ab";
    QTest::newRow("star destinations")
        << QByteArray("{\\rtf1{\\*\\generator Writer;}{\\*\\anything x{y}}a}") << "a";
    QTest::newRow("field result shown, instruction skipped")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://example.org\"}"
                      "{\\fldrslt link}} {\\field{\\fldinst INCLUDEPICTURE x}{\\fldrslt p}}}")
        << "link p";
    QTest::newRow("information, style sheet, header")
        << QByteArray("{\\rtf1{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}"
                      "{\\header H}body}")
        << "body";
    QTest::newRow("hidden text") << QByteArray("{\\rtf1 a{\\v secret}b\\v c\\v0 d\\v e\\plain f}")
                                 << "abdf";
    QTest::newRow("unknown words ignored")
        << QByteArray("{\\rtf1\\viewkind4\\uc1\\pard\\sa200\\sl276\\slmult1\\lang9 Hi\\zz-12 !}")
        << "Hi!";
    QTest::newRow("alignment") << QByteArray("{\\rtf1\\pard\\qc Title\\par\\pard Body}")
                               << "[centre]Title | Body";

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
    QTest::newRow("many stray braces") << QByteArray(50000, '}') + "{\\rtf1 ok}"
                                       << "ok";
}

void TestRtfReader::hostileInputIsBounded()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, shown);
    QCOMPARE(read(rtf), shown);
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
