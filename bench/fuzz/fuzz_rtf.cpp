// Fuzz target for the rich text reader (CMakeLists.txt, run.sh).
//
// Input: any bytes, read as a rich text document. Reading must end (the fuzzer's timeout
// catches a loop) and stay within its memory, give the same text when read twice, and give
// output in proportion to the input: a shown character costs at least one byte, a list
// item's number (at most 32 characters) a paragraph mark of four, and a table row ("\row",
// four bytes) at most kMaxColumns cells. When the input holds no brace, backslash or control
// byte, it is plain body text: wrapped in "{\rtf1 " and "}" it must read back as itself,
// decoded as Windows-1252. Anything else aborts.

#include "platform/files/TextFile.h"
#include "platform/richtext/RtfReader.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char *what, const QByteArray &input)
{
    std::fprintf(stderr, "%s\ninput: [%s]\n", what, input.left(400).toHex().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));

    QTextDocument doc;
    RtfReader::read(input, doc);
    const QString text = doc.toRawText();
    // Per input byte: one character, or 33 / 4 of a list number, or a row's 63 cells (two
    // characters of raw text each: the cell's mark and its paragraph) over four bytes.
    const qsizetype rowCells = (input.size() / 4 + 1) * RtfReader::kMaxColumns;
    if (text.size() > 9 * input.size() + 2 * rowCells + 2)
        fail("more characters than the input can hold", input);
    if (doc.blockCount() > input.size() / 2 + rowCells + 2)
        fail("more paragraphs than the input can hold", input);

    QTextDocument again;
    again.setPlainText(QStringLiteral("something before"));
    RtfReader::read(input, again);
    if (again.toRawText() != text)
        fail("reading twice gave different text", input);

    bool plain = true;
    for (const char c : input) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '{' || c == '}' || c == '\\' || (b < 0x20 && c != '\t') || b == 0x7f)
            plain = false;
    }
    if (plain) {
        QTextDocument wrapped;
        RtfReader::read("{\\rtf1 " + input + "}", wrapped);
        QString expected = TextFile::decode(input);
        expected.remove(QChar(0x7f));
        if (wrapped.toRawText() != expected)
            fail("plain body text did not read back as itself", input);
    }
    return 0;
}
