// Lesson documents: the kind comes from the content, plain text reads as the game's other text
// files, and a file that is neither is refused with its name and the reason.

#include "platform/richtext/DocumentFile.h"
#include "platform/ui/RuntimeError.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

// Each case writes its bytes into m_dir, then loads or shows them through DocumentFile, checking
// both what is returned and what the QTextDocument then holds.
class TestDocumentFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void kindComesFromTheContent_data();
    void kindComesFromTheContent();
    void refusesWhatIsNotADocument_data();
    void refusesWhatIsNotADocument();
    void missingFileNamesIt();
    void namesMatchWithoutRegardToCase();
    void textMadeAsideAsSetInAPane_data();
    void textMadeAsideAsSetInAPane();

private:
    // One folder for the whole run; several rows use the same file name, such as "story.rtf" and
    // "a.txt".
    QTemporaryDir m_dir;
};

// Each row pairs a name and its bytes with the kind and plain text expected. The extension never
// decides the kind. CR, LF and CRLF all become "\n". A byte above 0x7F reads as Windows-1252, so
// "caf\xe9 \x80 5" gives "café € 5". An empty file gives empty plain text.
void TestDocumentFile::kindComesFromTheContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("rich");
    QTest::addColumn<QString>("text");

    // "\b Bold" then "\b0  words" gives "Bold words": the first space after "\b0" only ends the
    // control word, so one space is left. "\par" becomes the line break before "end".
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\b Bold\\b0  words\\par end}";
    const QByteArray plain = "Line one\r\nLine two\r\n";
    // The names that a rule by name got wrong read by their content here.
    QTest::newRow(".txt") << "facts.txt" << plain << false << "Line one\nLine two\n";
    QTest::newRow(".TXT") << "NOTES.TXT" << plain << false << "Line one\nLine two\n";
    QTest::newRow(".text") << "notes.text" << plain << false << "Line one\nLine two\n";
    QTest::newRow("name ending Text") << "PlainText" << plain << false << "Line one\nLine two\n";
    QTest::newRow(".rtf holding plain text")
        << "story.rtf" << QByteArray("Just words") << false << "Just words";
    QTest::newRow(".txt holding rich text") << "page.txt" << rtf << true << "Bold words\nend";
    QTest::newRow(".rtf") << "story.rtf" << rtf << true << "Bold words\nend";
    QTest::newRow("name ending Text holding rich text")
        << "RichText" << rtf << true << "Bold words\nend";
    QTest::newRow("LF and CR line ends") << "a.txt" << QByteArray("a\nb\rc") << false << "a\nb\nc";
    QTest::newRow("Windows-1252") << "a.txt" << QByteArray("caf\xe9 \x80 5") << false
                                  << QString::fromUtf8("café € 5");
    QTest::newRow("empty") << "empty.txt" << QByteArray() << false << "";
}

void TestDocumentFile::kindComesFromTheContent()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, rich);
    QFETCH(QString, text);

    const QString path = m_dir.filePath(name);
    TestFiles::putBytes(path, bytes);
    QTextDocument doc;
    // The document starts with text of its own, so the comparison shows that loading replaced it
    // rather than appending.
    doc.setPlainText(QStringLiteral("what the pane held"));
    const DocumentFile::Kind kind = DocumentFile::load(path, doc);
    QCOMPARE(kind == DocumentFile::Kind::RichText, rich);
    QCOMPARE(doc.toPlainText(), text);
    // The first fragment of the first block is "Bold", the run set by "\b".
    if (rich) {
        // Rich text keeps its formats; plain text takes the pane's own font.
        QVERIFY(doc.begin().begin().fragment().charFormat().fontWeight() >= QFont::Bold);
    }
}

void TestDocumentFile::refusesWhatIsNotADocument_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");

    // Each row's why is a phrase the error description must contain; "a picture" is named like a
    // text file and must be refused because it holds NUL bytes.
    QTest::newRow("NUL bytes") << "data.txt" << QByteArray("text\0more", 9) << "NUL bytes";
    QTest::newRow("word processor's binary file")
        << "old.doc" << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0", 11)
        << "word processor's own file";
    QTest::newRow("compressed word processor file")
        << "new.docx" << QByteArray("PK\x03\x04\x14\0\x06\0", 8) << "compressed file";
    QTest::newRow("a picture") << "Pic.Text" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                               << "NUL bytes";
}

void TestDocumentFile::refusesWhatIsNotADocument()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);

    const QString path = m_dir.filePath(name);
    TestFiles::putBytes(path, bytes);
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("what the pane held"));
    try {
        DocumentFile::load(path, doc);
        QFAIL("the file was loaded");
    } catch (const RuntimeError &e) {
        QCOMPARE(e.number(), DocumentFile::kInvalidFileFormat);
        // The description names the file in quotes but not the folder it is in, and the document
        // keeps what it held before.
        QVERIFY2(e.description().contains(u'"' + name + u'"'), qPrintable(e.description()));
        QVERIFY2(e.description().contains(why), qPrintable(e.description()));
        QVERIFY2(!e.description().contains(m_dir.path()), qPrintable(e.description()));
    }
    QCOMPARE(doc.toPlainText(), QStringLiteral("what the pane held"));
}

void TestDocumentFile::missingFileNamesIt()
{
    QTextDocument doc;
    try {
        DocumentFile::load(m_dir.filePath(QStringLiteral("gone.rtf")), doc);
        QFAIL("a missing file was loaded");
    } catch (const RuntimeError &e) {
        QCOMPARE(e.number(), int(RuntimeError::FileNotFound));
        QVERIFY(e.description().contains(QStringLiteral("gone.rtf")));
    }
    // A path naming a folder, not a file, is refused with error number 75 rather than
    // FileNotFound.
    QCOMPARE(TestFiles::errorNumberOf([&] { DocumentFile::load(m_dir.path(), doc); }), 75);
}

void TestDocumentFile::namesMatchWithoutRegardToCase()
{
    // Written as "Mixed.TXT" and found as "mixed.txt" after a backslash, so both the name's letter
    // case and a backslash separator are accepted.
    TestFiles::putBytes(m_dir.filePath(QStringLiteral("Mixed.TXT")), "found");
    QTextDocument doc;
    DocumentFile::load(m_dir.path() + QStringLiteral("\\mixed.txt"), doc);
    QCOMPARE(doc.toPlainText(), QStringLiteral("found"));
}

// Text a pane is to show, made on the reading thread, comes out as the pane itself makes it:
// set in place of a document it shows, taking the look of where its cursor stood, then all
// made one colour.
void TestDocumentFile::textMadeAsideAsSetInAPane_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("lines, an empty one among them")
        << QStringLiteral("The register:\r\n\r\nRow 1\tPresent\r\nThe end.\r\n");
    QTest::newRow("one line") << QStringLiteral("The Sun is hot");
    QTest::newRow("nothing") << QString();
}

void TestDocumentFile::textMadeAsideAsSetInAPane()
{
    QFETCH(QString, text);
    const QByteArray page = "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Serif;}}\\f0\\fs36\\b A heading"
                            "\\par\\b0\\fs24 Some words.\\par}";
    const QFont font(QStringLiteral("DejaVu Sans"), 13);
    QTextEdit inPlace, aside;
    // Both panes first show the same rich page with a large bold heading, so the text placed after
    // it has formats to inherit.
    for (QTextEdit *pane : {&inPlace, &aside}) {
        pane->setReadOnly(true);
        pane->resize(400, 300);
        pane->show();
        DocumentFile::show(*pane, DocumentFile::readBytes(page, QStringLiteral("a.rtf"), font));
    }
    // CRLF pairs become LF before setPlainText. Loading gets the original text, still in CRLF
    // pairs, and must end with the same blocks.
    inPlace.setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QTextCursor all(inPlace.document());
    all.select(QTextCursor::Document);
    QTextCharFormat white;
    white.setForeground(QColor(Qt::white));
    all.mergeCharFormat(white);

    // The look is taken from where the aside pane's cursor stands after the page is shown, then
    // made white, the colour the in-place pane's text was given.
    QTextCharFormat look = aside.textCursor().charFormat();
    look.setForeground(QColor(Qt::white));
    // In two parts, joined as it is made.
    DocumentFile::Loading loading(QStringList{text.left(5), text.mid(5)}, look,
                                  aside.document()->defaultFont(),
                                  aside.document()->documentMargin());
    QVERIFY(QTest::qWaitFor([&] { return loading.isFinished(); }, 10000));
    QCOMPARE(loading.plainText(), text);
    DocumentFile::show(aside, loading.take());

    const QTextDocument &want = *inPlace.document(), &got = *aside.document();
    QCOMPARE(got.toPlainText(), want.toPlainText());
    QCOMPARE(got.defaultFont(), want.defaultFont());
    QCOMPARE(got.documentMargin(), want.documentMargin());
    QCOMPARE(got.blockCount(), want.blockCount());
    // Both documents have the same number of blocks, so walking the wanted blocks also walks every
    // block of the one made aside.
    for (QTextBlock w = want.begin(), g = got.begin(); w.isValid(); w = w.next(), g = g.next()) {
        QCOMPARE(g.blockFormat(), w.blockFormat());
        QCOMPARE(g.charFormat(), w.charFormat());
        for (auto wi = w.begin(), gi = g.begin(); !wi.atEnd(); ++wi, ++gi) {
            QVERIFY(!gi.atEnd());
            QCOMPARE(gi.fragment().text(), wi.fragment().text());
            QCOMPARE(gi.fragment().charFormat(), wi.fragment().charFormat());
        }
    }
}

int main(int argc, char **argv)
{
    // The offscreen platform is used unless one is already set, so the panes can be shown without
    // a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestDocumentFile t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_documentfile.moc"
