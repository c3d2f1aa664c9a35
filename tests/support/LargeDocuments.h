#pragma once

// Large lesson documents, made on the spot by the tests that need them (never kept in the
// source tree).

#include <QByteArray>

namespace LargeDocuments {
// Rich text as a word processor saves a page with one photograph: a line of text, the
// picture in hexadecimal inside \shppict and again (its metafile copy) in \nonshppict, each
// copy about hexBytes long, then the line "After the picture."
QByteArray illustratedRtf(qsizetype hexBytes);
// Plain text of that many lines, CR LF ended: "Line 1: ...", "Line 2: ...", about 60 bytes
// each.
QByteArray plainLines(int lines);
// Text alone, about that many bytes: plain text, or rich text whose paragraphs hold it.
QByteArray textOnly(bool rich, qsizetype bytes);
// Rich text of a table of that many rows of three bordered cells ("Row 1", "a", "b", ...), as
// a word processor writes a long register: slow to read, a lot of it for its bytes.
QByteArray longTable(int rows);
} // namespace LargeDocuments
