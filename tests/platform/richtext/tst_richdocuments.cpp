// Documents as teachers make them, saved as rich text by a word processor and loaded as a
// lesson shows them: pictures where they stand at their size, tables as tables, list numbers
// and the character formats of a worksheet.

#include "platform/richtext/DocumentFile.h"
#include "support/RtfPictures.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>

namespace {

// A picture of the given size and colour in a file format, as the hex a document holds,
// written in lines as word processors do.
QByteArray pictureHex(const char *format, QSize size, QColor colour)
{
    return RtfPictures::hex(format, size, colour, 64);
}

const QByteArray kHeader = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                           "{\\colortbl;\\red128\\green0\\blue128;\\red0\\green0\\blue0;"
                           "\\red192\\green192\\blue192;\\red255\\green255\\blue0;}\r\n";

QTextDocument &load(QTextDocument &doc, const QByteArray &body)
{
    DocumentFile::loadBytes(kHeader + body + "}", QStringLiteral("worksheet.rtf"), doc);
    return doc;
}

struct Shown
{
    QString name;
    QSizeF size;
    QImage image;
};

// The pictures of a document, in order, with the size they are shown at and their pixels.
QList<Shown> picturesOf(const QTextDocument &doc)
{
    QList<Shown> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QTextImageFormat image = f.toImageFormat();
            out.append(
                {image.name(), QSizeF(image.width(), image.height()),
                 doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>()});
        }
    return out;
}

QTextTable *firstTable(const QTextDocument &doc)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (QTextTable *t = QTextCursor(b).currentTable())
            return t;
    return nullptr;
}

QString cellText(QTextTable *t, int row, int column)
{
    QTextCursor c = t->cellAt(row, column).firstCursorPosition();
    c.setPosition(t->cellAt(row, column).lastPosition(), QTextCursor::KeepAnchor);
    return c.selectedText();
}

// The char format of the first character of the text in the document.
QTextCharFormat formatOf(const QTextDocument &doc, const QString &text)
{
    const QTextCursor found = doc.find(text);
    if (found.isNull())
        return {};
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

} // namespace

class TestRichDocuments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void picturesStandWhereTheDocumentPutsThem();
    void pictureThatCannotBeDrawnIsAnEmptyFrame();
    void tableKeepsColumnsWidthsBordersAndShading();
    void formatInACellDoesNotRunOnPastTheTable();
    void listsAreNumbered_data();
    void listsAreNumbered();
    void characterFormats();
};

void TestRichDocuments::picturesStandWhereTheDocumentPutsThem()
{
    // The word processor's layout: the picture in \shppict, a metafile copy in \nonshppict
    // for older readers, then a second picture alone with no size of its own.
    const QByteArray body =
        "\\pard Here is the Sun:\\par\r\n"
        "{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn wzDescription}{\\sv Sun}}}"
        "\\picscalex100\\picscaley100\\picw4\\pich3\\picwgoal1500\\pichgoal1125\\pngblip"
        "{\\*\\blipuid 0123456789abcdef0123456789abcdef}\r\n" +
        pictureHex("PNG", QSize(4, 3), Qt::red) +
        "}}{\\nonshppict{\\pict\\picscalex100\\picscaley100\\picw4\\pich3\\wmetafile8 "
        "0100090000036e00000000004500000000000400000003010800}}"
        " and the Moon {\\pict\\jpegblip\\picw5\\pich2\\picscalex200\\picscaley150 " +
        pictureHex("JPEG", QSize(5, 2), Qt::blue) + "} at night.\\par";
    QTextDocument doc;
    load(doc, body);

    const QList<Shown> pictures = picturesOf(doc);
    QCOMPARE(pictures.size(), 2);
    // 1500 x 1125 twips: 100 x 75 pixels; the JPEG's own 5 x 2 pixels, scaled 200% x 150%.
    QCOMPARE(pictures.at(0).size, QSizeF(100, 75));
    QCOMPARE(pictures.at(0).image.size(), QSize(4, 3));
    QCOMPARE(pictures.at(0).image.pixelColor(1, 1), QColor(Qt::red));
    QCOMPARE(pictures.at(1).size, QSizeF(10, 3));
    QCOMPARE(pictures.at(1).image.size(), QSize(5, 2));
    QVERIFY(pictures.at(1).image.pixelColor(2, 1).blue() > 200);
    // Each where it stands, and no text from the picture's properties.
    QCOMPARE(doc.toPlainText(),
             QStringLiteral("Here is the Sun:\n\uFFFC and the Moon \uFFFC at night.\n"));
    // The names are the reader's own: no document can name a file or address in them.
    for (const Shown &p : pictures)
        QVERIFY2(p.name.startsWith(QStringLiteral("rtf-picture:")), qPrintable(p.name));
}

void TestRichDocuments::pictureThatCannotBeDrawnIsAnEmptyFrame()
{
    // A metafile alone (no bitmap copy) and a PNG whose data is damaged: frames of their
    // size, and the text around them all there.
    QTextDocument doc;
    load(doc, "a{\\pict\\wmetafile8\\picw5080\\pich2540\\picwgoal2880\\pichgoal1440 "
              "0100090000036e000000}b{\\pict\\pngblip\\picwgoal600\\pichgoal300 "
              "89504e470d0a1a0a0000deadbeef}c\\par");
    QCOMPARE(doc.toPlainText(), QStringLiteral("a\uFFFCb\uFFFCc\n"));
    const QList<Shown> pictures = picturesOf(doc);
    QCOMPARE(pictures.size(), 2);
    QCOMPARE(pictures.at(0).size, QSizeF(192, 96));
    QCOMPARE(pictures.at(1).size, QSizeF(40, 20));
    for (const Shown &p : pictures) {
        // A bordered blank: a grey edge around a pale inside.
        QVERIFY(!p.image.isNull());
        const QColor edge = p.image.pixelColor(0, 0);
        const QColor inside = p.image.pixelColor(p.image.width() / 2, p.image.height() / 2);
        QVERIFY(edge.lightness() < inside.lightness());
    }
}

void TestRichDocuments::tableKeepsColumnsWidthsBordersAndShading()
{
    // A word processor's 3 x 3 table: each row defined, then its cells' paragraphs. The
    // header row has borders and a grey background, the first cell a purple top border.
    QByteArray row = "\\trowd\\trgaph108\\trleft0";
    const QByteArray borders = "\\clbrdrl\\brdrs\\brdrw15\\brdrcf2\\clbrdrb\\brdrs\\brdrw15"
                               "\\brdrcf2\\clbrdrr\\brdrs\\brdrw15\\brdrcf2";
    QByteArray header = row + "\\clbrdrt\\brdrs\\brdrw30\\brdrcf1" + borders + "\\clcbpat3" +
                        "\\cellx1500\\clbrdrt\\brdrs\\brdrw15\\brdrcf2" + borders +
                        "\\clcbpat3\\cellx4500\\clbrdrt\\brdrs\\brdrw15\\brdrcf2" + borders +
                        "\\clcbpat3\\cellx6000\r\n";
    QByteArray plainRow = row + "\\cellx1500\\cellx4500\\cellx6000\r\n";
    QTextDocument doc;
    load(doc, "\\pard The worlds\\par\r\n" + header +
                  "\\pard\\plain\\intbl{\\b Planet}\\cell\\pard\\plain\\intbl{\\b Moons}\\cell"
                  "\\pard\\plain\\intbl{\\b Rings}\\cell\\row\r\n" +
                  plainRow + "\\pard\\plain\\intbl Earth\\cell 1\\cell no\\cell\\row\r\n" +
                  plainRow + "\\pard\\plain\\intbl Saturn\\cell\\cell yes\\cell\\row\r\n" +
                  "\\pard\\plain After\\par");

    QTextTable *table = firstTable(doc);
    QVERIFY(table);
    QCOMPARE(table->rows(), 3);
    QCOMPARE(table->columns(), 3);
    const QStringList expected = {"Planet", "Moons",  "Rings", "Earth", "1",
                                  "no",     "Saturn", "",      "yes"};
    for (int i = 0; i < 9; ++i)
        QCOMPARE(cellText(table, i / 3, i % 3), expected.at(i));
    QVERIFY(formatOf(doc, QStringLiteral("Planet")).fontWeight() >= QFont::Bold);

    // Widths from the cells' right edges: 1500, 3000 and 1500 twips.
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    QCOMPARE(widths.size(), 3);
    QCOMPARE(widths.at(0), QTextLength(QTextLength::FixedLength, 100));
    QCOMPARE(widths.at(1), QTextLength(QTextLength::FixedLength, 200));
    QCOMPARE(widths.at(2), QTextLength(QTextLength::FixedLength, 100));

    const QTextTableCellFormat head = table->cellAt(0, 0).format().toTableCellFormat();
    QCOMPARE(head.topBorder(), 2.0);
    QCOMPARE(head.topBorderBrush().color(), QColor(128, 0, 128));
    QCOMPARE(head.leftBorder(), 1.0);
    QCOMPARE(head.bottomBorderBrush().color(), QColor(Qt::black));
    QCOMPARE(head.background().color(), QColor(192, 192, 192));
    const QTextTableCellFormat plain = table->cellAt(1, 1).format().toTableCellFormat();
    QCOMPARE(plain.topBorder(), 0.0);
    QCOMPARE(plain.background().style(), Qt::NoBrush);

    // The text before and after is outside the table, with no blank paragraph added.
    QCOMPARE(doc.begin().text(), QStringLiteral("The worlds"));
    QVERIFY(!QTextCursor(doc.begin()).currentTable());
    const QTextCursor after = doc.find(QStringLiteral("After"));
    QVERIFY(!after.isNull() && !after.currentTable());
}

void TestRichDocuments::formatInACellDoesNotRunOnPastTheTable()
{
    // The heading's purple and a cell's bold are set without a group of their own; the
    // table does not take the purple, and the paragraph after it takes neither.
    QTextDocument doc;
    load(doc, "\\pard\\cf1\\fs32 Heading\\par\r\n"
              "\\trowd\\cellx2000\\cellx4000\\pard\\intbl\\b\\cf1 Bold\\cell plain\\cell\\row\r\n"
              "\\trowd\\cellx2000\\cellx4000\\pard\\intbl x\\cell y\\cell\\row\r\n"
              "\\pard Body\\par");
    QTextTable *table = firstTable(doc);
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(formatOf(doc, QStringLiteral("Heading")).foreground().color(), QColor(128, 0, 128));
    QVERIFY(formatOf(doc, QStringLiteral("Bold")).fontWeight() >= QFont::Bold);
    QCOMPARE(formatOf(doc, QStringLiteral("x")).foreground().style(), Qt::NoBrush);
    QVERIFY(formatOf(doc, QStringLiteral("x")).fontWeight() < QFont::Bold);
    const QTextCharFormat body = formatOf(doc, QStringLiteral("Body"));
    QVERIFY(body.fontWeight() < QFont::Bold);
    // After the table the document's own look goes on, as it was before the table.
    QCOMPARE(body.fontPointSize(), 16.0);
}

void TestRichDocuments::listsAreNumbered_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    // The first two items stand at the indents of the lists below: 720 and 1440 twips, the
    // number hanging 360 to the left.
    QTest::addColumn<bool>("indented");

    const QByteArray lists =
        "{\\*\\listtable{\\list\\listtemplateid1"
        "{\\listlevel\\levelnfc0\\levelstartat1\\levelfollow0{\\leveltext\\'02\\'00.;}"
        "{\\levelnumbers\\'01;}\\fi-360\\li720}"
        "{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}"
        "\\fi-360\\li1440}{\\listname ;}\\listid42}}\r\n"
        "{\\*\\listoverridetable{\\listoverride\\listid42\\listoverridecount0\\ls1}}\r\n";
    // Numbers the file writes out are kept as they are, never numbered twice.
    QTest::newRow("written out")
        << QByteArray(
               lists +
               "\\pard\\ls1\\ilvl0\\li720\\fi-360{\\listtext\\pard\\plain 1.\\tab}Sun\\par"
               "\\pard\\ls1\\ilvl1\\li1440\\fi-360{\\listtext\\pard\\plain \\u8226 ?\\tab}hot\\par"
               "\\pard\\ls1\\ilvl0\\li720\\fi-360{\\listtext\\pard\\plain 2.\\tab}Moon\\par")
        << "1.\tSun\n•\thot\n2.\tMoon\n"
        << true;
    // Numbers the file only defines: by the list table, counted per level.
    QTest::newRow("defined in the list table")
        << QByteArray(lists + "\\pard\\ls1\\ilvl0 Sun\\par\\pard\\ls1\\ilvl1 hot\\par"
                              "\\pard\\ls1\\ilvl1 bright\\par\\pard\\ls1\\ilvl0 Moon\\par"
                              "\\pard After\\par")
        << "1.\tSun\n•\thot\n•\tbright\n2.\tMoon\nAfter\n"
        << true;
    // Bullets in symbol fonts, as word processors define them level by level: the Symbol
    // font's private bullet, a letter o, a Wingdings square. No symbol font is needed.
    const QByteArray bullets =
        "{\\fonttbl{\\f3\\fbidi\\fcharset2 Symbol;}{\\f5\\fcharset0 Courier New;}"
        "{\\f7\\fcharset2 Wingdings;}}\r\n"
        "{\\*\\listtable{\\list\\listtemplateid7"
        "{\\listlevel\\levelnfc23\\levelstartat1\\levelfollow0{\\leveltext\\'01\\u-3913 ?;}"
        "{\\levelnumbers;}\\f3\\fi-360\\li720}"
        "{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01o;}{\\levelnumbers;}"
        "\\f5\\fi-360\\li1440}"
        "{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u-3929 ?;}{\\levelnumbers;}"
        "\\f7\\fi-360\\li2160}\\listid7}}\r\n"
        "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}\r\n";
    QTest::newRow("Word's bullets, from the list table")
        << QByteArray(bullets + "\\pard\\ls1\\ilvl0 Sun\\par\\pard\\ls1\\ilvl1 hot\\par"
                                "\\pard\\ls1\\ilvl2 bright\\par")
        << QString::fromUtf8("•\tSun\no\thot\n▪\tbright\n") << true;
    QTest::newRow("Word's bullets written out")
        << QByteArray(bullets +
                      "\\pard\\ls1\\ilvl0{\\listtext\\pard\\plain\\f3 \\'b7\\tab}Sun\\par"
                      "\\pard\\ls1\\ilvl1{\\listtext\\pard\\plain\\f5 o\\tab}hot\\par"
                      "\\pard\\ls1\\ilvl2{\\listtext\\pard\\plain\\f7 \\'a7\\tab}bright\\par")
        << QString::fromUtf8("•\tSun\no\thot\n▪\tbright\n") << true;
    QTest::newRow("LibreOffice's bullets written out")
        << QByteArray(bullets +
                      "\\pard\\ls1\\ilvl0{\\listtext\\pard\\plain \\u61623\\'b7\\tab}Sun\\par"
                      "\\pard\\ls1\\ilvl1{\\listtext\\pard\\plain o\\tab}hot\\par"
                      "\\pard\\ls1\\ilvl2{\\listtext\\pard\\plain \\u61607\\'a7\\tab}bright"
                      "\\par")
        << QString::fromUtf8("•\tSun\no\thot\n▪\tbright\n") << true;
    // An empty number written, and the item's own numbering in the paragraph.
    QTest::newRow("empty list text and the item's numbering")
        << QByteArray("\\pard{\\listtext\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360"
                      "{\\pntxta .}}Sun\\par"
                      "\\pard{\\listtext\\tab}{\\*\\pn\\pnlvlblt\\pnf3{\\pntxtb\\'b7}}hot\\par"
                      "\\pard{\\listtext\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}"
                      "Moon\\par\\pard Then\\par"
                      "\\pard{\\listtext\\tab}{\\*\\pn\\pnlvlbody\\pnlcrm\\pnstart1{\\pntxta )}}"
                      "again\\par")
        << "1.\tSun\n•\thot\n2.\tMoon\nThen\ni)\tagain\n"
        << false;

    // An override that starts a level again, as Word writes it; the list's other overrides
    // go on from there.
    const QByteArray restart =
        lists.left(lists.indexOf("{\\*\\listoverridetable")) +
        "{\\*\\listoverridetable{\\listoverride\\listid42\\listoverridecount0\\ls1}"
        "{\\listoverride\\listid42\\listoverridecount1{\\lfolevel\\listoverridestartat"
        "\\levelstartat5}\\ls2}{\\listoverride\\listid42\\listoverridecount0\\ls3}}\r\n";
    QTest::newRow("an override that starts its level again")
        << QByteArray(restart +
                      "\\pard\\ls1 Sun\\par\\pard\\ls1 Moon\\par\\pard\\ls2 Mars\\par"
                      "\\pard\\ls2 Venus\\par\\pard\\ls3 Earth\\par\\pard\\ls1 Pluto\\par")
        << "1.\tSun\n2.\tMoon\n5.\tMars\n6.\tVenus\n7.\tEarth\n8.\tPluto\n"
        << false;

    // AbiWord's lists: one list (\listid) a level "%0." and a level "%0.%1.", each sub-list
    // an override of its own that repeats its level's words, every number left blank. A
    // list made apart is a list of its own.
    const QByteArray abiLevels =
        "{\\listlevel\\levelnfc0\\levelstartat1\\levelspace0\\levelfollow0{\\leveltext\\'02\\'00.;}"
        "{\\levelnumbers\\'01;}}{\\listlevel\\levelnfc0\\levelstartat1\\levelspace0\\levelfollow0"
        "{\\leveltext\\'04\\'00.\\'01.;}{\\levelnumbers\\'01\\'03;}}";
    const auto abiOverride = [](int list, int ls, const QByteArray &text) {
        return "{\\listoverride\\listoverridecount0\\listid" + QByteArray::number(list) +
               "\\levelnfc0\\levelstartat1\\levelspace0\\levelfollow0{\\leveltext" + text +
               ";}\\ls" + QByteArray::number(ls) + "}\r\n";
    };
    const auto abiItem = [](int ls, int level, const QByteArray &text) {
        const QByteArray indent = level == 0 ? "\\fi-431\\li720" : "\\fi-431\\li1440";
        return "{\\listtext\\pard" + indent + "  \t}\\pard\\plain{\\ltrpar\\ql" + indent +
               "\\s28{\\*\\pn\\pnql\\pnstart1\\pnlvlbody\\pndec{\\pntxtb }{\\pntxta .}}" + indent +
               "\\ls" + QByteArray::number(ls) + "\\ilvl" + QByteArray::number(level) +
               "\\itap0{\\s28\\f0\\fs24 " + text + "}{\\s28\\f0\\fs24 \\par}\r\n}";
    };
    const QByteArray abiword =
        "{\\*\\listtable{\\list\\listtemplateid1000" + abiLevels +
        "\\listid1}\r\n{\\list\\listtemplateid1001" + abiLevels + "\\listid3}}\r\n" +
        "{\\*\\listoverridetable" + abiOverride(1, 1, "\\'02\\'00.") +
        abiOverride(1, 2, "\\'04\\'00.\\'01.") + abiOverride(1, 3, "\\'04\\'00.\\'01.") +
        abiOverride(3, 4, "\\'02\\'00.") + "}\r\n";
    QTest::newRow("AbiWord's sub-lists, overrides of one list")
        << QByteArray(abiword + abiItem(1, 0, "Roots") + abiItem(2, 1, "take in water") +
                      abiItem(2, 1, "hold the plant") + abiItem(1, 0, "Stem") +
                      abiItem(3, 1, "carries water") + abiItem(3, 1, "holds leaves up") +
                      abiItem(1, 0, "Leaves") + "\\pard\\plain\\s28{\\s28 Pets:}{\\s28 \\par}\r\n" +
                      abiItem(4, 0, "Dog") + abiItem(4, 0, "Cat"))
        << "1. \tRoots\n1.1. \ttake in water\n1.2. \thold the plant\n2. \tStem\n2.1. \tcarries "
           "water\n2.2. \tholds leaves up\n3. \tLeaves\nPets:\n1. \tDog\n2. \tCat\n"
        << false;

    // LibreOffice's outline: each heading an item of a list whose levels show no number and
    // nothing after it (\levelnfc255, \levelfollow2), the number written as a lone tab.
    const auto noNumber = [](int level) {
        return "{\\listlevel\\levelnfc255\\leveljc0\\levelstartat1\\levelfollow2{\\leveltext "
               "\\'01\\'0" +
               QByteArray::number(level) + ";}{\\levelnumbers\\'01;}\\fi0\\li0}\r\n";
    };
    const auto heading = [](int level, const QByteArray &text) {
        return "\\pard\\plain \\s" + QByteArray::number(level + 1) + "\\ilvl" +
               QByteArray::number(level) + "\\outlinelevel" + QByteArray::number(level) +
               "\\sb240\\sa120\\fs31\\b{\\listtext\\pard\\plain \\tab}\\ls1 \\li0\\ri0\\lin0"
               "\\rin0\\fi0\\ql\\sb240\\sa120\\ltrpar{\\loch\r\n" +
               text + "}\r\n\\par ";
    };
    const QByteArray outline =
        "{\\*\\listtable{\\list\\listtemplateid1\r\n" + noNumber(0) + noNumber(1) +
        "\\listid1}\r\n{\\list\\listtemplateid2\r\n{\\listlevel\\levelnfc0\\leveljc0"
        "\\levelstartat1\\levelfollow0{\\leveltext \\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360"
        "\\li360}\\listid2}\r\n}{\\listoverridetable{\\listoverride\\listid1\\listoverridecount0"
        "\\ls1}{\\listoverride\\listid2\\listoverridecount0\\ls2}}\r\n";
    QTest::newRow("LibreOffice's headings: no number, no tab")
        << QByteArray(
               outline + heading(0, "Plants") +
               "\\pard\\plain \\s16\\sb0\\sa140{\\loch\r\nThey need water.}\r\n\\par " +
               heading(1, "Parts") +
               "\\pard\\plain \\s16\\sb0\\sa140{\\listtext\\pard\\plain  1.\\tab}\\ilvl0\\ls2 "
               "\\li360\\ri0\\lin360\\rin0\\fi-360\\ql\\ltrpar{\\loch\r\nRoots}\r\n\\par ")
        << "Plants\nThey need water.\nParts\n1.\tRoots\n"
        << false;
}

void TestRichDocuments::listsAreNumbered()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    QTextDocument doc;
    load(doc, body);
    QCOMPARE(doc.toPlainText(), text);
    // Each level at its indent: the second level further in than the first.
    const QTextBlock first = doc.begin();
    const QTextBlock second = first.next();
    QFETCH(bool, indented);
    if (indented) {
        QCOMPARE(first.blockFormat().leftMargin(), 48.0);
        QCOMPARE(first.blockFormat().textIndent(), -24.0);
        // The tab after the number goes to the indent (counted from where the line starts).
        QCOMPARE(first.blockFormat().tabPositions().value(0).position, 24.0);
        QCOMPARE(second.blockFormat().leftMargin(), 96.0);
    }
}

void TestRichDocuments::characterFormats()
{
    QTextDocument doc;
    load(doc, "\\pard H{\\sub 2}O, 3{\\super 2}, x\\up6 n\\up0 , y\\dn4 i\\nosupersub . "
              "{\\strike The Sun goes round the Earth.} {\\striked1 no} "
              "{\\highlight4 Light} {\\chcbpat3 shaded} {\\cb3 too} end\\par");
    QCOMPARE(doc.toPlainText(), QStringLiteral("H2O, 32, xn, yi. The Sun goes round the Earth. no "
                                               "Light shaded too end\n"));
    const struct
    {
        const char *text;
        QTextCharFormat::VerticalAlignment script;
    } scripts[] = {
        {"2O", QTextCharFormat::AlignSubScript},   {"2,", QTextCharFormat::AlignSuperScript},
        {"n,", QTextCharFormat::AlignSuperScript}, {"i.", QTextCharFormat::AlignSubScript},
        {"H2", QTextCharFormat::AlignNormal},      {". The", QTextCharFormat::AlignNormal}};
    for (const auto &s : scripts)
        QVERIFY2(formatOf(doc, QString::fromLatin1(s.text)).verticalAlignment() == s.script,
                 s.text);
    QVERIFY(formatOf(doc, QStringLiteral("The Sun")).fontStrikeOut());
    QVERIFY(formatOf(doc, QStringLiteral("no ")).fontStrikeOut());
    QVERIFY(!formatOf(doc, QStringLiteral("Light")).fontStrikeOut());
    QCOMPARE(formatOf(doc, QStringLiteral("Light")).background().color(), QColor(255, 255, 0));
    QCOMPARE(formatOf(doc, QStringLiteral("shaded")).background().color(), QColor(192, 192, 192));
    QCOMPARE(formatOf(doc, QStringLiteral("too")).background().color(), QColor(192, 192, 192));
    QCOMPARE(formatOf(doc, QStringLiteral("end")).background().style(), Qt::NoBrush);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestRichDocuments t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_richdocuments.moc"
