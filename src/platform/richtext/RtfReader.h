#pragma once

// Our own reader of rich text (RTF) documents into a QTextDocument, for lesson documents.
//
//   QTextDocument &doc = *pane->document();
//   RtfReader::read(bytes, doc);   // never throws; what cannot be read is left out
//
//   RtfReader::Limits limits;      // or with limits of its own, and what came of them
//   const RtfReader::Outcome o = RtfReader::read(bytes, doc, limits);
//   if (o.textLimitReached) ...    // reading stopped after limits.maxTextCharacters
//
// It shows the text of the body with its paragraphs (\par), line breaks (\line), tabs, bold,
// italic, underline, strike-through, superscript and subscript (\super, \sub, \up, \dn),
// highlight (\highlight) and character background (\chcbpat, \cb), sizes (\fs), fonts (\f from
// \fonttbl), colours (\cf from \colortbl), paragraph alignment and indents (\li, \ri, \fi),
// Windows-1252 characters (\'hh), Unicode characters (\uN with their \ucN fallbacks) and the
// usual named characters (\emdash, \rquote, ...); hidden text (\v) is not shown.
//
// Pictures (\pict, alone or in \shppict; the \nonshppict copy is skipped) are shown where they
// stand at the size the document gives (\picwgoal, \pichgoal, \picscalex, \picscaley): PNG,
// JPEG and bitmaps (\pngblip, \jpegblip, \dibitmap, \wbitmap), their data in hex or \bin.
// A picture this reader cannot draw (metafiles, damaged data, or one past the limits) shows
// as an empty frame of its size. Pictures are image resources of the document, named in a
// scheme of their own ("rtf-picture:N"), never by anything the document says.
//
// Tables (\trowd, \cellx, \intbl, \cell, \row) become QTextTables with the columns' widths,
// the cells' borders (\clbrdrt/l/b/r with \brdrw, \brdrcf; \brdrnone) and shading (\clcbpat,
// \clcfpat, \clshdng); the character formats a row's cells set do not run on past the row.
// A table nested in a cell is shown inside that cell, its cells separated by tabs.
//
// List items keep the numbers and bullets the document writes (\listtext, \pntext); where
// it writes none, they are numbered from the list's definition (\ls and \ilvl with
// \listtable and \listoverridetable, or an item's own {\*\pn ...}).
//
// Embedded objects, field instructions, headers, footers, the document's own information and
// every other "\*" destination are skipped: the reader never fetches, opens or runs anything a
// document names (a linked picture is not shown). Unknown control words are ignored,
// unbalanced braces are tolerated, and the work is bounded on any input (nesting past
// kMaxDepth shares the deepest group's state; numbers are clamped; a table has at most
// kMaxColumns columns; decoded pictures take at most Limits::maxPictureBytes together).
//
// Text in the automatic colour (\cf0, or no \cf) takes the pane's text colour
// (QPalette::Text); text with no \f takes the document's default font family. Sizes are
// always set: 12 pt where the document gives none, as rich text defines.

#include <QByteArray>
#include <QtGlobal>

class QTextDocument;

class RtfReader
{
public:
    static constexpr int kMaxDepth = 200;
    static constexpr int kDefaultHalfPoints = 24; // 12 pt
    static constexpr int kMaxColumns = 63;        // cells past it join the row's last cell
    static constexpr int kCellCharacters = 16;    // a table cell counts as this much text

    // What one reading may take.
    struct Limits
    {
        // Characters of text laid out (a paragraph end is one), each table cell counting as
        // kCellCharacters; reading stops there (Outcome::textLimitReached).
        qint64 maxTextCharacters = 2'000'000;
        // Bytes the decoded pictures take together (4 per pixel); a picture that would pass
        // it is shown as an empty frame (Outcome::pictureLimitReached).
        qint64 maxPictureBytes = 256LL * 1024 * 1024;
        // The longest side of a picture decoded; a larger one is shown as an empty frame.
        int maxPictureSide = 12000;
    };

    // What a reading came to.
    struct Outcome
    {
        qint64 textCharacters = 0;        // characters of text laid out, cells counted in
        bool textLimitReached = false;    // the text past Limits::maxTextCharacters is left out
        int pictures = 0;                 // pictures shown
        int framedPictures = 0;           // pictures shown as empty frames
        bool pictureLimitReached = false; // some of them for want of Limits::maxPictureBytes
    };

    // True when the bytes begin "{\rtf": the only sign of a rich text document.
    static bool isRichText(const QByteArray &bytes);

    // Replaces the document's content with the document in rtf, within the default limits.
    static void read(const QByteArray &rtf, QTextDocument &doc);

    // The same within the limits given.
    static Outcome read(const QByteArray &rtf, QTextDocument &doc, const Limits &limits);
};
