#pragma once

// Our own reader of rich text (RTF) documents into a QTextDocument, for lesson documents.
//
//   QTextDocument &doc = *pane->document();
//   RtfReader::read(bytes, doc);   // never throws; what cannot be read is left out
//
// It shows the text of the body with its paragraphs (\par), line breaks (\line), tabs, bold,
// italic and underline (and their ends), sizes (\fs), fonts (\f from \fonttbl), colours
// (\cf from \colortbl), paragraph alignment, Windows-1252 characters (\'hh), Unicode
// characters (\uN with their \ucN fallbacks) and the usual named characters (\emdash,
// \rquote, ...); hidden text (\v) is not shown. Pictures, embedded objects, field instructions,
// headers, footers, the document's own information and every "\*" destination are skipped: the
// reader never fetches, opens or runs anything a document names. Unknown control words are ignored,
// unbalanced braces are tolerated, and the work is bounded on any input (nesting past
// kMaxDepth shares the deepest group's state; numbers are clamped).
//
// Text in the automatic colour (\cf0, or no \cf) takes the pane's text colour
// (QPalette::Text); text with no \f takes the document's default font family. Sizes are
// always set: 12 pt where the document gives none, as rich text defines.

#include <QByteArray>

class QTextDocument;

class RtfReader
{
public:
    static constexpr int kMaxDepth = 200;
    static constexpr int kDefaultHalfPoints = 24; // 12 pt

    // True when the bytes begin "{\rtf": the only sign of a rich text document.
    static bool isRichText(const QByteArray &bytes);

    // Replaces the document's content with the document in rtf.
    static void read(const QByteArray &rtf, QTextDocument &doc);
    // The same, reading no further once the body holds more than maxTextChars characters
    // (paragraph ends count as one): false when it stopped there, the document then holding
    // only its beginning.
    static bool read(const QByteArray &rtf, QTextDocument &doc, qsizetype maxTextChars);
};
